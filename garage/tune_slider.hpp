// A tune slider of the upgrades view: every change of its value brings the
// garage moped's figures up to date 0.3 s later ("paivitamopontunet" on
// "mopo1"). Each change waits on its own; none is cancelled.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class TuneSlider : public Component {
public:
    // The slider's value-changed event.
    void valuechangee();
    // The message that starts the wait.
    void paivittyy();

    bool invoke(std::string_view op) override;

private:
    void updateFigures();
};

}  // namespace fd
