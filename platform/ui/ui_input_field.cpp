// Input fields: a focused one-line text entry with a character limit.
#include <cmath>

#include "platform/ui/ui_system.hpp"

namespace fd {
namespace {

// Steps with nextCodepoint, which moves i on, so the result is in code points rather than bytes:
// "é" takes two bytes but counts once against characterLimit.
size_t codepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        ui::nextCodepoint(s, i);
        ++n;
    }
    return n;
}

}  // namespace

bool UiInputField::onClick() {
    if (!interactable || !live()) return false;
    focused_ = true;
    scene().system<ui::UiState>().focused = &object();
    return true;
}

// Returns true whenever the field is interactable, even if each typed character was filtered out
// or the limit was already reached.
bool UiInputField::onType(std::string_view typed) {
    if (!interactable) return false;
    const std::string before = text;
    size_t count = codepointCount(text);
    for (size_t i = 0; i < typed.size();) {
        // The start is kept so that the character's own bytes are appended as they came, without
        // encoding cp again.
        const size_t at = i;
        const uint32_t cp = ui::nextCodepoint(typed, i);
        if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;  // control bytes and broken sequences
        // A limit of zero or less means unlimited.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        text.append(typed.substr(at, i - at));
        ++count;
    }
    if (text != before && onValueChanged) onValueChanged(text);
    return true;
}

// Removes one whole UTF-8 character by stepping back over continuation bytes (10xxxxxx) to the
// lead byte. For "aé", bytes 61 C3 A9, cut goes from 2 to 1 and "a" is left.
void UiInputField::backspace() {
    if (text.empty()) return;
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    if (onValueChanged) onValueChanged(text);
}

// Clearing focused_ before the callback makes a nested or second call return at once. The shared
// pointer is cleared only while it still names this field, so another field that has taken the
// focus keeps it.
void UiInputField::endEdit() {
    if (!focused_) return;
    focused_ = false;
    auto& st = scene().system<ui::UiState>();
    if (st.focused == &object()) st.focused = nullptr;
    if (onEndEdit) onEndEdit(text);
}

namespace ui {

void drawInputField(const UiInputField& fld, const Node& n, UiDrawList& out) {
    const Frame f(n);
    const float s = std::fabs(n.scaleY);
    nineSlice(out, f, 0, 0, f.w, f.h, 12 * s, discRegion(), Color{0.02f, 0.02f, 0.04f, 0.8f}, true);
    nineSlice(out, f, 0, 0, f.w, f.h, 12 * s, ringRegion(),
              fld.focused() ? UiImage::kAccent : Color{1, 1, 1, 0.55f}, false);
    const float pad = 14 * s;
    const bool empty = fld.text.empty();
    UiTextLayout l = layoutUiText(empty ? fld.placeholder : fld.text, fld.fontSize * s, false, UiAlign::Left,
                                  UiVAlign::Middle, f.w - 2 * pad, f.h, 0);
    for (UiQuad& q : l.glyphs) {
        for (UiVertex& v : q.v) v.x += pad;
        q.color = empty ? fld.placeholderColor : fld.textColor;
        out.quads.push_back(f.place(q));
    }
    if (fld.focused()) {
        const float x = pad + (empty ? 0 : l.width) + 2 * s, lh = uiLineHeight(fld.fontSize * s);
        f.quad(out, x, (f.h - lh) / 2, x + 2 * s, (f.h + lh) / 2, fld.textColor, kUiSolid, {0, 0, 1, 1});
    }
}

}  // namespace ui
}  // namespace fd
