// MopedSounds: the moped's own effect sounds. The gear click on every gear
// change, the crash thump on every touch of the body (heard from one second
// into the ride: the ride's one-second sequence "yksisekunti" turns this
// moped's "LowCrashSound" up here, right after BikeControl takes it), and the hush
// of the whole game while a worn engine has failed.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "ride/bike_views.hpp"
#include "ride/bike_setting.hpp"

namespace fd {

class BikeControl;

// A view of the ridden moped, on the moped's root beside its BikeControl.
class MopedSounds : public Component {
public:
    MopedSounds() = default;
    explicit MopedSounds(const BikeSounds& sounds) : gearClick_(sounds.switchGear), crash_(sounds.lowCrash) {}

    AudioSource* gearClick() const { return gearClick_; }
    AudioSource* crashThump() const { return crash_; }

    // The ride's one-second sequence, on the moped's object.
    void yksisekunti();

    void onPhysicsStep() override;
    void onUpdate(float dt) override;
    // A touch of the body: right after BikeControl took it.
    void onContact(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    void answerEvents(const BikeControl& bike);

    AudioSource* gearClick_ = nullptr;
    AudioSource* crash_ = nullptr;
    unsigned steps_ = 0, gearChanges_ = 0, contacts_ = 0;
    RiddenBikeLink bike_;
};

}  // namespace fd
