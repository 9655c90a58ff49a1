// The privacy notice (`privacypolicy`): its link opens the privacy policy
// page in the browser; closing it sets the new player up (a fresh name and
// records) and takes the notice away.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class PrivacyNotice : public Component {
public:
    std::string address;  // the privacy policy page, from the game's links

    void openprivacyy();
    void closeprivacy();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
