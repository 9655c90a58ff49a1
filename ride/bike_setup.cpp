// BikeControl: the wheel set-up at creation, the ride start at the first
// frame, the ride figures from the garage and the gear figure table.
#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

// Rows of the gear figure table, by number of gear ratios (reverse
// included) and gear.
struct GearRow {
    int n, g;
    GearFigures f;
};
constexpr GearRow kGearTable[] = {
    {4, 1, {0, 2, 1, 0, 0}},      {4, 2, {15, 1.5f, 0.9f, -20, 20}}, {4, 3, {20, 1, 0.5f, -40, 40}},
    {5, 1, {0, 3, 1, 0, 0}},      {5, 2, {5, 2, 0.9f, -15, 15}},     {5, 3, {10, 1.5f, 0.8f, -30, 30}},
    {5, 4, {25, 1, 0.5f, -40, 40}}, {6, 1, {0, 4, 1, 0, 0}},         {6, 2, {5, 3, 0.9f, -10, 10}},
    {6, 3, {10, 2, 0.8f, -20, 20}}, {6, 4, {15, 1.5f, 0.7f, -30, 30}}, {6, 5, {20, 1, 0.5f, -40, 40}},
    {7, 1, {0, 3, 1, 0, 0}},      {7, 2, {5, 2, 0.9f, 0, 10}},       {7, 3, {10, 1.5f, 0.8f, -5, 20}},
    {7, 4, {15, 1.4f, 0.7f, -30, 30}}, {7, 5, {20, 1.2f, 0.6f, -40, 40}}, {7, 6, {25, 1, 0.5f, -50, 50}},
};

bool isFreeRideWorld(int w) { return w >= 1000 && w <= 6968; }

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

const GearFigures* gearFigures(int n, int g) {
    for (const auto& r : kGearTable)
        if (r.n == n && r.g == g) return &r.f;
    return nullptr;
}

float gearSpeedLimit(int speedarvo, float divisor) {
    if (divisor == 2 || divisor == 3 || divisor == 4) return static_cast<float>(speedarvo / static_cast<int>(divisor));
    if (divisor == 1) return static_cast<float>(speedarvo);
    return static_cast<float>(speedarvo) / divisor;
}

void BikeControl::applyGearFigures() {
    const GearFigures* f = gearFigures(static_cast<int>(bikeSetting.gears.size()), currentGear);
    if (!f) return;
    bikeSetting.bikePower = bikeSetting.shiftPower = static_cast<float>(acc - f->power);
    bikeSetting.LimitForwardSpeed = gearSpeedLimit(speedarvo, f->divisor);
    keulintavaihekerroin = f->wheelie;
    wheeliearvo = wheeliearvoalkup + f->wheelieOffset;
    grip = gripalkup + static_cast<float>(f->gripBonus);
}

WheelComponent BikeControl::SetWheelComponent(Object* wheel, Object* axle, bool drive, float maxSteer,
                                              float /*pos_y*/) {
    WheelComponent w;
    w.wheel = wheel;
    w.axle = axle;
    w.drive = drive;
    w.maxSteer = maxSteer;
    if (!wheel) return w;
    Object& contact = scene().create(wheel->name() + "WheelContact", &object());
    contact.setPosition(wheel->position());
    contact.setRotation(object().rotation());
    w.collider = &contact.add<WheelContact>();
    contact.add<SkidMarks>();
    w.pos_y = contact.localPosition().y;
    if (axle) w.startPos = axle->localPosition();
    return w;
}

void BikeControl::onCreated() {
    BikeSetting& s = bikeSetting;
    if (s.automaticGear) NeutralGear = false;
    rigid_ = object().get<RigidBody>();
    if (s.bikeSteer) steerStartRot_ = s.bikeSteer->localRotation();

    const ConnectWheel& cw = bikeWheels.wheels;
    wheels.clear();
    wheels.push_back(SetWheelComponent(cw.wheelFront, cw.AxleFront, false, s.maxSteerAngle, 0));
    wheels.push_back(SetWheelComponent(cw.wheelBack, cw.AxleBack, true, 0, 0));

    const WheelSetting& ws = bikeWheels.setting;
    for (WheelComponent& w : wheels) {
        if (!w.collider) continue;
        Object& o = w.collider->object();
        Vec3 p = o.localPosition();
        o.setLocalPosition({0, p.y, p.z});
        WheelContact& c = *w.collider;
        c.setSuspensionDistance(ws.Distance);
        mopo = runtime().store().getInt("mopoinuse");
        c.setSpring(s.springs);
        c.setDamper(5000);
        c.setTargetPosition(0.9f);
        c.setRadius(ws.Radius);
        c.setMass(ws.Weight);
        c.setForwardFriction(tyreCurve(c.forwardFriction(), 0.5f, 0.4f, 0.8f, s.stiffness));
        c.setSidewaysFriction(tyreCurve(c.sidewaysFriction(), 0.75f, 0.2f, 0.5f, s.stiffness));
    }
}

void BikeControl::onStart() { rideStart(); }

void BikeControl::rideStart() {
    Store& store = runtime().store();
    Scene& sc = scene();
    bikeSetting.automaticGear = false;
    currentGear = 1;

    spawnplace = sc.find("spawnplace");
    maa = store.getInt("maa");
    fastestspeed = store.getInt("fastest");
    mopo = store.getInt("mopoinuse");
    if (sc.index() == scenes::kOnlineRace) {
        // The online race: this device's own moped (every moped here counts
        // as our own until the rooms service tells them apart).
        if (Object* rm = sc.find("restartmenu")) {
            Vec3 p = rm->localPosition();
            rm->setLocalPosition({9990, p.y, p.z});
        }
        ismultiplayer = 1;
        if (Object* paint = sc.find("savepaintbutton")) paint->sendMessage("loadmopedcolors");
        mopo = store.getInt("mopo");
        int* parts[] = {&osakaytossa0, &osakaytossa1, &osakaytossa2, &osakaytossa3, &osakaytossa4,
                        &osakaytossa5, &osakaytossa6, &osakaytossa7, &osakaytossa8, &osakaytossa9};
        for (int i = 0; i < 10; ++i) *parts[i] = store.getInt("partinuse" + std::to_string(i));
        if (Object* cam = sc.find("Main Camera")) cam->sendMessage("findonline");
    }
    nosmaaralaskuri = sc.find("Fill Image");
    tachometer = sc.find("Tachometer");
    cameraa = sc.find("Main Camera");

    tyretext = sc.find("tyretext");
    tyreslider = sc.find("tyreslider");
    coins = store.getInt("coins");
    mydailyrecord = store.getFloat("dailyrecord");
    myrecord = store.getFloat("myrecord");
    myrecord2 = store.getFloat("myrecord2");
    totalwheelies = 0;
    currentwheelie = sc.find("current wheelie");
    bikespawn = sc.find("bikespawn");
    sound5 = sc.find("sound5");
    mytime = 0;
    object().invokeLater("yksisekunti", 1.0f);
    store.setInt("playedthegame", 1);
    if (rigid_) rigid_->setConstraints(Freeze::PositionX | Freeze::PositionZ | Freeze::RotationY);
    laskearvoo();
    if (cameraa)
        if (auto* tv = cameraa->get<TunnelVision>()) tv->setEnabled(false);

    if (isFreeRideWorld(maa)) {
        alko = 1;
        if (Object* control = sc.find("Control")) {
            if (Object* c3 = control->child(3)) c3->show();
            if (Object* c2 = control->child(2)) c2->show();
        }
    }
}

void BikeControl::laskearvoo() {
    Store& store = runtime().store();
    sliderison = store.getInt("isslider");
    speedarvo = alkupspeedarvo = store.getInt("arvospeed");
    acc = store.getInt("arvoacc");
    wheeliearvo = store.getInt("arvowheelie");
    grip = gripalkup = static_cast<float>(store.getInt("arvogrip"));
    alkupdura = store.getInt("arvodura");
    dura = static_cast<float>(alkupdura);

    bikeSetting.bikePower = bikeSetting.shiftPower = static_cast<float>(acc);
    bikeSetting.LimitForwardSpeed = static_cast<float>(speedarvo);
    maxspeed = store.getInt("arvospeed");
    nosmaara = 100;
    nospotku = store.getInt("partinuse3");
    if (nospotku <= 0) {
        if (Object* nb = scene().find("nitrobutton")) {
            Vec3 p = nb->position();
            nb->setPosition({9999, p.y, p.z});
        }
    }
    if (ismultiplayer == 0)
        if (Object* gl = scene().find("gamelogic")) gl->sendMessage("starttii");
    applyGearFigures();
}

void BikeControl::yksisekunti() {
    Scene& sc = scene();
    playerr = sc.find("Player");
    if (Object* lc = sc.find("LowCrashSound"))
        if (auto* a = lc->get<AudioSource>()) a->volume = 1;
    ready = 1;
    if (Object* ks = sc.find("kickstandparent")) {
        if (Object* c = ks->child(0)) c->hide();
        ks->setName("kicksstandparent2");
        // Another moped's kickstand, when there is one.
        if (Object* other = sc.find("kickstandparent"))
            if (Object* c = other->child(0)) c->hide();
    }
    if (isFreeRideWorld(maa)) {
        alko = 1;
        if (rigid_) rigid_->releaseAll();
        if (Object* calf = sc.find(" L Calf")) calf->setLocalEuler({0, 0, 100});
    }
}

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
