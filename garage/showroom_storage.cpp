// The storage of the showroom: the parking hall with its eight slots, its
// navigation and the action button's swap, take and store.
#include <array>
#include <string>

#include "engine/runtime.hpp"
#include "garage/moped_figures.hpp"
#include "garage/paint_shop.hpp"
#include "garage/part_variants.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "shop/moped_record.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr Vec3 kSlotOffset{0, 0.1f, -1.6f};
constexpr Vec3 kSlotEuler{0, 180, 11};

// The mounts a stored model carries with its slot number appended.
constexpr const char* kSlotMounts[] = {names::kExhaustMount, names::kTurboMount,  names::kWheelBack,
                                       names::kWheelFront,   names::kNitroMount,  names::kChassisMount};

void appendToNames(Object& model, const std::string& name, const std::string& suffix) {
    // The first match is renamed each round, so every one gets its suffix.
    while (Object* o = model.findChild(name)) o->setName(name + suffix);
}

}  // namespace

Object* Showroom::storedModel(int slot) const {
    Object* spot = find(names::storageSpot(slot));
    if (!spot) return nullptr;
    for (Object* o : spot->children())
        if (o->hasLabel(names::kShowroomLabel) && !o->pendingRemoval()) return o;
    return nullptr;
}

void Showroom::varastoon() {
    Store& st = runtime().store();
    loadingOverlay("Loading parking hall...");
    selectedSlot = 0;
    hadMopedInUse = keys::mopedInUse.get(st) > 0 ? 1 : 0;
    if (Object* spot = find(names::storageSpot(0))) setPivotX(spot->position().x);
    inStorage = 1;
    for (int s = 0; s < kStorageSlots; ++s) {
        const int n = keys::mopedInSlot(s).get(st);
        Object* spot = find(names::storageSpot(s));
        if (n <= 0 || !spot) continue;
        Object* model = placeModel(n, spot->transformPoint(kSlotOffset), kSlotEuler, names::mopedTemplate(s), spot);
        if (!model) continue;
        const std::string suffix = std::to_string(s);
        for (const char* mount : kSlotMounts) appendToNames(*model, mount, suffix);
        appendToNames(*model, names::kRearAxleMark, suffix);
    }
    vaihaosatvarasto();
    // Each stored moped's own paint, on its part variants as dressed; the
    // paint uses the model's labels up as it goes on.
    if (auto* paint = findOn<PaintShop>(scene(), names::kSavePaintButton))
        for (int s = 0; s < kStorageSlots; ++s)
            if (Object* model = storedModel(s))
                paint->paintStoredModel(*model, keys::mopedInSlot(s).get(st), paintInSlot(st, s));
    showStorageSlot();
    clearLoadingOverlay();
}

void Showroom::vaihaosatvarasto() {
    Store& st = runtime().store();
    for (int s = 0; s < kStorageSlots; ++s) {
        Object* model = storedModel(s);
        if (!model) continue;
        const std::string suffix = std::to_string(s);
        const PartMounts mounts = mountsOf(*model, suffix);
        if (!mounts.exhaust) continue;
        std::array<int, 7> stages{};
        for (int p = 0; p < 7; ++p) stages[size_t(p)] = keys::partInSlot(p, s).get(st);
        if (showPartVariants(mounts, stages)) moveRearWheelToAxle(*model, suffix);
    }
}

// The action text and the info panel for the selected slot.
void Showroom::showStorageSlot() {
    const bool inUse = keys::mopedInUse.get(runtime().store()) > 0;
    if (MopedFigures* figures = figuresOf(storedModel(selectedSlot))) {
        setActionText(inUse ? "Change" : "Take");
        slotHoldsMoped = 1;
        figures->paivitavarastotiedot();
    } else {
        clearInfoTexts();
        setActionText(inUse ? "Store" : "");
        slotHoldsMoped = 0;
    }
    showPosition();
}

void Showroom::afterStorageMove() {
    showStorageSlot();
    gliding = 1;
    glideSteps = 0;
}

void Showroom::seuraavavarastomopo() {
    if (selectedSlot >= kStorageSlots - 1) return;
    ++selectedSlot;
    afterStorageMove();
}

void Showroom::prevvarastomopo() {
    glideSteps = 0;
    if (selectedSlot <= 0) return;
    --selectedSlot;
    afterStorageMove();
}

void Showroom::selectvarastoslot() {
    const StorageAction done = applyStorageAction(runtime().store(), selectedSlot);
    if (done == StorageAction::None) return;
    removeStoredModels();
    backToGarageView();
    loadmymoped();
    if (done == StorageAction::Swap || done == StorageAction::Take) maalaabike();
}

}  // namespace fd
