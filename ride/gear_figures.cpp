/*
 * Finds a row by ratio count and gear, then combines it with the loaded figures. The result is
 * worked out from GearBase and not from the previous gear's figures, so offsets do not pile up
 * over repeated changes.
 */
#include "ride/gear_figures.hpp"

namespace fd {

namespace {

// Rows of the gear figure table, by number of gear ratios (reverse
// included) and gear.
struct GearRow {
    int n, g;
    GearFigures f;
};
constexpr GearRow kGearTable[] = {
    {4, 1, {0, 2, 1, 0, 0}},      {4, 2, {15, 1.5f, 0.9f, -20, 20}}, {4, 3, {20, 1, 0.5f, -40, 40}},
    {5, 1, {0, 3, 1, 0, 0}},      {5, 2, {5, 2, 0.9f, -15, 15}},     {5, 3, {10, 1.5f, 0.8f, -30, 30}},
    {5, 4, {25, 1, 0.5f, -40, 40}}, {6, 1, {0, 4, 1, 0, 0}},         {6, 2, {5, 3, 0.9f, -10, 10}},
    {6, 3, {10, 2, 0.8f, -20, 20}}, {6, 4, {15, 1.5f, 0.7f, -30, 30}}, {6, 5, {20, 1, 0.5f, -40, 40}},
    {7, 1, {0, 3, 1, 0, 0}},      {7, 2, {5, 2, 0.9f, 0, 10}},       {7, 3, {10, 1.5f, 0.8f, -5, 20}},
    {7, 4, {15, 1.4f, 0.7f, -30, 30}}, {7, 5, {20, 1.2f, 0.6f, -40, 40}}, {7, 6, {25, 1, 0.5f, -50, 50}},
};

}  // namespace

const GearFigures* gearFigures(int n, int g) {
    for (const auto& r : kGearTable)
        if (r.n == n && r.g == g) return &r.f;
    return nullptr;
}

float gearSpeedLimit(int speedFigure, float divisor) {
    // Integer division drops the remainder: a figure of 65 gives 32 for divisor 2, while divisor
    // 1.5 gives about 43.3.
    if (divisor == 2 || divisor == 3 || divisor == 4)
        return static_cast<float>(speedFigure / static_cast<int>(divisor));
    if (divisor == 1) return static_cast<float>(speedFigure);
    return static_cast<float>(speedFigure) / divisor;
}

// With the default base, 5 ratios and gear 2 give power 50 - 5 = 45, speed limit 60 / 2 = 30,
// wheelie figure 50 - 15 = 35 and grip 100 + 15 = 115.
bool gearRideFigures(int n, int g, const GearBase& base, GearRideFigures& out) {
    const GearFigures* f = gearFigures(n, g);
    if (!f) return false;
    out.power = static_cast<float>(base.accelerationFigure - f->power);
    out.limitForwardSpeed = gearSpeedLimit(base.speedFigure, f->divisor);
    out.wheelieFactor = f->wheelie;
    out.wheelieFigure = base.wheelieBase + f->wheelieOffset;
    out.grip = base.baseGrip + static_cast<float>(f->gripBonus);
    return true;
}

}  // namespace fd
