/*
 * Turns argv into an Options, reading from left to right and stopping with a one-line reason at
 * the first thing it cannot take. Numbers go through two strict parsers that accept a text whole
 * or not at all, and the parsers for --set and --date values build on these. What was read before
 * a failure stays in the Options, so the result counts only when parseOptions returns true. Given
 * twice, an option with a value keeps the later one, except --set, which gathers its values in
 * order.
 */
#include "app/options.hpp"

#include <cerrno>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "app/runner.hpp"
#include "content/text_file.hpp"

namespace fd {

const char* usageText() {
    return "usage: moped [--headless] [--store PATH] [--seed N] [--scene K] [--set KEY=i:5|f:1.5|s:text]...\n"
           "             [--script FILE] [--seconds S] [--dump-store] [--dump-texts] [--dump-scene]\n"
           "             [--screenshot-dir DIR] [--presentation] [--date YYYY-MM-DD] [--telemetry FILE]\n"
           "             [--record FILE] [--replay FILE] [--backend http://HOST:PORT] [--rooms HOST:PORT]\n"
           "             [--pace F] [--check-run FILE]\n";
}

namespace {
// from_chars stops at the first character it cannot use, so the r.ptr == e test refuses "12x", and
// " 12" and "+12" fail at once. A number too big for long long comes back as an error code. `out`
// may already hold the number when the range test fails, so callers must read it only on true.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}

// Reads with the function of the target's own type, so the range test fits it: 1e39 is out of
// range for a float but a good double. `out` is written only on success.
template <class T>
bool parseFloat(const std::string& s, T& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtof and strtod set errno on a range error but do not clear it on success, so an old
    // ERANGE would refuse a good number.
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(s.c_str(), &end);
    else
        v = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "1.5x"; isfinite refuses "inf" and "nan", which
    // both functions read as numbers.
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

// The fixed length and the two dashes make the substr positions valid: "1970-01-01" splits into
// 1970, 1 and 1, and its weekday comes out as 4, a Thursday. `out` stays untouched unless the
// whole day is good.
bool parseDay(const std::string& text, DayOption& out) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    long long y = 0, m = 0, d = 0;
    if (!parseInt(text.substr(0, 4), 1970, 9999, y) || !parseInt(text.substr(5, 2), 1, 12, m) ||
        !parseInt(text.substr(8, 2), 1, 31, d))
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(y)),
                                          std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return false;  // 31 April, 29 February of a common year
    out.year = static_cast<int>(y);
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    out.weekday = static_cast<int>(std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding());
    return true;
}

bool presents(const Options& o) { return !o.headless || o.presentation; }

double wholeFrameSeconds(double seconds) {
    // The small allowance keeps a time written in decimals, such as 0.1
    // (6.000000000000001 frames), at the frame count it means.
    const double frames = std::ceil(seconds / Runner::kFrameTime - 1e-6);
    // For 0 seconds ceil yields -0.0; returning a plain 0 here keeps the sign out of the result.
    return frames <= 0 ? 0 : frames * Runner::kFrameTime;
}

// Splits at the first '=', so a text value may hold more of them: "a=s:b=c" gives key "a" and text
// "b=c". "a=s:" is a valid empty text, while "a=i:" fails in parseInt. Only the value field that
// matches the type is written. On failure `out` may hold the key and type already, so it must be
// dropped.
bool parsePreset(const std::string& text, PresetValue& out, std::string& error) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--set expects KEY=i:NUMBER, KEY=f:NUMBER or KEY=s:TEXT, got " + quotedExcerpt(text);
        return false;
    }
    out.key = text.substr(0, eq);
    std::string v = text.substr(eq + 1);
    // The length is tested first because the value may be empty or one character long, as in "a="
    // or "a=i".
    if (v.size() < 2 || v[1] != ':' || (v[0] != 'i' && v[0] != 'f' && v[0] != 's')) {
        error = "--set " + excerpt(out.key) + ": the value must start with i:, f: or s:, got " + quotedExcerpt(v);
        return false;
    }
    out.type = v[0];
    std::string body = v.substr(2);
    if (out.type == 'i') {
        long long n = 0;
        if (!parseInt(body, -2147483648LL, 2147483647LL, n)) {
            error = "--set " + excerpt(out.key) + ": " + quotedExcerpt(body) + " is not a 32-bit whole number";
            return false;
        }
        out.intValue = static_cast<int>(n);
    } else if (out.type == 'f') {
        if (!parseFloat(body, out.floatValue)) {
            error = "--set " + excerpt(out.key) + ": " + quotedExcerpt(body) + " is not a number";
            return false;
        }
    } else {
        out.text = body;
    }
    return true;
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like, even one that starts with "--".
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= argc) {
                error = excerpt(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--dump-store") {
            o.dumpStore = true;
        } else if (a == "--dump-texts") {
            o.dumpTexts = true;
        } else if (a == "--dump-scene") {
            o.dumpScene = true;
        } else if (a == "--presentation") {
            o.presentation = true;
        } else if (a == "--store") {
            if (!value(o.storePath)) return false;
            if (o.storePath.empty()) {
                error = "--store needs a file path";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            // The upper limit is the largest long long, the type parseInt works in, although the
            // seed itself is unsigned.
            if (!parseInt(v, 0, 9223372036854775807LL, n)) {
                error = "--seed expects a whole number of 0 or more, got " + quotedExcerpt(v);
                return false;
            }
            o.seed = static_cast<unsigned long long>(n);
            // Tells an explicit "--seed 1" from the default seed, which is also 1.
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--set") {
            if (!value(v)) return false;
            PresetValue p;
            if (!parsePreset(v, p, error)) return false;
            o.presets.push_back(p);
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return false;
            if (o.scriptPath.empty()) {
                error = "--script needs a file path";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            if (!parseFloat(v, s) || s < 0) {
                error = "--seconds expects a number of seconds of 0 or more, got " + quotedExcerpt(v);
                return false;
            }
            // "--seconds 0" stores a 0, which differs from the empty optional of a run without the
            // option.
            o.seconds = wholeFrameSeconds(s);
        } else if (a == "--rooms") {
            if (!value(v)) return false;
            // The last colon is the one before the port, so a host with colons of its own, such as
            // "[::1]:5000", still splits into host and port. The address is kept whole; the port
            // is parsed just to check it.
            const auto colon = v.rfind(':');
            long long port = 0;
            if (colon == std::string::npos || colon == 0 || !parseInt(v.substr(colon + 1), 1, 65535, port)) {
                error = "--rooms expects HOST:PORT, got " + quotedExcerpt(v);
                return false;
            }
            o.roomsAddress = v;
        } else if (a == "--pace") {
            if (!value(v)) return false;
            double f = 0;
            if (!parseFloat(v, f) || f <= 0 || f > 1000) {
                error = "--pace expects a number above 0 and at most 1000, got " + quotedExcerpt(v);
                return false;
            }
            o.pace = f;
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return false;
        } else if (a == "--record" || a == "--replay" || a == "--check-run") {
            // The three options differ only in the field they fill, so one reference lets them
            // share the check for an empty path.
            std::string& target = a == "--record" ? o.recordPath : a == "--replay" ? o.replayPath : o.checkRunPath;
            if (!value(target)) return false;
            if (target.empty()) {
                error = a + " needs a file path";
                return false;
            }
        } else if (a == "--telemetry") {
            if (!value(o.telemetryPath)) return false;
            if (o.telemetryPath.empty()) {
                error = "--telemetry needs a file path";
                return false;
            }
        } else if (a == "--date") {
            if (!value(v)) return false;
            DayOption d;
            if (!parseDay(v, d)) {
                error = "--date expects a calendar day as YYYY-MM-DD, got " + quotedExcerpt(v);
                return false;
            }
            o.date = d;
        } else if (a == "--backend") {
            if (!value(o.backendAddress)) return false;
            // rfind from position 0 can match only at the start, which makes it a prefix test. The
            // prefix is 7 characters long, so a longer text has something after it.
            if (o.backendAddress.rfind("http://", 0) != 0 || o.backendAddress.size() <= 7) {
                error = "--backend expects an address http://HOST:PORT, got " + quotedExcerpt(o.backendAddress);
                return false;
            }
        } else {
            error = "unknown option " + quotedExcerpt(a);
            return false;
        }
    }
    return true;
}

}  // namespace fd
