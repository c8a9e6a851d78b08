// The button core: when a button may fire, the tints it draws with, the drag rule, the
// pressed look and the shared isPressing flag.

#include <functional>
#include <string>

#include "ShellFixture.h"

namespace shelltest {
namespace {

constexpr Color kDisabled{0.8f, 0.8f, 0.8f, 0.8f};
constexpr Color kPressed{0.8f, 0.8f, 0.8f, 1.0f};

class BasicViewButtons : public ShellTest {
protected:
    BasicViewButtons() {
        png("images/iPhone.lproj/btn@2x", 100, 100);  // drawn at (400, 300)
        png("images/iPhone.lproj/btn_hl@2x", 100, 100);
    }
    // A view with one button at (400, 300); `fired` counts its clicks.
    ProbeView& withButton(std::function<bool(ProbeView&)> button = nullptr) {
        auto& v = add<ViewA>();
        if (!button) button = [](ProbeView& p) { return p.Button(400, 300, "btn"); };
        v.draw = [this, button](ProbeView& p) {
            if (button(p)) ++fired;
        };
        return v;
    }
    Color tint() {
        const auto* q = quad("btn@2x");
        return q != nullptr ? q->color : Color{-1, -1, -1, -1};
    }
    int fired = 0;
};

TEST_F(BasicViewButtons, ATapInsideFiresOnceOnTheReleasePass) {
    withButton();
    h->press(450, 350);
    frames(1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tint(), kPressed);
    EXPECT_TRUE(BasicView::isPressing);
    h->release(450, 350);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tint(), Color::white());
    frames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(BasicView::isPressing);  // cleared only by the next press
    h->press(10, 10);
    frames(1);
    EXPECT_FALSE(BasicView::isPressing);
}

TEST_F(BasicViewButtons, InertWhileAnyRuleHoldsAndDrawnPlain) {
    struct Case {
        const char* why;
        std::function<void(BasicViewButtons&, ProbeView&)> set;
    };
    const Case cases[] = {
        {"dialog", [](BasicViewButtons&, ProbeView&) { BasicView::showDialog("x"); }},
        {"locked", [](BasicViewButtons&, ProbeView& v) { v.lockButton = true; }},
        {"exit running",
         [](BasicViewButtons& t, ProbeView&) {
             auto& other = t.add<ViewB>(Transition::None);
             other.defaultTransition = Transition::Fade;
             other.defaultExitTime = 5;  // long enough for the whole tap
             other.exitView();
         }},
        {"not focused", [](BasicViewButtons& t, ProbeView&) { t.add<ViewB>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        h.reset();  // a fresh runtime for each case
        h = std::make_unique<test::Harness>([this] {
            test::HarnessOptions o;
            o.resourceDir = res.path();
            return o;
        }());
        engine::Gui::attach(h->rt());
        play = &h->rt().scene().createObject("Play");
        BasicView::setPlayObject(play);
        fired = 0;
        auto& v = withButton();
        c.set(*this, v);
        frames(1);
        h->press(450, 350);
        frames(1);
        EXPECT_EQ(tint(), Color::white());  // an enabled button that may not fire draws plain
        EXPECT_FALSE(BasicView::isPressing);
        h->release(450, 350);
        frames(2);
        EXPECT_EQ(fired, 0);
    }
}

TEST_F(BasicViewButtons, DisabledAndAlphaTints) {
    Color alpha{1, 0.5f, 0.5f, 1};
    bool enabled = false;
    bool useAlpha = false;
    auto& v = withButton([&](ProbeView& p) {
        return useAlpha ? p.Button(400, 300, "btn", TextAnchor::UpperLeft, 1, 0, alpha, enabled)
                        : p.Button(400, 300, "btn", enabled);
    });
    frames(1);
    EXPECT_EQ(tint(), kDisabled);  // focused, disabled
    h->tap(450, 350);
    frames(2);
    EXPECT_EQ(fired, 0);
    useAlpha = true;
    frames(1);
    EXPECT_EQ(tint(), kDisabled);  // focused: the disabled tint wins over the alpha
    v.lockButton = true;
    frames(1);
    EXPECT_EQ(tint(), alpha);  // inert: the alpha, enabled or not
    useAlpha = false;
    frames(1);
    EXPECT_EQ(tint(), kDisabled);  // inert, white and disabled
}

TEST_F(BasicViewButtons, ADragPastTwentyNeverClicksEvenBackOverTheButton) {
    withButton();
    h->press(450, 350);
    h->moveTo(475, 350);  // 25 units
    h->moveTo(450, 350);
    frames(3);
    EXPECT_EQ(tint(), Color::white());  // the unpressed look after the drag
    h->release(450, 350);
    frames(1);
    EXPECT_EQ(fired, 0);

    h->press(450, 350);
    h->moveTo(465, 350);  // 15 units, still inside
    h->release(465, 350);
    frames(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(BasicViewButtons, APressBesideItThatSlidesInShowsPressedButNeverClicks) {
    withButton();
    h->press(390, 350);  // 10 units left of it
    h->moveTo(405, 350);
    frames(2);
    EXPECT_EQ(tint(), kPressed);
    h->release(405, 350);
    frames(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(BasicViewButtons, AHighlightImageOnlyTurnsThePressedTintOff) {
    withButton([](ProbeView& p) { return p.Button(400, 300, "btn", "btn_hl"); });
    h->press(450, 350);
    frames(1);
    EXPECT_EQ(tint(), Color::white());
    EXPECT_EQ(quad("btn_hl@2x"), nullptr);  // never drawn
    EXPECT_TRUE(BasicView::isPressing);
    h->release(450, 350);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(BasicViewButtons, TintIsWhiteAfterAButtonWhateverItWasBefore) {
    Color after;
    withButton([&](ProbeView& p) {
        p.gui().setColor({0.2f, 0.2f, 0.2f, 1});
        const bool r = p.Button(400, 300, "btn", false);
        after = p.gui().color();
        return r;
    });
    frames(1);
    EXPECT_EQ(after, Color::white());
}

TEST_F(BasicViewButtons, InvisibleAndMissingImageButtonsStillClick) {
    withButton([](ProbeView& p) { return p.Button(Rect{0, 0, 50, 50}); });
    h->tap(25, 25);
    frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(record().images.empty());

    fired = 0;
    auto& v = add<ViewB>();
    v.draw = [this](ProbeView& p) {
        if (p.Button(600, 400, "no_such_image")) ++fired;  // an invisible 100 x 100 button
    };
    h->tap(690, 490);
    frames(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(BasicViewButtons, RepeatButtonFiresEveryPassWhileHeld) {
    withButton([](ProbeView& p) { return p.RepeatButton(400, 300, "btn", TextAnchor::UpperLeft); });
    h->press(450, 350);
    frames(1);  // the press frame settles the hot control
    frames(5);
    EXPECT_EQ(fired, 5);
    h->release(450, 350);
    frames(3);
    EXPECT_EQ(fired, 5);
}

}  // namespace
}  // namespace shelltest
