// The message box: its openings and defaults, the board settings (the "board" backdrop
// quirk), the layout of the busy box, the text and the buttons, position texts, the
// callback texts and their receivers, the depth rule and the blocked input.

#include <cmath>
#include <memory>

#include "ContractHook.h"
#include "ShellFixture.h"
#include "game/shell/SystemMsgView.h"

namespace shelltest {
namespace {

using Box = game::SystemMsgView;
using game::MsgTable;
using game::MsgTarget;

// A receiver of callback texts: records each operation it is called with and when.
class FakeTarget : public engine::Behaviour {
    ENGINE_BEHAVIOUR(FakeTarget, engine::Behaviour)

public:
    struct Call {
        std::string op;
        double at;  // game seconds
    };
    std::vector<Call> calls;
    // Counts exact matches of the operation name; 0 means it was not called, which the tests use
    // to prove that a call is still waiting.
    std::size_t count(const std::string& op) const {
        std::size_t n = 0;
        for (const Call& c : calls) n += c.op == op ? 1 : 0;
        return n;
    }
    // Stamps the call with the runtime's clock, so a test can measure the delay between a press
    // and its callback.
    void record(const std::string& op) { calls.push_back({op, runtime().clock().seconds()}); }
};

// The receivers by the class names the box resolves; the real classes come later.
class ViewPlay : public FakeTarget {
    ENGINE_BEHAVIOUR(ViewPlay, FakeTarget)
};
class MenuView : public FakeTarget {
    ENGINE_BEHAVIOUR(MenuView, FakeTarget)
};
class Globals : public FakeTarget {
    ENGINE_BEHAVIOUR(Globals, FakeTarget)
};
class RootViewController : public FakeTarget {
    ENGINE_BEHAVIOUR(RootViewController, FakeTarget)
};
class BackGroundView : public FakeTarget {
    ENGINE_BEHAVIOUR(BackGroundView, FakeTarget)
};

// The lambda holds its own copy of the name, so the registered function does not depend on the
// caller's string. The text argument of the operation is ignored.
void addRecording(engine::OpTableBuilder<FakeTarget>& ops, const std::string& name) {
    ops.addFn(name, [name](FakeTarget& t, const std::string&) { t.record(name); });
}

}  // namespace

// The operations are registered once on the base class; an operation added here becomes callable
// on each of the receivers below.
ENGINE_OPS(FakeTarget) {
    for (const char* op : {"quit", "cancelquit", "myCloseDialogConti", "startWalking",
                           "switchToPlay", "contiPause", "goOnBufferEvent"})
        addRecording(ops, op);
}
// The tables of the derived receivers stay empty because lookup also finds the operations of
// FakeTarget: "MenuView.quit" works in the tests although MenuView lists nothing itself.
ENGINE_OPS(ViewPlay) {}
ENGINE_OPS(MenuView) {}
ENGINE_OPS(Globals) {}
ENGINE_OPS(RootViewController) {}
ENGINE_OPS(BackGroundView) {}

namespace {

// Stages the pictures and sounds the box loads and puts one receiver of each class on a single
// object. The picture sizes are part of the tests: the expected rectangles are worked out from
// them, so changing a size here means recalculating those numbers.
class SystemMsgViewTest : public ShellTest {
protected:
    SystemMsgViewTest() {
        // The board is centred on (480, 320): 480 - 600 / 2 = 180 and 320 - 300 / 2 = 170. Its
        // right edge is therefore at 780 and its bottom edge at 470.
        png("images/iPhone.lproj/00_loading1@2x", 600, 300);  // B = (180, 170, 600, 300)
        png("images/iPhone.lproj/00_loading2@2x", 60, 40);
        png("images/iPhone.lproj/board_c1@2x", 400, 200);
        png("images/iPhone.lproj/btn_a@2x", 150, 60);
        png("images/iPhone.lproj/btn_b@2x", 150, 60);
        png("images/iPhone.lproj/btn_c@2x", 100, 60);
        png("images/achievement/iPhone.lproj/achievements_x@2x", 40, 40);
        png("images/iPhone.lproj/deco@2x", 20, 10);
        png("UI/00", 4, 4);
        wav("Sound/effect/Effect 00002", 0.1);
        wav("Sound/voice/hello", 0.1);
        engine::GameObject& root = h->rt().scene().createObject("Root");
        viewPlay = &root.addComponent<ViewPlay>();
        menu = &root.addComponent<MenuView>();
        globals = &root.addComponent<Globals>();
        rootVc = &root.addComponent<RootViewController>();
        board = &root.addComponent<BackGroundView>();
    }

    // Dereferences the static instance, so a box must have been created first. It still works
    // after a close, because closing disables the box and leaves the object alive.
    Box& box() { return *Box::delegates(); }
    // Looks the button up by its picture, adding the "@2x" suffix of the staged file; null means
    // that no such picture was drawn.
    const engine::DrawnImage* button(const std::string& name) {
        return test::findImage(record(), name + "@2x");
    }

    // Borrowed pointers to components that live on the Root object; some tests destroy one of them
    // to see how the box copes.
    ViewPlay* viewPlay = nullptr;
    MenuView* menu = nullptr;
    Globals* globals = nullptr;
    RootViewController* rootVc = nullptr;
    BackGroundView* board = nullptr;
};

// ---- Position texts -------------------------------------------------------------------------

TEST(SystemMsgViewParsePoint, ReadsPositionTextsLeniently) {
    struct Case {
        const char* text;
        float x, y;
    };
    // All cases are read against a 400 x 200 area with y growing downwards: arc_l, arc_c, arc_r
    // stand at 0, 200, 400 and arc_t, arc_c, arc_b at 0, 100, 200. An offset is added to that
    // origin, so "arc_r + 10" gives 410.
    const Case cases[] = {
        {"arc_c,arc_b - 10", 200, 190},  // the documented example
        {"arc_r + 10,arc_t - 10", 410, -10},
        {"5,arc_c", 5, 100},
        {"300,170", 300, 170},
        {"+3,+4", 3, 4},
        {"arc_c+5,arc_c", 205, 100},
        {"arc_c", 200, 0},  // no y part: top, offset 0
        {"", 0, 0},
        {"arc_x,arc_b", 0, 0},  // a pair outside l/c/r and t/c/b: origin 0,0
        {"arc_r,arc_q-5", 0, -5},
        {"abc,7", 0, 7},                 // an unreadable offset counts as 0
        {" arc_ c , arc_b ", 200, 200},  // blanks go first
    };
    for (const Case& c : cases) {
        const game::Vector2 p = Box::parsePoint(c.text, 400, 200);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
}

// ---- Openings and defaults ------------------------------------------------------------------

TEST_F(SystemMsgViewTest, BusyBoxWithoutTextShowsBoardAndCentredSpinnerOnly) {
    // Opening without arguments gives the busy box, as the indicator flag shows.
    Box::create();
    ASSERT_NE(Box::delegates(), nullptr);
    EXPECT_TRUE(box().indicator);
    EXPECT_EQ(box().defaultTransition, Transition::None);
    frames(1);
    const auto* b = test::findImage(record(), "00_loading1@2x");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->rect.x, 180);
    EXPECT_FLOAT_EQ(b->rect.y, 170);
    const auto* s = test::findImage(record(), "00_loading2@2x");
    ASSERT_NE(s, nullptr);
    // The centre is compared, not the corner, so the check does not depend on the size of the
    // spinner picture; (480, 320) is also the centre of the board.
    EXPECT_FLOAT_EQ(s->rect.x + s->rect.width / 2, 480);
    EXPECT_FLOAT_EQ(s->rect.y + s->rect.height / 2, 320);
    EXPECT_TRUE(record().labels.empty());
    EXPECT_TRUE(record().buttons.empty());
}

// The spinner turns 400 degrees a second: its drawn bounding box follows the game time.
TEST_F(SystemMsgViewTest, SpinnerTurnsWithTheGameTime) {
    Box::create();
    // Samples the turn at eight moments three frames apart, so that a spinner standing still or
    // turning at another speed would not match them all.
    for (int i = 0; i < 8; ++i) {
        frames(3);
        const auto* b = test::findImage(record(), "00_loading1@2x");
        const auto* s = test::findImage(record(), "00_loading2@2x");
        ASSERT_TRUE(b != nullptr && s != nullptr);
        // The board does not turn, so its device width over its layout width gives the plain scale
        // between the two coordinate systems.
        const float scale = b->device.width / b->rect.width;
        const double t = h->rt().clock().seconds();
        const double a = std::fmod(t * 400.0, 360.0) * 3.14159265358979 / 180.0;
        // Width of the box around a turned 60 x 40 rectangle: w * |cos a| + h * |sin a|. At 0
        // degrees it is 60; after 0.225 s the angle is 90 degrees and it is 40.
        const double w = 60 * std::abs(std::cos(a)) + 40 * std::abs(std::sin(a));
        EXPECT_NEAR(s->device.width, w * static_cast<double>(scale), 1.5) << "t=" << t;
    }
}

TEST_F(SystemMsgViewTest, BusyBoxWithTextHangsTheSpinnerFromTheBoardTopAndTheTextBelow) {
    // The last argument switches busy mode on. The button and callback are passed on purpose, to
    // show that busy mode leaves them out.
    Box::create("Connecting", {"btn_a"}, {"MenuView.quit"}, true);
    frames(1);
    const auto* s = test::findImage(record(), "00_loading2@2x");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->rect.x, 450);  // top-centre at (480, B.y + 10)
    EXPECT_FLOAT_EQ(s->rect.y, 180);
    const auto* l = test::findLabel(record(), "Connecting");
    ASSERT_NE(l, nullptr);
    // S is the spinner's bottom edge plus nothing more: 170 + 10 + 40 = 220. The width is 600 - 10
    // = 590 and the height 470 - 220 = 250.
    EXPECT_FLOAT_EQ(l->rect.x, 185);  // (B.x + 5, S, W - 10, B bottom - S), S = 220
    EXPECT_FLOAT_EQ(l->rect.y, 220);
    EXPECT_FLOAT_EQ(l->rect.width, 590);
    EXPECT_FLOAT_EQ(l->rect.height, 250);
    EXPECT_EQ(l->color, Color::white());
    EXPECT_EQ(l->fontSize, 26);
    EXPECT_EQ(button("btn_a"), nullptr);  // no buttons in busy mode
}

TEST_F(SystemMsgViewTest, TextAreaIsTheBoardInsetUnlessACustomRectIsGiven) {
    Box::create("Plain", false);
    frames(1);
    const auto* l = test::findLabel(record(), "Plain");
    ASSERT_NE(l, nullptr);
    // The board (180, 170, 600, 300) moved in by 20 on each side: 180 + 20, 170 + 20, 600 - 40,
    // 300 - 40.
    EXPECT_EQ(l->rect, (Rect{200, 190, 560, 260}));

    // Exactly (1, 1, 1, 1) means no custom area.
    Box::create("Ones", {}, {}, {}, MsgTable{{"fontRect", Rect{1, 1, 1, 1}}}, false);
    frames(1);
    ASSERT_NE(test::findLabel(record(), "Ones"), nullptr);
    EXPECT_EQ(test::findLabel(record(), "Ones")->rect, (Rect{200, 190, 560, 260}));

    // The custom rectangle is relative to the board's corner, and the font size is given as text
    // that the box has to convert.
    Box::create("Custom", {}, {}, {},
                MsgTable{{"fontRect", Rect{5, 100, 442, 88}},
                         {"font", std::string("32")},
                         {"textColor", Color::black()}},
                false);
    frames(1);
    l = test::findLabel(record(), "Custom");
    ASSERT_NE(l, nullptr);
    // Position 180 + 5 and 170 + 100, width as given. The height is 470 - 270 = 200, so the 88 in
    // the setting has no effect.
    EXPECT_EQ(l->rect, (Rect{185, 270, 442, 200}));  // the height runs to the board's bottom
    EXPECT_EQ(l->fontSize, 32);
    EXPECT_EQ(l->color, Color::black());
}

TEST_F(SystemMsgViewTest, BoardSettingsApplyAndEveryOpeningRestoresTheDefaults) {
    // Sets many keys to values that differ from the defaults, so the second opening below can show
    // that each checked one goes back.
    Box::create("Quit?", {}, {}, {},
                MsgTable{{"board", std::string("board_c1")},
                         {"anchor", std::string("arc_bc")},
                         {"point", game::Vector2{480, 590}},
                         {"size", game::Vector2{960, 640}},
                         {"alpha", std::string("0.5")},
                         {"textAnchor", std::string("arc_tl")},
                         {"sound", std::string("Effect 00002")}},
                false);
    EXPECT_EQ(box().boardname, "board_c1");
    EXPECT_EQ(box().boardanchor, TextAnchor::LowerCenter);
    EXPECT_FLOAT_EQ(box().boardalpha, 0.5f);
    EXPECT_EQ(box().boardsize, (game::Vector2{960, 640}));
    EXPECT_EQ(box().textanchor, TextAnchor::UpperLeft);  // any other word: top-left
    EXPECT_EQ(audio->count(engine::AudioEvent::Kind::EffectStart, "Effect 00002"), 1u);
    frames(1);
    const auto* b = test::findImage(record(), "board_c1@2x");
    ASSERT_NE(b, nullptr);
    // x = 480 - 400 / 2 and y = 590 - 200. The board is drawn at the 400 x 200 of its picture,
    // although the "size" key stored 960 x 640.
    EXPECT_EQ(b->rect, (Rect{280, 390, 400, 200}));  // bottom-centre at (480, 590)

    // No box was closed in between: the defaults come back through the opening itself, so a
    // setting cannot leak into the next message.
    Box::create("Next", false);
    EXPECT_EQ(box().boardname, "00_loading1");
    EXPECT_EQ(box().boardanchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(box().boardpoint, (game::Vector2{480, 320}));
    EXPECT_FLOAT_EQ(box().boardalpha, 1);
    EXPECT_FLOAT_EQ(box().font, 26);
    EXPECT_EQ(box().textanchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(box().textColor, Color::white());
    // Still one start: the sound key of the first opening is not played again by a box that names
    // none.
    EXPECT_EQ(audio->count(engine::AudioEvent::Kind::EffectStart, "Effect 00002"), 1u);
}

TEST_F(SystemMsgViewTest, SoundFolderPicksWhereTheOpeningEffectIsPlayedFrom) {
    // The file is staged under the voice folder and not under effect, so the folder key has to be
    // honoured for it to be found. The event carries the bare name without the folder.
    Box::create("Hi", {}, {}, {},
                MsgTable{{"sound", std::string("hello")}, {"sound_folder", std::string("voice/")}},
                false);
    EXPECT_EQ(audio->count(engine::AudioEvent::Kind::EffectStart, "hello"), 1u);
}

TEST_F(SystemMsgViewTest, MalformedBoardValuesAreLoggedAndKeepTheDefaults) {
    // Two kinds of bad value: a text that is no number, and a text where the point key takes a
    // Vector2. Both are logged with the name of the key, and the opening goes on.
    Box::create("x", {}, {}, {},
                MsgTable{{"font", std::string("big")}, {"point", std::string("1,2")}}, false);
    EXPECT_FLOAT_EQ(box().font, 26);
    EXPECT_EQ(box().boardpoint, (game::Vector2{480, 320}));
    EXPECT_TRUE(h->log().contains("board key \"font\""));
    EXPECT_TRUE(h->log().contains("board key \"point\""));
}

// The dim backdrop a "board" key switches on is never switched off again.
TEST_F(SystemMsgViewTest, BoardKeyLeavesTheDimBackdropOnForLaterOpenings) {
    Box::create("Plain", false);
    frames(1);
    // Baseline: the backdrop picture is not drawn before a board key has been used.
    EXPECT_EQ(test::findImage(record(), "00"), nullptr);
    Box::create("Custom", {}, {}, {}, MsgTable{{"board", std::string("board_c1")}}, false);
    // Closing as well as reopening lie between the board key and the final check, so the backdrop
    // setting is shown to outlast both.
    Box::deleteSelf();
    frames(1);
    Box::create();  // a busy box with no board key
    frames(1);
    // The board name did return to its default, which leaves the backdrop as the part that stays.
    EXPECT_EQ(box().boardname, "00_loading1");
    EXPECT_EQ(box().backgroundSrc, "00");
    EXPECT_NE(test::findImage(record(), "00"), nullptr);
}

TEST_F(SystemMsgViewTest, ReopeningReplacesTheContentInPlaceWithoutASecondEntry) {
    // A view is entered first, so that the box has a depth to rise above.
    auto& a = add<ViewA>();
    Box::create("First", {"btn_a"}, {"MenuView.quit"});
    Box* first = Box::delegates();
    const int depth = first->viewDepth;
    EXPECT_EQ(depth, a.viewDepth + 1);
    frames(1);
    Box::create("Second", {"btn_a", "btn_b"}, {"MenuView.quit", "MenuView.cancelquit"});
    // The same object at the same depth: pointers held to the box stay valid when a new message is
    // shown, and the depth does not climb with each opening.
    EXPECT_EQ(Box::delegates(), first);
    EXPECT_EQ(first->viewDepth, depth);
    frames(1);
    EXPECT_EQ(test::findLabel(record(), "First"), nullptr);
    EXPECT_NE(test::findLabel(record(), "Second"), nullptr);
    EXPECT_NE(button("btn_b"), nullptr);
}

TEST_F(SystemMsgViewTest, CloseDeleteSelfAndTheStaticInstance) {
    Box::deleteSelf();  // no box: nothing
    EXPECT_EQ(Box::delegates(), nullptr);
    Box::create("x", false);
    EXPECT_TRUE(BasicView::depths.contains("SystemMsgView"));
    Box::deleteSelf();
    // box() is still usable here because deleteSelf() disables the box and takes its depth entry
    // out without destroying the object.
    EXPECT_FALSE(box().enabled());  // at once, no transition
    EXPECT_FALSE(BasicView::depths.contains("SystemMsgView"));
    Box::create("y", false);
    EXPECT_TRUE(box().enabled());
    box().close();
    EXPECT_FALSE(box().enabled());
    box().destroy();
    // The static instance is checked one frame after destroy(); that, unlike closing, is what
    // makes it null.
    frames(1);
    EXPECT_EQ(Box::delegates(), nullptr);
}

// ---- Button layout --------------------------------------------------------------------------

TEST_F(SystemMsgViewTest, AutomaticButtonRowsFollowTheSpacingRules) {
    struct Case {
        const char* name;
        float boardWidth;
        std::vector<std::string> images;
        std::vector<float> anchorX;  // each button's top-centre
    };
    // Both extra boards are 300 high like the default one, so the bottom edge, and with it the y
    // of the buttons, stays at 470 in every case.
    png("images/iPhone.lproj/narrow@2x", 200, 300);
    png("images/iPhone.lproj/tiny@2x", 100, 300);
    // The buttons are 150 wide, btn_c 100. Two on the 600 board: 180 + 75 = 255 and 780 - 75 =
    // 705. On the 100 board, edges 430 and 530, they move out by (150 - 100) / 2 = 25 to 405 and
    // 555. Three take 100 + 150 + 100 = 350, so the row starts at 180 + 125 = 305, with centres at
    // 355, 480 and 605.
    const std::vector<Case> cases = {
        {"00_loading1", 600, {"btn_a"}, {480}},                // one: centred
        {"00_loading1", 600, {"btn_a", "btn_b"}, {255, 705}},  // two: flush with the edges
        {"narrow", 200, {"btn_a", "btn_b"}, {380, 580}},       // W < 2 w0: the corners
        {"tiny", 100, {"btn_a", "btn_b"}, {405, 555}},         // W < w0: pushed outwards
        {"00_loading1", 600, {"btn_c", "btn_a", "btn_c"}, {355, 480, 605}},  // a centred row
    };
    for (const Case& c : cases) {
        // One callback entry for each button keeps the two lists the same length.
        std::vector<std::string> callbacks(c.images.size(), "");
        Box::create("m", c.images, callbacks, {}, MsgTable{{"board", std::string(c.name)}}, false);
        frames(1);
        const float left = 480 - c.boardWidth / 2;
        EXPECT_FLOAT_EQ(box().boardRect().x, left) << c.name;
        ASSERT_EQ(record().buttons.size(), c.images.size()) << c.name;
        for (std::size_t i = 0; i < c.images.size(); ++i) {
            const Rect& r = record().buttons[i].rect;
            EXPECT_FLOAT_EQ(r.x + r.width / 2, c.anchorX[i]) << c.name << " button " << i;
            EXPECT_FLOAT_EQ(r.y, 470) << c.name << " button " << i;  // hangs below the board
        }
    }
}

// In a centred row every width is read in the folder of the button being placed, so a
// button with a table of its own folder is placed by the widths found there.
TEST_F(SystemMsgViewTest, CentredRowReadsTheWidthsInTheFolderOfTheButtonPlaced) {
    // The same button name now has two widths: 40 in the achievement folder and 100 in the root.
    png("images/achievement/iPhone.lproj/btn_c@2x", 40, 60);  // btn_a falls back to the root
    // One table for three buttons: the first gets the folder, the other two have no table and use
    // the root.
    Box::create("m", {"btn_c", "btn_a", "btn_c"}, {},
                {MsgTable{{"folder", std::string("achievement")}}}, {}, false);
    frames(1);
    ASSERT_EQ(record().buttons.size(), 3u);
    const Rect& first = record().buttons[0].rect;
    EXPECT_FLOAT_EQ(first.width, 40);
    // Placing the first button reads the widths 40 + 150 + 40 = 230, so the row starts at 365. The
    // second, below, reads 100 + 150 + 100 = 350 and starts its row at 305.
    EXPECT_FLOAT_EQ(first.x + first.width / 2, 385);  // 180 + (600 - 230) / 2 + 40 / 2
    const Rect& second = record().buttons[1].rect;
    EXPECT_FLOAT_EQ(second.x + second.width / 2, 480);  // 180 + (600 - 350) / 2 + 100 + 75
}

TEST_F(SystemMsgViewTest, ButtonTablesPlaceButtonsRelativeToTheBoard) {
    std::vector<MsgTable> info = {
        MsgTable{{"anchor", std::string("arc_cc")}, {"point", std::string("300,170")}},
        MsgTable{{"folder", std::string("achievement")},
                 {"anchor", std::string("arc_tr")},
                 {"point", std::string("arc_r + 10,arc_t - 10")}},
    };
    Box::create("Watch?", {"btn_a", "achievements_x"}, {}, info, {}, false);
    frames(1);
    const auto* a = button("btn_a");
    ASSERT_NE(a, nullptr);
    // The anchor point is (480, 340); centring 150 x 60 on it gives x = 480 - 75 and y = 340 - 30.
    EXPECT_EQ(a->rect, (Rect{405, 310, 150, 60}));  // centre at (180 + 300, 170 + 170)
    const auto* x = button("achievements_x");
    ASSERT_NE(x, nullptr);
    // arc_r + 10 is 180 + 610 = 790 and arc_t - 10 is 170 - 10 = 160. With a top-right anchor the
    // 40 wide picture starts at 750, partly outside the board.
    EXPECT_EQ(x->rect, (Rect{750, 160, 40, 40}));  // top-right at (790, 160)
}

TEST_F(SystemMsgViewTest, SubviewsAreDrawnOnTheBoardAtTheirPositionTexts) {
    std::vector<MsgTable> subs = {
        MsgTable{{"image", std::string("deco")},
                 {"point", std::string("arc_c,arc_b - 10")},
                 {"anchor", std::string("arc_bc")}},
        MsgTable{{"image", std::string("deco")}},  // no point: the board's top-left corner
    };
    Box::create("s", {}, {}, {}, MsgTable{{"subview", subs}}, false);
    frames(1);
    // Both subviews use the same picture, so all matches are gathered and told apart by their
    // order, which follows the list.
    std::vector<const engine::DrawnImage*> decos;
    for (const auto& img : record().images)
        if (img.texture.find("deco@2x") != std::string::npos) decos.push_back(&img);
    ASSERT_EQ(decos.size(), 2u);
    // The point is (180 + 300, 170 + 290) = (480, 460); the bottom-centre anchor moves the 20 x 10
    // picture to (470, 450).
    EXPECT_EQ(decos[0]->rect, (Rect{470, 450, 20, 10}));
    EXPECT_EQ(decos[1]->rect, (Rect{180, 170, 20, 10}));
}

TEST_F(SystemMsgViewTest, AtlasSubviewDrawsTheElementAtItsTrimmedSize) {
    auto image = std::make_shared<engine::Image>();
    image->width = 64;
    image->height = 64;
    image->rgba.assign(std::size_t{64} * 64 * 4, 255);
    auto tex = std::make_shared<engine::Texture>("atlas/test_Atlas", image);
    engine::AtlasElement e;
    e.name = "star@2x";
    e.x = 8;
    e.y = 4;
    // The trimmed size (30 x 20) differs from the full size (40 x 30), so the drawn rectangle
    // shows which of the two is used.
    e.w = 30;
    e.h = 20;
    e.width = 40;
    e.height = 30;
    auto atlas = std::make_shared<engine::Atlas>("test_Atlas", 64, 64,
                                                 std::vector<engine::AtlasElement>{e}, tex);
    std::vector<MsgTable> subs = {MsgTable{{"atlas", engine::AtlasPtr(atlas)},
                                           {"image", std::string("star@2x")},
                                           {"point", std::string("10,20")}}};
    Box::create("s", {}, {}, {}, MsgTable{{"subview", subs}}, false);
    frames(1);
    // The drawn image is found by the name of the atlas texture, since the element has no texture
    // of its own.
    const auto* img = test::findImage(record(), "atlas/test_Atlas");
    ASSERT_NE(img, nullptr);
    // The point counts from the board's corner: 180 + 10 and 170 + 20.
    EXPECT_EQ(img->rect, (Rect{190, 190, 30, 20}));
}

// ---- Callbacks ------------------------------------------------------------------------------

TEST_F(SystemMsgViewTest, GlobalsCallbackRunsHalfASecondAfterTheBoxClosed) {
    Box::create("Retry?", {"btn_a"}, {"Globals.myCloseDialogConti"});
    frames(1);
    const double pressed = h->rt().clock().seconds();
    // A single button is centred under the board and covers x 405 to 555 and y 470 to 530, so this
    // tap lands on it.
    h->tap(480, 500);
    frames(2);                      // the press, then the release that clicks
    EXPECT_FALSE(box().enabled());  // closed in the pass of the press
    // After 0.4 s and the two frames the half second is not over yet; the further 0.2 s carries
    // the clock past it.
    h->advance(0.4);
    EXPECT_EQ(globals->count("myCloseDialogConti"), 0u);
    h->advance(0.2);
    ASSERT_EQ(globals->count("myCloseDialogConti"), 1u);
    EXPECT_NEAR(globals->calls[0].at - pressed, 0.5, 0.05);
}

TEST_F(SystemMsgViewTest, CallbackWordsReachTheirReceiversOnTheNextFrameSkippingMiddleParts) {
    // The first word picks the receiver and the last one the operation. "imgBG" leads to the
    // BackGroundView component, so a word need not be the class name.
    const std::vector<std::pair<std::string, std::pair<FakeTarget*, std::string>>> cases = {
        {"MenuView.quit", {menu, "quit"}},
        {"imgBG.startWalking", {board, "startWalking"}},
        {"ViewPlay.delegates.switchToPlay", {viewPlay, "switchToPlay"}},
        {"RootViewController.shareDelegate.contiPause", {rootVc, "contiPause"}},
    };
    for (const auto& [text, expected] : cases) {
        Box::create("q", {"btn_a"}, {text});
        frames(1);
        h->tap(480, 500);
        frames(2);  // press and release: the box closes, the call waits for the next frame
        EXPECT_FALSE(box().enabled()) << text;
        // Checking for 0 first proves that the call is deferred, not made while the click is being
        // handled.
        EXPECT_EQ(expected.first->count(expected.second), 0u) << text;
        frames(1);
        EXPECT_EQ(expected.first->count(expected.second), 1u) << text;
    }
}

TEST_F(SystemMsgViewTest, ThisTargetRunsOnTheClosedBoxOnTheNextFrame) {
    Box::create("Go on", {"btn_a"}, {"this.conticlose"});
    frames(1);
    h->tap(480, 500);
    frames(2);  // the press, then the release that clicks
    EXPECT_FALSE(box().enabled());
    // The root's contiPause serves as evidence: conticlose calls it, so its count tells when the
    // deferred call ran.
    EXPECT_EQ(rootVc->count("contiPause"), 0u);
    frames(1);
    EXPECT_EQ(rootVc->count("contiPause"), 1u);  // conticlose ran on the closed box
    EXPECT_FALSE(box().enabled());
}

// A callback text is the game's own: one that names nothing callable is a broken contract
// (the test fails, the app logs), and nothing is called.
TEST_F(SystemMsgViewTest, UnknownTargetsOperationsAndTextsWithoutADotAreContractViolations) {
    // An unknown first word, an unknown operation on a known receiver, a text with no operation,
    // and an unresolved name with a middle part.
    const std::vector<std::string> texts = {"Nobody.quit", "MenuView.noSuchOp", "MenuView",
                                            "SelectView.delegates.quit"};
    for (const std::string& text : texts) {
        // A fresh collector in each pass, together with the cleared log, ties the single violation
        // to the text being tried.
        test::ContractViolations seen;
        h->log().clear();
        Box::create("q", {"btn_a"}, {text});
        frames(1);
        h->tap(480, 500);
        frames(3);
        EXPECT_FALSE(box().enabled()) << text;  // the box still closes
        EXPECT_EQ(seen.size(), 1u) << text;
        EXPECT_TRUE(seen.contains("SystemMsgView: ")) << text;
        EXPECT_TRUE(h->log().contains("SystemMsgView: ")) << text;
    }
    // MenuView appears in two of the texts, so this shows that a bad operation name does not fall
    // back to some other call.
    EXPECT_TRUE(menu->calls.empty());
}

TEST_F(SystemMsgViewTest, MissingReceiverIsLoggedAndTheBoxStillCloses) {
    // Unlike an unknown name, Globals is one the box can resolve; here just the live object is
    // absent, and the result is a log line.
    globals->destroy();
    frames(1);
    Box::create("q", {"btn_a"}, {"Globals.myCloseDialogConti"});
    frames(1);
    h->tap(480, 500);
    frames(2);  // the press, then the release that clicks
    EXPECT_FALSE(box().enabled());
    EXPECT_TRUE(h->log().contains("no Globals"));
}

TEST_F(SystemMsgViewTest, ButtonTargetObjectTakesPrecedenceOverTheCallbackText) {
    // The first button has a real object as its target, which wins over
    // "Globals.myCloseDialogConti". The second has a text there, which does not count, so its
    // callback text is used.
    std::vector<MsgTable> info = {
        MsgTable{{"target", MsgTarget(menu)}, {"sel", std::string("quit")}},
        MsgTable{{"target", std::string("MenuView")},  // a text: no target
                 {"sel", std::string("quit")}}};
    Box::create("Quit?", {"btn_a", "btn_b"}, {"Globals.myCloseDialogConti", "MenuView.cancelquit"},
                info, {}, false);
    frames(1);
    h->tap(255, 500);
    frames(3);
    EXPECT_EQ(menu->count("quit"), 1u);
    // Waits beyond the half-second delay of Globals calls, so a call that was wrongly queued would
    // have shown up by now.
    h->advance(0.6);
    EXPECT_EQ(globals->count("myCloseDialogConti"), 0u);

    Box::create("Quit?", {"btn_a", "btn_b"}, {"Globals.myCloseDialogConti", "MenuView.cancelquit"},
                info, {}, false);
    frames(1);
    // With two buttons the centres are at 255 and 705, so this tap hits the right one.
    h->tap(705, 500);
    frames(3);
    EXPECT_EQ(menu->count("cancelquit"), 1u);
    EXPECT_EQ(menu->count("quit"), 1u);
}

TEST_F(SystemMsgViewTest, ADestroyedButtonTargetIsSkipped) {
    std::vector<MsgTable> info = {
        MsgTable{{"target", MsgTarget(menu)}, {"sel", std::string("quit")}}};
    Box::create("Quit?", {"btn_a"}, {}, info, {}, false);
    // Destroyed after the opening, so the box already holds the target when it disappears and must
    // notice this at the click.
    menu->destroy();
    frames(1);
    h->tap(480, 500);
    frames(2);
    EXPECT_FALSE(box().enabled());
    EXPECT_TRUE(h->log().contains("target is gone"));
}

TEST_F(SystemMsgViewTest, DoTargetSelResolvesTheSameNames) {
    // The static call works here without a box being opened by the test. The last word of the
    // target decides: "ViewPlay.imgBG" reaches the background, "ViewPlay.delegates" the ViewPlay
    // itself.
    Box::doTargetSel("ViewPlay.imgBG", "startWalking");
    Box::doTargetSel("ViewPlay.delegates", "goOnBufferEvent");
    Box::doTargetSel("Globals", "myCloseDialogConti");
    {
        // The scope limits the collector to this one call, so a violation from any of the others
        // would not be swallowed.
        test::ContractViolations seen;
        Box::doTargetSel("Elsewhere", "quit");
        EXPECT_TRUE(seen.contains("unknown target \"Elsewhere\""));
    }
    frames(1);
    EXPECT_EQ(board->count("startWalking"), 1u);
    EXPECT_EQ(viewPlay->count("goOnBufferEvent"), 1u);
    // Globals keeps its half-second delay on this path too, while the other receivers have been
    // called after one frame.
    EXPECT_EQ(globals->count("myCloseDialogConti"), 0u);
    h->advance(0.6);
    EXPECT_EQ(globals->count("myCloseDialogConti"), 1u);
    EXPECT_TRUE(h->log().contains("unknown target \"Elsewhere\""));
}

TEST_F(SystemMsgViewTest, ConticloseResumesThePausedTargetThenCloses) {
    Box::create("x", false);
    box().conticlose();
    // No frame has run since the call, so a direct conticlose() resumes the target at once, unlike
    // a callback text.
    EXPECT_EQ(rootVc->count("contiPause"), 1u);
    EXPECT_FALSE(box().enabled());
}

// ---- Depth and input ------------------------------------------------------------------------

TEST_F(SystemMsgViewTest, StaysOnTopOfViewsThatEnterWhileItIsOpen) {
    // The box opens before the views, so it has to be lifted again as each of them enters.
    Box::create("Busy", true);
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    EXPECT_GT(box().viewDepth, b.viewDepth);
    EXPECT_GT(b.viewDepth, a.viewDepth);
    // Focus is read after a frame has passed with the final depths.
    frames(1);
    EXPECT_TRUE(box().isFocused);
    EXPECT_FALSE(b.isFocused);
}

TEST_F(SystemMsgViewTest, BusyBoxBlocksTouchesAndIgnoresTheBackKey) {
    // Centred on (480, 600) the button covers y 550 to 650, clear of the board's bottom edge at
    // 470. A blocked touch is therefore due to the box being on top, not to its picture covering
    // the button.
    png("images/iPhone.lproj/under@2x", 200, 100);
    auto& a = add<ViewA>();
    int clicks = 0;
    a.draw = [&clicks](ProbeView& v) {
        if (v.Button(480, 600, "under", TextAnchor::MiddleCenter)) ++clicks;
    };
    frames(1);
    h->tap(480, 600);
    frames(2);
    // Without this baseline a button that does not work at all would pass the blocking check
    // below.
    ASSERT_EQ(clicks, 1);  // the button works without the box

    Box::create("Please wait", true);
    frames(1);
    h->tap(480, 600);
    frames(2);
    EXPECT_EQ(clicks, 1);
    // The one press is from the first tap, before the box opened.
    EXPECT_EQ(a.count("press 480,600"), 1u);  // the view below saw no touch
    h->back();
    frames(2);
    EXPECT_TRUE(box().enabled());
    EXPECT_FALSE(a.has("back"));
    // The log line shows that the key did reach the box, which stayed open and did not pass it on
    // to the view below.
    EXPECT_TRUE(h->log().contains("SystemMsgView: OnPressKeyBack"));

    Box::deleteSelf();
    frames(1);
    h->tap(480, 600);
    frames(2);
    EXPECT_EQ(clicks, 2);  // the view below is focused again
}

}  // namespace
}  // namespace shelltest
