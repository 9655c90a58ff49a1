// An allowed include: ride/ may use state/.
#pragma once
#include "state/back_include.hpp"
