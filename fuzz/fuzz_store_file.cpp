// A save store file of any bytes (damaged, cut short, another program's
// database, a store with odd rows): the open takes it, moves it aside
// untouched, or refuses it with one short line; every log line is one short
// line; and a store that opened takes a write that the next open reads.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.hpp"
#include "fuzz/message_check.hpp"
#include "platform/store.hpp"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("fd_fuzz_store_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "save.db").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    { std::ofstream(path, std::ios::binary) << bytes; }
    fd::setLogSink([](std::string_view line) { fdfuzz::checkMessage(std::string(line)); });

    std::string error;
    std::unique_ptr<fd::Store> s = fd::Store::open(path, error);
    if (!s) {
        fdfuzz::checkMessage(error);
        fdfuzz::check(readAll(path) == bytes, "a refused file is left as it was");
    } else {
        if (!s->movedAside().empty())
            fdfuzz::check(readAll(s->movedAside()) == bytes, "a file moved aside keeps every byte");
        for (const auto& e : s->all()) fdfuzz::check(s->hasKey(e.key), "every listed key is present");
        s->setInt("coins", 16550);
        fdfuzz::check(s->failedWrites() == 0, "a store that opened takes a write");
        s.reset();
        s = fd::Store::open(path, error);
        fdfuzz::check(s && s->movedAside().empty(), "the store opens again as it is");
        fdfuzz::check(s->getInt("coins") == 16550, "the write is read back");
    }
    s.reset();
    fd::setLogSink(nullptr);
    fs::remove_all(dir);
    return 0;
}
