// Small builders for scene code: objects with a rectangle, the house panel,
// labels and amber buttons.
#include "engine/scene.hpp"
#include "platform/ui.hpp"

namespace fd {

// Creates ready-made UI objects under a parent and returns them for further changes. uiObject is
// the base of the others: it sets the local position and adds the rectangle, and the panel, label
// and button builders add their components on top.
Object& uiObject(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size) {
    Object& o = scene.create(std::move(name), &parent);
    o.setLocalPosition({pos.x, pos.y, 0});
    o.add<UiRect>(size.x, size.y);
    return o;
}

Object& uiPanel(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size) {
    Object& o = uiObject(scene, parent, std::move(name), pos, size);
    o.add<UiImage>(UiImage::kPanelFill, UiImageStyle::Panel);
    return o;
}

Object& uiLabel(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string text,
                float fontSize) {
    Object& o = uiObject(scene, parent, std::move(name), pos, size);
    o.add<UiText>(std::move(text), fontSize);
    return o;
}

// Builds an accent-coloured panel bound to the target's operation, with the caption as a child
// object. Touches on the caption reach the button through its parent.
Object& uiButton(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption,
                 Object* target, std::string operation) {
    Object& o = uiObject(scene, parent, std::move(name), pos, size);
    UiImage& img = o.add<UiImage>(UiImage::kAccent, UiImageStyle::Panel);
    img.outlineColor = {1, 1, 1, 0.8f};
    o.add<UiButton>().bind(target, std::move(operation));
    Object& label = scene.create("Text", &o);
    // The caption scales with the button's height: 50 high gives a font size of 21.
    UiText& t = label.add<UiText>(std::move(caption), size.y * 0.42f);
    t.bold = true;
    t.color = {0.08f, 0.06f, 0.02f, 1};
    t.outline = false;
    return o;
}

}  // namespace fd
