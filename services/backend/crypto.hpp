// Keyed hashes and random tokens for the backend: HMAC-SHA256 and a
// cryptographic random source, both from OpenSSL's libcrypto.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view message);

// `bytes` bytes from the system's random source, as lower-case hex.
// Throws std::runtime_error when the source fails.
std::string randomHex(int bytes);

// Compares two strings in time that does not depend on where they differ.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace backend
