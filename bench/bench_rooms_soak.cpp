// Many rooms of two bots on one rooms server, for a long time: the server
// runs as its own process (fiftydrag-rooms beside this executable), the
// bots here speak the protocol over ENet like the game does: hello, a room
// made or joined, a moped spawned, its state 20 times a second, a property
// every few seconds, and every minute or so the room left and another one
// found. Every 10 s the server's resident memory and CPU time are read from
// /proc; at the end the growth of the memory over the last half of the run
// and the CPU time per room are printed.
//   build/bench_rooms_soak [ROOMS=500] [SECONDS=600]
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/enet/enet_library.hpp"
#include "platform/enet/rooms_protocol.hpp"

using namespace fd::rooms;
using Clock = std::chrono::steady_clock;

namespace {

struct Bot {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool host_ = false;  // makes the room (the other joins a random one)
    int actor = 0;
    bool inRoom = false;
    bool connected = false;
    int objectId = 0;
    Clock::time_point nextState{}, nextProperty{}, leaveAt{};
    float x = 0;

    void send(const Message& m, bool reliable = true) {
        const auto bytes = encode(m);
        enet_peer_send(peer, reliable ? kReliableChannel : kStateChannel,
                       enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
    }
    void seek() {
        if (host_) {
            Message m = textMessage(Type::CreateRoom, "soak");
            m.a = 2;
            m.b = 10000;
            send(m);
        } else {
            send(message(Type::JoinRandom));
        }
    }
    void step(Clock::time_point now) {
        ENetEvent ev;
        while (enet_host_service(host, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                send(textMessage(Type::Hello, "bot"));
                seek();
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto m = decode(ev.packet->data, ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                if (!m) continue;
                if (m->type == Type::Joined) {
                    inRoom = true;
                    actor = m->room.you;
                    Message spawn = message(Type::Spawn);
                    objectId = actor * 1000 + 1;
                    spawn.object = {objectId, actor, "mopo1", {}};
                    send(spawn);
                    leaveAt = now + std::chrono::seconds(45 + std::rand() % 30);
                } else if (m->type == Type::JoinFailed) {
                    seek();  // the hosts have not made theirs yet
                }
            }
        }
        if (!inRoom) return;
        if (now >= nextState) {
            nextState = now + std::chrono::milliseconds(50);
            Message s = message(Type::State);
            x += 1;
            s.object = {objectId, actor, "", {}};
            s.object.state.position = {x, 0, 0};
            s.object.state.time = x / 20;
            send(s, false);
        }
        if (now >= nextProperty) {
            nextProperty = now + std::chrono::seconds(3);
            Message p = message(Type::SetProperty);
            p.actor = actor;
            p.key = "PlayerLives";
            p.value = int32_t{3};
            send(p);
        }
        if (now >= leaveAt) {
            send(message(Type::LeaveRoom));
            inRoom = false;
            seek();
        }
    }
};

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    const int rooms = argc > 1 ? std::atoi(argv[1]) : 500;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 600;
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir(self, n > 0 ? static_cast<size_t>(n) : 0);
    dir = dir.substr(0, dir.rfind('/'));
    const std::string binary = dir + "/fiftydrag-rooms";
    const int port = 47700 + getpid() % 200;
    const pid_t server = fork();
    if (server == 0) {
        const std::string p = std::to_string(port);
        execl(binary.c_str(), binary.c_str(), "--port", p.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    enetLibrary();
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = static_cast<enet_uint16>(port);
    std::vector<Bot> bots(static_cast<size_t>(rooms) * 2);
    for (size_t i = 0; i < bots.size(); ++i) {
        bots[i].host_ = i % 2 == 0;
        bots[i].host = enet_host_create(nullptr, 1, kChannels, 0, 0);
        bots[i].peer = enet_host_connect(bots[i].host, &at, kChannels, 0);
    }
    const auto start = Clock::now();
    std::vector<std::pair<double, long>> memory;  // seconds, resident kB
    auto nextSample = start;
    const double cpuAtStart = cpuSeconds(server);
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        const auto now = Clock::now();
        // Hosts first, so that most guests find a room at their first try.
        for (Bot& b : bots) b.step(now);
        if (now >= nextSample) {
            nextSample += std::chrono::seconds(10);
            const double t = std::chrono::duration<double>(now - start).count();
            int seated = 0;
            for (const Bot& b : bots) seated += b.inRoom;
            memory.push_back({t, residentKb(server)});
            std::printf("%6.0f s: %d bots in rooms, server %ld kB, %.2f s CPU\n", t, seated, memory.back().second,
                        cpuSeconds(server) - cpuAtStart);
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double cpu = cpuSeconds(server) - cpuAtStart;
    long halfway = 0, last = memory.empty() ? 0 : memory.back().second;
    for (const auto& [t, kb] : memory)
        if (t >= seconds / 2.0) {
            halfway = kb;
            break;
        }
    std::printf("rooms %d, %d s: server resident %ld kB at the half, %ld kB at the end (%+ld kB); "
                "CPU %.2f s = %.3f ms per room per second\n",
                rooms, seconds, halfway, last, last - halfway, cpu, 1000.0 * cpu / rooms / seconds);
    for (Bot& b : bots) {
        enet_peer_disconnect_now(b.peer, 0);
        enet_host_destroy(b.host);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
