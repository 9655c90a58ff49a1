/*
 * Builds one Options value from three sources in a fixed order. The settings file is applied
 * first, the command line then overwrites it option by option, and the secret is chosen last
 * because its order of preference also involves the environment. The first problem stops the
 * reading with a message in `error`, and by then the options may be partly filled, so a caller
 * should use them only after a true result.
 */
#include "services/backend/options.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <fstream>

#include "services/backend/requests.hpp"
#include "services/backend/secret_file.hpp"

namespace backend {

namespace {

// Accepts the text only if the whole of it is a number that fits an int: "80" passes, while "",
// "80x" and " 80" fail. `out` may already be written when the result is false, as with "80x".
bool toInt(const std::string& text, int& out) {
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

// The file's secret settings are held apart from Options, because the command line and the
// environment are preferred to them and are looked at later.
struct Sources {
    std::string secretFile;
    std::string secret;
};

bool readSettingsFile(const std::string& path, Options& options, Sources& sources, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the settings file " + path;
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // reports together with valid JSON that is not an object.
    auto file = nlohmann::json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "the settings file " + path + " is not a JSON object";
        return false;
    }
    Settings& s = options.settings;
    try {
        // Each current value is its own fallback, so a key absent from the file keeps its default.
        // A value of the wrong type throws, which the catch below turns into an error.
        s.host = file.value("host", s.host);
        s.port = file.value("port", s.port);
        s.sqlitePath = file.value("sqlite", s.sqlitePath);
        s.postgresUrl = file.value("postgres", s.postgresUrl);
        s.requestsPerMinute = file.value("requests_per_minute", s.requestsPerMinute);
        s.ticketSeconds = file.value("ticket_seconds", s.ticketSeconds);
        sources.secret = file.value("secret", std::string());
        sources.secretFile = file.value("secret_file", std::string());
    } catch (const nlohmann::json::exception&) {
        error = "the settings file " + path + " has a setting of the wrong type";
        return false;
    }
    return true;
}

}  // namespace

std::string usage() {
    return "usage: fiftydrag-backend [serve] [--host ADDRESS] [--port N] [--sqlite FILE | --postgres URL]\n"
           "                         [--secret-file FILE] [--config FILE] [--requests-per-minute N]\n"
           "                         [--ticket-seconds N]\n"
           "       fiftydrag-backend report [--sqlite FILE | --postgres URL] [--config FILE] [--funnel a,b,c]\n"
           "The identifier secret comes from --secret-file, FD_BACKEND_SECRET or the settings file.\n";
}

bool readOptions(const std::vector<std::string>& args, const Environment& environment, Options& options,
                 std::string& error) {
    size_t i = 0;
    // The subcommand counts only as the first argument; without one, options.report keeps its
    // default and the program serves.
    if (i < args.size() && (args[i] == "serve" || args[i] == "report")) {
        options.report = args[i] == "report";
        ++i;
    }
    // The settings file first, so that the command line overrides it.
    std::string config;
    // Looks ahead for the file's name without consuming anything; if --config is given twice, the
    // last one wins.
    for (size_t k = i; k + 1 < args.size(); ++k) {
        if (args[k] == "--config") config = args[k + 1];
    }
    Sources fromFile;
    if (!config.empty() && !readSettingsFile(config, options, fromFile, error)) return false;

    Settings& s = options.settings;
    std::string secretFile;
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        static const char* const known[] = {"--host", "--port", "--sqlite", "--postgres", "--secret-file",
                                            "--config", "--requests-per-minute", "--ticket-seconds", "--funnel"};
        // An option must be in this list as well as in the chain below. --funnel is known only to
        // the report, so "serve --funnel a,b" ends here.
        if (std::find(std::begin(known), std::end(known), option) == std::end(known) ||
            (option == "--funnel" && !options.report)) {
            error = "unknown option " + option;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "missing value after " + option;
            return false;
        }
        // Every option takes one value, so the index moves on here and the loop's own step goes to
        // the next option.
        const std::string& value = args[++i];
        bool ok = true;
        if (option == "--host") s.host = value;
        else if (option == "--port") ok = toInt(value, s.port) && s.port >= 0 && s.port <= 65535;
        else if (option == "--sqlite") s.sqlitePath = value;
        else if (option == "--postgres") s.postgresUrl = value;
        else if (option == "--secret-file") secretFile = value;
        else if (option == "--config") continue;
        else if (option == "--requests-per-minute") ok = toInt(value, s.requestsPerMinute) && s.requestsPerMinute > 0;
        else if (option == "--ticket-seconds") ok = toInt(value, s.ticketSeconds) && s.ticketSeconds > 0;
        else if (option == "--funnel") {
            // Steps are appended, so a repeated --funnel adds to the list; empty names are
            // dropped.
            for (auto& step : splitCommas(value)) {
                if (!step.empty()) options.funnelSteps.push_back(step);
            }
        }
        if (!ok) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    if (s.sqlitePath.empty() && s.postgresUrl.empty()) {
        error = "no database: give --sqlite FILE or --postgres URL";
        return false;
    }
    // The report does not need the identifier secret, so it can run without one.
    if (options.report) return true;

    const char* fromEnvironment = environment("FD_BACKEND_SECRET");
    // The first source present wins: --secret-file, FD_BACKEND_SECRET, the file's "secret_file",
    // then its "secret". An empty variable counts as unset. A chosen secret file that cannot be
    // read is an error, not a reason to try the next source.
    if (!secretFile.empty()) {
        if (!readSecretFile(secretFile, s.hashSecret, error)) return false;
    } else if (fromEnvironment && *fromEnvironment) {
        s.hashSecret = fromEnvironment;
    } else if (!fromFile.secretFile.empty()) {
        if (!readSecretFile(fromFile.secretFile, s.hashSecret, error)) return false;
    } else {
        s.hashSecret = fromFile.secret;
    }
    if (s.hashSecret.empty()) {
        error = "no identifier secret: give --secret-file FILE, FD_BACKEND_SECRET, or \"secret\" in the settings file";
        return false;
    }
    // Checked after the choice, so the minimum holds whichever source the secret came from.
    if (s.hashSecret.size() < kMinSecretLength) {
        error = "the identifier secret is shorter than " + std::to_string(kMinSecretLength) + " characters";
        return false;
    }
    return true;
}

}  // namespace backend
