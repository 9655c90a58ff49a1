/*
 * Finds the folder of the running executable, and runs a child program while collecting its
 * standard output. The parent polls a pipe until the child's side closes or the deadline passes,
 * and only then reaps the child. Reading ends with the closing of the pipe, not with the child's
 * exit.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace fd {

std::string executableFolder() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminator, so the string is built from the returned length.
    const std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds) {
    constexpr size_t kMaxOutput = 64 * 1024;
    ChildResult r;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on its standard output
    // lacks that flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file.
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return r;
    }
    r.started = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char chunk[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;  // the child closed its output
        // Output past the cap is still read but dropped, so that the child does not block on a
        // full pipe. With 65000 bytes held, a 4096-byte chunk adds only 536.
        if (r.output.size() < kMaxOutput)
            r.output.append(chunk, std::min(static_cast<size_t>(n), kMaxOutput - r.output.size()));
    }
    close(out[0]);
    if (r.timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal or by the timeout leaves exitCode at its initial value.
    if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

}  // namespace fd
