// An in-process backend for unit tests: accounts by custom identifier,
// best-value statistics, display names and user data, answering through the
// runtime's main queue like the real client. A test can hold the answers
// back (latency: they wait until released), make the next call of an
// operation fail, and read what was sent.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/main_queue.hpp"
#include "platform/backend.hpp"

namespace fdtest {

// Answers backend calls from in-memory accounts, so client code can be tested without a server. A
// call is logged in `calls` at once, then its work goes through `answer`, which runs it
// immediately or keeps it in `held_` until `release`. Account state is read and changed only when
// that work runs, and the callback is then posted to the main queue rather than called directly.
// `login` must come first for the calls that act on an account, because they find it through the
// ticket it hands out.
class FakeBackend final : public fd::Backend {
public:
    explicit FakeBackend(fd::MainQueue& q) : queue_(q) {}

    struct Account {
        std::string id, displayName;
        std::map<std::string, int64_t> stats;
        UserData data;
    };

    // --- what a test sets ----------------------------------------------
    // The next call of `op` ("login", "statistics", "display_name",
    // "leaderboard", "user_data_set", "user_data_get", "events",
    // "verified_run") fails.
    void failNext(const std::string& op, std::string code = "server_error", int status = 500) {
        // One failure is kept per operation, so a second call before the first is used replaces
        // it.
        failures_[op] = {status, std::move(code), "injected failure"};
    }
    // Answers wait until released (or posted in order when released).
    bool holdAnswers = false;
    void release() {
        // The list is emptied before the answers run, so `inFlight` does not count one both as
        // held and as queued. `holdAnswers` is left as it is: while it stays true, later calls are
        // held again.
        auto held = std::move(held_);
        held_.clear();
        for (auto& h : held) h();
    }
    // Extra rows other players hold on a statistic.
    void addOther(const std::string& statistic, const std::string& name, int64_t value) {
        // The map's size makes the key, so each call adds a new row even for a repeated name. The
        // account's `id` stays empty, and so does the id in its leaderboard entry.
        Account& a = accounts_["other" + std::to_string(accounts_.size())];
        a.displayName = name;
        a.stats[statistic] = value;
        order_.push_back(&a);
    }
    // Replaces the whole data map and creates the account if needed, but does not put it in
    // `order_`; a later login does that.
    void setUserData(const std::string& customId, UserData d) { accounts_[customId].data = std::move(d); }

    // --- what a test reads ----------------------------------------------
    std::vector<std::string> calls;  // "login ID", "statistics time4 -666000", ...
    std::vector<fd::AnalyticsEvent> events;
    std::string title;
    const Account* account(const std::string& id) const {
        auto it = accounts_.find(id);
        return it == accounts_.end() ? nullptr : &it->second;
    }
    size_t accountCount() const { return accounts_.size(); }

    // --- Backend ----------------------------------------------------------
    void setTitle(std::string t) override { title = std::move(t); }
    void login(const std::string& id, bool create, Done<fd::BackendLogin> done, Failed failed) override {
        calls.push_back("login " + id);
        answer("login", failed, [this, id, create, done] {
            // Returning false before anything is posted makes `answer` send the 404 instead.
            if (!accounts_.count(id) && !create) return false;
            Account& a = accounts_[id];
            // `setUserData` may already have created the entry, so a first login is recognised by
            // the empty id and not by a missing key.
            if (a.id.empty()) {
                a.id = id;
                order_.push_back(&a);
            }
            fd::BackendLogin l;
            l.ticket = "ticket:" + id;
            l.playerId = id;
            l.displayName = a.displayName;
            queue_.post([done, l] { done(l); });
            return true;
        });
    }
    void updateStatistic(const std::string& ticket, const std::string& s, int32_t v, Done<Nothing> done,
                         Failed failed) override {
        calls.push_back("statistics " + s + " " + std::to_string(v));
        answer("statistics", failed, [this, ticket, s, v, done] {
            Account& a = byTicket(ticket);
            // Looked up with `find` because `[]` would insert 0, and a negative score could then
            // never count as better. With -666000 stored, -600000 replaces it and -700000 does
            // not.
            auto it = a.stats.find(s);
            if (it == a.stats.end() || v > it->second) a.stats[s] = v;
            queue_.post([done] { done(Nothing{}); });
            return true;
        });
    }
    // The fake replays nothing: a run it is sent counts as the claimed
    // time of `verifiedStatistic` + "_verified".
    std::string verifiedStatistic = "time8";
    std::vector<std::string> verifiedRuns;  // the run texts sent
    void submitVerifiedRun(const std::string& ticket, const std::string& run, int32_t v, Done<fd::VerifiedRun> done,
                           Failed failed) override {
        calls.push_back("verified_run " + std::to_string(v));
        verifiedRuns.push_back(run);
        answer("verified_run", failed, [this, ticket, v, done] {
            const std::string listed = verifiedStatistic + "_verified";
            Account& a = byTicket(ticket);
            auto it = a.stats.find(listed);
            if (it == a.stats.end() || v > it->second) a.stats[listed] = v;
            // The reply carries the submitted value even when the stored best is higher: with
            // -60000 stored, a run of -65000 leaves the table alone but is answered with -65000.
            queue_.post([done, listed, v] { done(fd::VerifiedRun{listed, v}); });
            return true;
        });
    }
    void updateDisplayName(const std::string& ticket, const std::string& name, Done<std::string> done,
                           Failed failed) override {
        calls.push_back("display_name " + name);
        answer("display_name", failed, [this, ticket, name, done] {
            byTicket(ticket).displayName = name;
            queue_.post([done, name] { done(name); });
            return true;
        });
    }
    void leaderboard(const std::string&, const std::string& s, int start, int max, Done<fd::Leaderboard> done,
                     Failed failed) override {
        calls.push_back("leaderboard " + s);
        answer("leaderboard", failed, [this, s, start, max, done] {
            std::vector<const Account*> ranked;
            for (const Account* a : order_)
                if (a->stats.count(s)) ranked.push_back(a);
            // Highest value first; the stable sort leaves ties in the order the accounts joined
            // `order_`.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [&](const Account* x, const Account* y) { return x->stats.at(s) > y->stats.at(s); });
            fd::Leaderboard board;
            board.version = 7;
            // Positions count from 0 over the whole ranking. With values 50, 40, 40, 30, a start
            // of 1 and a max of 2 give positions 1 and 2, the two 40s. A start past the end gives
            // an empty board.
            for (int i = start; i < int(ranked.size()) && i < start + max; ++i)
                board.entries.push_back({i, ranked[i]->id, ranked[i]->displayName, ranked[i]->stats.at(s)});
            queue_.post([done, board] { done(board); });
            return true;
        });
    }
    void updateUserData(const std::string& ticket, const UserData& d, Done<Nothing> done, Failed failed) override {
        calls.push_back("user_data_set");
        answer("user_data_set", failed, [this, ticket, d, done] {
            // Merges key by key, so stored keys that are not sent keep their values.
            for (const auto& [k, v] : d) byTicket(ticket).data[k] = v;
            queue_.post([done] { done(Nothing{}); });
            return true;
        });
    }
    void userData(const std::string& ticket, const std::vector<std::string>&, Done<UserData> done,
                  Failed failed) override {
        calls.push_back("user_data_get");
        answer("user_data_get", failed, [this, ticket, done] {
            // The requested keys are ignored and the whole map is copied, as it stands when the
            // answer runs.
            UserData d = byTicket(ticket).data;
            queue_.post([done, d] { done(d); });
            return true;
        });
    }
    void sendEvents(const std::string&, const std::vector<fd::AnalyticsEvent>& e, Done<int> done,
                    Failed failed) override {
        calls.push_back("events " + std::to_string(e.size()));
        answer("events", failed, [this, e, done] {
            // Reached only on success: a batch that fails shows up in `calls` but not here.
            events.insert(events.end(), e.begin(), e.end());
            const int n = int(e.size());
            queue_.post([done, n] { done(n); });
            return true;
        });
    }
    size_t inFlight() const override { return held_.size() + queue_.queued(); }

private:
    // Drops the 7 characters of "ticket:", so "ticket:abc" finds "abc". An unknown id would create
    // an empty account that is on no leaderboard.
    Account& byTicket(const std::string& ticket) { return accounts_[ticket.substr(7)]; }
    // Runs `ok` (which posts the success) now or when released; an injected
    // failure or a false `ok` posts the failure instead.
    void answer(const std::string& op, Failed failed, std::function<bool()> ok) {
        // Each `expect` is matched by exactly one post later, either the success inside `ok` or
        // one of the two failures below.
        queue_.expect();
        auto run = [this, op, failed, ok] {
            // Checked when the answer runs, so a failure set while a call is held still hits it.
            // `ok` is then skipped and the accounts stay unchanged.
            auto f = failures_.find(op);
            if (f != failures_.end()) {
                fd::BackendError e = f->second;
                failures_.erase(f);
                queue_.post([failed, e] { failed(e); });
            } else if (!ok()) {
                fd::BackendError e{404, "not_found", "no such account"};
                queue_.post([failed, e] { failed(e); });
            }
        };
        if (holdAnswers) held_.push_back([run] { run(); });
        else run();
    }

    fd::MainQueue& queue_;
    std::map<std::string, Account> accounts_;
    // Points into `accounts_`, which works because map entries do not move when others are added
    // and none are erased here.
    std::vector<Account*> order_;
    std::map<std::string, fd::BackendError> failures_;
    std::deque<std::function<void()>> held_;
};

}  // namespace fdtest
