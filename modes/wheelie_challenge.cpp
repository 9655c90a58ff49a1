/*
 * Runs a timed point-to-point challenge with one trigger object that moves from place to place.
 * The first hit starts the run and sends the object to firstPoint; each later hit pays coins,
 * refills the clock and moves it to a drawn point. onPhysicsStep runs the clock and aims the
 * arrow, and crash, called on timeout or by name, puts everything back to the start. isgoal
 * carries the state: 0 is idle, 1 is started, and above that it grows by one per paid point.
 */
#include "modes/wheelie_challenge.hpp"

#include <algorithm>
#include <string>

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/moped_assembly.hpp"
#include "modes/checkpoint.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {

// A repeated draw moves on to the next index, the last one wrapping to 0, so with two or more
// points the same one is not used twice running.
int nextWheeliePoint(int draw, int previous) {
    return draw == previous ? (draw + 1) % WheelieChallenge::kPoints : draw;
}

bool WheelieChallenge::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"hitnow", &WheelieChallenge::hitnow},
                              {"crash", &WheelieChallenge::crash},
                              {"cleartext", &WheelieChallenge::cleartext}});
}

void WheelieChallenge::onStart() {
    if (!linked_) link();
}

void WheelieChallenge::link() {
    linked_ = true;
    Scene& s = scene();
    Object* t = s.find(names::kLapTime);
    text_ = t ? t->get<UiText>() : nullptr;
    record = keys::wheelieChallengeRecord.get(runtime().store());
    // Must be read before hitnow moves the object, since crash returns it here. linked_ keeps
    // onStart from reading it again after an early hit.
    startPosition = object().position();
    if (Object* p = s.find(names::kFirstWheeliePoint)) firstPoint = p->position();
    Object* cam = s.find(names::kMainCamera);
    arrow = cam ? cam->child(0) : nullptr;
}

void WheelieChallenge::onTrigger(const Contact& c) {
    if (passes_.counts(c, scene().time())) hitnow();
}

void WheelieChallenge::hitnow() {
    if (!linked_) link();  // a call before the first frame
    // The starting hit pays nothing and leaves timeLeft alone; after an earlier run, crash has
    // already refilled it.
    if (isgoal == 0) {
        if (arrow) arrow->setActive(true);
        isgoal = 1;
        counting = 1;
        object().setPosition(firstPoint);
        return;
    }
    pay();
    timeLeft = kRunSeconds;
    ++isgoal;
    const int b = nextWheeliePoint(runtime().random().rangeInclusive(0, kPoints - 1), previousPoint);
    newPoint = previousPoint = b;
    object().setPosition(points[static_cast<size_t>(b)]);
    // isgoal includes the starting hit, so a run that reaches one paid point compares and stores
    // 2.
    if (isgoal > record) {
        keys::wheelieChallengeRecord.set(runtime().store(), isgoal);
        record = isgoal;
    }
}

void WheelieChallenge::pay() {
    Store& st = runtime().store();
    // Added in 64 bits and capped at the largest int, so a balance near the limit stays there
    // instead of overflowing.
    const long long total = std::min<long long>(static_cast<long long>(keys::coins.get(st)) + kPayment, 2147483647);
    coins = static_cast<int>(total);
    keys::coins.set(st, coins);
    Scene& s = scene();
    if (Object* counter = s.find(names::kCoinCounter))
        if (auto* text = counter->get<UiText>()) text->text = formatNumber(static_cast<float>(coins), "#");
    Object* spawner = s.find(names::kMopedAssembly);
    auto* assembly = spawner ? spawner->get<MopedAssembly>() : nullptr;
    // The coins are already stored by now; without the assembly only spawncoins is left out.
    if (!assembly) return;
    assembly->coins = kPayment;
    assembly->spawncoins();
}

void WheelieChallenge::onPhysicsStep() {
    if (counting != 1) return;
    timeLeft -= Time::kPhysicsStep;
    // The instruction shows for the first 3 seconds of the first leg, then the remaining time
    // takes over.
    if (isgoal == 1 && timeLeft > kRunSeconds - 3) setText("Wheelie to the next point.");
    else if (text_) text_->text = "Time left: " + formatNumber(timeLeft, "#") + " S.";
    if (timeLeft < 0) crash();
    if (arrow) {
        const Vec3 to = object().position() - arrow->position();
        // A direction of almost no length gives no usable rotation, so the arrow keeps its last
        // one.
        if (to.length() > 1e-4f) arrow->setRotation(Quat::lookRotation(to));
    }
}

void WheelieChallenge::crash() {
    counting = 0;
    // Tested before isgoal is cleared below: a run that ended without a paid point shows the
    // starting message for a second, any other clears the text at once.
    if (isgoal == 1) {
        setText("Wheelie starting point");
        object().invokeLater("cleartext", 1);
    } else {
        cleartext();
    }
    isgoal = 0;
    timeLeft = kRunSeconds;
    object().setPosition(startPosition);
    if (arrow) arrow->setActive(false);
}

void WheelieChallenge::cleartext() { setText(""); }

void WheelieChallenge::setText(const char* text) {
    if (text_) text_->text = text;
}

}  // namespace fd
