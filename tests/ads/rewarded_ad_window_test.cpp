// The rewarded ad in a real window with SDL's own mouse clicks: its cover
// comes up over the garage and pauses the game, a click where the close
// button will be does nothing before the countdown ends, and the close
// button then pays the garage's reward.
#include <string>

#include "platform/ads.hpp"
#include "state/save_keys.hpp"
#include "tests/app/garage_window_fixture.hpp"

namespace fd {
namespace {

class RewardedAdWindow : public GarageWindow {
protected:
    void clickAt(float x, float y) {
        pushButton(SDL_MOUSEBUTTONDOWN, int(x), int(y));
        frames(2);
        pushButton(SDL_MOUSEBUTTONUP, int(x), int(y));
        frames(2);
    }
};

TEST_F(RewardedAdWindow, TheCoverCannotBeClosedBeforeItsCountdownAndThenPays) {
    adsService(rt_).scriptLoad(AdFormat::Rewarded, {AdLoadAnswer::Fill, ""});
    frames(60);
    ASSERT_EQ(adsService(rt_).state(AdFormat::Rewarded), AdState::Loaded);
    const int start = keys::coins.get(*store_);

    ASSERT_TRUE(rt_.scene()->find("reklaami")->sendMessage("ShowRewardedAd"));
    frames(10);
    ASSERT_TRUE(rt_.scene()->find("adoverlay")) << "the cover is up";
    EXPECT_EQ(rt_.time().timeScale, 0.0f) << "the game waits under the cover";

    // Where the close button comes up once the countdown has ended.
    const float closeX = 1160, closeY = 60;
    clickAt(closeX, closeY);
    frames(60);
    EXPECT_TRUE(rt_.scene()->find("adoverlay")) << "still up before its countdown ends";
    EXPECT_EQ(keys::coins.get(*store_), start);

    frames(5 * 60);
    Object* close = rt_.scene()->find("adclose");
    ASSERT_TRUE(close) << "the close button after the countdown";
    UiScreenRect r;
    ASSERT_TRUE(uiScreenRect(*close, r));
    EXPECT_NEAR(r.cx, closeX, 20);
    EXPECT_NEAR(r.cy, closeY, 20);
    clickAt(r.cx, r.cy);
    frames(3);
    EXPECT_FALSE(rt_.scene()->find("adoverlay")) << "closed";
    EXPECT_EQ(keys::coins.get(*store_), start + 20000);
    EXPECT_EQ(rt_.time().timeScale, 1.0f) << "the game runs again";
}

}  // namespace
}  // namespace fd
