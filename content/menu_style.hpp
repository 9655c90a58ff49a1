// The look the game's screens share: the colours of the amber-on-dark
// menus and the place a window waits out of view.
#pragma once
#include <string>

#include "engine/math.hpp"
#include "platform/ui.hpp"

namespace fd::menu_style {

inline constexpr Vec3 kOutOfView{9990, 0, 0};                   // a window parked off the screen
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kDim{0.78f, 0.8f, 0.86f, 1};             // captions and secondary text
inline constexpr Color kHint{0.72f, 0.75f, 0.82f, 1};           // hints under the garage's windows
inline constexpr Color kAmber = UiImage::kAccent;
inline constexpr Color kCardFill{0.1f, 0.11f, 0.15f, 0.95f};    // a card inside a window
inline constexpr Color kDarkButton{0.10f, 0.12f, 0.17f, 0.92f}; // the garage's quiet buttons

// A text of the menus: its colour, alignment and weight.
Object& styledLabel(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                    const std::string& caption, float font, Color c = kWhite, UiAlign align = UiAlign::Center,
                    bool bold = false);

}  // namespace fd::menu_style
