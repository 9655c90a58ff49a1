// The moped assembly, on the scene object "bikespawn" of the garage and the ride: it
// spawns the player's moped "mopo" in the ride and dresses it from the part
// slots and the paint, swaps the rider for the rag-doll, sets off
// explosions, puts up the loading overlay and the floating reward texts,
// writes the first-start profile and wipes the career.
//
// Members are defined across moped_assembly.cpp (spawning, dressing, rag-doll,
// explosions, overlay, profile), moped_assembly_texts.cpp (floating texts and
// hint panels) and moped_assembly_older.cpp (the per-moped dressing of the older
// parts menu and its colours).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "ride/stunt_rewards.hpp"

namespace fd {

struct Material;
class Object;

class MopedAssembly : public Component, public StuntRewards {
public:
    int mopedNumber = 0;
    int worldCode = 0;  // world code, read when the component starts

    // Templates by name and the dial sprite, set by the scene.
    std::string loadingicon = "loadingicon";
    std::string loadingicon2 = "loadingicon2";
    std::string cointemplate = "cointemplate";
    std::string cointemplate2 = "cointemplate2";
    std::string playerrigid = "playerrigid";
    std::string explosion_ = "explosion";
    int mittarihidas = 0;  // sprite id of the dial face for mopeds above 8

    std::string loadingtext = "Loading...";
    float coins = 0;
    // A ride stunt's reward for the next stunt pop-up (the tail light's).
    void setRewardCoins(float c) override { coins = c; }
    int expMultiplier = 1;
    float laptime = 0;

    // The part stages of the moped in use, read when it is dressed.
    std::array<int, 7> partStage{};

    std::shared_ptr<Material> bodyMaterial, chassisMaterial, rim1Material, rim2Material, seatMaterial;
    // The colours the older paint last applied (red, blue, green) per area.
    std::array<float, 3> storedChassis{}, storedRim1{}, storedRim2{}, storedBody{}, storedSeat{};

    // Spawning and dressing.
    void createplayermoped();
    void tuunaaomamopo();
    void createrigid();
    void createexplosion();
    void createenemyexplosion();
    // Loading overlays.
    void makeloading();
    void makeloading2();
    void makeloading3();
    // Floating texts.
    void spawncoins();
    void spawncoinspoltto();
    void spawnexp();
    void spawnexp2();
    void spawnexp3();
    void spawncoinslap();
    void onlinewon();
    void spawncoinswheelie();
    void spawnstuntcoins3();
    void spawnstuntcoins5();
    void spawnstorebike();
    void spawnstorebike2();
    // Hint panels (timed: 6 s).
    void newplayer22();
    void newplayer33();
    // Profile.
    void newplayergarage();
    void resetcareer();
    // The older per-moped dressing.
    void changeparts();
    void changeparts3();
    void changeparts2();
    void changepartsmenu();
    void colorize();

    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    void overlay(const std::string& templ, const std::string& text);
    // A floating text on "Canvas" at height y; lifetime in physics steps.
    Object* floatingText(const std::string& text, float y, float lifetime = 50);
    void hintPanel(const std::string& text);
    void moveRearWheelToMarker();
    void changepartsRows();
    void dressPreview(int n, bool withRims);
};

}  // namespace fd
