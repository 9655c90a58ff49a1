// The backend's keyed hashes, tickets, rate limit and text checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend/crypto.hpp"
#include "services/backend/rate_limiter.hpp"
#include "services/backend/requests.hpp"
#include "services/backend/tickets.hpp"

namespace backend {
namespace {

// Tests the small security pieces directly, with no server or database: keyed hashes, tickets, the
// rate limiter and the checks on text. Tickets and the limiter are handed the time in milliseconds
// as an argument, so expiry and refill are tested at exact instants and no test has to wait. The
// hex helper turns digit pairs into raw bytes for a test key; a last odd digit is ignored, and a
// pair that does not start with a hex digit throws.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(BackendHmac, MatchesTheStandardTestVectors) {
    // RFC 4231, test cases 1 to 4, 6 and 7 (5 truncates the output).
    struct Vector {
        std::string key;
        std::string data;
        const char* mac;
    };
    // The 131-byte keys are longer than SHA-256's 64-byte block, so HMAC hashes them down first;
    // the shorter keys are padded with zeros instead. Both paths are covered.
    const std::vector<Vector> vectors = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const auto& v : vectors) EXPECT_EQ(hmacSha256Hex(v.key, v.data), v.mac) << v.data.substr(0, 20);
}

TEST(BackendHmac, IdentifierHashesDependOnTheSecretAndHideTheIdentifier) {
    std::string a = identifierHash("secret-one-0123456789", "player-name12345");
    EXPECT_EQ(a, identifierHash("secret-one-0123456789", "player-name12345"));
    EXPECT_NE(a, identifierHash("secret-two-0123456789", "player-name12345"));
    EXPECT_NE(a, identifierHash("secret-one-0123456789", "player-name12346"));
    EXPECT_EQ(a.find("player"), std::string::npos);
    // 32 bytes of SHA-256 written as hex.
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(randomHex(16), randomHex(16));
    EXPECT_TRUE(constantTimeEqual("abc", "abc"));
    EXPECT_FALSE(constantTimeEqual("abc", "abd"));
    // Inputs of different length are unequal even when one begins with the other.
    EXPECT_FALSE(constantTimeEqual("abc", "abcd"));
}

TEST(BackendTickets, AreValidUntilTheirExpiryAndRefusedWhenChanged) {
    Tickets tickets("ticket-secret-0123456789");
    const int64_t expiry = 1'800'000'000'000;
    std::string ticket = tickets.issue("0011223344556677", expiry);

    TicketCheck before = tickets.check(ticket, expiry - 1);
    EXPECT_EQ(before.result, TicketCheck::Result::Valid);
    EXPECT_EQ(before.playerId, "0011223344556677");
    // The expiry instant itself is already too late: the last valid millisecond is expiry - 1.
    EXPECT_EQ(tickets.check(ticket, expiry).result, TicketCheck::Result::Expired);
    EXPECT_EQ(tickets.check(ticket, expiry + 3'600'000).result, TicketCheck::Result::Expired);
    // Two tickets for the same player and expiry still differ, so tests must not expect a fixed
    // ticket text.
    EXPECT_NE(tickets.issue("0011223344556677", expiry), ticket);

    std::string later = ticket;
    // The expiry is the 13 digits after the first dot. The replacement has the same length, so the
    // ticket keeps its shape and just the signature can give the change away.
    later.replace(later.find('.') + 1, 13, "1900000000000");
    const std::vector<std::pair<const char*, std::string>> forged = {
        {"empty", ""},
        {"no signature", ticket.substr(0, ticket.rfind('.'))},
        {"expiry moved on", later},
        {"other player", "9911223344556677" + ticket.substr(16)},
        {"signature cut", ticket.substr(0, ticket.size() - 1)},
        {"signed elsewhere", Tickets("other-secret-0123456789").issue("0011223344556677", expiry)},
        {"overlong", ticket + std::string(300, 'a')},
    };
    for (const auto& [what, text] : forged) {
        // Checked at a moment when the real ticket is valid, so the refusal comes from the text
        // and not from the clock.
        EXPECT_EQ(tickets.check(text, expiry - 1).result, TicketCheck::Result::Invalid) << what;
    }
}

// Six a minute means a bucket of six that regains one request every 10,000 ms. Each key has its
// own bucket, so emptying a's leaves b's untouched.
TEST(BackendRateLimiter, AllowsAMinutesWorthThenRefillsEvenlyPerKey) {
    RateLimiter limiter(6);  // one request every 10 s on average
    const int64_t t0 = 1'000'000;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0));
    // After 9 s the bucket holds 0.9 of a request, too little. This refused call must not use up
    // or reset that share, or the call at 10 s, which needs a whole one, would fail. One
    // millisecond later it is almost empty again.
    EXPECT_FALSE(limiter.allow("a", t0 + 9'000));
    EXPECT_TRUE(limiter.allow("a", t0 + 10'000));
    EXPECT_FALSE(limiter.allow("a", t0 + 10'001));
    // A clock that steps back gives nothing extra.
    EXPECT_FALSE(limiter.allow("a", t0));
    // Idle buckets are forgotten after a minute, and come back full.
    EXPECT_EQ(limiter.trackedKeys(), 2u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.allow("a", t0 + 200'000)) << i;
    // The calls for a at 200 s also cleared out b, last seen at t0, so one key is left.
    EXPECT_EQ(limiter.trackedKeys(), 1u);
}

TEST(BackendText, Utf8ChecksAndCharacterCounts) {
    struct Case {
        std::string text;
        bool valid;
        size_t characters;
    };
    // Characters are counted, not bytes: "Pärjääjä" is 8 characters in 12 bytes. The zeros in the
    // invalid rows are placeholders that are not compared.
    const std::vector<Case> cases = {
        {"Bomber123", true, 9},
        {"Pärjääjä", true, 8},
        {"\xe2\x82\xac", true, 1},           // the euro sign
        {"\xf0\x9f\x8f\x8d", true, 1},       // a motorbike
        {"\xff", false, 0},
        {"\xc3", false, 0},                  // cut short
        {"\xc0\xaf", false, 0},              // overlong '/'
        {"\xe0\x80\xaf", false, 0},          // overlong, three bytes
        {"\xed\xa0\x80", false, 0},          // a surrogate
        {"\xf4\x90\x80\x80", false, 0},      // past U+10FFFF
        {"a\x80", false, 0},                 // a lone continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(utf8Length(c.text), c.characters) << c.text;
        }
    }
    // 25 characters of two bytes each are a name; 26 are not.
    std::string twentyFive;
    for (int i = 0; i < 25; ++i) twentyFive += "\xc3\xa4";
    nlohmann::json ok = {{"display_name", twentyFive}};
    EXPECT_EQ(utf8Length(checkedDisplayName(ok)), 25u);
    // The added letter makes 26 characters in just 51 bytes, one byte more than the accepted name,
    // so it is the character count that refuses it.
    ok["display_name"] = ok["display_name"].get<std::string>() + "a";
    EXPECT_THROW(checkedDisplayName(ok), ApiError);
}

}  // namespace
}  // namespace backend
