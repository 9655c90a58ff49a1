/*
 * Sets up the online race's client with a given address, or with callbacks that start and service
 * a server in this process.
 */
#include "app/rooms_setup.hpp"

#include "engine/log.hpp"
#include "platform/enet/rooms_client.hpp"
#include "services/rooms/rooms_server.hpp"

namespace fd {

std::unique_ptr<RoomsAttachment> attachGameRooms(Runtime& rt, const std::string& address) {
    RoomsConfig config;
    config.address = address;
    if (address.empty()) {
        // The server lives as long as the client that started it.
        auto server = std::make_shared<rooms::RoomsServer>();
        config.startLocalServer = [server](std::string& error) -> std::string {
            rooms::ServerSettings settings;
            settings.port = kLocalRoomsPort;
            // Port 0 lets the system pick a free port, which is why the address below uses
            // server->port() and not settings.port. If both starts fail, the empty string reports
            // it.
            if (!server->start(settings, error)) {
                settings.port = 0;
                if (!server->start(settings, error)) return "";
            }
            const std::string at = settings.host + ":" + std::to_string(server->port());
            logLine("rooms: the online race's server listens on " + at);
            return at;
        };
        config.serviceLocalServer = [server] { server->poll(0); };
    }
    return std::make_unique<RoomsAttachment>(rt, createEnetRoomsClient(rt, std::move(config)));
}

}  // namespace fd
