/*
 * Runs a visit to the card shop, from choosing a card to paying for it and putting it in the
 * current seat's hand. A card is paid from the owned stock first, otherwise with tokens; cost sums
 * the tokens spent in the visit, so the balance is ownedToken - cost. Each card handed over is
 * also noted in the shared list _ccstore, which outlives the view. Through the Pending adapter the
 * online layer can strike a card off that list or take the listed cards back out of the hand.
 */
#include "game/shop/ConsumeCardStoreView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/MainInfoView.h"
#include "game/online/CardShopPending.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/StoreView.h"

namespace game {

ConsumeCardStoreView* ConsumeCardStoreView::_instance = nullptr;
// None until a first card is added and again after a clear. An engaged but empty list means that
// the cards added were struck off one by one.
std::optional<std::vector<int>> ConsumeCardStoreView::_ccstore;

namespace {

const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("shop.ConsumeCardStoreView", [] {
        ConsumeCardStoreView::_instance = nullptr;
        ConsumeCardStoreView::_ccstore.reset();
    });
    return true;
}();

constexpr float kCardScale = 0.57f;
constexpr int kStoreToolsTab = 14;  // the shop screen's opening code of its tools tab

// The pending list as the online layer sees it.
class Pending : public CardShopPending {
public:
    // The adapter has no state of its own and forwards to the static methods, so it works with the
    // view closed and can be replaced at no loss.
    void removeToTempBag(int card) override { ConsumeCardStoreView::removeToTempBag(card); }
    bool clearUnUploadTempBag() override { return ConsumeCardStoreView::clearUnUploadTempBag(); }
};

// A price text as a whole number: the whole part of a decimal, 0 for anything else or
// below 0.
int wholePrice(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be a number: "12.9" passes and becomes 12, while "12x" stops before the
    // end and gives 0.
    if (ec != std::errc() || p != end || !std::isfinite(v) || v <= 0) return 0;
    // Compared before the cast, because converting a double beyond the range of int is undefined.
    return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

// Reads a time given as an integer or as the text of one. A missing key, a fraction or trailing
// characters give none, and saleOn then counts the item as not on sale.
std::optional<long long> stamp(const engine::JsonValue& entry, const char* key) {
    if (!entry.contains(key)) return std::nullopt;
    const engine::JsonValue& v = entry.at(key);
    if (v.is_number_integer()) return v.get<long long>();
    if (!v.is_string()) return std::nullopt;
    const std::string text = v.get<std::string>();
    long long out = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

ENGINE_OPS(ConsumeCardStoreView) {
    // On a component that already exists, "create" only restarts the visit; adding the component
    // is the work of the static create().
    ops.add("create", &ConsumeCardStoreView::expireView);
    ops.add("pressBilling_Token", &ConsumeCardStoreView::pressBilling_Token);
}

void ConsumeCardStoreView::create() {
    if (_instance == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<ConsumeCardStoreView>();
    }
    // onAwake sets _instance, not this method, hence the second test after the component is added.
    if (_instance != nullptr) _instance->expireView();
}

void ConsumeCardStoreView::onAwake() {
    (void)kInstanceReset;
    image_folder = "store";
    defaultTransition = Transition::Zoom;
    _instance = this;
}

void ConsumeCardStoreView::OnDestroy() {
    if (_instance == this) _instance = nullptr;  // the pending list stays
    BasicView::OnDestroy();
}

// Begins a new visit on the same component. cost goes back to 0 along with the reload of the owned
// tokens, since the balance is their difference; an old cost would be taken off the fresh count.
void ConsumeCardStoreView::expireView() {
    installPending();
    consumed = false;
    cost = 0;
    select_card = 0;
    select_card_token = cardTokenPrice(MyAppStore::getCardsForSale()[0]);
    GameData::loadOwnedCards();
    GameData::loadOwnedToken();
    _boardPoint = {480, 320};
    setEnabled(true);
}

void ConsumeCardStoreView::installPending() {
    if (engine::Runtime* rt = engine::Runtime::current())
        CardShopPending::install(*rt, std::make_unique<Pending>());
}

// ---- prices ---------------------------------------------------------------------------------

bool ConsumeCardStoreView::saleOn(const std::string& itemId, long long now) {
    if (!Globals::shoplist || !Globals::shoplist->is_object() ||
        !Globals::shoplist->contains(itemId))
        return false;
    const engine::JsonValue& entry = Globals::shoplist->at(itemId);
    if (!entry.is_object()) return false;
    const auto start = stamp(entry, "StartTime");
    const auto end = stamp(entry, "EndTime");
    if (!start || !end) return false;
    // Whole seconds, cut toward zero: the sale starts less than a second before its start
    // and ends when less than a second remains.
    const long long toStart = (*start - now) / 1000;
    // With now = 10000, a start of 10999 gives 999 / 1000 = 0 and is already on; an end of 10999
    // gives 0 and is over, while an end of 11000 gives 1 and still runs.
    const long long secsLeft = (*end - now) / 1000;
    return toStart <= 0 && secsLeft > 0;
}

// The store's price comes first, and the built-in table fills in when that is 0. During a sale the
// sale price replaces it only when above 0, so a missing sale price leaves the normal one instead
// of making the card free.
int ConsumeCardStoreView::cardTokenPrice(int card) {
    const std::string id = "C-" + std::to_string(card);
    int normal = wholePrice(MyAppStore::payby("T", false, id));
    if (normal <= 0 && card >= 0 && card < static_cast<int>(Constants::_CCARD_PRICE_.size()))
        normal = Constants::_CCARD_PRICE_[static_cast<std::size_t>(card)];
    if (saleOn(id, GiftTime::now())) {
        const int sale = wholePrice(MyAppStore::payby("T", true, id));
        if (sale > 0) return sale;
    }
    return normal;
}

// ---- the hand and the pending list --------------------------------------------------------

Char* ConsumeCardStoreView::currentSeat() {
    return DialogPlay::play != nullptr ? DialogPlay::play->getCurrChar() : nullptr;
}

void ConsumeCardStoreView::refreshHand() {
    if (CardUseView::delegates() != nullptr) CardUseView::reloadCards();
}

// The hand comes first: a card it refuses is not listed, so a later clear does not take back a
// copy that was never given.
bool ConsumeCardStoreView::addToTempBag(int card) {
    if (!addToBag(card)) return false;
    if (!_ccstore) {
        _ccstore.emplace();
        // A card can be added without a visit having installed the adapter, so the first one
        // installs it too.
        installPending();
    }
    _ccstore->push_back(card);
    return true;
}

bool ConsumeCardStoreView::addToBag(int card) {
    Char* seat = currentSeat();
    const GameData* gd = GameData::current();
    if (seat == nullptr) return false;
    // The limit is checked here too: a card is never handed past it.
    if (gd != nullptr && static_cast<int>(seat->allCards.size()) >= gd->cardMax) return false;
    seat->buyCard(card);
    refreshHand();
    return true;
}

void ConsumeCardStoreView::removeToTempBag(int card) {
    if (!_ccstore) return;
    // Strikes off one entry per call, so a card bought twice needs two calls. The hand is not
    // touched.
    const auto it = std::find(_ccstore->begin(), _ccstore->end(), card);
    if (it != _ccstore->end()) _ccstore->erase(it);
    const Char* seat = currentSeat();
    if (seat != nullptr && !seat->allCards.empty())
        if (MainInfoView* info = MainInfoView::delegates()) info->enableCard = true;
}

// Takes the listed cards back from the current seat's hand and drops the list. Without a seat the
// list is still dropped. False means that there was no list, so a second call in a row returns
// false.
bool ConsumeCardStoreView::clearUnUploadTempBag() {
    if (!_ccstore) return false;
    Char* seat = currentSeat();
    while (!_ccstore->empty()) {
        const int card = _ccstore->front();
        if (seat != nullptr) {
            // The last copy in the hand: the one handed over most recently.
            auto& hand = seat->allCards;
            const auto it = std::find(hand.rbegin(), hand.rend(), card);
            // A reverse iterator's base() lies one past its element, so it is moved on by one
            // first. For the hand 5, 7, 5 and the card 5, this erases index 2.
            if (it != hand.rend()) hand.erase(std::next(it).base());
        }
        const std::size_t before = _ccstore->size();
        removeToTempBag(card);
        // Makes sure that every turn shortens the list, without which the loop would not end.
        if (_ccstore->size() == before) _ccstore->erase(_ccstore->begin());
    }
    _ccstore.reset();
    refreshHand();
    return true;
}

// ---- the visit ------------------------------------------------------------------------------

int ConsumeCardStoreView::selectedCard() const {
    const auto cards = MyAppStore::getCardsForSale();
    // The upper bound is the last index, so the list of cards for sale must hold at least one
    // card.
    const int i = std::clamp(select_card, 0, static_cast<int>(cards.size()) - 1);
    return cards[static_cast<std::size_t>(i)];
}

int ConsumeCardStoreView::tokensLeft() const {
    // Held at 0 for display if a reload leaves fewer owned tokens than the visit has spent.
    return std::max(0, GameData::ownedToken - cost);
}

bool ConsumeCardStoreView::buyEnabled() const {
    const int c = selectedCard();
    return GameData::ownedCards[static_cast<std::size_t>(c)] >= 1 ||
           tokensLeft() >= select_card_token;
}

void ConsumeCardStoreView::selectCell(int i) {
    const auto cards = MyAppStore::getCardsForSale();
    if (i < 0 || i >= static_cast<int>(cards.size())) return;
    click();
    select_card = i;
    // The price is kept from the moment of selection for the label and the buy button; the
    // purchase works it out again.
    select_card_token = cardTokenPrice(cards[static_cast<std::size_t>(i)]);
}

// Each refusal returns before the stock, cost or hand changes. The tests run from the game state
// and seat through room in the hand, network and login to the means of payment.
void ConsumeCardStoreView::pressBilling_Token() {
    const RootViewController* root = RootViewController::shareDelegate;
    const Char* seat = currentSeat();
    const GameData* gd = GameData::current();
    if (root == nullptr || root->nowState != PLAY || seat == nullptr || seat->isAI) {
        click();
        return;
    }
    const int cardMax = gd != nullptr ? gd->cardMax : 20;
    // Must come before payment: addToTempBag also refuses a full hand, but its result is not
    // looked at below, so the card would be paid for and not given.
    if (static_cast<int>(seat->allCards.size()) >= cardMax) {
        click();
        SystemMsgView::create(REQUEST_API::getString("cantbuy_card_max"), {"ok"}, {""});
        return;
    }
    Globals* online = Globals::delegates();
    if (online == nullptr || !online->networkReachable()) {
        SystemMsgView::create(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1), {"ok"},
                              {""});
        click();
        return;
    }
    if (!LoginData::SIDUpDownloadable) {
        SystemMsgView::create(REQUEST_API::getString("please_loginfb"), {"ok"}, {""});
        click();
        return;
    }
    const int c = selectedCard();
    const std::string id = "C-" + std::to_string(c);
    // A reference, so the decrement below changes the shared count that the grid draws.
    int& stock = GameData::ownedCards[static_cast<std::size_t>(c)];
    if (stock >= 1) {
        --stock;  // the confirmed count comes back with the server's reply
        online->useby("consume", id);
    } else {
        // Priced anew, because a sale may have begun or ended since the card was selected.
        const int p = cardTokenPrice(c);
        // ownedToken itself is not lowered in a visit. With 100 owned and a cost of 60, 40 are
        // left, and a card at 50 is refused.
        if (GameData::ownedToken - cost < p) {
            click();
            return;
        }
        cost += p;
        NSLog("cost + " + std::to_string(p));
        online->shopby("T", id);
    }
    consumed = true;
    playSound("pay");
    addToTempBag(c);
}

void ConsumeCardStoreView::pressClose() {
    click();
    // Requested once for the whole visit, however many cards were bought; clearing consumed keeps
    // a second press from asking again.
    if (consumed) Globals::uploadBeforShopping("consumercard");
    consumed = false;
    exitView();
}

void ConsumeCardStoreView::pressStore() {
    // The visit goes on underneath: cost and consumed are kept, and the upload still waits for
    // pressClose.
    click();
    StoreView::create(kStoreToolsTab);  // above the card shop
}

// ---- drawing --------------------------------------------------------------------------------

void ConsumeCardStoreView::drawView() {
    board_ = drawImage(_boardPoint.x, _boardPoint.y, "scard_bg", TextAnchor::MiddleCenter);
    const float bx = board_.x;
    const float by = board_.y;
    const auto cards = MyAppStore::getCardsForSale();
    for (int i = 0; i < static_cast<int>(cards.size()) && i < kCells; ++i) {
        const int card = cards[static_cast<std::size_t>(i)];
        // Four cells to a row, 122 apart both ways: i = 5 is column 1, row 1, at bx + 156, by +
        // 199.
        const float x = bx + 34 + static_cast<float>(i % 4) * 122;
        const float y = by + 77 + static_cast<float>(i / 4) * 122;
        const Rect cell =
            drawImage(x, y, i == select_card ? "scard_btn1" : "scard_btn2", TextAnchor::UpperLeft);
        // Picture names count from 1 while cards count from 0, so card 0 shows "card_1".
        drawImage(x + 57, y + 57, loadImage("card_" + std::to_string(card + 1), "card"), 0,
                  kCardScale, TextAnchor::MiddleCenter);
        const int stock = GameData::ownedCards[static_cast<std::size_t>(card)];
        if (stock > 0)
            Label(Rect{cell.x, cell.y, cell.width - 10, cell.height - 10},
                  "x" + std::to_string(stock), Color::black(), 22, TextAnchor::LowerRight);
        if (Button(cell)) selectCell(i);
    }
    // Read after the grid, so a cell tapped in this pass already sets the text, price and buy
    // button below.
    const int card = selectedCard();
    drawFrameImage(bx + 20, by + 452, loadImage("card_txt", "cardstore"), card, 4, 12);
    drawImage(bx + 31, by + 16, "scard_token_bg");
    Label(bx + 100, by + 20, Game::numberCommaFormat(tokensLeft()), 26, Color::black());
    drawImage(bx + 280, by + 454, "scard_unit_t");
    Label(bx + 230, by + 452, std::to_string(select_card_token), 26, Color::black());
    if (Button(bx + 270, by + 18, "scard_buy_3")) pressStore();
    const bool inStock = GameData::ownedCards[static_cast<std::size_t>(card)] >= 1;
    if (Button(bx + 382, by + 446, inStock ? "scard_buy1" : "scard_buy", buyEnabled()))
        pressBilling_Token();
    if (Button(board_.x + board_.width, board_.y, loadImage("achievements_x", "achievement"),
               TextAnchor::UpperRight))
        pressClose();
}

}  // namespace game
