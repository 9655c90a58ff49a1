// BikeControl: the template's settings, the wheel set-up at creation, the
// ride start at the first frame, the ride figures from the garage and the
// one-second step.
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

// The city, the highway and the other free-ride codes below the online one.
bool isFreeRideWorld(int w) { return w >= worlds::kCity && w < worlds::kOnline; }

// A friction curve of the moped's tyres; the extremum value stays the
// wheel contact's own.
FrictionCurve tyreCurve(FrictionCurve c, float asymptoteValue, float extremumSlip, float asymptoteSlip,
                        float stiffness) {
    c.asymptoteValue = asymptoteValue;
    c.extremumSlip = extremumSlip;
    c.asymptoteSlip = asymptoteSlip;
    c.stiffness = stiffness;
    return c;
}

}  // namespace

// Must run before onCreated, which builds the wheels from these records. The template's bikePower,
// shiftPower and LimitForwardSpeed hold only until laskearvoo overwrites them with the stored
// figures.
void BikeControl::configure(const BikeDefinition& d) {
    wheels_ = d.wheels;
    setting_ = d.setting;
    wheelieBase = d.wheelieBase;
}

// Works out the current gear's figures from base values it never writes itself, so repeated calls
// across gear changes don't compound. If gearRideFigures returns false, the previous figures all
// stay in force.
void BikeControl::applyGearFigures() {
    const GearBase base{accelerationFigure, speedFigure, wheelieBase, baseGrip};
    GearRideFigures f;
    if (!gearRideFigures(static_cast<int>(setting_.gears.size()), currentGear, base, f)) return;
    setting_.bikePower = setting_.shiftPower = f.power;
    setting_.LimitForwardSpeed = f.limitForwardSpeed;
    gearWheelieFactor = f.wheelieFactor;
    wheelieFigure = f.wheelieFigure;
    grip = f.grip;
}

// Builds one wheel's record and, when there is a visual wheel, a separate contact object for it
// under the moped. Without a wheel the record comes back with a null collider, which onCreated
// skips.
WheelComponent BikeControl::SetWheelComponent(Object* wheel, Object* axle, bool drive, float maxSteer,
                                              float /*pos_y*/) {
    WheelComponent w;
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.maxSteer = maxSteer;
    if (!wheel) return w;
    Object& contact = scene().create(wheel->name() + names::kWheelContactSuffix, &object());
    contact.setPosition(wheel->position());
    // The contact takes the moped's rotation, not the visual wheel's, so a turned wheel model
    // doesn't tilt the contact.
    contact.setRotation(object().rotation());
    w.collider = &contact.add<WheelContact>();
    // Read only after the contact is placed. onCreated later changes just the local x, so this
    // height stays valid.
    w.pos_y = contact.localPosition().y;
    if (axle) w.startPos = axle->localPosition();
    return w;
}

void BikeControl::onCreated() {
    BikeSetting& s = setting_;
    if (s.automaticGear) neutral = false;
    rigid_ = object().get<RigidBody>();
    if (s.bikeSteer) steerStartRot_ = s.bikeSteer->localRotation();
    steerTurn_.forget();

    const ConnectWheel& cw = wheels_.wheels;
    // Cleared first so that the records always end up as front at 0 and rear at 1. The front one
    // steers and the rear one drives.
    wheelRecords_.clear();
    wheelRecords_.push_back(SetWheelComponent(cw.wheelFront, cw.AxleFront, false, s.maxSteerAngle, 0));
    wheelRecords_.push_back(SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0, 0));

    const WheelSetting& ws = wheels_.setting;
    for (WheelComponent& w : wheelRecords_) {
        if (!w.collider) continue;
        Object& o = w.collider->object();
        Vec3 p = o.localPosition();
        // Zeroing x puts both contacts on the moped's centre line: a contact at (0.1, 0.3, 0.6)
        // moves to (0, 0.3, 0.6).
        o.setLocalPosition({0, p.y, p.z});
        WheelContact& c = *w.collider;
        c.setSuspensionDistance(ws.Distance);
        mopedNumber = keys::mopedInUse.get(runtime().store());
        c.setSpring(s.springs);
        c.setDamper(5000);
        c.setTargetPosition(0.9f);
        c.setRadius(ws.Radius);
        c.setMass(ws.Weight);
        // tyreCurve changes a copy, so the result has to be set back. Forward grip peaks at slip
        // 0.4 and levels off at 0.5 from slip 0.8; sideways grip peaks earlier, at 0.2, and levels
        // off at 0.75 from 0.5.
        c.setForwardFriction(tyreCurve(c.forwardFriction(), 0.5f, 0.4f, 0.8f, s.stiffness));
        c.setSidewaysFriction(tyreCurve(c.sidewaysFriction(), 0.75f, 0.2f, 0.5f, s.stiffness));
    }
}

void BikeControl::onStart() { rideStart(); }

// The order matters: the gear, the world code and the online flag must be set before laskearvoo,
// which reads the gear and the flag.
void BikeControl::rideStart() {
    Store& store = runtime().store();
    Scene& sc = scene();
    startHeight_ = object().position().y;
    setting_.automaticGear = false;
    // Gear 1 is the first forward gear, as index 0 is reverse; laskearvoo works out the ride
    // figures for it below.
    currentGear = 1;

    worldCode = keys::worldCode.get(store);
    fastestWheelie = keys::fastestWheelie.get(store);
    mopedNumber = keys::mopedInUse.get(store);
    // Runs after mopedNumber is read because the online race replaces it with the last moped's
    // number.
    if (sc.index() == scenes::kOnlineRace) onlineRideStart();
    tiltSource_ = sc.find(names::kMainCamera);

    coins = keys::coins.get(store);
    dailyWheelieRecord = keys::dailyWheelieRecord.get(store);
    longestWheelie = keys::longestWheelie.get(store);
    secondWheelieRecord = keys::secondWheelieRecord.get(store);
    totalWheelies = 0;
    assembly_ = sc.find(names::kMopedAssembly);
    wheelieDistance = 0;
    // The call is made by name, so this string must match the entry in invoke.
    object().invokeLater("yksisekunti", 1.0f);
    keys::playedTheGame.set(store, 1);
    // Holds the moped in place and heading but leaves its height free, so it can settle on its
    // springs. In the free-ride worlds yksisekunti lifts the hold a second later.
    if (rigid_) rigid_->setConstraints(Freeze::PositionX | Freeze::PositionZ | Freeze::RotationY);
    laskearvoo();

    if (isFreeRideWorld(worldCode)) {
        started = 1;
        if (Object* control = sc.find(names::kControls)) {
            if (Object* c3 = control->child(3)) c3->show();
            if (Object* c2 = control->child(2)) c2->show();
        }
    }
}

void BikeControl::onlineRideStart() {
    // The online race: this device's own moped (every moped here counts as
    // our own until the rooms service tells them apart).
    Store& store = runtime().store();
    Scene& sc = scene();
    if (Object* rm = sc.find(names::kRestartMenu)) {
        Vec3 p = rm->localPosition();
        rm->setLocalPosition({9990, p.y, p.z});
    }
    online = 1;
    if (Object* paint = sc.find(names::kSavePaintButton)) paint->sendMessage(names::kLoadMopedColors);
    mopedNumber = keys::lastMoped.get(store);
    // Fills every slot of partStage, whose size sets the number of keys read.
    for (int i = 0; i < static_cast<int>(partStage.size()); ++i)
        partStage[static_cast<size_t>(i)] = keys::partInUse(i).get(store);
    if (Object* cam = sc.find(names::kMainCamera)) cam->sendMessage(names::kFindOnline);
}

// Reloads the garage's figures and refills durability and the nitro tank. It can also be called by
// name, so a call during a ride resets both.
void BikeControl::laskearvoo() {
    Store& store = runtime().store();
    throttleSlider = keys::throttleSlider.get(store);
    speedFigure = loadedSpeedFigure = keys::speedFigure.get(store);
    accelerationFigure = keys::accelerationFigure.get(store);
    wheelieFigure = keys::wheelieFigure.get(store);
    grip = baseGrip = static_cast<float>(keys::gripFigure.get(store));
    loadedDurability = keys::durabilityFigure.get(store);
    durability = static_cast<float>(loadedDurability);

    // These values from the store remain in use if applyGearFigures finds no figures for the gear.
    setting_.bikePower = setting_.shiftPower = static_cast<float>(accelerationFigure);
    setting_.LimitForwardSpeed = static_cast<float>(speedFigure);
    topSpeed = keys::speedFigure.get(store);
    nitroTank = 100;
    nitroLevel = keys::partInUse(kNitroSlot).get(store);
    if (online == 0)
        if (Object* race = scene().find(names::kRace)) race->sendMessage(names::kArmRace);
    // Comes last because it needs the figures just loaded, and it replaces the loaded
    // wheelieFigure and grip with the gear's own.
    applyGearFigures();
}

void BikeControl::yksisekunti() {
    Scene& sc = scene();
    rider_ = sc.find(names::kRider);
    ready = 1;
    if (Object* ks = sc.find(names::kKickstand)) {
        if (Object* c = ks->child(0)) c->hide();
        // Renamed so that the next search for the same name can't return this kickstand again.
        ks->setName("kicksstandparent2");
        // Another moped's kickstand, when there is one.
        if (Object* other = sc.find(names::kKickstand))
            if (Object* c = other->child(0)) c->hide();
    }
    if (isFreeRideWorld(worldCode)) {
        started = 1;
        // Ends the hold set in rideStart. In other worlds this step leaves both the hold and
        // `started` alone.
        if (rigid_) rigid_->releaseAll();
        if (Object* calf = sc.find(names::kRiderCalf)) calf->setLocalEuler({0, 0, 100});
    }
}

// Maps operation names to methods for callers that know only the string, such as invokeLater.
// Renaming an entry breaks those callers at run time, not at compile time.
bool BikeControl::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"laskearvoo", &BikeControl::laskearvoo},
                              {"ShiftUp", &BikeControl::ShiftUp},
                              {"ShiftDown", &BikeControl::ShiftDown},
                              {"paastaakytkimen", &BikeControl::paastaakytkimen},
                              {"loysaanyt", &BikeControl::loysaanyt},
                              {"activatenos", &BikeControl::activatenos},
                              {"cleartext", &BikeControl::cleartext},
                              {"yksisekunti", &BikeControl::yksisekunti}});
}

}  // namespace fd
