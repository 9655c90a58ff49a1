// The paint colours a paint number picks (number p is entry p - 1): bright,
// saturated moped paints.
#pragma once
#include <vector>

#include "engine/math.hpp"

namespace fd {

const std::vector<Color>& paintPalette();

}  // namespace fd
