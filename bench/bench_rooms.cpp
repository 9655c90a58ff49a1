// A player property's round trip through the rooms server against a raw
// ENet ping on the loopback, in the same run and the same way: one thread
// serves both ends in turn, no sleeping, so the figures compare the
// protocol, the server's bookkeeping and the client's callbacks with the
// bare reliable channel underneath. The raw ping sends as many bytes as the
// property's message and its echo is as long as the server's answer, both
// reliable.
//
// The two take turns, round after round (10 unless --rounds=N), and the
// end gives each one's median and range and the ratio of the medians:
//   taskset -c 4,5 build/bench_rooms
//   taskset -c 4,5 build/bench_rooms --rounds=20
// One of them alone (for a profiler): --benchmark_filter=BM_RawEnetPing.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/enet/enet_library.hpp"
#include "platform/enet/rooms_client.hpp"
#include "platform/enet/rooms_protocol.hpp"
#include "platform/store.hpp"
#include "services/rooms/rooms_server.hpp"

namespace {

using namespace fd::rooms;

constexpr const char* kKey = "PlayerLives";

// The bytes the game's client sends to set "PlayerLives", and those the
// server answers with (the player's record after the change).
std::vector<uint8_t> propertyBytes() {
    Message m = message(Type::SetProperty);
    m.actor = 1;
    m.key = kKey;
    m.value = int32_t{3};
    return encode(m);
}
std::vector<uint8_t> answerBytes() {
    Message m = message(Type::PlayerChanged);
    Player p;
    p.actor = 1;
    p.nickname = "bench";
    p.properties = {{kKey, int32_t{3}}};
    m.players = {p};
    m.key = kKey;
    return encode(m);
}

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
    const std::vector<uint8_t> ask = propertyBytes(), answer = answerBytes();
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create(ask.data(), ask.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        bool back = false;
        while (!back) {
            if (enet_host_service(server, &ev, 0) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_peer_send(ev.peer, 0, enet_packet_create(answer.data(), answer.size(), ENET_PACKET_FLAG_RELIABLE));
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
        client->setProperty(kKey, ++lives);
        while (heard.changes == before) serve();
    }
}

// The console's lines, and at the end each benchmark's median and range
// over its runs and the ratio of the medians.
class Summary : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console does.
    Summary() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Each run's time; with --benchmark_report_aggregates_only, each
        // registration's median over its repetitions.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Iteration)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                medians_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times_.empty()) times_ = medians_;
        const auto raw = times_.find("BM_RawEnetPing"), trip = times_.find("BM_PropertyRoundTrip");
        for (auto it : {raw, trip}) {
            if (it == times_.end()) continue;
            const std::vector<double>& t = it->second;
            const auto [low, high] = std::minmax_element(t.begin(), t.end());
            std::printf("%-22s median %6.2f us, %6.2f to %6.2f us over %zu runs\n", it->first.c_str(), median(t), *low,
                        *high, t.size());
        }
        if (raw == times_.end() || trip == times_.end()) return;
        const std::vector<double>& a = raw->second;
        const std::vector<double>& b = trip->second;
        std::vector<double> rounds;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) rounds.push_back(b[i] / a[i]);
        const auto [low, high] = std::minmax_element(rounds.begin(), rounds.end());
        std::printf("ratio of the medians   %.2f (target at most 1.20); round by round %.2f to %.2f\n",
                    median(b) / median(a), *low, *high);
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Registered in turns, so the two run alternately under the same load.
    for (int i = 0; i < rounds; ++i) {
        benchmark::RegisterBenchmark("BM_RawEnetPing", BM_RawEnetPing)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PropertyRoundTrip", BM_PropertyRoundTrip)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
