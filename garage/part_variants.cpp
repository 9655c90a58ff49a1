/*
 * Finds a moped's mounts by name, switches their child variants by part stage, and shifts the rear
 * wheel to the axle marker of the visible chassis. mountsOf supplies the pointers that
 * showPartVariants works on. moveRearWheelToAxle looks up its own objects and reads which chassis
 * variant is active, so it belongs after the variants have been shown.
 */
#include "garage/part_variants.hpp"

#include "engine/object.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// A negative index is refused before the cast, which would turn it into a huge unsigned one. A
// null parent gives null, so lookups can be chained.
Object* childAt(Object* o, int i) { return o && i >= 0 ? o->child(static_cast<size_t>(i)) : nullptr; }

bool setShown(Object* parent, int i, bool on) {
    Object* c = childAt(parent, i);
    if (!c) return false;
    c->setActive(on);
    return true;
}

}  // namespace

PartMounts mountsOf(const Object& moped, const std::string& suffix) {
    PartMounts m;
    m.exhaust = moped.findChild(names::kExhaustMount + suffix);
    m.turbo = moped.findChild(names::kTurboMount + suffix);
    m.rearWheel = moped.findChild(names::kWheelBack + suffix);
    m.frontWheel = moped.findChild(names::kWheelFront + suffix);
    m.nitro = moped.findChild(names::kNitroMount + suffix);
    m.chassis = moped.findChild(names::kChassisMount + suffix);
    return m;
}

void moveRearWheelToAxle(Object& moped, const std::string& suffix) {
    Object* chassis = moped.findChild(names::kChassisMount + suffix);
    Object* variants = childAt(chassis, 0);
    if (!variants) return;
    Object* marker = nullptr;
    // An active variant without a marker is passed over; the first active one that has it ends the
    // search.
    for (Object* v : variants->children())
        if (v->activeSelf() && (marker = v->findChild(names::kRearAxleMark + suffix))) break;
    if (!marker) return;
    // Along the moped's length, its own z, whichever way the model faces.
    const Vec3 at = marker->position();
    // The wheel and its contact can have different parents, so the marker's point is converted
    // into each parent's space. Only z is taken from it; x and y stay.
    for (Object* o : {moped.findChild(names::kWheelBack + suffix),
                      moped.findChild(std::string(names::kWheelBack) + names::kWheelContactSuffix)}) {
        if (!o || !o->parent()) continue;
        const Vec3 p = o->localPosition();
        o->setLocalPosition({p.x, p.y, o->parent()->inverseTransformPoint(at).z});
    }
}

bool showPartVariants(const PartMounts& m, const std::array<int, 7>& stages) {
    // These checks come before the first change, so a missing mount or set leaves the model as it
    // was.
    if (!m.exhaust || !m.turbo || !m.rearWheel || !m.frontWheel || !m.nitro || !m.chassis) return false;
    Object* backSet = childAt(m.rearWheel, 0);
    Object* frontSet = childAt(m.frontWheel, 0);
    Object* chassisSet = childAt(m.chassis, 0);
    if (!backSet || !frontSet || !chassisSet) return false;

    // Covers rear children 3..7 (tyres) and 8..12 (rims), and front children 2..6 and 7..11.
    // Children below those ranges are not touched.
    for (int i = 0; i <= 4; ++i) {
        if (!setShown(m.exhaust, i, false) || !setShown(m.turbo, i, false) || !setShown(backSet, i + 3, false) ||
            !setShown(frontSet, i + 2, false) || !setShown(m.nitro, i, false) || !setShown(backSet, i + 8, false) ||
            !setShown(frontSet, i + 7, false))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!setShown(chassisSet, i, false)) return false;

    // Tyre stage 2 with rim stage 1 shows rear children 5 and 9 and front children 4 and 8. Tyre
    // and rim stages must be 0..4: tyre stage 5 would land on rear child 8, the first rim.
    return setShown(m.exhaust, stages[0], true) && setShown(m.turbo, stages[1], true) &&
           setShown(backSet, stages[2] + 3, true) && setShown(frontSet, stages[2] + 2, true) &&
           setShown(m.nitro, stages[3], true) && setShown(backSet, stages[4] + 8, true) &&
           setShown(frontSet, stages[4] + 7, true) && setShown(chassisSet, chassisVariant(stages[5]), true);
}

}  // namespace fd
