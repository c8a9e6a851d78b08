/*
 * Runs the card shop for the current seat, from drawing the offers to resuming the walk. One
 * selection (isBuy, selectedIndex, selectedCard) is shared by the offers and the hand, and
 * select() refreshes the text and sale flag that depend on the card. Buying and selling act on
 * that selection and then move it to a neighbouring card. Two lists track the draw: storeCards is
 * what is shown, noUseCards is what must go back to the pile. Closing takes two stages: pressX
 * returns the cards and starts the exit, and OnDisable resumes the walk.
 */
#include "game/dialogs/CardStoreView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

CardStoreView* CardStoreView::_CardStoreView = nullptr;

namespace {

[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.CardStoreView",
                                         [] { CardStoreView::_CardStoreView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00003";
// This and the next three are entry numbers in the text family _SYS_TEXT_CARD_STORE_.
constexpr int kGreeting = 0;
constexpr int kTooFewPoints = 3;
constexpr int kHandFull = 4;
constexpr int kNotForSale = 6;
constexpr float kCardScale = 0.85f;

}  // namespace

ENGINE_OPS(CardStoreView) {
    ops.add("nextSpeak", &CardStoreView::nextSpeak);
    ops.add("pressX", &CardStoreView::pressX);
}

// Opens the shop, reusing the component if it exists. The pointer is tested again because onAwake
// of a new component sets it.
void CardStoreView::create() {
    if (_CardStoreView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CardStoreView>();
    }
    if (_CardStoreView != nullptr) _CardStoreView->expireView();
}

void CardStoreView::onAwake() {
    (void)kInstanceReset;
    image_folder = "cardstore";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _CardStoreView = this;
}

void CardStoreView::OnDestroy() {
    // Clears the pointer only if it is still this instance's, so a late destruction cannot drop a
    // newer one.
    if (_CardStoreView == this) _CardStoreView = nullptr;
    BasicView::OnDestroy();
}

// Looked up afresh at each call, so the shop keeps no seat pointer that could go stale.
Char* CardStoreView::seat() const {
    return DialogPlay::play ? DialogPlay::play->getCurrChar() : nullptr;
}

std::vector<int>& CardStoreView::myCards() {
    Char* s = seat();
    // The fallback has to be a member, since the caller receives a reference that outlives this
    // call.
    return s ? s->allCards : noHand_;
}

// The range check guards the table access. Its 0 also makes an unknown card unsellable, because
// sell() refuses a price of 0.
int CardStoreView::buyPrice(int card) {
    if (card < 0 || card >= static_cast<int>(Constants::_CARD_PRICE_.size())) return 0;
    return Constants::_CARD_PRICE_[static_cast<std::size_t>(card)];
}

int CardStoreView::sellPrice(int card) {
    // Integer division drops the half: a card priced 15 brings 7.
    return buyPrice(card) / 2;
}

int CardStoreView::shownPrice() const {
    if (selectedCard < 0) return 0;
    return isBuy ? buyPrice(selectedCard) : sellPrice(selectedCard);
}

void CardStoreView::expireView() {
    Game::NoRepeatCards drawn = Game::getNoRepeatCards(kOffers, false);
    storeCards = std::move(drawn.kept);
    // Without a separate second list the offers are copied. This has to follow the move into
    // storeCards, which leaves drawn.kept without its cards.
    noUseCards = drawn.other ? std::move(*drawn.other) : storeCards;
    closing_ = false;
    pointstr = SYSTEM_MSG::msgType(_SYS_TEXT_PLAYINFO_, 9);
    notForSale = SYSTEM_MSG::msgType(_SYS_TEXT_CARD_STORE_, kNotForSale);
    isBuy = true;
    isSale = true;
    // front() needs a non-empty list; with no offers, -1 marks that nothing is chosen.
    if (storeCards.empty())
        select(-1, -1);
    else
        select(0, storeCards.front());
    setSpeakIdx(kGreeting);
    if (RootViewController* r = dialogflow::root()) r->adsHide();
    scrollPosition = {};
    setEnabled(true);
}

// ---- choosing ----

void CardStoreView::select(int index, int card) {
    selectedIndex = index;
    selectedCard = card;
    isSale = card >= 0 && buyPrice(card) > 0;
    // The description entries are shifted by one: card 0 has entry 1.
    info = card >= 0 ? SYSTEM_MSG::msgType(_SYS_TEXT_CARD_INTRO_, card + 1) : std::string();
}

void CardStoreView::chooseOffer(int index) {
    if (index < 0 || index >= static_cast<int>(storeCards.size())) return;
    // Tapping the chosen offer again does nothing and stays silent. isBuy is part of the test
    // because the same index may refer to a hand card.
    if (isBuy && index == selectedIndex && selectedCard >= 0) return;
    isBuy = true;
    select(index, storeCards[static_cast<std::size_t>(index)]);
    playSound("Effect 00002");
}

void CardStoreView::chooseHand(int index) {
    const std::vector<int>& hand = myCards();
    if (index < 0 || index >= static_cast<int>(hand.size())) return;
    // The mirror of the test in chooseOffer: the index counts as chosen only while the selection
    // is in the hand.
    if (!isBuy && index == selectedIndex && selectedCard >= 0) return;
    isBuy = false;
    select(index, hand[static_cast<std::size_t>(index)]);
    playSound("Effect 00002");
}

// ---- buying and selling ----

void CardStoreView::buy() {
    Char* s = seat();
    const GameData* gd = GameData::current();
    if (s == nullptr || gd == nullptr || !isBuy || selectedCard < 0) return;
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(storeCards.size())) return;
    const int price = buyPrice(selectedCard);
    // Room is checked before points, so a seat lacking both hears that its hand is full. Either
    // refusal leaves points and lists untouched.
    if (static_cast<int>(s->allCards.size()) >= gd->cardMax) {
        setSpeakIdx(kHandFull);
        playSound(kClick);
        return;
    }
    if (s->cardPoint < price) {
        setSpeakIdx(kTooFewPoints);
        playSound(kClick);
        return;
    }
    playSound("pay");
    s->cardPoint -= price;
    s->buyCard(selectedCard);
    storeCards.erase(storeCards.begin() + selectedIndex);
    // Searched by value because the two lists need not share an order. A bought card left in here
    // would return to the pile on closing while the seat also holds it.
    if (auto it = std::find(noUseCards.begin(), noUseCards.end(), selectedCard);
        it != noUseCards.end())
        noUseCards.erase(it);
    if (!storeCards.empty()) {
        // The next card slides into the freed place and becomes chosen. After the last of five
        // (index 4) is bought, min(4, 3) picks the new last one.
        const int index = std::min(selectedIndex, static_cast<int>(storeCards.size()) - 1);
        select(index, storeCards[static_cast<std::size_t>(index)]);
    } else {
        // With the offers sold out, the selection moves to the last hand card. back() needs a
        // non-empty hand, so this relies on buyCard having added the card.
        isBuy = false;
        const int last = static_cast<int>(s->allCards.size()) - 1;
        select(last, s->allCards.back());
    }
}

void CardStoreView::sell() {
    Char* s = seat();
    // Repeats the button's conditions, since this method is public. A price of 0 means the shop
    // does not take the card.
    if (s == nullptr || isBuy || selectedCard < 0 || buyPrice(selectedCard) == 0) return;
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(s->allCards.size())) return;
    playSound("pay");
    s->addCardPoints(sellPrice(selectedCard));
    // The sold card joins neither storeCards nor noUseCards, so it is not offered again during
    // this visit.
    s->throwCard(selectedIndex);
    if (!s->allCards.empty()) {
        const int index = std::min(selectedIndex, static_cast<int>(s->allCards.size()) - 1);
        select(index, s->allCards[static_cast<std::size_t>(index)]);
    } else {
        // With an empty hand nothing is chosen and both buttons go dead until an offer is tapped.
        isBuy = false;
        isSale = false;
        selectedCard = -1;
        info.clear();
    }
}

// Ignores points and hand room on purpose of the refusal lines: the button stays live and buy()
// answers with the reason.
bool CardStoreView::buyEnabled() const {
    const Char* s = seat();
    const bool anything = !storeCards.empty() || (s != nullptr && !s->allCards.empty());
    return isBuy && anything && selectedCard >= 0;
}

bool CardStoreView::sellEnabled() const {
    const Char* s = seat();
    const bool anything = !storeCards.empty() || (s != nullptr && !s->allCards.empty());
    return !isBuy && isSale && anything && selectedCard >= 0;
}

// ---- lines and closing ----

void CardStoreView::setSpeakIdx(int i) {
    message = SYSTEM_MSG::msgType(_SYS_TEXT_CARD_STORE_, i);
    // Drops an earlier scheduled step, so at most one is waiting and it belongs to the line now
    // shown.
    cancelPending();
    // After a refusal the shopkeeper goes back to the line that follows the greeting.
    speakIndex = (i == kTooFewPoints || i == kHandFull) ? kGreeting : i;
    if (i == kGreeting || i == kTooFewPoints || i == kHandFull)
        callLater(&CardStoreView::nextSpeak, kSpeakStep);
}

void CardStoreView::nextSpeak() {
    setSpeakIdx(speakIndex + 1);
}

void CardStoreView::pressX() {
    if (closing_) return;
    playSound(kClick);
    closing_ = true;
    // Keeps a scheduled line from changing the speech while the dialog exits.
    cancelPending();
    if (GameData* gd = GameData::current()) {
        // Inserting the range at the front keeps its order: returning 4, 9 to a pile 1, 2 gives 4,
        // 9, 1, 2. The list is then cleared so that the cards cannot be returned twice.
        gd->cardBufferArr.insert(gd->cardBufferArr.begin(), noUseCards.begin(), noUseCards.end());
        noUseCards.clear();
    }
    exitView();
}

void CardStoreView::OnDisable() {
    // Only a close through pressX resumes the walk; when the view is disabled in another way,
    // nothing happens here.
    if (!closing_) return;
    closing_ = false;
    if (RootViewController* r = dialogflow::root()) r->adsWithSmall("tr");
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr) return;
    play->setHappendEvent(_EVENT_NON_);
    if (BackGroundView* board = play->board()) board->goOnMove();
}

// ---- drawing ----

void CardStoreView::drawView() {
    const auto t = static_cast<float>(runtime().clock().seconds());
    drawImage(0, 0, "shop_bg");
    if (Button(960, 0, "exit", TextAnchor::UpperRight)) pressX();
    // Smaller than the labels' default, so the longest line fits the speech bubble.
    Label(dialogFrame, message, Color::black(), 22, TextAnchor::MiddleLeft);
    const Char* s = seat();
    Label(pointFrame, Game::numberCommaFormat(s ? s->cardPoint : 0), Color::black(),
          TextAnchor::MiddleCenter);
    // The lists are drawn before the two trade buttons, so a trade cannot change a list while it
    // is being looped over.
    drawOffers(t);
    drawChosen(t);
    drawHand(t);
    if (Button(680, 504, "shop_w2", sellEnabled())) sell();
    if (Button(820, 504, "shop_w1", buyEnabled())) buy();
}

void CardStoreView::drawOffers(float t) {
    for (int i = 0; i < static_cast<int>(storeCards.size()); ++i) {
        // Four offers to a row: offer 5 is in column 1 of row 1, at x 332, y 210.
        const auto x = static_cast<float>(230 + 102 * (i % 4));
        const auto y = static_cast<float>(80 + 130 * (i / 4));
        if (isBuy && i == selectedIndex) {
            // The mark behind the chosen offer pulses, its alpha running between 0 and 1.
            const float a = 0.5f + 0.5f * std::cos(10 * t);
            drawTintImage(x - 10, y - 10, "shop_card_s2", TextAnchor::UpperLeft, Color{1, 1, 1, a});
        }
        const Texture2D card = loadImage(
            "card_" + std::to_string(storeCards[static_cast<std::size_t>(i)] + 1), "card");
        if (Button(x, y, card, TextAnchor::UpperLeft, kCardScale, 0, Color::white(), true))
            chooseOffer(i);
    }
}

void CardStoreView::drawChosen(float t) {
    if (selectedCard >= 0) {
        const Texture2D card = loadImage("card_" + std::to_string(selectedCard + 1), "card");
        drawImage(690, 116, card, 10 * std::cos(10 * t), 1, TextAnchor::UpperLeft);
        drawFrameImage(782, 144, "card_txt", selectedCard, 4, 12);
    }
    const int price = shownPrice();
    // A price of 0 shows the notForSale text, which also appears when no card is chosen.
    const std::string caption = price == 0 ? notForSale : pointstr + Game::numberCommaFormat(price);
    Label(pointstrFrame, caption, Color::black(), 26, TextAnchor::MiddleLeft);
    Label(infoFrame, info, Color::black(), TextAnchor::MiddleLeft);
}

void CardStoreView::drawHand(float t) {
    const std::vector<int>& hand = myCards();
    // Five cards take 5 x 118 + 10 = 600, exactly the frame's width; a sixth makes the row scroll.
    const float content = cardSize.x * static_cast<float>(hand.size()) + 10;
    BeginScrollView(cardsFrame, {content, cardSize.y}, cardSize);
    for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
        const float x = cardSize.x * static_cast<float>(i) + 10;
        const Texture2D card =
            loadImage("card_" + std::to_string(hand[static_cast<std::size_t>(i)] + 1), "card");
        if (!isBuy && i == selectedIndex)
            drawTintImage(x - 10, 0, "shop_card_s2", TextAnchor::UpperLeft, Color::white());
        if (Button(x, 10, card, TextAnchor::UpperLeft, kCardScale, 0, Color::white(), true))
            chooseHand(i);
    }
    EndScrollView();
    // Moves the arrows by up to 2 units, in opposite directions since one adds it and the other
    // subtracts it.
    const float swing = 2 * std::cos(40 * t);
    // Offsets run from 0 at the left end down to negative values, so this arrow shows only once
    // the row has been scrolled. A step is one card wide and stops at 0.
    if (scrollPosition.x < 0 && Button(10 + swing, 526, "shop_arr2")) {
        playSound("Effect 00001");
        scrollPosition.x = std::min(0.0f, scrollPosition.x + cardSize.x);
    }
    // The offset at the right end: eight cards are 954 wide, giving 600 - 954 = -354, three steps.
    // A row that fits gives 0, and the arrow stays hidden.
    const float lowest = std::min(0.0f, cardsFrame.width - content);
    if (scrollPosition.x > lowest && Button(636 - swing, 526, "shop_arr")) {
        playSound("Effect 00001");
        scrollPosition.x = std::max(lowest, scrollPosition.x - cardSize.x);
    }
}

}  // namespace game
