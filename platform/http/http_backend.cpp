/*
 * Runs backend calls as JSON exchanges on a single worker thread and hands each outcome to the
 * main loop. A public call packs its arguments into a Job together with a Reader; on a good answer
 * the worker runs the Reader, which turns the JSON into a ready-bound success callback. run()
 * passes either that callback or the job's Failed on through answer(), so neither runs on the
 * worker. mutex_ guards the job queue, the title and the stop flag, while the httplib client and
 * the settings are used by the worker alone and need no lock.
 */
#include "platform/http/http_backend.hpp"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/main_queue.hpp"

namespace fd {
namespace {

using nlohmann::json;

// One HTTP exchange's outcome on the worker thread.
struct Reply {
    bool ok = false;
    json body;
    BackendError error;
};

// The error a failed exchange reports: the server's own code and message
// when it sent them, else what went wrong on the way.
BackendError errorOf(int status, const std::string& body) {
    BackendError e;
    e.status = status;
    // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
    // which fails is_object() and takes the else branch.
    json j = json::parse(body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string()) {
        e.code = j["error"].get<std::string>();
        if (j.contains("message") && j["message"].is_string()) e.message = j["message"].get<std::string>();
    } else {
        // A plain-text 503 becomes "server_error" with "HTTP 503", a 404 becomes "bad_request"
        // with "HTTP 404".
        e.code = status >= 500 ? "server_error" : "bad_request";
        e.message = "HTTP " + std::to_string(status);
    }
    return e;
}

// For exchanges that brought no HTTP answer, so status is left as constructed.
BackendError networkError(std::string message) {
    BackendError e;
    e.code = "network";
    e.message = std::move(message);
    return e;
}

// Reads a field of an answer, failing the whole answer when it is missing
// or of another type.
template <class T>
bool field(const json& j, const char* name, T& out) {
    if (!j.is_object() || !j.contains(name)) return false;
    try {
        // The assignment comes after get() has succeeded, so on failure `out` keeps its earlier
        // value; readers of optional fields rely on that for their defaults. Numbers convert
        // between kinds instead of failing: 12.7 read into an int gives 12.
        out = j.at(name).get<T>();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Used once the exchange itself has succeeded, so status reads 200 whichever 2xx code came. `what`
// ends the sentence, as in "no valid ticket".
BackendError malformed(const char* what) {
    BackendError e;
    e.status = 200;
    e.code = "bad_answer";
    e.message = std::string("the backend's answer has no valid ") + what;
    return e;
}

std::string percentEncoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken unsigned because a negative char would break both isalnum() and the index
    // into hex. A space (0x20) becomes "%20", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class HttpBackend final : public Backend {
public:
    HttpBackend(MainQueue& q, HttpBackendSettings s) : queue_(q), settings_(std::move(s)) {
        // Started in the body, when the members that work() uses have all been built.
        worker_ = std::thread([this] { work(); });
    }
    // Waits for the exchange under way to finish or time out; work() then fails the jobs still
    // queued. The flag is set under the mutex so that the worker cannot miss the wake-up between
    // testing it and falling asleep.
    ~HttpBackend() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    // The title is read when a request is sent, not when it is queued, so jobs already waiting go
    // out with the new one.
    void setTitle(std::string title) override {
        std::lock_guard lock(mutex_);
        title_ = std::move(title);
    }

    void login(const std::string& customId, bool create, Done<BackendLogin> done, Failed failed) override {
        json body{{"custom_id", customId}, {"create_account", create}};
        send("POST", "/v1/login", "", body.dump(), std::move(failed), [done](const json& j, BackendError& bad) {
            BackendLogin l;
            // Without a ticket the login is useless to the caller, so a missing or empty one fails
            // it. The fields after it are optional and keep their defaults when absent.
            if (!field(j, "ticket", l.ticket) || l.ticket.empty()) {
                bad = malformed("ticket");
                return std::function<void()>{};
            }
            field(j, "player_id", l.playerId);
            field(j, "display_name", l.displayName);
            field(j, "newly_created", l.newlyCreated);
            field(j, "expires_in", l.expiresIn);
            return std::function<void()>([done, l] { done(l); });
        });
    }

    void updateStatistic(const std::string& ticket, const std::string& statistic, int32_t value, Done<Nothing> done,
                         Failed failed) override {
        json body{{"statistic", statistic}, {"value", value}};
        send("POST", "/v1/statistics", ticket, body.dump(), std::move(failed), nothingDone(done));
    }

    void submitVerifiedRun(const std::string& ticket, const std::string& runText, int32_t value,
                           Done<VerifiedRun> done, Failed failed) override {
        json body{{"run", runText}, {"value", value}};
        send("POST", "/v1/verified_runs", ticket, body.dump(), std::move(failed),
             [done](const json& j, BackendError& bad) {
                 VerifiedRun v;
                 // Both fields must be there; the value handed to `done` is the answer's, not the
                 // one sent.
                 if (!field(j, "statistic", v.statistic) || !field(j, "value", v.value)) {
                     bad = malformed("verified run");
                     return std::function<void()>{};
                 }
                 return std::function<void()>([done, v] { done(v); });
             });
    }

    void updateDisplayName(const std::string& ticket, const std::string& name, Done<std::string> done,
                           Failed failed) override {
        json body{{"display_name", name}};
        send("POST", "/v1/display_name", ticket, body.dump(), std::move(failed),
             [done, name](const json& j, BackendError&) {
                 // The name that was sent stands in when the answer does not give one, so this
                 // reader never reports an error.
                 std::string shown = name;
                 field(j, "display_name", shown);
                 return std::function<void()>([done, shown] { done(shown); });
             });
    }

    void leaderboard(const std::string& ticket, const std::string& statistic, int start, int max,
                     Done<Leaderboard> done, Failed failed) override {
        // A statistic "best run" with start 0 and max 10 gives
        // "/v1/leaderboard?statistic=best%20run&start=0&max=10".
        std::string path = "/v1/leaderboard?statistic=" + percentEncoded(statistic) +
                           "&start=" + std::to_string(start) + "&max=" + std::to_string(max);
        send("GET", path, ticket, "", std::move(failed), [done](const json& j, BackendError& bad) {
            Leaderboard board;
            json entries;
            if (!field(j, "version", board.version) || !field(j, "entries", entries) || !entries.is_array()) {
                bad = malformed("leaderboard");
                return std::function<void()>{};
            }
            for (const json& e : entries) {
                LeaderboardEntry row;
                // One row without a position or value fails the whole board, so the caller never
                // gets a list with gaps. The player's id and name may be missing.
                if (!field(e, "position", row.position) || !field(e, "value", row.value)) {
                    bad = malformed("leaderboard entry");
                    return std::function<void()>{};
                }
                field(e, "player_id", row.playerId);
                field(e, "display_name", row.displayName);
                board.entries.push_back(std::move(row));
            }
            return std::function<void()>([done, board] { done(board); });
        });
    }

    void updateUserData(const std::string& ticket, const UserData& data, Done<Nothing> done,
                        Failed failed) override {
        json body{{"data", data}};
        send("POST", "/v1/user_data", ticket, body.dump(), std::move(failed), nothingDone(done));
    }

    void userData(const std::string& ticket, const std::vector<std::string>& keys, Done<UserData> done,
                  Failed failed) override {
        std::string path = "/v1/user_data";
        // Keys "a" and "b c" give "?keys=a,b%20c". A comma inside a key is encoded as "%2C", so a
        // bare comma only separates keys; an empty list adds no query.
        for (size_t i = 0; i < keys.size(); ++i) path += (i ? "," : "?keys=") + percentEncoded(keys[i]);
        send("GET", path, ticket, "", std::move(failed), [done](const json& j, BackendError& bad) {
            json data;
            if (!field(j, "data", data) || !data.is_object()) {
                bad = malformed("user data");
                return std::function<void()>{};
            }
            // Strings are taken as they are, other values as their JSON text: the number 12
            // becomes "12".
            UserData out;
            for (auto it = data.begin(); it != data.end(); ++it)
                out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
            return std::function<void()>([done, out] { done(out); });
        });
    }

    void sendEvents(const std::string& ticket, const std::vector<AnalyticsEvent>& events, Done<int> done,
                    Failed failed) override {
        json list = json::array();
        for (const AnalyticsEvent& e : events) {
            // Made an object at once, so an event without parameters sends {} and not null.
            json params = json::object();
            for (const auto& [k, v] : e.params) {
                // A parameter is either a string or an int64_t; a further alternative would need
                // its own branch, since std::get throws on a mismatch.
                if (const auto* s = std::get_if<std::string>(&v)) params[k] = *s;
                else params[k] = std::get<int64_t>(v);
            }
            list.push_back({{"name", e.name}, {"time", e.time}, {"params", params}});
        }
        json body{{"events", list}};
        send("POST", "/v1/events", ticket, body.dump(), std::move(failed), [done](const json& j, BackendError&) {
            int accepted = 0;
            field(j, "accepted", accepted);
            return std::function<void()>([done, accepted] { done(accepted); });
        });
    }

    // Counts requests that are queued, being sent, or answered with the callback still waiting on
    // the main loop.
    size_t inFlight() const override { return inFlight_->load(); }

private:
    // Turns a good answer into the success callback to post, or sets the
    // error (a malformed answer) and returns an empty function.
    using Reader = std::function<std::function<void()>(const json&, BackendError&)>;

    // Owns copies of all it needs, as the caller's arguments may be gone by the time the worker
    // gets to it.
    struct Job {
        std::string method, path, ticket, body;
        Failed failed;
        Reader read;
    };

    // Nothing is read from the answer, yet run() still parses it first: a 2xx with an empty body
    // fails as "bad_answer".
    static Reader nothingDone(Done<Nothing> done) {
        return [done](const json&, BackendError&) { return std::function<void()>([done] { done(Nothing{}); }); };
    }

    void send(const char* method, std::string path, const std::string& ticket, std::string body, Failed failed,
              Reader read) {
        // Raised before the worker can see the job; otherwise the answer could lower the count
        // first and wrap it below zero. The expect() is matched by the one post() that the job
        // ends in.
        ++*inFlight_;
        queue_.expect();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({method, std::move(path), ticket, std::move(body), std::move(failed), std::move(read)});
        }
        wake_.notify_one();
    }

    // The answer goes to the main loop; the request counts as in flight
    // until its callback has run there.
    void answer(std::function<void()> fn) {
        queue_.post([count = inFlight_, fn = std::move(fn)] {
            // Lowered just before the callback runs, so inFlight() read inside it leaves this
            // request out but counts new ones it sends.
            --*count;
            if (fn) fn();
        });
    }

    void fail(const Job& job, BackendError e) {
        // Copied because the job is gone from the worker before the main loop gets here. An empty
        // Failed is allowed: the answer is still posted, so the count comes down.
        Failed f = job.failed;
        answer([f, e] {
            if (f) f(e);
        });
    }

    httplib::Client* client(std::string& error) {
        // Kept between requests until run() drops it after a failed exchange; only then is the
        // address asked for again.
        if (client_) return client_.get();
        const std::string base = settings_.address ? settings_.address(error) : std::string();
        if (base.empty()) {
            if (error.empty()) error = "no backend address";
            return nullptr;
        }
        client_ = std::make_unique<httplib::Client>(base);
        if (!client_->is_valid()) {
            client_.reset();
            error = "the backend address " + base + " cannot be used";
            return nullptr;
        }
        using namespace std::chrono;
        // httplib takes seconds and microseconds apart: 1500 ms is passed as 1 and 500000.
        auto set = [](auto ms, auto fn) {
            const auto us = duration_cast<microseconds>(ms).count();
            fn(static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000));
        };
        set(settings_.connectTimeout, [&](time_t s, time_t u) { client_->set_connection_timeout(s, u); });
        set(settings_.readTimeout, [&](time_t s, time_t u) { client_->set_read_timeout(s, u); });
        set(settings_.writeTimeout, [&](time_t s, time_t u) { client_->set_write_timeout(s, u); });
        // A connection per request: a fresh connection acknowledges at once,
        // where a kept one waits out the delayed acknowledgement whenever a
        // server sends its headers and its body apart (40 ms a request).
        client_->set_keep_alive(false);
        client_->set_tcp_nodelay(true);
        return client_.get();
    }

    // Each way out posts exactly one outcome, which keeps the in-flight count right; a new early
    // return must do the same.
    void run(const Job& job) {
        std::string error;
        httplib::Client* c = client(error);
        if (!c) return fail(job, networkError(error));
        httplib::Headers headers;
        if (!job.ticket.empty()) headers.emplace("Authorization", "Bearer " + job.ticket);
        {
            // Held only while the title is copied, never during the exchange, so setTitle() and
            // send() do not wait for the network.
            std::lock_guard lock(mutex_);
            if (!title_.empty()) headers.emplace("X-Title-Id", title_);
        }
        httplib::Result res = job.method == std::string("GET")
                                  ? c->Get(job.path.c_str(), headers)
                                  : c->Post(job.path.c_str(), headers, job.body, "application/json");
        if (!res) {
            // No response came at all, so the client is dropped and the next job builds one from a
            // freshly asked address.
            client_.reset();
            return fail(job, networkError(httplib::to_string(res.error())));
        }
        if (res->status < 200 || res->status >= 300) return fail(job, errorOf(res->status, res->body));
        json j = json::parse(res->body, nullptr, false);
        if (j.is_discarded()) return fail(job, malformed("JSON"));
        BackendError bad;
        // The reader only decodes here on the worker; the function it returns calls `done` later.
        // An empty one means that `bad` has been filled in.
        std::function<void()> ok = job.read(j, bad);
        if (!ok) return fail(job, bad);
        answer(std::move(ok));
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // The condition also covers spurious wake-ups and jobs queued while the worker was
                // busy.
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Tested before a job is taken, so closing does not first work through the queue.
                if (stopping_) {
                    // What was never sent fails, so nothing waits for it.
                    for (Job& j : jobs_) fail(j, networkError("the game is closing"));
                    jobs_.clear();
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the mutex released, so callers can queue more during a slow exchange.
            run(job);
        }
    }

    // Must outlive this object, whose worker posts to it up to the join in the destructor.
    MainQueue& queue_;
    HttpBackendSettings settings_;
    std::unique_ptr<httplib::Client> client_;  // the worker's only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::string title_;
    bool stopping_ = false;
    // Shared with the answers waiting on the main loop, which may run after
    // this client is gone.
    std::shared_ptr<std::atomic<size_t>> inFlight_ = std::make_shared<std::atomic<size_t>>(0);
    std::thread worker_;
};

}  // namespace

std::unique_ptr<Backend> createHttpBackend(MainQueue& mainLoop, HttpBackendSettings settings) {
    return std::make_unique<HttpBackend>(mainLoop, std::move(settings));
}

}  // namespace fd
