// The online profile on "palvelin": the four ranking lists, the player's
// name menu and the coin backup and restore. Every exchange is a chain of
// backend requests (login, upload, name, list), each started from the one
// before's success; a chain keeps its own login ticket, logs in anew every
// time and never retries. Answers come on the main loop; a chain whose
// scene has gone does nothing more.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/component.hpp"
#include "online/ranking_rules.hpp"
#include "platform/backend.hpp"

namespace fd {

class OnlineProfile : public Component {
public:
    std::string coins = "0";  // the coin value of the last restore
    std::string email = "0";  // the identifier of the latest login (a secret: never logged)
    int howmanys = 0;         // ranking rows written so far in the current list
    std::string loading;      // the waiting indicator's template
    std::string title = "fiftydrag";  // the backend title identifier

    void gotoleadernow();    // the 1/4 mile list
    void gotoleadernow3();   // online wins
    void gotoleadernow4();   // the 1/8 mile list
    void gotoleadernow4b();  // the 1/4 mile list with manual gears
    // The checked lists: times whose race the backend replayed.
    void showcheckedquarter();
    void showcheckedeighth();
    void opennamemenu();
    void savename();   // saves the name and opens the 1/4 mile list
    void savename2();  // the garage's name button: a click and the name saved
    void reggauspalvelimeenjatallennus();  // coin backup
    void loginpalvelimeenjalataus();       // coin restore

    bool invoke(std::string_view op) override;

    void onCreated() override;

private:
    // A list as the window shows it: one of the four, or the checked list
    // of a time list's distance.
    struct Shown {
        ranking::List list;
        bool checked = false;
    };
    void openList(Shown shown, float indicatorY);
    void rankingChain(Shown shown, float indicatorY);
    // After the time's upload (`value`): the distance's best run goes to
    // be checked when there is a new one; the chain goes on either way.
    void sendBestRun(Shown shown, const std::string& ticket, int32_t value);
    void uploaded(Shown shown, const std::string& ticket);
    void requestList(Shown shown, const std::string& ticket);
    void listArrived(Shown shown, const Leaderboard& board);
    std::string loginPlayer_;  // the player id of the latest login
    void saveName();
    void loginFailed(const BackendError& e);
    // The backend, with the title set; nullptr (and the login failure's
    // lines) when the run has none.
    Backend* backend();
    // The backup identifier, or empty (and a note on screen) before a
    // sign-in.
    std::string backupId();
    void showResult(const std::string& text);
    // Logs in with the backup identifier and goes on with the ticket; a
    // failure shows `failedText`.
    void backupLogin(const char* failedText, std::function<void(OnlineProfile&, const std::string&)> next);
    void backupReceived(const std::map<std::string, std::string>& data);
};

}  // namespace fd
