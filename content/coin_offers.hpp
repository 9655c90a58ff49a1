// The garage's coin offer panel "coinoffers" and the options column's two
// entries for it and for the expert mode switch "Toggle".
#pragma once
#include "engine/math.hpp"

namespace fd {

class Object;
class Scene;

// A dark button with an amber outline and a white caption: the garage's
// quiet choices (close, page, coin shop).
Object& quietButton(Scene& scene, Object& parent, const char* name, Vec2 pos, Vec2 size, const char* caption,
                    Object* target, const char* op);

// Builds the offer panel out of view on `canvas` and puts an "Offers"
// button and the expert switch at the foot of the options `column`.
void buildCoinOffers(Scene& scene, Object& canvas, Object& column);

}  // namespace fd
