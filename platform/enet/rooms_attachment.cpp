/*
 * Maps each runtime to its rooms client in one table that an attachment's constructor fills and
 * its destructor clears, and gives typed reads of a player's properties.
 */
#include <map>

#include "platform/rooms.hpp"

namespace fd {

namespace {
std::map<const Runtime*, RoomsClient*>& attached() {
    static std::map<const Runtime*, RoomsClient*> clients;
    return clients;
}
}  // namespace

const RoomValue* RoomPlayer::property(const std::string& key) const {
    for (const auto& [k, v] : properties)
        if (k == key) return &v;
    return nullptr;
}

// A missing key or a value that is not a bool reads as false.
bool RoomPlayer::flag(const std::string& key) const {
    const RoomValue* v = property(key);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b && *b;
}

int RoomPlayer::number(const std::string& key) const {
    const RoomValue* v = property(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : 0;
}

RoomsAttachment::RoomsAttachment(Runtime& rt, std::unique_ptr<RoomsClient> client)
    : rt_(rt), client_(std::move(client)) {
    attached()[&rt_] = client_.get();
}

// The entry goes before client_ is destroyed, so a lookup finds no dead client.
RoomsAttachment::~RoomsAttachment() { attached().erase(&rt_); }

RoomsClient* roomsClient(const Runtime& rt) {
    auto it = attached().find(&rt);
    return it == attached().end() ? nullptr : it->second;
}

void pollRooms(const Runtime& rt) {
    if (RoomsClient* c = roomsClient(rt)) c->poll();
}

}  // namespace fd
