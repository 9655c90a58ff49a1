/*
 * Opens and closes the garage and ride windows, and starts rides, from one entry number per
 * button. showopti and hideoptions are reached by name through invoke and switch on shownumber;
 * the challenge-page entries are picked out before the switch. Garage windows are handled by a
 * chain on Steps, which lives for one press and brings a window in while moving others away.
 * Ranking, challenge-list, ride and pause entries go to private methods. What a ride needs to know
 * is written to the store before its scene is loaded.
 */
#include "menus/options_button.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/challenge_list.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/paint_shop.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "garage/sell_menu.hpp"
#include "menus/statistics_window.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "ride/ride_pause.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

constexpr Vec3 kShown{0, 0, 0};
constexpr Vec3 kAway{9990, 0, 0};           // panels and small windows
constexpr Vec3 kFarAway{99990, 0, 0};       // the records and ranking windows
constexpr Vec3 kMenuAway{9990, 150, 0};     // parts, paint, upgrades, sell
constexpr Vec3 kPaintFarAway{99990, 150, 0};
constexpr float kPivotMenus = 0.13f;        // the camera pivot's x beside the records and paint
constexpr float kPivotUpgrades = 1;         // and beside the upgrades

// One entry's steps in order: each finds its object, and the first object
// that is missing ends the entry.
class Steps {
public:
    explicit Steps(Scene& s) : s_(s) {}
    Steps& move(const char* name, const Vec3& p) {
        if (Object* o = need(name)) o->setLocalPosition(p);
        return *this;
    }
    // A missing first child ends the chain just as a missing object does.
    Steps& activateFirstChild(const char* name, bool on) {
        if (Object* o = need(name)) {
            if (Object* c = o->child(0)) c->setActive(on);
            else ok_ = false;
        }
        return *this;
    }
    // A window that opens or closes itself the way its own buttons do.
    Steps& call(const char* name, void (*action)(Scene&)) {
        // The action gets the scene, not the object found; the lookup serves only as the condition
        // for running it.
        if (need(name)) action(s_);
        return *this;
    }
    Steps& send(const char* name, const char* operation) {
        if (Object* o = need(name)) o->sendMessage(operation);
        return *this;
    }
    // Changes x alone and keeps the pivot's y and z.
    Steps& pivotX(float x) {
        if (Object* pivot = need(names::kCameraPivot)) {
            Vec3 p = pivot->localPosition();
            p.x = x;
            pivot->setLocalPosition(p);
        }
        return *this;
    }
    Steps& pivotHome() {
        if (Object* pivot = need(names::kCameraPivot)) pivot->setPosition(Showroom::kPivotHome);
        return *this;
    }
    Steps& rotation(bool on) {
        if (Object* o = need(names::kRenderPlace)) {
            // A render place without a Showroom component also ends the chain.
            if (auto* room = o->get<Showroom>()) room->rotationAllowed = on ? 1 : 0;
            else ok_ = false;
        }
        return *this;
    }
    // Runs a custom step in its place in the chain. It is skipped once the chain has ended, and
    // returning false ends the chain for the steps after it.
    template <class F>
    Steps& then(F&& f) {
        if (ok_) ok_ = f();
        return *this;
    }
    // Lets a caller stop halfway, before side effects that are not steps themselves, such as the
    // button sound.
    bool ok() const { return ok_; }

private:
    // The gate that the named steps pass through. After the first miss it returns null without
    // searching, so later steps do nothing, while steps already done stay done. This makes the
    // order of a chain matter: what has to exist for the rest to make sense goes first.
    Object* need(const char* name) {
        if (!ok_) return nullptr;
        Object* o = s_.find(name);
        if (!o) ok_ = false;
        return o;
    }
    Scene& s_;
    // Nothing sets this back to true, so a new press needs a new Steps.
    bool ok_ = true;
};

}  // namespace

bool OptionsButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"showopti", &OptionsButton::showopti}, {"hideoptions", &OptionsButton::hideoptions}});
}

void OptionsButton::buttonSound() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
}

// Each power of ten from 10 to 10000000 stands for a page: 10 matches at page 0, 1000 at page 2,
// 10000000 at page 6. The entry 20000000 breaks the pattern and is tested separately for the last
// page. A result of 0 tells showopti that the entry is no challenge page.
int OptionsButton::levelPageFirst(int entry) {
    int page = 0;
    // e ends at 100000000, which still fits a 32-bit int.
    for (int e = 10; e <= 10000000; e *= 10, ++page)
        if (entry == e) return challenges::firstOfPage(page);
    return entry == 20000000 ? challenges::firstOfPage(challenges::kPages - 1) : 0;
}

void OptionsButton::showopti() {
    Scene& s = scene();
    Store& st = runtime().store();
    Steps step(s);
    // Tested ahead of the switch because the page entries have no case there.
    if (const int first = levelPageFirst(shownumber)) {
        openLevelPage(first);
        return;
    }
    // Entries that exist only for closing, such as kRaceWindow, fall to the default and do
    // nothing.
    switch (shownumber) {
        case kDrive:
            buttonSound();
            if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->tarkastakuntoo();
            break;
        case kPartsMenu:
            // The sound comes before the chain, so the press is heard even when a window is
            // missing.
            buttonSound();
            step.call(names::kPartsMenu, openPartsMenu)  // on the motor's part list
                .move(names::kPaintMenu, kMenuAway)
                .move(names::kUpgradesView, kMenuAway)
                .move(names::kSellMenu, kMenuAway)
                .pivotHome();
            break;
        case kPaintMenu:
            buttonSound();
            // The paint window opens where every garage window does and
            // prices the job for the moped in use.
            step.call(names::kPaintMenu, openPaintMenu)
                .move(names::kUpgradesView, kMenuAway)
                .move(names::kPartsMenu, kMenuAway)
                .move(names::kSellMenu, kMenuAway);
            break;
        case kUpgrades:
            buttonSound();
            // The view comes in with the levels of the moped in use now.
            step.send(names::kUpgradesView, names::kOpenWindow)
                .move(names::kPaintMenu, kPaintFarAway)
                .move(names::kPartsMenu, kMenuAway)
                .move(names::kSellMenu, kMenuAway)
                .rotation(false)
                .pivotX(kPivotUpgrades);
            break;
        case kStatistics:
            buttonSound();
            // The pivot leads the chain: without it the statistics are neither filled nor shown.
            // Filling comes before the move, so the window is already up to date when it comes
            // into view.
            step.pivotX(kPivotMenus)
                .then([&] {
                    fillStatisticsWindow(s);
                    // Filling reports no failure to the chain, so the window moves follow.
                    return true;
                })
                .move(names::kStatsWindow, kShown)
                .move(names::kPaintMenu, kPaintFarAway)
                .move(names::kPartsMenu, kMenuAway)
                .move(names::kSellMenu, kMenuAway);
            break;
        case kQuarterRanking:
            // The flags mean, in order: switch on the list's first child, bring the list into
            // view, and stop the showroom's rotation.
            openRanking("gotoleadernow", true, true, false);
            break;
        case kWinsRanking:
            openRanking("gotoleadernow3", true, false, false);
            break;
        case kEighthRanking:
            openRanking("gotoleadernow4", true, false, false);
            break;
        case kManualRanking:
            openRanking("gotoleadernow4b", true, false, false);
            break;
        case kWinsRankingShown:
            openRanking("gotoleadernow3", true, true, false);
            break;
        case kQuarterRankingShown:
            // A null call sends no request to the backend; the list is just brought into view.
            openRanking(nullptr, false, true, false);
            break;
        case kRankingList:
            openRanking(nullptr, false, true, true);
            break;
        case kCoinShop:
            buttonSound();
            step.move(names::kCoinShop, kShown);
            break;
        case kNameMenu:
            buttonSound();
            step.move(names::kNameMenu, kShown);
            break;
        case kFreeRace:
            // Here the pivot is checked before the sound, so without it there is neither a click
            // nor a ride.
            if (!step.pivotX(kPivotMenus).ok()) break;
            buttonSound();
            startRide(worlds::kFreeRace, false);
            break;
        case kPauseRide:
            pauseRide();
            break;
        case kRaceOrPopup:
            buttonSound();
            startRide(worlds::kFreeRace, true);
            break;
        case kDailyEventRace:
            buttonSound();
            // Set before startRide, which loads the ride scene.
            keys::dailyEventRide.set(st, 1);
            startRide(0, true);
            break;
        case kMopedShop:
        case kStorage:
            buttonSound();
            // One call serves both windows; the flag is true for the storage and false for the
            // moped shop.
            if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->openShopWindow(shownumber == kStorage);
            break;
        case kSellMenu:
            buttonSound();
            step.call(names::kSellMenu, openSellMenu)  // with the offer for the moped in use
                .move(names::kPartsMenu, kMenuAway)
                .move(names::kPaintMenu, kMenuAway)
                .move(names::kUpgradesView, kMenuAway);
            break;
        case kCityRide:
            freeRide(worlds::kCity, "Loading city...\n");
            break;
        case kHighwayRide:
            freeRide(worlds::kHighway, "Loading Highway...\n");
            break;
        case kOnlineLobby:
            // The world code is stored first because apply in GraphicsSetting, for one, reads it
            // to decide on sun shadows.
            keys::worldCode.set(st, worlds::kOnline);
            runtime().loadScene(scenes::kOnlineLobby);
            break;
        default:
            break;
    }
}

// The counterpart of showopti on the same entry number. Entries that only open something, such as
// kCityRide, fall to the default. Closing a garage window usually also lets the showroom rotate
// again.
void OptionsButton::hideoptions() {
    Scene& s = scene();
    Steps step(s);
    switch (shownumber) {
        case kDrive:
            buttonSound();
            break;
        case kPartsMenu:
            buttonSound();
            // The parts menu takes back its questions and the dialog as it goes.
            step.call(names::kPartsMenu, closePartsMenu)
                .move(names::kPaintMenu, kMenuAway)
                .move(names::kUpgradesView, kMenuAway)
                .rotation(true);
            break;
        case kPaintMenu:
            buttonSound();
            // The window itself moves first, so a missing neighbour cannot keep it on screen; the
            // rotation and the camera pivot are restored at the end of the chain.
            step.move(names::kPaintMenu, kMenuAway)
                .move(names::kUpgradesView, kMenuAway)
                .move(names::kPartsMenu, kMenuAway)
                .rotation(true)
                .pivotX(kPivotMenus);
            break;
        case kUpgrades:
            buttonSound();
            step.move(names::kUpgradesView, kMenuAway)
                .move(names::kPaintMenu, kPaintFarAway)
                .move(names::kPartsMenu, kMenuAway)
                .rotation(true)
                .pivotX(kPivotMenus);
            break;
        case kStatistics:
            buttonSound();
            step.move(names::kStatsWindow, kAway)
                .move(names::kPaintMenu, kPaintFarAway)
                .move(names::kPartsMenu, kMenuAway)
                .rotation(true);
            break;
        case kQuarterRanking:
            // The sound is a step here, so it stays silent when the ranking menu or its first
            // child is missing.
            step.activateFirstChild(names::kRankingMenu, false)
                .then([&] {
                    buttonSound();
                    return true;
                })
                .move(names::kRankingMenu, kFarAway)
                .move(names::kPaintMenu, kPaintFarAway)
                .move(names::kPartsMenu, kMenuAway)
                .rotation(true);
            break;
        case kCoinShop:
            buttonSound();
            step.move(names::kCoinShop, kAway).rotation(true);
            break;
        case kNameMenu:
            buttonSound();
            step.move(names::kNameMenu, kAway).rotation(true);
            break;
        case kPauseRide:
            resumeRide();
            break;
        case kRaceOrPopup:
            // The pop-up is this button's parent object; a button without a parent removes
            // nothing.
            if (Object* popup = object().parent()) s.remove(popup);
            break;
        case kRaceWindow:
            step.move(names::kRaceWindow, kAway);
            break;
        case kLevelMenu:
            // The step is used as an existence test: closeLevelMenu runs only if the scene has the
            // menu.
            step.call(names::kLevelMenu, closeLevelMenu);
            break;
        case kMopedShop:
            if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->closeShopWindow();
            break;
        case kStorage:
            buttonSound();
            if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->closeStorageWindow();
            break;
        case kSellMenu:
            step.call(names::kSellMenu, closeSellMenu);
            break;
        case kStageQuestion:
            buttonSound();
            withdrawStageQuestions(s);
            break;
        default:
            break;
    }
}

// The ranking entries: the list's first child switched on (and the list
// shown) before the backend is asked for a ranking, then the records and
// paint windows out of the way.
void OptionsButton::openRanking(const char* rankingCall, bool activateFirst, bool showMenu, bool rotationOff) {
    Steps step(scene());
    if (activateFirst) step.activateFirstChild(names::kRankingMenu, true);
    if (showMenu) step.move(names::kRankingMenu, kShown);
    // Leaves before the sound and the request if the ranking menu, or the first child when it is
    // asked for, is missing.
    if (!step.ok()) return;
    buttonSound();
    // A missing backend ends the chain, so the other windows then stay where they are.
    if (rankingCall) step.send(names::kBackend, rankingCall);
    step.move(names::kStatsWindow, kFarAway)
        .move(names::kPaintMenu, kPaintFarAway)
        .move(names::kPartsMenu, kMenuAway)
        .move(names::kSellMenu, kMenuAway);
    // When the flag is false the rotation is left as it was, not switched on.
    if (rotationOff) step.rotation(false);
}

// The challenge list on the page of `first`; it switches its body on,
// fills the page and comes into view.
void OptionsButton::openLevelPage(int first) {
    // Checked first so that a scene without the list gives no sound.
    if (!scene().find(names::kLevelMenu)) return;
    buttonSound();
    // The qualifier is needed: inside the class the plain name finds this one-argument method and
    // hides the free function.
    fd::openLevelPage(scene(), first);
}

// A free race from the garage: the moped on show is the one ridden.
void OptionsButton::startRide(int worldCode, bool hideCameraChild) {
    Scene& s = scene();
    Store& st = runtime().store();
    keys::worldCode.set(st, worldCode);
    // pauseRide sets the time scale to 0; this puts it back before a ride loads.
    runtime().time().timeScale = 1;
    // The assembly is optional here: without it the loading step is skipped and the ride still
    // starts. freeRide, by contrast, stops without it.
    if (auto* spawn = findOn<MopedAssembly>(s, names::kMopedAssembly)) spawn->makeloading();
    auto* room = findOn<Showroom>(s, names::kRenderPlace);
    // The moped on show is known only to the showroom, so without one no scene is loaded.
    if (!room) return;
    keys::lastMoped.set(st, room->shownMoped);
    runtime().loadScene(scenes::kRide);
    if (!hideCameraChild) return;
    if (Object* cam = s.find(names::kMainCamera))
        if (Object* first = cam->child(0)) first->hide();
}

// The city and the highway: the parts wear by one ride first.
void OptionsButton::freeRide(int worldCode, const char* loadingText) {
    Store& st = runtime().store();
    applyPerRideWear(st);
    buttonSound();
    keys::worldCode.set(st, worldCode);
    auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly);
    if (!spawn) return;
    // Put in place before makeloading is called, so the text is there when that call runs.
    spawn->loadingtext = loadingText;
    spawn->makeloading();
    runtime().loadScene(scenes::kRide);
}

// In the online race only the menu comes and goes; elsewhere the ride
// freezes: no sound, the moped switched off, hidden and held, no time.
void OptionsButton::pauseRide() {
    // Works in two parts. The score frame and ride menu are moved in any scene; the sound, moped
    // and time that follow are touched outside the online race only. resumeRide splits at the same
    // test, and the two have to stay matched, or a resume would undo something the pause never
    // did.
    Scene& s = scene();
    if (Object* frame = s.find(names::kScoreFrame)) frame->setLocalPosition(kAway);
    if (Object* menu = s.find(names::kRideMenu)) menu->setLocalPosition(kShown);
    if (s.index() == scenes::kOnlineRace) return;
    setMasterVolume(0);
    if (Object* moped = s.find(names::kPlayerMoped)) holdMopedForPause(*moped);
    // Time stops last, after the moped has been put on hold.
    runtime().time().timeScale = 0;
}

void OptionsButton::resumeRide() {
    Scene& s = scene();
    if (Object* menu = s.find(names::kRideMenu)) menu->setLocalPosition(kAway);
    if (s.index() == scenes::kOnlineRace) return;
    setMasterVolume(1);
    // The back key's pause silenced the effect bank; without this the
    // wheelie warning, the horn and the record sound stay mute for the rest
    // of the ride.
    if (Object* bank = s.find(names::kEffectsSound))
        if (auto* source = bank->get<AudioSource>()) source->volume = 1;
    // Time runs again before the moped is released, the reverse of the order in pauseRide.
    runtime().time().timeScale = 1;
    if (Object* moped = s.find(names::kPlayerMoped)) releaseMopedAfterPause(*moped);
}

}  // namespace fd
