// The game set-up screen on a bare runtime: the root controller with its game record, a
// play object with a stand-in play controller, a scriptable advert service. The rules
// rows, the new-map hint, the more-players gate, the seats and the strip, the reveal and
// the launch with its computer seats are driven through the screen's own operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>

#include "Harness.h"
#include "engine/core/ClassRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "engine/store/SealedStore.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/SelectView.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"

namespace setuptest {

class Ads final : public engine::AdService {
public:
    bool loaded = false;
    int shows = 0;
    int loads = 0;
    bool available() const override { return true; }
    void load(engine::AdFormat, const std::string&) override { ++loads; }
    bool isLoaded(engine::AdFormat f) const override {
        return loaded && f == engine::AdFormat::FullScreen;
    }
    bool show(engine::AdFormat) override {
        ++shows;
        return true;
    }
    void destroy(engine::AdFormat) override {}
    bool showing() const override { return false; }
};

// What the launch needs of the play controller: its named start.
class ViewPlay : public engine::Behaviour {
    ENGINE_BEHAVIOUR(ViewPlay, engine::Behaviour)

public:
    int started = 0;
    void initGame() { ++started; }
};
ENGINE_OPS(ViewPlay) {
    ops.add("initGame", &ViewPlay::initGame);
}

struct Screen {
    std::unique_ptr<test::Harness> h;
    Ads* ads = nullptr;
    ViewPlay* viewPlay = nullptr;
    game::RootViewController* root = nullptr;
    game::SelectView* v = nullptr;

    explicit Screen(std::uint64_t seed = 1) {
        test::HarnessOptions o;
        o.seed = seed;
        h = std::make_unique<test::Harness>(o);
        engine::Runtime& rt = h->rt();
        engine::Gui::attach(rt);
        game::BasicViewStatics::install(rt);
        auto platform = std::make_unique<engine::Platform>();
        auto fake = std::make_unique<Ads>();
        ads = fake.get();
        platform->adverts = std::move(fake);
        rt.services().set<engine::Platform>(std::move(platform));
        rt.services()
            .set(std::make_unique<engine::Reachability>(rt))
            .setMode(engine::ReachabilityMode::ForceOnline);
        auto& play = rt.scene().createObject("Play");
        game::BasicView::setPlayObject(&play);
        viewPlay = &play.addComponent<ViewPlay>();
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        root = &cam.addComponent<game::RootViewController>();
        game::MyAppStore::checkMapCharCardState();
        rt.classes().add<game::SelectView>();
        h->frames(1);
    }
    game::SelectView& open() {
        game::SelectView::create();
        v = game::SelectView::delegates();
        h->frames(1);
        return *v;
    }
    engine::SealedStore& sealed() { return *game::GameStores::sealed(); }
    game::GameData& gd() { return *root->gamedata; }
};

TEST(SelectView, OpeningShowsTheNewMapHintOnceThenTheDefaults) {
    Screen s;
    game::SelectView& v = s.open();
    EXPECT_TRUE(v._pageHintClicked_2);
    EXPECT_EQ(v.SetMap_ID, game::_LEVEL_FAIRYISLAND);
    EXPECT_EQ(v.mapIndex(), 2) << "the third card";
    EXPECT_EQ(v.maps.size(), 28u);
    EXPECT_FLOAT_EQ(v.scrollPosition.x, -840);
    EXPECT_EQ(s.sealed().getString(game::SelectView::kVersionCodeKey), "70");

    s.open();
    EXPECT_FALSE(v._pageHintClicked_2);
    EXPECT_EQ(v.SetMap_ID, game::_LEVEL_MINI_);
    EXPECT_EQ(v.wincondition, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 0));
    EXPECT_EQ(v.initmoney, "$100,000");
    EXPECT_EQ(v.gametime, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 2));
    EXPECT_EQ(v.totalnum, "3");
    EXPECT_EQ(v.playernum, "1");

    // A stored code that is not a number counts as missing; an update shows the hint again.
    s.sealed().setString(game::SelectView::kVersionCodeKey, "7x");
    s.open();
    EXPECT_TRUE(v._pageHintClicked_2);
    game::SelectView::appVersionCode = 71;
    s.open();
    EXPECT_TRUE(v._pageHintClicked_2);
    s.open();
    EXPECT_FALSE(v._pageHintClicked_2);
}

TEST(SelectView, RuleRowsCycleAndKeepTheHumansWithinTheSeats) {
    Screen s;
    game::GameData::ownedChars.fill(1);  // enough characters for six humans
    game::SelectView& v = s.open();
    // Win target and starting money step through every value and wrap.
    std::vector<std::string> wins;
    for (int i = 0; i < 3; ++i) {
        v.stepRule(0);
        wins.push_back(v.wincondition);
    }
    EXPECT_EQ(wins[0], "$500,000");
    EXPECT_EQ(wins[1], "$1,000,000");
    EXPECT_EQ(v.SetCondition, 0);
    for (const char* money : {"$300,000", "$50,000", "$100,000"}) {
        v.stepRule(1);
        EXPECT_EQ(v.initmoney, money);
    }
    for (int i = 0; i < 3; ++i) v.stepRule(2);
    EXPECT_EQ(v.gametime, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_GAME_, 5));
    v.stepRule(2);
    EXPECT_EQ(v.SetGameTime, 0);

    // Six seats, three humans; one more total step wraps to two seats and two humans.
    for (int i = 0; i < 3; ++i) v.stepRule(3);
    EXPECT_EQ(v.totalSeats(), 6);
    EXPECT_FALSE(v._pageHintClicked) << "no advert loaded: more players are free";
    v.stepRule(4);
    v.stepRule(4);
    EXPECT_EQ(v.humanSeats(), 3);
    v.stepRule(3);
    EXPECT_EQ(v.totalnum, "2");
    EXPECT_EQ(v.playernum, "2");
    // Humans past the total wrap to one.
    v.stepRule(4);
    EXPECT_EQ(v.playernum, "1");
}

TEST(SelectView, MoreHumansThanUnlockedCharactersFallsBackToOneWithTheShopHint) {
    Screen s;
    game::SelectView& v = s.open();
    const std::size_t free = s.gd().getEnablePlayChars().size();
    ASSERT_GE(free, 2u);                        // a fresh install plays two characters
    for (int i = 0; i < 3; ++i) v.stepRule(3);  // 6 seats
    // Step the humans up to the unlocked count, then one further.
    for (std::size_t i = 1; i < std::min<std::size_t>(free, 6); ++i) v.stepRule(4);
    if (free < 6) {
        v.stepRule(4);
        EXPECT_EQ(v.humanSeats(), 1);
        EXPECT_TRUE(v._pageHintClicked);
        EXPECT_EQ(v._pageHintMsg, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_HINT_, 4));
    } else {
        EXPECT_EQ(v.humanSeats(), 6);
    }
}

TEST(SelectView, TheMorePlayersGateNeedsTheAdvertOncePerDay) {
    Screen s;
    game::GameData::ownedChars.fill(1);
    game::SelectView& v = s.open();
    s.ads->loaded = true;
    v.stepRule(3);  // 4 seats
    EXPECT_FALSE(v._pageHintClicked);
    for (int i = 0; i < 3; ++i) v.stepRule(4);  // 4 humans
    v.stepRule(3);                              // 5: the gate
    ASSERT_TRUE(v._pageHintClicked);
    EXPECT_EQ(v._pageHintMsg, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_HINT_, 9));
    // Declining leaves two seats with at most two humans.
    v.closeHint(false);
    EXPECT_EQ(v.totalnum, "2");
    EXPECT_EQ(v.playernum, "2");
    EXPECT_EQ(s.ads->shows, 0);
    // Watching unlocks five and six until the day is over.
    for (int i = 0; i < 3; ++i) v.stepRule(3);
    ASSERT_TRUE(v._pageHintClicked);
    const int loadsBefore = s.ads->loads;
    v.closeHint(true);
    EXPECT_EQ(s.ads->shows, 1);
    s.h->frames(2);
    EXPECT_EQ(s.ads->loads, loadsBefore + 1) << "the next advert once this one is closed";
    EXPECT_EQ(s.sealed().getInt(game::SelectView::kUnlockKey), 1);
    v.stepRule(3);
    EXPECT_EQ(v.totalnum, "6");
    EXPECT_FALSE(v._pageHintClicked);
    // The same day the unlock stays; the next day it is gone.
    s.open();
    EXPECT_EQ(s.sealed().getInt(game::SelectView::kUnlockKey), 1);
    s.h->wall().advanceMillis(24LL * 3600 * 1000);
    s.open();
    EXPECT_EQ(s.sealed().getInt(game::SelectView::kUnlockKey), 0);
    // A stored day that does not read as a stamp counts as missing.
    s.sealed().setInt(game::SelectView::kUnlockKey, 1);
    s.sealed().setString(game::SelectView::kUnlockDayKey, "yesterday");
    s.open();
    EXPECT_EQ(s.sealed().getInt(game::SelectView::kUnlockKey), 1);
    EXPECT_NE(s.sealed().getString(game::SelectView::kUnlockDayKey), "yesterday");
}

TEST(SelectView, NextCharSkipsLockedAndHeldCharactersAndAlwaysEnds) {
    Screen s;
    game::SelectView& v = s.open();
    ASSERT_GE(v.validchars.size(), 4u);
    const int a = v.validchars[0], b = v.validchars[1], c = v.validchars[2], d = v.validchars[3];
    v.disableCharsArr = {b};
    v.selectPlayer = {0, 0, 2, 2, 2, 2};
    v.selectChar = {a, c, -1, -1, -1, -1};
    v.lastPlayerChar.fill(-1);
    v.nextChar(0);  // b is locked, c is seat 1's
    EXPECT_EQ(v.selectChar[0], d);
    // Everything locked but the seat's own: it keeps what it has, and the loop ends.
    v.disableCharsArr = v.validchars;
    v.nextChar(0);
    EXPECT_EQ(v.selectChar[0], d);
    // Wraps at the end of the strip.
    v.disableCharsArr.clear();
    v.selectChar[0] = v.validchars.back();
    v.nextChar(0);
    EXPECT_EQ(v.selectChar[0], a);
}

TEST(SelectView, ARememberedCharacterIsTakenOnlyWhenItIsFreeAndUnlocked) {
    Screen s;
    game::SelectView& v = s.open();
    const int a = v.validchars[0], b = v.validchars[1], c = v.validchars[2];
    v.disableCharsArr.clear();
    v.selectPlayer = {0, 0, 2, 2, 2, 2};
    v.selectChar = {a, c, -1, -1, -1, -1};
    v.lastPlayerChar = {-1, a, -1, -1, -1, -1};
    v.nextChar(1);  // seat 0 holds a: seat 1 keeps the stepped character
    EXPECT_NE(v.selectChar[1], a);
    EXPECT_NE(v.selectChar[1], c);
    v.selectChar[0] = b;
    v.nextChar(1);  // a is free now: the seat takes it back
    EXPECT_EQ(v.selectChar[1], a);
    v.disableCharsArr = {a};
    v.nextChar(1);  // locked: not taken
    EXPECT_NE(v.selectChar[1], a);
    // Characters stay unique among the seats that play.
    std::set<int> held;
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(held.insert(v.selectChar[i]).second);
    EXPECT_TRUE(v.cha_chosen[static_cast<std::size_t>(v.selectChar[1])]);
}

TEST(SelectView, EnteringTheSeatsPageReplacesALockedOrSharedCharacter) {
    Screen s;
    game::GameData::ownedChars.fill(1);
    game::SelectView& v = s.open();
    v.stepRule(4);  // two humans
    const int a = v.validchars[0], b = v.validchars[1];
    v.disableCharsArr = {b};
    v.selectPlayer = {0, 0, 2, 2, 2, 2};
    v.selectChar = {b, a, -1, -1, -1, -1};  // seat 0 on a locked character
    v.pressNext(false);
    EXPECT_FALSE(v.isLocked(v.selectChar[0]));
    EXPECT_NE(v.selectChar[0], v.selectChar[1]);
    v.pressBack(false);
    v.selectChar = {a, a, -1, -1, -1, -1};  // two seats on one character
    v.pressNext(false);
    EXPECT_NE(v.selectChar[0], v.selectChar[1]);
}

TEST(SelectView, TheSeatsPageMakesTheHumanSeatsAndTheStripRefusesHeldCharacters) {
    Screen s;
    game::GameData::ownedChars.fill(1);
    game::SelectView& v = s.open();
    v.stepRule(4);  // 2 humans of 3
    v.pressNext(false);
    EXPECT_EQ(v.state, 1);
    EXPECT_EQ(s.gd().level, v.SetMap_ID);
    EXPECT_EQ(v.selectPlayer[0], 0);
    EXPECT_EQ(v.selectPlayer[1], 0);
    EXPECT_EQ(v.selectPlayer[2], 2);
    EXPECT_NE(v.selectChar[0], v.selectChar[1]);
    const int held = v.selectChar[1];
    v.sel = 0;
    v.tapStripChar(held);  // held by seat 1: nothing
    EXPECT_NE(v.selectChar[0], held);
    int freeChar = -1;
    for (int c : v.validchars)
        if (!v.cha_chosen[static_cast<std::size_t>(c)] && !v.isLocked(c)) {
            freeChar = c;
            break;
        }
    ASSERT_NE(freeChar, -1);
    v.tapStripChar(freeChar);
    EXPECT_EQ(v.selectChar[0], freeChar);
    // Back returns to the rules page with the carousel on the chosen map.
    v.pressBack(false);
    EXPECT_EQ(v.state, 0);
    EXPECT_FLOAT_EQ(v.scrollPosition.x, -420.0f * static_cast<float>(v.mapIndex()));
    s.h->frames(2);  // both pages draw without a fault
}

TEST(SelectView, TheRevealWalksSeatZeroToTheNewCharacterAndClearsIt) {
    Screen s;
    const std::vector<int> shown = game::MyAppStore::getCharsForShowPlay();
    const int newChar = shown[5];
    game::GameData::ownedChars[static_cast<std::size_t>(newChar)] = 1;  // the hunt's prize
    s.sealed().setInt("showNewChar", newChar);
    game::SelectView& v = s.open();
    ASSERT_EQ(s.gd().showNewChar, newChar);
    v.pressNext(false);
    EXPECT_TRUE(v.lockButton);
    ASSERT_TRUE(s.h->runUntil([&] { return s.gd().showNewChar == -1; }, 10.0));
    EXPECT_EQ(v.state, 1);
    EXPECT_EQ(v.selectChar[0], newChar);
    EXPECT_FALSE(v.lockButton);
    EXPECT_EQ(s.sealed().getInt("showNewChar"), -1);
    s.open();
    EXPECT_EQ(s.gd().showNewChar, -1);
}

TEST(SelectView, TheLaunchFillsUniqueComputerSeatsThenWritesTheGame) {
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        Screen s(seed);
        game::SelectView& v = s.open();
        for (int i = 0; i < 3; ++i) v.stepRule(3);  // 6 seats (no advert: no gate)
        v.stepRule(2);
        v.stepRule(2);
        v.stepRule(2);  // no time limit
        s.sealed().setInt(game::SelectView::kUnlockKey, 1);
        v.pressNext(false);  // the seats page
        v.pressNext(false);  // the launch: the check answers pass without online services
        EXPECT_EQ(v.state, 2);
        EXPECT_EQ(v.sel, -1);
        // Five picks 0.5 s apart, the game 1 s after the last.
        ASSERT_TRUE(s.h->runUntil([&] { return v.filledSeats() == 6; }, 5.0));
        EXPECT_EQ(s.viewPlay->started, 0);
        ASSERT_TRUE(s.h->runUntil([&] { return s.viewPlay->started == 1; }, 3.0));
        std::set<int> chars(v.selectChar.begin(), v.selectChar.end());
        EXPECT_EQ(chars.size(), 6u) << "seed " << seed;
        const game::GameData& gd = s.gd();
        EXPECT_EQ(gd.playTurnIds.size(), 6u);
        EXPECT_EQ(gd.aiCharId.size(), 5u);
        EXPECT_EQ(gd.playTurnIds[0], v.selectChar[0]);
        EXPECT_EQ(gd.winCondition, 0);
        EXPECT_EQ(gd.gameTime, -1);
        EXPECT_EQ(gd.defaultMoney, 100000);
        EXPECT_EQ(gd.contiGameId, 0);
        EXPECT_EQ(gd.level, v.SetMap_ID);
        EXPECT_EQ(s.root->nowState, game::PLAY);
        EXPECT_EQ(s.sealed().getInt(game::SelectView::kUnlockKey), 1 - 1);
        for (int c : gd.playTurnIds)
            EXPECT_EQ(s.sealed().getInt("wearSuit" + std::to_string(c), -5),
                      game::GameData::wearSuit[static_cast<std::size_t>(c)]);
        EXPECT_FALSE(game::LoginData::SIDUpDownloadable);
    }
}

TEST(SelectView, AllHumanSeatsStartOneSecondAfterTheAnswer) {
    Screen s;
    game::SelectView& v = s.open();
    v.stepRule(4);  // 2 humans of 3 ...
    v.stepRule(3);
    v.stepRule(3);
    v.stepRule(3);
    v.stepRule(3);  // ... wrapped to 2 seats
    ASSERT_EQ(v.totalSeats(), 2);
    ASSERT_EQ(v.humanSeats(), 2);
    v.pressNext(false);
    v.pressNext(false);
    s.h->advance(0.9);
    EXPECT_EQ(s.viewPlay->started, 0);
    EXPECT_EQ(v.filledSeats(), 2);
    ASSERT_TRUE(s.h->runUntil([&] { return s.viewPlay->started == 1; }, 1.0));
    EXPECT_TRUE(s.gd().aiCharId.empty());
}

TEST(SelectView, ComputerCostumesFavourTheCostumesPastTheFirst) {
    // Every character owns costumes 0 and 1: the draw gives 0 once in three.
    int drawn = 0, second = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Screen s(seed);
        for (int c = 0; c < game::SelectView::kChars; ++c) {
            game::GameData::ownedSuit["A-" + std::to_string(c)] = "1";
            game::GameData::ownedSuit["B-" + std::to_string(c)] = "1";
        }
        s.open();
        game::SelectView& v = s.open();  // the second opening: map 2, no forced costumes
        ASSERT_EQ(v.SetMap_ID, game::_LEVEL_MINI_);
        for (int i = 0; i < 3; ++i) v.stepRule(3);  // 6 seats
        v.pressNext(false);
        v.pressNext(false);
        ASSERT_TRUE(s.h->runUntil([&] { return s.viewPlay->started == 1; }, 8.0));
        for (int c : s.gd().aiCharId) {
            const int worn = game::GameData::wearSuit[static_cast<std::size_t>(c)];
            EXPECT_TRUE(worn == 0 || worn == 1) << worn;
            ++drawn;
            second += worn == 1 ? 1 : 0;
        }
    }
    ASSERT_EQ(drawn, 40);
    EXPECT_GT(second, 20);
    EXPECT_LT(second, 36);
}

}  // namespace setuptest
