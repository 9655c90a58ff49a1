/*
 * Plays the game frame by frame, with or without a script, and counts the commands that failed.
 * Each pass of run() applies the commands that are due, advances the runtime by one frame, and
 * then takes the dumps and screenshots asked for, so these show the finished frame. A recorder,
 * when there is one, is told of the frame's start, its object commands and its end, in that order.
 */
#include "app/runner.hpp"

#include "app/scene_dump.hpp"

#include <charconv>
#include <chrono>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/run_recorder.hpp"
#include "app/backend_services.hpp"
#include "app/save_warning.hpp"
#include "app/script_ads.hpp"
#include "app/script_pointer.hpp"
#include "engine/runtime.hpp"
#include "platform/rooms.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

Runner::Runner(Runtime& rt, const Options& opts, Script script) : rt_(rt), opts_(opts), script_(std::move(script)) {}

// A failed command does not stop the script; run() goes on and returns the count.
void Runner::warn(const ScriptCommand& c, const std::string& what) {
    ++failures_;
    std::cerr << script_.file << ":" << c.line << ": " << c.verb << ": " << what << "\n";
}

std::string Runner::shotPath(const std::string& file) const {
    if (opts_.screenshotDir.empty() || (!file.empty() && file[0] == '/')) return file;
    return opts_.screenshotDir + "/" + file;
}

bool Runner::apply(const ScriptCommand& c) {
    Controls& ctl = rt_.controls();
    const std::string& v = c.verb;
    if (v == "hold" || v == "tap") {
        ctl.press(c.arg1);
    } else if (v == "release") {
        ctl.release(c.arg1);
    } else if (v == "tilt") {
        ctl.setTilt(c.value);
    } else if (v == "key") {
        ctl.pressBack();
    } else if (v == "dump") {
        dumpStore(rt_, std::cout);
        dumpTexts(rt_, std::cout);
        if (c.arg1 == "scene") dumpScene(rt_, std::cout);
    } else if (v == "ads") {
        applyAdsCommand(c, rt_);
    } else if (isPointerVerb(v)) {
        applyPointerCommand(c, rt_);
    } else if (v == "shot") {
        std::string err;
        Frontend* f = rt_.frontend();
        if (!f) {
            warn(c, "screenshots need a window (run without --headless)");
        } else if (!f->screenshot(shotPath(c.arg1), err)) {
            warn(c, err);
        }
    } else {
        std::string why;
        if (recorder_) recorder_->command(c);
        if (!applyToObject(rt_, v, c.arg1, c.arg2, why)) {
            warn(c, why);
            // False means that the object is not there. It is told from the other failures by the
            // opening words of why, so the message in applyToObject and this test change together.
            return why.rfind("no active object", 0) != 0;
        }
    }
    return true;
}

bool Runner::applyToObject(Runtime& rt, const std::string& v, const std::string& object, const std::string& arg,
                           std::string& why) {
    Scene* s = rt.scene();
    Object* o = s ? s->find(object) : nullptr;
    if (!o) {
        why = "no active object named \"" + object + "\"";
        return false;
    }
    bool taken = false;
    if (v == "click") {
        for (const auto& comp : o->components())
            if (comp->live() && comp->onClick()) {
                taken = true;
                break;
            }
        if (!taken) why = "\"" + object + "\" has nothing that takes a click";
    } else if (v == "send") {
        taken = o->sendMessage(arg);
        if (!taken) why = "no component of \"" + object + "\" has the operation \"" + arg + "\"";
    } else if (v == "type") {
        for (const auto& comp : o->components())
            if (comp->live() && comp->onType(arg)) {
                taken = true;
                break;
            }
        if (!taken) why = "\"" + object + "\" has no text field";
    }
    return taken;
}

int Runner::run() {
    const auto& cmds = script_.commands;
    // A script without a set duration ends one frame past its last command: with that at 2 s the
    // end is 2 s plus a frame, so the frame that applies it still runs. With neither, a headless
    // run has no frames and a window runs until the game quits. The commands have to be sorted by
    // time.
    double end;
    if (opts_.seconds)
        end = *opts_.seconds;
    else if (!cmds.empty())
        end = cmds.back().time + kFrameTime;
    else
        end = opts_.headless ? 0.0 : 1e300;
    size_t next = 0;
    std::vector<std::string> tapped;
    double clock = 0;
    SaveWarning saveWarning(rt_);
    OnlineServices online(rt_, opts_);
    auto last = std::chrono::steady_clock::now();
    const auto paceStart = last;
    // The clock is a sum of rounded steps and may fall a hair short of a round time; the 1e-9
    // keeps that from adding a frame here, or from applying a command one frame late below.
    while (!rt_.quitting() && clock + 1e-9 < end) {
        if (recorder_) recorder_->beforeFrame();
        // While this is on, the recorder files input events under before instead of events.
        rt_.setInputPhase(true);
        // Released ahead of the new commands, so a tap lasts one frame and the same control can be
        // tapped again in the next.
        for (const auto& t : tapped) rt_.controls().release(t);
        tapped.clear();
        std::vector<const ScriptCommand*> afterFrame;
        while (next < cmds.size() && cmds[next].time <= clock + 1e-9) {
            const ScriptCommand& c = cmds[next++];
            if (c.verb == "dump" || c.verb == "shot") {
                afterFrame.push_back(&c);
                continue;
            }
            apply(c);
            if (c.verb == "tap") tapped.push_back(c.arg1);
        }
        // The rooms service's news comes in with the input.
        pollRooms(rt_);
        rt_.setInputPhase(false);
        float dt = static_cast<float>(kFrameTime);
        // A scripted run keeps 1/60 s per frame in a window too, so that its
        // commands and screenshots land at the game times they name.
        if (!opts_.headless && cmds.empty()) {
            auto now = std::chrono::steady_clock::now();
            // A stall of 2 s counts as 0.1 s of game time, and a clock that has not moved as one
            // normal frame, so dt stays above 0 and within what readRunText accepts.
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            if (dt <= 0) dt = static_cast<float>(kFrameTime);
            last = now;
        }
        rt_.frame(dt);
        if (recorder_) recorder_->afterFrame(dt);
        saveWarning.afterFrame();
        online.afterFrame();
        for (const ScriptCommand* c : afterFrame) apply(*c);
        // Fixed steps even when dt was measured, so in a window without a script the set duration
        // counts frames, not real seconds.
        clock += kFrameTime;
        // Waits for a time counted from the start, not from the last frame, so one slow frame does
        // not shift the later ones: at pace 2 the clock's 10 s are due after 5 real seconds.
        if (opts_.pace > 0)
            std::this_thread::sleep_until(paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(clock / opts_.pace)));
    }
    if (recorder_) recorder_->finish();
    online.finish();
    return failures_;
}

namespace {
// to_chars gives the shortest digits that read back as the same float: 0.1 stays 0.1, 12 becomes
// 12.0, and infinity and NaN, which JSON lacks, become null.
std::string floatText(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    // Keep it a JSON number that reads back as a float.
    if (s.find_first_of(".eE") == std::string::npos && s.find_first_of("ni") == std::string::npos) s += ".0";
    if (s == "inf" || s == "-inf" || s == "nan" || s == "-nan") return "null";
    return s;
}
}  // namespace

void Runner::dumpStore(const Runtime& rt, std::ostream& out) {
    out << "{";
    bool first = true;
    for (const auto& e : rt.store().all()) {
        out << (first ? "\n  " : ",\n  ") << nlohmann::json(e.key).dump() << ": {\"type\": ";
        first = false;
        switch (e.type) {
            case Store::Type::Int: out << "\"int\", \"value\": " << e.i; break;
            case Store::Type::Float: out << "\"float\", \"value\": " << floatText(e.f); break;
            case Store::Type::String:
                // The installation's backend identifier is a secret: the dump
                // shows as many stars as it has characters.
                if (e.key == keys::installationId.name) {
                    out << "\"string\", \"value\": " << nlohmann::json(std::string(e.s.size(), '*')).dump();
                    break;
                }
                out << "\"string\", \"value\": " << nlohmann::json(e.s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                break;
        }
        out << "}";
    }
    out << (first ? "}\n" : "\n}\n");
}

// When several components carry text, or several objects share a name, the first text found is
// kept.
void Runner::dumpTexts(const Runtime& rt, std::ostream& out) {
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    if (Scene* s = rt.scene()) {
        s->forEachObject([&](Object& o) {
            for (const auto& c : o.components())
                if (const std::string* t = c->uiText())
                    if (!texts.contains(o.name())) texts[o.name()] = *t;
        });
    }
    out << texts.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace fd
