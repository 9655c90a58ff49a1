// The result panel's button on "restartmenu": wears the parts by one ride,
// remembers the track after a loss, and reloads the ride, or the garage for
// a broken moped.
#pragma once
#include "engine/component.hpp"

namespace fd {

class restart : public Component {
public:
    int osankunto0 = 0, osankunto1 = 0, osankunto2 = 0, osankunto3 = 0;
    int osankunto4 = 0, osankunto5 = 0, osankunto6 = 0;
    int voitti = 0;  // 1 = the race just run was won

    void restartnew();
    void removeall();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
