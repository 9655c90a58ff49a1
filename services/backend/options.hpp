// fiftydrag-backend's command line, environment and settings file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/backend/server.hpp"

namespace backend {

struct Options {
    bool report = false;  // the "report" subcommand instead of serving
    Settings settings;
    std::vector<std::string> funnelSteps;
};

// The value of an environment variable, or nullptr.
using Environment = std::function<const char*(const char*)>;

// Reads the command line (which wins), the environment and the settings file
// named by --config. The secret comes from --secret-file, FD_BACKEND_SECRET,
// or the settings file's "secret" / "secret_file"; serving without one is an
// error here (only the embedded server makes its own). False with `error`
// set on a bad option or a missing setting.
bool readOptions(const std::vector<std::string>& args, const Environment& environment, Options& options,
                 std::string& error);

std::string usage();

}  // namespace backend
