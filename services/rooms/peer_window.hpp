// The part of an ENet host's peer slots the server lets ENet look at.
//
// ENet walks every peer slot of a host each time it sends: twice in every
// service call and once more in every flush, whether the slot is in use or
// not. A server made for a thousand connections that has two players would
// walk a thousand slots three times for every message it answers. The
// window keeps the host's peer count just past the highest slot in use, so
// those walks cover the players that are there; a connection request that
// finds no free slot in the window widens it, before ENet looks for one,
// up to the slots the host was made with. A datagram for a slot past the
// window is never for a live connection: every slot in use is inside it.
#pragma once
#include <enet/enet.h>

#include <cstddef>

namespace fd::rooms {

class PeerWindow {
public:
    PeerWindow() = default;
    ~PeerWindow() { release(); }
    PeerWindow(const PeerWindow&) = delete;
    PeerWindow& operator=(const PeerWindow&) = delete;

    // Takes charge of the host's peer count (the host's slots are all free).
    void attach(ENetHost* host);
    // After a poll: the window ends at the highest slot in use.
    void fit();
    // Gives ENet every slot back (before the host is destroyed).
    void release();

    size_t capacity() const { return capacity_; }

private:
    ENetHost* host_ = nullptr;
    size_t capacity_ = 0;
};

}  // namespace fd::rooms
