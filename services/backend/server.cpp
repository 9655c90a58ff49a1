/*
 * Runs the HTTP API over a store. Server::start settles the secret, opens the store, binds the
 * port and starts a thread that listens; stop ends that thread before the state it uses is
 * destroyed. Each route runs inside serve, which turns a handler's result or exception into the
 * response, and all but health and login first call authorize to learn the player from the ticket.
 * Handlers may run at the same time on the library's threads, and share the store, the rate
 * limiter and the cache of leaderboard answers.
 */
#include "services/backend/server.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>
#include <type_traits>

#include "services/backend/leaderboard_cache.hpp"
#include "services/backend/rate_limiter.hpp"
#include "services/backend/requests.hpp"
#include "services/backend/secret_file.hpp"
#include "services/backend/store.hpp"
#include "services/backend/tickets.hpp"

namespace backend {

using nlohmann::json;

namespace {

// Used for refusals that bring no code of their own. A status not listed goes by its class: 503
// gives server_error, 422 gives bad_request.
const char* codeForStatus(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 401: return "unauthorized";
        case 404: return "not_found";
        case 413: return "too_large";
        case 429: return "rate_limited";
        default: return status >= 500 ? "server_error" : "bad_request";
    }
}

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    sendJson(res, status, json{{"error", code}, {"message", message}});
}

// The name must be longer than the tail, so "_verified" alone does not count. For "time4_verified"
// the comparison starts at 14 - 9 = 5.
bool isVerifiedStatistic(const std::string& name) {
    const std::string tail = "_verified";
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// One verifier for the whole program, empty until setDefaultRunVerifier is called. No lock guards
// it, so it has to be installed before a server takes requests.
RunVerifier& installedVerifier() {
    static RunVerifier verifier;
    return verifier;
}

}  // namespace

void setDefaultRunVerifier(RunVerifier verifier) { installedVerifier() = std::move(verifier); }
const RunVerifier& defaultRunVerifier() { return installedVerifier(); }

// All that lives from one start to the next stop. The listening thread and the handlers hold plain
// pointers to this object, so it must stay at one address and the thread must be joined before it
// is destroyed; destroying a std::thread that is still joinable ends the program.
struct Server::Running {
    Running(const Settings& settings, std::string secret, std::unique_ptr<Store> store)
        : settings(settings), secret(secret), tickets(secret), store(std::move(store)),
          limiter(settings.requestsPerMinute) {}

    // A copy of the server's settings, which the handlers read without a lock; they must not
    // change while it runs.
    Settings settings;
    std::string secret;
    Tickets tickets;
    std::unique_ptr<Store> store;
    RateLimiter limiter;
    // Finished leaderboard answers, found by statistic, start, max and the board's version.
    LeaderboardCache boards;
    httplib::Server http;
    std::thread thread;

    // The player of the request's ticket; counts the request against the
    // ticket's rate.
    std::string authorize(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        // A missing header reads as an empty string and fails this comparison too.
        if (header.compare(0, prefix.size(), prefix) != 0) throw ApiError(401, "unauthorized", "a ticket is needed");
        std::string ticket = header.substr(prefix.size());
        // One reading of the clock serves both the expiry check and the limiter.
        int64_t now = unixMillisNow();
        TicketCheck check = tickets.check(ticket, now);
        if (check.result == TicketCheck::Result::Invalid) throw ApiError(401, "unauthorized", "the ticket is not valid");
        // Has its own code so that a client can tell a ticket that has run out, where a new login
        // helps, from one that was never good.
        if (check.result == TicketCheck::Result::Expired) throw ApiError(401, "ticket_expired", "the ticket has expired");
        // Comes after the ticket's check, so only valid tickets get a bucket in the limiter. Each
        // ticket is counted apart, even when one player has several.
        if (!limiter.allow(ticket, now)) throw ApiError(429, "rate_limited", "too many requests: try again later");
        return check.playerId;
    }

    // Runs a handler: its JSON with 200, a refusal as its error, anything
    // else as a server error that tells nothing of the request.
    template <class Handler>
    void serve(const httplib::Request& req, httplib::Response& res, Handler&& handler) {
        try {
            auto answer = handler();
            // The leaderboard handler returns its answer as finished JSON text, which is sent as
            // it is; other handlers return a json value that still has to be written out. A
            // handler must not return a null pointer here.
            if constexpr (std::is_same_v<decltype(answer), std::shared_ptr<const std::string>>) {
                res.status = 200;
                res.set_content(*answer, "application/json");
            } else {
                sendJson(res, 200, answer);
            }
        } catch (const ApiError& e) {
            sendError(res, e.status, e.code, e.what());
        } catch (const std::exception& e) {
            // The cause goes to the server's log only; the client gets a fixed text.
            std::fprintf(stderr, "backend: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), e.what());
            sendError(res, 500, "server_error", "the server could not answer");
        }
    }

    void routes() {
        // Needs no ticket and does not touch the store, so it tells only that the server answers.
        http.Get("/v1/health", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [] { return json{{"ok", true}}; });
        });
        http.Get("/v1/hello", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                // Called for its check alone: the route lets a client test its ticket, and the
                // request still counts against the rate.
                authorize(req);
                return json{{"hello", true}};
            });
        });
        http.Post("/v1/login", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] { return login(parseObject(req.body)); });
        });
        // Takes a value on the player's word, so only the statistic's range guards it.
        http.Post("/v1/statistics", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                json body = parseObject(req.body);
                std::string statistic = stringField(body, "statistic");
                int64_t value = integerField(body, "value");
                const StatisticRule& rule = statisticRule(statistic);
                // statisticRule knows the checked lists as well, so without this line a player
                // could write a checked time directly.
                if (isVerifiedStatistic(statistic)) throw invalidValue("a checked time comes only from its run");
                if (value < rule.lowest || value > rule.highest) {
                    throw invalidValue("the value is outside what a ride can give");
                }
                store->submitStatistic(statistic, player, value);
                return json::object();
            });
        });
        // Stores a time only after the run's replay gave it. The verifier names the statistic and
        // the value, and the client's own value serves just as a cross-check.
        http.Post("/v1/verified_runs", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                json body = parseObject(req.body);
                const std::string run = stringField(body, "run");
                const int64_t claimed = integerField(body, "value");
                // The verifier in the settings goes before the program's default one; with
                // neither, the route answers 501.
                const RunVerifier& verify = settings.verifyRun ? settings.verifyRun : defaultRunVerifier();
                if (!verify) throw ApiError(501, "not_supported", "this server does not check runs");
                RunVerdict verdict;
                std::string why;
                // The verifier's reason goes to the client as the error's text.
                if (!verify(run, verdict, why)) throw ApiError(422, "invalid_run", why);
                // The match must be exact. A difference means that client and server disagree
                // about the run, so nothing is stored.
                if (verdict.value != claimed)
                    throw ApiError(409, "time_mismatch", "the run's replay gives " + std::to_string(verdict.value) +
                                                             ", not " + std::to_string(claimed));
                // A verdict for "time4" goes to "time4_verified". One for "manual" is refused
                // below, since no checked list has that name.
                const std::string listed = verdict.statistic + "_verified";
                const StatisticRule& rule = statisticRule(listed);
                if (verdict.value < rule.lowest || verdict.value > rule.highest)
                    throw invalidValue("the value is outside what a ride can give");
                store->submitStatistic(listed, player, verdict.value);
                return json{{"statistic", listed}, {"value", verdict.value}};
            });
        });
        http.Post("/v1/display_name", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                std::string name = checkedDisplayName(parseObject(req.body));
                // The name is checked in full before the store sees it, and the answer repeats the
                // stored text.
                store->setDisplayName(player, name);
                return json{{"display_name", name}};
            });
        });
        http.Get("/v1/leaderboard", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] { return leaderboard(req); });
        });
        http.Post("/v1/user_data", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                auto data = checkedUserData(parseObject(req.body));
                // checkedUserData bounds one request, while the store bounds what the player holds
                // in total: a request of 10 keys may pass the first check and still be refused
                // here.
                if (!store->setUserData(player, data, Limits::kMaxUserDataKeys)) {
                    throw invalidValue("a player keeps at most " + std::to_string(Limits::kMaxUserDataKeys) + " keys");
                }
                return json::object();
            });
        });
        http.Get("/v1/user_data", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                std::vector<std::string> keys;
                // Without the parameter the store gets an empty list. A parameter that is present
                // but empty is refused by checkedKeyList.
                if (req.has_param("keys")) keys = checkedKeyList(req.get_param_value("keys"));
                // Starts as an object, so that a player without data gets {} and not null.
                json data = json::object();
                for (const auto& [key, value] : store->userData(player, keys)) data[key] = value;
                return json{{"data", data}};
            });
        });
        http.Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res, [&] {
                std::string player = authorize(req);
                // The clock is in milliseconds and event times are in seconds, hence the division.
                auto events = checkedEvents(parseObject(req.body), unixMillisNow() / 1000);
                store->addEvents(player, events);
                return json{{"accepted", events.size()}};
            });
        });
        // Anything else, and the library's own refusals (a body over the
        // limit, an unknown path), answer in the API's error form.
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // The library also calls this for errors that serve has already answered; their body
            // is there and must be kept.
            if (!res.body.empty()) return;
            const char* code = codeForStatus(res.status);
            std::string message = res.status == 413 ? "the request body is too large"
                                  : res.status == 404 ? "no such operation"
                                                      : "the request was refused";
            // A known path asked with the wrong method is reported like an unknown one.
            if (res.status == 404 || res.status == 405) code = "not_found";
            sendError(res, res.status, code, message);
        });
        // Catches what gets past serve, such as a thrown value that is not a std::exception.
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            sendError(res, 500, "server_error", "the server could not answer");
        });
    }

    // Exchanges a custom identifier for a ticket, so it runs without one. The store is given the
    // identifier's hash under the server's secret, which is why servers that share a database must
    // share the secret: another secret would give another hash and not find the account.
    json login(const json& body) {
        std::string customId = stringField(body, "custom_id");
        bool create = boolField(body, "create_account", false);
        if (customId.empty() || customId.size() > Limits::kMaxCustomId) {
            throw invalidValue("the custom identifier must have 1 to 256 bytes");
        }
        // Empty when the identifier is unknown and the request did not ask for an account;
        // create_account is false unless sent.
        auto result = store->login(identifierHash(secret, customId), create);
        if (!result) throw ApiError(404, "not_found", "no account has this identifier");
        // Widened before the multiplication: 30 days are 2'592'000 s, and as milliseconds they no
        // longer fit in 32 bits.
        int64_t expires = unixMillisNow() + int64_t{settings.ticketSeconds} * 1000;
        return json{{"ticket", tickets.issue(result->account.playerId, expires)},
                    {"expires_in", settings.ticketSeconds},
                    {"player_id", result->account.playerId},
                    {"display_name", result->account.displayName},
                    {"newly_created", result->newlyCreated}};
    }

    // One board read is the version's key lookup when the answer at that
    // version is at hand, else the snapshot of version and rows.
    std::shared_ptr<const std::string> leaderboard(const httplib::Request& req) {
        authorize(req);
        if (!req.has_param("statistic")) throw badRequest("\"statistic\" is needed");
        std::string statistic = req.get_param_value("statistic");
        // Called only for its exception: an unknown statistic is refused before the cache or the
        // store is asked.
        statisticRule(statistic);
        // Absent parameters give the first 100 rows: start 0 and max 100.
        int start = queryInteger(req.get_param_value("start"), req.has_param("start"), 0, 0,
                                 Limits::kMaxLeaderboardStart, "start");
        int max = queryInteger(req.get_param_value("max"), req.has_param("max"), Limits::kMaxLeaderboardRows, 1,
                               Limits::kMaxLeaderboardRows, "max");
        if (auto cached = boards.find(statistic, start, max, store->leaderboardVersion(statistic))) return cached;
        Leaderboard board = store->leaderboard(statistic, start, max);
        json entries = json::array();
        for (const auto& entry : board.entries) {
            entries.push_back(json{{"position", entry.position},
                                   {"player_id", entry.playerId},
                                   {"display_name", entry.displayName},
                                   {"value", entry.value}});
        }
        auto body = std::make_shared<const std::string>(json{{"version", board.version}, {"entries", entries}}.dump());
        // Filed under the version that came with the rows, not the one looked up above. A new
        // value may arrive between the two reads, and rows filed under the wrong version would be
        // served as current.
        boards.put(statistic, start, max, board.version, body);
        return body;
    }
};

Server::Server(Settings settings) : settings_(std::move(settings)) {}

Server::~Server() { stop(); }

// Returns false with error_ set on failure, and running_ is then still empty, so start may be
// called again. A second call while running changes nothing.
bool Server::start() {
    if (running_) return true;
    error_.clear();
    std::string secret = settings_.hashSecret;
    if (secret.empty()) {
        // Embedded in the game, the server keeps its own secret beside its
        // database; a shared PostgreSQL needs the one secret of all its
        // servers, so there it must be given.
        if (!settings_.postgresUrl.empty() || settings_.sqlitePath.empty()) {
            // The message is for both cases: a shared database, and no SQLite path to keep a
            // secret beside.
            error_ = "no identifier secret is set";
            return false;
        }
        if (!loadOrCreateSecret(secretPathFor(settings_.sqlitePath), secret, error_)) return false;
    } else if (secret.size() < kMinSecretLength) {
        error_ = "the identifier secret is shorter than " + std::to_string(kMinSecretLength) + " characters";
        return false;
    }
    // Refused here because RateLimiter would quietly raise a rate of 0 to 1, and a lifetime of 0
    // would issue tickets that have already run out.
    if (settings_.ticketSeconds <= 0 || settings_.requestsPerMinute <= 0) {
        error_ = "the ticket lifetime and the request rate must be above 0";
        return false;
    }
    std::unique_ptr<Store> store;
    // openStore reports failure by exception, while start reports it through error_.
    try {
        store = openStore(settings_.sqlitePath, settings_.postgresUrl);
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    auto running = std::make_unique<Running>(settings_, secret, std::move(store));
    running->routes();
    // A larger body is refused by the library with 413, which the error handler puts in the API's
    // form.
    running->http.set_payload_max_length(Limits::kMaxBody);
    // Answers go out in two writes (head, body): without this the second
    // waits for the client's delayed ACK, some 40 ms a request.
    running->http.set_tcp_nodelay(true);
    int port = settings_.port;
    // Port 0 lets the system choose a free one, which port() then gives. Binding happens here,
    // before the thread starts, so that a port in use is reported by start itself.
    if (port == 0) {
        port = running->http.bind_to_any_port(settings_.host);
        if (port < 0) {
            error_ = "cannot bind " + settings_.host;
            return false;
        }
    } else if (!running->http.bind_to_port(settings_.host, port)) {
        error_ = "cannot bind " + settings_.host + ":" + std::to_string(port);
        return false;
    }
    port_ = port;
    // The thread gets the object's plain address, which stays the same when the unique_ptr is
    // moved into running_ below.
    Running* r = running.get();
    running->thread = std::thread([r] { r->http.listen_after_bind(); });
    // stop() reaches the loop only once it runs: wait for it (briefly).
    for (int i = 0; i < 2000 && !r->http.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running_ = std::move(running);
    return true;
}

int Server::port() const { return port_; }

// The order is fixed: stopping makes the listening call return, the join waits for that, and only
// then may the state go. Calling it again, or from the destructor after a stop, does nothing.
void Server::stop() {
    if (!running_) return;
    running_->http.stop();
    if (running_->thread.joinable()) running_->thread.join();
    running_.reset();
}

const std::string& Server::error() const { return error_; }

}  // namespace backend
