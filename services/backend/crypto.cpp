/*
 * Wraps OpenSSL's HMAC and random calls, passing the raw bytes of both through one hex helper and
 * turning a failure of either into an exception, so a caller never gets a partial result.
 */
#include "services/backend/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace backend {

namespace {
std::string toHex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0x2f becomes "2f", and a byte below 0x10 still gives two digits.
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0xf]);
    }
    return out;
}
}  // namespace

std::string hmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // An empty key still needs a valid pointer.
    static const unsigned char none = 0;
    const void* keyData = key.empty() ? static_cast<const void*>(&none) : key.data();
    // HMAC returns null on failure; on success it sets size to 32, which toHex turns into 64
    // digits.
    if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size)) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return toHex(mac, size);
}

std::string randomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) throw std::runtime_error("the random source failed");
    return toHex(buffer.data(), buffer.size());
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths must be
    // settled first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace backend
