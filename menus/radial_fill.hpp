// Radial indicators: `RadialFill` fills its image round from the top as its
// value climbs to the maximum and writes the share as "37.50%";
// `RadialProgress` climbs faster, and each time it passes the maximum it
// calls its completion hooks and starts again from what was left over.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class UiImage;
class UiText;

class RadialFill : public Component {
public:
    Handle<UiImage> fillImage;
    Handle<UiText> displayText;
    float maxValue = 2;
    float minValue = 0;
    float currentValue = 0;

    // Clamps to [minValue, maxValue], fills value / maxValue of the image
    // and writes the percentage with two decimals.
    void setCurrentValue(float v);

    void onStart() override;
    void onUpdate(float dt) override;

    static constexpr float kStepPerFrame = 0.0086f;
};

class RadialProgress : public RadialFill {
public:
    // Called each time the value passes the maximum; the component adds a
    // listener of its own that logs "Progress Complete".
    std::vector<std::function<void()>> onProgressComplete;

    void onStart() override;
    void onUpdate(float dt) override;

    static constexpr float kProgressPerFrame = 0.0273f;
};

}  // namespace fd
