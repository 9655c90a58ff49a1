// The garage's achievement window "achievementlist": a row per achievement
// with its icon, title, progress and claim button, six rows at a time.
#pragma once

namespace fd {

class Object;
class Scene;

// Builds the window out of view on `canvas`; returns the object that takes
// "openlist".
Object& buildAchievementList(Scene& scene, Object& canvas);

}  // namespace fd
