#pragma once
// The victory of the current seat (GameOverView), then the coin reward and the way out
// (GameoverRewardView). Only a game won by its single human seat whose id was never
// rewarded earns a reward: it is marked completed and its game-over log goes to the game
// server, which grants the coins. The game id is recorded as rewarded only when the server
// has granted them; a failed or refused request leaves it rewardable and keeps the log for
// another try. Every other game, and a failed request, opens the reward view with no reward.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/shell/BasicView.h"

namespace game {

// Key-value texts: the game-over log, the hidden-character hunt's table.
using GameOverFields = std::vector<std::pair<std::string, std::string>>;

// What the victory screen needs of the online layer, installed by the code that sets the
// online layer up. Unset, the game is offline: the hunt is passed over and the log request
// fails at once.
struct GameOverOnline {
    // Sends the game-over log (request "passMapLog"); the answer must come back through
    // GameOverView::logAnswered, a failure or time-out too.
    static std::function<void(const GameOverFields& log)> uploadGOLog;
    // Runs the hidden-character hunt of the table, then calls the operation named by its
    // "sel" entry ("goGetCoin") on `target`.
    static std::function<void(const GameOverFields& table, engine::Behaviour& target)>
        updateCollectionHidingChar;
};

class GameOverView : public BasicView {
    ENGINE_BEHAVIOUR(GameOverView, BasicView)

public:
    static GameOverView* _GameOverView;
    static GameOverView* delegates() { return _GameOverView; }
    static void create();
    void expireView();
    void enableLeave();  // the end of the show: the reward, or none
    void goGetCoin();    // the map is completed; the log goes to the server
    void endVictoryEvent(const std::string& state);  // back to the main menu
    // The whole game-over log of the current game and its winner, in the server's order.
    static GameOverFields buildLog(int winnerProperty, int winnerCardPoint);
    // The server's answer to the log: granted with the amount and its rate, or not (a
    // failure, a time-out, a refusal). Only a grant records the game id as rewarded.
    static void logAnswered(bool granted, int reward, float rate);
    // The log of a game the server has not granted yet, for another try.
    static std::optional<GameOverFields> pendingLog;
    static int pendingGameId;  // its game id, -1 when none

    int coinState = 0;  // 0..3: which coin picture shows
    int viewState = 0;  // 0..5: how far the winner's show has come
    float win_y = -400;
    float win_x = -400;
    int winner = -1;          // the winning character
    int winnerProperty = 0;   // its total property when the game ended
    int winnerCardPoint = 0;  // its card points then

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    engine::Task<> victory();
};

class GameoverRewardView : public BasicView {
    ENGINE_BEHAVIOUR(GameoverRewardView, BasicView)

public:
    static GameoverRewardView* _staticView;
    static GameoverRewardView* delegates() { return _staticView; }
    static void create(int reward, float rate);
    void expireView(int reward, float rate);
    // The next count step from `added` toward `earn`: the largest of 10^(L-1) .. 1 (L the
    // digits of earn) that does not pass earn, passing over earn itself while added is 0
    // (unless it is 1); 0 when added has reached earn.
    static int countStep(int added, int earn);
    void ok();  // the only way out

    int reward = -1;  // the amount granted; -1 for no reward to show
    float rate = 1;   // the multiplier the amount includes
    int earn = 0;     // the base counted up
    int added = 0;    // the part of earn counted so far
    Color numColor = Color::black();
    float deltaTime = 0;
    float deltaTimeSet = 0.1f;

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
