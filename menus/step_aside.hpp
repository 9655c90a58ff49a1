// What steps out of view while a window is in front of it and comes back
// when the last such window goes: the garage's right-hand column (the
// graphics switch, the records, the coin shop and the privacy notice) for
// every garage window, the bottom bar for the challenge list. The windows
// are slightly see-through and some reach past what lies under them, so it
// would otherwise show through or beside them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace fd {

class StepAside : public Component {
public:
    // A window at a far local position (x or y beyond this) is out of view.
    static constexpr float kFar = 5000;
    std::vector<std::string> windows;  // the windows, by name
    std::vector<std::string> covered;  // what steps aside, by name
    // Told when the first window opens (true) and the last closes (false).
    std::function<void(bool aside)> onChange;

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
