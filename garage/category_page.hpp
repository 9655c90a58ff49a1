// A page switcher: its pages are its object's children; opening one hides
// the pages of its set (by `ispage`, set by the scene) and shows the one
// asked for. "avaasivu" + a number opens that page ("avaasivu2").
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class CategoryPage : public Component {
public:
    explicit CategoryPage(int kind = 0) : ispage(kind) {}

    // 0: pages 6, 7 and 8, opened by number + 6; 1: pages 0 to 4; 2: pages
    // 0 to 2; 3: pages 0 and 1; 4: page 0; any other value opens nothing.
    int ispage = 0;

    void avaasivu(int number);
    // Hides the switcher's own object.
    void sulkesivu();

    bool invoke(std::string_view op) override;
};

}  // namespace fd
