// The stage purchase's question, on "confirmbutton" (child 1 holds its
// text): its yes buys through the stage button that asked; closing it, or
// the parts menu, takes back every pending question.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class Scene;
class StageButton;

class PurchaseConfirm : public Component {
public:
    Handle<StageButton> objecktii;  // the stage button that asked

    // Yes: buys, clears the button's question and moves the dialog away.
    void pressnow();
    // No: the same without buying.
    void cancel();

    bool invoke(std::string_view op) override;
};

// Clears the question of all five stage buttons and moves the dialog off
// screen (9990, 0, 0).
void withdrawStageQuestions(Scene& scene);
// Opens the parts menu on the motor category.
void openPartsMenu(Scene& scene);
// Closes the parts menu (9990, 0, 0), taking back the questions.
void closePartsMenu(Scene& scene);

}  // namespace fd
