// The garage's right-hand column (the graphics switch, the records, the
// coin shop and the privacy notice) steps out of view while one of the
// garage's windows is in view and comes back when the last one goes: the
// windows are slightly see-through and some reach past the column, so a
// window in front of it would otherwise show it through or beside itself.
#pragma once
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace fd {

class OptionsColumnCover : public Component {
public:
    // A window at a far local position (x or y beyond this) is out of view.
    static constexpr float kFar = 5000;
    std::vector<std::string> windows;  // the windows, by name
    std::vector<std::string> covered;  // what steps aside, by name

    void onStart() override;
    void onUpdate(float dt) override;
    bool stepsAside() const { return aside_; }

private:
    struct Covered {
        Handle<Component> on;
        Vec3 home;
    };
    std::vector<Handle<Component>> windows_;
    std::vector<Covered> covered_;
    bool aside_ = false;
};

}  // namespace fd
