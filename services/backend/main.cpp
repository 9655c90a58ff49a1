// fiftydrag-backend: serves the online backend until SIGINT or SIGTERM, or
// prints the analytics report of its database ("report").
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "services/backend/options.hpp"
#include "services/backend/postgres_store.hpp"
#include "services/backend/report.hpp"
#include "services/backend/server.hpp"
#include "services/backend/store.hpp"

int main(int argc, char** argv) {
    backend::enablePostgresStore();
    // The program's own name is left out, so args[0] is the first argument typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(backend::usage().c_str(), stdout);
        return 0;
    }
    backend::Options options;
    std::string error;
    // The environment goes in as a function, so readOptions does not call getenv itself. Bad
    // options exit with 2, later failures with 1.
    if (!backend::readOptions(args, [](const char* name) { return std::getenv(name); }, options, error)) {
        std::fprintf(stderr, "fiftydrag-backend: %s\n%s", error.c_str(), backend::usage().c_str());
        return 2;
    }
    if (options.report) {
        // Opening or querying the store can throw, for instance when PostgreSQL cannot be reached.
        try {
            auto store = backend::openStore(options.settings.sqlitePath, options.settings.postgresUrl);
            auto steps = options.funnelSteps.empty() ? backend::defaultFunnelSteps() : options.funnelSteps;
            std::fputs(backend::analyticsReport(*store, steps).c_str(), stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fiftydrag-backend: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    // The signals are taken by sigwait below: blocked before the server's
    // threads start, so none of them takes one instead.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    backend::Server server(options.settings);
    if (!server.start()) {
        std::fprintf(stderr, "fiftydrag-backend: %s\n", server.error().c_str());
        return 1;
    }
    // The port is asked of the server, not the options; the flush gets the line out before the
    // wait even when stdout is a pipe.
    std::printf("listening on %s:%d\n", options.settings.host.c_str(), server.port());
    std::fflush(stdout);
    int signal = 0;
    // Holds the main thread until a blocked signal is pending, so stop() runs as ordinary code and
    // not inside a signal handler.
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
