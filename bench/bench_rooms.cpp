// A player property's round trip through the rooms server against a raw
// ENet ping on the loopback, in the same run and the same way: one thread
// serves both ends in turn, no sleeping, so the figures compare the
// protocol, the server's bookkeeping and the client's callbacks with the
// bare reliable channel underneath.
//   build/bench_rooms --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <memory>
#include <string>

#include "engine/runtime.hpp"
#include "platform/enet/enet_library.hpp"
#include "platform/enet/rooms_client.hpp"
#include "platform/store.hpp"
#include "services/rooms/rooms_server.hpp"

namespace {

// A reliable packet to an echo host and back.
void BM_RawEnetPing(benchmark::State& state) {
    fd::rooms::enetLibrary();
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = 0;
    ENetHost* server = enet_host_create(&at, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    at.port = bound.port;
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetPeer* peer = enet_host_connect(client, &at, 2, 0);
    ENetEvent ev;
    bool up = false;
    while (!up) {
        enet_host_service(server, &ev, 0);
        if (enet_host_service(client, &ev, 0) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) up = true;
    }
    const uint8_t bytes[8] = {1, 14, 0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create(bytes, sizeof bytes, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        bool back = false;
        while (!back) {
            if (enet_host_service(server, &ev, 0) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_peer_send(ev.peer, 0, enet_packet_create(ev.packet->data, ev.packet->dataLength,
                                                              ENET_PACKET_FLAG_RELIABLE));
                enet_packet_destroy(ev.packet);
                enet_host_flush(server);
            }
            if (enet_host_service(client, &ev, 0) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(ev.packet);
                back = true;
            }
        }
    }
    enet_peer_reset(peer);
    enet_host_destroy(client);
    enet_host_destroy(server);
}
BENCHMARK(BM_RawEnetPing)->Unit(benchmark::kMicrosecond);

struct Heard : fd::RoomsListener {
    int changes = 0;
    void onPlayerPropertiesUpdated(const fd::RoomPlayer&, const std::string&) override { ++changes; }
};

// "PlayerLives" set by the game's client, taken by the server and heard
// back through the client's callback.
void BM_PropertyRoundTrip(benchmark::State& state) {
    fd::rooms::RoomsServer server;
    std::string error;
    // One client asks as fast as the answers come: far past the flood
    // limit a player is held to, which is not what is measured here.
    fd::rooms::ServerSettings settings;
    settings.messagesPerSecond = 1e9;
    settings.burst = 1e9;
    if (!server.start(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    fd::RoomsConfig config;
    config.address = "127.0.0.1:" + std::to_string(server.port());
    auto client = fd::createEnetRoomsClient(rt, config);
    Heard heard;
    client->addListener(&heard);
    client->setNickname("bench");
    client->connect();
    auto serve = [&] {
        server.poll(0);
        client->poll();
    };
    while (!client->connected()) serve();
    client->createRoom("bench", {2, 0});
    while (!client->inRoom()) serve();
    int32_t lives = 0;
    for (auto _ : state) {
        const int before = heard.changes;
        client->setProperty("PlayerLives", ++lives);
        while (heard.changes == before) serve();
    }
}
BENCHMARK(BM_PropertyRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
