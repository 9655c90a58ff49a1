/*
 * Signs the player in with an account made from the operating system's user name and a random id
 * kept in a file. signInLocalAccount finds the name and folder, then reads the id or creates it,
 * and fills the user only when everything has succeeded. LeaderboardManager joins both into its
 * identity and reveals the coin shop.
 */
#include "online/platform_account.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "online/installation_id.hpp"
#include "platform/backend.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// The password database comes first and USER is the fallback; an empty result makes the sign-in
// fail.
std::string userName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return {};
}

// Exactly 32 lower-case hex digits; upper case is refused too.
bool isId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool makeFolder(const std::string& path, std::string& error) {
    // Makes each parent in turn: for "/home/u/.config" it tries "/home", "/home/u" and then the
    // whole path. Starting at 1 skips the empty part before the leading slash, and folders that
    // exist already are accepted with their modes unchanged.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string platformAccountFolder() {
    // A relative XDG_CONFIG_HOME is ignored, and HOME is used instead.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return std::string(x) + "/fiftydrag";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/fiftydrag";
    return {};
}

bool signInLocalAccount(PlatformUser& user, std::string& error) {
    const std::string name = userName();
    if (name.empty()) {
        error = "no user name";
        return false;
    }
    const std::string folder = platformAccountFolder();
    if (folder.empty()) {
        error = "no folder for the account (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!makeFolder(folder, error)) return false;
    const std::string path = folder + "/account";
    std::string id;
    // A file that exists but cannot be opened for reading also takes the else branch, where O_EXCL
    // makes the creation fail and leaves the file as it was.
    if (std::ifstream in(path); in) {
        std::getline(in, id);
        if (!isId(id)) {
            error = path + " holds no account id";
            return false;
        }
    } else {
        // Made once, readable by this user only; an existing file is never
        // written over.
        id = randomHexId();
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            error = "cannot make " + path + ": " + std::strerror(errno);
            return false;
        }
        const std::string line = id + "\n";
        const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        const bool closed = close(fd) == 0;
        if (!written || !closed) {
            // A partly written file has to go, or the next sign-in would read it, find no valid id
            // and fail again.
            unlink(path.c_str());
            error = "cannot write " + path;
            return false;
        }
    }
    user.name = name;
    user.id = id;
    return true;
}

void LeaderboardManager::kirjaaennenostoo() {
    PlatformUser user;
    std::string error;
    // On failure email and myname keep their earlier values and the shop panel is not moved.
    if (!signInLocalAccount(user, error)) {
        logLine("Authentication failed");
        logLine(error);
        return;
    }
    // The id is a secret: the log shows it masked.
    logLine("Authentication successful" + user.name + maskedSecret(user.id));
    email = user.name + user.id;
    myname = user.name;
    if (Object* shop = scene().find(names::kCoinShop)) shop->setLocalPosition({0, 0, 0});
}

bool LeaderboardManager::invoke(std::string_view op) {
    if (op == "kirjaaennenostoo") {
        kirjaaennenostoo();
        return true;
    }
    // These names are reported as handled although nothing happens; an unknown name returns false.
    static const char* const kUnused[] = {
        "AuthenticateToPlatform", "addscoretolongesttail", "addscoretofastest", "addscoretotimeattack1",
        "addscoretotimeattack2", "addscoretotimeattack3", "addscoretotimeattack4", "addscoretodriftmeter",
        "addscoretohyppy", "addscoretodrift", "addscoretolava", "addscoretochallenge", "addscoretofly",
        "addscoretolongestwheelie", "addscoretolongestendo", "totalwheelies", "ShowLeaderboard"};
    for (const char* u : kUnused)
        if (op == u) return true;
    return false;
}

}  // namespace fd
