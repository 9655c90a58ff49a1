// The catalogue entry of one moped model, on every moped template: its
// number, name, engine text, price, power, weight and base figures. In the
// garage it also turns the base figures, the seven part slots and the three
// tune sliders into the five ride figures and saves them for the ride.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

struct CatalogueEntry;

class MopedFigures : public Component {
public:
    MopedFigures() = default;
    explicit MopedFigures(const CatalogueEntry& e);

    std::string namee = "Scooter 50cc";
    std::string motortypetext = "49cc";
    int mopo = 0;
    int prize = 100000;
    int horsepower = 5;
    int weight = 5;
    int classtype = 1;
    int speed = 60;
    int acc = 50;
    int wheelie = 50;
    int grip = 100;
    int durability = 100;
    int unlocked = 0;

    int boughtpipe = 1, boughtturbo = 1, boughttyre = 1, boughtnitro = 1, boughtrim = 1, boughtchasis = 1,
        boughtmotor = 1;
    int totalspeed = 1, totalacc = 1, totalwheelie = 1, totalgrip = 1, totaldurability = 1;
    float slider1 = 1, slider2 = 1, slider3 = 1;
    float nitroamount = 1, camshaftamount = 1, wheelamount = 1, airamount = 1;

    // Loads the sliders and slots, computes and saves the ride figures.
    void lataamopontunet();
    // Computes from the sliders as they stand and saves the figures; the
    // slider values follow 0.1 s later (tallennatunet).
    void paivitamopontunet();
    void tallennatunet();
    void tallennastatsit();
    void paivitamyyntitiedot();
    void paivitavarastotiedot();
    void checkstatus();
    void calculatepowers();
    void calculatepowers2();
    void savetunes();
    void resettunes();

    bool invoke(std::string_view op) override;

    // The five ride figures the loaded slots and the base figures give with
    // the tune sliders at s1, s2, s3 (capped as saved); nothing is shown or
    // saved.
    struct Figures {
        int speed = 0, acc = 0, wheelie = 0, grip = 0, durability = 0;
    };
    Figures figuresWith(float s1, float s2, float s3) const;

private:
    void saveSliderValues();
    // Steps 3 to 8 of the figure computation, from the loaded slots and the
    // slider fields; false when a text it writes is missing.
    bool computeAndSave();
};

}  // namespace fd
