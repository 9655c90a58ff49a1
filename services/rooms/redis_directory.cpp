#include "services/rooms/redis_directory.hpp"

#include <hiredis.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

namespace fd::rooms {

namespace {

constexpr const char* kHash = "fiftydrag:rooms";
constexpr const char* kAlivePrefix = "fiftydrag:server:";
constexpr char kSep = '\x1f';

std::string field(const std::string& server, int id) { return server + "#" + std::to_string(id); }

std::string entry(const RoomListing& r) {
    return std::to_string(r.players) + kSep + std::to_string(r.maxPlayers) + kSep + (r.open ? "1" : "0") + kSep +
           (r.visible ? "1" : "0") + kSep + r.name;
}

// A field and its entry back as a listing; false for anything else.
bool parse(const std::string& key, const std::string& value, RoomListing& out) {
    const auto hash = key.rfind('#');
    if (hash == std::string::npos) return false;
    out.server = key.substr(0, hash);
    out.id = std::atoi(key.c_str() + hash + 1);
    std::vector<std::string> parts;
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const auto sep = value.find(kSep, at);
        if (sep == std::string::npos) return false;
        parts.push_back(value.substr(at, sep - at));
        at = sep + 1;
    }
    out.players = std::atoi(parts[0].c_str());
    out.maxPlayers = std::atoi(parts[1].c_str());
    out.open = parts[2] == "1";
    out.visible = parts[3] == "1";
    out.name = value.substr(at);
    return true;
}

// A connection to Redis at host:port with the directory's timeouts; null
// with `error` set when there is none.
redisContext* connectTo(const std::string& host, int port, std::string& error) {
    timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (!c || c->err) {
        error = "cannot reach Redis at " + host + ":" + std::to_string(port) +
                (c ? std::string(": ") + c->errstr : std::string());
        if (c) redisFree(c);
        return nullptr;
    }
    redisSetTimeout(c, timeout);
    return c;
}

class RedisDirectory : public LobbyDirectory {
public:
    RedisDirectory(redisContext* c, std::string host, int port, int aliveMs)
        : c_(c), host_(std::move(host)), port_(port), aliveMs_(aliveMs) {}
    ~RedisDirectory() override {
        if (c_) redisFree(c_);
    }

    void publish(const RoomListing& r) override {
        const std::string f = field(r.server, r.id), e = entry(r);
        command({"HSET", kHash, f, e});
    }
    void withdraw(const std::string& server, int id) override { command({"HDEL", kHash, field(server, id)}); }
    std::vector<RoomListing> rooms() override {
        std::vector<RoomListing> out;
        std::map<std::string, bool> alive;  // by server, asked once a call
        std::vector<std::string> gone;      // fields of servers not heard from
        redisReply* reply = command({"HGETALL", kHash}, true);
        if (!reply) return out;
        if (reply->type == REDIS_REPLY_ARRAY)
            for (size_t i = 0; i + 1 < reply->elements; i += 2) {
                RoomListing l;
                const redisReply* k = reply->element[i];
                const redisReply* v = reply->element[i + 1];
                if (k->type != REDIS_REPLY_STRING || v->type != REDIS_REPLY_STRING ||
                    !parse(std::string(k->str, k->len), std::string(v->str, v->len), l))
                    continue;
                auto [at, added] = alive.try_emplace(l.server, false);
                if (added) at->second = serverIsAlive(l.server);
                if (at->second) out.push_back(l);
                else gone.push_back(std::string(k->str, k->len));
            }
        freeReplyObject(reply);
        for (const std::string& f : gone) command({"HDEL", kHash, f});
        return out;
    }
    bool serverAlive(const std::string& server) override {
        // Three times within the lifetime of the server's word.
        const auto now = std::chrono::steady_clock::now();
        auto [last, first] = said_.try_emplace(server, now);
        if (!first && now - last->second < std::chrono::milliseconds(aliveMs_ / 3))
            return std::exchange(relist_, false);
        last->second = now;
        // The word's old value comes back: none when it had lapsed, and with
        // it the server's rooms (the readers took them out).
        redisReply* said = command({"SET", kAlivePrefix + server, "1", "PX", std::to_string(aliveMs_), "GET"}, true);
        const bool lapsed = said && said->type == REDIS_REPLY_NIL;
        if (said) freeReplyObject(said);
        const bool again = std::exchange(relist_, false) || (lapsed && !first);
        if (!first) return again;
        // Started again at an address: what it listed before is not there.
        redisReply* reply = command({"HKEYS", kHash}, true);
        if (!reply) return false;
        std::vector<std::string> old;
        if (reply->type == REDIS_REPLY_ARRAY)
            for (size_t i = 0; i < reply->elements; ++i) {
                const redisReply* k = reply->element[i];
                if (k->type != REDIS_REPLY_STRING) continue;
                const std::string f(k->str, k->len);
                if (f.size() > server.size() && f.compare(0, server.size() + 1, server + "#") == 0) old.push_back(f);
            }
        freeReplyObject(reply);
        for (const std::string& f : old) command({"HDEL", kHash, f});
        return false;
    }

private:
    bool serverIsAlive(const std::string& server) {
        redisReply* reply = command({"EXISTS", kAlivePrefix + server}, true);
        // Without an answer the room stays listed: a lost reply is no proof
        // that the server has gone.
        const bool alive = !reply || reply->type != REDIS_REPLY_INTEGER || reply->integer > 0;
        if (reply) freeReplyObject(reply);
        return alive;
    }

    // Runs one command with binary-safe arguments; the reply (null on a
    // failure, which is logged) is the caller's to free when it keeps it,
    // else freed here.
    redisReply* command(const std::vector<std::string>& args, bool keep = false) {
        if ((!c_ || c_->err) && !reconnect()) return nullptr;
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(c_, static_cast<int>(argv.size()), argv.data(), lens.data()));
        if (!reply) {
            std::cerr << "fiftydrag-rooms: the lobby directory failed: " << c_->errstr << "\n";
            return nullptr;
        }
        if (!keep) {
            freeReplyObject(reply);
            return nullptr;
        }
        return reply;
    }

    // A lost connection is made again, trying at most once a second; once
    // it is back, what this directory wrote may be gone (Redis restarted
    // empty, or writes failed meanwhile): the next word of a server says
    // so, and the server lists its rooms again.
    bool reconnect() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTry_ < std::chrono::seconds(1)) return false;
        lastTry_ = now;
        if (c_) redisFree(c_);
        std::string error;
        c_ = connectTo(host_, port_, error);
        if (!c_) {
            std::cerr << "fiftydrag-rooms: the lobby directory is away: " << error << "\n";
            return false;
        }
        std::cerr << "fiftydrag-rooms: the lobby directory is back\n";
        relist_ = true;
        return true;
    }

    redisContext* c_;
    std::string host_;
    int port_;
    int aliveMs_;
    std::chrono::steady_clock::time_point lastTry_;
    bool relist_ = false;
    std::map<std::string, std::chrono::steady_clock::time_point> said_;  // when each server's word last went out
};

}  // namespace

std::shared_ptr<LobbyDirectory> connectRedisDirectory(const std::string& address, std::string& error, int aliveMs) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) {
        error = "--redis expects HOST:PORT, got " + address;
        return nullptr;
    }
    const std::string host = address.substr(0, colon);
    const int port = std::atoi(address.c_str() + colon + 1);
    redisContext* c = connectTo(host, port, error);
    if (!c) return nullptr;
    return std::make_shared<RedisDirectory>(c, host, port, aliveMs);
}

}  // namespace fd::rooms
