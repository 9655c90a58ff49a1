// The retained user interface: a canvas root object named "Canvas" whose
// descendants carry rectangles, texts, images, buttons, sliders, toggles and
// input fields. Every frame the window asks for a draw list (coloured quads
// in window pixels) and forwards pointer, text and key events here.
//
// Layout: a UI object's local position x, y is in reference pixels from its
// parent's centre (plus the parent's anchor point), y up. The canvas has a
// reference resolution of 1280x720 and is scaled to fit the window, so the
// whole 1280x720 area is always on screen. A panel moved to a far local
// position (x = 9990, 9999 or 99990) is simply off screen: it draws nothing
// visible and takes no touches.
//
// Drawing order is hierarchy order: a parent before its children, earlier
// siblings before later ones. Pointer hit tests go the other way: the
// topmost element under the pointer wins. Inactive objects neither draw nor
// take touches.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class Object;
class Scene;

// ---------------------------------------------------------------------------
// What the renderer draws.

// One corner of a quad: window pixels (origin top-left, y down) and texture
// coordinates (0..1, origin top-left of the texture).
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// A quad with corners in the order top-left, top-right, bottom-right,
// bottom-left; draw it as triangles (0, 1, 2) and (0, 2, 3). Corners may be
// rotated (the tachometer needle) or collapse to a triangle (radial fills).
//
// texture: kUiSolid (-1) draws `color` as is; kUiFontAtlas (0) samples the
// single-channel font atlas as coverage: rgba = color * (1, 1, 1, texel);
// a sprite id (> 0, see uiSprite) samples the sprite: rgba = color * texel.
// Blend with source alpha over (src * a + dst * (1 - a)), no depth test.
struct UiQuad {
    UiVertex v[4];
    Color color;
    int texture = -1;

    // An axis-aligned quad from (x0, y0) to (x1, y1) in window pixels.
    static UiQuad rect(float x0, float y0, float x1, float y1, Color c, int texture = -1, float u0 = 0,
                       float v0 = 0, float u1 = 1, float v1 = 1) {
        UiQuad q;
        q.v[0] = {x0, y0, u0, v0};
        q.v[1] = {x1, y0, u1, v0};
        q.v[2] = {x1, y1, u1, v1};
        q.v[3] = {x0, y1, u0, v1};
        q.color = c;
        q.texture = texture;
        return q;
    }
};

constexpr int kUiSolid = -1;
constexpr int kUiFontAtlas = 0;

struct UiDrawList {
    std::vector<UiQuad> quads;  // back to front
};

// The font atlas: one byte of coverage per texel, rows top to bottom. The
// version grows whenever pixels change; re-upload when it differs from the
// one last uploaded. Besides the glyphs it holds the rounded-panel shapes.
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    unsigned version = 0;
};
const FontAtlas& fontAtlas();

// Sprites: RGBA8 images the game draws from its own code (icons, paint
// swatches, the logo). Ids start at 1; the version grows on every change.
struct UiSprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4, rows top to bottom
    unsigned version = 0;
};
// Adds a sprite (or replaces the pixels of the one with that name) and
// returns its id.
int uiRegisterSprite(std::string name, int width, int height, std::vector<unsigned char> rgba);
// The same for pixels that `draw` fills in (width * height * 4 bytes, all
// 0 to start with) the first time the sprite is looked at with uiSprite:
// a run that draws nothing never makes them.
int uiRegisterSpriteDrawnLater(std::string name, int width, int height,
                               std::function<void(std::vector<unsigned char>& rgba)> draw);
int uiFindSprite(std::string_view name);  // 0 when there is none
const UiSprite* uiSprite(int id);         // nullptr for an unknown id
int uiSpriteCount();                      // ids run 1 .. uiSpriteCount()

// Builds the frame's quads for the scene's "Canvas" (and any other root with
// a Canvas component) for a window of this size. Also records the window
// size for the pointer events that follow.
UiDrawList buildUiDrawList(Scene& scene, int windowW, int windowH);

// ---------------------------------------------------------------------------
// Input, in window pixels (origin top-left). `pointer` tells touches apart
// (0 for the mouse). Each returns true when the UI took the event (a UI
// element is under the pointer, or it continues a drag the UI owns), so
// the window can keep the event from the 3D world.

void uiSetWindowSize(Scene& scene, int windowW, int windowH);
bool uiPointerDown(Scene& scene, float x, float y, int pointer = 0);
bool uiPointerMove(Scene& scene, float x, float y, int pointer = 0);
bool uiPointerUp(Scene& scene, float x, float y, int pointer = 0);
// Typed text (UTF-8) for the focused input field.
bool uiTextInput(Scene& scene, std::string_view text);
enum class UiKey { Backspace, Enter, Escape };
bool uiKey(Scene& scene, UiKey key);

// The topmost object under a window point that takes touches, or nullptr.
Object* uiHitTest(Scene& scene, float x, float y);

// ---------------------------------------------------------------------------
// Layout helpers.

enum class UiAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };

// An on-screen rectangle of an object, after layout: window pixels.
struct UiScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds (top-left, bottom-right)
    float cx = 0, cy = 0;                  // centre
    float scale = 1;                       // window pixels per reference pixel (with object scales)
    float angle = 0;                       // degrees, counter-clockwise on screen
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
// The object's rectangle for the window size last given to the scene's UI;
// false when the object is not under a canvas.
bool uiScreenRect(const Object& obj, UiScreenRect& out);

// Text layout for a box: the glyph quads in box pixels (origin the box's
// top-left corner, y down) and the number of lines. `wrapWidth` <= 0 only
// breaks at "\n".
struct UiTextLayout {
    std::vector<UiQuad> glyphs;
    std::vector<UiQuad> outlines;  // the same glyphs grown for the dark outline
    int lines = 0;
    float width = 0;   // widest line
    float height = 0;  // lines * line height
};
UiTextLayout layoutUiText(std::string_view text, float fontSize, bool bold, UiAlign align, UiVAlign valign,
                          float boxW, float boxH, float wrapWidth);
float uiLineHeight(float fontSize);

// ---------------------------------------------------------------------------
// Components.

// The root: reference resolution and scaling. scale = min(w / refW, h / refH),
// so the reference area always fits and is centred.
class Canvas : public Component {
public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int sortOrder = 0;  // canvases with a higher order draw later (on top)

    // Window pixels per reference pixel for a window size.
    float scaleFor(int windowW, int windowH) const;
    // A point in canvas units (from the centre, y up) to window pixels.
    Vec2 toWindow(Vec2 canvasPoint, int windowW, int windowH) const;
};

// Size and anchor of a UI object. Without one an object spans its parent.
// anchor (-1..1 per axis) picks the point of the parent the local position
// counts from: (0, 0) the centre, (-1, -1) the bottom-left corner.
class UiRect : public Component {
public:
    UiRect() = default;
    UiRect(float w, float h) : width(w), height(h) {}
    float width = 100;
    float height = 100;
    Vec2 anchor{};
};

class UiText : public Component {
public:
    UiText() = default;
    explicit UiText(std::string t, float size = 28) : text(std::move(t)), fontSize(size) {}
    std::string text;
    float fontSize = 28;  // reference pixels (line height is about 1.17 x this)
    Color color{1, 1, 1, 1};
    bool bold = false;
    UiAlign align = UiAlign::Center;
    UiVAlign valign = UiVAlign::Middle;
    bool wrap = true;      // break lines at the box width
    bool outline = true;   // a thin dark outline around the glyphs
    Color outlineColor{0.05f, 0.05f, 0.08f, 0.85f};
    bool raycastTarget = false;

    const std::string* uiText() const override { return &text; }
};

enum class UiFill { None, Horizontal, Vertical, Radial };
enum class UiImageStyle { Plain, Panel, Round };

class UiImage : public Component {
public:
    UiImage() = default;
    explicit UiImage(Color c, UiImageStyle s = UiImageStyle::Plain) : color(c), style(s) {}
    int sprite = 0;  // 0: solid colour
    Color color{1, 1, 1, 1};
    // Plain: a rectangle. Panel: rounded corners, the fill colour and a light
    // outline. Round: a disc / ellipse.
    UiImageStyle style = UiImageStyle::Plain;
    Color outlineColor{1, 1, 1, 0.55f};
    float cornerRadius = 18;  // reference pixels, Panel style
    UiFill fill = UiFill::None;
    float fillAmount = 1;     // 0..1; horizontal and vertical fill from the left / bottom,
                              // radial clockwise from the top
    bool raycastTarget = true;

    // The chunky rounded panel of the house style.
    static constexpr Color kPanelFill{0.06f, 0.07f, 0.10f, 0.72f};
    static constexpr Color kAccent{1.0f, 0.72f, 0.12f, 1.0f};  // amber: what can be pressed
};

// A press bound to an operation by name on a target object (sent with
// sendMessage) and / or a function. A click fires when the pointer goes up
// over the button it went down on; `onDown` / `onUp` serve held controls.
class UiButton : public Component {
public:
    bool interactable = true;
    Object* target = nullptr;  // nullptr: the button's own object
    std::string operation;     // empty: no message
    std::function<void()> onPress;
    std::function<void()> onDown;
    std::function<void()> onUp;

    void bind(Object* targetObject, std::string op) {
        target = targetObject;
        operation = std::move(op);
    }
    bool held() const { return held_ > 0; }

    // The press itself (also the runner's "click").
    bool onClick() override;
    void pointerDown();
    void pointerUp();

private:
    int held_ = 0;
};

// A horizontal slider. Dragging sets the value from the pointer's x across
// the rectangle (less a handle margin); onValueChanged fires on every
// change, onReleased when the drag ends.
class UiSlider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColor{0.1f, 0.1f, 0.12f, 0.75f};
    Color fillColor = UiImage::kAccent;
    Color handleColor{1, 1, 1, 1};
    bool showHandle = true;
    std::function<void(float)> onValueChanged;
    std::function<void(float)> onReleased;
    // Optional messages: operation names sent to `target` (or the own object).
    Object* target = nullptr;
    std::string changedOperation;
    std::string releasedOperation;

    float value() const { return value_; }
    void setValue(float v);               // clamps, fires onValueChanged when it changes
    void setValueWithoutNotify(float v);  // clamps only
    float normalizedValue() const;

    void dragTo(float windowX);  // from the pointer handling
    void release();
    bool dragging() const { return dragging_; }
    void beginDrag() { dragging_ = true; }

private:
    float clampValue(float v) const;
    float value_ = 0;
    bool dragging_ = false;
};

class UiToggle : public Component {
public:
    bool interactable = true;
    std::function<void(bool)> onValueChanged;
    Color boxColor{0.1f, 0.1f, 0.12f, 0.8f};
    Color checkColor = UiImage::kAccent;

    bool isOn() const { return on_; }
    void setOn(bool on);  // fires onValueChanged when it changes
    void setOnWithoutNotify(bool on) { on_ = on; }
    bool onClick() override;

private:
    bool on_ = false;
};

// A one-line text entry. A click focuses it; typed text is appended (up to
// characterLimit code points when > 0), Backspace removes the last code
// point, Enter ends the edit.
// Lines over the box: each series a polyline through points given in the
// box's own units (0..1 across, 0..1 up), and vertical markers at x (0..1).
class UiPlot : public Component {
public:
    struct Series {
        std::vector<Vec2> points;
        Color color{1, 1, 1, 1};
        float width = 2;  // reference pixels
    };
    std::vector<Series> series;
    std::vector<float> markers;
    Color markerColor{1, 1, 1, 0.3f};
    float markerWidth = 1.5f;
};

class UiInputField : public Component {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    bool interactable = true;
    float fontSize = 28;
    Color textColor{1, 1, 1, 1};
    Color placeholderColor{1, 1, 1, 0.45f};
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    bool focused() const { return focused_; }
    void focus() { focused_ = true; }
    void endEdit();
    void backspace();

    bool onClick() override;
    bool onType(std::string_view typed) override;
    const std::string* uiText() const override { return &text; }

private:
    bool focused_ = false;
};

// ---------------------------------------------------------------------------
// Building helpers for scene builders.

// The root "Canvas" (with a Canvas component) of a scene, created when missing.
Object& uiCanvas(Scene& scene);
// A child object with a UiRect at a local position (reference pixels).
Object& uiObject(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size);
// The house panel: rounded dark translucent fill with a light outline.
Object& uiPanel(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size);
Object& uiLabel(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string text,
                float fontSize = 28);
// An amber rounded button with a centred caption, its press bound to
// `operation` on `target`.
Object& uiButton(Scene& scene, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption,
                 Object* target, std::string operation);

}  // namespace fd
