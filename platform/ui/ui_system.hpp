// The UI's per-scene state (window size, pointers, focus) and the layout
// walk shared by drawing and hit testing. Private to the UI toolkit.
#pragma once
#include <functional>
#include <map>

#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "platform/ui/font.hpp"

namespace fd::ui {

// One UI object after layout.
struct Node {
    Object* obj = nullptr;
    float cx = 0, cy = 0;        // centre, window pixels
    float halfW = 0, halfH = 0;  // half extents before rotation, window pixels
    float scaleX = 1, scaleY = 1;  // window pixels per reference pixel
    float angle = 0;             // degrees, counter-clockwise on screen
    UiScreenRect bounds() const;
    bool onScreen(int windowW, int windowH) const;
};

// Maps box coordinates (window pixels from the box's top-left corner,
// y down, before rotation) to window pixels.
struct Frame {
    explicit Frame(const Node& n);
    float w, h;  // box size
    UiVertex map(float lx, float ly, float u, float v) const;
    // A box-space quad carried to window pixels.
    UiQuad place(const UiQuad& boxQuad) const;
    void quad(UiDrawList& out, float lx0, float ly0, float lx1, float ly1, Color c, int texture,
              const AtlasRegion& uv) const;

private:
    float cx_, cy_, cos_, sin_;
};

// A box filled with a rounded shape mask: corners of radius r from the
// mask's quarters, the rest solid. Without the centre (the ring mask) only
// the rim is drawn: the ring's corners and solid lines of its band's width.
void nineSlice(UiDrawList& out, const Frame& f, float lx0, float ly0, float lx1, float ly1, float r,
               const AtlasRegion& mask, Color c, bool centre);

struct Press {
    Object* obj = nullptr;  // the control that took the press
};

class UiState : public SceneSystem {
public:
    explicit UiState(Scene&) {}
    int windowW = 1280;
    int windowH = 720;
    std::map<int, Press> presses;
    Object* focused = nullptr;  // the input field being edited
};

// Every active UI object under a canvas root, in drawing order.
void walkUi(Scene& scene, int windowW, int windowH, const std::function<void(const Node&)>& fn);
// The layout of one object (false when it has no canvas root).
bool layoutOf(const Object& obj, int windowW, int windowH, Node& out);

// Component drawing, each next to its component.
void drawImage(const UiImage& img, const Node& n, UiDrawList& out);
void drawText(const UiText& text, const Node& n, UiDrawList& out);
void drawSlider(const UiSlider& s, const Node& n, UiDrawList& out);
void drawToggle(const UiToggle& t, const Node& n, UiDrawList& out);
void drawInputField(const UiInputField& f, const Node& n, UiDrawList& out);
void drawPlot(const UiPlot& p, const Node& n, UiDrawList& out);

}  // namespace fd::ui
