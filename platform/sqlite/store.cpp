// The save store on SQLite: one table, one row per key, written in WAL mode
// so that every committed write survives the process being killed at any
// instant and a half-written store is never left behind.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.hpp"
#include "platform/store.hpp"

namespace fd {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// One write: a key's row made or replaced.
constexpr const char* kPut =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// "FDRG": marks a database file as a save store of this game.
constexpr int kApplicationId = 1178882631;

int typeCode(Store::Type t) { return t == Store::Type::Int ? 0 : t == Store::Type::Float ? 1 : 2; }

bool looksLikeSqlite(const std::string& path, bool& empty) {
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, 16);
    empty = in.gcount() == 0;
    return in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}
}  // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    ~Impl() {
        if (put) sqlite3_finalize(put);
        if (db) sqlite3_close(db);
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() = default;

std::string Store::defaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/fiftydrag/save.db";
}

std::unique_ptr<Store> Store::memory() {
    std::unique_ptr<Store> s(new Store());
    return s;
}

namespace {
// Locked: another process holds the file; worth trying again for a while.
enum class Verdict { Ok, Damaged, Unusable, Locked };

// Damaged: the file is not a store of ours or is broken, and is moved aside.
// Unusable: the file may be fine but cannot be used now (permissions, disk,
// locked by another program): it is left alone and the start fails.
Verdict verdictOf(sqlite3* db, int rc) {
    int primary = (db ? sqlite3_extended_errcode(db) : rc) & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged : Verdict::Unusable;
}

// The last error of a connection with what the system said, if anything:
// "disk I/O error (Read-only file system)".
std::string describe(sqlite3* db) {
    std::string why = sqlite3_errmsg(db);
    if (int e = sqlite3_system_errno(db); e != 0) why += std::string(" (") + std::strerror(e) + ")";
    return why;
}

// Text from the file (a key, a finding naming a damaged table) as it goes
// into a log line: bytes that are not printable as \xNN, at most `max`
// characters, a cut one ending in "...".
std::string shown(std::string_view text, size_t max) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        std::string piece = c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c))
                                                   : std::string{'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        if (out.size() + piece.size() > max) return out + "...";
        out += piece;
    }
    return out;
}

// SQLite's quick check as one short line: "ok", or its first finding and
// how many more there are.
bool quickCheck(sqlite3* db, std::string& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    out.clear();
    int rc;
    int findings = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (findings++ > 0) continue;
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = shown(t ? reinterpret_cast<const char*>(t) : "", 80);
    }
    sqlite3_finalize(st);
    if (findings > 1) out += " (and " + std::to_string(findings - 1) + " more)";
    return rc == SQLITE_DONE;
}

// Opens and checks one file; `problem` says what is wrong when the verdict
// is not Ok.
Verdict tryOpen(const std::string& path, Store::Durability durability, sqlite3*& db, std::string& problem) {
    db = nullptr;
    problem.clear();
    auto give = [&](Verdict v, std::string why) {
        problem = shown(why, 100);
        if (db) sqlite3_close(db);
        db = nullptr;
        return v;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return give(verdictOf(db, rc), db ? describe(db) : sqlite3_errstr(rc));
    // SQLite falls back to reading a file it may not write; the game's saves
    // would then all fail, so the start stops with the reason.
    if (sqlite3_db_readonly(db, "main") == 1)
        return give(Verdict::Unusable, "the file or its disk is read-only, and the game saves as it goes");
    sqlite3_busy_timeout(db, 250);
    auto fail = [&]() { return give(verdictOf(db, SQLITE_ERROR), describe(db)); };
    auto single = [&](const char* sql, std::string& text) -> bool {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        return ok;
    };
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // Take the file for this process before reading anything, so that of two
    // copies of the game started at the same moment one gets the store and
    // the other waits, then reports that the store is in use.
    if (!exec("PRAGMA locking_mode=EXCLUSIVE")) return fail();
    // Small pages keep each commit's write short; the size only takes for a
    // new file.
    if (!exec("PRAGMA page_size=1024")) return fail();
    // A new, empty file is put in WAL mode before its first page is written:
    // that page then goes out once, instead of once for the rollback journal
    // and again for WAL, each behind its own journal and syncs. A file with
    // anything in it is checked below before any mode change writes to it.
    std::error_code sizeError;
    if (std::filesystem::file_size(path, sizeError) == 0 && !sizeError && !exec("PRAGMA journal_mode=WAL")) {
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY)
            return give(Verdict::Locked, "the store is locked: another copy of the game is using it");
        return fail();
    }
    if (!exec("BEGIN EXCLUSIVE")) {
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY)
            return give(Verdict::Locked, "the store is locked: another copy of the game is using it");
        return fail();
    }
    std::string tables, appId, columns;
    if (!single("SELECT count(*) FROM sqlite_master", tables) || !single("PRAGMA application_id", appId)) return fail();
    if (tables != "0") {
        // A database of someone else's is never adopted, and a damaged store
        // (cut short, pages overwritten) is caught here rather than half-read.
        if (appId != std::to_string(kApplicationId)) return give(Verdict::Damaged, "the file is a database of another program");
        if (!single("SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'type', 'value')", columns))
            return fail();
        // The columns alone are not enough: a view, or a table whose keys
        // are not unique, has them too but takes no write.
        sqlite3_stmt* put = nullptr;
        const bool takesWrites = sqlite3_prepare_v2(db, kPut, -1, &put, nullptr) == SQLITE_OK;
        sqlite3_finalize(put);
        if (columns != "3" || !takesWrites)
            return give(Verdict::Damaged, "the store's table is not laid out as the game's");
    }
    // A file with no table yet is checked too: a damaged one must be moved
    // aside as it was, before the first write below changes it.
    std::string check;
    if (!quickCheck(db, check)) return fail();
    if (check != "ok") return give(Verdict::Damaged, "the store is damaged: " + check);
    if (!exec("COMMIT")) return fail();
    // In WAL mode NORMAL syncs only at checkpoints (a commit is in the log
    // once written, safe from a killed process); FULL syncs the log at every
    // commit.
    const char* sync = durability == Store::Durability::PowerCut ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    for (const char* sql : {"PRAGMA journal_mode=WAL", sync})
        if (!exec(sql)) return fail();
    // The table and the mark that says the file is the game's are made
    // together: a start killed in between leaves an empty file, never one
    // that looks like another program's database. A store that has them
    // already is opened without writing a byte, so that one on a full disk
    // still opens and only its saves fail (each counted and reported).
    if (tables == "0" &&
        (!exec("BEGIN IMMEDIATE") || !exec(kSchema) || !exec("PRAGMA application_id = 1178882631") || !exec("COMMIT")))
        return fail();
    return Verdict::Ok;
}

// Two copies of the game that start at the same moment can each stop the
// other from taking the file; the one that gives up lets go of it, so trying
// again after a short, random wait lets one of them through. A store that
// another running copy keeps is reported after about two seconds.
Verdict openWhenFree(const std::string& path, Store::Durability durability, sqlite3*& db, std::string& problem) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000);
    std::minstd_rand wait(static_cast<unsigned>(getpid()));
    Verdict v;
    while ((v = tryOpen(path, durability, db, problem)) == Verdict::Locked && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + wait() % 40));
    return v == Verdict::Locked ? Verdict::Unusable : v;
}

std::string asideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string cand = path + ".bad-" + std::to_string(n);
        if (!std::filesystem::exists(cand)) return cand;
    }
}
}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error, Durability durability) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path() && !fs::exists(p.parent_path(), ec)) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) {
            error = "store: cannot create the folder " + p.parent_path().string() + ": " + ec.message();
            return nullptr;
        }
    }
    if (fs::is_directory(p, ec)) {
        error = "store: " + path + " is a folder, not a store file";
        return nullptr;
    }
    // A pipe would stop the start on its first read and a device is no
    // place for a store (nor may one be moved aside); either is left alone.
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec)) {
        error = "store: " + path + " is not a regular file (a device or a pipe), so it cannot be a store";
        return nullptr;
    }
    std::unique_ptr<Store> s(new Store());
    s->path_ = path;
    bool exists = fs::exists(p, ec);
    bool empty = false;
    sqlite3* db = nullptr;
    std::string problem;
    Verdict v = Verdict::Damaged;
    if (exists && !looksLikeSqlite(path, empty) && !empty)
        problem = "the file is not a save store";
    else
        v = openWhenFree(path, durability, db, problem);
    if (v == Verdict::Unusable) {
        error = "store: cannot use " + path + ": " + problem;
        return nullptr;
    }
    if (v == Verdict::Damaged) {
        // Never overwrite a file we do not understand: move it (and any
        // journal beside it) out of the way and start empty.
        std::string aside = asideName(path);
        fs::rename(p, aside, ec);
        if (ec) {
            error = "store: " + path + " is not a valid store (" + problem + ") and could not be moved aside: " + ec.message();
            return nullptr;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
        s->movedAside_ = aside;
        logLine("store: " + path + " is not a valid store (" + problem + "); moved it to " + aside +
                " and started with an empty store");
        if (openWhenFree(path, durability, db, problem) != Verdict::Ok) {
            error = "store: cannot use " + path + ": " + problem;
            return nullptr;
        }
    }
    s->impl_->db = db;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &q, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kPut, -1, &s->impl_->put, nullptr) != SQLITE_OK) {
        error = "store: cannot use " + path + ": " + describe(db);
        sqlite3_finalize(q);
        return nullptr;
    }
    while (sqlite3_step(q) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(q, 0);
        if (!name) continue;  // a row with no key names nothing the game reads
        std::string key(reinterpret_cast<const char*>(name), sqlite3_column_bytes(q, 0));
        Entry e;
        e.key = key;
        int t = sqlite3_column_int(q, 1);
        // A value that is not of its key's type (NULL, text under a number)
        // reads as missing; the row itself stays until the key is written.
        const int stored = sqlite3_column_type(q, 2);
        const bool fits = t == 0 ? stored == SQLITE_INTEGER : t == 1 ? (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
                                                                     : stored == SQLITE_TEXT;
        if (!fits || t < 0 || t > 2) {
            logLine("store: \"" + shown(key, 40) + "\" holds a value of another type than its own; read as missing");
            continue;
        }
        if (t == 0) {
            e.type = Type::Int;
            e.i = static_cast<int32_t>(sqlite3_column_int64(q, 2));
        } else if (t == 1) {
            e.type = Type::Float;
            e.f = static_cast<float>(sqlite3_column_double(q, 2));
        } else {
            e.type = Type::String;
            const unsigned char* txt = sqlite3_column_text(q, 2);
            e.s = txt ? std::string(reinterpret_cast<const char*>(txt), sqlite3_column_bytes(q, 2)) : std::string();
        }
        s->cache_.emplace(key, std::move(e));
    }
    sqlite3_finalize(q);
    return s;
}

void Store::write(std::string_view key, const Entry& e) {
    if (batchDepth_ > 0) rememberForUndo(std::string(key));
    auto it = cache_.find(key);
    if (it == cache_.end())
        cache_.emplace(std::string(key), e);
    else
        it->second = e;
    if (!impl_->db || (batchDepth_ > 0 && batchFailed_)) return;
    sqlite3_stmt* st = impl_->put;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, typeCode(e.type));
    if (e.type == Type::Int)
        sqlite3_bind_int64(st, 3, e.i);
    else if (e.type == Type::Float)
        sqlite3_bind_double(st, 3, static_cast<double>(e.f));
    else
        sqlite3_bind_text(st, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
        if (batchDepth_ > 0) {
            batchFailed_ = true;
        } else {
            ++failedWrites_;
            logLine("store: could not save \"" + shown(key, 40) + "\": " + sqlite3_errmsg(impl_->db));
        }
    }
    sqlite3_reset(st);
    if (afterWrite_) afterWrite_();
}

void Store::rememberForUndo(const std::string& key) {
    if (undo_.count(key)) return;
    auto it = cache_.find(key);
    undo_.emplace(key, it == cache_.end() ? std::nullopt : std::optional<Entry>(it->second));
}

Store::Batch::Batch(Store& store) : store_(store) { store_.beginBatch(); }
Store::Batch::~Batch() { store_.endBatch(); }

void Store::beginBatch() {
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    undo_.clear();
    if (impl_->db && sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        batchFailed_ = true;
}

void Store::endBatch() {
    if (--batchDepth_ > 0) return;
    if (!impl_->db) {
        undo_.clear();
        return;
    }
    if (!batchFailed_ && sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        undo_.clear();
        return;
    }
    const std::string why = sqlite3_errmsg(impl_->db);
    sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Nothing of the step is kept: memory goes back to what the disk holds.
    for (auto& [key, before] : undo_) {
        if (before)
            cache_[key] = *before;
        else
            cache_.erase(key);
    }
    ++failedWrites_;
    logLine("store: could not save a change of " + std::to_string(undo_.size()) + " keys, none of it was kept: " + why);
    undo_.clear();
}

int32_t Store::getInt(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.type == Type::Int ? it->second.i : 0;
}

float Store::getFloat(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.type == Type::Float ? it->second.f : 0.0f;
}

std::string Store::getString(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.type == Type::String ? it->second.s : std::string();
}

void Store::setInt(std::string_view key, int32_t v) {
    Entry e;
    e.key = key;
    e.type = Type::Int;
    e.i = v;
    write(key, e);
}

void Store::setFloat(std::string_view key, float v) {
    Entry e;
    e.key = key;
    e.type = Type::Float;
    e.f = v;
    write(key, e);
}

void Store::setString(std::string_view key, std::string_view v) {
    Entry e;
    e.key = key;
    e.type = Type::String;
    e.s = v;
    write(key, e);
}

bool Store::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::optional<Store::Type> Store::typeOf(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? std::nullopt : std::optional<Type>(it->second.type);
}

void Store::deleteAll() {
    if (batchDepth_ > 0)
        for (const auto& [k, e] : cache_) rememberForUndo(k);
    cache_.clear();
    if (!impl_->db) return;
    if (batchDepth_ > 0 && batchFailed_) return;
    if (sqlite3_exec(impl_->db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (batchDepth_ > 0) {
            batchFailed_ = true;
            return;
        }
        ++failedWrites_;
        logLine(std::string("store: could not delete the keys: ") + sqlite3_errmsg(impl_->db));
    }
}

std::vector<Store::Entry> Store::all() const {
    std::vector<Entry> out;
    out.reserve(cache_.size());
    for (const auto& [k, e] : cache_) out.push_back(e);
    return out;
}

}  // namespace fd
