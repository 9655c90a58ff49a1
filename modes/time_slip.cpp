/*
 * Builds the slip of a drag race and keeps a list of past slips in a JSON file. From the release
 * on, each physics step adds a timed position and speed for the player and the opponent. When one
 * of them finishes, marksFrom works out its times at the marks along the strip, and the race's own
 * figures replace the computed ones at the finish. Once both tracks are done, the record is
 * appended to the file, once per race. load and lines turn stored records back into data and into
 * rows of text.
 */
#include "modes/time_slip.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "modes/drag_race.hpp"
#include "modes/opponent.hpp"
#include "modes/run_ghost.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "ride/telemetry.hpp"
#include "state/ghost_race.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

using json = nlohmann::json;

json columnJson(const SlipColumn& c) {
    json marks = json::array();
    // The label is written for readers of the file only; columnFrom goes by position, so a changed
    // order of kSlipMarks would misread older slips.
    for (size_t i = 0; i < kSlipMarks.size(); ++i)
        marks.push_back({{"mark", kSlipMarks[i].label}, {"elapsed", c.elapsed[i]}, {"speed", c.speed[i]}});
    return {{"reaction", c.reaction}, {"marks", marks}};
}

SlipColumn columnFrom(const json& j) {
    SlipColumn c;
    c.reaction = j.value("reaction", -1.0f);
    // Copes with a list shorter or longer than kSlipMarks: missing marks keep the column's
    // defaults and extra ones are ignored. A missing time reads as -1, which means not measured.
    if (j.contains("marks") && j["marks"].is_array())
        for (size_t i = 0; i < kSlipMarks.size() && i < j["marks"].size(); ++i) {
            const json& m = j["marks"][i];
            if (!m.is_object()) continue;
            c.elapsed[i] = m.value("elapsed", -1.0f);
            c.speed[i] = m.value("speed", 0.0f);
        }
    return c;
}

std::string seconds(float s) {
    // A negative time stands for one not measured; 12.3456 would give "12.346".
    if (s < 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(s));
    return buf;
}

}  // namespace

DragRace* TimeSlip::race() const {
    Object* g = scene().find(names::kRace);
    return g ? g->get<DragRace>() : nullptr;
}

void TimeSlip::onStart() {
    if (Object* spawn = scene().find(names::kSpawnPlace)) spawnX_ = spawn->position().x;
}

// Index into kSlipMarks of the mark where the race ends; the marks after it are not computed.
size_t TimeSlip::raceMark() const {
    switch (distanceClass(keys::worldCode.get(runtime().store())).distance) {
        case Distance::Eighth: return 2;
        case Distance::Quarter: return 4;
        case Distance::Mile: return 5;
    }
    return 2;
}

// Finds for each mark the first pair of samples that reaches it and interpolates between the two.
// It needs samples in the order they were ridden, and at least two of them. A mark that no sample
// reaches leaves its column entry untouched.
void TimeSlip::marksFrom(const std::vector<Sample>& samples, float startX, size_t raceMark, SlipColumn& col) {
    if (samples.size() < 2 || raceMark >= kSlipMarks.size()) return;
    // How much short of the distance the rider's middle was when the line
    // caught it: every beam sits that much nearer the start.
    const float short_ = kSlipMarks[raceMark].metres - (samples.back().x - startX);
    for (size_t i = 0; i <= raceMark; ++i) {
        const float at = startX + kSlipMarks[i].metres - short_;
        for (size_t k = 1; k < samples.size(); ++k) {
            const Sample& a = samples[k - 1];
            const Sample& b = samples[k];
            if (b.x < at) continue;
            // For samples at x 10 and 12 and a beam at 11.5, f is 0.75; times 1.0 and 1.1 then
            // give 1.075. The clamp covers a beam that lies before the first sample, and a pair
            // without forward movement takes the later sample.
            const float f = b.x > a.x ? std::clamp((at - a.x) / (b.x - a.x), 0.0f, 1.0f) : 1.0f;
            col.elapsed[i] = a.t + f * (b.t - a.t);
            col.speed[i] = a.speed + f * (b.speed - a.speed);
            break;
        }
    }
}

void TimeSlip::onPhysicsStep() {
    if (!race_) race_ = race();
    DragRace* r = race_.get();
    if (!r || r->released == 0 || finished) return;
    // The race's own object comes first in the scene, so its clock has
    // already counted this step; the positions read here are those the last
    // step's simulation left, which is the time the race's finish line
    // reads for them.
    const float t = r->clock - 6 - Time::kPhysicsStep;
    if (!playerTrack_.done) {
        if (!bike_)
            if (Object* found = scene().find(names::kPlayerMoped)) bike_ = found->get<BikeControl>();
        const BikeControl* bike = bike_.get();
        Object* m = bike ? &bike->object() : nullptr;
        if (m) {
            if (!playerTrack_.started) {
                playerTrack_.started = true;
                // The player is measured from the spawn place found in onStart, the opponent below
                // from its position at its first sample.
                playerTrack_.startX = spawnX_;
            }
            playerTrack_.samples.push_back({t, m->position().x, bike->state().speed});
        }
        if (r->launch == 2) player.reaction = r->reaction;
        if (r->playerFinished == 1) {
            playerTrack_.done = true;
            marksFrom(playerTrack_.samples, playerTrack_.startX, raceMark(), player);
            // The finish takes the race's own time and speed over the interpolated ones, so the
            // slip agrees with the race's result. This has to follow marksFrom, which fills the
            // same entry.
            player.elapsed[raceMark()] = r->playerTime;
            player.speed[raceMark()] = r->playerSpeed;
            keepBestTelemetry(*r);
        }
    }
    if (!opponentTrack_.done) {
        if (!opponent_)
            if (Object* found = scene().find(names::kOpponent)) opponent_ = found->get<Opponent>();
        const Opponent* op = opponent_.get();
        Object* e = op ? &op->object() : nullptr;
        if (e) {
            if (!opponentTrack_.started) {
                opponentTrack_.started = true;
                opponentTrack_.startX = e->position().x;
            }
            opponentTrack_.samples.push_back({t, e->position().x, op->speed});
        }
        // Without an opponent its track counts as done at once; otherwise the slip would wait for
        // a finish that does not come.
        if (op) opponent.reaction = op->reaction;
        else opponentTrack_.done = true;  // a race without an opponent
        if (r->opponentFinished == 1) {
            opponentTrack_.done = true;
            marksFrom(opponentTrack_.samples, opponentTrack_.startX, raceMark(), opponent);
            opponent.elapsed[raceMark()] = r->opponentTime;
        }
    }
    // Whoever finishes first waits here for the other, so the slip holds both columns.
    if (playerTrack_.done && opponentTrack_.done) writeDown();
}

// A new best time of the distance keeps the ride's telemetry, which the
// telemetry window draws under the next runs.
void TimeSlip::keepBestTelemetry(const DragRace& r) {
    Object* t = scene().find(Telemetry::kObjectName);
    const Telemetry* tel = t ? t->get<Telemetry>() : nullptr;
    if (!tel) return;
    // Set for each finished run that has telemetry, before the test for a best time.
    finishSample = static_cast<long>(tel->samples.size());
    const int w = keys::worldCode.get(runtime().store());
    // The stored record equals this run's time only if the run set it or tied it, so the race must
    // have saved its record before this is called. The exact comparison relies on the store giving
    // back the same float.
    if (distanceClass(w).record().get(runtime().store()) != r.playerTime) return;
    const std::string file = bestTelemetryFile(runtime().store().path(), w);
    if (file.empty()) return;
    std::string error;
    if (!Telemetry::writeCsv(file, tel->samples, error)) logLine("telemetry: " + error);
}

TimeSlipRecord TimeSlip::record() const {
    TimeSlipRecord rec;
    const Date d = runtime().date();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
    rec.date = buf;
    rec.worldCode = keys::worldCode.get(runtime().store());
    rec.distance = distanceClass(rec.worldCode).label;
    if (const DragRace* r = race()) {
        // An unfinished run is marked by -1, as in the columns.
        rec.finishTime = r->playerFinished ? r->playerTime : -1;
        rec.won = r->won;
    }
    rec.player = player;
    rec.opponent = opponent;
    return rec;
}

void TimeSlip::writeDown() {
    // Set before anything can fail, so a missing file name or a failed write is not tried again on
    // the next physics step.
    finished = 1;
    const std::string file = fileFor(runtime().store().path());
    if (file.empty()) return;
    std::string error;
    if (!append(file, record(), error)) logLine("time slip: " + error);
}

std::string TimeSlip::fileFor(const std::string& storePath) {
    // A store without a path gives an empty name, which writeDown takes as nothing to write.
    return storePath.empty() ? std::string() : storePath + ".timeslips.json";
}

std::string TimeSlip::bestTelemetryFile(const std::string& storePath, int worldCode) {
    return bestRunSideFile(storePath, RunGhost::distanceTag(worldCode), ".telemetry.csv");
}

std::vector<TimeSlipRecord> TimeSlip::load(const std::string& file) {
    std::vector<TimeSlipRecord> out;
    std::ifstream in(file);
    if (!in) return out;
    // Parsing with exceptions off turns broken text into a discarded value, which is not an array,
    // so the result is an empty list, as for a file that does not open.
    json j = json::parse(in, nullptr, false);
    if (!j.is_array()) return out;
    for (const json& e : j) {
        if (!e.is_object()) continue;
        TimeSlipRecord r;
        r.date = e.value("date", "");
        r.worldCode = e.value("world", 0);
        r.distance = e.value("distance", "");
        r.finishTime = e.value("finish", -1.0f);
        r.won = e.value("won", 0);
        if (e.contains("player")) r.player = columnFrom(e["player"]);
        if (e.contains("opponent")) r.opponent = columnFrom(e["opponent"]);
        out.push_back(r);
    }
    return out;
}

bool TimeSlip::append(const std::string& file, const TimeSlipRecord& r, std::string& error) {
    std::vector<TimeSlipRecord> all = load(file);
    all.push_back(r);
    // Drops the oldest entries from the front; with one entry over kKept, just the first one goes.
    if (all.size() > kKept) all.erase(all.begin(), all.end() - static_cast<long>(kKept));
    json j = json::array();
    for (const TimeSlipRecord& e : all)
        j.push_back({{"date", e.date},
                     {"world", e.worldCode},
                     {"distance", e.distance},
                     {"finish", e.finishTime},
                     {"won", e.won},
                     {"player", columnJson(e.player)},
                     {"opponent", columnJson(e.opponent)}});
    // Written beside, then moved over the old file: a stop halfway leaves
    // the old list whole.
    const std::string temp = file + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(1) << "\n";
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::string> TimeSlip::lines(const TimeSlipRecord& r) {
    std::vector<std::string> out;
    // Rows have five fields split by tabs: label, player's time and speed, opponent's time and
    // speed. The reaction row leaves both speeds empty.
    out.push_back("Reaction\t" + seconds(r.player.reaction) + "\t\t" + seconds(r.opponent.reaction) + "\t");
    for (size_t i = 0; i < kSlipMarks.size(); ++i) {
        if (r.player.elapsed[i] < 0 && r.opponent.elapsed[i] < 0) continue;
        // A speed is shown only where its time was measured. Adding 0.5 before the cut to an
        // integer rounds it, so 87.6 becomes "88 km/h".
        auto kmh = [](float v, float e) { return e < 0 ? std::string("-") : std::to_string(static_cast<int>(v + 0.5f)) + " km/h"; };
        out.push_back(std::string(kSlipMarks[i].label) + "\t" + seconds(r.player.elapsed[i]) + "\t" +
                      kmh(r.player.speed[i], r.player.elapsed[i]) + "\t" + seconds(r.opponent.elapsed[i]) + "\t" +
                      kmh(r.opponent.speed[i], r.opponent.elapsed[i]));
    }
    return out;
}

}  // namespace fd
