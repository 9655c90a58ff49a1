#include "services/rooms/peer_window.hpp"

#include <enet/protocol.h>

#include <mutex>
#include <unordered_map>

namespace fd::rooms {

namespace {

// ENet hands its datagram hook the host alone, so the slots every host was
// made with are kept here.
std::mutex capacitiesLock;
std::unordered_map<const ENetHost*, size_t>& capacities() {
    static std::unordered_map<const ENetHost*, size_t> all;
    return all;
}

size_t capacityOf(const ENetHost* host) {
    std::lock_guard<std::mutex> hold(capacitiesLock);
    auto it = capacities().find(host);
    return it == capacities().end() ? host->peerCount : it->second;
}

// Every datagram that comes, before ENet reads it. A connection request
// (one addressed to no peer yet) takes the lowest free slot, so the window
// reaches at least that far.
int ENET_CALLBACK widenForConnection(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength < 2) return 0;
    const unsigned header = (static_cast<unsigned>(host->receivedData[0]) << 8) | host->receivedData[1];
    const unsigned peer = header & ~static_cast<unsigned>(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peer != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;
    const size_t capacity = capacityOf(host);
    for (size_t i = 0; i < capacity; ++i)
        if (host->peers[i].state == ENET_PEER_STATE_DISCONNECTED) {
            if (i >= host->peerCount) host->peerCount = i + 1;
            break;
        }
    return 0;  // ENet goes on to read it as always
}

}  // namespace

void PeerWindow::attach(ENetHost* host) {
    release();
    host_ = host;
    capacity_ = host->peerCount;
    {
        std::lock_guard<std::mutex> hold(capacitiesLock);
        capacities()[host] = capacity_;
    }
    host->intercept = widenForConnection;
    host->peerCount = capacity_ < 1 ? capacity_ : 1;
}

void PeerWindow::fit() {
    if (!host_) return;
    size_t n = host_->peerCount;
    while (n > 1 && host_->peers[n - 1].state == ENET_PEER_STATE_DISCONNECTED) --n;
    host_->peerCount = n;
}

void PeerWindow::release() {
    if (!host_) return;
    host_->peerCount = capacity_;
    host_->intercept = nullptr;
    {
        std::lock_guard<std::mutex> hold(capacitiesLock);
        capacities().erase(host_);
    }
    host_ = nullptr;
    capacity_ = 0;
}

}  // namespace fd::rooms
