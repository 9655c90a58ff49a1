// kameraseuraa: a plain follow camera. One second after it starts it links
// the moped "mopo" and its front wheel "eturengas", then sits at the
// moped's position + (1, 2, -6) every frame. The back key quits the game.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class kameraseuraa : public Component {
public:
    Object* mopomies = nullptr;  // the moped
    int ready = 0;
    Object* eturengas = nullptr;  // the front wheel

    static constexpr Vec3 kOffset{1, 2, -6};

    void linkmopo();
    // Clears the whole save store.
    void removeall();

    void onStart() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
