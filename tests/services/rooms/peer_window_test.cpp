// The server's window over its ENet peer slots: connections that come all
// at once each find a slot at once, the window covers every slot in use
// and no more, and never reaches past the slots the host was made with.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/enet/enet_library.hpp"
#include "services/rooms/peer_window.hpp"

using fd::rooms::PeerWindow;

namespace {

struct Loopback {
    ENetHost* server = nullptr;
    ENetAddress at{};
    std::vector<ENetHost*> clients;
    std::vector<ENetPeer*> peers;
    PeerWindow window;

    explicit Loopback(size_t slots) {
        fd::rooms::enetLibrary();
        enet_address_set_host_ip(&at, "127.0.0.1");
        at.port = 0;
        server = enet_host_create(&at, slots, 2, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        at.port = bound.port;
        window.attach(server);
    }
    ~Loopback() {
        for (ENetHost* c : clients) enet_host_destroy(c);
        window.release();
        enet_host_destroy(server);
    }
    // Every client asks to connect before the server reads any of them.
    void connectAtOnce(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            ENetHost* c = enet_host_create(nullptr, 1, 2, 0, 0);
            peers.push_back(enet_host_connect(c, &at, 2, 0));
            enet_host_flush(c);
            clients.push_back(c);
        }
    }
    // One look at the socket, as the server's poll takes it.
    void serverReads() {
        ENetEvent ev;
        while (enet_host_service(server, &ev, 0) > 0) {
        }
    }
    size_t slotsInUse() const {
        size_t n = 0;
        for (size_t i = 0; i < window.capacity(); ++i) n += server->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
        return n;
    }
    // No slot in use lies past the window.
    bool windowCoversEverySlotInUse() const {
        for (size_t i = server->peerCount; i < window.capacity(); ++i)
            if (server->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return false;
        return true;
    }
};

}  // namespace

TEST(PeerWindow, ConnectionsThatComeTogetherEachTakeASlotAtTheirFirstAsking) {
    struct Case {
        size_t slots, asking, taken;
    } cases[] = {
        {64, 1, 1},
        {64, 12, 12},
        {5, 8, 5},  // never more than the host was made with
    };
    for (const Case& c : cases) {
        Loopback net(c.slots);
        EXPECT_EQ(net.server->peerCount, 1u) << "an idle server walks one slot";
        net.connectAtOnce(c.asking);
        net.serverReads();
        EXPECT_EQ(net.slotsInUse(), c.taken) << c.asking << " asking of " << c.slots;
        EXPECT_LE(net.server->peerCount, c.slots);
        net.window.fit();
        EXPECT_EQ(net.server->peerCount, c.taken);
        EXPECT_TRUE(net.windowCoversEverySlotInUse());
    }
}

TEST(PeerWindow, TheWindowNarrowsWhenTheHighestSlotsGoAndWidensAgain) {
    Loopback net(32);
    net.connectAtOnce(6);
    net.serverReads();
    net.window.fit();
    ASSERT_EQ(net.server->peerCount, 6u);
    // The two highest slots' connections end; a lower one stays in use.
    for (size_t i = 4; i < 6; ++i) enet_peer_reset(&net.server->peers[i]);
    enet_peer_reset(&net.server->peers[1]);
    net.window.fit();
    EXPECT_EQ(net.server->peerCount, 4u);
    EXPECT_TRUE(net.windowCoversEverySlotInUse());
    // New connections fill the free slot below first, then widen the window.
    net.connectAtOnce(3);
    net.serverReads();
    net.window.fit();
    EXPECT_EQ(net.slotsInUse(), 6u);
    EXPECT_EQ(net.server->peerCount, 6u);
    EXPECT_TRUE(net.windowCoversEverySlotInUse());
    // ENet gets every slot back before the host goes.
    net.window.release();
    EXPECT_EQ(net.server->peerCount, 32u);
    EXPECT_EQ(net.server->intercept, nullptr);
}
