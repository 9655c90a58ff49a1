/*
 * Makes and verifies tickets of the form player id, expiry in milliseconds, random hex and
 * signature, joined by dots. The signature covers everything before the last dot, so check needs
 * only the ticket and the secret, and it reads the fields only after the signature matches.
 */
#include "services/backend/tickets.hpp"

#include <charconv>
#include <chrono>

#include "services/backend/crypto.hpp"

namespace backend {

// Each use of the secret hashes under its own prefix, so a ticket's
// signature can never be taken for an identifier's hash or the other way.
Tickets::Tickets(std::string secret) : secret_(std::move(secret)) {}

std::string Tickets::sign(const std::string& payload) const {
    return hmacSha256Hex(secret_, "ticket:" + payload);
}

std::string Tickets::issue(const std::string& playerId, int64_t expiresAtMs) const {
    std::string payload = playerId + "." + std::to_string(expiresAtMs) + "." + randomHex(8);
    return payload + "." + sign(payload);
}

TicketCheck Tickets::check(const std::string& ticket, int64_t nowMs) const {
    TicketCheck out;
    size_t macDot = ticket.rfind('.');
    if (ticket.size() > 256 || macDot == std::string::npos) return out;
    std::string payload = ticket.substr(0, macDot);
    if (!constantTimeEqual(ticket.substr(macDot + 1), sign(payload))) return out;
    size_t first = payload.find('.');
    // A missing first dot carries npos over into `second`, so the one test below covers both.
    size_t second = first == std::string::npos ? first : payload.find('.', first + 1);
    if (second == std::string::npos || first == 0) return out;
    int64_t expires = 0;
    const char* begin = payload.data() + first + 1;
    const char* end = payload.data() + second;
    auto parsed = std::from_chars(begin, end, expires);
    // The number must fill the span up to the dot: "12x" parses as 12 but stops at x, so it is
    // Invalid.
    if (parsed.ec != std::errc() || parsed.ptr != end) return out;
    out.playerId = payload.substr(0, first);
    // An expired ticket still yields its player id; at exactly `expires` it is already expired.
    out.result = nowMs >= expires ? TicketCheck::Result::Expired : TicketCheck::Result::Valid;
    return out;
}

std::string identifierHash(const std::string& secret, const std::string& customId) {
    return hmacSha256Hex(secret, "custom_id:" + customId);
}

int64_t unixMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace backend
