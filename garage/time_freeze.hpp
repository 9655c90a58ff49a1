// Stops time while a pause object is up: the time scale is 0 from the
// moment it is created.
#pragma once
#include "engine/component.hpp"

namespace fd {

class TimeFreeze : public Component {
public:
    void onCreated() override;
};

}  // namespace fd
