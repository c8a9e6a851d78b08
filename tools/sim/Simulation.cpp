#include "Simulation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "engine/gui/Gui.h"
#include "game/GameStart.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/GameOverView.h"
#include "game/map/MapCodes.h"
#include "game/menus/LoadingView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"

namespace sim {

namespace {

// The start date of every game: 2026-01-01 00:00 in the game's home time zone (UTC+8).
constexpr std::int64_t kStartMillis = 1'767'225'600'000;
constexpr int kUtcOffsetMinutes = 480;
constexpr int kScreenWidth = 960;  // the design view: the computer's on-screen tests read it
constexpr int kScreenHeight = 640;
constexpr double kMenuLimitSeconds = 120;  // the start-up road to the main menu
constexpr double kSetupLimitSeconds = 10;  // "initGame" to the seats on the board
constexpr double kSecondsPerDay = 900;     // a generous bound on one day's virtual time
constexpr int kYearMonths = 12;

// A temporary folder removed with everything in it when this goes.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dalbrix-sim-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// While it lives, the game's log lines go to `forward` (or nowhere) and the lines that tell
// how a game ended are noted.
class LogWatch {
public:
    explicit LogWatch(engine::LogSink forward) : forward_(std::move(forward)) {
        previous_ = engine::setLogSink([this](engine::LogLevel level, std::string_view text) {
            if (text == "only one live") lastSeat = true;
            if (text == "startVictoryEvent" && onVictory) onVictory(lastSeat);
            if (forward_) forward_(level, text);
        });
    }
    ~LogWatch() { engine::setLogSink(std::move(previous_)); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    bool lastSeat = false;                // "only one live" was logged
    std::function<void(bool)> onVictory;  // at "startVictoryEvent", with lastSeat

private:
    engine::LogSink forward_;
    engine::LogSink previous_;
};

game::RootViewController* root() {
    return game::RootViewController::shareDelegate;
}

bool inState(game::STATE_ID state) {
    return root() != nullptr && root()->nowState == state;
}

// The loading curtain has faded out: a round may start.
bool curtainGone() {
    const game::LoadingView* curtain = game::LoadingView::delegates();
    return curtain == nullptr || !curtain->enabled();
}

// The leader of the living seats by total property, the first in turn order on a tie.
int leaderOfLiving() {
    game::ViewPlay* vp = game::ViewPlay::delegates;
    if (vp == nullptr) return -1;
    const game::Char* best = nullptr;
    for (const game::Char* seat : vp->getChars())
        if (seat != nullptr && seat->char_state != game::DIED &&
            (best == nullptr || seat->getTotalProperty() > best->getTotalProperty()))
            best = seat;
    return best != nullptr ? best->_id : -1;
}

// Why a game that reached its victory ended: the last seat left, else a fortune at the
// target (or at the integer limit when there is no target), else the day limit.
std::string victoryReason(bool lastSeat) {
    if (lastSeat) return "last";
    const game::GameData* gd = game::GameData::current();
    game::ViewPlay* vp = game::ViewPlay::delegates;
    if (gd != nullptr && vp != nullptr)
        for (const game::Char* seat : vp->getChars()) {
            if (seat == nullptr) continue;
            const int worth = seat->getTotalProperty();
            if (gd->winCondition > 0 ? worth >= gd->winCondition
                                     : worth == std::numeric_limits<std::int32_t>::max())
                return "target";
        }
    return "time";
}

// The counter cards: a seat answers an attack with them, never plays them on its own turn.
bool isCounterCard(int card) {
    return card == game::_CARD_FREE_ || card == game::_CARD_REVENGE_ ||
           card == game::_CARD_IMPUTE_ || card == game::_CARD_GUILTY_FREE_;
}

// Follows the cards the seats played by the computer announce: each such seat's list of
// this turn's cards (`Char::usedCard`) grows by the announcement and is emptied at its next
// turn start, so new entries at its end are new cards.
class CardWatch {
public:
    void poll(game::ViewPlay& vp, SimResult& result) {
        for (const game::Char* seat : vp.getChars()) {
            if (seat == nullptr || !seat->isAI) continue;
            std::size_t& seen = seen_[seat->_id];
            if (seat->usedCard.size() < seen) seen = 0;
            for (; seen < seat->usedCard.size(); ++seen) {
                const int card = seat->usedCard[seen];
                ++(isCounterCard(card) ? result.counters : result.cards)[card];
                played[seat->_id].push_back(card);
            }
        }
    }
    std::map<int, std::vector<int>> played;  // since the last day line

private:
    std::map<int, std::size_t> seen_;
};

std::string tally(const std::map<int, int>& counts) {
    std::string out;
    for (const auto& [card, n] : counts) {
        if (!out.empty()) out += ",";
        out += std::to_string(card) + ":" + std::to_string(n);
    }
    return out;
}

SimResult failed(SimResult r, std::string why) {
    r.status = kExitFailed;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::string SimResult::resultLine() const {
    return "winner=" + std::to_string(winner) + " days=" + std::to_string(days) +
           " reason=" + reason;
}

std::string SimResult::tallyLine() const {
    return "cards=" + tally(cards) + " counters=" + tally(counters);
}

std::string dayLine(const std::map<int, std::vector<int>>& played) {
    const game::GameData* gd = game::GameData::current();
    game::ViewPlay* vp = game::ViewPlay::delegates;
    std::string line = "day=" + std::to_string(gd != nullptr ? gd->roundCount : 0);
    if (vp == nullptr) return line;
    for (const game::Char* seat : vp->getChars()) {
        if (seat == nullptr) continue;
        const int lands =
            game::ViewPlay::imgBG != nullptr ? game::ViewPlay::imgBG->checkOwnedLand(seat->_id) : 0;
        line += " " + std::to_string(seat->_id) + ":cash=" + std::to_string(seat->money) +
                ",deposit=" + std::to_string(seat->bank) + ",lands=" + std::to_string(lands) +
                ",worth=" + std::to_string(seat->getTotalProperty());
        if (seat->char_state == game::DIED) line += ",out";
        const auto cards = played.find(seat->_id);
        if (cards == played.end() || cards->second.empty()) continue;
        line += ",cards=";
        for (std::size_t i = 0; i < cards->second.size(); ++i)
            line += (i ? "/" : "") + std::to_string(cards->second[i]);
    }
    return line;
}

SimResult playGame(const SimOptions& options, const LineSink& out, engine::LogSink logs) {
    SimResult result;
    LogWatch watch(std::move(logs));
    TempFolder data;
    if (data.path().empty()) return failed(result, "cannot make a temporary data folder");

    engine::RuntimeOptions ro;
    ro.seed = options.seed;
    ro.dataDir = data.path();
    ro.resourceDir = options.resources.empty() ? std::filesystem::path(DALBRIX_SIM_RESOURCES)
                                               : options.resources;
    ro.wallClock = std::make_unique<engine::ManualWallClock>(kStartMillis, kUtcOffsetMinutes);
    engine::Runtime rt(std::move(ro));
    backend::HeadlessBackend backend(rt, kScreenWidth, kScreenHeight);

    // Booted and started as main() does headless: offline, no adverts, the platform fakes.
    app::BootOptions boot;
    boot.headless = true;
    boot.packCacheRoot = options.packCache.empty() ? data.path() / "packs" : options.packCache;
    // Nothing is drawn: the atlases are read without their pictures (game/shell/ViewBase.h).
    rt.services().set(std::make_unique<game::AtlasPictures>(
        game::AtlasPictures{.decode = options.decodePictures}));
    std::string error;
    if (!app::boot(rt, std::move(boot), error)) return failed(result, "boot: " + error);
    if (!options.decodePictures) {
        // Nor is the GUI: its passes take the taps and lay out nothing.
        engine::Gui& gui = engine::Gui::attach(rt);
        gui.setRecording(false);
        gui.setDrawing(false);
    }
    if (!rt.services().get<engine::ResourceTree>().exists(game::mapResourcePath(options.level)))
        return failed(result, "map " + std::to_string(options.level) + " has no map file");
    game::GameStart::start(rt, game::GameSettings{});

    const auto frame = [&] {
        backend.runFrames(1);
        ++result.frames;
    };
    const auto runUntil = [&](const std::function<bool()>& done, double limitSeconds) {
        const double end = rt.clock().seconds() + limitSeconds;
        while (!done()) {
            if (rt.clock().seconds() >= end) return false;
            frame();
        }
        return true;
    };
    double setupSeconds = 0;  // when the game's set-up began
    const auto finish = [&](SimResult r) {
        r.gameSeconds = rt.clock().seconds() - setupSeconds;
        return r;
    };

    if (!runUntil([] { return inState(game::MENU) && game::ViewPlay::delegates != nullptr; },
                  kMenuLimitSeconds))
        return finish(failed(result, "the start-up did not reach the main menu"));

    // What the set-up screen does for a new game: the record's choices, the PLAY state and
    // the loading curtain, then "initGame" by name 0.75 s later.
    result.frames = 0;
    setupSeconds = rt.clock().seconds();
    game::GameData& gd = *root()->gamedata;
    gd.level = static_cast<game::LEVEL_ID>(options.level);
    gd.playTurnIds.assign(kSeatChars, kSeatChars + options.seats);
    gd.aiCharId.assign(kSeatChars + 1, kSeatChars + options.seats);
    gd.defaultMoney = options.money;
    gd.winCondition = 0;
    gd.walkType = 0;
    gd.initGameTimeDeadlineRounds(kYearMonths);
    if (options.days) gd.gameTime = *options.days;
    if (!root()->setState(game::PLAY))
        return finish(failed(result, "the play screen did not open"));
    game::LoadingView::create();
    game::ViewPlay* vp = game::ViewPlay::delegates;
    vp->callLater(std::string("initGame"), 0.75);
    if (!runUntil([&] { return vp->getChar(0) != nullptr || !inState(game::PLAY); },
                  kSetupLimitSeconds) ||
        vp->getChar(0) == nullptr)
        return finish(failed(result, "the game was not set up (see the log)"));
    // The human seat on automatic play, before its first round starts.
    game::Char* human = vp->getIdChar(kSeatChars[0]);
    if (human == nullptr) return finish(failed(result, "the human seat is missing"));
    human->isAI = true;
    human->useAI = true;
    if (options.deal) {
        if (options.deal->size() > static_cast<std::size_t>(gd.cardMax))
            return finish(failed(result, "--deal holds more cards than the hand limit " +
                                             std::to_string(gd.cardMax)));
        for (const int id : gd.aiCharId)
            if (game::Char* seat = vp->getIdChar(id)) seat->allCards = *options.deal;
    }
    CardWatch cardWatch;
    const auto newDayLine = [&] {
        cardWatch.poll(*vp, result);
        std::string line = dayLine(cardWatch.played);
        cardWatch.played.clear();
        return line;
    };
    if (options.afterSetup) rt.dispatch(options.afterSetup);

    bool over = false;
    int shownDay = 0;
    std::uint64_t rewardTapped = std::numeric_limits<std::uint64_t>::max();  // OK given to it
    watch.onVictory = [&](bool lastSeat) {
        if (over) return;
        over = true;
        const game::Char* winner = vp->getCurrChar();
        result.winner = winner != nullptr ? winner->_id : -1;
        result.days = gd.roundCount;
        result.reason = victoryReason(lastSeat);
        // The figures of the last day, before the victory show clears the board.
        if (gd.roundCount != shownDay && out) out(newDayLine());
        shownDay = gd.roundCount;
    };

    // Until the round start is built, a turn starts nothing: the simulator ends each turn
    // itself once nothing of the game is pending, as the walk's end would.
    const bool roundStartBuilt = vp->ops().find("startThisRound") != nullptr;
    if (!roundStartBuilt)
        engine::logInfo("dalbrix-sim: the round start is not built; each turn is ended here");

    const double limit =
        rt.clock().seconds() + kSecondsPerDay * (gd.gameTime > 0 ? gd.gameTime + 1 : 1);
    while (inState(game::PLAY)) {
        if (!over) cardWatch.poll(*vp, result);
        if (gd.roundCount != shownDay && vp->getChar(0) != nullptr) {
            shownDay = gd.roundCount;
            const std::string line = newDayLine();
            if (out) out(line);
        }
        // The dialogs that wait for a tap in any game: the tap is what their button does.
        if (game::BankCaculateView* bank = game::BankCaculateView::delegates();
            bank != nullptr && bank->enabled() && bank->waitingForTap) {
            rt.dispatch([bank] { bank->endBankInterestEvent(); });
        } else if (game::GameoverRewardView* reward = game::GameoverRewardView::delegates();
                   reward != nullptr && reward->enabled() && reward->instanceId() != rewardTapped) {
            rewardTapped = reward->instanceId();  // once: its exit may take a few frames
            rt.dispatch([reward] { reward->ok(); });
        } else if (!rt.hasPending() && !backend.scriptPending()) {
            const bool turnDone = !roundStartBuilt && !over && curtainGone() &&
                                  vp->isReadyToPlay() && !vp->isPending() &&
                                  !game::ViewPlay::imgBG->isPending();
            if (!turnDone)
                return finish(
                    failed(result, "stalled on day " + std::to_string(gd.roundCount) + " at " +
                                       std::to_string(rt.clock().seconds()) + " s: " +
                                       (over ? "the victory never went back to the menu"
                                             : "nothing is pending and the game is not over")));
            rt.dispatch([vp] { vp->callNow("readyToNextTurn"); });
        }
        if (rt.clock().seconds() >= limit)
            return finish(failed(result, "time limit: day " + std::to_string(gd.roundCount) +
                                             " still running at " +
                                             std::to_string(rt.clock().seconds()) + " s"));
        frame();
    }
    if (!over) {
        // Left PLAY without a victory: the last human seat's bankruptcy (no victory screen).
        const game::Char* seat = vp->getIdChar(kSeatChars[0]);
        if (seat == nullptr || seat->char_state != game::DIED)
            return finish(failed(result, "the game left the play screen on day " +
                                             std::to_string(gd.roundCount) +
                                             " with no victory and no bankruptcy (see the log)"));
        result.winner = leaderOfLiving();
        result.days = gd.roundCount;
        result.reason = "bankrupt";
    }
    return finish(result);
}

}  // namespace sim
