// The garage's achievement window "achievementlist": a row per achievement
// with its icon, title, progress and claim button, six rows at a time.
#pragma once
#include <string>

namespace fd {

class Object;
class Scene;

// Builds the window out of view on `canvas`; returns the object that takes
// "openlist".
Object& buildAchievementList(Scene& scene, Object& canvas);

// The row's title and its line under it for achievement n (1..54).
struct AchievementTitle {
    std::string title;
    std::string detail;
};
AchievementTitle achievementTitle(int n);

}  // namespace fd
