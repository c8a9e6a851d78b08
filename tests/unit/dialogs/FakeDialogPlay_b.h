#pragma once
// A play controller for the bank, settlement, bankruptcy and victory dialogs: a component
// named "ViewPlay" (so the root controller's paused target finds it) that records what the
// dialogs ask of it; and a fixture with the root controller, the GUI, the recording audio
// device, a board view and real seats on the play object.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/ClassRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"

namespace bankdialogtest {

class ViewPlay : public engine::Behaviour, public game::DialogPlay {
    ENGINE_BEHAVIOUR(ViewPlay, engine::Behaviour)

public:
    game::Char* getCurrChar() override { return current < seats.size() ? seats[current] : nullptr; }
    game::Char* getIdChar(int charId) override {
        for (game::Char* s : seats)
            if (s != nullptr && s->_id == charId) return s;
        return nullptr;
    }
    game::BackGroundView* board() override { return bg; }
    void setHappendEvent(int e) override { events.push_back(e); }
    void updateCharNumberInfoImage() override { ++refreshes; }
    void readyToNextTurn() override { ++nextTurns; }
    std::vector<std::vector<int>> checkPropertyRank() override {
        std::vector<game::Char*> live;
        for (game::Char* s : seats)
            if (s != nullptr && s->char_state != game::DIED) live.push_back(s);
        std::stable_sort(live.begin(), live.end(), [](game::Char* a, game::Char* b) {
            return a->getTotalProperty() > b->getTotalProperty();
        });
        std::vector<std::vector<int>> out(3);
        for (game::Char* s : live) {
            out[0].push_back(s->_id);
            out[1].push_back(s->getTotalProperty());
            out[2].push_back(s->getTotalBuildProperty());
        }
        return out;
    }
    bool checkGameTime() override { return timeUp; }
    void startVictoryEvent() override { ++victories; }
    // What the turn dialogs use; the bank and game-over dialogs do not reach them.
    int happendEvent() const override { return events.empty() ? 0 : events.back(); }
    bool npcWorking() const override { return false; }
    void setNpcWorking(bool) override {}
    void callPlayLater(const std::string&, double) override {}
    void endLandInfo() override {}
    void startCardInfo() override {}
    void startPlayDice() override {}
    void doSelectLandEvent() override {}
    void endSelectLandEvent() override {}
    bool checkNPCWork() override { return false; }
    int checkMoodEvent(const std::string&) override { return 0; }
    void startSystemBoardEvent(int, int, int, int, const std::vector<std::string>&) override {}
    void waitForSystemBoard(double, int, int, int, int, const std::vector<std::string>&) override {}
    void startDevelopEvent() override {}
    void startBuildManEvent() override {}
    int AI_decideDice(game::Char&, int maxdice) override { return maxdice; }
    // What the card shop, auction, roulette and research centre use; the bank and game-over
    // dialogs do not reach them.
    void conti_go_state_check() override {}
    std::vector<std::string>& tempBufferArr() override { return buffer; }
    void claimWhoWorksWaitFor(double) override {}
    int AI_saleAI(game::Char&, int, game::BuildData&) override { return -1; }

    // What the destiny, news and magic-house dialogs use; these dialogs do not reach them.
    void checkBeSetupCard(int, int, const std::string&, const std::string&) override {}
    void goOnBufferEvent() override {}
    void setPayMoney(int) override {}
    void setTotalPayMoney(int) override {}
    void setIsCheckRound(bool) override {}
    void startUpgradeEvent(game::BuildData&, int, int, int, bool) override {}
    void startDestroyEvent(game::BuildData&, int, int, int, bool) override {}
    void startFireHouseEvent(const std::vector<game::BuildData*>&) override {}
    void startWindEvent() override {}
    int AI_checkMagicItem(game::Char&, int) override { return 0; }

    // lottery tickets and draw
    void endLotteryDraw() override { ++lotteryDrawEnds; }
    bool AI_checkForBuyLottery(game::Char&) override { return aiBuysLottery; }
    void selectChar(int) override {}
    void endSelectDiceEvent(int) override {}
    void hitBack(int) override {}
    void startMonth1day() { ++month1days; }

    int lastEvent() const { return events.empty() ? -1 : events.back(); }

    std::vector<game::Char*> seats;
    std::size_t current = 0;
    game::BackGroundView* bg = nullptr;
    std::vector<int> events;
    int refreshes = 0;
    int nextTurns = 0;
    bool timeUp = false;
    int victories = 0;
    int month1days = 0;
    std::vector<std::string> buffer;  // the pending-event queue

    int lotteryDrawEnds = 0;
    bool aiBuysLottery = false;
};

// The main menu's stand-in: setState(MENU) enters it.
class MenuView : public game::BasicView {
    ENGINE_BEHAVIOUR(MenuView, game::BasicView)

protected:
    void onAwake() override { defaultTransition = Transition::None; }
    void drawView() override {}
};

// The information board's stand-in: the root controller plays music through it.
class MainInfoView : public game::BasicView {
    ENGINE_BEHAVIOUR(MainInfoView, game::BasicView)

protected:
    void onAwake() override { defaultTransition = Transition::None; }
    void drawView() override {}
};

class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        engine::Runtime& rt = h.rt();
        engine::Gui::attach(rt);
        auto* tree = &h.resources();
        auto& device = engine::installAudio(
            rt, nullptr, [tree](std::string_view path) { return tree->readBytes(path); });
        audio = dynamic_cast<engine::RecordingAudioDevice*>(&device);
        game::BasicViewStatics::install(rt);
        rt.services().set<engine::Platform>(std::make_unique<engine::Platform>());
        rt.classes().add<MenuView>();
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        root = &cam.addComponent<game::RootViewController>();
        root->nowState = game::PLAY;
        gd = root->gamedata.get();
        gd->defaultMoney = 100000;
        gd->roundCount = 1;
        gd->gameTime = -1;
        play = &rt.scene().createObject("Play");
        game::BasicView::setPlayObject(play);
        bg = &play->addComponent<game::BackGroundView>();
        play->addComponent<MainInfoView>();
        vp = &play->addComponent<ViewPlay>();
        vp->bg = bg;
        game::DialogPlay::play = vp;
    }

    // A seat of the game, in turn order; `ai` makes it a computer seat.
    game::Char& seat(int id, bool ai = false) {
        game::Char& c = game::Char::initWithId(*play, id, nullptr);
        vp->seats.push_back(&c);
        gd->playTurnIds.push_back(id);
        if (ai) gd->aiCharId.push_back(id);
        c.isAI = ai;
        return c;
    }
    std::size_t effects(const std::string& clip) const {
        return audio->count(engine::AudioEvent::Kind::EffectStart, clip);
    }
    std::size_t musics(const std::string& clip) const {
        return audio->count(engine::AudioEvent::Kind::MusicStart, clip);
    }
    const engine::GuiRecord& drawn() { return test::drawn(h.rt()); }
    bool hasLabel(const std::string& text) { return test::findLabel(drawn(), text) != nullptr; }
    std::size_t logCount(const std::string& line) { return h.log().count(line); }
    // Taps the middle of the first visible picture of that name in the last pass (a view's
    // buttons are drawn pictures over invisible controls). The screen is the design's
    // 960 x 640, so device pixels are design units.
    bool tapImage(const std::string& name) {
        for (const auto& im : drawn().images) {
            const std::string leaf = im.texture.substr(im.texture.rfind('/') + 1);
            const std::string stem = leaf.substr(0, leaf.find('@'));
            if (!im.visible || stem != name) continue;
            h.tap(im.device.x + im.device.width / 2, im.device.y + im.device.height / 2);
            h.frames(2);
            return true;
        }
        return false;
    }

    test::Harness h;
    engine::RecordingAudioDevice* audio = nullptr;
    game::RootViewController* root = nullptr;
    game::GameData* gd = nullptr;
    engine::GameObject* play = nullptr;
    game::BackGroundView* bg = nullptr;
    ViewPlay* vp = nullptr;
};

}  // namespace bankdialogtest
