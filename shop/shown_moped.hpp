// The moped the garage has on show, on "renderplace". The showroom keeps its
// number here (its component derives from this one, or sits beside it); the
// older parts menu prices, previews and saves stages for that moped.
#pragma once
#include "engine/component.hpp"

namespace fd {

class ShownMoped : public Component {
public:
    int mopo = 0;  // the moped number on show
};

}  // namespace fd
