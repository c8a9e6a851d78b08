// The house advert on screen, through the engine GUI and the harness's scripted input.

#include "backend/standin/HouseAdvertView.h"

#include <gtest/gtest.h>

#include "AdEvents.h"
#include "Harness.h"
#include "backend/standin/Standins.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

namespace {

using engine::AdFormat;

// A game view under the card: a full-screen button and the back key.
class GameView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(GameView, engine::Behaviour)
    int clicks = 0;
    int backs = 0;
    // The card has to come in front of a view at this depth, or the tap counts below would be
    // wrong.
    int guiDepth() const override { return 400; }
    bool hasGuiPass() const override { return true; }

protected:
    void onUpdate() override { backs += runtime().input().backReleased ? 1 : 0; }
    void onGui() override {
        auto* gui = engine::Gui::find(runtime());
        // Covers the whole 960 by 640 screen, so a tap that gets past the card is counted wherever
        // it falls.
        if (gui->invisibleButton({0, 0, 960, 640}, engine::GuiId("everything"))) ++clicks;
    }
};
ENGINE_OPS(GameView) {}

// Searches the labels in the GUI's current record. Labels that are no longer drawn drop out of it
// after a frame, so a false result also proves that something has gone.
bool drewLabel(engine::Gui& gui, const std::string& fragment) {
    for (const auto& l : gui.record().labels)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

struct Fixture {
    test::Harness h;
    engine::Gui& gui = engine::Gui::attach(h.rt());
    engine::Platform& platform = backend::installStandins(h.rt(), [] {
        backend::StandinSettings s;
        s.headless = false;
        s.advertsAvailable = true;
        return s;
    }());
    GameView& game = h.rt().scene().createObject("play").addComponent<GameView>();
    engine::AdService& ads = *platform.adverts;
    test::AdEvents ev;

    Fixture() { ev.attach(ads, h.rt()); }
    // Taps the middle of r, then runs three frames for the scripted tap to play out, which also
    // leaves time for a resulting event to arrive.
    void tapAt(const engine::GuiRect& r) {
        h.backend().tapAt(r.x + r.width / 2, r.y + r.height / 2);
        h.frames(3);
    }
};

TEST(HouseAdvertView, TheCardTakesEveryTapAndClosesByItsMarkAfterThreeSeconds) {
    Fixture f;
    // Guards the setup: with another advert service installed, the checks below would not be
    // testing the card.
    ASSERT_NE(dynamic_cast<backend::HouseAdService*>(&f.ads), nullptr);
    f.tapAt({0, 0, 960, 640});
    EXPECT_EQ(f.game.clicks, 1);  // nothing in the way yet

    f.ads.load(AdFormat::FullScreen, "unit");
    f.h.frames(1);
    ASSERT_TRUE(f.ads.show(AdFormat::FullScreen));
    f.h.frames(1);
    EXPECT_TRUE(drewLabel(f.gui, "Dalbrix"));
    // One frame has passed, so just under 3 s remain and the text rounds up.
    EXPECT_TRUE(drewLabel(f.gui, "You can close this in 3 s"));
    const auto mark = backend::HouseAdvertView::closeRect(960, 640);
    f.tapAt(mark);  // too early: the mark is not there yet
    f.h.back();
    f.h.frames(2);
    EXPECT_TRUE(f.ads.showing());
    EXPECT_EQ(f.game.clicks, 1);  // the game beneath got nothing
    EXPECT_EQ(f.game.backs, 0);

    f.h.advance(3.0);
    EXPECT_FALSE(drewLabel(f.gui, "You can close"));
    // The card may be closed by now, yet a tap at (105, 505) neither closes it nor reaches the
    // game: closing by tap takes the mark itself.
    f.tapAt({100, 500, 10, 10});  // beside the mark: still the card's
    EXPECT_TRUE(f.ads.showing());
    f.tapAt(mark);
    EXPECT_FALSE(f.ads.showing());
    EXPECT_EQ(f.game.clicks, 1);
    EXPECT_EQ(f.ev.kinds(), (std::vector<std::string>{"loaded", "opened", "impression", "closed"}));
    f.tapAt({0, 0, 960, 640});
    EXPECT_EQ(f.game.clicks, 2);  // the game has its screen back
}

TEST(HouseAdvertView, TheBackKeyClosesARewardedCardWithOrWithoutItsReward) {
    Fixture f;
    f.ads.load(AdFormat::RewardedVideo, "unit");
    f.h.frames(1);
    ASSERT_TRUE(f.ads.show(AdFormat::RewardedVideo));
    f.h.advance(4.0);
    // After 4 of the 5 s about one is left; the further 1.1 s below go past the mark, so the
    // reward comes while the card is still open.
    EXPECT_TRUE(drewLabel(f.gui, "Your reward in 1 s"));
    f.h.advance(1.1);
    EXPECT_TRUE(drewLabel(f.gui, "Reward granted"));
    f.h.back();
    // Time for the key to be handled and for the "closed" event that follows on a later frame.
    f.h.frames(2);
    EXPECT_FALSE(f.ads.showing());
    EXPECT_EQ(f.game.backs, 0);  // the card took the key
    EXPECT_EQ(f.ev.kinds(),
              (std::vector<std::string>{"loaded", "opened", "impression", "reward", "closed"}));
}

TEST(HouseAdvertView, ABannerSitsAtTheTop) {
    Fixture f;
    f.ads.load(AdFormat::Banner, "unit");
    // The load is answered on a frame of its own, so a second one makes sure that the banner has
    // been drawn.
    f.h.frames(2);
    bool found = false;
    for (const auto& l : f.gui.record().labels)
        found = found ||
                (l.text == "Dalbrix" && l.rect == backend::HouseAdvertView::bannerRect(960, 640));
    EXPECT_TRUE(found);
    f.ads.destroy(AdFormat::Banner);
    // The record still holds the banner until another frame is drawn.
    f.h.frames(1);
    EXPECT_FALSE(drewLabel(f.gui, "Dalbrix"));
}

}  // namespace
