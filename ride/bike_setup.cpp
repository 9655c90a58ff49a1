// BikeControl: the wheel set-up at creation, the ride start at the first
// frame, the ride figures from the garage and the gear figure table.
#include "ride/bike_control.hpp"

namespace fd {

const GearFigures* gearFigures(int, int) { return nullptr; }
float gearSpeedLimit(int speedarvo, float divisor) { return static_cast<float>(speedarvo) / divisor; }
int tyreGrade(float) { return 0; }
float enginePitch(int, float, float, float) { return 1; }

void BikeControl::laskearvoo() {}
WheelComponent BikeControl::SetWheelComponent(Object* wheel, Object* axle, bool drive, float maxSteer, float) {
    WheelComponent w;
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.maxSteer = maxSteer;
    return w;
}
void BikeControl::applyGearFigures() {}
void BikeControl::ShiftUp() {}
void BikeControl::ShiftDown() {}
void BikeControl::clutchPress() {}
void BikeControl::clutchRelease() {}
void BikeControl::paastaakytkimen() {}
void BikeControl::loysaanyt() {}
void BikeControl::activatenos() {}
void BikeControl::cleartext() {}
void BikeControl::yksisekunti() {}
void BikeControl::crashwear() {}
void BikeControl::EngineSound() {}
void BikeControl::onCreated() {}
void BikeControl::onStart() {}
void BikeControl::onUpdate(float) {}
void BikeControl::onPhysicsStep() {}
void BikeControl::onContact(const Contact&) {}
void BikeControl::onTrigger(const Contact&) {}
bool BikeControl::invoke(std::string_view) { return false; }

}  // namespace fd
