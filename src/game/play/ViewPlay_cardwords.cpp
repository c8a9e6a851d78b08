// The card lines after a card's target is chosen: the user's card-use line (family 39)
// takes the card from the hand and carries its effect out, the self line (40) ends a card
// aimed at its user, and the hit seat's line (41) finishes an effect on another seat; the
// sleep card's chain of lines; the hidden character's step after the monster card.
//
// Cards whose effect is an animated board event (the monster, the demolition car, the
// builders, the superman, the missile, the sword, the purifier, the curse, the cleaner,
// the swap of places, the police car) start that event here; the event makes the end
// call that goes on. A line of a card that has no effect at that point goes on with the
// pending queue, which resumes the turn when it is empty.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/store/SealedStore.h"
#include "game/board/BackGroundView.h"
#include "game/board/Bomb.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/events/Cleaner.h"
#include "game/events/Corvel.h"
#include "game/events/PureGod.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

void route(const std::string& what) {
    engine::logInfo("endOfSystemBoard -> " + what);
}

constexpr const char* kMalthorneKey = "hiding_char_malthorne_condition";

// A stored hunt stage "yyyy-MM-01-n" (n may be -1): its month's first day and n, or none
// when the text is not of that form.
struct HuntStage {
    GameData::Date month;
    int count = 0;
};

std::optional<HuntStage> parseHuntStage(std::string_view text) {
    std::optional<int> part[3];
    std::size_t from = 0;
    for (auto& p : part) {
        const std::size_t at = text.find('-', from);
        if (at == std::string_view::npos) return std::nullopt;
        p = engine::parseWholeInt(text.substr(from, at - from));
        if (!p) return std::nullopt;
        from = at + 1;
    }
    const auto n = engine::parseWholeInt(text.substr(from));
    if (!n || *n < -1 || *part[1] < 1 || *part[1] > 12 || *part[2] != 1) return std::nullopt;
    const GameData::Date d{std::chrono::year{*part[0]},
                           std::chrono::month{static_cast<unsigned>(*part[1])},
                           std::chrono::day{1}};
    return HuntStage{d, *n};
}

std::string firstOfMonthText(GameData::Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-01", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()));
    return buf;
}

}  // namespace

void ViewPlay::endOfSystemBoard_SYS_TEXT_USE_CARD_WORD_(int, int entry, int speaker, int spcId,
                                                        const std::vector<std::string>&) {
    const int k = entry;
    const int u = speaker;
    const int x = spcId;
    Char* c = getCurrChar();
    Char* user = getIdChar(u);
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    const auto goOn = [&] {
        route("goOnBufferEvent (card use " + std::to_string(k) + ")");
        goOnBufferEvent();
    };
    if (c == nullptr) {
        goOn();
        return;
    }
    const auto spend = [&] { c->throwCardId(k); };
    const auto round = [&] {
        route("startThisRound");
        startThisRound();
    };
    // The hit line of the owner of the land at the selected point (none: the turn goes on).
    const auto ownerLine = [&] {
        const int o = land != nullptr ? land->buOwner : -1;
        if (o < 0 || getIdChar(o) == nullptr) {
            engine::logWarning("card " + std::to_string(k) + ": no owner at the selected cell");
            round();
            return;
        }
        hitLine(o, k);
    };
    const auto bareTallOfMine = [&] {
        return land != nullptr && land->buFloor == 0 && land->buType == 1 &&
               land->buOwner == c->_id;
    };
    switch (k) {
        case _CARD_SAME_MONEY_:
            spend();
            c->card(k, true);
            updateCharNumberInfoImage();
            round();
            return;
        case _CARD_BUY_LAND_: {
            spend();
            const int o = land != nullptr ? land->buOwner : -1;
            c->card(k, true);
            updateCharNumberInfoImage();
            if (o < 0 || getIdChar(o) == nullptr) {
                round();
                return;
            }
            route("hit line 41/1 in 0.3 s");
            waitForSystemBoard(0.3, _SYS_TEXT_BEUSE_CARD_WORD_, o * 100 + k, o, -1, {});
            return;
        }
        case _CARD_CHANGE_BUILD_:
            ownerLine();
            return;
        case _CARD_SALE_:
        case _CARD_T_SALE_:
        case _CARD_SWITCH_LAND_:
        case _CARD_SWITCH_BUILD_:
            spend();
            ownerLine();
            return;
        case _CARD_ANGLE_:
        case _CARD_DEVIEL:
            if (land == nullptr) {
                engine::logWarning("card " + std::to_string(k) + ": no land at the selected cell");
                round();
                return;
            }
            if (k == _CARD_ANGLE_ && bareTallOfMine()) {
                openChangeBuildEvent();
                return;
            }
            spend();
            if (k == _CARD_ANGLE_)
                startUpgradeEvent(*land, _EVENT_CARD_USE_, k, 1, true);
            else
                startDestroyEvent(*land, _EVENT_CARD_USE_, k, 5, true);
            return;
        case _CARD_MONSTER_:
            spend();
            route("startMonsterEvent");
            startMonsterEvent();
            return;
        case _CARD_DESTROY_BUILD_:
            spend();
            route("startDestroyCarEvent");
            startDestroyCarEvent();
            return;
        case _CARD_SETUP_:
        case _CARD_ONE_STEP_:
        case _CARD_DREAM_:
            spend();
            checkBeSetupCard(x, u, "usecard", std::to_string(k));
            return;
        case _CARD_PAYFEE_: {
            spend();
            const Char* target = getIdChar(x);
            payMoney_ = target != nullptr ? static_cast<int>(target->money * 0.2) : 0;
            totalPayMoney_ = payMoney_;
            checkBeSetupCard(x, u, "usecard", "17");
            return;
        }
        case _CARD_FREE_: {
            if (user != nullptr) user->throwCardId(k);
            payMoney_ = 0;
            if (user != nullptr && !user->OnStreet())
                if (engine::GameObject* piece = user->imgChar.get()) piece->setActive(false);
            if (u != c->_id && c->go_state == _DO_STAND) {
                hitLine(c->_id, k);
                return;
            }
            const BuildData* under = imgBG != nullptr ? imgBG->getBuildData(c->currPos) : nullptr;
            if (under != nullptr && under->buOwner >= 0 && getIdChar(under->buOwner) != nullptr) {
                hitLine(under->buOwner, k);
                return;
            }
            boardGoOnMove();
            return;
        }
        case _CARD_RELEASE_: {
            const int god = c->stickState();
            const bool bomb = c->withBomb;
            c->releaseNPCAnimation();
            c->releaseNPC();
            if (bomb) c->releaseBombAnimation();
            if (god == pGOD_DEVIEL_S || (god >= pGOD_POOR_S && god <= pGOD_UNLUCK_L) || bomb) {
                spend();
                route("god released line in 1.2 s");
                waitForSystemBoard(1.2, _SYS_TEXT_GOD_RELEASE_WORD_, c->_id * 100, c->_id, -1, {});
                return;
            }
            if (god >= 0) spend();
            callAfter(1.2, "startThisRound", &ViewPlay::startThisRound);
            return;
        }
        case _CARD_STICK_:
            c->checkDoStickGod();
            return;
        case _CARD_RED_:
        case _CARD_BLACK_:
        case _CARD_BARRIER_:
        case _CARD_BOMB_:
        case _CARD_LANDMINE_:
            spend();
            round();
            return;
        case _CARD_HYPING_:
        case _CARD_SEAL_ROAD_:
            spend();
            c->card(k, true);
            callAfter(0.6, "startThisRound", &ViewPlay::startThisRound);
            return;
        case _CARD_CAR_:
        case _CARD_MOTO_:
        case _CARD_DESTROY_CAR_:
            spend();
            c->card(k, true);
            round();
            return;
        case _CARD_CLEAN_:
            spend();
            route("Cleaner");
            Cleaner::create();
            return;
        case _CARD_BUILDUP_:
            if (bareTallOfMine()) {
                openChangeBuildEvent();
                return;
            }
            spend();
            route("startBuildManEvent");
            startBuildManEvent();
            return;
        case _CARD_SUPERMAN_:
            spend();
            route("startSuperManEvent");
            startSuperManEvent();
            return;
        case _CARD_NUCLEAR_:
            spend();
            route("startNuclearEvent");
            startNuclearEvent();
            return;
        case _CARD_DORNEVAL_:
            spend();
            route("startSwordEvent");
            startSwordEvent();
            return;
        case _CARD_SABRETH_:
            spend();
            route("PureGod");
            PureGod::create();
            return;
        case _CARD_GELVOTH_:
            spend();
            route("startBombVoodooEvent");
            startBombVoodooEvent();
            return;
        case _CARD_ASSIGN_DICE_:
        case _CARD_TAMBRISE_:
            engine::logInfo("card use: the dice total of card " + std::to_string(k));
            startSelectDiceEvent(k);
            return;
        case _CARD_INSURANCE_:
            if (const auto first = frontRecord()) {
                if (first->event == "magic")
                    openMagicClaim(0);
                else
                    goOnBufferEvent();
                return;
            }
            if (u == c->_id) {
                route("line 10/34");
                startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INHOSPITAL_COUNTDAYS_, c->_id,
                                      {std::to_string(c->inHospitalDays())});
            } else {
                route("conti_go_state_check");
                conti_go_state_check();
            }
            return;
        case _CARD_SLEEP_:
            spend();
            startSleepEvent();
            return;
        case _CARD_REVENGE_: {
            if (user != nullptr) user->throwCardId(k);
            const auto last = lastRecord();
            if (!last) {
                goOn();
                return;
            }
            // The hit that was turned back no longer falls on the user: its record goes, so
            // that only the reversed one is carried out.
            for (auto it = tempBufferArr_.end() - 1; it != tempBufferArr_.begin();) {
                --it;
                const auto r = PendingRecord::parse(*it);
                if (r && r->toCharId == u && r->event == last->event &&
                    r->eventId == last->eventId) {
                    tempBufferArr_.erase(it);
                    break;
                }
            }
            checkBeSetupCard(last->toCharId, u, last->event, last->eventId);
            return;
        }
        case _CARD_IMPUTE_: {
            if (user != nullptr) user->throwCardId(k);
            auto last = lastRecord();
            if (!last) {
                goOn();
                return;
            }
            last->toCharId = x;
            last->beHitbackCard = _CARD_IMPUTE_;
            tempBufferArr_.back() = last->dump();
            checkBeSetupCard(x, u, last->event, last->eventId);
            return;
        }
        case _CARD_GUILTY_FREE_:
            if (user != nullptr) user->throwCardId(k);
            std::erase_if(tempBufferArr_, [&](const std::string& text) {
                const auto r = PendingRecord::parse(text);
                return r && r->toCharId == u;
            });
            goOnBufferEvent();
            return;
        case _CARD_TURN_:
        case _CARD_THIEF_:
        case _CARD_STOP_:
        case _CARD_FRIEND_:
        case _CARD_CORVEL_:
        case _CARD_T_ROB_CARD_:
            spend();
            goOn();  // carries out the record the player choice queued
            return;
        default:
            goOn();
            return;
    }
}

void ViewPlay::endOfSystemBoard_SYS_TEXT_BEUSE_SELF_CARD_WORD_(int, int entry, int, int,
                                                               const std::vector<std::string>&) {
    const int k = entry;
    Char* c = getCurrChar();
    if (c == nullptr) {
        goOnBufferEvent();
        return;
    }
    switch (k) {
        case _CARD_TURN_:
        case _CARD_ONE_STEP_:
            c->throwCardId(k);
            c->card(k, true);
            route("startThisRound");
            startThisRound();
            return;
        case _CARD_CHANGE_BUILD_:
            openChangeBuildEvent();
            return;
        case _CARD_STOP_:
            c->throwCardId(k);
            c->card(k, true);
            if (RootViewController* r = RootViewController::shareDelegate) r->adsWithSmall("tr");
            if (GameData* gd = GameData::current()) gd->step = gd->steps = 0;
            closeUserMainBar();
            route("startWalking in 0.35 s");
            if (imgBG != nullptr) imgBG->callLater(&BackGroundView::startWalking, 0.35);
            return;
        default:
            // A card that does nothing on its user: the turn goes on.
            route("goOnBufferEvent (card on self " + std::to_string(k) + ")");
            goOnBufferEvent();
            return;
    }
}

void ViewPlay::endOfSystemBoard_SYS_TEXT_BEUSE_CARD_WORD_(int, int entry, int speaker, int,
                                                          const std::vector<std::string>&) {
    const int k = entry;
    Char* c = getCurrChar();
    Char* hit = getIdChar(speaker);
    const auto round = [&] {
        route("startThisRound");
        startThisRound();
    };
    if (c == nullptr) {
        goOnBufferEvent();
        return;
    }
    switch (k) {
        case _CARD_BUY_LAND_:
        case _CARD_TURN_:
        case _CARD_DESTROY_BUILD_:
        case _CARD_STOP_:
        case _CARD_FRIEND_:
            round();
            return;
        case _CARD_CHANGE_BUILD_:
            openChangeBuildEvent();
            return;
        case _CARD_MONSTER_:
            if (!startMonsterHuntStep()) round();
            return;
        case _CARD_SETUP_:
            // The record stayed while the line was shown; the police car takes the seat.
            removeTempBuffer1st();
            if (hit == nullptr) {
                goOnBufferEvent();
                return;
            }
            route("PoliceCar " + std::to_string(speaker));
            startPoliceCar(*hit);
            return;
        case _CARD_CORVEL_:
            c->bufferEvent = speaker;
            route("Corvel");
            Corvel::create();
            return;
        case _CARD_SALE_:
        case _CARD_T_SALE_:
            happendEvent_ = _EVENT_CARD_USE_;
            route("startGOVSaleEvent");
            startGOVSaleEvent();
            return;
        case _CARD_THIEF_:
        case _CARD_T_ROB_CARD_:
            route("line 10/60");
            startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, c->_id,
                                  {std::to_string(c->bufferEvent)});
            return;
        case _CARD_FREE_:
            if (c->go_state == _DO_STAND) {
                round();
            } else if (checkNPCWork() && c->OnStreet()) {
                godLine();
            } else {
                boardGoOnMove();
            }
            return;
        case _CARD_PAYFEE_:
            if (hit != nullptr) {
                hit->card(k, true);
                return;
            }
            goOnBufferEvent();
            return;
        case _CARD_ONE_STEP_:
        case _CARD_DREAM_:
            goOnBufferEvent();
            return;
        case _CARD_BARRIER_:
            if (GameData* gd = GameData::current()) gd->step = 0;
            if (imgBG != nullptr) imgBG->startWalking();
            return;
        case _CARD_BOMB_:
            if (Bomb* carried = c->carriedBomb())
                carried->initRound();
            else
                c->stickBomb();
            route("conti_go_state_check");
            conti_go_state_check();
            return;
        case _CARD_SLEEP_:
            startSleepEvent();
            return;
        case _CARD_SWITCH_LAND_:
        case _CARD_SWITCH_BUILD_: {
            BuildData* mine = imgBG != nullptr ? imgBG->getBuildData(c->currPos) : nullptr;
            BuildData* theirs =
                imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
            if (mine != nullptr && theirs != nullptr) {
                shineShouldPayLand({theirs, mine});
                if (k == _CARD_SWITCH_LAND_)
                    mine->switchLand(*theirs);
                else
                    mine->switchBuilding(*theirs);
            }
            callAfter(1.2, "startThisRound", &ViewPlay::startThisRound);
            return;
        }
        default:
            route("goOnBufferEvent (card hit " + std::to_string(k) + ")");
            goOnBufferEvent();
            return;
    }
}

bool ViewPlay::startMonsterHuntStep() {
    const Char* c = getCurrChar();
    const GameData* gd = GameData::current();
    if (c == nullptr || gd == nullptr || c->isRealAI() || !gd->isSinglePlayerMode() ||
        GameData::ownedChars[_CHAR_MALTHORNE_] != 0 || c->_id != _CHAR_PERIBALD_)
        return false;
    const GameData::Date today = gd->getNowDate();
    const GameData::Date month{today.year(), today.month(), std::chrono::day{1}};
    const std::string fallback = firstOfMonthText(month) + "-0";
    const engine::SealedStore* store = GameStores::sealed();
    const std::string stored =
        store != nullptr ? store->getString(kMalthorneKey, fallback) : fallback;
    auto stage = parseHuntStage(stored);
    if (!stage) {
        engine::logWarning("monster hunt: malformed stage \"" + stored + "\" read as none");
        stage = HuntStage{month, 0};
    }
    int n = stage->count;
    if (stage->month < month) {
        n = 0;
    } else if (stage->month > month || n == -1) {
        return false;
    }
    hiding_talking = _CHAR_MALTHORNE_;
    route("updateCollectionHidingChar step " + std::to_string(n + 1));
    updateCollectionHidingChar(Game::hashWithObjects(
        "hiding_char_speak", "sel", "ViewPlay.delegates", "target", n + 1, "hiding_step",
        static_cast<int>(_CHAR_MALTHORNE_), "hiding_char", -1, "speak_charid"));
    return true;
}

void ViewPlay::startSleepEvent() {
    const Char* c = getCurrChar();
    const GameData* gd = GameData::current();
    for (const int id : gd != nullptr ? gd->playTurnIds : std::vector<int>{}) {
        Char* s = getIdChar(id);
        if (s == nullptr || s == c || s->char_state == DIED || s->inSleepingDays() == 5) continue;
        moveScreenToPoint(s->currPos);
        s->setStateCount(pSLEEP, 5);
        s->updateStandImage();
        route("sleep line 41/38 " + std::to_string(id));
        hitLine(id, _CARD_SLEEP_);
        return;
    }
    route("conti_go_state_check");
    conti_go_state_check();
}

}  // namespace game
