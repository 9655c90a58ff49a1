/*
 * Drives radial indicators from a value advanced by a fixed step per frame, not by elapsed time.
 * Both classes write through setCurrentValue, which keeps image and text in step.
 */
#include "menus/radial_fill.hpp"

#include <cmath>
#include <cstdio>

#include "engine/log.hpp"
#include "platform/ui.hpp"

namespace fd {

void RadialFill::setCurrentValue(float v) {
    currentValue = std::fmin(std::fmax(v, minValue), maxValue);
    // The share is measured from 0, not from minValue: 0.75 of 2 gives 37.50%.
    const float share = maxValue != 0 ? currentValue / maxValue : 0.0f;
    if (UiImage* img = fillImage.get()) {
        img->fill = UiFill::Radial;
        img->fillAmount = share;
    }
    if (UiText* t = displayText.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(share * 100));
        t->text = buf;
    }
}

void RadialFill::onStart() { setCurrentValue(0); }

void RadialFill::onUpdate(float) {
    if (currentValue < maxValue) setCurrentValue(currentValue + kStepPerFrame);
}

void RadialProgress::onStart() {
    RadialFill::onStart();
    onProgressComplete.push_back([] { logLine("Progress Complete"); });
}

void RadialProgress::onUpdate(float) {
    float v = currentValue + kProgressPerFrame;
    // Reaching the maximum exactly does not count as passing it.
    if (v > maxValue) {
        for (const auto& hook : onProgressComplete)
            if (hook) hook();
        // Keeps the overshoot: with a maximum of 2, 2.02 becomes 0.02.
        v = std::fmod(v, maxValue);
    }
    setCurrentValue(v);
}

}  // namespace fd
