// The garage's coin offer panel "coinoffers" and the options column's two
// entries for it and for the expert mode switch "Toggle".
#pragma once

namespace fd {

class Object;
class Scene;

// Builds the offer panel out of view on `canvas` and puts an "Offers"
// button and the expert switch at the foot of the options `column`.
void buildCoinOffers(Scene& scene, Object& canvas, Object& column);

}  // namespace fd
