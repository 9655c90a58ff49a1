// The older per-moped colour shop: eleven colour materials on the scene
// object "paintcolors" (`paintcolors`), a colour button per colour and area
// (`selectpaint`) that tints the garage copy and prices the colour, and the
// shop's buy button (`savepaint`) that pays for and saves the three
// colours of the moped on show. Its colours are kept per moped number and
// read by nothing else.
//
// Beside it, the two small button components of the paint menus:
// `paintbutton` puts a picture on the button's child 0, `nappivari` shades
// the button's own image.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

struct Material;

// The objects the colour buttons find the colours and the buy button on.
inline constexpr const char* kOlderPaintColours = "paintcolors";
inline constexpr const char* kOlderPaintSave = "savepaintbutton2";

class OlderPaintColours : public Component {
public:
    std::array<std::shared_ptr<Material>, 11> colours;  // `rimcolor1` .. `rimcolor11`
    std::shared_ptr<Material> reff, defaultmusta, tire, disk;

    // Colour k (1 to 11), or nullptr.
    std::shared_ptr<Material> colour(int k) const;
};

class OlderColourButton : public Component {
public:
    int isrim = 0;        // 0 body, 1 rims, 2 chassis
    int colornumber = 1;  // 1 to 11; 12 picks no colour

    void select();
    bool invoke(std::string_view op) override;
};

class OlderPaintSave : public Component {
public:
    int savedbody = 0, savedrim = 0, savedchassis = 0;
    int hinta = 0, hinta2 = 0, hinta3 = 0;  // body, rims, chassis
    int mopo = 0;
    int coins = 0;

    void loadmopo();
    void clear();
    void savepainttomopo();
    // The price of body, rim and chassis colour `c`.
    void paint1(int c);
    void paint2(int c);
    void paint3(int c);
    bool invoke(std::string_view op) override;

private:
    void showTotal();
};

// `paintbutton`: change() puts `myimage` on the image of child 0.
class ButtonPicture : public Component {
public:
    int myimage = 0;  // a sprite
    void change();
    bool invoke(std::string_view op) override;
};

// `nappivari`: clicknow() greys the button's image, clicknow2() makes it
// half-transparent white.
class ButtonShade : public Component {
public:
    void clicknow();
    void clicknow2();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
