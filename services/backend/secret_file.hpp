// The embedded server's identifier secret: made at its first start from the
// system's random source and kept in a file beside its database that only
// its owner may read.
#pragma once

#include <string>

namespace backend {

// The secret file that belongs to the SQLite database at `databasePath`.
std::string secretPathFor(const std::string& databasePath);

// Reads the secret at `path`, or makes one there (mode 0600) when the file
// does not exist. Returns false with `error` set when it can do neither.
bool loadOrCreateSecret(const std::string& path, std::string& secret, std::string& error);

// Reads a secret written by hand (the first line of the file). False with
// `error` set when the file cannot be read or holds no secret.
bool readSecretFile(const std::string& path, std::string& secret, std::string& error);

// Secrets shorter than this are refused: the identifiers' hashes are only as
// strong as the key.
constexpr size_t kMinSecretLength = 16;

}  // namespace backend
