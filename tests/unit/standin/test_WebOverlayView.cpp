// Our web view on screen: its panel keeps the taps inside it and lets the others through.

#include "backend/standin/WebOverlayView.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "backend/standin/Standins.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

namespace {

class GameView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(GameView, engine::Behaviour)
    int clicks = 0;
    int guiDepth() const override { return 400; }
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        if (engine::Gui::find(runtime())->invisibleButton({0, 0, 960, 640},
                                                          engine::GuiId("closer")))
            ++clicks;
    }
};
ENGINE_OPS(GameView) {}

TEST(WebOverlayView, APanelWithinTheMarginsKeepsItsTaps) {
    test::Harness h;
    auto& gui = engine::Gui::attach(h.rt());
    backend::StandinSettings s;
    s.headless = false;
    s.webHosts = {"notice.example"};
    engine::Platform& p = backend::installStandins(h.rt(), s);
    auto& game = h.rt().scene().createObject("play").addComponent<GameView>();

    auto view = p.webViews->create();
    view->init({}, {});
    view->setMargins({150, 100, 150, 100});
    h.frames(1);
    EXPECT_TRUE(gui.record().labels.empty());  // hidden: nothing drawn, nothing taken
    h.backend().tapAt(480, 320);
    h.frames(3);
    EXPECT_EQ(game.clicks, 1);

    view->setVisible(true);
    h.backend().tapAt(480, 320);  // inside the panel
    h.frames(3);
    EXPECT_EQ(game.clicks, 1);
    h.backend().tapAt(50, 50);  // in the margin: the game's (it closes the view)
    h.frames(3);
    EXPECT_EQ(game.clicks, 2);
    EXPECT_EQ(backend::WebOverlayView::panelRect({150, 100, 150, 100}, 960, 640),
              (engine::GuiRect{150, 100, 660, 440}));
    EXPECT_EQ(backend::WebOverlayView::panelRect({900, 900, 900, 900}, 960, 640).width,
              64);  // never gone
}

}  // namespace
