/*
 * Works out a moped's figures from its catalogue values, bought part stages and tuning sliders,
 * then shows and saves them. lataamopontunet loads the sliders and stages from the store and
 * should run before paivitamopontunet, which rereads just the sliders and relies on the stages
 * already held. Both go through computeAndSave, which fills the totals, writes the texts and
 * stores the result. calculatepowers puts those totals on the bars, while calculatepowers2 first
 * reworks them with a separate formula and another set of amounts. A missing scene object ends a
 * method early, and earlier changes stay.
 */
#include "garage/moped_figures.hpp"

#include <algorithm>
#include <string>

#include "garage/catalogue_entry.hpp"
#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// High is the bad end here: 40 is still green, 41 to 60 yellow, 61 and up red.
Color wheelieColor(int w) { return w > 60 ? kRed : (w > 40 ? kYellow : kGreen); }
// Low is the bad end here: 29 is red, 30 to 49 yellow, 50 and up green.
Color conditionColor(int v) { return v < 30 ? kRed : (v < 50 ? kYellow : kGreen); }

// A stored 0 becomes the neutral factor 1, since the formulas both multiply and divide by these
// values.
float orOne(float v) { return v == 0.0f ? 1.0f : v; }

}  // namespace

// Copies the catalogue values alone; the part stages and sliders still have to be loaded before
// the totals mean anything.
MopedFigures::MopedFigures(const CatalogueEntry& e)
    : namee(e.namee),
      motortypetext(e.motortypetext),
      mopo(e.mopo),
      prize(e.prize),
      horsepower(e.horsepower),
      weight(e.weight),
      classtype(e.classtype),
      speed(e.speed),
      acc(e.acc),
      wheelie(e.wheelie),
      grip(e.grip),
      durability(e.durability) {}

bool MopedFigures::invoke(std::string_view op) {
    if (op == "tallennatunetnyt") {  // the timed step of tallennatunet
        saveSliderValues();
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"lataamopontunet", &MopedFigures::lataamopontunet},
                              {"paivitamopontunet", &MopedFigures::paivitamopontunet},
                              {"tallennatunet", &MopedFigures::tallennatunet},
                              {"tallennastatsit", &MopedFigures::tallennastatsit},
                              {"paivitamyyntitiedot", &MopedFigures::paivitamyyntitiedot},
                              {"paivitavarastotiedot", &MopedFigures::paivitavarastotiedot},
                              {"checkstatus", &MopedFigures::checkstatus},
                              {"calculatepowers", &MopedFigures::calculatepowers},
                              {"calculatepowers2", &MopedFigures::calculatepowers2},
                              {"savetunes", &MopedFigures::savetunes},
                              {"resettunes", &MopedFigures::resettunes}});
}

void MopedFigures::lataamopontunet() {
    Store& st = runtime().store();
    slider1 = orOne(keys::tuneSlider(1).get(st));
    slider2 = orOne(keys::tuneSlider(2).get(st));
    slider3 = orOne(keys::tuneSlider(3).get(st));
    const float values[3] = {slider1, slider2, slider3};
    for (int i = 0; i < 3; ++i) {
        auto* s = findOn<UiSlider>(scene(), names::kTuneSliders[i]);
        if (!s) return;
        // Set without notifying, so that filling one slider does not trigger a recalculation while
        // the others still show old values.
        s->setValueWithoutNotify(values[i]);
    }
    // The slot index decides which part a stage belongs to. All stages must be in place before
    // computeAndSave, which reads them through figuresWith.
    boughtpipe = keys::partInUse(0).get(st);
    boughtturbo = keys::partInUse(1).get(st);
    boughttyre = keys::partInUse(2).get(st);
    boughtnitro = keys::partInUse(3).get(st);
    boughtrim = keys::partInUse(4).get(st);
    boughtchasis = keys::partInUse(5).get(st);
    boughtmotor = keys::partInUse(6).get(st);
    computeAndSave();
}

// A slider change lands here. The fields are filled one after another, so a missing slider leaves
// the earlier ones updated but nothing saved.
void MopedFigures::paivitamopontunet() {
    float* fields[3] = {&slider1, &slider2, &slider3};
    for (int i = 0; i < 3; ++i) {
        auto* s = findOn<UiSlider>(scene(), names::kTuneSliders[i]);
        if (!s) return;
        *fields[i] = s->value();
    }
    {
        // The figures and the slider values they come from are one change:
        // a program cut short leaves the tune whole or not at all. The timed
        // save that follows writes the same slider values again.
        Store::Batch tune(runtime().store());
        // False means a text was missing; the sliders are then not saved and the delayed save is
        // not requested either.
        if (!computeAndSave()) return;
        saveSliderValues();
    }
    // Sent after the block has closed, so the batch is finished before the next save is asked for.
    object().sendMessage("tallennatunet");
}

// The delayed step stores the slider fields as they are when it runs, not as they were at the
// request.
void MopedFigures::tallennatunet() { object().invokeLater("tallennatunetnyt", 0.1f); }

void MopedFigures::saveSliderValues() {
    Store& st = runtime().store();
    Store::Batch sliders(st);
    keys::tuneSlider(1).set(st, slider1);
    keys::tuneSlider(2).set(st, slider2);
    keys::tuneSlider(3).set(st, slider3);
}

// Part stages first shift the catalogue values by whole points, then the sliders scale the result.
// Being const, it can be asked about other slider values without disturbing the totals.
MopedFigures::Figures MopedFigures::figuresWith(float s1, float s2, float s3) const {
    const int motor = boughtmotor, turbo = boughtturbo;
    // With speed 80, motor 2 and turbo 1 this gives 80 + 8 + 5 = 93.
    const int speed1 = speed + 4 * motor + 5 * turbo;
    const int acc1 = R(static_cast<float>(2 * motor + acc + 3 * turbo + boughtpipe + boughtrim));
    // Chassis stages work against motor and turbo: 40 with motor 2, turbo 1 and chassis 1 gives 40
    // + 20 + 20 - 30 = 50.
    const int wheelie1 = wheelie + 10 * motor + 20 * turbo - 30 * boughtchasis;
    const int grip1 = grip + 30 * boughttyre - 10 * motor - 20 * turbo;
    const int dura1 = durability - (5 * motor + 10 * turbo);

    Figures f;
    f.speed = R(s1 * static_cast<float>(speed1) * s2 * s3);
    // Slider 2 trades acceleration for speed: at 2 it doubles the product for speed and halves the
    // one for acceleration.
    f.acc = R(s1 * static_cast<float>(acc1) / s2 * s3);
    f.wheelie = R(static_cast<float>(wheelie1) / s2 * s3);
    // Grip is divided twice by s1 and four times by s3 in all, so s3 at 2 means a division by 16.
    // The steps stay separate because each result is held as an int; folding them into one
    // division could change the figure.
    int g = R(static_cast<float>(grip1) / s1 / s3);
    g = R(static_cast<float>(g) / s1 / s3);
    g = R(static_cast<float>(g) / s3);
    f.grip = R(static_cast<float>(g) / s3);
    int d = dura1;
    for (int i = 0; i < 4; ++i) d = R(static_cast<float>(d) / s3);
    f.durability = d;
    // These are the figures shown out of 100, so they alone are capped; speed and acceleration may
    // go higher.
    f.wheelie = std::min(f.wheelie, 100);
    f.grip = std::min(f.grip, 100);
    f.durability = std::min(f.durability, 100);
    return f;
}

// The totals are replaced before the texts are looked up, so they hold the new figures even when
// this returns false. In that case nothing reaches the store.
bool MopedFigures::computeAndSave() {
    const Figures f = figuresWith(slider1, slider2, slider3);
    totalspeed = f.speed;
    totalacc = f.acc;
    totalwheelie = f.wheelie;
    totalgrip = f.grip;
    totaldurability = f.durability;

    struct Line {
        const char* object;
        std::string text;
    };
    const Line lines[5] = {
        {"mopodynotext1", "Top speed: " + std::to_string(totalspeed) + "Km/h"},
        {"mopodynotext2", "Acceleration: " + std::to_string(totalacc) + "%"},
        {"mopodynotext3", "Wheelie: " + std::to_string(totalwheelie) + "/100"},
        {"mopodynotext4", "Grip: " + std::to_string(totalgrip) + "/100"},
        {"mopodynotext5", "Durability: " + std::to_string(totaldurability) + "/100"},
    };
    UiText* texts[5] = {};
    for (int i = 0; i < 5; ++i) {
        texts[i] = findOn<UiText>(scene(), lines[i].object);
        if (!texts[i]) return false;
        texts[i]->text = lines[i].text;
    }
    // The indexes follow the order of `lines`: 2 is wheelie, 3 grip, 4 durability. Colouring waits
    // until all the texts have been found.
    texts[2]->color = wheelieColor(totalwheelie);
    texts[3]->color = conditionColor(totalgrip);
    texts[4]->color = conditionColor(totaldurability);
    tallennastatsit();
    return true;
}

// The batch keeps the figures of one tune together. Called by name, it stores whatever totals are
// held at that time.
void MopedFigures::tallennastatsit() {
    Store& st = runtime().store();
    Store::Batch figures(st);
    keys::accelerationFigure.set(st, totalacc);
    keys::speedFigure.set(st, totalspeed);
    keys::gripFigure.set(st, totalgrip);
    keys::durabilityFigure.set(st, totaldurability);
    keys::wheelieFigure.set(st, totalwheelie);
}

namespace {

// The six information texts of the shop and the storage; false when one is
// missing (the texts before it stay written).
bool writeInfoTexts(Scene& s, const MopedFigures& e, const std::string& priceText) {
    const std::string lines[6] = {e.namee,
                                  priceText,
                                  "Power: " + std::to_string(e.horsepower) + " Hp",
                                  "Top speed: " + std::to_string(e.speed) + " Km/h",
                                  "Weight: " + std::to_string(e.weight) + " Kg",
                                  "Motor: " + e.motortypetext};
    for (int i = 0; i < 6; ++i) {
        // Scene names count from 1, so lines[0] goes to "bikeshoptext1" and lines[5] to
        // "bikeshoptext6".
        auto* t = findOn<UiText>(s, "bikeshoptext" + std::to_string(i + 1));
        if (!t) return false;
        t->text = lines[i];
    }
    return true;
}

}  // namespace

// The member itself is set to 0, so the catalogue price is no longer available from this object
// afterwards.
void MopedFigures::paivitamyyntitiedot() {
    // The shop writes the price elsewhere; this line keeps only its label.
    prize = 0;
    writeInfoTexts(scene(), *this, "Price: " + formatNumber(static_cast<float>(prize), "#"));
}

void MopedFigures::paivitavarastotiedot() { writeInfoTexts(scene(), *this, ""); }

// Enables the menu buttons in order and stops at the first one missing, in which case the panel
// stays where it is and the parts are not loaded.
void MopedFigures::checkstatus() {
    unlocked = 1;
    for (const char* name : {"gotoplay", "openpartsmenu", "openpaintmenu", "openupgradesmenu", "opensellmenu"}) {
        auto* b = findOn<UiButton>(scene(), name);
        if (!b) return;
        b->interactable = true;
    }
    Object* panel = scene().find("selectglobalmopo");
    if (!panel) return;
    // The panel is moved far out along x instead of being removed, so it can still be found by
    // name.
    panel->setPosition({9990, 0, 0});
    Object* save = scene().find(names::kSavePartsButton);
    if (!save) return;
    save->sendMessage(names::kLoadOlderParts);
}

// Shows the totals as they stand and computes nothing. Bars and values are paired by index, so
// both arrays must keep the same order.
void MopedFigures::calculatepowers() {
    const char* bars[5] = {"scalespeed", "scaleacc", "scalewheelie", "scalegrip", "scaledura"};
    const int values[5] = {totalspeed, totalacc, totalwheelie, totalgrip, totaldurability};
    for (int i = 0; i < 5; ++i) {
        auto* s = findOn<UiSlider>(scene(), bars[i]);
        if (!s) return;
        s->setValue(static_cast<float>(values[i]));
    }
}

// Reads the camshaft, wheel and air amounts from the members. It divides by all three, so none may
// be 0, and wheelie and grip build on totals that must have been filled before.
void MopedFigures::calculatepowers2() {
    const float cam = camshaftamount, wheel = wheelamount, air = airamount;
    const int motor = boughtmotor, turbo = boughtturbo, nitro = boughtnitro;
    // Stages count from 1 here: with motor and turbo both at 1, 5 * 2 - 10 is 0 and the catalogue
    // speed stands. The 15 added to durability does the same for three parts at stage 1.
    totalspeed = R(static_cast<float>(speed + 5 * (motor + turbo) - 10));
    totalacc = R(static_cast<float>(acc + (motor - 1)));
    totaldurability = R(static_cast<float>(durability - 5 * (motor + turbo + nitro) + 15));
    // With all amounts at 1 the factor is 1.3 * 1.1 = 1.43, so amounts of 1 still raise the speed.
    totalspeed = R(wheel * ((cam * 0.3f + 1) * static_cast<float>(totalspeed)) * (air * 0.1f + 1));
    totalacc = R((1 / wheel) * static_cast<float>(totalacc));
    float k = cam;
    if (cam > 1) {
        totalwheelie = R(cam * 1.2f * static_cast<float>(totalwheelie));
        // Above 1 the camshaft costs extra durability: at 2, wheelie is multiplied by 2.4 and
        // durability divided by 3. At 1, `k` stays 1 and both keep their value.
        k = cam * 1.5f;
    } else {
        totalwheelie = R(cam * static_cast<float>(totalwheelie));
    }
    totaldurability = R((1 / k) * static_cast<float>(totaldurability));
    totalgrip = R((1 / cam) * static_cast<float>(totalgrip) * (1 / air));
    // The second division by air is deliberate in effect: air at 2 leaves a quarter of the grip.
    totalgrip = R((1 / air) * static_cast<float>(totalgrip));
    calculatepowers();
}

// All sliders are read before the first write, so a missing one leaves the stored amounts as they
// were.
void MopedFigures::savetunes() {
    const char* sliders[4] = {"nitroslider", "camshaftslider", "wheelslider", "airslider"};
    float amounts[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* s = findOn<UiSlider>(scene(), sliders[i]);
        if (!s) return;
        amounts[i] = s->value();
    }
    {
        Store::Batch tunes(runtime().store());
        // The position in `sliders` is the index of the stored amount, so resettunes has to use
        // the same order. These amounts are kept per `mopo`, unlike the tuneSlider keys, which
        // take no moped number.
        for (int i = 0; i < 4; ++i) keys::tuneAmount(mopo, i).set(runtime().store(), amounts[i]);
    }
    calculatepowers();
}

// The store is reset before the sliders are looked up, so the saved amounts become 1 even when a
// slider is missing. The bars are then refreshed from the totals already held.
void MopedFigures::resettunes() {
    const char* sliders[4] = {"nitroslider", "camshaftslider", "wheelslider", "airslider"};
    {
        Store::Batch tunes(runtime().store());
        for (int i = 0; i < 4; ++i) keys::tuneAmount(mopo, i).set(runtime().store(), 1.0f);
    }
    for (const char* name : sliders) {
        auto* s = findOn<UiSlider>(scene(), name);
        if (!s) return;
        s->setValue(1);
    }
    calculatepowers();
}

}  // namespace fd
