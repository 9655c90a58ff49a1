/*
 * Measures the player's moped during a ride and adds what it finishes to the saved statistics. The
 * start notes whether the next challenge is already open, each physics step looks for ended
 * wheelies, flips and donuts, and each frame checks whether that challenge has been opened since.
 * Related keys are written in one batch so that they move together.
 */
#include "progress/ride_statistics.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

// The last challenge a win can open.
constexpr int kLastChallenge = 400;

// A count of zero writes nothing, so a flip without a donut leaves the donut key untouched.
void addTo(const IntKey& key, Store& store, int n) {
    if (n > 0) key.set(store, key.get(store) + n);
}

}  // namespace

void countLap(Store& store) {
    Store::Batch batch(store);
    addTo(keys::lapsRecord, store, 1);
    addTo(keys::lapRecord, store, 1);
}

void RideStatistics::onStart() {
    const Store& store = runtime().store();
    worldCode_ = keys::worldCode.get(store);
    // Widened before adding 1, so the largest int cannot overflow.
    nextOpen_ = keys::challengeOpen(static_cast<long long>(worldCode_) + 1);
    // Codes outside 1..399 count as already open, which leaves onUpdate nothing to watch.
    // Challenge 399 still watches 400, the last one.
    nextWasOpen_ = worldCode_ < 1 || worldCode_ >= kLastChallenge || nextOpen_.get(store) == 1;
}

void RideStatistics::onPhysicsStep() {
    if (!bike_) {
        Object* mopo = scene().find(names::kPlayerMoped);
        bike_ = mopo ? mopo->get<BikeControl>() : nullptr;
        if (!bike_) return;
    }
    const BikeControl& bike = *bike_;
    const BikeState& s = bike.state();
    // Comes before the early return below, since a wheelie can end on a step without a flip or
    // donut.
    countWheelies(bike);
    const StuntStep st = stunts_.step(bike.object().rotation(), s.speed, s.grounded, s.crashed);
    if (st.flips == 0 && st.donuts == 0) return;
    Store& store = runtime().store();
    Store::Batch batch(store);
    addTo(keys::flipRecord, store, st.flips);
    addTo(keys::donutsRecord, store, st.donuts);
    addTo(keys::stuntsRecord, store, st.flips + st.donuts);
}

// The moped adds each wheelie's metres to its ride total as the front wheel
// comes down; the step that grows the total is that wheelie's end.
void RideStatistics::countWheelies(const BikeControl& bike) {
    const float rideTotal = bike.state().totalWheelies;
    const float wheelie = rideTotal - wheeliesSeen_;
    // A total going from 30 to 42 metres is a wheelie of 12, which also counts as a stunt. Without
    // growth nothing has ended.
    if (wheelie <= 0) return;
    wheeliesSeen_ = rideTotal;
    Store& store = runtime().store();
    Store::Batch batch(store);
    keys::totalWheelies.set(store, keys::totalWheelies.get(store) + wheelie);
    if (rideTotal > keys::secondWheelieRecord.get(store)) keys::secondWheelieRecord.set(store, rideTotal);
    if (wheelie >= kStuntWheelie) addTo(keys::stuntsRecord, store, 1);
}

void RideStatistics::onUpdate(float) {
    if (nextWasOpen_) return;
    Store& store = runtime().store();
    if (nextOpen_.get(store) != 1) return;
    // Set before counting, so later frames return early and the opening counts once.
    nextWasOpen_ = true;
    addTo(keys::challengesOpened, store, 1);
}

}  // namespace fd
