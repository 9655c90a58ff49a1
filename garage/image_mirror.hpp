// An image that shows what the scene image "renderimage" shows (`RTtest`):
// it takes that image's picture when it starts and again every `refresh`
// seconds.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class ImageMirror : public Component {
public:
    float refresh = 1;  // seconds between looks

    void onStart() override;
    bool invoke(std::string_view op) override;
    // Takes the picture now; nothing happens when either image is missing.
    void mirror();
};

}  // namespace fd
