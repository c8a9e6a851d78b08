#pragma once
// LittleGameBase: what the five mini-games share. A mini-game is a view on the shared play
// object, opened by its class name (GAME_ID below), that runs through the common states
//
//   STATE_HINT (how-to picture, a tap goes on) -> the game's own states -> STATE_PLAY
//   -> STATE_TIMEUP (end banner for LEAVING_DELAY s) -> closing, or the ask board in practice
//
// and hands its result to the board game from its disable hook, once its exit transition
// has ended (RootViewController::exitGame, in the PLAY state only). Practice games, opened
// from the mini-game menu, play a random enabled character and give no result.
//
// Each game supplies initGame (reset for a new game) and drawGame (draw and take taps on
// every GUI pass), its per-frame step, and its computer result AI_PLAY. The base draws the
// READY and START banners after drawGame, and gives the shared boards: the time board, the
// score board and the player plate. docs/minigames.md describes the games and their rules.
//
// Clocks: gameTime() is the game clock (seconds since the app started) and sceneTime() the
// scene clock (seconds since the play scene was loaded). Both advance by the frame step, and
// every comparison stays within one of them.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

enum GAME_ID : std::int32_t {
    GAME_ANGELCOIN = 1,
    GAME_SHOOTGOD = 2,
    GAME_GUESSRABBIT = 3,
    GAME_MATCH_CARD = 4,
    GAME_ROULETTE = 5,
};

enum GAME_STATE : std::int32_t {
    STATE_HINT = 0,    // the how-to picture; a tap on it goes on
    STATE_READY = 1,   // the "lg_ready" banner flies in
    STATE_PLAY = 2,    // the game runs (the roulette: the wheel spins)
    STATE_TIMEUP = 3,  // over: end banner, then the close or the ask board
    STATE_LOST = 4,    // declared, never entered
    CHOOSE_LEVEL = 5,  // the rabbit's level choice; the roulette's wait for GO
    RABBIT_JUMP = 6,   // the rabbit hops into its box
    SWAP_BOXES = 7,    // the boxes change places
};

// The view class of a game id, or null outside 1 to 5.
const char* littleGameClass(int gameid);

// A computer result: a number as text (games 1, 2, 3, 5) or a list of card ids (game 4).
using GameResult = std::variant<std::string, std::vector<int>>;

// A moving sprite of the coin and shoot games (a plain record, not a view).
struct MovingView {
    float tp = 0;  // a time or a frame counter, as the game says
    int frame = 0;
    float vx = 0;  // design pixels per second (the shoot game keeps a duration in vy)
    float vy = 0;
    float w = 0;  // value
    bool isBomb = false;
    bool isHit = false;
    Texture2D imageTex;
    std::string image;
    int tag = 0;
    float scale = 1;  // its sign gives the facing
    float rotation = 0;
    Vector2 center;
    Vector2 target_center;

    // center += (vx, vy) * dt; the walking frame 1/2 (6 a second) while vx != 0, else 2;
    // the facing from vx. `now` is the game clock.
    void applyVelocity(float dt, double now);
    void updatePosition();  // center eases 0.15 of the way to target_center
};

class LittleGameBase : public BasicView, public MiniGameView {
    ENGINE_BEHAVIOUR(LittleGameBase, BasicView)

public:
    static constexpr float LEAVING_DELAY = 3.0f;  // seconds the end banner stays
    static constexpr int kMaxRivals = 4;          // randomPlayerIds' length bound
    // The chance, in 100, that a closing game shows the full-screen advert (0 to 30).
    static constexpr int kAdvertChance = 31;

    static LittleGameBase* staticView;  // the game opened last; cleared by its destroy hook
    static LittleGameBase* delegates() { return staticView; }

    // Opens the game's view on the play object (added when missing, else enabled: either
    // way its entry runs), empties the image cache and returns it; null for an id outside
    // 1 to 5 or without a play object.
    static LittleGameBase* create(int gameid);
    // The computer result of a game; nothing for an id outside 1 to 5.
    static std::optional<GameResult> AI_PLAY(int gameid);

    // Practice: a random enabled character plays, up to four others are its rivals.
    void init() override;
    void init(int player, bool practice) override;
    void init(int player, std::vector<int> players, bool practice);

    static int randomPlayerId();                // a random enabled character (0 without any)
    static std::vector<int> randomPlayerIds();  // up to four enabled characters, shuffled

    void initReady();  // STATE_READY, the banner starts above the screen
    void initStart();  // STATE_PLAY, the countdown starts in 0.5 s

    // The full-screen advert of the mini-games (a build setting, like the root's units).
    static std::string interstitialUnitId;
    static void initAds();  // requests the advert
    static void RequestInterstitial();
    void showInterstitialAd();  // shows it with a chance of 31 in 100 (see the .cpp)
    static bool interstitial;   // an advert was asked for and may be loaded

    void scoreRedLightBlinkRepeat(float sec) { redLightTime = sec; }
    double time(int) const { return sceneTime(); }

    // The result handed over on closing: the score (games 1 to 3), the won cards' face
    // ids (game 4, separated by ","), the figure id (game 5). Each game says which.
    virtual std::string resultText() const { return std::to_string(score); }

    // ---- Fields, in the design's order -----------------------------------------------------
    bool isPractice = true;
    bool isPlaying = false;  // not yet begun to close: guards the single close
    int score = 0;
    GAME_STATE state = STATE_HINT;
    int playerId = 0;
    std::vector<int> playerIds;
    int gameId = 0;
    int fc = 0;            // frame or pass counter, as each game says
    double tp = 0;         // game-clock time of the last mark
    double beginTime = 0;  // scene-clock time the countdown starts
    int timeStamp = 0;     // whole seconds left, on the time board
    int timeLimit = 0;
    double nextTime = 0;  // game-clock time of the next periodic action
    Color startAlpha = Color::white();
    Color redLightTint = Color::white();
    Vector2 readyPos{480, 320};
    Vector2 centerPos{480, 320};
    float redLightTime = 0;

    // Timing read by the games and the tests.
    double gameTime() const;   // the game clock, seconds
    double sceneTime() const;  // the scene clock, seconds
    float frameTime() const;   // the frame step, seconds

protected:
    // The game's own rules.
    virtual void initGame() = 0;
    virtual void drawGame() = 0;

    void drawView() override;          // drawGame, then the READY and START banners
    void OnDisable() override;         // hands the result over (PLAY) or hides the banner
    void OnDestroy() override;         // clears staticView
    void OnPressKeyBack() override {}  // the back key does nothing in a game

    // Shared steps of the games.
    // Counts the seconds left in STATE_PLAY; true on the frame the count changes to 0 or
    // less (the game ends then).
    bool countDown(int limit);
    // The pictures of a character in its costume folder ("0_0" + costume word + "/littlegame").
    static std::string playerFolder(int charId);
    void drawBackground(const std::string& name);  // top-left corner at (-88, 0)
    // The time board; the digits turn red at `redAt` seconds or less.
    void drawTimeBoard(int redAt = 10);
    void drawScoreBoard(int value, Vector2 redLight);
    void drawPlayerPlate(const std::string& nameBar);
    // The how-to picture, centred; a tap plays the click and returns true.
    bool drawHowTo(const std::string& picture);
    // After LEAVING_DELAY s of the end banner: the ask board in practice (its play-again
    // returns true), the close outside practice. Call it in STATE_TIMEUP once the banner's
    // time is over.
    bool drawAskOrClose(const std::string& board, const std::string& exitBtn,
                        const std::string& againBtn);
    void closeGame();  // the one close: advert chance, then the exit transition
    bool endBannerOver() const { return gameTime() - tp >= static_cast<double>(LEAVING_DELAY); }

    // The game's creation step, shared: the advert, staticView, the folder and background.
    void setUpGame(int id, const std::string& background);
    float randomFloat() const;  // uniform in [0, 1), from the rules' stream
};

}  // namespace game
