// The renderer's show scene: a spinning moped on a country road with birch
// trees and a red barn, sunlight with shadows, wheel dust and skid marks,
// and a small UI (a button, a slider and the help panel with the controls).
#pragma once

namespace fd {

class Scene;

void buildDemoScene(Scene& scene);

}  // namespace fd
