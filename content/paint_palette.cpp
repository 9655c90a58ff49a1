#include "content/paint_palette.hpp"

namespace fd {

const std::vector<Color>& paintPalette() {
    static const std::vector<Color> colours{
        {0.85f, 0.10f, 0.10f, 1},  // signal red
        {0.95f, 0.45f, 0.05f, 1},  // orange
        {0.98f, 0.80f, 0.10f, 1},  // yellow
        {0.45f, 0.80f, 0.15f, 1},  // lime
        {0.05f, 0.55f, 0.25f, 1},  // racing green
        {0.05f, 0.65f, 0.70f, 1},  // teal
        {0.10f, 0.45f, 0.90f, 1},  // blue
        {0.10f, 0.15f, 0.55f, 1},  // navy
        {0.55f, 0.20f, 0.80f, 1},  // purple
        {0.95f, 0.35f, 0.65f, 1},  // pink
        {0.95f, 0.95f, 0.95f, 1},  // white
        {0.12f, 0.12f, 0.13f, 1},  // black
        {0.65f, 0.67f, 0.70f, 1},  // silver
        {0.80f, 0.65f, 0.30f, 1},  // gold
        {0.50f, 0.28f, 0.12f, 1},  // brown
        {0.60f, 0.85f, 0.95f, 1},  // sky
    };
    return colours;
}

}  // namespace fd
