/*
 * Builds a plain garage menu and runs it with one component. On start that component brings the
 * saved game into a state that can be ridden, then fills the labels from it. The two ride buttons
 * send an operation name to the "startmenu" object; both paths end in launch(), which wears the
 * parts, puts up the loading overlay and loads the ride scene. What the ride needs to know passes
 * through the store, and objects are found by name, so names and keys must agree on both sides.
 */
#include "content/start_scene.hpp"

#include "content/catalogue.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/moped_figures.hpp"
#include "menus/graphics_setting.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/numbers.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

// Drives the stand-in: profile, repair, figures, and the two ride buttons.
class StartMenu : public Component {
public:
    // The order counts: the profile is written first because the later steps read it, and the
    // moped number is settled before the figures are worked out and the labels filled.
    void onStart() override {
        Store& st = runtime().store();
        if (!keys::firstGarageDone.present(st)) firstStart(st);
        if (isMopedBroken(st))
            for (int n = 0; n < kPartSlots; ++n) keys::partCondition(n).set(st, 100);
        // The stand-in has no shop: a player left with no moped, or with one
        // the catalogue does not know, is given moped 1 so the game goes on.
        if (const int n = keys::mopedInUse.get(st); !catalogueEntry(n)) {
            logLine("garage: moped " + std::to_string(n) + " is not in the catalogue; moped 1 is in use now");
            keys::mopedInUse.set(st, 1);
        }
        // The component is missing when buildStartScene found no catalogue entry, so the figures
        // are then skipped.
        if (auto* figures = object().get<MopedFigures>()) figures->lataamopontunet();
        int w = keys::worldCode.get(st);
        // Codes 1 to 400 are kept; 0 or 401, for example, becomes 1.
        if (w < 1 || w > 400) keys::worldCode.set(st, 1);
        refresh();
    }
    // The names here must match the operation strings given to uiButton in buildStartScene.
    bool invoke(std::string_view op) override {
        return dispatchOperation(*this, op, {{"startrace", &StartMenu::startrace}, {"starthighway", &StartMenu::starthighway}});
    }

private:
    void firstStart(Store& st) {
        // The starting profile: 15 000 coins and moped 1 with new stock parts,
        // saved as one change so that a start cut short leaves either the
        // whole profile or none of it (and the next start writes it again).
        Store::Batch profile(st);
        keys::coins.set(st, 15000);
        keys::mopedInUse.set(st, 1);
        for (int n = 0; n < kPartSlots; ++n) {
            keys::partInUse(n).set(st, 0);
            keys::partCondition(n).set(st, 100);
        }
        for (int c = 1; c <= 4; ++c) keys::usedColor(c).set(st, 0);
        keys::cameraView.set(st, 4);
        if (Object* b = scene().find(names::kMopedAssembly)) b->sendMessage("newplayergarage");
        // Part of the same batch as the profile, so the flag that stops a second first start is
        // not saved without it.
        keys::firstGarageDone.set(st, 1);
    }
    // Reads the store once at start; later changes to the save do not reach the labels by
    // themselves. An unknown moped gives an empty name.
    void refresh() {
        Store& st = runtime().store();
        const CatalogueEntry* e = catalogueEntry(keys::mopedInUse.get(st));
        setText("startmoped", e ? e->namee : "");
        setText("startcoins", "Coins: " + coinText(keys::coins.get(st)));
        setText("startnext", "Next: challenge " + std::to_string(keys::worldCode.get(st)));
    }
    // Does nothing if the object or its text is missing.
    void setText(const char* name, const std::string& t) {
        if (Object* o = scene().find(name))
            if (auto* tx = o->get<UiText>()) tx->text = t;
    }
    void launch(const char* text) {
        Store& st = runtime().store();
        // Wear is charged for each launch, drag race or highway, before the ride scene loads.
        applyPerRideWear(st);
        if (Object* b = scene().find(names::kMopedAssembly))
            if (auto* spawn = b->get<MopedAssembly>()) {
                // Set before makeloading() so the text is in place when the overlay is made.
                // Without a spawner the ride still loads, only with no overlay from here.
                spawn->loadingtext = text;
                spawn->makeloading();
            }
        runtime().loadScene(scenes::kRide);
    }
    // Leaves the world code alone, so the ride is the challenge shown in the "Next" label.
    void startrace() { launch("Loading track...\n"); }
    void starthighway() {
        // Saved before the scene is loaded, because the ride scene reads the world code from the
        // store while it is built.
        keys::worldCode.set(runtime().store(), worlds::kHighway);
        launch("Loading Highway...\n");
    }
};

Object& hiddenText(Scene& s, Object& parent, const char* name) {
    Object& o = uiLabel(s, parent, name, {0, 0}, {10, 10}, "");
    return o;
}

}  // namespace

void buildStartScene(Scene& s) {
    Object& cam = s.create("Main Camera");
    cam.setPosition({0, 2, -6});
    cam.add<Camera>();
    Object& sun = s.create("Directional Light");
    sun.setEuler({50, -30, 0});
    sun.add<Light>();

    Object& canvas = uiCanvas(s);
    // What the figure computation and the first start write into; kept out
    // of view in the stand-in.
    Object& store = uiObject(s, canvas, "startdata", {9990, 0}, {10, 10});
    for (const char* n : {"mopodynotext1", "mopodynotext2", "mopodynotext3", "mopodynotext4", "mopodynotext5", "nametext",
                          "inputfieldtextt"})
        hiddenText(s, store, n);
    for (const char* n : {"Slider1", "Slider2", "Slider3"}) {
        auto& sl = uiObject(s, store, n, {0, 0}, {10, 10}).add<UiSlider>();
        sl.minValue = 0.5f;
        sl.maxValue = 1.5f;
    }
    uiObject(s, store, "InputFieldname", {0, 0}, {10, 10}).add<UiInputField>();

    // Created ahead of the buttons, which take its address as their target; its components follow
    // at the end.
    Object& menu = s.create("startmenu");
    Object& panel = uiPanel(s, canvas, "startpanel", {0, 0}, {620, 440});
    uiLabel(s, panel, "starttitle", {0, 160}, {580, 70}, "FIFTY DRAG", 60).get<UiText>()->bold = true;
    uiLabel(s, panel, "startmoped", {0, 95}, {580, 40}, "", 32);
    uiLabel(s, panel, "startcoins", {0, 55}, {580, 34}, "", 26);
    uiLabel(s, panel, "startnext", {0, 15}, {580, 34}, "", 26);
    uiButton(s, panel, "startracebutton", {0, -60}, {360, 80}, "Drag race", &menu, "startrace");
    uiButton(s, panel, "starthighwaybutton", {0, -160}, {360, 80}, "Highway ride", &menu, "starthighway");
    Object& settings = s.create("shadowsettings");
    settings.add<GraphicsSetting>();
    Object& graphics = uiButton(s, canvas, "graphicsbutton", {520, -300}, {200, 70}, "", &settings, "change");
    // Child 0 is the button's caption. It starts empty and gets a name of its own so it can be
    // found by that name.
    graphics.children()[0]->setName("graphicstext");
    graphics.children()[0]->get<UiText>()->fontSize = 22;
    uiLabel(s, canvas, "startnote", {-120, -300}, {900, 30}, "The garage is being built: your moped is repaired here for free.", 20);

    // StartMenu finds this object through names::kMopedAssembly, so the two names have to be the
    // same.
    Object& spawner = s.create("bikespawn");
    spawner.add<MopedAssembly>();
    const CatalogueEntry* e = catalogueEntry(keys::mopedInUse.get(s.runtime().store()));
    // This runs before StartMenu can correct the save. Both fall back to moped 1, so for an
    // unknown number the figures belong to the moped that is then saved.
    if (!e) e = catalogueEntry(1);
    if (e) menu.add<MopedFigures>(*e);
    // Added last, when the labels and the figures component it looks up exist.
    menu.add<StartMenu>();
}

}  // namespace fd
