/*
 * Drives the root controller in a running harness and checks how it changes game states, resumes a
 * paused target and takes replies from the platform. A state change opens the view class that
 * belongs to the state, so tests register the fake views before calling setState. A pause stores a
 * target and an operation; contiPause clears both at once and leaves the operation for the next
 * frame, which is why tests step a frame before reading what a fake ran. Replies come as text, and
 * one that is not a whole number leaves the stored values and the state alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "RootFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/EngineMessage.h"
#include "engine/platform/SystemBridge.h"
#include "engine/sprite/Camera.h"
#include "game/data/GameData.h"

namespace roottest {
namespace {

using game::RootViewController;
using game::STATE_ID;

// Adds nothing to the fixture; it only gives these tests a group name of their own, as the other
// empty fixtures below do.
class RootState : public RootTest {};

TEST_F(RootState, WakesAsTheSharedRootWithTheGameRecord) {
    EXPECT_EQ(RootViewController::shareDelegate, root);
    ASSERT_NE(root->gamedata, nullptr);
    EXPECT_EQ(game::GameData::current(), root->gamedata.get());
    EXPECT_EQ(root->nowState, game::LOGO);
    EXPECT_TRUE(ads->has("load 0"));  // a full-screen advert is asked for at once
}

TEST_F(RootState, SetStateOpensAndClosesEveryStatesView) {
    registerAll();
    auto& board = addLive<BackGroundView>();
    // Switched off first, so that finding it enabled later proves that entering PLAY did it.
    board.setEnabled(false);
    struct Case {
        STATE_ID state;
        const char* view;  // opened on entry, "" for none
        // LoadView serves both LOADGAME and SAVEGAME, and only this value tells the two apart.
        int mode;
    };
    // The order matters. LOADGAME and SAVEGAME are neighbours, so the shared view is handed from
    // one to the other, and MENU comes again at the end to show that a view that has exited can be
    // opened once more.
    const Case cases[] = {
        {game::MENU, "MenuView", 0},
        {game::SETTING, "SettingView", 0},
        {game::SELECTLOAD, "MenuSelectView", 0},
        {game::LOADGAME, "LoadView", game::LOAD_MODE},
        {game::SAVEGAME, "LoadView", game::SAVE_MODE},
        {game::HELP, "HelpView", 0},
        {game::LITTLEGAME, "LittleGameView", 0},
        {game::SELECT, "SelectView", 0},
        {game::PLAY, "", 0},
        {game::SPLASH, "", 0},
        {game::LOGO, "SplashView", 0},
        {game::MENU, "MenuView", 0},
    };
    std::string previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(game::stateName(c.state));
        ASSERT_TRUE(root->setState(c.state));
        frames(2);
        EXPECT_EQ(root->nowState, c.state);
        if (*c.view != '\0') {
            auto* v = dynamic_cast<FakeView*>(play->getComponent(c.view));
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(v->enabled());
            ASSERT_FALSE(v->modes.empty());
            EXPECT_EQ(v->modes.back(), c.mode);
        }
        // The view of the menu state left behind has exited (LoadView stays for 5 -> 6).
        if (!previous.empty() && previous != c.view && previous != "SplashView") {
            EXPECT_FALSE(play->getComponent(previous)->enabled()) << previous;
        }
        if (c.state == game::PLAY) {
            EXPECT_TRUE(board.enabled());
        }
        previous = c.view;
    }
}

TEST_F(RootState, LogoTurnsTheCameraWhite) {
    registerAll();
    auto& cam = root->gameObject().addComponent<engine::Camera>();
    ASSERT_TRUE(root->setState(game::LOGO));
    EXPECT_EQ(cam.clearColor.r, 1.0f);
    EXPECT_EQ(cam.clearColor.g, 1.0f);
    EXPECT_EQ(cam.clearColor.b, 1.0f);
}

TEST_F(RootState, AStateWithoutARegisteredViewIsNotEntered) {
    // MenuView is the only class registered, so HELP has nothing to open. A refused change must
    // leave the state and the view on screen as they were.
    h->rt().classes().add<MenuView>();
    ASSERT_TRUE(root->setState(game::MENU));
    EXPECT_FALSE(root->setState(game::HELP));
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_TRUE(play->getComponent("MenuView")->enabled());  // the current view stays
    EXPECT_TRUE(h->log().contains("setState HELP: no view HelpView"));
    // A number forced into the type is refused in the same way, with the state kept.
    EXPECT_FALSE(root->setState(static_cast<STATE_ID>(11)));
    EXPECT_EQ(root->nowState, game::MENU);
}

TEST_F(RootState, EndLoadingStartsTheRoundOnlyInPlay) {
    registerAll();
    auto& vp = addLive<ViewPlay>();
    root->endLoading();
    // This wait is longer than the delay of the start in PLAY, so a start that was merely late
    // would be caught.
    h->advance(0.5);
    EXPECT_TRUE(vp.ran.empty());
    ASSERT_TRUE(root->setState(game::PLAY));
    root->endLoading();
    // The round starts by a delay: not yet after 0.2 s, but done after 0.3 s.
    h->advance(0.2);
    EXPECT_TRUE(vp.ran.empty());
    h->advance(0.1);
    EXPECT_EQ(vp.ran, std::vector<std::string>{"startThisRound"});
}

class RootPause : public RootTest {};

TEST_F(RootPause, ContiPauseResolvesEachTargetName) {
    struct Case {
        const char* name;
        FakeView* target;
    };
    // All six targets are live together, so a name that led to the wrong view would leave the
    // expected one without its operation.
    auto& board = addLive<BackGroundView>();
    auto& vp = addLive<ViewPlay>();
    auto& select = addLive<SelectView>();
    auto& menu = addLive<MenuView>();
    auto& loading = addLive<LoadingView>();
    auto& globals = addLive<Globals>();
    const Case cases[] = {{"ViewPlay.imgBG", &board},          {"ViewPlay.delegates", &vp},
                          {"SelectView.delegates", &select},   {"MenuView.delegates", &menu},
                          {"LoadingView.delegates", &loading}, {"Globals.delegates", &globals}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->pause(c.name, "resume");
        root->contiPause();
        EXPECT_TRUE(root->pauseTarget.empty());
        EXPECT_TRUE(root->pauseSEL.empty());
        EXPECT_TRUE(c.target->ran.empty());  // on the next frame, not at once
        frames(1);
        // Comparing the whole list also proves that the operation ran once and not twice.
        EXPECT_EQ(c.target->ran, std::vector<std::string>{"resume"});
    }
}

TEST_F(RootPause, TheRootItselfIsATarget) {
    // The root goes by its plain class name, without the ".delegates" ending that most of the view
    // targets carry.
    root->pause("RootViewController", "clearPause");
    root->contiPause();
    frames(1);
    EXPECT_TRUE(root->pauseTarget.empty());
}

// An empty target or one that is not live only clears; a name outside the table or an
// operation the target lacks is a broken contract (the test fails, the app logs).
TEST_F(RootPause, UnknownEmptyOrMissingTargetsOnlyClear) {
    auto& vp = addLive<ViewPlay>();
    struct Case {
        const char* target;
        const char* sel;
        const char* violation;  // null: none, only cleared
    };
    // MenuView.delegates is a known name with no live view behind it, which is allowed.
    // Nobody.delegates is not a known name, and the last case reaches a live view that lacks the
    // operation.
    const Case cases[] = {
        {"", "resume", nullptr},
        {"MenuView.delegates", "resume", nullptr},
        {"Nobody.delegates", "resume", "unknown target Nobody.delegates"},
        {"ViewPlay.delegates", "noSuchOperation", "has no operation noSuchOperation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Made anew for each case so that counts do not add up, and kept in scope past the frame
        // below so that it catches a violation raised in the call or in the delayed run.
        test::ContractViolations seen;
        root->pause(c.target, c.sel);
        root->contiPause();
        EXPECT_TRUE(root->pauseTarget.empty());
        EXPECT_TRUE(root->pauseSEL.empty());
        frames(1);
        if (c.violation != nullptr) {
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_TRUE(seen.contains(c.violation));
        } else {
            EXPECT_EQ(seen.size(), 0u);
        }
    }
    EXPECT_TRUE(vp.ran.empty());
}

// The paused target is the instance that was live when paused: destroyed since, the resume
// is skipped even when another of its class has come.
TEST_F(RootPause, APausedTargetDestroyedSinceIsSkipped) {
    auto& first = addLive<ViewPlay>();
    // The instance is fixed here and not looked up again on resuming; a fresh lookup by name would
    // find the second view and run the operation on it.
    root->pause("ViewPlay.delegates", "resume");
    first.destroy();
    frames(1);
    auto& second = addLive<ViewPlay>();
    root->contiPause();
    frames(1);
    EXPECT_TRUE(second.ran.empty());
    EXPECT_TRUE(h->log().contains("contiPause: no live target ViewPlay.delegates"));
}

TEST_F(RootPause, ASecondPauseReplacesTheFirst) {
    auto& vp = addLive<ViewPlay>();
    root->pause("ViewPlay.delegates", "startThisRound");
    // There is one slot and no queue, so the first operation is lost and only this one runs.
    root->pause("ViewPlay.delegates", "startMonth1day");
    root->contiPause();
    frames(1);
    EXPECT_EQ(vp.ran, std::vector<std::string>{"startMonth1day"});
}

class RootReplies : public RootTest {};

TEST_F(RootReplies, RepliesThatAreNotNumbersAreLoggedAndIgnored) {
    // Each text breaks the rule in its own way: empty, letters, something after the digits, a
    // space before them, a fraction, and 23 digits, which is more than 64 bits can hold.
    for (const char* text : {"", "abc", "12x", " 1", "1.5", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RootViewController::parseReply("IsMusicEnabled", text).has_value());
    }
    EXPECT_EQ(RootViewController::parseReply("x", "-3"), -3);
    // The value does not fit in 32 bits, so the reply has to be parsed with a wider type.
    EXPECT_EQ(RootViewController::parseReply("x", "1767225600000"), 1767225600000);

    root->getNetworkTime("1767225600000");
    EXPECT_EQ(RootViewController::networkTime, 1767225600000);
    // A bad reply keeps the last good time and does not reset it to zero.
    root->getNetworkTime("soon");
    EXPECT_EQ(RootViewController::networkTime, 1767225600000);
    const bool soundBefore = root->gamedata->_isSound;
    root->IsMusicEnabled("yes");
    EXPECT_EQ(root->gamedata->_isSound, soundBefore);
    EXPECT_EQ(root->nowState, game::LOGO);
    root->getExitGameResult("-");
    root->getSinaWeiboResult("");
    root->getQQWeiboResult("1e3");
}

TEST_F(RootReplies, TheLocaleComesAsAnEngineMessage) {
    // Object and method are found by their text names, so renaming either one on the receiving
    // side cuts off the sender without a compile error.
    ASSERT_TRUE(engine::sendEngineMessage(h->rt().scene(), RootViewController::kObjectName,
                                          "getLocale", "en_US"));
    EXPECT_EQ(game::GameData::locale, "en_US");
    EXPECT_TRUE(h->log().contains("get getLocale = en_US"));
}

TEST_F(RootReplies, TheMusicSwitchOffMutesAndGoesToTheMenu) {
    // The reply leads to the MENU state, which is entered only if its view class is registered.
    h->rt().classes().add<MenuView>();
    root->IsMusicEnabled("0");
    EXPECT_FALSE(root->gamedata->_isSound);
    EXPECT_FALSE(game::BasicView::isSound);
    // The default is true, so a missing entry would fail the check: the switch has to be stored as
    // false.
    EXPECT_FALSE(h->stores().plain().getBool("isSound", true));
    EXPECT_EQ(root->nowState, game::MENU);
}

// A bridge that answers permission questions as the test says.
class AnsweringBridge final : public engine::SystemBridge {
public:
    bool grant = true;
    int asked = 0;
    void getLocale(const std::string&) override {}
    void getNetworkTime(const std::string&) override {}
    void addShortcut(const std::string&) override {}
    void callAlertDialog(const std::vector<std::string>&) override {}
    void requestPermission(const std::string&, std::function<void(bool)> answer) override {
        ++asked;
        // Answers inside the call, so the counts and the log can be read straight away without
        // running a frame.
        answer(grant);
    }
};

TEST_F(RootReplies, FocusAsksForStorageUntilRefused) {
    auto bridge = std::make_unique<AnsweringBridge>();
    // Kept because the platform takes over the bridge below, while the test still has to change
    // its answer and read its count.
    AnsweringBridge* b = bridge.get();
    auto* platform = h->rt().services().find<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    platform->bridge = std::move(bridge);
    root->OnApplicationFocus(true);
    root->OnApplicationFocus(false);
    // Both gaining and losing the focus ask, and a granted answer does not stop the next question.
    EXPECT_EQ(b->asked, 2);
    EXPECT_EQ(logCount("Permission Allowed"), 2u);
    b->grant = false;
    root->OnApplicationFocus(true);
    root->OnApplicationFocus(true);
    // The third question is refused and the fourth focus change asks nothing, so the count stops
    // at 3.
    EXPECT_EQ(b->asked, 3);
    // The flag reads true even though the last answer was a refusal, so it cannot be taken as the
    // current answer.
    EXPECT_TRUE(root->_p_isGranted);
    EXPECT_EQ(
        logCount("android.permission.WRITE_EXTERNAL_STORAGE PermissionCallbacks_PermissionDenied"),
        1u);
}

}  // namespace
}  // namespace roottest
