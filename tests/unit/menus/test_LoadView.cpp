// The save and load screen: saving into an empty and a filled slot, loading a slot into
// play through the play controller's seam, back from each way in, the re-opening by the
// cloud download, the slot summaries and the cloud buttons' cool-down on the test clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotParts.h"
#include "game/data/StockSystem.h"
#include "game/menus/LoadView.h"
#include "game/menus/MenuSelectView.h"
#include "game/menus/PlayLaunch.h"
#include "game/online/GiftTime.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"

namespace loadviewtest {

using engine::JsonValue;
using game::LoadView;

// The play controller as the screen sees it: what it was asked to restore.
class ViewPlay : public engine::Behaviour, public game::PlayLaunch {
    // Being both a component and a PlayLaunch, it can sit on the object given to setPlayObject and
    // stand there for the real play controller. The other calls do nothing.
    ENGINE_BEHAVIOUR(ViewPlay, engine::Behaviour)

public:
    void initGame() override {}
    // Keeps a copy of the records for each call, so the size of the list is the number of restores
    // started.
    void initLoadGame(const JsonValue& records) override { loads.push_back(records); }
    void reloadSuit() override {}
    void closeWebView() override {}
    std::vector<JsonValue> loads;
};
ENGINE_OPS(ViewPlay) {}

// The smallest seat record that will do: saving writes three elements and the check accepts any
// value of that size, so what is saved here also passes when read back. Changing one without the
// other would make the test's own saves look damaged.
class Seats : public game::SeatRecords {
public:
    JsonValue saveSeat(int pos) const override { return JsonValue::array({pos, "seat", 1}); }
    bool checkSeat(int, const JsonValue& r) const override { return r.size() == 3; }
    void loadSeat(int, int, const JsonValue&) override {}
};

class Board : public game::BoardRecord {
public:
    JsonValue saveBoard() const override { return JsonValue::array({"lands"}); }
    bool loadBoard(int, const JsonValue&) override { return true; }
};

class LoadViewTest : public ::testing::Test {
protected:
    LoadViewTest() {
        engine::Runtime& r = h.rt();
        engine::Gui::attach(r);
        auto* tree = &h.resources();
        engine::installAudio(r, nullptr,
                             [tree](std::string_view path) { return tree->readBytes(path); });
        game::BasicViewStatics::install(r);
        r.services().set<game::SeatRecords>(std::make_unique<Seats>());
        r.services().set<game::BoardRecord>(std::make_unique<Board>());
        r.classes().add<LoadView>();
        r.classes().add<game::MenuSelectView>();
        play = &r.scene().createObject("Play");
        game::BasicView::setPlayObject(play);
        launch = &play->addComponent<ViewPlay>();
        auto& cam = r.scene().createObject(game::RootViewController::kObjectName);
        root = &cam.addComponent<game::RootViewController>();
        // The game data belongs to the root controller; this is a borrowed pointer, valid while
        // the harness keeps the scene alive.
        gd = root->gamedata.get();
        game::MAPS_INFO::loadFromMapID("Mini");
        newGame({3, 9, 17}, 79);
        h.frames(1);
    }
    // The map data is static and outlives the harness, so it is dropped here and does not leak
    // into the next test.
    ~LoadViewTest() override { game::MAPS_INFO::deleteSelf(); }

    // The running game: seats in turn order (the first a human), at turn `round`.
    void newGame(std::vector<int> ids, int round) {
        gd->initGameDate("2024/1/1");
        gd->playTurnIds = ids;
        gd->totalPlayers = static_cast<int>(ids.size());
        gd->playSuits.assign(ids.size(), 0);
        // Every seat but the first is a computer player: {3, 9, 17} gives {9, 17}. The list must
        // hold at least one id, since the range starts one past its beginning.
        gd->aiCharId.assign(ids.begin() + 1, ids.end());
        gd->level = game::_LEVEL_MINI_;
        gd->round = round;
        gd->roundCount = 10;
        gd->whosTurn = 0;
        gd->defaultMoney = 100000;
        gd->gameTime = -1;
        // The reward test records this same id to mark the saved game as already rewarded.
        gd->uniqueGameId = 4;
        game::StockSystem::generateWithMapId(gd->level);
    }

    // Writes the starting state directly, so the screen it belongs to need not be opened; the
    // state change that follows takes it as the place to return to.
    LoadView* open(game::STATE_ID from, game::STATE_ID state) {
        root->nowState = from;
        EXPECT_TRUE(root->setState(state));
        h.frames(30);  // past the zoom-in
        return LoadView::delegates();
    }
    // The middle of screen slot i (the slots hang from (480, 120), 142 apart).
    void tapSlot(int i) {
        // Aims 66 below the slot's top: slot 1 is tapped at y = 120 + 142 + 66 = 328.
        h.tap(480, 120 + 142.0f * static_cast<float>(i) + 66);
        h.frames(3);
    }
    // Taps the middle of the first picture of that name the last pass drew (a view's
    // buttons take the click in an invisible control over their picture).
    bool tapImage(const std::string& image) {
        // True means that the picture was drawn and tapped, not that the button reacted. A
        // disabled button also gives true, so callers must check the effect themselves.
        const engine::DrawnImage* i = test::findImage(test::drawn(h.rt()), image + "@2x");
        if (i == nullptr) return false;
        h.tap(i->device.x + i->device.width / 2, i->device.y + i->device.height / 2);
        h.frames(3);
        return true;
    }
    bool dialogShown() const { return game::BasicView::isShowDialog; }
    // Takes the save slot's number, counted from 1, and gives -1 when nothing can be read from it.
    // The running game is not changed.
    int savedRound(int slot) const {
        const std::optional<JsonValue> s = gd->loadGame(slot);
        return s ? (*s)[static_cast<std::size_t>(game::SVINDEX_ROUND)].get<int>() : -1;
    }

    test::Harness h;
    engine::GameObject* play = nullptr;
    ViewPlay* launch = nullptr;
    game::RootViewController* root = nullptr;
    game::GameData* gd = nullptr;
};

// Opening from play in the save state turns writing on. The arrays of the view count from 0 and
// the save slots from 1, so the tap on index 1 must fill save slot 2 and refresh the summary at
// index 1.
TEST_F(LoadViewTest, SavingIntoAnEmptySlotAtOnceAndIntoAFilledOneAfterAsking) {
    LoadView* v = open(game::PLAY, game::SAVEGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Write_Enable);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_w2@2x"), nullptr);
    EXPECT_FALSE(v->existData[1]);

    tapSlot(1);  // empty: saved without a question
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(savedRound(2), 79);
    EXPECT_TRUE(v->existData[1]);
    EXPECT_EQ(v->mapId[1], game::_LEVEL_MINI_);
    EXPECT_EQ(v->playerId[1], (std::vector<int>{3, 9, 17}));
    EXPECT_EQ(v->isAI[1], (std::vector<bool>{false, true, true}));
    EXPECT_NE(v->gamedate[1].find("\n2024/1/"), std::string::npos) << v->gamedate[1];
    EXPECT_EQ(savedRound(1), -1) << "screen slot 1 is save slot 2";

    // Filled: asked first; "exit" leaves the slot as it was, "ok" writes over it.
    gd->round = 85;
    // The running game now stands at round 85, so the stored number shows what happened: still 79
    // after "exit", 85 after "ok".
    tapSlot(1);
    ASSERT_TRUE(dialogShown());
    ASSERT_TRUE(h.tapButton("exit@2x")) << h.failure();
    h.frames(3);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(savedRound(2), 79);
    tapSlot(1);
    ASSERT_TRUE(dialogShown());
    ASSERT_TRUE(h.tapButton("ok@2x")) << h.failure();
    h.frames(3);
    EXPECT_EQ(savedRound(2), 85);
    EXPECT_EQ(root->nowState, game::SAVEGAME) << "save mode stays open after a save";
}

TEST_F(LoadViewTest, LoadingASlotStartsOneRestoreOfItsRecordsInPlay) {
    // The save is made before the screen opens, because the slot summaries are read on opening.
    ASSERT_TRUE(gd->saveGame(2));
    const JsonValue stored = *gd->loadGame(2);
    LoadView* v = open(game::SELECTLOAD, game::LOADGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->Write_Enable);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_w1@2x"), nullptr);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_3@2x"), nullptr) << "the map thumbnail";
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "menu_player_icon@2x"), nullptr);

    tapSlot(0);  // empty in load mode: nothing
    EXPECT_FALSE(v->isLoading);
    EXPECT_EQ(root->nowState, game::LOADGAME);

    // Two quick taps start one load.
    v->_select = 1;
    // Setting _select and calling startLoadGame twice with no frame between them acts like two
    // taps in the same frame; the second must not queue another restore.
    v->startLoadGame();
    v->_select = 1;
    v->startLoadGame();
    // The index 1 chosen on the screen becomes save slot 2 here.
    EXPECT_EQ(gd->contiGameId, 2);
    EXPECT_EQ(root->nowState, game::PLAY);
    h.advance(0.5);
    // The state changes to play at once, but the records are handed over later: not yet after half
    // a second, and exactly once by the end of a full one.
    EXPECT_TRUE(launch->loads.empty()) << "the restore waits for the curtain";
    h.advance(0.5);
    ASSERT_EQ(launch->loads.size(), 1u);
    EXPECT_EQ(launch->loads[0], stored);
}

TEST_F(LoadViewTest, BackReturnsToWhereTheScreenWasOpenedFromEvenAfterARefresh) {
    LoadView* v = open(game::PLAY, game::LOADGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->lastState, game::PLAY);
    // The cloud download refreshes the slots of the shown screen by name.
    ASSERT_TRUE(gd->saveGame(3));
    EXPECT_FALSE(v->existData[2]);
    // Calls the view's method by its name, as the download does. The root's state is LOADGAME by
    // now, so taking it as the new return state would make the back key lead to this same screen.
    EXPECT_TRUE(v->callNow("create"));
    EXPECT_TRUE(v->existData[2]);
    EXPECT_EQ(v->lastState, game::PLAY) << "a refresh keeps the first opening's state";
    h.back();
    h.frames(30);  // past the zoom-out
    EXPECT_EQ(root->nowState, game::PLAY);

    // A real new opening, unlike the refresh, must replace the remembered state: the first way in
    // was play, this one the load selection.
    v = open(game::SELECTLOAD, game::LOADGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->lastState, game::SELECTLOAD);
    ASSERT_TRUE(tapImage("menu_back"));
    EXPECT_EQ(root->nowState, game::SELECTLOAD);
}

TEST_F(LoadViewTest, SlotSummariesShowEmptyDamagedAndRewardedSlots) {
    ASSERT_TRUE(gd->saveGame(1));
    // The id matches the one newGame gave the saved game, so slot 1 exists but no longer offers a
    // reward.
    gd->recordGameID(4);  // the saved game has earned its reward
    // Valid JSON that isn't a saved game, written past saveGame straight under the slot's key. It
    // tests the check of the content, not just of the syntax.
    h.stores().plain().setString(game::GameData::saveSlotKey(3), "[1,2,3]");
    LoadView* v = open(game::SELECTLOAD, game::LOADGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->existData[0]);
    EXPECT_FALSE(v->dataRewardable[0]);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_btn1@2x"), nullptr);
    // Index 1 is empty and index 2 damaged; both show the same blank summary, and damagedData is
    // what tells them apart.
    for (int i : {1, 2}) {
        EXPECT_FALSE(v->existData[i]);
        EXPECT_TRUE(v->dataRewardable[i]);
        EXPECT_EQ(v->mapId[i], -1);
        EXPECT_TRUE(v->playerId[static_cast<std::size_t>(i)].empty());
        EXPECT_NE(v->gamedate[i].find("\n----/--/--"), std::string::npos);
    }
    EXPECT_TRUE(v->damagedData[2]);
    // Calls the load directly, so the refusal has to come from startLoadGame and not from a slot
    // that ignores taps.
    v->_select = 2;
    v->startLoadGame();  // a damaged slot is never loaded
    // Waits as long as a good slot needs to reach the play controller, so an empty list really
    // means that no restore was started.
    h.advance(1.0);
    EXPECT_TRUE(launch->loads.empty());
    EXPECT_EQ(root->nowState, game::LOADGAME);
}

TEST_F(LoadViewTest, CloudCoolDownCountsDownFromOneMinute) {
    struct Case {
        std::int64_t elapsedMs;
        bool enabled;
        const char* label;
    };
    // Elapsed time is cut to whole seconds and taken from 60; the label shows minutes and seconds
    // without padding. 59,999 ms counts as 59 s and leaves "0:1". -999 ms is cut to 0 and leaves
    // "1:0", while -1000 ms is a full second back: 61 s remain, "1:1", yet the buttons are
    // enabled.
    const Case cases[] = {
        {0, false, "1:0"},      {1000, false, "0:59"}, {59'000, false, "0:1"},
        {59'999, false, "0:1"}, {60'000, true, "0:0"}, {-999, false, "1:0"},
        {-1000, true, "1:1"},  // a clock set back enables at once
    };
    const std::int64_t last = 1'767'225'600'000;
    for (const Case& c : cases) {
        EXPECT_EQ(LoadView::cloudEnabled(last + c.elapsedMs, last, 60), c.enabled) << c.elapsedMs;
        EXPECT_EQ(LoadView::coolDownLabel(LoadView::cloudRemaining(last + c.elapsedMs, last, 60)),
                  c.label)
            << c.elapsedMs;
    }
    // Five seconds are enough with the developer's cool-down, where the normal one would still
    // have 55 to go.
    EXPECT_TRUE(LoadView::cloudEnabled(last + 5000, last, LoadView::kDeveloperCoolDownSeconds));
}

TEST_F(LoadViewTest, CloudButtonsWaitForTheCoolDownOnTheWallClock) {
    // Sets the last upload to the present moment, so the screen opens with the whole minute still
    // to wait.
    game::LoginData::lastUploadDateTime = game::GiftTime::getDateTime(game::GiftTime::now());
    LoadView* v = open(game::SELECTLOAD, game::LOADGAME);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->coolDownSeconds(), 60) << "60 s without the developer flag";
    EXPECT_NE(test::findLabel(test::drawn(h.rt()), "1:0"), nullptr);
    ASSERT_TRUE(tapImage("load_btn_1"));
    EXPECT_FALSE(v->_pageHintClicked) << "disabled during the cool-down";
    // The wall clock is moved by itself, as the cool-down compares times of day and not frames: 59
    // of 60 seconds leave "0:1".
    h.wall().advanceMillis(59'000);
    h.frames(2);
    EXPECT_NE(test::findLabel(test::drawn(h.rt()), "0:1"), nullptr);
    ASSERT_TRUE(tapImage("load_btn_2"));
    EXPECT_FALSE(v->_pageHintClicked);

    h.wall().advanceMillis(1'000);
    h.frames(2);
    // Once the time is up the label is gone altogether and does not stay at "0:0".
    EXPECT_EQ(test::findLabel(test::drawn(h.rt()), "0:0"), nullptr);
    ASSERT_TRUE(tapImage("load_btn_2"));
    ASSERT_TRUE(v->_pageHintClicked);
    EXPECT_EQ(v->_pageHintLine, 11);
    // The board locks the screen's buttons until it closes.
    tapSlot(0);
    // The tap on slot 0 was ignored while the board was open, so no slot is chosen.
    EXPECT_EQ(v->_select, -1);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_FALSE(v->_pageHintClicked);
    // The upload time is static; left in place, it would carry this cool-down into later tests.
    game::LoginData::reset();
}

}  // namespace loadviewtest
