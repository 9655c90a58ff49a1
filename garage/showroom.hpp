// The garage showroom, on the scene object "renderplace": it shows the
// moped in use, runs the moped shop and the storage (the parking hall with
// its eight slots), glides and turns the showroom camera, shows the part
// conditions and checks for a broken moped before a race.
//
// The three views: the garage (the moped in use "mopo1" in the garage room
// under the garage lighting), the shop (the shop hall, one model per shop
// position under "kauppamopot") and the storage (the parking hall, one
// model per occupied slot under its "garagespot"). Every model carries the
// label "rendermopo" and is a still copy of its moped template.
//
// Members are defined across showroom.cpp (the garage start, the moped in
// use, the condition display, the views), showroom_shop.cpp (the shop and
// buying), showroom_storage.cpp (the storage) and showroom_camera.cpp (the
// glide and the touch orbit).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "shop/moped_shop.hpp"

namespace fd {

class MopedFigures;

class Showroom : public Component {
public:
    static constexpr const char* kFirstMopedHint = "Lets race now!\nGo to Drive & select\nJuniors 1/8 mile";
    // Where the camera pivot rests in the garage view.
    static constexpr Vec3 kPivotHome{0.2f, -4.8f, 40.31f};

    int shopSize = kShopSizeHigh;  // `pyorienmaara`: 10 on High graphics, 4 on Low
    int category = 0;              // the shop category shown
    int selectedShopPosition = 0;  // `valittukauppamopo`
    int inStorage = 0;             // `varastossa`: 1 while the storage is shown
    int selectedSlot = 0;          // `valittuvarastoruutu`
    int slotHoldsMoped = 0;        // `varastoruuduntila`
    int hadMopedInUse = 0;         // `valittumopotila`, taken when the storage opens
    int gliding = 0;               // `siirtyy`: the camera glide runs
    float glideSteps = 0;          // `siirtyylaskuri`: physics steps of the glide
    int shownMoped = 0;            // `mopo`: the moped last put on show
    int coins = 0;                 // as last read
    int rotationAllowed = 1;       // `working`: one-finger turning allowed
    float perspectiveZoomSpeed = 0.1f;
    float orthoZoomSpeed = 0.5f;
    int fittedMarkerSprite = 0;  // `whitenappula`
    int stageMarkerSprite = 0;   // `blacknappula`

    // The graphics setting's shop size (10 or 4).
    void setShopSize(int n) { shopSize = n; }

    // The moped in use and its dressing.
    void loadmymoped();
    // The garage's hint: where to get a moped while none is in use.
    void showGarageHint();
    void vaihaosat();
    // The shop.
    void mopoiksi();
    void mopoiksi2();
    void mopoiksi3();
    void mopokauppaan();
    void nextkauppamopo();
    void prevkauppamopo();
    void buybike();
    // The storage.
    void varastoon();
    void vaihaosatvarasto();
    void seuraavavarastomopo();
    void prevvarastomopo();
    void selectvarastoslot();
    // The window's next, back and action buttons.
    void seuraavanuoli();
    void taaksepainnuoli();
    void ostanappia();
    // Timed steps.
    void varastovarm();
    void findparts();
    void maalaabike();
    void maalaabike2();
    void varmistakauppaa();
    void varmistakauppavaihto();
    // Part conditions.
    void vahennaosienkuntoa();
    void tarkastakuntoo();
    void lataaosienkunnot();

    // The window opened on the shop or the storage, and closed (the options
    // entries 22 and 51).
    void openShopWindow(bool storage);
    void closeShopWindow();
    void closeStorageWindow();

    // The touch orbit: a touch began or moved at a window point (origin top
    // left) in a window of this height; two fingers came closer by
    // `change` pixels (negative: apart).
    void touchBegan(Vec2 point);
    void touchMoved(Vec2 point, int windowHeight);
    void pinch(float change);
    // The wheel on desktop zooms as a pinch of this many pixels a notch
    // (turning it away from the player zooms in).
    static constexpr float kWheelPinchPixels = 40;
    // The mouse wheel zooms the view; not while a window is in front of it
    // (the wheel is then meant for the window).
    bool wheelZooms = true;

    void onStart() override;
    // Every frame: one free pointer turns the view, two zoom it, and so
    // does the wheel (pointers that went down on the UI are the UI's).
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void firstStart();
    void setCoinCounter(int amount, bool groupLarge);
    void setMopedButtons(bool on);
    void setActionText(const std::string& text);
    void removeShowroomModels();
    void removeStoredModels();
    // Back to the garage view after a purchase, a storage action or a close.
    void backToGarageView();
    void showRoom(int room);
    void setLighting(bool garage);
    void showBottomBar(bool on);
    void setPivotX(float x);
    void loadingOverlay(const std::string& text);
    void clearLoadingOverlay();
    Object* placeModel(int moped, const Vec3& position, const Vec3& euler, const std::string& name,
                       Object* parent);
    // The moped in use on show: the root model "mopo1" that is not on its
    // way out (the shop's and storage's models of that name sit below
    // their parents).
    Object* inUseModel() const;
    Object* shopModel(int position) const;
    Object* storedModel(int slot) const;
    void showStorageSlot();
    void clearInfoTexts();
    // "Moped 2 / 10" or "Slot 3 / 8" under the info card.
    void showPosition();
    void afterStorageMove();
    MopedFigures* figuresOf(Object* model) const;
    Object* find(std::string_view name) const;

    Vec2 touchBegin_{}, touchLatest_{};
};

// The five buttons that need a moped in use ("opensellmenu", "gotoplay",
// "openpartsmenu", "openpaintmenu", "openupgradesmenu") answer or not.
void setMopedButtonsInteractable(Scene& s, bool on);

}  // namespace fd
