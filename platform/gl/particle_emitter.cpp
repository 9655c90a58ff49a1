/*
 * Spawns, moves and fades the particles of an emitter on the CPU. ParticleSimulation::frameUpdate
 * calls simulate on every enabled emitter, which ages and moves the live particles, drops the dead
 * and then emits new ones. Colour and size are not stored per particle: colorOf and sizeOf work
 * them out from its age and the emitter's current settings.
 */
#include <algorithm>

#include "platform/render.hpp"

namespace fd {

void ParticleEmitter::applyPreset(ParticlePreset p) {
    switch (p) {
        case ParticlePreset::WheelDust:
            startColor = {0.78f, 0.74f, 0.66f, 0.45f};
            endColor = {0.85f, 0.82f, 0.76f, 0};
            startSize = 0.2f, endSize = 0.9f;
            lifetime = 1.0f, rate = 24, speed = 0.6f, spread = 0.5f;
            gravity = {0, 0.3f, 0}, drag = 1.5f, maxParticles = 160;
            break;
        case ParticlePreset::NitroFlame:
            startColor = {0.35f, 0.6f, 1.0f, 0.95f};
            endColor = {1.0f, 0.45f, 0.1f, 0};
            startSize = 0.16f, endSize = 0.05f;
            lifetime = 0.18f, rate = 120, speed = 4, spread = 0.3f;
            gravity = {}, drag = 0, maxParticles = 64;
            break;
        // A rate of 0 gives no steady stream, so this preset shows particles only through direct
        // calls to emit.
        case ParticlePreset::Explosion:
            startColor = {1.0f, 0.75f, 0.2f, 1};
            endColor = {0.25f, 0.22f, 0.2f, 0};
            startSize = 0.6f, endSize = 2.2f;
            lifetime = 1.4f, rate = 0, speed = 2, spread = 5;
            gravity = {0, -2, 0}, drag = 2.5f, maxParticles = 200;
            break;
    }
}

void ParticleEmitter::onCreated() { scene().system<ParticleSimulation>(); }

void ParticleEmitter::emit(int n) {
    if (!presenting()) return;
    Vec3 origin = object().position();
    Vec3 up = object().up();
    for (int i = 0; i < n; ++i) {
        // New particles go to the back and removal keeps the order, so the front one is the oldest
        // and makes room.
        if (particles_.size() >= maxParticles) particles_.erase(particles_.begin());
        Particle p;
        p.position = origin;
        // The jitter fills a cube, so with spread 0.5 each axis gains up to 0.5 either way.
        Vec3 jitter{random_.rangeFloat(-1, 1), random_.rangeFloat(-1, 1), random_.rangeFloat(-1, 1)};
        p.velocity = up * speed + jitter * spread;
        p.lifetime = lifetime * random_.rangeFloat(0.7f, 1.0f);
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // The clamp stops strong drag in a long frame from turning a particle round: drag 2.5 over
        // 0.5 s gives -0.25, taken as 0.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting && rate > 0) {
        // Carries the fraction over between frames. At rate 24 and 60 frames a second each frame
        // adds 0.4, so the third reaches 1.2, emits one and keeps 0.2.
        carry_ += rate * dt;
        int n = int(carry_);
        carry_ -= float(n);
        emit(n);
    } else {
        carry_ = 0;
    }
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    // The floor on the lifetime avoids dividing by zero.
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

void ParticleSimulation::frameUpdate(float dt) {
    if (!scene_->runtime().presenting()) return;
    // A disabled emitter is not stepped at all, so its particles stop ageing as well as moving.
    for (ParticleEmitter* e : scene_->findComponents<ParticleEmitter>())
        if (e->enabled()) e->simulate(dt);
}

}  // namespace fd
