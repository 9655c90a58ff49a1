/*
 * Keeps a server's secret in a file, so that it stays the same from one start to the next.
 * loadOrCreateSecret reads the file if there is one and otherwise makes a secret, writes it to a
 * draft and links it into place; both ways of finding an existing file end in readSecretFile,
 * which checks its length.
 */
#include "services/backend/secret_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "services/backend/crypto.hpp"

namespace backend {

std::string secretPathFor(const std::string& databasePath) { return databasePath + ".secret"; }

bool readSecretFile(const std::string& path, std::string& secret, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    // Trailing spaces and the \r of a Windows line end are dropped before the length is checked;
    // an empty file leaves an empty secret and fails there.
    std::getline(in, secret);
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
    if (secret.size() < kMinSecretLength) {
        error = "the secret in " + path + " is shorter than " + std::to_string(kMinSecretLength) + " characters";
        return false;
    }
    return true;
}

bool loadOrCreateSecret(const std::string& path, std::string& secret, std::string& error) {
    // A file that exists but cannot be used is an error and is never replaced, since a new secret
    // would change the hash of every identifier.
    if (access(path.c_str(), F_OK) == 0) return readSecretFile(path, secret, error);
    std::string made = randomHex(32);
    // Written whole to a file of its own, then linked into place: of two
    // servers starting on one database, one's secret wins and the other
    // reads it, never a half-written file.
    std::string draft = path + ".new" + std::to_string(getpid());
    // The process number keeps two servers' drafts apart, and O_TRUNC clears a draft left under
    // the same name.
    int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line = made + "\n";
    bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Synced before the link, so that the final name does not appear ahead of its contents.
    bool synced = fsync(fd) == 0;
    close(fd);
    if (!written || !synced) {
        unlink(draft.c_str());
        error = "cannot write the secret file " + path;
        return false;
    }
    // link fails with EEXIST when the name is taken, where a rename would replace the other
    // server's secret.
    int linked = link(draft.c_str(), path.c_str());
    // Kept at once, because the unlink below may change errno.
    int linkError = errno;
    unlink(draft.c_str());
    if (linked != 0) {
        if (linkError == EEXIST) return readSecretFile(path, secret, error);
        error = "cannot create the secret file " + path + ": " + std::strerror(linkError);
        return false;
    }
    secret = made;
    return true;
}

}  // namespace backend
