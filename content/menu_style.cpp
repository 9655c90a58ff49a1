/*
 * Makes a label through uiLabel and then overrides the colour, alignment and weight of its UiText,
 * which uiLabel must have attached.
 */
#include "content/menu_style.hpp"

#include "engine/object.hpp"

namespace fd::menu_style {

Object& styledLabel(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                    const std::string& caption, float font, Color c, UiAlign align, bool bold) {
    Object& o = uiLabel(s, parent, name, pos, size, caption, font);
    UiText& t = *o.get<UiText>();
    t.color = c;
    t.align = align;
    t.bold = bold;
    return o;
}

}  // namespace fd::menu_style
