// AchievementListView on "achievementlist": the garage's achievement window.
// `openlist` brings it into view and checks every entry, `closelist` puts
// it away; `scrollup` and `scrolldown` move the rows by a page, and the
// mouse wheel by a row a notch while the window is open. The rows (each carrying an
// `Achievement`) are the children of `rows`; only kVisibleRows of them are
// shown at a time, the others hidden.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class AchievementListView : public Component {
public:
    static constexpr int kVisibleRows = 6;
    static constexpr float kRowPitch = 76;   // reference pixels from one row to the next
    static constexpr float kFirstRowY = 172;  // the top row's place in the window

    Object* rows = nullptr;        // the rows' parent
    Object* positionText = nullptr;  // "1-6 of 54"
    int first = 0;                 // the top row shown

    void openlist();
    void closelist();
    void scrollup();
    void scrolldown();
    // Checks every entry and sets each button's caption from its state.
    void refresh();
    // Puts the rows from `first` on in their places and hides the others.
    void layout();
    bool isOpen() const;

    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;
};

// Sets the caption of an entry's button for the entry's state.
void showClaimCaption(Object& entry);

}  // namespace fd
