// Sprites whose pixels are drawn when they are first looked at.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui.hpp"

namespace {

using fd::uiRegisterSprite;
using fd::uiRegisterSpriteDrawnLater;
using fd::uiSprite;

TEST(UiSpritesDrawnLater, PixelsAreDrawnOnceWhenFirstLookedAtAndReplacementsWin) {
    int draws = 0;
    auto fill = [&draws](unsigned char value) {
        return [&draws, value](std::vector<unsigned char>& px) {
            ++draws;
            ASSERT_EQ(px.size(), 2u * 3 * 4);
            for (unsigned char& b : px) b = value;
        };
    };
    const int id = uiRegisterSpriteDrawnLater("later-icon", 2, 3, fill(7));
    EXPECT_EQ(draws, 0) << "nothing is drawn before the sprite is looked at";
    EXPECT_EQ(fd::uiFindSprite("later-icon"), id);
    ASSERT_NE(uiSprite(id), nullptr);
    EXPECT_EQ(uiSprite(id)->rgba, std::vector<unsigned char>(24, 7));
    EXPECT_EQ(draws, 1) << "drawn once however often it is looked at";

    // Pixels given at once replace a drawing still waiting, and a drawing
    // replaces pixels given before.
    uiRegisterSpriteDrawnLater("later-icon", 2, 3, fill(9));
    EXPECT_EQ(uiRegisterSprite("later-icon", 1, 1, {1, 2, 3, 4}), id);
    EXPECT_EQ(uiSprite(id)->rgba, (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(draws, 1);
    uiRegisterSpriteDrawnLater("later-icon", 2, 3, fill(5));
    EXPECT_EQ(uiSprite(id)->width, 2);
    EXPECT_EQ(uiSprite(id)->rgba, std::vector<unsigned char>(24, 5));
    EXPECT_EQ(draws, 2);
}

}  // namespace
