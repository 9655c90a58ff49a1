/*
 * Turns script text into a list of commands in time order. loadScript reads the file and hands the
 * text to parseScript, which cuts it into lines, takes words off the front of `rest` and checks
 * them by verb, stopping at the first bad line. Words a verb does not take stay in `rest`, and
 * that is how surplus text is found. A drag or a pinch passes through addGesture and becomes many
 * commands; the other verbs add one each.
 */
#include "app/script.hpp"

#include "app/script_ads.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/runner.hpp"
#include "content/text_file.hpp"
#include "engine/controls.hpp"

namespace fd {

namespace {
// Splits off the next word; a word in double quotes may hold spaces.
bool nextWord(std::string& rest, std::string& word, bool& quoted) {
    // An unclosed quote returns false and leaves `rest` as it was, so the text is still there for
    // the check on surplus text. A pair of quotes with nothing inside is a word too, an empty one,
    // which is why callers that need a name also test for empty.
    size_t i = rest.find_first_not_of(" \t");
    if (i == std::string::npos) {
        rest.clear();
        return false;
    }
    quoted = rest[i] == '"';
    if (quoted) {
        size_t end = rest.find('"', i + 1);
        if (end == std::string::npos) return false;
        word = rest.substr(i + 1, end - i - 1);
        rest = rest.substr(end + 1);
    } else {
        size_t end = rest.find_first_of(" \t", i);
        word = rest.substr(i, end == std::string::npos ? std::string::npos : end - i);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    }
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole word must be a number: "1.5x" is refused because strtod stops at the x. strtod also
// reads "inf" and "nan" and turns 1e999 into infinity, so the finite check keeps those out of
// times and positions.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Cuts the next line off `rest`; a line ends at "\r\n", "\n" or "\r".
// Returns false at the end of the text.
bool nextLine(std::string_view& rest, std::string& line) {
    if (rest.empty()) return false;
    size_t end = rest.find_first_of("\r\n");
    line.assign(rest.substr(0, end));
    if (end == std::string_view::npos) {
        rest = {};
    } else {
        // A "\r\n" pair is one line end; counted as two, it would push the line numbers in the
        // errors ahead. compare stops at the end of the text, so a lone "\r" as the last character
        // is fine.
        size_t skip = rest.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        rest.remove_prefix(end + skip);
    }
    return true;
}

// The frames of a gesture from `from` to `to` (each a list of finger
// points) over `seconds`: down, one move a frame, up.
// A drag or a pinch is one command a frame of its time: an hour of it would
// be 216,000 commands, so a gesture is at most ten minutes long.
constexpr double kLongestGesture = 600;

void addGesture(const ScriptCommand& c, const std::vector<int>& fingers, const std::vector<Vec2>& from,
                const std::vector<Vec2>& to, double seconds, std::vector<ScriptCommand>& out) {
    const double frame = Runner::kFrameTime;
    // At least one move, so a gesture of 0 seconds still reaches its end point. A pinch of 0.25 s
    // gives 15 moves, with down at step 0 and up at step 16: 17 steps, or 34 commands for its two
    // fingers.
    const int moves = std::max(1, static_cast<int>(std::lround(seconds / frame)));
    auto step = [&](int k, const char* phase, float f) {
        for (size_t i = 0; i < fingers.size(); ++i) {
            // The copy keeps the verb and line number of the script line. `from` and `to` need a
            // point for each finger.
            ScriptCommand s = c;
            s.time = c.time + k * frame;
            s.arg1 = phase;
            s.pointer = fingers[i];
            s.x = from[i].x + (to[i].x - from[i].x) * f;
            s.y = from[i].y + (to[i].y - from[i].y) * f;
            out.push_back(s);
        }
    };
    step(0, "down", 0);
    for (int k = 1; k <= moves; ++k) step(k, "move", static_cast<float>(k) / static_cast<float>(moves));
    step(moves + 1, "up", 1);
}

bool parseNumbers(std::string& rest, double* out, int n) {
    std::string word;
    bool quoted = false;
    for (int i = 0; i < n; ++i)
        if (!nextWord(rest, word, quoted) || !parseNumber(word, out[i])) return false;
    return true;
}
}  // namespace

bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
    // A failed parse leaves the commands of the lines before the bad one in `out`, not yet sorted.
    out.file = file;
    out.commands.clear();
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (nextLine(text, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string rest = line, word;
        bool quoted = false;
        ScriptCommand c;
        c.line = lineNo;
        // The result can be ignored: the line is not blank, so this fails only on an unclosed
        // quote, and then `word` is empty and refused as a time.
        nextWord(rest, word, quoted);
        if (!parseNumber(word, c.time) || c.time < 0)
            return fail("expected a time in seconds (0 or more) at the start of the line, got " + quotedExcerpt(word));
        if (!nextWord(rest, c.verb, quoted)) return fail("expected a verb after the time");
        const std::string& v = c.verb;
        if (v == "hold" || v == "release" || v == "tap") {
            if (!nextWord(rest, c.arg1, quoted) || !Controls::isControl(c.arg1))
                return fail(v + " expects a control: throttle, brake, clutch, up, down, nitro, camera or reset");
        } else if (v == "tilt") {
            double t = 0;
            if (!nextWord(rest, c.arg1, quoted) || !parseNumber(c.arg1, t) || t < -1 || t > 1)
                return fail("tilt expects a number from -1 to 1");
            c.value = static_cast<float>(t);
        } else if (v == "click") {
            // Without quotes the rest of the line is the name, spaces included: click Start Game
            // asks for "Start Game".
            std::string r = trim(rest);
            if (!r.empty() && r[0] == '"') {
                if (!nextWord(rest, c.arg1, quoted)) return fail("click: unclosed quote in the object name");
                rest = trim(rest);
            } else {
                c.arg1 = r;
                rest.clear();
            }
            if (c.arg1.empty()) return fail("click expects an object name");
        } else if (v == "send") {
            if (!nextWord(rest, c.arg1, quoted) || c.arg1.empty()) return fail("send expects an object name and an operation");
            if (!nextWord(rest, c.arg2, quoted) || c.arg2.empty()) return fail("send expects an operation after the object name");
        } else if (v == "type") {
            if (!nextWord(rest, c.arg1, quoted) || c.arg1.empty()) return fail("type expects an object name and a text");
            std::string r = trim(rest);
            // Only the outermost quotes go, so quotes inside the text are kept. The size check
            // leaves a single quote mark alone; the text may be empty.
            if (r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
            c.arg2 = r;
            rest.clear();
        } else if (v == "key") {
            if (!nextWord(rest, c.arg1, quoted) || c.arg1 != "back") return fail("key expects \"back\"");
        } else if (v == "dump") {
            // "dump" alone: the store and the texts; "dump scene" adds the scene.
            if (nextWord(rest, c.arg1, quoted) && c.arg1 != "scene")
                return fail("dump expects nothing or \"scene\", got " + quotedExcerpt(c.arg1));
        } else if (v == "shot") {
            // Five characters is the shortest name with something before ".png". The size check
            // also has to come first, or size() - 4 would wrap around for a word of under four.
            if (!nextWord(rest, c.arg1, quoted) || c.arg1.size() < 5 ||
                c.arg1.compare(c.arg1.size() - 4, 4, ".png") != 0)
                return fail("shot expects a file name ending in .png");
        } else if (v == "drag") {
            double n[5];
            if (!parseNumbers(rest, n, 5) || !(n[4] >= 0 && n[4] <= kLongestGesture))
                return fail("drag expects <x0> <y0> <x1> <y1> <seconds> (screen pixels, seconds 0 to 600)");
            if (!trim(rest).empty()) return fail("unexpected text after the command: " + quotedExcerpt(trim(rest)));
            const auto f = [](double d) { return static_cast<float>(d); };
            addGesture(c, {kDragFinger}, {{f(n[0]), f(n[1])}}, {{f(n[2]), f(n[3])}}, n[4], out.commands);
            // The steps are already in the list, so this skips the shared push below; that is also
            // why surplus text is checked here.
            continue;
        } else if (v == "pinch") {
            double scale = 0, seconds = kPinchSeconds;
            if (!parseNumbers(rest, &scale, 1) || !(scale > 0))
                return fail("pinch expects a scale above 0 (2: fingers twice as far apart) and optionally seconds");
            if (!trim(rest).empty() &&
                (!parseNumbers(rest, &seconds, 1) || !(seconds >= 0 && seconds <= kLongestGesture)))
                return fail("pinch expects the seconds (0 to 600) after the scale");
            if (!trim(rest).empty()) return fail("unexpected text after the command: " + quotedExcerpt(trim(rest)));
            // The fingers start at x 540 and 740, 100 either side of the middle at 640. A scale of
            // 2 ends them at 440 and 840, 400 apart instead of 200.
            const float cx = kScriptScreenWidth / 2, cy = kScriptScreenHeight / 2, half = kPinchSpan / 2;
            const float spread = half * static_cast<float>(scale);
            addGesture(c, {kPinchFingers[0], kPinchFingers[1]}, {{cx - half, cy}, {cx + half, cy}},
                       {{cx - spread, cy}, {cx + spread, cy}}, seconds, out.commands);
            continue;
        } else if (v == "wheel") {
            double notches = 0;
            if (!parseNumbers(rest, &notches, 1) || notches == 0) return fail("wheel expects a number of notches other than 0");
            c.value = static_cast<float>(notches);
        } else if (v == "ads") {
            // Has to start empty: checkAdsCommand takes an empty reason as success.
            std::string why;
            if (!nextWord(rest, c.arg1, quoted)) return fail("ads expects what to do");
            c.arg2 = trim(rest);
            rest.clear();
            if (!checkAdsCommand(c.arg1, c.arg2, why)) return fail(why);
        } else {
            return fail("unknown verb " + quotedExcerpt(v) +
                        "; expected hold, release, tap, tilt, click, send, type, key, dump, shot, drag, pinch, wheel or ads");
        }
        if (!trim(rest).empty()) return fail("unexpected text after the command: " + quotedExcerpt(trim(rest)));
        out.commands.push_back(c);
    }
    // Lines may be out of time order and a gesture may overlap later commands, so everything is
    // sorted at the end. Equal times keep the order they were added in, as the fingers of one
    // pinch step do.
    std::stable_sort(out.commands.begin(), out.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::string text;
    if (!readTextFile(path, kScriptMax, text, error)) {
        // Only a read error gets the option's name in front; a parse error already starts with the
        // path and line.
        error = "--script: " + error;
        return false;
    }
    return parseScript(text, path, out, error);
}

}  // namespace fd
