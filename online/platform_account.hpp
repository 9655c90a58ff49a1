// The platform sign-in: a local account of this computer. Its user name is
// the operating system's; its user id is made once and kept in a file of
// its own under $XDG_CONFIG_HOME/fiftydrag/ (~/.config/fiftydrag/ without
// it), outside the save store, so a career reset leaves the player the same
// person. A sign-in fails, and says why, when that file can be neither read
// nor made.
//
// `LeaderboardManager` on "rankingbutton" keeps the identity: `email` (user
// name followed directly by user id) is the coin backup's backend
// identifier; fewer than four characters means not signed in.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

struct PlatformUser {
    std::string name;
    std::string id;  // a secret: never logged or shown whole
};

// The folder of the account file.
std::string platformAccountFolder();
// Reads the account, making its id on the first sign-in. False with
// `error` when there is no user name or the account file cannot be read or
// written, or holds something that is not an id (it is then left alone).
bool signInLocalAccount(PlatformUser& user, std::string& error);

class LeaderboardManager : public Component {
public:
    std::string email = "ggg";
    std::string myname = "wtf";
    // The platform's leaderboard identifiers: scene settings, not read.
    std::string leaderboardwheelie, leaderboardendo, leaderboardtotal, leaderboardtaillight, leaderboardlava,
        leaderboarddrift, leaderboardhyppy, leaderboarddriftmeter, leaderboardfly, leaderboardchallenge,
        leaderboardfastest, leaderboardtimeattack, leaderboardtimeattack2, leaderboardtimeattack3,
        leaderboardtimeattack4;

    // Signs in; on success keeps the identity and brings the coin shop
    // panel into view.
    void kirjaaennenostoo();

    // The platform leaderboard operations are names only and do nothing.
    bool invoke(std::string_view op) override;
};

}  // namespace fd
