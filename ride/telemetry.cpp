/*
 * Records one sample of the ridden moped per physics step and keeps them in memory until the
 * component is removed, when the whole ride goes to the output file at once. Rides of one run
 * share that file, told apart by the number in front of each line. The CSV functions are static,
 * so samples can be written and read back without a ride.
 */
#include "ride/telemetry.hpp"

#include "engine/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/number_text.hpp"
#include "engine/runtime.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

void Telemetry::onPhysicsStep() {
    if (!bike_)
        if (Object* found = scene().find(names::kPlayerMoped)) bike_ = found->get<BikeControl>();
    const BikeControl* bike = bike_.get();
    if (!bike) return;
    Object* m = &bike->object();
    const BikeState& st = bike->state();
    if (st.started == 0) return;
    const Vec3 p = m->position();
    // The first sample measures from where the moped stands, so distance begins at 0 and not with
    // the stretch from the origin.
    if (!started_) {
        started_ = true;
        lastX_ = p.x;
        lastZ_ = p.z;
    }
    // Height is left out: a step of 0.3 in x and 0.4 in z adds 0.5 however much y changed.
    distance_ += std::hypot(p.x - lastX_, p.z - lastZ_);
    lastX_ = p.x;
    lastZ_ = p.z;
    TelemetrySample s;
    // Time counts recorded steps, so the first sample is at 0 and the wait before the start
    // doesn't count.
    s.time = static_cast<float>(steps_++) * Time::kPhysicsStep;
    s.distance = distance_;
    s.rpm = st.motorRPM;
    s.speed = st.speed;
    s.gear = st.currentGear;
    s.throttle = st.throttle;
    s.clutch = st.neutral ? 1 : 0;
    s.wheelie = st.wheelie;
    s.slip = st.slip;
    samples.push_back(s);
}

void Telemetry::onRemoved() {
    TelemetryOutput* out = runtime().service<TelemetryOutput>();
    if (!out || out->path.empty() || samples.empty()) return;
    // The first ride of a run replaces an old file and writes the header; later rides append.
    // rides goes up only in the lines below, after both checks for 0, so the first ride is
    // numbered 1.
    std::ofstream f(out->path, out->rides == 0 ? std::ios::trunc : std::ios::app);
    if (out->rides == 0) f << csvHeader();
    f << csvLines(samples, ++out->rides);
    if (!f) logLine("telemetry: cannot write " + out->path);
}

std::string Telemetry::csvHeader() { return "ride,time,distance,rpm,speed,gear,throttle,clutch,wheelie,slip\n"; }

std::string Telemetry::csvLines(const std::vector<TelemetrySample>& all, int ride) {
    std::string out;
    // A rough line length that spares regrowing the string; longer lines still fit.
    out.reserve(all.size() * 56);
    for (const TelemetrySample& s : all) {
        appendInt(out, ride);
        out += ',';
        appendFixed(out, s.time, 2);
        out += ',';
        appendFixed(out, s.distance, 3);
        out += ',';
        appendFixed(out, s.rpm, 1);
        out += ',';
        appendFixed(out, s.speed, 2);
        out += ',';
        appendInt(out, s.gear);
        out += ',';
        appendFixed(out, s.throttle, 3);
        out += ',';
        appendInt(out, s.clutch);
        out += ',';
        appendFixed(out, s.wheelie, 3);
        out += ',';
        appendFixed(out, s.slip, 4);
        out += '\n';
    }
    return out;
}

bool Telemetry::writeCsv(const std::string& file, const std::vector<TelemetrySample>& s, std::string& error) {
    std::ofstream f(file, std::ios::trunc);
    f << csvHeader() << csvLines(s, 1);
    if (!f) error = "cannot write " + file;
    return static_cast<bool>(f);
}

// Adds to `out` without clearing it. False means the file did not open; a line that doesn't yield
// all ten fields is skipped, and the ride number is read but dropped.
bool Telemetry::readCsv(const std::string& file, std::vector<TelemetrySample>& out) {
    std::ifstream f(file);
    if (!f) return false;
    std::string line;
    std::getline(f, line);  // the header
    while (std::getline(f, line)) {
        TelemetrySample s;
        int ride = 0;
        if (std::sscanf(line.c_str(), "%d,%f,%f,%f,%f,%d,%f,%d,%f,%f", &ride, &s.time, &s.distance, &s.rpm, &s.speed,
                        &s.gear, &s.throttle, &s.clutch, &s.wheelie, &s.slip) == 10)
            out.push_back(s);
    }
    return true;
}

}  // namespace fd
