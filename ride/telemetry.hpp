// Telemetry of a ride: the engine speed, road speed, gear, throttle, clutch,
// wheelie angle and wheel slip of the ridden moped at every physics step,
// with the distance it has covered, from the moment it may move off. It
// only reads the moped.
#pragma once
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

struct TelemetrySample {
    float time = 0;      // seconds since the moped could move off
    float distance = 0;  // metres covered on the ground (x and z)
    float rpm = 0;
    float speed = 0;     // km/h, as the HUD shows it
    int gear = 0;
    float throttle = 0;  // 0..1
    int clutch = 0;      // 1 while the clutch is held or the gearbox is in neutral
    float wheelie = 0;   // degrees
    float slip = 0;
};

// Where the headless runner writes the samples (--telemetry FILE): a
// runtime service the app sets.
struct TelemetryOutput {
    std::string path;
    int rides = 0;  // rides written so far in this run
};

class Telemetry : public Component {
public:
    static constexpr const char* kObjectName = "telemetry";
    std::vector<TelemetrySample> samples;

    void onPhysicsStep() override;
    void onRemoved() override;

    // The CSV of some samples: a header line, then one line per sample with
    // the ride's number in front.
    static std::string csvHeader();
    static std::string csvLines(const std::vector<TelemetrySample>& s, int ride);
    static bool readCsv(const std::string& file, std::vector<TelemetrySample>& out);
    static bool writeCsv(const std::string& file, const std::vector<TelemetrySample>& s, std::string& error);

private:
    Handle<class BikeControl> bike_;  // found once, not by name every step
    bool started_ = false;
    float lastX_ = 0, lastZ_ = 0;
    float distance_ = 0;
    long steps_ = 0;
};

}  // namespace fd
