// A garage decoration (`showmopot`): when it starts it shows child 0 or
// child 1, drawn with equal chance; the other child stays as the scene
// left it.
#pragma once

#include "engine/component.hpp"

namespace fd {

class ShowcasePick : public Component {
public:
    void onStart() override;
};

}  // namespace fd
