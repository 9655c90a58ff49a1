// The rooms wire codec: every message reads back as it was written, and
// bytes that are not a message are refused without being read past.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/enet/rooms_protocol.hpp"

using namespace fd::rooms;

namespace {

// The three properties cover a bool, an integer and a text, and the negative score shows whether
// the sign survives.
Player player(int actor, const std::string& name) {
    Player p;
    p.actor = actor;
    p.nickname = name;
    p.score = -10250;
    p.properties = {{"IsPlayerReady", true}, {"PlayerLives", int32_t{3}}, {"note", std::string("hi")}};
    return p;
}

// 0.3f and 0.7071f have no exact binary form, so the equality check after reading back holds only
// if the floats come through unrounded.
NetObject protocolMoped() {
    NetObject o;
    o.id = 2001;
    o.owner = 2;
    o.templateName = "mopo3";
    o.state.position = {300, 0.3f, -2};
    o.state.rotation = {0, 0.7071f, 0, 0.7071f};
    o.state.velocity = {12.5f, 0, 0};
    o.state.wheelSpin = 720;
    o.state.riderPose = -4;
    o.state.time = 17.25f;
    return o;
}

// The list is written by hand and feeds the round-trip, reuse, in-place and cut-short tests. A new
// kind of message is covered there only once it is added here.
std::vector<Message> everyKind() {
    std::vector<Message> all;
    Message hello = textMessage(Type::Hello, "Ada");
    // All four bytes differ and the top bit is set, so a lost or swapped byte would show.
    hello.number = 0xdeadbeef;
    all.push_back(hello);
    Message create = textMessage(Type::CreateRoom, "Ada's room");
    create.a = 2;
    create.b = 10000;
    all.push_back(create);
    all.push_back(message(Type::JoinRandom));
    // One message for each kind of value, since the kind decides how the bytes after the key are
    // read.
    for (Value v : {Value{true}, Value{int32_t{-7}}, Value{std::string("text")}}) {
        Message prop = message(Type::SetProperty);
        prop.actor = 1;
        prop.key = "PlayerLoadedLevel";
        prop.value = v;
        all.push_back(prop);
    }
    Message score = message(Type::SetScore);
    score.actor = 1;
    score.a = -10250;
    all.push_back(score);
    Message flags = message(Type::SetRoomFlags);
    // The two flags differ, so a codec that swapped them would fail.
    flags.a = 0;
    flags.b = 1;
    all.push_back(flags);
    all.push_back(textMessage(Type::LoadScene, "touchonline"));
    Message state = message(Type::State);
    state.object = protocolMoped();
    all.push_back(state);
    Message joined = message(Type::Joined);
    joined.room.name = "Room 1234";
    joined.room.maxPlayers = 8;
    joined.room.ttlMs = 10000;
    joined.room.open = false;
    joined.room.master = 1;
    joined.room.you = 2;
    joined.room.players = {player(1, "Ada"), player(2, "Bo")};
    joined.room.objects = {protocolMoped()};
    all.push_back(joined);
    Message changed = message(Type::PlayerChanged);
    changed.players = {player(2, "Bo: 10.25S.")};
    changed.key = "score";
    all.push_back(changed);
    Message redirect = textMessage(Type::Redirect, "127.0.0.1:4000");
    redirect.a = 3;
    all.push_back(redirect);
    return all;
}

}  // namespace

TEST(RoomsProtocol, EveryKindOfMessageReadsBackAsWritten) {
    for (const Message& m : everyKind()) {
        std::vector<uint8_t> bytes = encode(m);
        ASSERT_FALSE(bytes.empty()) << static_cast<int>(m.type);
        EXPECT_EQ(bytes[0], kProtocolVersion);
        auto back = decode(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << static_cast<int>(m.type);
        EXPECT_EQ(*back, m) << static_cast<int>(m.type);
    }
}

TEST(RoomsProtocol, AMessageReadOverAnotherReadsAsIfReadAfresh) {
    // Every kind read over every kind: nothing of the message before shows.
    const std::vector<Message> kinds = everyKind();
    // The pairs include each kind over itself. When Hello is read over Joined, for instance,
    // players or objects left from the first would make the result differ from a Hello read
    // afresh.
    for (const Message& before : kinds)
        for (const Message& m : kinds) {
            Message reused;
            const std::vector<uint8_t> first = encode(before), second = encode(m);
            ASSERT_TRUE(decode(first.data(), first.size(), reused));
            ASSERT_TRUE(decode(second.data(), second.size(), reused));
            EXPECT_EQ(reused, m) << static_cast<int>(m.type) << " over " << static_cast<int>(before.type);
        }
}

TEST(RoomsProtocol, AMessageWrittenInPlaceHasTheSameBytes) {
    for (const Message& m : everyKind()) {
        MessageBytes out;
        // The return value is the number of bytes used, and only that much of the buffer is
        // compared; what lies after it is not part of the message.
        const size_t n = encode(m, out);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(n)), encode(m))
            << static_cast<int>(m.type);
    }
    // A player's record straight from the record, as the server sends it.
    for (Type t : {Type::PlayerEntered, Type::PlayerChanged}) {
        Message m = message(t);
        m.players = {player(2, "Bo")};
        // Only a change names a key. For PlayerEntered the key stays empty, and both ways of
        // encoding must still agree.
        if (t == Type::PlayerChanged) m.key = "PlayerLives";
        MessageBytes out;
        const size_t n = encodePlayer(t, m.players[0], m.key, out);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(n)), encode(m))
            << static_cast<int>(t);
    }
    MessageBytes out;
    // Zero is the answer for a message that cannot be sent. The name here is one character over
    // the limit.
    EXPECT_EQ(encodePlayer(Type::PlayerChanged, player(2, std::string(kMaxText + 1, 'n')), "score", out), 0u);
    EXPECT_EQ(encodePlayer(Type::Ping, player(2, "Bo"), "", out), 0u) << "only a player's messages";
}

TEST(RoomsProtocol, EveryCutShortMessageIsRefused) {
    for (const Message& m : everyKind()) {
        std::vector<uint8_t> bytes = encode(m);
        // The cuts run from no bytes at all to one byte short, so every field has its end tested.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(decode(bytes.data(), n)) << static_cast<int>(m.type) << " cut to " << n;
    }
}

TEST(RoomsProtocol, BytesThatBreakARuleAreRefused) {
    // As the cases below use it, a Hello is version, type, one length byte, the text and a
    // four-byte number: for "Ada" that is 1 + 1 + 1 + 3 + 4 = 10 bytes.
    const std::vector<uint8_t> hello = encode(textMessage(Type::Hello, "Ada"));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh copy of the good bytes, so the changes never add up.
    auto with = [&](const char* what, auto change) {
        std::vector<uint8_t> b = hello;
        change(b);
        cases.push_back({what, b});
    };
    with("another version", [](auto& b) { b[0] = kProtocolVersion + 1; });
    with("an unknown type", [](auto& b) { b[1] = 200; });
    with("a byte left over", [](auto& b) { b.push_back(0); });
    // The length claims 60 bytes when only 7 follow, the 3 letters and the number.
    with("a text longer than it says", [](auto& b) { b[2] = 60; });
    with("a text over the limit", [](auto& b) {
        // The header stays and the rest is rebuilt with a length that matches its text and a full
        // number after it. The limit on texts is then the only rule broken.
        b.resize(2);
        b.push_back(static_cast<uint8_t>(kMaxText + 1));
        b.insert(b.end(), kMaxText + 1, 'a');
        b.insert(b.end(), 4, 0);
    });
    std::vector<uint8_t> flags = encode([] {
        Message m = message(Type::SetRoomFlags);
        m.a = 1;
        return m;
    }());
    // The first flag comes right after the version and type bytes.
    flags[2] = 2;
    cases.push_back({"a flag that is neither 0 nor 1", flags});
    Message prop = message(Type::SetProperty);
    prop.key = "k";
    prop.value = true;
    std::vector<uint8_t> kind = encode(prop);
    // A bool takes one byte at the very end, so the byte before it is the one that names the kind.
    kind[kind.size() - 2] = 9;
    cases.push_back({"an unknown kind of value", kind});
    Message state = message(Type::State);
    state.object = protocolMoped();
    std::vector<uint8_t> nan = encode(state);
    const float bad = std::numeric_limits<float>::quiet_NaN();
    // The last four bytes of a State are a float. The copy goes through memcpy because a place
    // inside a byte vector need not be aligned for one.
    std::memcpy(&nan[nan.size() - 4], &bad, 4);
    cases.push_back({"a number that is not finite", nan});
    Message joined = message(Type::Joined);
    std::vector<uint8_t> many = encode(joined);
    // With no players and no objects listed, the second byte from the end is a list's count.
    many[many.size() - 2] = static_cast<uint8_t>(kMaxListed + 1);
    cases.push_back({"a list over the limit", many});
    std::vector<uint8_t> huge(kMaxMessage + 1, 0);
    huge[0] = kProtocolVersion;
    huge[1] = static_cast<uint8_t>(Type::Ping);
    cases.push_back({"a datagram over the size limit", huge});
    for (const Case& c : cases) EXPECT_FALSE(decode(c.bytes.data(), c.bytes.size())) << c.what;
}

TEST(RoomsProtocol, AMessageTooBigToSendEncodesToNothing) {
    Message joined = message(Type::Joined);
    for (int i = 0; i < static_cast<int>(kMaxListed) + 1; ++i) joined.room.players.push_back(player(i + 1, "x"));
    EXPECT_TRUE(encode(joined).empty()) << "more players than a message lists";
    EXPECT_TRUE(encode(textMessage(Type::SetNickname, std::string(kMaxText + 1, 'n'))).empty());
    // Within every count and text limit, but more bytes than a datagram.
    Message full = message(Type::Joined);
    for (int i = 0; i < static_cast<int>(kMaxListed); ++i) {
        Player p = player(i + 1, std::string(kMaxText, 'p'));
        p.properties.clear();
        // Counting from 10 keeps the suffix at two digits, so each key is exactly kMaxText long
        // and none repeats. Every single limit is met, and only the total size is too much.
        for (int k = 0; k < static_cast<int>(kMaxListed); ++k)
            p.properties.push_back({std::string(kMaxText - 2, 'k') + std::to_string(k + 10), std::string(kMaxText, 'v')});
        full.room.players.push_back(p);
    }
    EXPECT_TRUE(encode(full).empty()) << "more bytes than a datagram holds";
    MessageBytes out;
    EXPECT_EQ(encode(full, out), 0u);
}

TEST(RoomsProtocol, ClientsMaySendOnlyTheClientsMessages) {
    // Decoding does not ask who sent a message: Joined reads back well in the tests above. Which
    // side may send it is a question of its own, answered here.
    EXPECT_TRUE(clientMay(Type::SetProperty));
    EXPECT_TRUE(clientMay(Type::JoinRoom));
    EXPECT_FALSE(clientMay(Type::Joined));
    EXPECT_FALSE(clientMay(Type::MasterChanged));
}
