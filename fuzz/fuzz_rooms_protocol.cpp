// The rooms protocol's decoder on any bytes, as a server or a client gets
// them from the network: either nothing, or a message that encodes back to
// the very same bytes (so every field was read in full and nothing past).
// The server and the client read every message into the one they read
// before: read that way it is the same message, and nothing else.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/message_check.hpp"
#include "platform/enet/rooms_protocol.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fd::rooms::Message reused;
    const auto m = fd::rooms::decode(data, size);
    const bool readOver = fd::rooms::decode(data, size, reused);
    fdfuzz::check(readOver == m.has_value(), "read over the last message, the same bytes are a message or not");
    if (!m) return 0;
    fdfuzz::check(reused == *m, "read over the last message, it is the same message");
    fdfuzz::check(size <= fd::rooms::kMaxMessage, "no message is longer than a datagram may be");
    const std::vector<uint8_t> again = fd::rooms::encode(*m);
    fdfuzz::check(again.size() == size && std::equal(again.begin(), again.end(), data),
                  "a message read encodes back to its bytes");
    fd::rooms::MessageBytes inPlace;
    fdfuzz::check(fd::rooms::encode(*m, inPlace) == size && std::equal(again.begin(), again.end(), inPlace.begin()),
                  "written in place it has the same bytes");
    fdfuzz::check(m->text.size() <= fd::rooms::kMaxText && m->key.size() <= fd::rooms::kMaxText,
                  "texts stay within their limit");
    fdfuzz::check(m->room.players.size() <= fd::rooms::kMaxListed, "lists stay within their limit");
    return 0;
}
