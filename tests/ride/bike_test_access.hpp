// The tests' hook into a moped's rules, for a state no input reaches
// quickly (an engine speed, a grip, a wheelie angle, a moped whose riding
// is switched off). Everything an input reaches, the tests drive through
// BikeControl's verbs.
#pragma once
#include "ride/bike_control.hpp"

namespace fd {

struct BikeControlTestAccess {
    static BikeState& state(BikeControl& b) { return b; }
    static BikeSetting& setting(BikeControl& b) { return b.setting_; }
};

}  // namespace fd

namespace fdtest {

inline fd::BikeState& rig(fd::BikeControl& b) { return fd::BikeControlTestAccess::state(b); }
inline fd::BikeSetting& rigSetting(fd::BikeControl& b) { return fd::BikeControlTestAccess::setting(b); }

}  // namespace fdtest
