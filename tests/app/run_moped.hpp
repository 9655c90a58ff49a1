// Runs the game binary as a player or a test would: no shell, both output
// streams captured; and a folder per test for its store and script.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fdtest {

struct Result {
    int code = -1;
    std::string out, err;
};

// Runs the game binary with arguments (no shell), capturing both streams;
// `env` holds "NAME=value" settings added to the environment. A
// `fileSizeLimit` above 0 keeps every file the game writes below that many
// bytes, as a full disk would. `binary` is the game binary to run.
inline Result runMoped(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                       long fileSizeLimit = 0, const std::string& binary = FD_MOPED_BIN) {
    namespace fs = std::filesystem;
    fs::path errFile = fs::temp_directory_path() / ("fd_err_" + std::to_string(getpid()));
    int outPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        FILE* e = std::fopen(errFile.c_str(), "w");
        if (e) dup2(fileno(e), 2);
        close(outPipe[0]);
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        if (fileSizeLimit > 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    Result r;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(outPipe[0], buf.data(), buf.size())) > 0) r.out.append(buf.data(), n);
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    fs::remove(errFile);
    return r;
}

// A test with a folder of its own for the store and the script of the
// game's runs, removed afterwards.
class RunFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("fd_run_" + std::to_string(getpid()) + "_" +
                                                        info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = (dir / "s.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes the script file and returns its path.
    std::string writeScript(const std::string& text) {
        std::string p = (dir / "script.txt").string();
        std::ofstream(p) << text;
        return p;
    }

    std::filesystem::path dir;
    std::string store;
};

}  // namespace fdtest
