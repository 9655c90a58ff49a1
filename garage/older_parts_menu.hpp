// The older per-moped parts menu's save button ("savepartsbutton"): it
// holds the stage chosen in each of the six categories and what each
// choice costs, shows the total on its child 1, pays and keeps the stages
// for the moped on show, and unlocks the stage buttons already paid.
// Its stages dress only the garage preview ("mopo33") and its older
// figure formula; the ride never reads them.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "state/save_keys.hpp"

namespace fd {

class Scene;

class OlderPartsMenu : public Component {
public:
    // The chosen stage per category and its price.
    int exhaust = 0, rim = 0, suspension = 0, turbo = 0, nitro = 0, brake = 0;
    int prize = 0, prize2 = 0, prize3 = 0, prize4 = 0, prize5 = 0, prize6 = 0;
    int mopo = 0;   // the moped on show
    int coins = 0;  // the balance read by the last save

    int& stageOf(keys::OlderPart p);
    int& priceOf(keys::OlderPart p);
    // The sum of the six prices (worked in 64 bits: six top prices do not fit in an int).
    long long total() const;

    void loadpartss();  // timed: 0.15 s
    void loadparts();
    void clear();
    void clearprizes();
    void check();
    void savepartsnow();
    void avaalukot();

    bool invoke(std::string_view op) override;

private:
    void loadNow(bool allSix);
    void zeroPrices();
};

// Shows stage 1..5 of a category on the garage preview (the stage's variant
// among the category's mount children); a stage outside 1..5 changes
// nothing. False when a preview object is missing.
bool previewOlderPart(Scene& scene, keys::OlderPart part, int stage);
// Brings the preview's rear wheel "WheelBack1" along x to the rear axle
// marker of the chassis shown.
void movePreviewRearWheel(Scene& scene);

}  // namespace fd
