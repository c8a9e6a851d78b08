/*
 * Lets the current seat play one card from its hand, or throw cards away while the hand is over
 * the limit. create keeps one component alive and expireView resets it on each opening, taking the
 * mode from the hand size. Selection goes through selectCard, which refreshes the card's text, the
 * usable flag and the board's aim point; choose relies on that flag instead of testing the card
 * again. Drawing and input share one pass, so a button handled in drawView changes the state at
 * once.
 */
#include "game/dialogs/CardUseView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

CardUseView* CardUseView::_CardUseView = nullptr;

namespace {

// The initialiser runs for its side effect: it hands the runtime a function that nulls the
// singleton pointer. The bool exists just to give the lambda a place to run.
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.CardUseView",
                                         [] { CardUseView::_CardUseView = nullptr; });
    return true;
}();

constexpr float kCardScale = 0.85f;
// Rounds up to whole rows of the four-column caption sheet: 30 cards would give 33 / 4 = 8 rows,
// the last one partly filled.
constexpr int kCaptionRows = (static_cast<int>(Constants::_USEFUL_CARD_.size()) + 3) / 4;

}  // namespace

ENGINE_OPS(CardUseView) {
    ops.add("exit", &CardUseView::exit);
}

void CardUseView::create() {
    if (_CardUseView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CardUseView>();
    }
    // onAwake sets the pointer, so it is tested again here; a component that did not come up is
    // not opened.
    if (_CardUseView != nullptr) _CardUseView->expireView();
}

void CardUseView::reloadCards() {
    if (_CardUseView == nullptr) return;
    _CardUseView->seat_ = DialogPlay::play ? DialogPlay::play->getCurrChar() : nullptr;
    const int n = static_cast<int>(_CardUseView->cards().size());
    // Moves the selection just when it has fallen off the end of the hand. With an empty hand this
    // becomes selectCard(0), which clears the selection.
    if (_CardUseView->selectedIndex >= n) _CardUseView->selectCard(std::max(0, n - 1));
}

void CardUseView::onAwake() {
    (void)kInstanceReset;
    image_folder = "cardstore";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _CardUseView = this;
}

void CardUseView::OnDestroy() {
    if (_CardUseView == this) _CardUseView = nullptr;
    BasicView::OnDestroy();
}

std::vector<int>& CardUseView::cards() {
    Char* s = seat_.get();
    if (s == nullptr) {
        // The result is a writable reference, so the fallback list is emptied on each use in case
        // an earlier caller put something in it.
        none_.clear();
        return none_;
    }
    return s->allCards;
}

void CardUseView::expireView() {
    seat_ = DialogPlay::play ? DialogPlay::play->getCurrChar() : nullptr;
    const GameData* gd = GameData::current();
    const int cardMax = gd != nullptr ? gd->cardMax : 20;
    // The comparison is strict: with a limit of 20, a hand of 20 opens in use mode and a hand of
    // 21 in discard mode. The seat must be set first, because cards() reads it.
    isDiscard = cardMax < static_cast<int>(cards().size());
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    selectCard(0);
    setEnabled(true);
}

bool CardUseView::isUsable(int card, const Char& seat, const BuildData* land) {
    // An owner of -1 marks unowned land. Both flags are false for a null land, which is what lets
    // the cases below read land's fields after testing them.
    const bool owned = land != nullptr && land->buOwner != -1;
    const bool others = owned && land->buOwner != seat._id;
    switch (card) {
        case _CARD_BUY_LAND_:
            return others && seat.money >= land->getTotalWorth();
        case _CARD_CHANGE_BUILD_:
            return owned && land->buType == 1 && land->buFloor >= 1;
        case _CARD_SALE_:
            return others && land->buType != 1;
        case _CARD_FREE_:
        case _CARD_INSURANCE_:
        case _CARD_REVENGE_:
        case _CARD_IMPUTE_:
        case _CARD_GUILTY_FREE_:
            return false;  // they answer other events
        case _CARD_RELEASE_:
            // A state of -1 means nothing is attached to the seat, so the card needs either an
            // attached state or a bomb to remove.
            return seat.stickState() != -1 || seat.withBomb;
        case _CARD_HYPING_:
            return land != nullptr;
        case _CARD_T_SALE_:
            return owned;
        case _CARD_SWITCH_LAND_:
        case _CARD_SWITCH_BUILD_:
            return land != nullptr && land->buOwner == seat._id;
        default:
            return true;
    }
}

bool CardUseView::isUsing(int card, const Char& seat) {
    return (card == _CARD_MOTO_ && seat.isDriveMoto()) ||
           (card == _CARD_CAR_ && seat.isDriveCar()) ||
           (card == _CARD_ONE_STEP_ && seat.isOneStep());
}

void CardUseView::selectCard(int i) {
    const std::vector<int>& hand = cards();
    Char* s = seat_.get();
    // Leaves a consistent "nothing chosen" state: selectedCard of -1 makes drawView skip the
    // picture and choose refuse.
    if (hand.empty() || s == nullptr) {
        selectedIndex = 0;
        selectedCard = -1;
        info.clear();
        usable = false;
        usingcard = false;
        return;
    }
    // The clamp needs a non-empty hand, since an upper bound of -1 would lie below the lower
    // bound; the return above ensures that.
    selectedIndex = std::clamp(i, 0, static_cast<int>(hand.size()) - 1);
    selectedCard = hand[static_cast<std::size_t>(selectedIndex)];
    info = SYSTEM_MSG::msgType(_SYS_TEXT_CARD_INTRO_, selectedCard + 1);
    usingcard = isUsing(selectedCard, *s);
    BackGroundView* board = DialogPlay::play ? DialogPlay::play->board() : nullptr;
    // The land is looked up once and used for both the aim point and the usable test, so the two
    // agree. It stays null without a board.
    BuildData* land = board != nullptr ? board->getBuildData(s->currPos) : nullptr;
    // A played card aims at the land the seat stands by, or at the seat's own cell.
    if (board != nullptr) board->selectPoint = land != nullptr ? land->buPos : s->currPos;
    usable = isUsable(selectedCard, *s, land);
}

void CardUseView::choose() {
    Char* s = seat_.get();
    // usable dates from the last selectCard call, so whatever changes the seat's position or money
    // while the dialog is open has to select again to refresh it.
    if (!usable || s == nullptr || selectedCard < 0) return;
    const int card = selectedCard;
    // Closes without going through exit, so the delayed turn check is not scheduled here; the
    // announcement takes over instead.
    exitViewWithAnimation(Transition::None);
    s->sayUseCardName(card);
}

float CardUseView::contentWidth() {
    return cardSize.x * static_cast<float>(cards().size());
}

bool CardUseView::cardVisible(int i) const {
    // scrollPosition.x is zero or negative, so its negation is the distance scrolled. At -240,
    // with 120-wide cards in an 840-wide frame, cards 2 to 8 are fully visible.
    const float scrolled = -scrollPosition.x;
    const float left = cardSize.x * static_cast<float>(i);
    return left >= scrolled && left + cardSize.x <= scrolled + cardsFrame.width;
}

void CardUseView::discard() {
    std::vector<int>& hand = cards();
    if (!isDiscard || hand.empty()) return;
    playSound("Effect 00013");
    // hand refers to the seat's own vector, so the card leaves the seat here. The clamp keeps the
    // iterator inside the non-empty hand.
    hand.erase(hand.begin() + std::clamp(selectedIndex, 0, static_cast<int>(hand.size()) - 1));
    int next = selectedIndex;
    // After the last card goes, the selection steps back: index 20 of 21 becomes 19. Elsewhere the
    // index stays and now names the following card.
    if (next >= static_cast<int>(hand.size())) next -= 1;
    selectCard(std::max(next, 0));
    // Keep the strip filled, then bring the chosen card into view by whole cards.
    const float scrolled = -scrollPosition.x;
    // Going from 21 cards to 20 at full scroll leaves 2400 units of content against 1680 + 840 =
    // 2520, so the strip moves back one card, to -1560.
    if (contentWidth() < scrolled + cardsFrame.width)
        scrollPosition.x = std::min(0.0f, scrollPosition.x + cardSize.x);
    const float left = cardSize.x * static_cast<float>(selectedIndex);
    while (left + cardSize.x > -scrollPosition.x + cardsFrame.width) scrollPosition.x -= cardSize.x;
    while (left < -scrollPosition.x) scrollPosition.x += cardSize.x;
    const GameData* gd = GameData::current();
    const int cardMax = gd != nullptr ? gd->cardMax : 20;
    // The dialog closes as soon as the hand is down to the limit, through exit, so the turn checks
    // get scheduled.
    if (static_cast<int>(hand.size()) <= cardMax) exit();
}

void CardUseView::exit() {
    exitView();
    // The check is scheduled on the play controller, not on this view, which is closing.
    if (DialogPlay* play = DialogPlay::play)
        play->callPlayLater("conti_go_state_check", kExitDelay);
}

void CardUseView::OnPressKeyBack() {
    playSound("Effect 00003");
    exit();
}

// ---- drawing ----

void CardUseView::drawView() {
    const auto t = static_cast<float>(runtime().clock().seconds());
    const Rect board = drawImage(480, 320, "card_use_board", TextAnchor::MiddleCenter);
    drawFrameImage(480, 60, "card_use_word", isDiscard ? 1 : 0, 1, 2, TextAnchor::MiddleCenter);
    if (selectedCard >= 0) {
        const Texture2D card = loadImage("card_" + std::to_string(selectedCard + 1), "card");
        drawImage(240, 166, card, 10 * std::cos(10 * t), 1.1f, TextAnchor::UpperLeft);
        drawFrameImage(194, 354, "card_txt", selectedCard, 4, static_cast<float>(kCaptionRows),
                       TextAnchor::UpperLeft);
        Label(infoFrame, info, Color::black(), 28, TextAnchor::UpperLeft);
    }
    if (usingcard) drawImage(101, 203, "card_use_tx");
    drawHand(t);
    // Discard mode returns before the shop, exit and OK buttons, so none of them is offered while
    // the hand is over the limit.
    if (isDiscard) {
        if (Button(502, 370, "discard")) discard();
        return;
    }
    // The card shop's button pulses twice at the end of every 300 passes.
    ani_count = ani_count >= 300 ? 0 : ani_count + 1;
    const bool pulse = (ani_count >= 250 && ani_count <= 260) || (ani_count >= 290);
    if (Button(board.x + board.width - 90, board.y + 390, loadImage("scard_btn3", "store"),
               TextAnchor::MiddleCenter, pulse ? 1.1f : 1.0f, 0, Color::white(), true)) {
        playSound("Effect 00003");
        openCardShop();
    }
    if (Button(960, 0, "exit", TextAnchor::UpperRight)) {
        playSound("Effect 00003");
        exit();
        return;
    }
    if (Button(502, 370, "ok", usable)) choose();
}

void CardUseView::openCardShop() {
    // The card shop sits above the dialogs: it is reached by its class name.
    engine::Runtime& rt = runtime();
    engine::Behaviour* shop = rt.scene().findLive("ConsumeCardStoreView");
    // The class is looked up before it is created, so a build without the shop ends in the log
    // message below.
    if (shop == nullptr && rt.classes().has("ConsumeCardStoreView"))
        shop = rt.classes().findOrCreate("ConsumeCardStoreView", gameObject());
    if (shop == nullptr || shop->ops().find("create") == nullptr) {
        NSLog("CardUseView: no card shop in this build");
        return;
    }
    shop->callNow("create");
}

void CardUseView::drawHand(float t) {
    const std::vector<int> hand = cards();  // a discard in the pass changes the hand
    const float content = contentWidth();
    BeginScrollView(cardsFrame, {content, cardSize.y}, cardSize);
    int tapped = -1;
    // A tap is just noted inside the loop. It is acted on after EndScrollView, so the selection
    // stays the same for the whole strip and the scroll group is closed first.
    for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
        const float x = cardSize.x * static_cast<float>(i) + 10;
        if (i == selectedIndex) {
            // Maps the cosine's -1 to 1 onto an alpha of 0 to 1, making the highlight fade in and
            // out.
            const float a = 0.5f + 0.5f * std::cos(10 * t);
            drawTintImage(x - 10, 0, "shop_card_s2", TextAnchor::UpperLeft, Color{1, 1, 1, a});
        }
        const Texture2D card =
            loadImage("card_" + std::to_string(hand[static_cast<std::size_t>(i)] + 1), "card");
        if (Button(x, 10, card, TextAnchor::UpperLeft, kCardScale, 0, Color::white(), true))
            tapped = i;
    }
    EndScrollView();
    if (tapped >= 0 && tapped != selectedIndex) {
        playSound("Effect 00002");
        selectCard(tapped);
    }
    const float swing = 2 * std::cos(40 * t);
    if (scrollPosition.x < 0 && Button(10 + swing, 526, "shop_arr2")) {
        playSound("Effect 00001");
        scrollPosition.x = std::min(0.0f, scrollPosition.x + cardSize.x);
    }
    // The furthest scroll position: 20 cards give 840 - 2400 = -1560. Five cards fit, 840 - 600 is
    // positive, and the limit becomes 0, so neither arrow shows.
    const float lowest = std::min(0.0f, cardsFrame.width - content);
    if (scrollPosition.x > lowest && Button(916 - swing, 526, "shop_arr")) {
        playSound("Effect 00001");
        scrollPosition.x = std::max(lowest, scrollPosition.x - cardSize.x);
    }
}

}  // namespace game
