// The computer player's land decisions: buying or raising the land it stopped on, the kind
// of a tall building, the development centre's research, its auction bids and the card
// aimed at a selected cell.

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

// Makes the computer seat's choices about land and carries them out on the board. Buying works on
// the land at currPos, while changing a building, starting research and playing a card on a cell
// work on the board's selectPoint, which must be set beforehand. The purchase sets it itself
// before it hands over to the research step. After a change, play goes on through a step scheduled
// by name with callLater() or through a system board message, so a branch must not schedule a
// second continuation. The auction bid stands apart: it changes no land and just returns a bid
// class.
constexpr double kAnnounceDelay = 0.35;  // the land lines and the walk after a purchase
constexpr double kImageDelay = 0.175;    // "waitForUpdateLandImage" after a change
constexpr std::array<int, 4> kRaiseSteps{0, 50, 100, 1000};  // the auction's bid classes

// Whether the seat's god acts on the land it has just bought or raised.
bool godActsAfterPurchase(int god, const BuildData& land, BoardPlay* play) {
    // Asked after buyLand(), so it judges the land as the purchase left it. For a land at floor 0,
    // pGOD_LUCK_L gives true and pGOD_LUCK_S false. The last two gods depend on checkNPCWork(),
    // and without a play object they do nothing.
    switch (god) {
        case pGOD_LUCK_S:
            return land.buFloor >= 1 && land.isUpGradable();
        case pGOD_LUCK_L:
            return land.buFloor == 0 || land.isUpGradable();
        case pGOD_UNLUCK_S:
            return land.buFloor >= 1;
        case pGOD_UNLUCK_L:
            return true;
        case pGOD_ANGLE_S:
        case pGOD_DEVIEL_S:
            return play && play->checkNPCWork();
        default:
            return false;
    }
}

void showGodLine(BoardPlay* play, int god) {
    if (play) play->waitForSystemBoard(kAnnounceDelay, _SYS_TEXT_GOD_, god, -1, -1, {});
}

}  // namespace

// Entries count building kinds from 0, so callers add 1 to get a building id. A negative entry
// names no kind and must be tested for before use.
std::array<std::int32_t, 5> Char::checkTallBuildPriorty() const {
    return Constants::drawAIBuildingPriority(_id);
}

void Char::AI_checkForBuyLand() {
    BackGroundView* bg = host ? host->board() : nullptr;
    if (!bg) return;
    BoardPlay* play = bg->play;
    BuildData* land = bg->getBuildData(currPos);
    // 1 Nothing to buy.
    if (!land || land->buFloor >= 5) {
        bg->callLater("goOnMove", kAnnounceDelay);
        return;
    }
    const int cost = land->getUpgradePay();
    const int god = stickState();
    // Ends the decision without a purchase and schedules what follows, so callers must return
    // right after it.
    const auto noPurchase = [&] {
        // 7 The god may act instead; a development centre starts research; else walk on.
        if ((god == pGOD_ANGLE_S || god == pGOD_DEVIEL_S) && play && play->checkNPCWork()) {
            showGodLine(play, god);
        } else if (land->buType == 1 && land->buBuildingId == BUILD_DEVELOP) {
            // AI_checkForDevelopCenter() finds its land through selectPoint, so this has to come
            // first.
            bg->selectPoint = land->buPos;
            AI_checkForDevelopCenter();
        } else {
            bg->callLater("goOnMove", 0);
        }
    };
    // 3 Refusals before any thought of money.
    if (cost <= 0 || money < cost) return noPurchase();
    if (god == pGOD_DEVIEL_S && land->buOwner == _id && land->buFloor == 0) return noPurchase();
    // These gods make a purchase unlikely: a draw of 0 to 29 goes on, 30 to 99 refuses, a 70
    // percent refusal. With pGOD_UNLUCK_S this applies from floor 1 up, and the number is drawn
    // just when one of the god conditions holds.
    if ((god == pGOD_UNLUCK_L || (god == pGOD_UNLUCK_S && land->buFloor >= 1)) &&
        Constants::rand.Next(100) >= 30)
        return noPurchase();

    // Buying an unowned land keeps its present floor as the target; raising an owned one adds 1
    // below.
    int target = land->buFloor;
    if (land->buOwner == -1) {
        // 4 An unowned land: bought when the purses keep a reserve after it.
        const GameData* gd = GameData::current();
        const int defaultMoney = gd ? gd->defaultMoney : 0;
        const int index = gd ? gd->govPriceIndex : 1;
        // The reserve is 5 percent of the starting money, at most 7000, times the price index.
        // With 100000 and index 2 it is 10000: cash 8000 and bank 6000 less a cost of 3000 leave
        // 11000, so the land is bought. Without game data the reserve is 0.
        const std::int64_t n =
            std::min<std::int64_t>(7000, static_cast<std::int64_t>(defaultMoney * 0.05f));
        const std::int64_t left = std::int64_t{money} + bank - cost;
        if (left <= n * index) return noPurchase();
    } else {
        // 5 An owned land: a bare tall land takes the first preferred kind the cash covers.
        if (land->buType == 1 && land->buFloor == 0) {
            bool chosen = false;
            for (const int k : checkTallBuildPriorty()) {
                if (k < 0) continue;
                // The comparison is strict: a kind that costs exactly the cash in hand is passed
                // over for the next one.
                if (land->getBuyPay(k + 1, land->buFloor + 1) < money) {
                    // Set before buyLand(), because the building id is part of the code passed
                    // there.
                    land->buBuildingId = k + 1;
                    chosen = true;
                    break;
                }
            }
            if (!chosen) return noPurchase();
        }
        target = land->buFloor + 1;
    }

    // 6 The purchase.
    bg->selectPoint = land->buPos;
    // Packs kind and floor into one number: building id 2 raised from floor 0 gives 2 * 5 + 1 =
    // 11.
    bg->buyLand(land->buBuildingId * 5 + target);
    if (host) host->playSound("pay");
    if (play) play->callLater("waitForUpdateLandImage", kImageDelay);
    // A god's act takes over the rest of the turn step, so the research, the land lines and the
    // walk below are skipped.
    if (godActsAfterPurchase(god, *land, play)) {
        showGodLine(play, god);
        return;
    }
    const int owner = land->buOwner;
    if (land->buType == 1 && land->buBuildingId == BUILD_DEVELOP) {
        AI_checkForDevelopCenter();
    } else if (land->buFloor == 5) {
        if (host) host->playSound("Effect 00075");
        if (play)
            play->waitForSystemBoard(kAnnounceDelay, _SYS_TEXT_FULL_BUILD_WORD_, owner * 100, owner,
                                     -1, {});
    } else if (bg->caculateSequenceLand(land->buPos, owner).lands.size() >= 3) {
        // The message code carries owner and state: owner 3 gives 300 for a bare land and 301 for
        // one with a building.
        if (play)
            play->waitForSystemBoard(kAnnounceDelay, _SYS_TEXT_LINE_BUILD_WORD_,
                                     owner * 100 + (land->buFloor >= 1 ? 1 : 0), owner, -1, {});
    } else {
        bg->callLater("goOnMove", kAnnounceDelay);
    }
}

void Char::AI_checkForChangeTallBuild() {
    BackGroundView* bg = host ? host->board() : nullptr;
    if (!bg) return;
    BoardPlay* play = bg->play;
    BuildData* land = bg->getBuildData(bg->selectPoint);
    if (!land) {
        engine::logWarning("seat " + stringValue() + ": no land to change at the selection");
        if (play) play->callLater("startThisRound", kImageDelay);
        return;
    }
    // The park is the fallback, used for a land of someone else and when the first preference is
    // negative.
    int kind = BUILD_PARK;
    if (land->buOwner == _id) {
        const int first = checkTallBuildPriorty()[0];
        if (first >= 0) kind = first + 1;
    }
    if (cardEventId == _CARD_CHANGE_BUILD_) {
        land->changeBuildType(kind);
    } else {
        // The kind is set first so that upgradeLand() runs on a land that already has it.
        land->buBuildingId = kind;
        land->upgradeLand();
    }
    if (cardEventId == _CARD_CHANGE_BUILD_ || cardEventId == _CARD_ANGLE_) {
        throwCardId(cardEventId);
        if (play) {
            play->callLater("waitForUpdateLandImage", kImageDelay);
            // A seat that is not awake cannot choose research, so the round simply restarts.
            if (isAwake() && land->buBuildingId == BUILD_DEVELOP)
                play->callLater("startDevelopEvent", kAnnounceDelay);
            else
                play->callLater("startThisRound", kImageDelay);
        }
    } else if (cardEventId == _CARD_BUILDUP_) {
        throwCardId(cardEventId);
        if (play) play->callLater("startBuildManEvent", 0);
    } else {
        // A god's help.
        if (play) play->callLater("waitForUpdateLandImage", kImageDelay);
        if (host) host->clearNpcWorking();
        // Unlike after a card, research starts here just if none is running; otherwise the god's
        // message closes the event.
        if (isAwake() && land->buBuildingId == BUILD_DEVELOP && land->buDevelopId == -1) {
            if (play) play->callLater("startDevelopEvent", kAnnounceDelay);
        } else if (host) {
            // The code joins seat and mood: seat 4 with mood 2 gives 402. Without a play object
            // the mood is 0.
            const int mood = play ? play->checkMoodEvent("godhelp") : 0;
            host->startSystemBoardEvent(_SYS_TEXT_EVENT_WORD_, mood + _id * 100, _id, -1, {});
        }
    }
}

void Char::AI_checkForDevelopCenter() {
    BackGroundView* bg = host ? host->board() : nullptr;
    if (!bg) return;
    BoardPlay* play = bg->play;
    BuildData* land = bg->getBuildData(bg->selectPoint);
    // Research already under way is left alone, and the turn continues from its state check.
    if (!land || land->buDevelopId != -1) {
        if (!land)
            engine::logWarning("seat " + stringValue() +
                               ": no development centre at the selection");
        if (play) play->callLater("conti_go_state_check", 0);
        return;
    }
    // The floor sets how many topics are open: floor 3 draws 0, 1 or 2. Floor 0 takes topic 0
    // without a draw.
    const int k = land->buFloor > 0 ? Constants::rand.Next(land->buFloor) : 0;
    // Must precede the message, which reads buDevelopRound from the land afterwards.
    land->develop(k);
    if (host) {
        const int card = Constants::tableAt(Constants::_DEVELOP_CARD_, k);
        host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BUILD_DEVELOP_ING_, land->buOwner, -1,
                                    {SYSTEM_MSG::msgType(_SYS_TEXT_CARD_NAME_, card),
                                     std::to_string(land->buDevelopRound)});
    }
}

// Returns 1 to 3 as an index into kRaiseSteps, or 0 or -1 for no raise.
int Char::saleAI(int nowPrice, const BuildData* builddata) const {
    if (!builddata) return 0;
    // 2 The land's street, whoever owns its lands.
    int length = 1;
    // Defaults for a missing board or an empty street: the land counts as a street of one, which
    // also keeps the division below from dividing by zero.
    int own = builddata->buOwner == _id ? 1 : 0;
    if (const BackGroundView* bg = host ? host->board() : nullptr) {
        const SequenceLand street = bg->caculateSequenceLand(builddata->buPos, -2);
        if (street.length > 0) {
            length = street.length;
            own = static_cast<int>(
                std::count_if(street.lands.begin(), street.lands.end(),
                              [&](const BuildData* l) { return l && l->buOwner == _id; }));
        }
    }
    const int worth = builddata->getTotalWorth();
    // 3, 4 Too poor to bid.
    if (money < worth / 2) return -1;
    // The price may reach a third of the cash, rounded down: with 3000, a price of 1000 goes on
    // and 1001 stops.
    if (money / 3 < nowPrice) return 0;
    // 5 The wish.
    const int r = Constants::rand.Next(100);
    int d = 0;
    // Integer division makes this true just for a complete street: 2 of 3 gives 0, 3 of 3 gives 1.
    if (own / length >= 1) {
        if (nowPrice <= 199 && builddata->buFloor > 2)
            d = 3;
        else
            d = r < 90 ? 2 : (r < 95 ? 1 : 0);
        if (static_cast<double>(worth) * 1.6 < nowPrice) d -= 1;
    } else if (builddata->buOwner == _id && r <= 74) {
        // An own land outside a complete street gets a raise of class 1 or 2 for r up to 74. Above
        // that it falls through: 75 to 79 gives 0, and 80 up gives -1.
        d = 1 + Constants::rand.Next(2);
    } else if (r <= 49) {
        d = Constants::rand.Next(10) < 3 ? 2 : 1;
    } else if (r <= 79) {
        d = 0;
    } else {
        d = -1;
    }
    // 6 Never a raise the cash cannot cover.
    if (d <= 0) return d;
    // Steps down to a raise the cash covers. With 900 in cash and a price of 190, class 3 would
    // need 1190, so class 2 with 290 is returned.
    while (std::int64_t{money} <
           std::int64_t{nowPrice} + kRaiseSteps[static_cast<std::size_t>(d)]) {
        if (--d == 0) return 0;
    }
    return d;
}

void Char::AI_doSelectLandEvent() {
    BackGroundView* bg = host ? host->board() : nullptr;
    BoardPlay* play = bg ? bg->play : nullptr;
    const int card = cardEventId;
    switch (card) {
        case _CARD_MONSTER_:
            // This card and the next one start an event of their own, so they return before the
            // shared message at the end.
            throwCardId(card);
            if (play) play->callLater("startMonsterEvent", 0);
            return;
        case _CARD_DESTROY_BUILD_:
            throwCardId(card);
            if (play) play->callLater("startDestroyCarEvent", 0);
            return;
        case _CARD_BARRIER_:
            if (bg) bg->useBarrier(bg->selectPoint);
            closeUseCard();
            break;
        case _CARD_BOMB_:
            if (bg) bg->useBomb(bg->selectPoint);
            break;
        case _CARD_LANDMINE_:
            if (bg) bg->useLandmine(bg->selectPoint);
            break;
        default:
            break;
    }
    // Card and seat share one code: card id 7 played by seat 2 gives 207.
    if (host) host->startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, card + _id * 100, _id, -1, {});
}

}  // namespace game
