// One row per moped model, from the humble first moped to the big-bore
// drag machines. The catalogue figures (name, price, power, base figures)
// are in data/catalogue.json; these rows are the look and the ride feel.
#include "content/mopeds/moped_style.hpp"

namespace fd {
namespace {

using K = MopedKind;
using P = PipeKind;

constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1}; }

constexpr Color kBlack = rgb(0.08f, 0.08f, 0.09f);
constexpr Color kSilver = rgb(0.72f, 0.74f, 0.78f);
constexpr Color kIvory = rgb(0.94f, 0.94f, 0.92f);
constexpr Color kBrown = rgb(0.36f, 0.22f, 0.12f);
constexpr Color kGold = rgb(0.90f, 0.70f, 0.20f);

// The body masses are sized to the drive's fixed forces: a change up in the
// 2800-5000 rpm band kicks the moped forwards by 24000 N s, which must not
// carry a moped at its gear's speed limit more than a tenth past the next
// gear's limit (mass >= 1.1 x 24000 x 2.5 / the narrowest room between two
// gears' limits, at the stock speed figure), and no body is lighter than
// 4000 kg, under which the fastest mopeds hop and yaw off the strip above
// about 200 km/h. docs/launch_calibration.md has the sweep behind them.
// clang-format off
constexpr MopedStyle kStyles[] = {
//   n  kind           wb     R      tyre   body                          accent                      chassis                    rim      seat    pipe         g  wb%  maxW  mass
    {1,  K::Scooter,   1.15f, 0.20f, 0.060f, rgb(0.20f, 0.72f, 0.95f),   kIvory,                     rgb(0.85f, 0.85f, 0.85f),  kSilver, kBlack, P::Low,      4, 45,  40,  6000},
    {2,  K::Classic,   1.20f, 0.30f, 0.045f, rgb(0.90f, 0.20f, 0.15f),   kIvory,                     kBlack,                    kSilver, kBrown, P::Low,      4, 48,  50,  5660},
    {3,  K::Scooter,   1.20f, 0.22f, 0.065f, rgb(0.98f, 0.80f, 0.10f),   rgb(0.15f, 0.15f, 0.18f),   kBlack,                    kBlack,  kBlack, P::Low,      5, 50,  45,  5690},
    {4,  K::Sport,     1.22f, 0.29f, 0.050f, rgb(0.10f, 0.75f, 0.35f),   kIvory,                     kBlack,                    kGold,   kBlack, P::Chamber,  5, 55,  60,  5160},
    {5,  K::Trail,     1.28f, 0.33f, 0.055f, rgb(1.00f, 0.50f, 0.05f),   kBlack,                     kSilver,                   kBlack,  kBlack, P::High,     5, 58,  70,  5120},
    {6,  K::Trail,     1.30f, 0.34f, 0.055f, rgb(0.95f, 0.95f, 0.20f),   rgb(0.10f, 0.30f, 0.85f),   rgb(0.10f, 0.30f, 0.85f),  kSilver, kBlack, P::High,     6, 62, 75,  9430},
    {7,  K::Sport,     1.24f, 0.29f, 0.050f, rgb(0.85f, 0.10f, 0.55f),   rgb(0.10f, 0.10f, 0.12f),   kBlack,                    kIvory,  kBlack, P::Chamber,  6, 60, 65,  9300},
    {8,  K::Classic,   1.25f, 0.30f, 0.050f, rgb(0.10f, 0.45f, 0.30f),   rgb(0.90f, 0.85f, 0.70f),   kBlack,                    kSilver, kBrown, P::Megaphone,5, 55,  55,  4620},
    {9,  K::Sport,     1.22f, 0.28f, 0.050f, rgb(0.95f, 0.35f, 0.05f),   kBlack,                     kSilver,                   kBlack,  kBlack, P::Chamber,  6, 66, 70,  7960},
    {10, K::Trail,     1.32f, 0.34f, 0.060f, rgb(0.10f, 0.85f, 0.20f),   kIvory,                     kBlack,                    kGold,   kBlack, P::High,     6, 68, 75,  7860},
    {11, K::Naked,     1.30f, 0.30f, 0.060f, rgb(0.15f, 0.35f, 0.95f),   kIvory,                     kSilver,                   kBlack,  kBlack, P::Twin,     6, 60, 65,  6880},
    {12, K::Sport,     1.30f, 0.30f, 0.055f, rgb(0.95f, 0.95f, 0.95f),   rgb(0.90f, 0.10f, 0.10f),   rgb(0.90f, 0.10f, 0.10f),  kBlack,  kBlack, P::Chamber,  6, 62, 70,  6810},
    {13, K::Naked,     1.34f, 0.31f, 0.065f, rgb(0.60f, 0.10f, 0.80f),   kSilver,                    kBlack,                    kSilver, kBlack, P::Low,      6, 58, 65,  6000},
    {14, K::Trail,     1.38f, 0.35f, 0.060f, rgb(0.90f, 0.10f, 0.10f),   kIvory,                     kSilver,                   kBlack,  kBlack, P::High,     6, 72, 105,  5950},
    {15, K::Naked,     1.36f, 0.31f, 0.070f, rgb(0.05f, 0.80f, 0.80f),   kBlack,                     kBlack,                    kSilver, kBlack, P::Chamber,  6, 70, 75,  5850},
    {16, K::Sport,     1.38f, 0.31f, 0.070f, rgb(0.98f, 0.85f, 0.05f),   kBlack,                     kBlack,                    kBlack,  kBlack, P::Chamber,  6, 72, 75,  5280},
    {17, K::Naked,     1.40f, 0.32f, 0.070f, rgb(0.85f, 0.85f, 0.80f),   rgb(0.10f, 0.55f, 0.95f),   kBlack,                    kBlack,  kBlack, P::Low,      6, 62, 65,  5200},
    {18, K::Naked,     1.42f, 0.32f, 0.075f, rgb(0.95f, 0.45f, 0.00f),   kBlack,                     rgb(0.95f, 0.45f, 0.00f),  kBlack,  kBlack, P::Megaphone,6, 64, 70,  4720},
    {19, K::Cruiser,   1.62f, 0.33f, 0.085f, rgb(0.10f, 0.10f, 0.12f),   kSilver,                    kBlack,                    kSilver, kBrown, P::Twin,     5, 45,  40,  4000},
    {20, K::Supersport,1.40f, 0.31f, 0.075f, rgb(0.10f, 0.30f, 0.90f),   kIvory,                     kSilver,                   kIvory,  kBlack, P::Megaphone,6, 64, 75,  4320},
    {21, K::Naked,     1.40f, 0.31f, 0.075f, rgb(1.00f, 0.40f, 0.00f),   kIvory,                     rgb(1.00f, 0.40f, 0.00f),  kBlack,  kBlack, P::Megaphone,6, 66, 75,  4000},
    {22, K::Trail,     1.45f, 0.33f, 0.070f, rgb(0.95f, 0.95f, 0.95f),   rgb(0.95f, 0.10f, 0.45f),   kSilver,                   kBlack,  kBlack, P::High,     6, 76, 105,  4000},
    {23, K::Supersport,1.42f, 0.31f, 0.080f, rgb(0.20f, 0.80f, 0.10f),   kBlack,                     kBlack,                    kBlack,  kBlack, P::Megaphone,6, 68, 75,  4000},
    {24, K::Cruiser,   1.60f, 0.33f, 0.085f, rgb(0.55f, 0.05f, 0.10f),   kGold,                      kBlack,                    kSilver, kBrown, P::Twin,     6, 48,  45,  4000},
    {25, K::Supersport,1.42f, 0.31f, 0.080f, rgb(0.95f, 0.10f, 0.10f),   kIvory,                     kBlack,                    kGold,   kBlack, P::Megaphone,6, 70, 75,  4000},
    {26, K::Naked,     1.44f, 0.32f, 0.085f, rgb(0.30f, 0.30f, 0.34f),   rgb(0.95f, 0.85f, 0.05f),   rgb(0.95f, 0.85f, 0.05f),  kBlack,  kBlack, P::Twin,     6, 72, 75,  4000},
    {27, K::Supersport,1.44f, 0.31f, 0.080f, rgb(0.05f, 0.60f, 0.95f),   kIvory,                     kSilver,                   kBlack,  kBlack, P::Megaphone,7, 68, 75,  4000},
    {28, K::Supersport,1.44f, 0.31f, 0.085f, rgb(0.10f, 0.10f, 0.12f),   rgb(0.90f, 0.10f, 0.10f),   kBlack,                    rgb(0.90f, 0.10f, 0.10f), kBlack, P::Megaphone, 7, 72, 75, 4000},
    {29, K::Supersport,1.46f, 0.32f, 0.090f, rgb(0.15f, 0.90f, 0.30f),   kBlack,                     kBlack,                    kBlack,  kBlack, P::Twin,     7, 74, 75,  4000},
    {30, K::Dragster,  1.75f, 0.31f, 0.100f, rgb(0.95f, 0.60f, 0.00f),   kBlack,                     kSilver,                   kSilver, kBlack, P::Megaphone,7, 80, 60,  4000},
    {31, K::Dragster,  1.80f, 0.32f, 0.110f, rgb(0.70f, 0.05f, 0.90f),   kSilver,                    kBlack,                    kGold,   kBlack, P::Twin,     7, 84, 60,  4000},
};
// clang-format on

}  // namespace

const MopedStyle* mopedStyle(int n) {
    if (n < 1 || n > mopedStyleCount()) return nullptr;
    return &kStyles[n - 1];
}

int mopedStyleCount() { return static_cast<int>(sizeof kStyles / sizeof kStyles[0]); }

}  // namespace fd
