// The end of a game: the target fortune, a fortune at the integer limit, the last seats
// and the day limit; the standings they rank by; the game-over view.
//
// The end rule shared with the bankruptcy (docs/play.md): a game is over when no living
// seat is a human seat (isRealAI) or only one seat lives. The bankruptcy that leaves no
// human goes back to the menu at once; at a turn change the same test ends the game here.

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/dialogs/GameOverView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

int turnIndexOf(const GameData& gd, int charId) {
    const auto it = std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), charId);
    return it == gd.playTurnIds.end() ? -1 : static_cast<int>(it - gd.playTurnIds.begin());
}

// The leader of the standings becomes the current seat.
void leaderTakesTheTurn(GameData& gd, const std::vector<std::vector<int>>& rank) {
    if (rank.empty() || rank[0].empty()) return;
    const int at = turnIndexOf(gd, rank[0][0]);
    if (at >= 0) gd.whosTurn = at;
}

}  // namespace

std::vector<Char*> ViewPlay::livingSeats() {
    std::vector<Char*> living;
    for (Char* seat : getChars())
        if (seat != nullptr && seat->char_state != DIED) living.push_back(seat);
    return living;
}

int ViewPlay::livingHumanCount(const std::vector<Char*>& living) {
    return static_cast<int>(
        std::count_if(living.begin(), living.end(), [](const Char* s) { return !s->isRealAI(); }));
}

bool ViewPlay::checkAnyCharVictory() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return false;
    const std::vector<Char*> seats = getChars();
    if (gd->winCondition > 0) {
        for (const Char* seat : seats) {
            if (seat == nullptr || seat->getTotalProperty() < gd->winCondition) continue;
            leaderTakesTheTurn(*gd, checkPropertyRank());
            return true;
        }
    } else {
        for (std::size_t i = 0; i < seats.size(); ++i) {
            if (seats[i] == nullptr ||
                seats[i]->getTotalProperty() != std::numeric_limits<std::int32_t>::max())
                continue;
            gd->whosTurn = static_cast<int>(i);
            return true;
        }
    }
    const std::vector<Char*> living = livingSeats();
    if (living.size() == 1 || livingHumanCount(living) == 0) {
        engine::logInfo("only one live");
        return true;
    }
    return false;
}

bool ViewPlay::checkGameTime() {
    GameData* gd = GameData::current();
    if (gd == nullptr || gd->gameTime <= 0 || gd->roundCount < gd->gameTime) return false;
    leaderTakesTheTurn(*gd, checkPropertyRank());
    return true;
}

std::vector<std::vector<int>> ViewPlay::checkPropertyRank() {
    std::vector<engine::JsonValue> records;
    for (const Char* seat : livingSeats()) {
        engine::JsonValue r = engine::JsonValue::object();
        r[PROPERTY] = seat->getTotalProperty();
        r[PLAYERID] = seat->_id;
        r[LANDPROPERTY] = seat->getTotalBuildProperty();
        records.push_back(std::move(r));
    }
    // Equal totals keep their turn order, so a ranking is the same on every run.
    std::stable_sort(records.begin(), records.end(),
                     [](const engine::JsonValue& x, const engine::JsonValue& y) {
                         return CompareProperty(x, y) < 0;
                     });
    std::vector<std::vector<int>> rank(3);
    std::string ids;
    std::string totals;
    for (const engine::JsonValue& r : records) {
        rank[0].push_back(r[PLAYERID].get<int>());
        rank[1].push_back(r[PROPERTY].get<int>());
        rank[2].push_back(r[LANDPROPERTY].get<int>());
        ids += (ids.empty() ? "" : ",") + std::to_string(rank[0].back());
        totals += (totals.empty() ? "" : ",") + std::to_string(rank[1].back());
    }
    engine::logInfo("checkPropertyRank id:" + ids + " property:" + totals);
    return rank;
}

int ViewPlay::CompareProperty(const engine::JsonValue& x, const engine::JsonValue& y) {
    const int px = x.value(PROPERTY, 0);
    const int py = y.value(PROPERTY, 0);
    return py < px ? -1 : (py > px ? 1 : 0);
}

void ViewPlay::startVictoryEvent() {
    engine::logInfo("startVictoryEvent");
    openGameOver();
}

void ViewPlay::openGameOver() {
    // The current seat's victory and its reward; the view's OK goes back to the menu. With
    // no living human seat (a game set up without one) the computer winner is shown and
    // earns nothing.
    const Char* winner = getCurrChar();
    engine::logInfo(winner != nullptr
                        ? "game over: character " + std::to_string(winner->_id) + " wins"
                        : std::string("game over: no seat is current"));
    isReadyToPlay_ = false;
    GameOverView::create();
}

}  // namespace game
