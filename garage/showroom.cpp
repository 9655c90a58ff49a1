/*
 * Puts still copies of mopeds on show, switches the scene between garage, shop and storage, and
 * turns operation names into method calls. placeModel makes a model from its template, strips it
 * and gives it a name and a label; later calls find it again by these, so no model pointer is held
 * between calls. Which moped is in use comes from the store: loadmymoped reads the number, places
 * the model and then dresses it from the saved part stages. Delayed work is scheduled under a step
 * name that comes back through invoke. Models of the earlier view must be removed before
 * loadmymoped runs, because that removal goes by the shared label.
 */
#include "garage/showroom.hpp"

#include <array>
#include <string>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/moped_figures.hpp"
#include "garage/part_variants.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/coin_effect.hpp"
#include "shop/moped_record.hpp"
#include "shop/part_condition_markers.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr Vec3 kInUseOffset{0, 1.1f, 0.2f};
constexpr Vec3 kInUseEuler{0, 90, 11};
// A window moved here is out of view but still active; it comes back when its local position is
// set to zero.
constexpr Vec3 kFarAway{9990, 0, 0};

// Whether a component may stay on a model on show: what draws it and its
// catalogue entry. The riding, its views and the wheel contacts go.
bool keptOnShow(Component& c) {
    // A component kind not listed here is taken off, so a new kind that a model on show needs must
    // be added to this chain.
    return dynamic_cast<MeshRenderer*>(&c) || dynamic_cast<MopedFigures*>(&c) || dynamic_cast<RigidBody*>(&c) ||
           dynamic_cast<Collider*>(&c) || dynamic_cast<AudioSource*>(&c) || dynamic_cast<ParticleEmitter*>(&c);
}

// Works down the whole tree, since wheels, rider and other parts can carry components of their
// own. Bodies that stay become kinematic: forces and gravity then do not move the model from where
// it was placed.
void makeStill(Scene& s, Object& o) {
    for (const auto& c : o.components()) {
        if (!keptOnShow(*c)) s.removeComponent(c.get());
        else if (auto* body = dynamic_cast<RigidBody*>(c.get())) body->setKinematic(true);
    }
    for (Object* ch : o.children()) makeStill(s, *ch);
}

}  // namespace

bool Showroom::invoke(std::string_view op) {
    // The names ending in "step" are the delayed halves of maalaabike, maalaabike2, findparts and
    // varastovarm. They have no method of their own and are matched here, so the text given to
    // invokeLater must equal the text compared here.
    if (op == "maalaabikestep") {
        if (Object* paint = find(names::kSavePaintButton)) paint->sendMessage(names::kLoadMopedColors);
        return true;
    }
    if (op == "maalaabike2step") {
        if (Object* paint = find(names::kSavePaintButton)) paint->sendMessage("loadvarikkocolors");
        return true;
    }
    if (op == "findpartsstep") {
        Store& st = runtime().store();
        coins = keys::coins.get(st);
        keys::coins.set(st, coins);
        setCoinCounter(coins, false);
        return true;
    }
    if (op == "varastovarmstep") {
        // The model is looked up afresh, because it may have been removed in the 0.2 seconds since
        // varastovarm asked for this step.
        if (Object* model = inUseModel()) moveRearWheelToAxle(*model);
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"loadmymoped", &Showroom::loadmymoped},
                              {"vaihaosat", &Showroom::vaihaosat},
                              {"mopoiksi", &Showroom::mopoiksi},
                              {"mopoiksi2", &Showroom::mopoiksi2},
                              {"mopoiksi3", &Showroom::mopoiksi3},
                              {"mopokauppaan", &Showroom::mopokauppaan},
                              {"nextkauppamopo", &Showroom::nextkauppamopo},
                              {"prevkauppamopo", &Showroom::prevkauppamopo},
                              {"buybike", &Showroom::buybike},
                              {"varastoon", &Showroom::varastoon},
                              {"vaihaosatvarasto", &Showroom::vaihaosatvarasto},
                              {"seuraavavarastomopo", &Showroom::seuraavavarastomopo},
                              {"prevvarastomopo", &Showroom::prevvarastomopo},
                              {"selectvarastoslot", &Showroom::selectvarastoslot},
                              {"seuraavanuoli", &Showroom::seuraavanuoli},
                              {"taaksepainnuoli", &Showroom::taaksepainnuoli},
                              {"ostanappia", &Showroom::ostanappia},
                              {"varastovarm", &Showroom::varastovarm},
                              {"findparts", &Showroom::findparts},
                              {"maalaabike", &Showroom::maalaabike},
                              {"maalaabike2", &Showroom::maalaabike2},
                              {"varmistakauppaa", &Showroom::varmistakauppaa},
                              {"varmistakauppavaihto", &Showroom::varmistakauppavaihto},
                              {"vahennaosienkuntoa", &Showroom::vahennaosienkuntoa},
                              {"tarkastakuntoo", &Showroom::tarkastakuntoo},
                              {"lataaosienkunnot", &Showroom::lataaosienkunnot}});
}

Object* Showroom::find(std::string_view name) const { return scene().find(name); }

// ---- the garage start ----

void Showroom::onStart() {
    Store& st = runtime().store();
    // This merely schedules the paint step. It comes due 0.05 seconds later, when loadmymoped
    // below has already put the model up.
    maalaabike();
    if (keys::muted.get(st) == 1) setMasterVolume(0);
    findparts();
    // The counter shows the balance from the first frame; findparts writes
    // it again a second in.
    setCoinCounter(keys::coins.get(st), false);
    // The presence of the key decides, not its value. firstStart writes it together with the rest
    // of the profile, so a profile that was not saved is made again.
    if (keys::firstGarageDone.present(st)) {
        if (auto* t = findOn<UiText>(scene(), names::kNameText)) t->text = keys::playerName.get(st);
    } else {
        // Must come before the moped number is read below, since it is what stores moped 1 as the
        // one in use.
        firstStart();
    }
    // A stored moped number without a model cannot be shown or ridden: the
    // player gets the first moped instead of an empty garage for good.
    if (const int n = keys::mopedInUse.get(st); n > 0 && !runtime().hasTemplate(names::mopedTemplate(n))) {
        logLine("garage: moped " + std::to_string(n) + " is not in the catalogue; moped 1 is in use now");
        keys::mopedInUse.set(st, 1);
    }
    // A stored number of zero or less passes the check above untouched: it means no moped in use,
    // and loadmymoped then shows the hint and shuts the moped buttons.
    loadmymoped();
    logLine(shownMoped > 0 ? "garage: moped " + std::to_string(shownMoped) + " on show, " +
                                 coinText(keys::coins.get(st)) + " coins"
                           : std::string("garage: no moped in use"));
}

// The starting profile: 15 000 coins and moped 1 with new stock parts and
// the default paint, camera view 4, and the assembly's name and records,
// saved as one change: a start cut short leaves the whole profile or none
// of it, and the next start writes it again.
void Showroom::firstStart() {
    Store& st = runtime().store();
    {
        // The batch lasts to the end of this inner block, so newplayergarage's own writes belong
        // to it, and the profile is complete before the widgets below are changed.
        Store::Batch profile(st);
        keys::coins.set(st, 15000);
        keys::cameraView.set(st, 4);
        keys::firstGarageDone.set(st, 1);
        writeMopedInUse(st, newMopedRecord(1));
        if (auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly)) spawn->newplayergarage();
    }
    // The same amount as the balance stored above, written as plain text; the two have to be
    // changed together.
    if (auto* counter = findOn<UiText>(scene(), names::kCoinCounter)) counter->text = "15000";
    for (int k = 3; k <= 8; ++k)
        if (auto* b = findOn<UiButton>(scene(), names::seriesButton(k))) b->interactable = false;
    if (Object* ad = find(names::kGarageAdButton)) ad->setLocalPosition(kFarAway);
}

// The coin counter: the coin text, or plain digits from ten million up.
void Showroom::setCoinCounter(int amount, bool groupLarge) {
    // With groupLarge set, as after a purchase, an amount of any size goes through coinText.
    // Without it, 9999999 still does, while 10000000 is shown as those bare digits.
    auto* t = findOn<UiText>(scene(), names::kCoinCounter);
    if (!t) return;
    t->text = !groupLarge && amount >= 10000000 ? std::to_string(amount) : coinText(amount);
}

void Showroom::setMopedButtons(bool on) { setMopedButtonsInteractable(scene(), on); }

// A button that does not answer draws at half strength; its caption fades
// with it, so the bar's dark buttons look as shut as the amber one.
void setMopedButtonsInteractable(Scene& s, bool on) {
    for (const char* name : names::kMopedButtons) {
        // A button that is missing from the scene is passed over and the rest are still set.
        Object* o = s.find(name);
        auto* b = o ? o->get<UiButton>() : nullptr;
        if (!b) continue;
        b->interactable = on;
        // The caption is taken to be the button's first child; a button without one still changes
        // its own state.
        if (auto* caption = o->child(0) ? o->child(0)->get<UiText>() : nullptr) caption->color.a = on ? 1 : 0.4f;
    }
}

// ---- the moped in use ----

Object* Showroom::placeModel(int moped, const Vec3& position, const Vec3& euler, const std::string& name,
                             Object* parent) {
    // Returns null when the template gives no model, and callers then stop or leave that place
    // empty. The name and label set below are how the model is found later: inUseModel goes by
    // label and name, shopModel by the name under its parent.
    Scene& s = scene();
    Object* model = s.instantiate(names::mopedTemplate(moped), position, Quat::euler(euler));
    if (!model) return nullptr;
    makeStill(s, *model);
    // A parked moped stands on its own: the rider stays out of the showroom.
    if (Object* rider = model->findChild(names::kRider)) rider->hide();
    model->setName(name);
    model->addLabel(names::kShowroomLabel);
    if (parent) model->setParent(parent, true);
    return model;
}

MopedFigures* Showroom::figuresOf(Object* model) const { return model ? model->get<MopedFigures>() : nullptr; }

// Adds a model without removing an earlier one. closeShopWindow and buybike therefore clear the
// showroom's models first.
void Showroom::loadmymoped() {
    Store& st = runtime().store();
    shownMoped = keys::mopedInUse.get(st);
    // Comes before the early return, since it is with no moped in use that the hint has something
    // to say.
    showGarageHint();
    if (shownMoped <= 0) {
        setMopedButtons(false);
        return;
    }
    auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly);
    if (spawn) spawn->loadingtext = "Loading garage...";
    const Vec3 at = object().position() + kInUseOffset;
    Object* model = placeModel(shownMoped, at, kInUseEuler, names::kGarageMoped, nullptr);
    if (!model) return;
    setMopedButtons(true);
    // vaihaosat finds the model through inUseModel, so it can work only once placeModel has set
    // the name and label.
    vaihaosat();
    if (auto* figures = figuresOf(model)) figures->lataamopontunet();
    lataaosienkunnot();
    if (!keys::firstMopedHint.present(st)) {
        Scene& s = scene();
        Object* canvas = find(names::kCanvas);
        Object* hint = canvas ? s.instantiate(names::kCoinEffect) : nullptr;
        if (hint) {
            hint->setParent(canvas, false);
            // Under the garage's windows: the drive button's race window
            // and the others open over it while it fades.
            hint->setFirstSibling();
            hint->setLocalPosition({0, 0, 0});
            if (auto* t = hint->get<UiText>()) t->text = kFirstMopedHint;
            if (auto* fx = hint->get<CoinEffect>()) fx->maxtime = 200;
        }
        // Written even when no canvas or effect was found, so the hint gets one chance per
        // profile.
        keys::firstMopedHint.set(st, 1);
        if (spawn) spawn->loadingtext = "Loading garage...";
    }
}

// With no moped in use the garage says where the next one comes from, and
// the first start's hint (to take the moped to a race) goes.
void Showroom::showGarageHint() {
    const bool none = keys::mopedInUse.get(runtime().store()) <= 0;
    if (auto* t = findOn<UiText>(scene(), names::kGarageHint))
        t->text = none ? "No moped in use\nGet one in the Shop\nor from the Storage" : "";
    if (!none) return;
    // The effect is not kept anywhere, so it is recognised by its exact text, the same constant
    // that loadmymoped wrote into it.
    if (Object* canvas = find(names::kCanvas))
        for (Object* o : canvas->children())
            if (auto* t = o->get<UiText>(); t && t->text == kFirstMopedHint) scene().remove(o);
}

Object* Showroom::inUseModel() const {
    // A removed model can still be listed for a while. When closeShopWindow removes the models and
    // loadmymoped adds a new one in the same call, the pending check makes this return the new
    // one.
    for (Object* o : scene().findAllWithLabel(names::kShowroomLabel))
        if (o->name() == names::kGarageMoped && !o->parent() && !o->pendingRemoval()) return o;
    return nullptr;
}

void Showroom::vaihaosat() {
    Object* model = inUseModel();
    if (!model) return;
    Store& st = runtime().store();
    // Must have room for at least kPartSlots entries, as the loop writes one saved stage per slot.
    std::array<int, 7> stages{};
    for (int p = 0; p < kPartSlots; ++p) stages[size_t(p)] = keys::partInUse(p).get(st);
    // When showPartVariants reports false, the rear wheel is left where it is.
    if (!showPartVariants(mountsOf(*model), stages)) return;
    moveRearWheelToAxle(*model, "");
}

// ---- part conditions ----

void Showroom::vahennaosienkuntoa() { applyPerRideWear(runtime().store()); }

void Showroom::tarkastakuntoo() {
    // One of two windows comes up: the parts menu for a broken moped, otherwise the race window.
    // spawnstorebike2 runs in the broken case alone.
    if (isMopedBroken(runtime().store())) {
        if (auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly)) spawn->spawnstorebike2();
        if (Object* parts = find(names::kPartsMenu)) parts->setLocalPosition({0, 0, 0});
    } else if (Object* races = find(names::kRaceWindow)) {
        races->setLocalPosition({0, 0, 0});
    }
}

void Showroom::lataaosienkunnot() { showPartConditions(scene(), fittedMarkerSprite, stageMarkerSprite); }

// ---- timed steps ----

void Showroom::maalaabike() { object().invokeLater("maalaabikestep", 0.05f); }
void Showroom::maalaabike2() { object().invokeLater("maalaabike2step", 0.05f); }
void Showroom::findparts() { object().invokeLater("findpartsstep", 1.0f); }
void Showroom::varastovarm() {
    // Without a moped there is no rear wheel to move, so nothing is scheduled. shownMoped is what
    // loadmymoped read last, which is why closeShopWindow calls this after it.
    if (shownMoped > 0) object().invokeLater("varastovarmstep", 0.2f);
}

// ---- the views ----

void Showroom::showRoom(int room) {
    // The first three children are the garage, the shop hall and the parking hall, in that order.
    // showRoom(2) switches children 0 and 1 off and child 2 on; a number outside 0 to 2 would
    // switch all three off.
    Object* rooms = find(names::kRooms);
    if (!rooms) return;
    for (size_t i = 0; i < rooms->childCount() && i < 3; ++i) rooms->child(i)->setActive(int(i) == room);
}

void Showroom::setLighting(bool garage) {
    Object* lights = find(names::kLights);
    // Child 0 lights the garage and child 1 the two halls. They are set to opposite states, so one
    // call covers both directions.
    if (!lights) return;
    if (Object* g = lights->child(0)) g->setActive(garage);
    if (Object* h = lights->child(1)) h->setActive(!garage);
}

void Showroom::showBottomBar(bool on) {
    Object* parent = find(names::kBottomBarParent);
    if (parent && parent->child(0)) parent->child(0)->setActive(on);
}

void Showroom::setPivotX(float x) {
    Object* pivot = find(names::kCameraPivot);
    if (!pivot) return;
    // Only x changes, so the camera keeps its height and distance while it jumps along the row.
    // The glide in onPhysicsStep moves the same coordinate gradually.
    const Vec3 p = pivot->position();
    pivot->setPosition({x, p.y, p.z});
}

void Showroom::setActionText(const std::string& text) {
    Object* action = find(names::kShopAction);
    if (auto* t = action && action->child(0) ? action->child(0)->get<UiText>() : nullptr) t->text = text;
}

void Showroom::clearInfoTexts() {
    for (int k = 1; k <= 6; ++k)
        if (auto* t = findOn<UiText>(scene(), names::shopInfoText(k))) t->text.clear();
}

void Showroom::showPosition() {
    if (auto* hint = findOn<UiText>(scene(), "slothint")) {
        // inStorage and slotHoldsMoped must be up to date before the call, as both texts are
        // chosen from them. In the shop the hint is emptied whatever slotHoldsMoped still says.
        const bool freeSlot = inStorage == 1 && slotHoldsMoped == 0;
        const bool inUse = keys::mopedInUse.get(runtime().store()) > 0;
        hint->text = !freeSlot ? "" : inUse ? "A free slot:\nstore your moped here" : "A free slot";
    }
    auto* t = findOn<UiText>(scene(), "shopposition");
    if (!t) return;
    // Positions count from 0 inside and from 1 on screen: selectedSlot 4 with no moped in it reads
    // "Slot 5 / 8  (empty)".
    if (inStorage == 1)
        t->text = "Slot " + std::to_string(selectedSlot + 1) + " / " + std::to_string(kStorageSlots) +
                  (slotHoldsMoped == 1 ? "" : "  (empty)");
    else
        t->text = "Moped " + std::to_string(selectedShopPosition + 1) + " / " + std::to_string(shopSize);
}

void Showroom::removeShowroomModels() {
    // The label is on the moped in use as well as on the shop's row, so a caller that returns to
    // the garage has to run loadmymoped afterwards to see a moped there.
    for (Object* o : scene().findAllWithLabel(names::kShowroomLabel)) scene().remove(o);
}

void Showroom::removeStoredModels() {
    for (int s = 0; s < kStorageSlots; ++s)
        if (Object* m = storedModel(s)) scene().remove(m);
}

void Showroom::loadingOverlay(const std::string& text) {
    auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly);
    if (!spawn) return;
    // The text goes in first, so that it is in place when makeloading runs.
    spawn->loadingtext = text;
    spawn->makeloading();
}

// The shop and the storage load without a change of scene, so their
// loading overlay goes once the models are up.
void Showroom::clearLoadingOverlay() {
    Object* canvas = find(names::kCanvas);
    if (!canvas) return;
    // Goes through all the children instead of stopping at the first match, so overlays left by
    // two loads in quick succession both go.
    for (Object* o : canvas->children())
        if (o->name() == names::kLoadingOverlay) scene().remove(o);
}

void Showroom::openShopWindow(bool storage) {
    Scene& s = scene();
    // The storage path takes the moped in use away here; on the shop path mopokauppaan clears the
    // showroom's models itself.
    if (storage)
        if (Object* inUse = inUseModel()) s.remove(inUse);
    if (Object* window = find(names::kShopWindow)) {
        // The first two children of the window belong to the shop and are hidden for the storage.
        for (size_t i = 0; i < 2 && i < window->childCount(); ++i) window->child(i)->setActive(!storage);
        window->setLocalPosition({0, 0, 0});
    }
    if (storage) clearInfoTexts();
    if (auto* title = findOn<UiText>(s, "bikeshoptitle")) title->text = storage ? "PARKING HALL" : "MOPED SHOP";
    if (Object* parts = find(names::kPartsMenu)) parts->setLocalPosition({9990, 150, 0});
    for (const char* w : {names::kPaintMenu, names::kUpgradesView, names::kSellMenu})
        if (Object* o = find(w)) o->setLocalPosition({9990, 150, 0});
    showBottomBar(false);
    showRoom(storage ? 2 : 1);
    setLighting(false);
    // Window, room and lights are already switched at this point. The storage is filled 0.1
    // seconds later through invokeLater, while the shop fills its row within this call.
    if (storage) {
        object().invokeLater("varastoon", 0.1f);
    } else {
        setActionText("Buy");
        mopokauppaan();
    }
}

void Showroom::backToGarageView() {
    // A glide left running would pull the pivot away from kPivotHome again on the next physics
    // step.
    gliding = 0;
    glideSteps = 0;
    if (Object* window = find(names::kShopWindow)) window->setLocalPosition(kFarAway);
    if (Object* pivot = find(names::kCameraPivot)) pivot->setPosition(kPivotHome);
    showBottomBar(true);
    setLighting(true);
    showRoom(0);
}

void Showroom::closeShopWindow() {
    // Both removals come before loadmymoped below; run after it, the removal by label would take
    // the new garage model too.
    removeStoredModels();
    removeShowroomModels();
    if (Object* window = find(names::kShopWindow))
        for (size_t i = 0; i < 2 && i < window->childCount(); ++i) window->child(i)->setActive(false);
    for (const char* w : {names::kPartsMenu, names::kPaintMenu, names::kUpgradesView, names::kSellMenu})
        if (Object* o = find(w)) o->setLocalPosition({9990, 150, 0});
    backToGarageView();
    loadmymoped();
    // Both calls schedule steps for the model just loaded: the paint after 0.05 seconds and the
    // rear wheel after 0.2.
    maalaabike();
    varastovarm();
}

// The storage's own close: the garage view without the moped in use, which
// comes back when the garage reloads or the window closes the other way.
void Showroom::closeStorageWindow() {
    gliding = 0;
    for (const char* w : {names::kPartsMenu, names::kShopWindow, names::kPaintMenu, names::kUpgradesView,
                          names::kSellMenu})
        if (Object* o = find(w)) o->setLocalPosition({9990, 150, 0});
    if (Object* pivot = find(names::kCameraPivot)) pivot->setPosition(kPivotHome);
    showBottomBar(true);
    showRoom(0);
    setLighting(true);
    removeShowroomModels();
}

}  // namespace fd
