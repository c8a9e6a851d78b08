// The play controller's part in the cards: the card-intro line's handler and the choice of
// a card's target (a seat, a land or road cell, a dice total, a stock), the card hand
// dialog, and the board's information bubble on lands and figures (opened only while no
// other event runs).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/LandInfoView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/StockViews.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

namespace {

// Writes the log line only; the caller still has to start the named step itself.
void route(const std::string& what) {
    engine::logInfo("endOfSystemBoard -> " + what);
}

bool isAnyCard(int card, std::initializer_list<int> cards) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

void ViewPlay::addCardOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("startCardInfo", &ViewPlay::startCardInfo);
}

// ---- the card hand ----

void ViewPlay::startCardInfo() {
    engine::logInfo("startCardInfo");
    if (MainInfoView* bar = MainInfoView::delegates()) bar->closeUserBar();
    CardUseView::create();
}

// ---- the information bubble ----

void ViewPlay::startLandInfo(BuildData& land) {
    // Any bubble already open is ended first, which also resets the event. The test that follows
    // therefore turns the request away only when some other event is running, and tapping from
    // land to land works.
    endLandInfo();
    if (happendEvent_ != _EVENT_NON_ || imgBG == nullptr) return;
    // The event is set before the bubble is created, so endLandInfo can release it even if no
    // bubble comes into being.
    happendEvent_ = _EVENT_LAND_INFO_;
    if (LandInfoView* bubble = LandInfoView::create(*imgBG)) bubble->expireView(land);
}

void ViewPlay::startRoadItemInfo(const std::string& info) {
    endLandInfo();
    if (happendEvent_ != _EVENT_NON_ || imgBG == nullptr) return;
    happendEvent_ = _EVENT_LAND_INFO_;
    if (LandInfoView* bubble = LandInfoView::create(*imgBG)) bubble->expireViewInfo(info);
}

void ViewPlay::endLandInfo() {
    // Does nothing unless the bubble owns the current event, so callers may use it freely without
    // ending another selection or dialog.
    if (happendEvent_ != _EVENT_LAND_INFO_) return;
    happendEvent_ = _EVENT_NON_;
    if (LandInfoView* bubble = LandInfoView::delegates()) bubble->exitView();
}

// ---- the card-intro line: the target's choice ----

void ViewPlay::endOfSystemBoard_SYS_TEXT_CARD_INTRO_(int family, int entry, int speaker, int spcId,
                                                     const std::vector<std::string>&) {
    // Two characters matter here: c is the one on turn, whose position the camera and land lookups
    // use, and user is the speaker, who plays the card. They can differ. Only entry 0 starts a
    // choice; other entries are passed to boardNotContinued.
    Char* c = getCurrChar();
    Char* user = getIdChar(speaker);
    if (entry != 0 || c == nullptr || user == nullptr) {
        boardNotContinued(family, entry, speaker);
        return;
    }
    moveScreenToPoint(c->currPos);
    const int u = speaker;
    const int k = spcId;
    // The entry packs user and card as u * 100 + k, so user 2 with card 5 gives 205. The extra
    // value travels as the special id, with -1 for no particular target.
    const auto useLine = [&](int extra) {
        route("card line 39/" + std::to_string(k));
        startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, u * 100 + k, u, extra, {});
    };
    if (isAnyCard(k, {_CARD_TURN_, _CARD_STOP_, _CARD_ONE_STEP_, _CARD_SUPERMAN_})) {
        // Passing -1 excludes nobody, so the user may pick themselves for these cards; the next
        // group passes the user's own id to rule that out.
        startSelectCharEvent(-1);
    } else if (isAnyCard(k, {_CARD_THIEF_, _CARD_SETUP_, _CARD_PAYFEE_, _CARD_FRIEND_,
                             _CARD_CORVEL_, _CARD_DREAM_})) {
        startSelectCharEvent(u);
    } else if (k == _CARD_T_ROB_CARD_) {
        // The computer player goes straight to the use line for this card, while a human first
        // picks whom to rob.
        if (c->isAI)
            useLine(-1);
        else
            startSelectCharEvent(u);
    } else if (k == _CARD_IMPUTE_) {
        // A computer user has its target ready in bufferEvent, so the dialog is skipped.
        if (user->isAI) {
            selectChar(user->bufferEvent);
            return;
        }
        // This card builds its own exclusion list: everyone off the street, plus the character
        // named in the last record, whom selectChar later treats as the card's user. It calls the
        // final step directly because startSelectCharEvent does not accept this card and would
        // also drop figures outside the view.
        std::vector<int> except;
        for (Char* s : getChars())
            if (s != nullptr && !s->OnStreet()) except.push_back(s->_id);
        if (const auto last = lastRecord())
            if (std::find(except.begin(), except.end(), last->toCharId) == except.end())
                except.push_back(last->toCharId);
        startSelectCharEventExcept(except);
    } else if ((k >= _CARD_ANGLE_ && k <= _CARD_DESTROY_BUILD_) || k == _CARD_BARRIER_ ||
               k == _CARD_BOMB_ || k == _CARD_BUILDUP_ || k == _CARD_NUCLEAR_ ||
               k == _CARD_DORNEVAL_ || (k >= _CARD_LANDMINE_ && k <= _CARD_SEAL_ROAD_)) {
        // The range tests in the condition above depend on the numeric order of the card codes: a
        // new code placed between their ends would be sent to the land choice as well.
        preSelectLandEvent();
    } else if (k == _CARD_HYPING_) {
        // There is nothing to choose: the land at the current character's position becomes the
        // selected point and the selection is completed at once. Without a land the earlier point
        // stays.
        if (imgBG != nullptr)
            if (BuildData* land = imgBG->getBuildData(c->currPos)) imgBG->selectPoint = land->buPos;
        doSelectLandEvent();
    } else if (k == _CARD_CHANGE_BUILD_) {
        // The card acts on the land at the current position. The user's own land leads to the
        // self-use line; otherwise the land's owner is passed as target, or -1 when there is no
        // land.
        BuildData* land = imgBG != nullptr ? imgBG->getBuildData(c->currPos) : nullptr;
        if (land != nullptr && land->buOwner == u) {
            route("card line 40/3");
            startSystemBoardEvent(_SYS_TEXT_BEUSE_SELF_CARD_WORD_, u * 100 + k, u, {});
        } else {
            useLine(land != nullptr ? land->buOwner : -1);
        }
    } else if (k == _CARD_RED_ || k == _CARD_BLACK_) {
        // A computer user has its stock number in bufferEvent, and an unknown stock is announced
        // with an empty name. A human gets the stock list, and the text passed to it tells which
        // of the two cards is being played.
        if (user->isAI) {
            const StockData* stock = StockSystem::sharedSystem().getStock(user->bufferEvent);
            route("line 10/" + std::to_string(k == _CARD_RED_ ? 3 : 4));
            startSystemBoardEvent(
                _SYS_TEXT_STR_, k == _CARD_RED_ ? _SYS_STR_STOCK_USERED_ : _SYS_STR_STOCK_USEBLACK_,
                u, {stock != nullptr ? stock->stockName : std::string()});
        } else {
            route(k == _CARD_RED_ ? "choseRed" : "choseBlack");
            StockListView::intoStockView(k == _CARD_RED_ ? "choseRed" : "choseBlack");
        }
    } else if (k == _CARD_ASSIGN_DICE_) {
        engine::logInfo("card intro: control dice");
        useLine(-1);
    } else {
        useLine(-1);
    }
}

// Without a camera or a sprite the answer is true, so a missing picture never removes a candidate.
// Only the sprite's position is tested, not its extent, and the view's edges count as inside.
bool ViewPlay::isOnScreen(const engine::GameObject* sprite) const {
    const engine::Camera* cam = imgBG != nullptr ? imgBG->camera() : nullptr;
    if (cam == nullptr || sprite == nullptr) return true;
    const engine::SceneRect view = cam->viewRect();
    const engine::Vec3 p = sprite->worldPosition();
    return p.x >= view.left && p.x <= view.right && p.y >= view.bottom && p.y <= view.top;
}

std::string ViewPlay::useCardRecord(int toCharId, int card) {
    engine::JsonValue record = engine::JsonValue::object();
    record["toCharId"] = toCharId;
    record["event_id"] = card;
    record["event"] = "usecard";
    return engine::dump(record);
}

void ViewPlay::startSelectCharEvent(int withOutCharId) {
    Char* c = getCurrChar();
    if (c == nullptr) return;
    const int k = c->cardEventId;
    engine::logInfo("startSelectCharEvent -- card " + std::to_string(k) +
                    " - withOutCharId = " + std::to_string(withOutCharId));
    // Cards outside this list end here without opening a dialog or a line, so a new card that
    // targets a character must be added both here and in selectChar.
    if (!isAnyCard(
            k, {_CARD_TURN_, _CARD_THIEF_, _CARD_STOP_, _CARD_SETUP_, _CARD_PAYFEE_, _CARD_FRIEND_,
                _CARD_ONE_STEP_, _CARD_SUPERMAN_, _CARD_CORVEL_, _CARD_DREAM_, _CARD_T_ROB_CARD_}))
        return;
    // The computer's target was stored in bufferEvent beforehand; it takes the same selectChar
    // path that carries out a choice.
    if (c->isAI) {
        selectChar(c->bufferEvent);
        return;
    }
    // The list collects who may not be chosen. Everyone left in turn order stays selectable, so
    // each test below can only narrow the choice.
    std::vector<int> excluded;
    if (withOutCharId != -1) excluded.push_back(withOutCharId);
    const GameData* gd = GameData::current();
    for (const int id : gd != nullptr ? gd->playTurnIds : std::vector<int>{}) {
        if (std::find(excluded.begin(), excluded.end(), id) != excluded.end()) continue;
        const Char* s = getIdChar(id);
        if (s == nullptr || !s->OnStreet()) {
            excluded.push_back(id);
            continue;
        }
        const engine::GameObject* piece = s->imgChar.get();
        // A character without a piece on the board stays selectable: the screen test is skipped
        // for it.
        if (piece == nullptr) {
            engine::logInfo("startSelectCharEvent - c.imgChar == null - playerid = " +
                            std::to_string(id));
            continue;
        }
        // Figures outside the view cannot be chosen, except with _CARD_CORVEL_, which reaches
        // across the whole board.
        if (k != _CARD_CORVEL_ && !isOnScreen(piece)) excluded.push_back(id);
    }
    startSelectCharEventExcept(excluded);
}

void ViewPlay::startSelectCharEventExcept(const std::vector<int>& withOutCharIds) {
    for (const int id : withOutCharIds) engine::logInfo("withOutCharId " + std::to_string(id));
    const GameData* gd = GameData::current();
    const std::vector<int> all = gd != nullptr ? gd->playTurnIds : std::vector<int>{};
    // all_of is also true for an empty list, so a game without players takes the same path as one
    // where everybody is excluded. The player then gets a line instead of a dialog with nothing to
    // pick.
    const bool none = std::all_of(all.begin(), all.end(), [&](int id) {
        return std::find(withOutCharIds.begin(), withOutCharIds.end(), id) != withOutCharIds.end();
    });
    if (none) {
        startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_NO_SELECT_CHAR_INSCREEN_, -1, {});
        return;
    }
    happendEvent_ = _EVENT_SELECT_CHAR_;
    SelectCharView::create(withOutCharIds);
}

// The event is released first, so the line or land choice that follows does not start with the
// character selection still marked as running. What happens next depends on the current
// character's card, not on the target alone.
void ViewPlay::selectChar(int t) {
    engine::logInfo("selectChar " + std::to_string(t));
    happendEvent_ = _EVENT_NON_;
    Char* c = getCurrChar();
    if (c == nullptr) return;
    const int k = c->cardEventId;
    const int me = c->_id;
    const auto selfLine = [&] {
        route("card line 40/" + std::to_string(k));
        startSystemBoardEvent(_SYS_TEXT_BEUSE_SELF_CARD_WORD_, me * 100 + k, me, {});
    };
    const auto useLine = [&](int user, int target) {
        route("card line 39/" + std::to_string(k));
        startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, user * 100 + k, user, target, {});
    };
    // Used when the target is missing or has no cards. The played card still goes through
    // throwCardId, and the line is spoken by the target.
    const auto noCard = [&] {
        c->throwCardId(k);
        startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_NO_CARD_, t, {});
    };
    const Char* target = getIdChar(t);
    switch (k) {
        case _CARD_TURN_:
        case _CARD_STOP_:
        case _CARD_FRIEND_:
        case _CARD_CORVEL_:
            if (t == me) {
                selfLine();
            } else {
                // The record is queued here for this group. The cards further down leave that to
                // the card-use line, so adding it there as well would queue the effect twice.
                addTempBuffer(useCardRecord(t, k));
                useLine(me, t);
            }
            return;
        case _CARD_THIEF_:
            if (target == nullptr || target->allCards.empty()) {
                noCard();
            } else {
                addTempBuffer(useCardRecord(t, k));
                useLine(me, t);
            }
            return;
        case _CARD_SETUP_:
        case _CARD_PAYFEE_:
        case _CARD_ONE_STEP_:
        case _CARD_DREAM_:
            if (t == me)
                selfLine();
            else
                useLine(me, t);  // the card-use line queues it with its counter cards
            return;
        case _CARD_SUPERMAN_:
            // This card needs two choices. The chosen character is parked in bufferEvent while the
            // destination is picked, so nothing may overwrite it in between.
            c->bufferEvent = t;
            preSelectLandEvent();
            return;
        case _CARD_IMPUTE_: {
            // The card's user is read from the last pending record's toCharId, not from the
            // character on turn, and t is the one the card is turned on.
            const auto last = lastRecord();
            const int from = last ? last->toCharId : -1;
            route("card line 39/41");
            startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, from * 100 + _CARD_IMPUTE_, from, t,
                                  {});
            return;
        }
        case _CARD_T_ROB_CARD_:
            if (target == nullptr || target->allCards.empty()) {
                noCard();
                return;
            }
            addTempBuffer(useCardRecord(t, k));
            AskSelectCardView::create(target->myRandCards(6), t, _ASK_ROB_CARD_);
            return;
        default:
            return;
    }
}

void ViewPlay::preSelectLandEvent() {
    Char* c = getCurrChar();
    if (c == nullptr) return;
    // The computer picks its cell itself and needs no hint line.
    if (c->isAI) {
        c->AI_doSelectLandEvent();
        return;
    }
    const int k = c->cardEventId;
    // Starts with the hint that nothing can be chosen; each branch replaces it. For the two switch
    // cards that happens only if a suitable land is found.
    int hint = _SYS_STR_NO_SELECT_BUILD_INSCREEN_;
    if (isAnyCard(k, {_CARD_ANGLE_, _CARD_DEVIEL, _CARD_MONSTER_, _CARD_DESTROY_BUILD_,
                      _CARD_BUILDUP_, _CARD_SEAL_ROAD_})) {
        hint = _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_;
    } else if (isAnyCard(k, {_CARD_BARRIER_, _CARD_BOMB_, _CARD_LANDMINE_})) {
        hint = _SYS_STR_HINT_SELECT_ROAD_INSCREEN_;
    } else if (k == _CARD_NUCLEAR_) {
        hint = _SYS_STR_HINT_SELECT_BUILDING_;
    } else if (k == _CARD_SUPERMAN_ || k == _CARD_DORNEVAL_) {
        hint = _SYS_STR_HINT_SELECT_ROAD_;
    } else if ((k == _CARD_SWITCH_LAND_ || k == _CARD_SWITCH_BUILD_) && imgBG != nullptr) {
        const BuildData* mine = imgBG->getBuildData(c->currPos);
        for (const auto& land : imgBG->unBuildData) {
            if (mine == nullptr) break;
            // An exchange needs a land of another owner and of the same type as the one at the
            // current position. One such land on screen is enough to offer the choice.
            if (land->buOwner == -1 || land->buOwner == c->_id || land->buType != mine->buType)
                continue;
            if (land->imgLand.get() != nullptr && isOnScreen(land->imgLand.get())) {
                hint = _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_;
                break;
            }
        }
    }
    route("line 10/" + std::to_string(hint));
    startSystemBoardEvent(_SYS_TEXT_STR_, hint, -1, {});
}

void ViewPlay::startSelectLandEvent() {
    Char* c = getCurrChar();
    if (c == nullptr || imgBG == nullptr) return;
    if (c->isAI) {
        c->AI_doSelectLandEvent();
        return;
    }
    BackGroundView& b = *imgBG;
    MainInfoView* bar = MainInfoView::delegates();
    // The selection begins at the character's own cell, so selectPoint holds a usable value before
    // the player picks anything.
    b.selectPoint = c->currPos;
    const auto showMarker = [&](CGPoint cell, float scale) {
        engine::SpriteRenderer* marker = b.imgSelect.get();
        if (marker == nullptr) return;
        marker->gameObject().localScale = {scale, scale, 1};
        const engine::GuiVec2 p = b.getMapPosWithPoint(cell);
        const engine::Vec3 at = vt3(p.x, p.y, BackGroundView::kSelectDepth);
        // A marker already held by the scroll view must be moved through it; otherwise its local
        // position is set directly.
        if (b.scrollView().contain(*marker))
            b.scrollView().setChildrenPosition(*marker, at);
        else
            marker->gameObject().localPosition = at;
        marker->setVisible(true);
    };
    showMarker(b.selectPoint, 0.5f);
    if (bar != nullptr) {
        // Confirming is blocked until a branch below finds the starting point valid, while
        // cancelling is possible from the start.
        bar->setEnableO(false);
        bar->setEnableX(true);
    }
    // Scrolling is allowed by default, and the branches for cards limited to the visible part turn
    // it off again. _CARD_NUCLEAR_ matches none of them and keeps both scrolling and the blocked
    // confirmation.
    b.scrollView().scrollEnabled = true;
    const int k = c->cardEventId;
    BuildData* land = b.getBuildData(c->currPos);
    // Needs a non-null land, which its callers check first. The marker is placed by cell and then
    // moved onto the land's picture if there is one; a land of type 1 gets full scale, others
    // half.
    const auto markLand = [&](bool okEnabled) {
        if (bar != nullptr) bar->setEnableO(okEnabled);
        b.selectPoint = land->buPos;
        showMarker(land->buPos, land->buType == 1 ? 1.0f : 0.5f);
        // On the land's own picture, as the board's tap marks it.
        engine::SpriteRenderer* marker = b.imgSelect.get();
        const engine::GameObject* ground = land->imgLand.get();
        if (marker == nullptr || ground == nullptr) return;
        const engine::Vec3 at{ground->localPosition.x, ground->localPosition.y,
                              BackGroundView::kSelectDepth};
        if (b.scrollView().contain(*marker))
            b.scrollView().setChildrenPosition(*marker, at);
        else
            marker->gameObject().localPosition = at;
    };
    if (k == _CARD_ANGLE_ || k == _CARD_BUILDUP_) {
        b.scrollView().scrollEnabled = false;
        // The land at the current position can be confirmed at once only if it is the character's
        // own and can still be raised.
        if (land != nullptr) markLand(land->buOwner == c->_id && land->isUpGradable());
    } else if (isAnyCard(k, {_CARD_DEVIEL, _CARD_MONSTER_, _CARD_DESTROY_BUILD_})) {
        b.scrollView().scrollEnabled = false;
        // These cards need a building to act on, so confirmation requires at least one floor,
        // whoever owns the land.
        if (land != nullptr) markLand(land->buFloor >= 1);
    } else if (isAnyCard(k, {_CARD_BARRIER_, _CARD_BOMB_, _CARD_LANDMINE_})) {
        b.scrollView().scrollEnabled = false;
        // The preview picture is made only when none is held. It is half transparent and hidden at
        // first, since no road cell has been chosen yet.
        if (imgPutNpc_.get() == nullptr) {
            const char* picture = k == _CARD_BARRIER_ ? "npc_801"
                                  : k == _CARD_BOMB_  ? "npc_802"
                                                      : "npc_806";
            if (engine::SpriteRenderer* ghost = createSprite(
                    picture, "tempNPC", b.loadAtlas("map_npc_Atlas"), engine::Anchor::MiddleLeft)) {
                ghost->setColor({1, 1, 1, 0.5f});
                ghost->setVisible(false);
                b.scrollView().addChild(*ghost);
                imgPutNpc_ = &ghost->gameObject();
            }
        }
    } else if (k == _CARD_SUPERMAN_ || k == _CARD_DORNEVAL_) {
        // The starting cell already counts as a valid destination, so it can be confirmed straight
        // away, and scrolling stays on to reach distant cells.
        if (bar != nullptr) bar->setEnableO(true);
    } else if (isAnyCard(k, {_CARD_SWITCH_LAND_, _CARD_SWITCH_BUILD_, _CARD_SEAL_ROAD_})) {
        b.scrollView().scrollEnabled = false;
    }
    happendEvent_ = _EVENT_SELECT_LAND_;
    // The camera moves last because markLand may have changed selectPoint from the character's
    // cell to the land's.
    b.moveScreenToPoint(b.selectPoint);
    if (bar != nullptr) {
        bar->closeUserBar();
        bar->disableAIBar();
        bar->setShowOX(true);
    }
}

void ViewPlay::doSelectLandEvent() {
    // The selection is closed before the card acts. This hides the marker and removes the preview
    // but leaves selectPoint alone, which the placements below still need.
    endSelectLandEvent();
    Char* c = getCurrChar();
    if (c == nullptr) return;
    const int k = c->cardEventId;
    if (imgBG != nullptr) {
        // These three cards put their object on the board before the use line starts; the other
        // cards make no change to the board here.
        if (k == _CARD_BARRIER_) imgBG->useBarrier(imgBG->selectPoint);
        if (k == _CARD_BOMB_) imgBG->useBomb(imgBG->selectPoint);
        if (k == _CARD_LANDMINE_) imgBG->useLandmine(imgBG->selectPoint);
    }
    route("card line 39/" + std::to_string(k));
    startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, c->_id * 100 + k, c->_id, {});
    closeUserMainBar();
}

void ViewPlay::endSelectLandEvent() {
    happendEvent_ = _EVENT_NON_;
    if (imgBG != nullptr && imgBG->imgSelect != nullptr) imgBG->imgSelect->setVisible(false);
    if (MainInfoView* bar = MainInfoView::delegates()) bar->setShowOX(false);
    // The preview is taken off the board before the reference is cleared. A kept reference would
    // stop the next selection from creating one, and it would show the previous card's picture.
    if (engine::GameObject* ghost = imgPutNpc_.get()) removeFromBoard(*ghost);
    imgPutNpc_ = nullptr;
}

void ViewPlay::startSelectDiceEvent(int cardId) {
    happendEvent_ = _EVENT_SELECT_DICE_;
    Char* c = getCurrChar();
    if (c == nullptr) return;
    if (c->isAI) {
        // The computer plays the card directly and no dice dialog is opened for it.
        c->card(cardId, true);
        return;
    }
    if (cardId == _CARD_TAMBRISE_)
        SelectDiceView::create(12);
    else
        SelectDiceView::create();
}

}  // namespace game
