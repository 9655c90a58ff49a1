// MopedFollowCamera: a plain follow camera. One second after it starts it
// links the moped "mopo" and its front wheel "eturengas", then sits at the
// moped's position + (1, 2, -6) every frame. The back key quits the game.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

// A plain follow camera, on a scene's camera object.
class MopedFollowCamera : public Component {
public:
    Object* moped = nullptr;
    int ready = 0;
    Object* frontWheel = nullptr;

    static constexpr Vec3 kOffset{1, 2, -6};

    void linkmopo();
    // Clears the whole save store.
    void removeall();

    void onStart() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
