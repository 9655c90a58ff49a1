// The challenge list "levelmenu": pages of 50 challenges, the list
// "contentlevels" holding one entry per row (`ChallengeEntry`, its marker
// as child 1 and its number 1..50 as child 2), shown won, open or locked
// from the saved progress.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Scene;

namespace challenges {
constexpr int kPerPage = 50;
constexpr int kPages = 8;  // first challenges 1, 51, ..., 351
constexpr int firstOfPage(int page) { return 1 + page * kPerPage; }
// The page (0..7) that holds challenge n; the last page for codes past it.
int pageOf(int n);
}  // namespace challenges

// Fills the list with the page starting at challenge `first`: the rows'
// numbers and challenges, each checked, the won ones gold and the ones a
// win has opened open. The page's title and tab follow.
void fillLevelPage(Scene& scene, int first);
// Shows the challenge list on the page of `first` (its first child on).
void openLevelPage(Scene& scene, int first);
// Hides the challenge list and drops the opponent preview.
void closeLevelMenu(Scene& scene);

// A page tab or the race window's challenges button: opens the list on the
// page of `firstlevel` (0: the page of the next challenge to race), or
// closes it.
class LevelPageButton : public Component {
public:
    explicit LevelPageButton(int first = 0) : firstlevel(first) {}
    int firstlevel = 0;

    void showpage();
    void closepage();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
