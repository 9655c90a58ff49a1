/*
 * Holds both ends of a run check: the command that prints a verdict, and the caller that runs it
 * in a child process and reads that line back.
 */
#include "app/run_check.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/run_verifier.hpp"
#include "platform/child_process.hpp"

namespace fd {
namespace {

constexpr double kCheckSeconds = 30;
// Both ends use these two prefixes, so the printed and the parsed form cannot drift apart.
constexpr const char* kChecked = "checked ";
constexpr const char* kRefused = "refused: ";

}  // namespace

int checkRunCommand(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << kRefused << "cannot read " << path << "\n";
        return 3;
    }
    std::ostringstream text;
    text << in.rdbuf();
    backend::RunVerdict verdict;
    std::string why;
    if (!verifyRunText(text.str(), verdict, why)) {
        std::cout << kRefused << why << "\n";
        return 3;
    }
    std::cout << kChecked << verdict.statistic << " " << verdict.value << "\n";
    return 0;
}

bool checkRunInChildProcess(const std::string& runText, backend::RunVerdict& verdict, std::string& why) {
    std::string file = (std::filesystem::temp_directory_path() / "fiftydrag-run-XXXXXX").string();
    // mkstemp creates the file and writes its real name over the X's, so `file` is the path from
    // here on.
    const int fd = mkstemp(file.data());
    if (fd < 0) {
        why = "the server cannot keep the run to check it";
        return false;
    }
    const bool written = write(fd, runText.data(), runText.size()) == static_cast<ssize_t>(runText.size());
    close(fd);
    ChildResult r;
    if (written) r = runChild(executableFolder() + "/moped", {"--headless", "--check-run", file}, kCheckSeconds);
    // Removed before the result is looked at, so the early returns below leave no file; the error
    // code keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (!written || !r.started) {
        why = written ? "the server cannot start its check" : "the server cannot keep the run to check it";
        return false;
    }
    if (r.timedOut) {
        why = "the check took too long";
        return false;
    }
    std::string line = r.output.substr(0, r.output.find('\n'));
    if (r.exitCode == 0 && line.rfind(kChecked, 0) == 0) {
        // "checked laps 12" gives statistic "laps" and value 12. Reading stops at spaces, so a
        // statistic's name must not contain one.
        std::istringstream fields(line.substr(std::char_traits<char>::length(kChecked)));
        if (fields >> verdict.statistic >> verdict.value) return true;
    }
    why = line.rfind(kRefused, 0) == 0 ? line.substr(std::char_traits<char>::length(kRefused))
                                       : "the check ended without a verdict";
    return false;
}

}  // namespace fd
