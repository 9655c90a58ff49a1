// BikeControl: the manual gearbox (R, N, 1, 2, ...), the clutch launch and
// the one-shot nitro.
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"

namespace fd {

namespace {

// Tank used per physics step by nitro level; levels outside 1..4 use none.
float nitroBurn(int level) {
    switch (level) {
        case 1: return 0.9f;
        case 2: return 0.8f;
        case 3: return 0.6f;
        case 4: return 0.4f;
        default: return 0;
    }
}

void liftFrontWheel(BikeControl& b) {
    b.shift = b.shifting = true;
    b.Wheelie = 10;
}

void playGearSound(BikeControl& b) {
    if (b.bikeSounds.switchGear) b.bikeSounds.switchGear->play();
}

void tunnelVision(Object* camera, bool on) {
    if (!camera) return;
    if (auto* tv = camera->get<TunnelVision>()) tv->setEnabled(on);
}

}  // namespace

void BikeControl::ShiftUp() {
    NeutralGear = false;
    const int n = static_cast<int>(bikeSetting.gears.size());
    if (currentGear + 1 < n) {
        if (motorRPM > 5000) {
            if (grip < 50)
                suttaa = 1;
            else
                liftFrontWheel(*this);
        } else if (motorRPM > 2800) {
            if (rigid_) rigid_->addForce(object().forward() * 24000, ForceMode::Impulse);
        }
        motorRPM = 700;
    }
    const double now = scene().time();
    if (now < shiftDelay) return;
    if (currentGear < n - 1) {
        playGearSound(*this);
        currentGear += 1;
        if (Wheelie > 10) Wheelie -= 5;
        shiftDelay = static_cast<float>(now + 0.5);
        shiftTime = 0.5f;
    }
    applyGearFigures();
}

void BikeControl::ShiftDown() {
    if (motorRPM > 5000) suttaa = 1;
    const double now = scene().time();
    if (now < shiftDelay) return;
    if (currentGear > 0 || NeutralGear) {
        playGearSound(*this);
        if (currentGear == 0) {
            NeutralGear = false;  // from neutral into reverse
        } else if (currentGear == 1) {
            if (!NeutralGear) {
                currentGear = 0;
                NeutralGear = true;
            }
        } else {
            currentGear -= 1;
        }
        shiftTime = 0.5f;
        shiftDelay = static_cast<float>(now + 0.1);
    }
    applyGearFigures();
}

void BikeControl::clutchPress() {
    NeutralGear = true;
    shift = false;
}

void BikeControl::clutchRelease() {
    paastaakytkimen();
    NeutralGear = false;
}

void BikeControl::paastaakytkimen() {
    if (motorRPM > 5000)
        suttaa = 1;
    else if (motorRPM > 3000)
        liftFrontWheel(*this);
    if (speed < 10 && rigid_) rigid_->addForce(object().forward() * 14000, ForceMode::Impulse);
    if (tachometer)
        if (auto* img = tachometer->get<UiImage>()) img->color = Color{1, 1, 1, 1};
}

void BikeControl::loysaanyt() {
    if (motorRPM > 5000) motorRPM = 5000;
}

void BikeControl::activatenos() {
    bikeSetting.LimitForwardSpeed += 20;
    runtime().store().setInt("partinuse3", 0);
}

void BikeControl::stepNitro() {
    if (nos == 1) {
        nosmaara -= nitroBurn(nospotku);
        if (nosmaaralaskuri)
            if (auto* img = nosmaaralaskuri->get<UiImage>()) img->fillAmount = nosmaara / 100;
        if (AudioSource* s = bikeSounds.nitro) {
            s->volume = 1;
            if (!s->isPlaying()) s->play();
        }
        if (ParticleEmitter* flame = bikeParticles.shiftParticle2) flame->play();
        if (nosmaara < 1) {
            nos = 0;
            bikeSetting.LimitForwardSpeed -= 20;
            if (Object* nb = scene().find("nitrobutton")) {
                Vec3 p = nb->position();
                nb->setPosition({9999, p.y, p.z});
                if (Object* c1 = nb->child(1)) c1->hide();
                if (Object* c2 = nb->child(2)) c2->hide();
            }
            tunnelVision(cameraa, false);
        }
    }
    if (nos != 1) {
        if (bikeSounds.nitro) bikeSounds.nitro->stop();
        if (ParticleEmitter* flame = bikeParticles.shiftParticle2) flame->stop();
    }
}

}  // namespace fd
