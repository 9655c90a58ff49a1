// A fresh folder with a store path for each test, and the log lines the
// store writes meanwhile.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "platform/store.hpp"

// SetUp empties the test's folder and swaps in a log sink that appends to logs; TearDown undoes
// both. When no store comes back, open() records a failure with the error text but still returns
// the null pointer, so a test that must stop there asserts on it.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("fd_store_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "save.db").string();
        oldSink = fd::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        // The sink captures this, so it must be replaced before the fixture and its logs go away.
        fd::setLogSink(oldSink);
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<fd::Store> open() {
        std::string err;
        auto s = fd::Store::open(path, err);
        EXPECT_TRUE(s) << err;
        return s;
    }
    std::filesystem::path dir;
    std::string path;
    std::vector<std::string> logs;
    std::function<void(std::string_view)> oldSink;
};
