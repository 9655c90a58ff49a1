// The drift and lava level selectors: a level text, a minus (child 0) and a
// plus (child 1) button that step between level 1 and the highest level
// reached, and a press that makes the shown level the next ride. Drift
// levels ride as world codes 301..335, lava levels as 101..249.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

enum class LevelKind { Drift, Lava };

class LevelSelector : public Component {
public:
    explicit LevelSelector(LevelKind k = LevelKind::Drift) : kind(k) {}

    LevelKind kind;
    int selectedlevel = 1;  // the level shown
    int maxlevel = 1;       // the highest level it may show

    void onStart() override;
    void minuslevel();
    void pluslevel();
    void click();
    bool invoke(std::string_view op) override;

private:
    void showText();
    void showButtons(bool minus, bool plus);
};

}  // namespace fd
