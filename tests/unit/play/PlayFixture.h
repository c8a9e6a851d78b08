#pragma once
// A play controller on a play object of a bare harness, with a game record, over the
// staged maps: a new game is set up as the set-up screen starts one (`newGame`). No root
// controller runs, so the play controller's hand-overs to the screens (the curtain, the
// menu, the adverts) do nothing; the dialogs are the real ones, on the play object, with
// no information board (its class is not registered here).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/menus/LoadingView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace playtest {

class PlayTest : public ::testing::Test {
protected:
    explicit PlayTest(test::HarnessOptions options = {}) : h(std::move(options)) {
        // The curtain only: the start-up road's pack loading ran in an earlier start.
        game::LoadingView::loadedAssets = true;
        gd.level = game::_LEVEL_TAIWAN_;
        gd.defaultMoney = 100000;
        gd.winCondition = 0;
        gd.gameTime = 0;
        gd.initGameDate();
        play = &h.rt().scene().createObject("Play");
        vp = &play->addComponent<game::ViewPlay>();
    }

    // A new game of these characters, `computers` among them played by the computer.
    void newGame(std::vector<int> seats, std::vector<int> computers = {}) {
        gd.playTurnIds = std::move(seats);
        gd.aiCharId = std::move(computers);
        vp->initGame();
    }

    game::Char& seat(int turnIndex) {
        game::Char* c = vp->getChar(turnIndex);
        EXPECT_NE(c, nullptr) << "no seat at " << turnIndex;
        return *c;
    }
    game::Char& seatOf(int charId) {
        game::Char* c = vp->getIdChar(charId);
        EXPECT_NE(c, nullptr) << "no seat of " << charId;
        return *c;
    }
    game::BackGroundView& board() { return *game::ViewPlay::imgBG; }

    // Every seat's total property set to `times` x the starting money, as cash.
    void setFortunes(double times) {
        for (game::Char* s : vp->getChars()) {
            s->money = static_cast<int>(times * gd.defaultMoney);
            s->bank = 0;
            s->credit = 0;
        }
    }

    bool logged(const std::string& text) const {
        for (const auto& line : const_cast<test::Harness&>(h).log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // The position of the first log line starting with `text`, or none.
    std::optional<std::size_t> logIndex(const std::string& text, std::size_t from = 0) {
        const auto& lines = h.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.rfind(text, 0) == 0) return i;
        return std::nullopt;
    }

    test::Harness h;
    game::GameData gd;
    engine::GameObject* play = nullptr;
    game::ViewPlay* vp = nullptr;
};

}  // namespace playtest
