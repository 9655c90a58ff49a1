// fiftydrag-rooms: the rooms server of the online race.
//
//   fiftydrag-rooms [--host IP] [--port N] [--ttl-ms N] [--max-clients N] [--redis HOST:PORT]
//
// Listens on 127.0.0.1 unless --host says otherwise; --port 0 (the default)
// takes any free port. Once it listens it prints one line,
// "listening on HOST:PORT", and serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "services/rooms/redis_directory.hpp"
#include "services/rooms/rooms_server.hpp"

namespace {

volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }

bool number(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end == s.c_str() + s.size() && out >= lo && out <= hi;
}

int usage(const std::string& what) {
    std::cerr << "fiftydrag-rooms: " << what
              << "\nusage: fiftydrag-rooms [--host IP] [--port N] [--ttl-ms N] [--max-clients N] [--redis HOST:PORT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fd::rooms::ServerSettings settings;
    std::string redis;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage(a + " needs a value");
        std::string v = argv[++i];
        long n = 0;
        if (a == "--host") {
            settings.host = v;
        } else if (a == "--port") {
            if (!number(v, 0, 65535, n)) return usage("--port expects 0 to 65535");
            settings.port = static_cast<uint16_t>(n);
        } else if (a == "--ttl-ms") {
            if (!number(v, 0, 60000, n)) return usage("--ttl-ms expects 0 to 60000");
            settings.ttlOverrideMs = static_cast<int>(n);
        } else if (a == "--max-clients") {
            if (!number(v, 1, 4095, n)) return usage("--max-clients expects 1 to 4095");
            settings.maxClients = static_cast<size_t>(n);
        } else if (a == "--redis") {
            redis = v;
        } else {
            return usage("unknown option " + a);
        }
    }
    std::string error;
    if (!redis.empty()) {
        settings.directory = fd::rooms::connectRedisDirectory(redis, error);
        if (!settings.directory) {
            std::cerr << "fiftydrag-rooms: " << error << "\n";
            return 1;
        }
    }
    fd::rooms::RoomsServer server;
    if (!server.start(settings, error)) {
        std::cerr << "fiftydrag-rooms: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "listening on " << settings.host << ":" << server.port() << std::endl;
    while (!stopping) server.poll(10);
    server.stop();
    return 0;
}
