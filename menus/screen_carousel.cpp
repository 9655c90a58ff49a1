/*
 * Keeps handles to the UIScreen components found below the manager when it is created, and routes
 * every step through setScreenID, which activates one and deactivates the rest.
 */
#include "menus/screen_carousel.hpp"

#include "engine/object.hpp"

namespace fd {

void UIScreen::SetActive(bool on) { object().setActive(on); }

bool UIManager::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"OnClickRight", &UIManager::OnClickRight}, {"OnClickLeft", &UIManager::OnClickLeft}});
}

void UIManager::onCreated() {
    std::vector<UIScreen*> found;
    object().getAllInChildren(found);
    screens_.assign(found.begin(), found.end());
}

void UIManager::setScreenID(int id) {
    const int n = static_cast<int>(screens_.size());
    // With 3 screens, a right step from 2 asks for 3 and gives 0; a left step from 0 asks for -1
    // and gives 2.
    if (id >= n) id = 0;
    if (id < 0) id = n - 1;
    screenID_ = id;
    for (int i = 0; i < n; ++i)
        if (UIScreen* s = screens_[static_cast<size_t>(i)].get()) s->SetActive(i == id);
}

void UIManager::OnClickLeftRight(bool right) { setScreenID(screenID_ + (right ? 1 : -1)); }

}  // namespace fd
