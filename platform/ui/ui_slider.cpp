// Sliders: value from the pointer's x across the track, change and release
// events, and the track, fill and handle drawing.
#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "platform/ui/ui_system.hpp"

namespace fd {

// The ends may come in either order. A NaN or infinite value becomes the lower end, since clamp
// alone would let NaN through.
float UiSlider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void UiSlider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

// The clamped value is compared, so dragging past an end or within one whole step notifies nobody.
// value_ is stored first, so the listeners already read the new value.
void UiSlider::setValue(float v) {
    const float nv = clampValue(v);
    if (nv == value_) return;
    value_ = nv;
    if (onValueChanged) onValueChanged(value_);
    if (!changedOperation.empty()) (target ? target : &object())->sendMessage(changedOperation);
}

float UiSlider::normalizedValue() const {
    return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void UiSlider::dragTo(float windowX) {
    if (!interactable) return;
    UiScreenRect r;
    if (!uiScreenRect(object(), r)) return;
    // The handle's centre stays inside the track, half its size from each end.
    const float margin = (r.y1 - r.y0) / 2;
    const float span = (r.x1 - r.x0) - 2 * margin;
    // For a track from x = 100 to 300, 20 high, margin is 10 and span 180: a pointer at 200 gives
    // 90 / 180 = 0.5, which is 5 in a range of 0 to 10. A box no wider than it is high has no span
    // and yields minValue.
    const float t = span > 0 ? std::clamp((windowX - r.x0 - margin) / span, 0.0f, 1.0f) : 0;
    setValue(minValue + (maxValue - minValue) * t);
}

// Only the first call after a drag reports, because dragging_ is cleared before the callbacks run.
void UiSlider::release() {
    if (!dragging_) return;
    dragging_ = false;
    if (onReleased) onReleased(value_);
    if (!releasedOperation.empty()) (target ? target : &object())->sendMessage(releasedOperation);
}

namespace ui {

void drawSlider(const UiSlider& s, const Node& n, UiDrawList& out) {
    const Frame f(n);
    const float track = f.h * 0.4f, y0 = (f.h - track) / 2, y1 = y0 + track;
    const float margin = f.h / 2;
    // The same margin as in dragTo, which keeps the drawn handle under the pointer on an unrotated
    // slider.
    const float hx = margin + (f.w - 2 * margin) * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    Color dim{1, 1, 1, s.interactable ? 1.0f : 0.6f};
    auto tint = [&](Color c) { return Color{c.r, c.g, c.b, c.a * dim.a}; };
    nineSlice(out, f, 0, y0, f.w, y1, track / 2, discRegion(), tint(s.trackColor), true);
    nineSlice(out, f, 0, y0, std::max(hx, track), y1, track / 2, discRegion(), tint(s.fillColor), true);
    if (s.showHandle) {
        const float r = f.h * 0.45f;
        f.quad(out, hx - r, f.h / 2 - r, hx + r, f.h / 2 + r, tint(s.handleColor), kUiFontAtlas, discRegion());
    }
}

}  // namespace ui
}  // namespace fd
