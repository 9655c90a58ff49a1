// bikespawn: the per-moped dressing of the older parts menu (stages 1 to 5
// stored per moped number) and the per-moped colour channels.
#include <array>

#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

void MopedAssembly::changeparts() {
    changepartsRows();
    colorize();
}

void MopedAssembly::changeparts3() { object().invokeLater("changeparts3step", 1); }

// The rows of changeparts top to bottom, then the rear wheel to its marker.
void MopedAssembly::changepartsRows() {
    Scene& s = scene();
    Store& st = runtime().store();
    const int n = mopedNumber;
    using keys::OlderPart;
    const int exhaust = keys::olderPartStage(n, OlderPart::Exhaust).get(st);
    const int rim = keys::olderPartStage(n, OlderPart::Rim).get(st);
    const int brake = keys::olderPartStage(n, OlderPart::Brake).get(st);
    const int nitro = keys::olderPartStage(n, OlderPart::Nitro).get(st);
    const int turbo = keys::olderPartStage(n, OlderPart::Turbo).get(st);
    const int suspension = keys::olderPartStage(n, OlderPart::Suspension).get(st);

    if (inRange(exhaust, 2, 5) && !showOnlyChild(s.find("putkenpaikka"), exhaust - 1, 0, 4)) return;
    if (inRange(rim, 1, 5)) {
        if (!showOnlyChild(s.find("WheelBack"), rim, 1, 5)) return;
        if (!showOnlyChild(s.find("WheelFront"), rim - 1, 0, 4)) return;
    }
    if (inRange(brake, 1, 5) && !showOnlyChild(s.find("chassisparent"), brake - 1, 0, 4)) return;
    if (inRange(nitro, 1, 5) && !showOnlyChild(s.find("nitronpaikka"), nitro - 1, 0, 4)) return;
    if (inRange(turbo, 1, 5) && !showOnlyChild(s.find("turbonpaikka"), turbo == 1 ? 0 : 1, 0, 1)) return;
    if (inRange(suspension, 1, 5) && !showOnlyChild(s.find("iskarinpaikka"), suspension - 1, 0, 4)) return;
    moveRearWheelToMarker();
}

// The garage preview copy: changeparts2 (with rims) and changepartsmenu.
void MopedAssembly::dressPreview(int n, bool menu) {
    Scene& s = scene();
    Store& st = runtime().store();
    const int exhaust = keys::olderPartStage(n, keys::OlderPart::Exhaust).get(st);
    if (inRange(exhaust, 2, 3) && !showOnlyChild(s.find("putkenpaikka1"), exhaust - 1, 0, 2)) return;
    if (!menu) {
        const int rim = keys::olderPartStage(n, keys::OlderPart::Rim).get(st);
        if (inRange(rim, 1, 3)) {
            if (!showOnlyChild(s.find("WheelBack1"), rim, 1, 3)) return;
            if (!showOnlyChild(s.find("WheelFront1"), rim - 1, 0, 2)) return;
        }
    }
    const int brake = keys::olderPartStage(n, keys::OlderPart::Brake).get(st);
    if (inRange(brake, menu ? 1 : 2, 3)) showOnlyChild(s.find("Steer1"), brake - 1, 0, 2);
}

// The garage's moped number comes from its showroom camera, which this
// build's garage does not have yet; until it does there is nothing to dress.
void MopedAssembly::changeparts2() {}

void MopedAssembly::changepartsmenu() { dressPreview(mopedNumber, true); }

void MopedAssembly::colorize() {
    Store& st = runtime().store();
    struct Area {
        keys::OlderColorArea area;
        std::shared_ptr<Material>* material;
        std::array<float, 3>* snapshot;
    };
    const Area areas[5] = {
        {keys::OlderColorArea::Chassis, &chassisMaterial, &storedChassis},
        {keys::OlderColorArea::Rim1, &rim1Material, &storedRim1},
        {keys::OlderColorArea::Rim2, &rim2Material, &storedRim2},
        {keys::OlderColorArea::Body, &bodyMaterial, &storedBody},
        {keys::OlderColorArea::Seat, &seatMaterial, &storedSeat},
    };
    const int n = mopedNumber;
    for (const Area& a : areas) {
        Material* m = a.material->get();
        if (!m) return;
        // Channel 2 of the saved colour is blue and channel 3 green.
        auto channel = [&](int k) { return keys::olderColorChannel(n, a.area, k).get(st); };
        m->color = {channel(1), channel(3), channel(2), 1.0f};
    }
    for (const Area& a : areas) {
        const Color& c = (*a.material)->color;
        *a.snapshot = {c.r, c.b, c.g};
    }
}

}  // namespace fd
