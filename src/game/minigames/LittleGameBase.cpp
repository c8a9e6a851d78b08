/*
 * Carries a mini-game from opening to closing around the rules its subclass supplies. create finds
 * or adds the view on the play object, init stores the player, the rivals and the practice flag
 * and then calls initGame, and drawView calls drawGame on every pass before adding its banners.
 * initReady and initStart lead into STATE_PLAY, where countDown tells the game when its time is
 * up. closeGame clears isPlaying before the exit starts, and OnDisable relies on that flag to
 * decide whether there is a result to hand over. The advert steps share one service slot and give
 * up quietly when a condition is not met.
 */
#include "game/minigames/LittleGameBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/minigames/AngelCoinGame.h"
#include "game/minigames/GuessRabbitGame.h"
#include "game/minigames/MatchCardGame.h"
#include "game/minigames/RouletteGame.h"
#include "game/minigames/ShootGodGame.h"
#include "game/shell/RootViewController.h"

namespace game {

LittleGameBase* LittleGameBase::staticView = nullptr;
std::string LittleGameBase::interstitialUnitId = "dalbrix-minigames-fullscreen";
bool LittleGameBase::interstitial = false;

namespace {
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("minigames.LittleGameBase", [] {
        LittleGameBase::staticView = nullptr;
        LittleGameBase::interstitial = false;
    });
    return true;
}();

// Indexed by game id minus 1, so the order must follow GAME_ID.
constexpr const char* kClasses[] = {"AngelCoinGame", "ShootGodGame", "GuessRabbitGame",
                                    "MatchCardGame", "RouletteGame"};

// Without a platform this gives null and sets available to false. A service can also exist while
// available is false, so callers test both.
engine::AdService* adverts(engine::Runtime& rt, bool* available) {
    auto* p = rt.services().find<engine::Platform>();
    *available = p != nullptr && p->facts.advertsAvailable;
    return p != nullptr ? p->adverts.get() : nullptr;
}
}  // namespace

ENGINE_OPS(LittleGameBase) {}

const char* littleGameClass(int gameid) {
    if (gameid < GAME_ANGELCOIN || gameid > GAME_ROULETTE) return nullptr;
    return kClasses[gameid - 1];
}

// ---- MovingView -----------------------------------------------------------------------------

void MovingView::applyVelocity(float dt, double now) {
    center.x += vx * dt;
    center.y += vy * dt;
    frame = vx != 0 ? 1 + static_cast<int>(std::floor(now * 6)) % 2 : 2;
    // At vx = 0 the last facing stays. While moving, any other size held in scale is replaced by 1
    // or -1.
    if (vx != 0) scale = vx > 0 ? -1.0f : 1.0f;
}

// Eases by call, not by time: after ten calls about 0.85^10, a fifth of the way, is left.
void MovingView::updatePosition() {
    center.x += (target_center.x - center.x) * 0.15f;
    center.y += (target_center.y - center.y) * 0.15f;
}

// ---- Opening and the computer results -------------------------------------------------------

LittleGameBase* LittleGameBase::create(int gameid) {
    const char* cls = littleGameClass(gameid);
    engine::GameObject* play = playObject();
    engine::Runtime* rt = engine::Runtime::current();
    if (cls == nullptr || play == nullptr || rt == nullptr) return nullptr;
    // A view already there is reused, so its fields keep the last game's values until init and
    // initGame set them again.
    engine::Behaviour* found = play->getComponent(cls);
    if (found != nullptr)
        found->setEnabled(true);
    else
        found = rt->classes().create(cls, *play);
    gc();
    auto* game = dynamic_cast<LittleGameBase*>(found);
    if (game != nullptr) staticView = game;
    return game;
}

std::optional<GameResult> LittleGameBase::AI_PLAY(int gameid) {
    switch (gameid) {
        case GAME_ANGELCOIN:
            return AngelCoinGame::AI_PLAY();
        case GAME_SHOOTGOD:
            return ShootGodGame::AI_PLAY();
        case GAME_GUESSRABBIT:
            return GuessRabbitGame::AI_PLAY();
        case GAME_MATCH_CARD:
            return MatchCardGame::AI_PLAY();
        case GAME_ROULETTE:
            return RouletteGame::AI_PLAY();
        default:
            return std::nullopt;
    }
}

void LittleGameBase::init() {
    init(randomPlayerId(), randomPlayerIds(), true);
}

void LittleGameBase::init(int player, bool practice) {
    init(player, randomPlayerIds(), practice);
}

// The player and the rivals may come from separate draws, so the player is taken out of the list:
// player 5 with {2, 5, 0, 3} leaves {2, 0, 3}. Only the first match goes. state is set before
// initGame, so a game may choose another opening state there.
void LittleGameBase::init(int player, std::vector<int> players, bool practice) {
    staticView = this;
    playerId = player;
    if (auto it = std::find(players.begin(), players.end(), player); it != players.end())
        players.erase(it);
    playerIds = std::move(players);
    isPractice = practice;
    state = STATE_HINT;
    score = 0;
    isPlaying = true;
    initGame();
}

int LittleGameBase::randomPlayerId() {
    const GameData* data = GameData::current();
    const std::vector<int> ids = data != nullptr ? data->getEnablePlayChars() : std::vector<int>{};
    if (ids.empty()) return 0;  // no record: the first character
    return ids[static_cast<std::size_t>(rand()) % ids.size()];
}

std::vector<int> LittleGameBase::randomPlayerIds() {
    const GameData* data = GameData::current();
    std::vector<int> ids = data != nullptr ? data->getEnablePlayChars() : std::vector<int>{};
    // Each place swaps with one drawn from the whole list (a biased shuffle; it only picks
    // which portraits the rivals show).
    for (std::size_t i = 0; i < ids.size(); ++i)
        std::swap(ids[i], ids[static_cast<std::size_t>(rand()) % ids.size()]);
    // Only ever cut: resizing a shorter list to kMaxRivals would fill it with zeros, and 0 is a
    // character id.
    if (ids.size() > static_cast<std::size_t>(kMaxRivals)) ids.resize(kMaxRivals);
    return ids;
}

// From y = -100 the banner has 420 px to go and drawView leaves 0.92 of the rest on each pass, so
// it takes 66 passes to come within the squared distance of 3; the next pass calls initStart.
void LittleGameBase::initReady() {
    state = STATE_READY;
    readyPos.y = -100;
}

void LittleGameBase::initStart() {
    state = STATE_PLAY;
    beginTime = sceneTime() + 0.5;
    startAlpha.a = 1;
    timeStamp = timeLimit;
}

void LittleGameBase::setUpGame(int id, const std::string& background) {
    initAds();
    staticView = this;
    gameId = id;
    backgroundSrc = background;
    image_folder = "littlegame";
}

// ---- The full-screen advert -------------------------------------------------------------------

void LittleGameBase::initAds() {
    RequestInterstitial();
}

void LittleGameBase::RequestInterstitial() {
    engine::logInfo("Loading the interstitial ad.");
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return;
    bool available = false;
    engine::AdService* ads = adverts(*rt, &available);
    // The service has one full-screen slot, shared with the root controller: an advert
    // already loaded there serves the mini-games as well.
    if (ads == nullptr || !available || ads->isLoaded(engine::AdFormat::FullScreen)) return;
    ads->load(engine::AdFormat::FullScreen, interstitialUnitId);
    interstitial = true;
}

// The roll is 0 to 99, so 31 values pass. The advert must then be available, online and already
// loaded; nothing is loaded or waited for here.
void LittleGameBase::showInterstitialAd() {
    const int roll = rand() % 100;
    if (roll >= kAdvertChance) return;
    bool available = false;
    engine::AdService* ads = adverts(runtime(), &available);
    auto* reach = runtime().services().find<engine::Reachability>();
    const bool online = reach != nullptr && reach->isNetworkReachable();
    if (ads == nullptr || !available || !online || !ads->isLoaded(engine::AdFormat::FullScreen))
        return;
    // Set before show, so that code run from inside show already sees it, and taken back when show
    // returns false.
    if (RootViewController* root = RootViewController::shareDelegate) root->littleGameAdvert = true;
    if (!ads->show(engine::AdFormat::FullScreen) && RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->littleGameAdvert = false;
}

// ---- The common states ------------------------------------------------------------------------

double LittleGameBase::gameTime() const {
    return runtime().clock().seconds();
}

double LittleGameBase::sceneTime() const {
    // The play scene is loaded on the app's first frame; the offset cancels in every
    // comparison, which stays within this clock.
    return runtime().clock().seconds();
}

float LittleGameBase::frameTime() const {
    return runtime().clock().deltaTime();
}

float LittleGameBase::randomFloat() const {
    return runtime().random().logic.unit();
}

void LittleGameBase::drawView() {
    drawGame();
    if (state == STATE_READY) {
        const float dx = readyPos.x - centerPos.x;
        const float dy = readyPos.y - centerPos.y;
        if (dx * dx + dy * dy > 3) {
            drawImage(readyPos.x, readyPos.y, "lg_ready", TextAnchor::MiddleCenter);
            readyPos.x += (centerPos.x - readyPos.x) * 0.08f;
            readyPos.y += (centerPos.y - readyPos.y) * 0.08f;
        } else {
            initStart();
        }
    } else if (state == STATE_PLAY && startAlpha.a > 0) {
        drawTintImage(centerPos.x, centerPos.y, "lg_start", TextAnchor::MiddleCenter, startAlpha);
        startAlpha.a -= 0.01f;
    }
}

// With a limit of 15, initStart leaves 15.5 s, shown as 15; the count reaches 0 once less than 1 s
// is left, just after 14.5 s. Testing for 0 or less also catches a long frame that jumps past 0.
// The caller must leave STATE_PLAY on true, or later changes below 0 would return true again.
bool LittleGameBase::countDown(int limit) {
    if (state != STATE_PLAY) return false;
    const int left = static_cast<int>(beginTime + limit - sceneTime());  // cut toward zero
    const bool changed = left != timeStamp;
    timeStamp = left;
    return changed && left <= 0;
}

void LittleGameBase::closeGame() {
    // Must come before exitView: OnDisable returns early while isPlaying is set, and the result
    // would be lost.
    isPlaying = false;
    showInterstitialAd();
    exitView();
}

void LittleGameBase::OnDisable() {
    // Only a game that closed hands anything over; a view switched off otherwise (the app
    // ending) does not.
    if (isPlaying) return;
    RootViewController* root = RootViewController::shareDelegate;
    // A practice game, or one that closes while the root is in another state, gives no result and
    // takes the second branch.
    if (root != nullptr && root->nowState == PLAY && !isPractice)
        root->exitGame(gameId, resultText());
    else if (root != nullptr)
        root->adsWithSmart("bc");
    gc();
}

void LittleGameBase::OnDestroy() {
    // A game opened later may own staticView by now; it must not be cleared under it.
    if (staticView == this) staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- Shared drawing ----------------------------------------------------------------------------

std::string LittleGameBase::playerFolder(int charId) {
    return folder(GameData::suit_name(charId)) + "littlegame";
}

void LittleGameBase::drawBackground(const std::string& name) {
    drawImage(-88, 0, name);
}

void LittleGameBase::drawTimeBoard(int redAt) {
    drawImage(-68, 10, "lg_second_board");
    const Texture2D digits =
        loadImage(timeStamp <= redAt ? "second_boad_number2" : "second_boad_number");
    drawText({2, 32}, {10, 1}, -15, std::to_string(std::max(timeStamp, 0)), digits, '0',
             TextAlignment::Left);
}

void LittleGameBase::drawScoreBoard(int value, Vector2 redLight) {
    drawImage(838, 10, "lg_score_board");
    // redLightTime is both the timer and the opacity: it drops 0.05 a pass, so a start of 1 fades
    // out in about 20 passes.
    if (redLightTime > 0) {
        Color tint = redLightTint;
        tint.a = redLightTime;
        drawTintImage(redLight.x, redLight.y, "lg_score_redlight", TextAnchor::UpperLeft, tint);
        redLightTime -= 0.05f;
    }
    char text[16];
    // Pads to three digits, 7 becoming 007; longer scores keep all their digits, and negative ones
    // show as 000.
    std::snprintf(text, sizeof text, "%03d", std::max(value, 0));
    drawText({868, 34}, {10, 1}, 0, text, loadImage("lg_score_number"), '0', TextAlignment::Left);
}

void LittleGameBase::drawPlayerPlate(const std::string& nameBar) {
    // Picture names count from 1, so id 0 loads lg2_player_1, while the name frame below takes the
    // id as it is.
    drawImage(-78, 400,
              loadImage("lg2_player_" + std::to_string(playerId + 1), playerFolder(playerId)));
    drawImage(-88, 560, nameBar);
    drawFrameImage(-76, 582, "lg2_player_name", playerId, 3, 14);
}

bool LittleGameBase::drawHowTo(const std::string& picture) {
    if (!Button(centerPos.x, centerPos.y, picture, TextAnchor::MiddleCenter)) return false;
    playSound("Effect 00001");
    return true;
}

bool LittleGameBase::drawAskOrClose(const std::string& board, const std::string& exitBtn,
                                    const std::string& againBtn) {
    // Called on every pass once the banner is over. Outside practice the first call closes the
    // game and clears isPlaying, so later passes do nothing while the exit runs.
    if (!isPractice) {
        if (isPlaying) closeGame();
        return false;
    }
    const Rect r = drawImage(centerPos.x, centerPos.y, board, TextAnchor::MiddleCenter);
    if (Button(r.x + 232, r.y + 94, exitBtn)) {
        playSound("Effect 00001");
        closeGame();
        return false;
    }
    // The isPlaying test keeps a new game from starting in a view that is already closing.
    if (isPlaying && Button(r.x + 32, r.y + 94, againBtn)) {
        playSound("Effect 00001");
        return true;
    }
    return false;
}

}  // namespace game
