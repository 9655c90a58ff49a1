// The backend's HTTP operations on both storage engines: logins and
// tickets, rankings, user data, events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend/requests.hpp"
#include "services/backend/tickets.hpp"
#include "tests/services/backend/api_fixture.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

// Adds nothing to the fixture. It gives the suite its name, and the instantiation at the end runs
// each test once per storage engine.
class BackendApi : public BackendOnEngine {};

TEST_P(BackendApi, LoginCreatesTheAccountOnceAndFindsItAgain) {
    // A fixed ticket life gives expires_in a known value to compare with.
    startServer([](backend::Settings& s) { s.ticketSeconds = 900; });
    // Without create_account an unknown id is refused and no account is left behind, which the
    // next login proves by reporting newly_created.
    Reply unknown = client->post("/v1/login", json{{"custom_id", "install-1"}, {"create_account", false}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body["error"], "not_found");

    Reply first = client->post("/v1/login", json{{"custom_id", "install-1"}, {"create_account", true}});
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_TRUE(first.body["newly_created"].get<bool>());
    EXPECT_EQ(first.body["expires_in"], 900);
    EXPECT_EQ(first.body["display_name"], "");
    std::string player = first.body["player_id"];

    Reply named = client->post("/v1/display_name", json{{"display_name", "Bomber4711"}},
                               first.body["ticket"].get<std::string>());
    ASSERT_EQ(named.status, 200) << named.body.dump();
    EXPECT_EQ(named.body["display_name"], "Bomber4711");

    // Once the account exists the create flag makes no difference: both logins find the same
    // player and name, and each hands out a ticket that differs from the first.
    for (bool create : {true, false}) {
        Reply again = client->post("/v1/login", json{{"custom_id", "install-1"}, {"create_account", create}});
        ASSERT_EQ(again.status, 200);
        EXPECT_FALSE(again.body["newly_created"].get<bool>());
        EXPECT_EQ(again.body["player_id"], player);
        EXPECT_EQ(again.body["display_name"], "Bomber4711");
        EXPECT_NE(again.body["ticket"], first.body["ticket"]);
    }
    // Two installations whose players chose one name keep two accounts.
    Reply other = client->post("/v1/login", json{{"custom_id", "install-2"}, {"create_account", true}});
    // Accounts are told apart by custom_id alone, so a second installation gets a new player.
    EXPECT_NE(other.body["player_id"], player);
    EXPECT_TRUE(other.body["newly_created"].get<bool>());
}

TEST_P(BackendApi, EveryOperationButLoginAndHealthNeedsAValidUnexpiredTicket) {
    startServer();
    std::string good = client->login("ticket-owner");
    ASSERT_FALSE(good.empty());
    // A ticket starts with the player id, up to the first dot.
    std::string player = good.substr(0, good.find('.'));
    // Signs with the same secret that settingsFor gives the server, so the test can issue tickets
    // the server accepts as its own.
    backend::Tickets ours(kSecret);
    backend::Tickets theirs("another-secret-0123456789");
    int64_t now = backend::unixMillisNow();
    std::string tampered = good;
    // Changes the first character of the player id and leaves the signature as it was. The choice
    // between 'a' and 'b' makes sure that the character really changes.
    tampered[0] = tampered[0] == 'a' ? 'b' : 'a';

    struct TicketCase {
        const char* what;
        std::string ticket;
        const char* code;
    };
    // Each ticket is wrong in one way only. The one with the other secret would run for another 60
    // s, and the expired one has the right signature but ended 1 ms ago, which is why it alone
    // gets a code of its own.
    const std::vector<TicketCase> tickets = {
        {"none", "", "unauthorized"},
        {"not a ticket", "nonsense", "unauthorized"},
        {"another player's id on a good signature", tampered, "unauthorized"},
        {"signed with another secret", theirs.issue(player, now + 60'000), "unauthorized"},
        {"expired", ours.issue(player, now - 1), "ticket_expired"},
    };
    struct Operation {
        bool post;
        const char* path;
        json body;
    };
    // Every request here is valid in itself, so the ticket alone decides between 401 and 200. The
    // GET entries carry a null body that is not sent.
    const std::vector<Operation> operations = {
        {true, "/v1/statistics", json{{"statistic", "time4"}, {"value", -12000}}},
        {true, "/v1/display_name", json{{"display_name", "Someone"}}},
        {false, "/v1/leaderboard?statistic=time4&start=0&max=100", nullptr},
        {true, "/v1/user_data", json{{"data", {{"coins", "1"}}}}},
        {false, "/v1/user_data?keys=coins", nullptr},
        {true, "/v1/events", json{{"events", json::array()}}},
        {false, "/v1/hello", nullptr},
    };
    for (const auto& op : operations) {
        for (const auto& t : tickets) {
            Reply reply = op.post ? client->post(op.path, op.body, t.ticket) : client->get(op.path, t.ticket);
            EXPECT_EQ(reply.status, 401) << op.path << " with " << t.what;
            EXPECT_EQ(reply.body.value("error", ""), t.code) << op.path << " with " << t.what;
        }
        // The same request with the good ticket must pass, which shows that the refusals above
        // came from the ticket and not from the request.
        Reply reply = op.post ? client->post(op.path, op.body, good) : client->get(op.path, good);
        EXPECT_EQ(reply.status, 200) << op.path << ": " << reply.body.dump();
    }
    // Sent without a ticket, as health must answer anyone.
    Reply health = client->get("/v1/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, (json{{"ok", true}}));
    // Nothing sent with a bad ticket was kept: only the good ticket's entry.
    EXPECT_EQ(storeView().leaderboard("time4", 0, 100).entries.size(), 1u);
}

TEST_P(BackendApi, RefusedInputsAnswerTheirErrorAndStoreNothing) {
    startServer();
    std::string ticket = client->login("careful-player");
    // 70 KiB of blanks is not JSON either, but the cases expect 413 and not 400, so the size has
    // to be checked before the body is parsed.
    const std::string bigBody(70 * 1024, ' ');
    std::string tooManyEvents;
    {
        json events = json::array();
        // Each event is valid by itself, so only their number can be the reason for the refusal.
        for (int i = 0; i < 101; ++i) events.push_back(json{{"name", "restart"}, {"time", 1'766'620'000}});
        tooManyEvents = json{{"events", events}}.dump();
    }
    std::string tooManyKeys;
    {
        json data = json::object();
        // Short valid keys and values, so that again only the count of 65 is wrong.
        for (int i = 0; i < 65; ++i) data["k" + std::to_string(i)] = "v";
        tooManyKeys = json{{"data", data}}.dump();
    }
    // Event times are in seconds, hence the division. Three days are added to the present, so the
    // case stays in the future whenever the test runs.
    const int64_t farFuture = backend::unixMillisNow() / 1000 + 3 * 86400;
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"/v1/login", "{\"custom_id\": \"x\",", 400, "bad_request"},
        {"/v1/login", "[\"custom_id\"]", 400, "bad_request"},
        {"/v1/login", R"({"custom_id": 12, "create_account": true})", 400, "bad_request"},
        {"/v1/login", R"({"custom_id": "abc", "create_account": "yes"})", 400, "bad_request"},
        {"/v1/login", R"({"custom_id": "", "create_account": true})", 400, "invalid_value"},
        {"/v1/login", json{{"custom_id", std::string(257, 'a')}, {"create_account", true}}.dump(), 400,
         "invalid_value"},
        {"/v1/login", bigBody, 413, "too_large"},
        {"/v1/statistics", R"({"statistic": "time5", "value": -12000})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "time4", "value": -12000.5})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistic": "time4", "value": "-12000"})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistic": "time4", "value": true})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistic": "time4"})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistic": 4, "value": -12000})", 400, "bad_request"},
        // Faster than any moped runs, a positive time, and a wrong sign.
        {"/v1/statistics", R"({"statistic": "time4", "value": -2999})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "time8", "value": -1999})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "manual", "value": 12000})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "time4", "value": -3600001})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "howmanyonlinewins", "value": -1})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "howmanyonlinewins", "value": 1000001})", 400, "invalid_value"},
        {"/v1/statistics", R"({"statistic": "time4", "value": 99999999999999999999})", 400, "bad_request"},
        {"/v1/statistics", bigBody, 413, "too_large"},
        // Text that is not UTF-8 is not JSON either.
        {"/v1/display_name", "{\"display_name\": \"\xff\xfe\"}", 400, "bad_request"},
        {"/v1/display_name", "{\"display_name\": \"\xc0\xaf\"}", 400, "bad_request"},
        {"/v1/display_name", R"({"display_name": "\ud800"})", 400, "bad_request"},
        {"/v1/display_name", R"({"display_name": "nul\u0000"})", 400, "invalid_value"},
        {"/v1/display_name", R"({"display_name": "abcdefghijklmnopqrstuvwxyz"})", 400, "invalid_value"},
        {"/v1/display_name", R"({"display_name": ""})", 400, "invalid_value"},
        {"/v1/display_name", R"({"display_name": "tab\there"})", 400, "invalid_value"},
        {"/v1/display_name", R"({"display_name": 25})", 400, "bad_request"},
        {"/v1/user_data", R"({"data": "coins=5"})", 400, "bad_request"},
        {"/v1/user_data", R"({"data": {"coins": 5000}})", 400, "bad_request"},
        {"/v1/user_data", R"({"data": {"two words": "x"}})", 400, "invalid_value"},
        {"/v1/user_data", json{{"data", {{"coins", std::string(4097, '1')}}}}.dump(), 400, "invalid_value"},
        {"/v1/user_data", tooManyKeys, 400, "invalid_value"},
        {"/v1/events", R"({"events": {"name": "restart"}})", 400, "bad_request"},
        {"/v1/events", R"({"events": [{"time": 1766620000}]})", 400, "bad_request"},
        {"/v1/events", R"({"events": [{"name": "restart", "time": "today"}]})", 400, "bad_request"},
        {"/v1/events", R"({"events": [{"name": "restart", "time": 1000}]})", 400, "invalid_value"},
        {"/v1/events", "{\"events\": [{\"name\": \"restart\", \"time\": " + std::to_string(farFuture) + "}]}", 400,
         "invalid_value"},
        {"/v1/events", R"({"events": [{"name": "re start", "time": 1766620000}]})", 400, "invalid_value"},
        {"/v1/events", R"({"events": [{"name": "tracks", "time": 1766620000, "params": {"track": [1]}}]})", 400,
         "bad_request"},
        // One bad event refuses the whole batch.
        {"/v1/events",
         R"({"events": [{"name": "restart", "time": 1766620000}, {"name": "tracks", "time": 1766620000, "params": []}]})",
         400, "bad_request"},
        {"/v1/events", tooManyEvents, 400, "invalid_value"},
    };
    // All cases go out with a valid ticket, so the error comes from the body. The body is cut to
    // 120 characters in the failure text because some are very long.
    for (const auto& c : cases) {
        Reply reply = client->post(c.path, c.body, ticket);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.substr(0, 120);
        EXPECT_EQ(reply.body.value("error", ""), c.code) << c.path << " " << c.body.substr(0, 120);
        EXPECT_TRUE(reply.body.contains("message")) << c.path;
    }
    // The same split holds for queries: a missing statistic or a max that is not a number is
    // bad_request, a number outside the range is invalid_value. The blank key between two commas
    // is refused and not skipped.
    const std::vector<std::pair<std::string, const char*>> queries = {
        {"/v1/leaderboard", "bad_request"},
        {"/v1/leaderboard?statistic=time5", "invalid_value"},
        {"/v1/leaderboard?statistic=time4&max=101", "invalid_value"},
        {"/v1/leaderboard?statistic=time4&max=0", "invalid_value"},
        {"/v1/leaderboard?statistic=time4&start=-1", "invalid_value"},
        {"/v1/leaderboard?statistic=time4&max=ten", "bad_request"},
        {"/v1/user_data?keys=coins,,name", "invalid_value"},
    };
    for (const auto& [path, code] : queries) {
        Reply reply = client->get(path, ticket);
        EXPECT_EQ(reply.status, 400) << path;
        EXPECT_EQ(reply.body.value("error", ""), code) << path;
    }
    // The ticket is valid, so an unknown path is told apart from a missing login.
    Reply unknown = client->get("/v1/nothing", ticket);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body.value("error", ""), "not_found");

    // Looks into the database through the second handle and not through the API, so that anything
    // a refused request had written would show.
    for (const auto& rule : backend::statisticRules()) {
        EXPECT_TRUE(storeView().leaderboard(rule.name, 0, 100).entries.empty()) << rule.name;
    }
    EXPECT_TRUE(storeView().userData(ticket.substr(0, ticket.find('.')), {}).empty());
    // This also covers the batch with one bad event: its valid first event must not have been
    // stored.
    EXPECT_TRUE(storeView().eventCounts().empty());
    // The name is still empty, so none of the refused names was taken.
    Reply login = client->post("/v1/login", json{{"custom_id", "careful-player"}, {"create_account", false}});
    EXPECT_EQ(login.body["display_name"], "");
}

TEST_P(BackendApi, ValuesAtTheEdgesOfWhatARideGivesAreKept) {
    startServer();
    struct Case {
        const char* statistic;
        int64_t value;
    };
    // A new player's 666 s, a 9.876 s quarter, and each range's ends.
    const std::vector<Case> cases = {
        {"time4", -666'000}, {"time4", -9'876},      {"time4", -3'000},    {"time4", -3'600'000},
        {"time8", -3'600'000},
        {"time8", -2'000},   {"manual", -3'600'000}, {"manual", -3'000},   {"howmanyonlinewins", 0},
        {"howmanyonlinewins", 1'000'000},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A player of its own for each, so each value is that player's best.
        std::string ticket = client->login("edge-" + std::to_string(i));
        Reply reply = client->post("/v1/statistics", json{{"statistic", cases[i].statistic}, {"value", cases[i].value}},
                                   ticket);
        EXPECT_EQ(reply.status, 200) << cases[i].statistic << " " << cases[i].value << ": " << reply.body.dump();
    }
    // Each list must hold one entry per case: four for time4 and two for each of the others.
    for (const auto& rule : backend::statisticRules()) {
        auto board = storeView().leaderboard(rule.name, 0, 100);
        size_t expected = 0;
        for (const auto& c : cases) expected += std::string(c.statistic) == rule.name ? 1 : 0;
        EXPECT_EQ(board.entries.size(), expected) << rule.name;
        // Stops before front() and back() are used on an empty list. It also means that a rule
        // added to statisticRules needs cases for both of its ends above.
        ASSERT_FALSE(board.entries.empty());
        // Times are negative, so the highest value is the shortest time: for time4 the front is
        // -3000 and the back is -3600000.
        EXPECT_EQ(board.entries.front().value, rule.highest) << rule.name;
        EXPECT_EQ(board.entries.back().value, rule.lowest) << rule.name;
    }
}

// Times are sent as negative milliseconds, so one order, highest first, puts both the fastest time
// and the most wins on top.
TEST_P(BackendApi, LeaderboardRanksHighestFirstWithTiesInTheOrderReached) {
    startServer();
    struct Player {
        std::string name;
        std::string ticket;
    };
    std::vector<Player> players;
    for (const char* name : {"Ann", "Ben", "Cid", "Dan"}) {
        std::string ticket = client->login(std::string("install-") + name);
        ASSERT_EQ(client->post("/v1/display_name", json{{"display_name", name}}, ticket).status, 200);
        players.push_back({name, ticket});
    }
    // The answer is an empty object whether or not the value was a new best, so callers learn the
    // effect only from the board. A failed ASSERT leaves this lambda but not the test.
    auto submit = [&](int who, const char* statistic, int64_t value) {
        Reply reply = client->post("/v1/statistics", json{{"statistic", statistic}, {"value", value}},
                                   players[who].ticket);
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
        EXPECT_EQ(reply.body, json::object());
    };
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Every board is
    // read with Ann's ticket, which shows that a list is not limited to the asking player.
    auto board = [&](const std::string& query) {
        Reply reply = client->get("/v1/leaderboard?" + query, players[0].ticket);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return reply.body;
    };
    auto names = [](const json& body) {
        std::vector<std::string> out;
        for (const auto& entry : body["entries"]) out.push_back(entry["display_name"]);
        return out;
    };
    using Names = std::vector<std::string>;

    submit(0, "time4", -10'000);   // Ann 10.000 s
    submit(1, "time4", -9'000);    // Ben 9.000 s
    submit(2, "time4", -10'000);   // Cid ties with Ann, later
    submit(3, "time4", -9'500);    // Dan
    json first = board("statistic=time4&start=0&max=100");
    // -9000 is above -9500, which is above -10000. Ann and Cid share the last value, and she comes
    // first because she reached it first.
    EXPECT_EQ(names(first), (Names{"Ben", "Dan", "Ann", "Cid"}));
    EXPECT_EQ(first["entries"][0]["value"], -9'000);
    // Positions count from 0, so the fourth entry has position 3.
    EXPECT_EQ(first["entries"][3]["position"], 3);

    // A worse time and an equal one change nothing, not even the version.
    submit(0, "time4", -11'000);
    submit(2, "time4", -10'000);
    json same = board("statistic=time4&start=0&max=100");
    // Compares the whole answer, version included.
    EXPECT_EQ(same, first);

    // Cid reaches Dan's time after him and stays behind him.
    submit(2, "time4", -9'500);
    // Leaving out start and max still gives the list from the top.
    json moved = board("statistic=time4");
    EXPECT_EQ(names(moved), (Names{"Ben", "Dan", "Cid", "Ann"}));
    // A new best does raise the version, unlike the two submissions before it.
    EXPECT_GT(moved["version"].get<int64_t>(), first["version"].get<int64_t>());
    EXPECT_EQ(moved["entries"][2]["value"], -9'500);

    // start is a position from 0, so this page skips Ben. The entries keep their positions in the
    // whole list, which is why the first one says 1 and not 0.
    json page = board("statistic=time4&start=1&max=2");
    ASSERT_EQ(page["entries"].size(), 2u);
    EXPECT_EQ(page["entries"][0]["position"], 1);
    EXPECT_EQ(page["entries"][0]["display_name"], "Dan");
    EXPECT_EQ(page["entries"][1]["display_name"], "Cid");
    EXPECT_EQ(page["entries"][1]["player_id"], moved["entries"][2]["player_id"]);
    // Four players fill positions 0 to 3. A start just past them gives an empty page and no error.
    EXPECT_TRUE(board("statistic=time4&start=4")["entries"].empty());

    // Each list is its own; the wins count ranks the most wins first, and a
    // name change shows in every list.
    submit(3, "howmanyonlinewins", 2);
    submit(1, "howmanyonlinewins", 7);
    ASSERT_EQ(client->post("/v1/display_name", json{{"display_name", "Benny"}}, players[1].ticket).status, 200);
    // Only players who submitted to this list appear, and 7 wins stand above 2 although Dan
    // submitted first.
    EXPECT_EQ(names(board("statistic=howmanyonlinewins")), (Names{"Benny", "Dan"}));
    EXPECT_EQ(names(board("statistic=time4"))[0], "Benny");
    EXPECT_TRUE(board("statistic=time8")["entries"].empty());
    // A list that nobody has submitted to reports version 0.
    EXPECT_EQ(board("statistic=time8")["version"], 0);
}

TEST_P(BackendApi, UserDataIsEachPlayersOwn) {
    startServer();
    std::string ann = client->login("platform-ann-123");
    std::string ben = client->login("platform-ben-456");
    ASSERT_EQ(client->post("/v1/user_data", json{{"data", {{"coins", "5000"}, {"note", "ä"}}}}, ann).status, 200);
    ASSERT_EQ(client->post("/v1/user_data", json{{"data", {{"coins", "7"}}}}, ben).status, 200);
    // Writes are merged key by key: this one replaces coins and must leave Ann's note in place.
    ASSERT_EQ(client->post("/v1/user_data", json{{"data", {{"coins", "6000"}}}}, ann).status, 200);

    EXPECT_EQ(client->get("/v1/user_data", ann).body, (json{{"data", {{"coins", "6000"}, {"note", "ä"}}}}));
    // A key that was never stored is left out of the answer, not returned as null or as an error.
    EXPECT_EQ(client->get("/v1/user_data?keys=coins,missing", ann).body, (json{{"data", {{"coins", "6000"}}}}));
    // Ben wrote the same key between Ann's two writes and still reads his own value.
    EXPECT_EQ(client->get("/v1/user_data?keys=coins", ben).body, (json{{"data", {{"coins", "7"}}}}));
    std::string cid = client->login("platform-cid-789");
    // A player with nothing stored gets an empty object and status data as usual, not a not_found.
    EXPECT_EQ(client->get("/v1/user_data", cid).body, (json{{"data", json::object()}}));
}

TEST_P(BackendApi, EventsAreStoredInBatches) {
    startServer();
    std::string ticket = client->login("eventful");
    // The parameters mix whole numbers, an empty string, a boolean and a fraction, all of which
    // must be accepted. The nested braces become JSON objects because each inner pair starts with
    // a string.
    json batch = {{"events",
                   {{{"name", "bikesiin"}, {"time", 1'766'620'000}, {"params", {{"coinssei", 1500}, {"bike", 3}}}},
                    {{"name", "playday"}, {"time", 1'766'620'001}, {"params", {{"dayis", 2}}}},
                    {{"name", "shadows"}, {"time", 1'766'620'002}, {"params", {{"shadows", ""}}}},
                    {{"name", "restart"}, {"time", 1'766'620'003}, {"params", {{"ok", true}, {"f", 1.5}}}}}}};
    Reply reply = client->post("/v1/events", batch, ticket);
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    EXPECT_EQ(reply.body, (json{{"accepted", 4}}));
    // An empty batch is valid and counts as 0 accepted.
    EXPECT_EQ(client->post("/v1/events", json{{"events", json::array()}}, ticket).body, (json{{"accepted", 0}}));
    // Four different event names went in, and the empty batch added nothing.
    EXPECT_EQ(storeView().eventCounts().size(), 4u);
}

TEST_P(BackendApi, EachTicketHasItsOwnRateLimit) {
    startServer([](backend::Settings& s) { s.requestsPerMinute = 5; });
    std::string first = client->login("busy");
    // Uses up the whole allowance of five. The login before it does not count against the ticket,
    // or the fifth request would already fail.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->get("/v1/hello", first).status, 200) << i;
    // The sixth request goes to another path and is still refused, so the operations share one
    // allowance per ticket.
    Reply limited = client->get("/v1/leaderboard?statistic=time4", first);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body.value("error", ""), "rate_limited");
    // The same account logs in again and its new ticket starts with a full allowance: the limit
    // follows the ticket, not the player.
    std::string second = client->login("busy");
    EXPECT_EQ(client->get("/v1/leaderboard?statistic=time4", second).status, 200);
    EXPECT_EQ(client->get("/v1/health").status, 200);
}

// The database's connections cut under the server (a restart, a failover):
// the requests that meet a dead connection answer server_error, nothing is
// taken for stored, and the server opens new connections instead of failing
// for good.
TEST_P(BackendApi, LostDatabaseConnectionsAnswerServerErrorThenRecover) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "an embedded file has no connection to lose";
    startServer();
    std::string ticket = client->login("survivor");
    // This write makes sure that the server has used a database connection before the cut, and
    // leaves -7000 as the value to beat.
    ASSERT_EQ(client->post("/v1/statistics", json{{"statistic", "time8"}, {"value", -7'000}}, ticket).status, 200);
    // Ends every other session on this database. Keeping to current_database() spares other
    // databases in the same cluster, and leaving out its own pid lets the query finish and report.
    auto cut = runCommand("psql '" + settings.postgresUrl + "' -qAt -c \"SELECT count(pg_terminate_backend(pid)) "
                          "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()\"");
    ASSERT_EQ(cut.exitCode, 0) << cut.output;
    int failures = 0;
    Reply reply;
    // More than one connection may be dead and each can cost a request, so the write is repeated
    // until it succeeds, 20 times at most.
    for (int i = 0; i < 20; ++i) {
        reply = client->post("/v1/statistics", json{{"statistic", "time8"}, {"value", -6'000}}, ticket);
        if (reply.status == 200) break;
        ++failures;
        EXPECT_EQ(reply.status, 500);
        EXPECT_EQ(reply.body.value("error", ""), "server_error");
    }
    EXPECT_EQ(reply.status, 200);
    // Without a single failure the cut would have hit nothing and the recovery would be unproven.
    EXPECT_GE(failures, 1);
    Reply board = client->get("/v1/leaderboard?statistic=time8", ticket);
    ASSERT_EQ(board.status, 200);
    // -6000 beats the earlier -7000, so seeing it here proves that the write answered with 200 was
    // really stored.
    EXPECT_EQ(board.body["entries"][0]["value"], -6'000);
}

// Engine names become part of the test names. Where PostgreSQL is not installed, the fixture's
// SetUp skips that half.
INSTANTIATE_TEST_SUITE_P(Engines, BackendApi, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineParamName);

}  // namespace
}  // namespace backend_test
