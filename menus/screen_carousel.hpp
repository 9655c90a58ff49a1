// A carousel of screens: `UIManager` shows exactly one of the `UIScreen`s
// below it, and its left and right buttons step through them, round from
// the last to the first and back.
#pragma once
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

// One screen of a carousel: shows or hides its own object.
class UIScreen : public Component {
public:
    void SetActive(bool on);
};

class UIManager : public Component {
public:
    // Collects every screen below the carousel, hidden ones too, in
    // hierarchy order.
    void onCreated() override;
    // Values at or past the number of screens wrap to 0, negative ones to
    // the last screen; then only that screen is shown.
    void setScreenID(int id);
    int screenID() const { return screenID_; }
    size_t screenCount() const { return screens_.size(); }
    // The carousel's arrows: one screen on to the right, or back to the left.
    void OnClickLeftRight(bool right);
    void OnClickRight() { OnClickLeftRight(true); }
    void OnClickLeft() { OnClickLeftRight(false); }

    bool invoke(std::string_view op) override;

private:
    std::vector<Handle<UIScreen>> screens_;
    int screenID_ = 0;
};

}  // namespace fd
