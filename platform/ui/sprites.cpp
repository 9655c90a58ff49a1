// The sprite table: RGBA images made by the game's own code, by name.
#include <deque>
#include <functional>

#include "platform/ui.hpp"

namespace fd {
namespace {

// A deque keeps sprite addresses stable while the table grows.
std::deque<UiSprite>& sprites() {
    static std::deque<UiSprite> table;
    return table;
}

// For each sprite, what draws its pixels when it is first looked at (empty
// once drawn, or for pixels given at once).
using Drawing = std::function<void(std::vector<unsigned char>&)>;
std::deque<Drawing>& drawings() {
    static std::deque<Drawing> table;
    return table;
}

int registerSprite(std::string name, int width, int height, std::vector<unsigned char> rgba, Drawing draw) {
    if (width < 0 || height < 0) width = height = 0;
    rgba.resize(static_cast<size_t>(width) * height * 4, 0);
    auto& t = sprites();
    auto& d = drawings();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) {
            t[i].width = width;
            t[i].height = height;
            t[i].rgba = std::move(rgba);
            ++t[i].version;
            d[i] = std::move(draw);
            return static_cast<int>(i + 1);
        }
    t.push_back({std::move(name), width, height, std::move(rgba), 1});
    d.push_back(std::move(draw));
    return static_cast<int>(t.size());
}

}  // namespace

int uiRegisterSprite(std::string name, int width, int height, std::vector<unsigned char> rgba) {
    return registerSprite(std::move(name), width, height, std::move(rgba), nullptr);
}

int uiRegisterSpriteDrawnLater(std::string name, int width, int height,
                               std::function<void(std::vector<unsigned char>& rgba)> draw) {
    return registerSprite(std::move(name), width, height, {}, std::move(draw));
}

int uiFindSprite(std::string_view name) {
    const auto& t = sprites();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) return static_cast<int>(i + 1);
    return 0;
}

const UiSprite* uiSprite(int id) {
    auto& t = sprites();
    if (id < 1 || static_cast<size_t>(id) > t.size()) return nullptr;
    const size_t i = static_cast<size_t>(id) - 1;
    if (Drawing& draw = drawings()[i]) {
        const Drawing now = std::move(draw);
        draw = nullptr;
        now(t[i].rgba);
        t[i].rgba.resize(static_cast<size_t>(t[i].width) * t[i].height * 4, 0);
    }
    return &t[i];
}

int uiSpriteCount() { return static_cast<int>(sprites().size()); }

}  // namespace fd
