/*
 * Turns a RunFile into text, one header line followed by one line of JSON, and back. The writer
 * builds the JSON first, since the header holds the length and checksum of the finished bytes. The
 * reader tests size, header, format, length, checksum and JSON, then the build, then field by
 * field. It fills the caller's RunFile as it goes, so after a false that may hold part of a run.
 */
#include "app/run_file.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/text_file.hpp"

namespace fd {
namespace {

using json = nlohmann::json;
constexpr const char* kMagic = "fiftydrag-run";

// FNV-1a, 64 bits: enough to see a changed byte (it is no seal: a run is
// trusted because it replays, never because of its checksum).
uint64_t checksum(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

const char* kindName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Press: return "press";
        case InputEvent::Kind::Release: return "release";
        case InputEvent::Kind::Tilt: return "tilt";
        case InputEvent::Kind::Back: return "back";
        case InputEvent::Kind::PointerDown: return "down";
        case InputEvent::Kind::PointerMove: return "move";
        case InputEvent::Kind::PointerUp: return "up";
        case InputEvent::Kind::CancelPointers: return "cancel";
        case InputEvent::Kind::Wheel: return "wheel";
        case InputEvent::Kind::Focus: return "focus";
    }
    return "?";
}

// Tries the kinds from 0 up to Focus, so Focus has to stay the last enumerator; a kind placed
// after it could not be read back.
bool kindNamed(const std::string& s, InputEvent::Kind& out) {
    for (int k = 0; k <= static_cast<int>(InputEvent::Kind::Focus); ++k)
        if (s == kindName(static_cast<InputEvent::Kind>(k))) {
            out = static_cast<InputEvent::Kind>(k);
            return true;
        }
    return false;
}

// An event is an array that begins with its kind: a press is ["press", control], pointer 0 going
// down is ["down", 0, 120.5, 300.5], a back key is ["back"]. eventFrom insists on these exact
// lengths, so the two functions change together.
json eventJson(const InputEvent& e) {
    json j = json::array({kindName(e.kind)});
    switch (e.kind) {
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Release: j.push_back(e.control); break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: j.insert(j.end(), {e.pointer, e.x, e.y}); break;
        case InputEvent::Kind::Tilt:
        case InputEvent::Kind::Wheel:
        case InputEvent::Kind::Focus: j.push_back(e.value); break;
        case InputEvent::Kind::Back:
        case InputEvent::Kind::CancelPointers: break;
    }
    return j;
}

bool finite(float v) { return std::isfinite(v); }

// Reads one event; false with the reason for an impossible one.
bool eventFrom(const json& j, InputEvent& e, std::string& why) {
    if (!j.is_array() || j.empty() || !j[0].is_string() || !kindNamed(j[0].get<std::string>(), e.kind)) {
        why = "an input of an unknown kind";
        return false;
    }
    // Takes the number at place i. The finite test comes after the conversion, because a value
    // such as 1e300 fits in JSON but not in a float.
    auto number = [&](size_t i, float& out) {
        if (j.size() <= i || !j[i].is_number()) return false;
        out = j[i].get<float>();
        return finite(out);
    };
    switch (e.kind) {
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Release:
            if (j.size() != 2 || !j[1].is_string() || !Controls::isControl(j[1].get<std::string>())) {
                why = "a press of no control the game has";
                return false;
            }
            e.control = j[1].get<std::string>();
            return true;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            if (j.size() != 4 || !j[1].is_number_integer() || !number(2, e.x) || !number(3, e.y)) {
                why = "a pointer without a place on the screen";
                return false;
            }
            e.pointer = j[1].get<int>();
            if (e.pointer < 0 || e.pointer > 16 || std::fabs(e.x) > 1e5f || std::fabs(e.y) > 1e5f) {
                why = "a pointer off any screen";
                return false;
            }
            return true;
        }
        case InputEvent::Kind::Tilt:
            // number has already refused a NaN, which would slip through both comparisons.
            if (j.size() != 2 || !number(1, e.value) || e.value < -1 || e.value > 1) {
                why = "a tilt outside -1..1";
                return false;
            }
            return true;
        case InputEvent::Kind::Wheel:
        case InputEvent::Kind::Focus:
            if (j.size() != 2 || !number(1, e.value) || std::fabs(e.value) > 1000) {
                why = "an impossible wheel or focus change";
                return false;
            }
            return true;
        case InputEvent::Kind::Back:
        case InputEvent::Kind::CancelPointers: return j.size() == 1;
    }
    return false;
}

// Each key becomes a triple such as ["name", "i", 5]. The letter tells the reader which Store type
// to restore, so an integer and a float of equal value do not get mixed up.
json storeJson(const std::vector<Store::Entry>& entries) {
    json out = json::array();
    for (const Store::Entry& e : entries) {
        switch (e.type) {
            case Store::Type::Int: out.push_back({e.key, "i", e.i}); break;
            case Store::Type::Float: out.push_back({e.key, "f", e.f}); break;
            case Store::Type::String: out.push_back({e.key, "s", e.s}); break;
        }
    }
    return out;
}

}  // namespace

std::string writeRunText(const RunFile& r, bool withPath) {
    // Frames without input are most of a run: one with its length alone,
    // a row of them of one length as [length, count].
    json frames = json::array();
    for (size_t i = 0; i < r.frames.size();) {
        const RunFrame& f = r.frames[i];
        const bool empty = f.before.empty() && f.events.empty() && f.commands.empty();
        if (empty) {
            size_t n = 1;
            // The lengths are compared exactly, so a row expands to the very same frames. Five
            // empty frames of 0.25 s become [0.25, 5]; with lengths 0.25, 0.25, 0.5 the row ends
            // at two and the third becomes [0.5].
            while (i + n < r.frames.size() && r.frames[i + n].dt == f.dt && r.frames[i + n].before.empty() &&
                   r.frames[i + n].events.empty() && r.frames[i + n].commands.empty())
                ++n;
            frames.push_back(n == 1 ? json::array({f.dt}) : json::array({f.dt, n}));
            i += n;
            continue;
        }
        json before = json::array(), events = json::array();
        for (const InputEvent& e : f.before) before.push_back(eventJson(e));
        for (const InputEvent& e : f.events) events.push_back(eventJson(e));
        // Both lists are written even when one is empty, because the reader finds them by place: a
        // frame with a command alone is [length, [], [], [command]]. Having more than two elements
        // also sets it apart from a row.
        json fr = json::array({f.dt, before, events});
        if (!f.commands.empty()) fr.push_back(f.commands);
        frames.push_back(std::move(fr));
        ++i;
    }
    json path = json::array();
    if (withPath)
        for (const RunPathPoint& p : r.path) path.push_back({p.t, p.x, p.y, p.z, p.qx, p.qy, p.qz, p.qw});
    // Floats have to come back bit for bit: each is widened to a double, printed with enough
    // digits to read back the same, and narrowed again without loss. Short lists such as the date
    // carry no names, and readRunText takes them by place, so their order is fixed.
    json body = {{"build", r.build},
                 {"scene", r.scene},
                 {"random", {r.random.state, r.random.inc}},
                 {"time", {{"real", r.realTime}, {"frames", r.frameCount}, {"steps", r.physicsSteps}, {"scale", r.timeScale}}},
                 {"date", {r.date.year, r.date.month, r.date.day, r.date.hour, r.date.minute, r.date.second, r.date.weekday}},
                 {"held", r.held},
                 {"tilt", r.tilt},
                 {"screen", {r.screenW, r.screenH}},
                 {"store", storeJson(r.store)},
                 {"world", r.worldCode},
                 {"finish", r.finishTime},
                 {"frames", frames},
                 {"path", path}};
    // Bytes that are not valid UTF-8, in a store string for example, would make dump throw; with
    // replace they become the replacement character. Length and checksum are taken from the text
    // after that, so the header fits what is written.
    const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    char head[96];
    std::snprintf(head, sizeof head, "%s %d %zu %016llx\n", kMagic, RunFile::kFormat, text.size(),
                  static_cast<unsigned long long>(checksum(text)));
    return head + text + "\n";
}

// Writes beside the target and then renames, so a write that fails leaves an earlier file at path
// as it was. The stream sits in a block of its own so that it is closed before the rename.
bool writeRunFile(const std::string& path, const RunFile& run, std::string& error, bool withPath) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << writeRunText(run, withPath);
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot replace " + path + ": " + ec.message();
    return !ec;
}

bool readRunText(const std::string& text, RunFile& r, std::string& error) {
    if (text.size() > RunFile::kMaxBytes) {
        error = "the run file is larger than " + std::to_string(RunFile::kMaxBytes >> 20) + " MiB";
        return false;
    }
    const size_t eol = text.find('\n');
    char magic[32] = {};
    int format = 0;
    size_t length = 0;
    unsigned long long sum = 0;
    // %31s leaves room for the closing zero in magic. All four fields have to be read, otherwise
    // the header is refused, so no later test works with a default value.
    if (eol == std::string::npos ||
        std::sscanf(text.substr(0, eol).c_str(), "%31s %d %zu %llx", magic, &format, &length, &sum) != 4 ||
        std::string(magic) != kMagic) {
        error = "not a run file";
        return false;
    }
    if (format != RunFile::kFormat) {
        error = "a run file of format " + std::to_string(format) + "; this build reads format " +
                std::to_string(RunFile::kFormat);
        return false;
    }
    // With the newline at place 53 and a length of 1000 the text needs at least 1054 bytes.
    // Whatever follows the body, such as the writer's own newline, is ignored.
    if (text.size() < eol + 1 + length) {
        error = "the run file is cut short";
        return false;
    }
    const std::string body = text.substr(eol + 1, length);
    if (checksum(body) != sum) {
        error = "the run file was changed after it was recorded (its checksum does not match)";
        return false;
    }
    // With exceptions off a syntax error yields a discarded value, which is no object either, so
    // one test covers broken JSON and a body that is a list or a number.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) {
        error = "the run file's body is not JSON";
        return false;
    }
    // at throws when a key or place is missing and get when the value has the wrong kind. Both are
    // a json::exception, so the fields below need no tests of their own for that and one handler
    // gives the reason.
    try {
        r.build = j.at("build").get<std::string>();
        if (r.build != buildId()) {
            error = "the run was recorded by build " + r.build + "; this is build " + buildId() +
                    " (a run replays only on the build that recorded it)";
            return false;
        }
        r.scene = j.at("scene").get<int>();
        r.random.state = j.at("random").at(0).get<uint64_t>();
        r.random.inc = j.at("random").at(1).get<uint64_t>();
        const json& t = j.at("time");
        r.realTime = t.at("real").get<double>();
        r.frameCount = t.at("frames").get<long long>();
        r.physicsSteps = t.at("steps").get<long long>();
        r.timeScale = t.at("scale").get<float>();
        const json& d = j.at("date");
        int* fields[] = {&r.date.year, &r.date.month, &r.date.day, &r.date.hour, &r.date.minute, &r.date.second,
                         &r.date.weekday};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = d.at(i).get<int>();
        r.held.clear();
        for (const json& h : j.at("held")) {
            if (!h.is_string() || !Controls::isControl(h.get<std::string>())) {
                error = "the run holds a control the game does not have";
                return false;
            }
            r.held.push_back(h.get<std::string>());
        }
        r.tilt = j.at("tilt").get<float>();
        r.screenW = j.at("screen").at(0).get<int>();
        r.screenH = j.at("screen").at(1).get<int>();
        // The finite test stands before the range of the tilt because a NaN is neither below -1
        // nor above 1.
        if (!finite(r.tilt) || r.tilt < -1 || r.tilt > 1 || r.screenW < 1 || r.screenH < 1 || r.screenW > 16384 ||
            r.screenH > 16384 || !std::isfinite(r.realTime) || r.realTime < 0) {
            error = "the run starts from an impossible state";
            return false;
        }
        r.store.clear();
        for (const json& e : j.at("store")) {
            Store::Entry en;
            en.key = e.at(0).get<std::string>();
            const std::string type = e.at(1).get<std::string>();
            if (type == "i") {
                en.type = Store::Type::Int;
                en.i = e.at(2).get<int32_t>();
            } else if (type == "f") {
                en.type = Store::Type::Float;
                en.f = e.at(2).get<float>();
            } else if (type == "s") {
                en.type = Store::Type::String;
                en.s = e.at(2).get<std::string>();
            } else {
                error = "a store key of an unknown type";
                return false;
            }
            r.store.push_back(std::move(en));
        }
        r.worldCode = j.at("world").get<int>();
        r.finishTime = j.at("finish").get<float>();
        const json& frames = j.at("frames");
        if (frames.size() > RunFile::kMaxFrames) {
            error = "the run has more frames than a ride can";
            return false;
        }
        r.frames.clear();
        r.frames.reserve(frames.size());
        for (const json& f : frames) {
            RunFrame fr;
            fr.dt = f.at(0).get<float>();
            // Put as a negation so that a NaN, for which both comparisons are false, is refused
            // together with 0, negative lengths and more than one second.
            if (!(fr.dt > 0 && fr.dt <= 1)) {
                error = "a frame of an impossible length";
                return false;
            }
            // A second element that is a whole number marks a row: [0.25, 5] gives five frames,
            // [0.25] gives one.
            if (f.size() <= 2 && (f.size() == 1 || f.at(1).is_number_integer())) {
                // Frames without input: one, or a row of them.
                const long long n = f.size() == 1 ? 1 : f.at(1).get<long long>();
                if (n < 1 || static_cast<size_t>(n) > RunFile::kMaxFrames - r.frames.size()) {
                    error = "the run has more frames than a ride can";
                    return false;
                }
                r.frames.insert(r.frames.end(), static_cast<size_t>(n), fr);
                continue;
            }
            for (size_t list = 1; list <= 2; ++list) {
                const json& events = f.at(list);
                if (events.size() > RunFile::kMaxEventsPerFrame) {
                    error = "a frame with more input than a player can give";
                    return false;
                }
                for (const json& e : events) {
                    InputEvent ev;
                    std::string why;
                    if (!eventFrom(e, ev, why)) {
                        // The frame is pushed only when complete, so the size is its own number,
                        // counted from 0 with the rows expanded: after [0.25, 5] the next entry is
                        // frame 5.
                        error = "frame " + std::to_string(r.frames.size()) + ": " + why;
                        return false;
                    }
                    (list == 1 ? fr.before : fr.events).push_back(std::move(ev));
                }
            }
            if (f.size() > 3)
                for (const json& c : f.at(3)) {
                    // A word that is not a string throws here. The verbs tested below are those
                    // RunRecorder::command keeps: it writes two words for a click and three for
                    // send and type.
                    std::vector<std::string> words = c.get<std::vector<std::string>>();
                    if (words.empty() || words.size() > 3 ||
                        (words[0] != "click" && words[0] != "send" && words[0] != "type")) {
                        error = "frame " + std::to_string(r.frames.size()) + ": a command the runner does not take";
                        return false;
                    }
                    fr.commands.push_back(std::move(words));
                }
            r.frames.push_back(std::move(fr));
        }
        r.path.clear();
        // The path is the one key of the body that may be absent without a refusal; a point with
        // fewer than eight numbers still throws.
        for (const json& p : j.value("path", json::array())) {
            RunPathPoint pt{p.at(0), p.at(1), p.at(2), p.at(3), p.at(4), p.at(5), p.at(6), p.at(7)};
            r.path.push_back(pt);
        }
    } catch (const json::exception& e) {
        error = std::string("the run file misses a part or has one of the wrong kind (") + e.what() + ")";
        return false;
    }
    return true;
}

bool readRunFile(const std::string& path, RunFile& out, std::string& error) {
    std::string text;
    if (!readTextFile(path, RunFile::kMaxBytes, text, error)) return false;
    if (readRunText(text, out, error)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace fd
