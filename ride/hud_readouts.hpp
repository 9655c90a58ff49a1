// HudReadouts: the ride HUD's readouts of the moped's rules. The tachometer
// "Tachometer" is tinted by the engine speed band every step (white, green
// from 3000 rpm, red from 5000) and goes white when the clutch is let out;
// before the start the tyre gauge ("tyreslider", "tyretext") shows the tyre
// temperature; a crash moves the score frame "pistekehys" out of view; the
// finish shows the speed at the line in "mytime2".
#pragma once

#include "engine/component.hpp"
#include "ride/bike_views.hpp"

namespace fd {

class BikeControl;

// A view of the ridden moped, on the moped's root beside its BikeControl.
class HudReadouts : public Component {
public:
    // The word the tyre gauge shows for a tyre temperature.
    static const char* tyreWord(float tyreTemperature);

    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate(float dt) override;
    // A crash and the finish line: right after BikeControl took them.
    void onContact(const Contact& c) override;
    void onTrigger(const Contact& c) override;

private:
    void answerEvents(const BikeControl& bike);
    void answerCrash(const BikeControl& bike);
    void tint(float r, float g, float b);
    void showTyre(float temperature);

    Object* tachometer_ = nullptr;
    Object* tyreText_ = nullptr;
    Object* tyreSlider_ = nullptr;
    unsigned steps_ = 0, clutchReleases_ = 0, scoreFrameHides_ = 0, finishes_ = 0;
    RiddenBikeLink bike_;
};

}  // namespace fd
