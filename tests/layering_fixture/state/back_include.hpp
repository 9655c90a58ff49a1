// A deliberate back-include: state/ sits below ride/, so the layering check
// must refuse this file.
#pragma once
#include "ride/forward_include.hpp"
