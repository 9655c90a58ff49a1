// An options button, on each button that opens or closes one of the game's
// windows: its entry number says which, its open action ("showopti") and
// its close action ("hideoptions") dispatch on it.
//
// Open: 1 the drive button's break check, 2 parts, 3 paint, 4 upgrades,
// 5 records, 6/66/600/616/666/6166/6666 the ranking lists, 7 the coin shop,
// 8 the name, 9/12/13 a free race, 10/100/.../20000000 the eight pages of
// the challenge list, 11 pause, 22 the moped shop, 51 the storage, 222
// sell, 3113/3114 the city and the highway ride, 30000000 the online lobby.
// Close: 1..8, 11 resume, 12 a pop-up closes itself, 15 the race window,
// 16 the challenge list, 22, 51, 222 and 5959 the stage question.
//
// Windows come into view at (0, 0, 0) and go to a far position. A window
// an entry names that the scene does not have ends the entry there.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class OptionsButton : public Component {
public:
    explicit OptionsButton(int entry = 1) : shownumber(entry) {}

    int shownumber = 1;  // the entry number

    void showopti();
    void hideoptions();
    bool invoke(std::string_view op) override;

    static constexpr int kDrive = 1;
    static constexpr int kPartsMenu = 2;
    static constexpr int kPaintMenu = 3;
    static constexpr int kUpgrades = 4;
    static constexpr int kStatistics = 5;
    static constexpr int kQuarterRanking = 6;
    static constexpr int kCoinShop = 7;
    static constexpr int kNameMenu = 8;
    static constexpr int kFreeRace = 9;
    static constexpr int kPauseRide = 11;
    static constexpr int kRaceOrPopup = 12;  // open: a free race; close: a pop-up closes itself
    static constexpr int kDailyEventRace = 13;
    static constexpr int kRaceWindow = 15;
    static constexpr int kLevelMenu = 16;
    static constexpr int kMopedShop = 22;
    static constexpr int kStorage = 51;
    static constexpr int kWinsRanking = 66;
    static constexpr int kSellMenu = 222;
    static constexpr int kRankingList = 600;
    static constexpr int kQuarterRankingShown = 616;
    static constexpr int kEighthRanking = 666;
    static constexpr int kCityRide = 3113;
    static constexpr int kHighwayRide = 3114;
    static constexpr int kStageQuestion = 5959;
    static constexpr int kWinsRankingShown = 6166;
    static constexpr int kManualRanking = 6666;
    static constexpr int kOnlineLobby = 30000000;

    // The first challenge of the page an entry opens, 0 for other entries.
    static int levelPageFirst(int entry);

private:
    void pauseRide();
    void resumeRide();
    void buttonSound();
    void openRanking(const char* rankingCall, bool activateFirst, bool showMenu, bool rotationOff);
    void openLevelPage(int first);
    void startRide(int worldCode, bool hideCameraChild);
    void freeRide(int worldCode, const char* loadingText);
};

}  // namespace fd
