// The sprite table: RGBA images made by the game's own code, by name.
#include <deque>

#include "platform/ui.hpp"

namespace fd {
namespace {

// A deque keeps sprite addresses stable while the table grows.
std::deque<UiSprite>& sprites() {
    static std::deque<UiSprite> table;
    return table;
}

}  // namespace

int uiRegisterSprite(std::string name, int width, int height, std::vector<unsigned char> rgba) {
    if (width < 0 || height < 0) width = height = 0;
    rgba.resize(static_cast<size_t>(width) * height * 4, 0);
    auto& t = sprites();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) {
            t[i].width = width;
            t[i].height = height;
            t[i].rgba = std::move(rgba);
            ++t[i].version;
            return static_cast<int>(i + 1);
        }
    t.push_back({std::move(name), width, height, std::move(rgba), 1});
    return static_cast<int>(t.size());
}

int uiFindSprite(std::string_view name) {
    const auto& t = sprites();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) return static_cast<int>(i + 1);
    return 0;
}

const UiSprite* uiSprite(int id) {
    const auto& t = sprites();
    return id >= 1 && static_cast<size_t>(id) <= t.size() ? &t[static_cast<size_t>(id) - 1] : nullptr;
}

int uiSpriteCount() { return static_cast<int>(sprites().size()); }

}  // namespace fd
