// Session tickets: a player id and an expiry signed with the server's
// secret, so every backend process that shares the secret accepts the
// tickets of every other without a lookup.
#pragma once

#include <cstdint>
#include <string>

namespace backend {

struct TicketCheck {
    enum class Result { Valid, Invalid, Expired };
    Result result = Result::Invalid;
    std::string playerId;
};

class Tickets {
public:
    explicit Tickets(std::string secret);

    // A new ticket for `playerId`, valid until `expiresAtMs` (Unix time in
    // milliseconds).
    std::string issue(const std::string& playerId, int64_t expiresAtMs) const;
    // Checks the signature first: a forged ticket is Invalid whatever its
    // expiry says.
    TicketCheck check(const std::string& ticket, int64_t nowMs) const;

private:
    std::string sign(const std::string& payload) const;
    std::string secret_;
};

// The keyed hash under which an account's custom identifier is kept.
std::string identifierHash(const std::string& secret, const std::string& customId);

int64_t unixMillisNow();

}  // namespace backend
