// The save store: a persistent map from key strings to 32-bit integers,
// 32-bit floats and strings. A missing key, or a key read with another type
// than it was written with, reads 0, 0.0 or the empty string. Every write is
// committed on its own before the call returns.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fd {

class Store {
public:
    enum class Type { Int, Float, String };
    // What a committed write survives. KilledProcess (the game's): the
    // process killed at any instant, the machine still running; commits are
    // not flushed to the disk one by one. PowerCut: the machine losing power
    // too; every commit waits for the disk (several times slower).
    enum class Durability { KilledProcess, PowerCut };
    struct Entry {
        std::string key;
        Type type;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };

    // Opens (or creates) the store file. A file that is not a valid store is
    // moved aside to PATH.bad-<n> with a log line, and an empty store starts
    // in its place. Returns nullptr with `error` set when the path cannot be
    // used at all (directory missing and not creatable, the file or its disk
    // read-only, no room on the disk for a new store). Opening a store that
    // exists writes nothing, so one on a full disk opens with every value and
    // only its saves fail, each counted in failedWrites().
    static std::unique_ptr<Store> open(const std::string& path, std::string& error,
                                       Durability durability = Durability::KilledProcess);
    // A store that lives in memory only (tests, benchmarks).
    static std::unique_ptr<Store> memory();
    // The default path: $XDG_DATA_HOME/fiftydrag/save.db, or
    // ~/.local/share/fiftydrag/save.db.
    static std::string defaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    bool hasKey(std::string_view key) const;
    // The type a key was written with; nullopt when it is missing.
    std::optional<Type> typeOf(std::string_view key) const;
    void deleteAll();

    // The writes one rule step makes together (a win's progress and prize,
    // the first-start profile) go in one batch: they are committed together
    // when the outermost batch ends, or, when that fails, none of them is
    // kept, on disk or in memory, and the failure counts as one failed
    // write. Reads inside a batch see its writes.
    class Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& store_;
    };

    // Every key in key order (for the runner's dump and tests).
    std::vector<Entry> all() const;
    size_t size() const { return cache_.size(); }
    // Path the store was opened from ("" for memory stores) and the path a
    // bad file was moved to ("" when nothing was moved).
    const std::string& path() const { return path_; }
    const std::string& movedAside() const { return movedAside_; }
    // Writes that failed on disk since opening, logged each time. A single
    // write that fails is still kept in memory for this run; a batch that
    // fails is undone.
    int failedWrites() const { return failedWrites_; }
    // Called after each write has been handed to the file (inside a batch:
    // before the batch commits). Tests stop a process there to see what a
    // kill at that moment leaves behind.
    void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

private:
    struct Impl;
    Store();
    void write(std::string_view key, const Entry& e);
    void beginBatch();
    void endBatch();
    void rememberForUndo(const std::string& key);

    // The open batch: its depth, whether a write of it failed, and each
    // touched key's value before it (nullopt: the key was missing).
    std::function<void()> afterWrite_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    std::map<std::string, std::optional<Entry>, std::less<>> undo_;

    std::unique_ptr<Impl> impl_;
    std::map<std::string, Entry, std::less<>> cache_;
    std::string path_;
    std::string movedAside_;
    int failedWrites_ = 0;
};

}  // namespace fd
