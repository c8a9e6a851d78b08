// Harness::tapButton: a button of the last GUI pass, found by its image, tapped where it
// was drawn on the device.

#include <gtest/gtest.h>

#include <string>

#include "Drawn.h"
#include "Harness.h"
#include "Textures.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

namespace {

using engine::Gui;
using engine::GuiRect;

// Two image buttons drawn at twice the size (a GUI matrix, as the game's views scale to
// the screen), after a third of the first one's image, clipped away inside a group.
class TwoButtons : public engine::Behaviour {
    ENGINE_BEHAVIOUR(TwoButtons, engine::Behaviour)

public:
    bool hasGuiPass() const override { return true; }
    int ok = 0;
    int cancel = 0;
    int hidden = 0;

protected:
    void onGui() override {
        Gui* gui = Gui::find(runtime());
        if (gui == nullptr) return;
        Gui& g = *gui;
        g.setScaleOffset(2, 0, 0);
        g.beginGroup(GuiRect{0, 0, 10, 10});
        if (g.button(GuiRect{50, 50, 40, 20}, okImage_)) ++hidden;
        g.endGroup();
        if (g.button(GuiRect{100, 100, 40, 20}, okImage_)) ++ok;
        if (g.button(GuiRect{200, 100, 40, 20}, cancelImage_)) ++cancel;
    }

private:
    engine::TexturePtr okImage_ = test::solidTexture("images/menu/btn_ok@2x.png", 40, 20);
    engine::TexturePtr cancelImage_ = test::solidTexture("images/menu/btn_cancel@2x.png", 40, 20);
};
ENGINE_OPS(TwoButtons) {}

TEST(HarnessTapButton, TapsTheVisibleButtonOfThatImageAtItsDrawnCentre) {
    test::Harness h;
    Gui::attach(h.rt());
    auto& view = h.rt().scene().createObject("play").addComponent<TwoButtons>();
    h.frames(1);

    ASSERT_TRUE(h.tapButton("btn_cancel@2x")) << h.failure();
    h.frames(3);
    EXPECT_EQ(view.cancel, 1);
    EXPECT_EQ(view.ok, 0);

    // The hidden one comes first in the pass under the same image; the visible one is tapped.
    ASSERT_TRUE(h.tapButton("images/menu/btn_ok@2x.png")) << h.failure();
    h.frames(3);
    EXPECT_EQ(view.ok, 1);
    EXPECT_EQ(view.hidden, 0);
    EXPECT_EQ(view.cancel, 1);
}

TEST(HarnessTapButton, AMissingImageTapsNothingAndSaysWhatWasDrawn) {
    test::Harness h;
    Gui::attach(h.rt());
    auto& view = h.rt().scene().createObject("play").addComponent<TwoButtons>();
    h.frames(1);

    EXPECT_FALSE(h.tapButton("btn_start"));
    EXPECT_NE(h.failure().find("'btn_start'"), std::string::npos) << h.failure();
    EXPECT_NE(h.failure().find("btn_cancel@2x.png"), std::string::npos) << h.failure();
    EXPECT_FALSE(h.backend().scriptPending());
    h.frames(3);
    EXPECT_EQ(view.ok + view.cancel + view.hidden, 0);
}

}  // namespace
