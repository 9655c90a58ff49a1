// The part conditions on the parts menu's category buttons, as the
// showroom shows them when the garage loads the moped and after a purchase:
// each category button's five stage markers (its children 1 to 5, child k
// for stage k - 1) tinted by the slot's condition, the fitted stage's
// marker in its own picture; and the turbo slider, which moves only with a
// turbo of stage 2 or more and is otherwise held at 1 (and saved so).
#pragma once

namespace fd {

class Scene;

// `fittedSprite` and `otherSprite` are the two marker pictures. Stops at
// the first missing button or marker.
void showPartConditions(Scene& scene, int fittedSprite, int otherSprite);

}  // namespace fd
