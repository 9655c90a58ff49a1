// The ads consent dialog of the scene "ConsentScene": personalised ads yes
// or no, kept in the save store, and a link to the privacy policy. Closing
// it returns to the scene that opened it.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

class ConsentDialog : public Component {
public:
    std::string privacyAddress;

    // ---- operations by name ----
    void choosepersonalised();  // yes, and back
    void choosegeneral();       // no, and back
    void openprivacy();
    void closeconsent();        // back without a change

    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    void choose(int personalised);
    void showChoice();
};

}  // namespace fd
