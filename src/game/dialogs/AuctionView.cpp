/*
 * Runs a land auction as a chain of delayed calls. setSpeakIdx shows an auctioneer's line and
 * decides what follows it; nextTurn picks the next bidder, then waits for a bid, starts the
 * "going" lines or closes the sale; pressPrice records a bid, whether from a button or from
 * aiThink, and schedules nextTurn again. The closing lines pass through closeBidding to endPrice,
 * which settles the land once and hands control back to DialogPlay. Because the steps share
 * nowPrice, nowPriceOwner, whosTurn and runCount, a step that takes over cancels the pending calls
 * it replaces. drawView shows that state and feeds presses into pressPrice.
 */
#include "game/dialogs/AuctionView.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardPresenter.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/ViewBase.h"

namespace game {

AuctionView* AuctionView::_staticView = nullptr;

namespace {

// The value itself carries nothing; its initialiser runs for the side effect of registering a hook
// that nulls the instance pointer.
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.AuctionView",
                                         [] { AuctionView::_staticView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00003";
constexpr const char* kVoices = "speaking/system/";

// The auctioneer's lines (_SYS_TEXT_BANK_SALE_).
enum : int {
    // These numbers index the message table, and nextSpeak moves on by adding one, so their order
    // is part of the logic: 2, 3, 4 leads to no sale and 6, 7, 8 leads to sold.
    kOpening = 0,
    kBiddingStarts = 1,
    kNoHolderGoing = 2,
    kNoHolderGoing2 = 3,
    kNoSale = 4,
    kRaise = 5,
    kGoing = 6,
    kGoing2 = 7,
    kSold = 8,
};

// Steps are numbered from 1 while the price table starts at 0, so step 1 reads entry 0. Callers
// must have checked that i is 1 to 3, as canRaise does.
int raiseStep(int i) {
    return Constants::_GOV_SALE_BASE_ADD_PRICE_[static_cast<std::size_t>(i - 1)];
}

}  // namespace

ENGINE_OPS(AuctionView) {
    // The four names listed are the methods this view hands to callLater.
    ops.add("nextSpeak", &AuctionView::nextSpeak);
    ops.add("aiThink", &AuctionView::aiThink);
    ops.add("nextTurn", &AuctionView::nextTurn);
    ops.add("endPrice", &AuctionView::endPrice);
}

void AuctionView::create(BuildData& land) {
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<AuctionView>();
    }
    // onAwake fills the pointer, so it is tested again here instead of assuming that adding the
    // component worked. An existing view is reused and reset by expireView.
    if (_staticView != nullptr) _staticView->expireView(land);
}

void AuctionView::onAwake() {
    (void)kInstanceReset;
    image_folder = "auction";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _staticView = this;
}

void AuctionView::OnDestroy() {
    // Cleared only when it still points here, so destroying an old view cannot wipe the pointer to
    // a newer one.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// Looks the land up by its cell on each call instead of keeping a pointer from opening time.
// Callers must handle null, which also comes back when there is no play or board.
BuildData* AuctionView::builddata() const {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    return board ? board->getBuildData(landCell_) : nullptr;
}

Char* AuctionView::seatOf(const AuctionBidder& bidder) const {
    return DialogPlay::play ? DialogPlay::play->getIdChar(bidder.playerId) : nullptr;
}

// The pointer leads into playerInfo, so it must not be kept across expireView, which clears and
// refills that vector.
AuctionBidder* AuctionView::currentBidder() {
    if (whosTurn < 0 || whosTurn >= static_cast<int>(playerInfo.size())) return nullptr;
    return &playerInfo[static_cast<std::size_t>(whosTurn)];
}

std::string AuctionView::holderName() const {
    return SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, nowPriceOwner);
}

// Resets the whole auction, so one view can serve many sales. Pending calls of an earlier sale are
// cancelled first; otherwise they would act on the new one.
void AuctionView::expireView(BuildData& land) {
    DialogPlay* play = DialogPlay::play;
    const GameData* gd = GameData::current();
    landCell_ = land.buPos;
    choosePictures(land);
    cancelPending();
    settled_ = false;
    const Char* current = play ? play->getCurrChar() : nullptr;
    // Only a card sale has a seller; for any other event the id stays -1, and endPrice uses that
    // to tell the two kinds of sale apart.
    sellerId = play && current && play->happendEvent() == _EVENT_CARD_USE_ ? current->_id : -1;
    playerInfo.clear();
    if (play != nullptr && gd != nullptr) {
        for (int id : gd->playTurnIds) {
            const Char* seat = play->getIdChar(id);
            if (seat == nullptr) continue;
            // Seats not in the NORMAL state are left out, except the seller, who is listed but
            // marked AUCTION_SALER and so counts as out from the start.
            if (seat->char_state != NORMAL && id != sellerId) continue;
            AuctionBidder b;
            b.playerId = id;
            b.cash = Game::numberCommaFormat(seat->money);
            b.state = id == sellerId ? AUCTION_SALER : AUCTION_NON;
            playerInfo.push_back(b);
        }
    }
    // nextTurn adds one before it looks, so -1 makes the first listed seat the first candidate.
    whosTurn = -1;
    nowPriceOwner = -1;
    runCount = 0;
    const int worth = land.getTotalWorth();
    // Integer division drops an odd dollar: a worth of 5001 opens at 2500.
    nowPrice = worth / 2;
    basePrice = Game::numberCommaFormat(nowPrice);
    worthPrice = Game::numberCommaFormat(worth);
    myTurn = false;
    setSpeakIdx(kOpening);
    setLockButton(true);
    setEnabled(true);
}

void AuctionView::choosePictures(const BuildData& land) {
    const bool tall = land.buType == 1;
    // drawView scales the building's offset by the same factor, which keeps the building in place
    // on its ground picture at either size.
    imageScale = tall ? 0.4f : 0.8f;
    const LandPicture ground = land.groundPicture();
    const LandPicture building = land.buildingPicture();
    imagenameLand = ground.picture;
    imagenameBuild = building.picture;
    imagenameLandAtlas = ViewBase::findAtlas(runtime(), ground.atlas, std::nullopt,
                                             ground.load == AtlasLoad::Normal
                                                 ? std::optional<std::string>(ground.picture)
                                                 : std::nullopt);
    imagenameBuildAtlas =
        ViewBase::findAtlas(runtime(), building.atlas, std::nullopt, std::nullopt);
    position_build = building.offset;
}

// ---- lines ----

void AuctionView::setSpeakIdx(int i) {
    speakIndex = i;
    std::vector<std::string> values;
    if (i == kRaise) values = {holderName(), Game::numberCommaFormat(nowPrice)};
    if (i == kGoing || i == kGoing2) values = {Game::numberCommaFormat(nowPrice)};
    if (i == kSold) values = {holderName()};
    message = SYSTEM_MSG::msgType(_SYS_TEXT_BANK_SALE_, i, values);
    switch (i) {
        case kOpening:
            playSound("Y-4101", kVoices);
            callLater(&AuctionView::nextSpeak, kSpeakStep);
            break;
        case kBiddingStarts:
            setLockButton(false);
            cancelPending(&AuctionView::nextSpeak);
            // Bidding starts at once under this line; nextTurn may itself call setSpeakIdx again,
            // for instance when nobody is listed.
            nextTurn();
            break;
        case kNoSale:
            playSound("Y-4106", kVoices);
            closeBidding();
            break;
        case kRaise:
            // A raise interrupts the going lines. No follow-up is scheduled here because
            // pressPrice schedules the next turn.
            cancelPending(&AuctionView::nextSpeak);
            break;
        case kSold: {
            cancelPending(&AuctionView::aiThink);
            char voice[16];
            // The voice number follows the holder: seat 0 gives "Y-4107", seat 3 gives "Y-4110".
            // The remainder keeps the number to two digits.
            std::snprintf(voice, sizeof voice, "Y-41%02d", (nowPriceOwner + 7) % 100);
            playSound(voice, kVoices);
            closeBidding();
            break;
        }
        default:  // the "going" lines and any later entry move on by themselves
            cancelPending(&AuctionView::nextSpeak);
            callLater(&AuctionView::nextSpeak, kSpeakStep);
            break;
    }
}

void AuctionView::nextSpeak() {
    // A raise during the first "going" lines leads to the raise's line.
    if ((speakIndex == kNoHolderGoing || speakIndex == kNoHolderGoing2) && nowPriceOwner != -1)
        setSpeakIdx(kRaise);
    else
        setSpeakIdx(speakIndex + 1);
}

// Stops the bidding calls so that no bid or turn can slip in between the closing line and the
// settlement. Cancelling endPrice before scheduling it leaves a single settlement timer.
void AuctionView::closeBidding() {
    setLockButton(true);
    myTurn = false;
    cancelPending(&AuctionView::aiThink);
    cancelPending(&AuctionView::nextTurn);
    cancelPending(&AuctionView::endPrice);
    callLater(&AuctionView::endPrice, kSettle);
}

// States 0 to 3 pick the picture drawn in the seat's panel, while AUCTION_NON shows its last bid
// instead. An index outside the list is ignored.
void AuctionView::setPriceImage(int playerIndex, int state) {
    if (playerIndex < 0 || playerIndex >= static_cast<int>(playerInfo.size())) return;
    playerInfo[static_cast<std::size_t>(playerIndex)].state = state;
}

// ---- turns ----

void AuctionView::nextTurn() {
    // A direct call may come while a timed one is still waiting; without this the turn would
    // advance twice.
    cancelPending(&AuctionView::nextTurn);
    const int n = static_cast<int>(playerInfo.size());
    if (n == 0) {
        setSpeakIdx(kNoSale);
        return;
    }
    bool found = false;
    for (int step = 0; step < n; ++step) {
        whosTurn = (whosTurn + 1) % n;
        // Skipped seats count too, so a full round is n steps. With four seats all in and a raise
        // by index 1, indexes 2, 3 and 0 bring the count to 3; the next search skips the holder
        // and reaches index 2 at 5, which is over 4 and starts the going lines.
        ++runCount;
        const AuctionBidder& b = playerInfo[static_cast<std::size_t>(whosTurn)];
        if (b.isIn() && b.playerId != nowPriceOwner) {
            found = true;
            break;
        }
    }
    const AuctionBidder* bidder = found ? currentBidder() : nullptr;
    const Char* seat = bidder ? seatOf(*bidder) : nullptr;
    // A bidder whose seat cannot be found is treated as a computer, so the buttons stay locked and
    // aiThink passes the turn on.
    const bool computer = seat == nullptr || seat->isAI;
    if (bidder != nullptr) {
        setLockButton(computer);
        // Set even when this call goes on to the going lines, so a human whose turn has come can
        // still bid during them. pressPrice then cancels the pending line.
        myTurn = !computer;
    }
    // The seller is among those out. In a card sale with four entries, two bidders giving up makes
    // 3 out, and a held price is then sold without any going lines. With no price held, the last
    // bidder still gets turns.
    const auto out = static_cast<int>(std::count_if(
        playerInfo.begin(), playerInfo.end(), [](const AuctionBidder& b) { return !b.isIn(); }));
    if (out == n) {
        nowPriceOwner = -1;
        setSpeakIdx(kNoSale);
    } else if (out == n - 1 && nowPriceOwner != -1) {
        setSpeakIdx(kSold);
    } else if (bidder == nullptr) {
        // Nobody but the holder is in, yet the holder is not among them: nothing to sell to.
        engine::logWarning("AuctionView: no bidder left to take a turn");
        nowPriceOwner = -1;
        setSpeakIdx(kNoSale);
    } else if (runCount <= n) {
        if (computer)
            callLater(&AuctionView::aiThink, kAiThink);
        else
            callLater(&AuctionView::nextTurn, kHumanTurn);
    } else {
        // Restarting the count gives the table a fresh round if a bid or a pass interrupts the
        // going lines.
        runCount = 0;
        setSpeakIdx(nowPriceOwner == -1 ? kNoHolderGoing : kGoing);
    }
}

bool AuctionView::canRaise(int i) {
    const AuctionBidder* bidder = currentBidder();
    const Char* seat = bidder ? seatOf(*bidder) : nullptr;
    if (seat == nullptr || i < 1 || i > 3) return false;
    // The sum is made in 64 bits because a price near the int limit plus a step would overflow. At
    // a price of 2500, a step of 1000 needs 3500 in cash.
    return static_cast<std::int64_t>(seat->money) >=
           static_cast<std::int64_t>(nowPrice) + raiseStep(i);
}

// Records the choice of the seat whose turn it is, for human and computer alike. Calls before the
// first turn, after the settlement or with another number do nothing.
void AuctionView::pressPrice(int i) {
    AuctionBidder* bidder = currentBidder();
    if (bidder == nullptr || settled_ || i < 0 || i > 4) return;
    playSound(kClick);
    cancelPending(&AuctionView::nextSpeak);
    // Drops the human's running time limit, since the turn change scheduled at the end replaces
    // it.
    cancelPending(&AuctionView::nextTurn);
    myTurn = false;
    const Char* seat = seatOf(*bidder);
    const int cash = seat ? seat->money : 0;
    if (i >= 1 && i <= 3) {
        // A raise stands only when the bidder can pay the raised price; one it cannot cover
        // counts as a pass, or as out of cash when even the standing price is beyond it.
        if (canRaise(i)) {
            bidder->state = AUCTION_NON;
            nowPrice = Game::plusInt(nowPrice, raiseStep(i));
            nowPriceOwner = bidder->playerId;
            bidder->priced = nowPrice;
            bidder->pricedStr = Game::numberCommaFormat(nowPrice);
            // A raise gives the other bidders a full new round to answer.
            runCount = 0;
            setSpeakIdx(kRaise);
        } else {
            // At a price of 2500 with a raise of 1000, cash of 2600 becomes a pass and the seat
            // stays in, while 2400 puts it out.
            bidder->state = cash < nowPrice ? AUCTION_NOMONEY : AUCTION_PASS;
        }
    } else if (i == 4) {
        bidder->state = AUCTION_GIVEUP;
    } else {
        bidder->state = cash < nowPrice ? AUCTION_NOMONEY : AUCTION_PASS;
    }
    callLater(&AuctionView::nextTurn, kAfterBid);
}

void AuctionView::aiThink() {
    AuctionBidder* bidder = currentBidder();
    Char* seat = bidder ? seatOf(*bidder) : nullptr;
    BuildData* land = builddata();
    if (bidder == nullptr || seat == nullptr || land == nullptr || !bidder->isIn() ||
        DialogPlay::play == nullptr) {
        // Nothing to decide with, or the seat is already out: the turn moves on without changing
        // its state.
        nextTurn();
        return;
    }
    const int d = DialogPlay::play->AI_saleAI(*seat, nowPrice, *land);
    SYSTEM_MSG::mylog("[" + std::to_string(whosTurn) + "] c._id:[" + std::to_string(seat->_id) +
                      "] wannaPriceClass:" + std::to_string(d));
    SYSTEM_MSG::mylog("playerInfo.Count = " + std::to_string(playerInfo.size()));
    if (d == -1) {
        pressPrice(4);
    } else if (d >= 1 && d <= 3) {
        // The computer's answer runs opposite to the button numbers: 1 becomes button 3, the
        // smallest raise, and 3 becomes button 1, the largest.
        pressPrice(4 - d);
    } else if (seat->money >= nowPrice) {
        pressPrice(0);
    } else {
        // Unlike a pass through pressPrice, this makes no click and moves to the next turn without
        // the short delay.
        bidder->state = AUCTION_NOMONEY;
        nextTurn();
    }
}

// ---- settlement ----

void AuctionView::endPrice() {
    // The flag makes the settlement run once, so the price cannot be charged twice; pressPrice
    // also refuses bids once it is set.
    if (settled_) return;
    settled_ = true;
    cancelPending();
    BuildData* land = builddata();
    DialogPlay* play = DialogPlay::play;
    if (land != nullptr && play != nullptr) {
        if (nowPriceOwner != -1) {
            // The seller takes the price; in a government sale it goes to the bank (nobody).
            if (Char* holder = play->getIdChar(nowPriceOwner))
                holder->pay(nowPrice, "cash", sellerId != -1 ? sellerId : -2);
            land->changeOwner(nowPriceOwner);
        } else if (sellerId == -1) {
            if (GameData* gd = GameData::current())
                gd->lottery = Game::plusInt(gd->lottery, land->getTotalWorth());
            land->landLost();
        }
    }
    // Runs even when the land or the play could not be found, so the view still closes.
    endGOVSaleEvent();
}

void AuctionView::endGOVSaleEvent() {
    exitView();
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr) return;
    // The event is cleared before control goes back, so the calls below see no event running.
    play->setHappendEvent(_EVENT_NON_);
    if (!play->tempBufferArr().empty())
        play->claimWhoWorksWaitFor(0.5);
    else
        play->conti_go_state_check();
}

// ---- drawing ----

void AuctionView::drawView() {
    const Rect board = drawImage(480, 320, "auction_bg", TextAnchor::MiddleCenter);
    const float bx = board.x, by = board.y;
    const float lx = bx + position_land.x + 50, ly = by + position_land.y;
    drawAtlasPicture(imagenameLandAtlas, imagenameLand, lx, ly, TextAnchor::UpperLeft, imageScale);
    drawAtlasPicture(imagenameBuildAtlas, imagenameBuild, lx + imageScale * position_build.x,
                     ly + imageScale * position_build.y, TextAnchor::UpperLeft, imageScale);
    Label(Rect{bx + 584, by + 60, 177, 164}, message, Color::black(), TextAnchor::UpperCenter);
    BlackBorderLabel(Rect{bx + 820, by + 95, 176, 34}, "$" + basePrice, TextAnchor::MiddleCenter);
    BlackBorderLabel(Rect{bx + 820, by + 191, 176, 34}, "$" + worthPrice, TextAnchor::MiddleCenter);

    if (myTurn) drawImage(bx + 20, by + 262, "auction_t1");
    for (int i = 0; i < 5; ++i) {
        const float x = bx + 160 + 155 * static_cast<float>(i);
        // canRaise accepts only 1 to 3, so pass and give up are let through by number. pressPrice
        // clears myTurn, which makes the remaining buttons dead within the same pass and limits it
        // to one bid.
        const bool live = myTurn && (i == 0 || i == 4 || canRaise(i));
        const Rect cell = drawTintFrameImage(x, by + 276, "auction_btn1", i, 5, 1,
                                             live ? Color::white() : buttonDisabledColor);
        if (live && Button(cell)) pressPrice(i);
    }

    for (int k = 0; k < static_cast<int>(playerInfo.size()); ++k) {
        const AuctionBidder& b = playerInfo[static_cast<std::size_t>(k)];
        const float c = bx + 200 * static_cast<float>(k);
        drawImage(c + 32, by + 370, "auction_m1");
        // The gold frame of the bidder whose turn it is lies over its panel.
        if (k == whosTurn && !settled_) drawImage(c + 32, by + 370, "auction_m3");
        // From AUCTION_PASS on, the state value doubles as the frame number in the picture strip,
        // so the enum's values must match its order.
        if (b.state == AUCTION_NON)
            BlackBorderLabel(Rect{c + 40, by + 380, 180, 40}, "$" + b.pricedStr,
                             TextAnchor::MiddleCenter);
        else
            drawFrameImage(c + 42, by + 370, "auction_btn2", b.state, 4, 1);
        drawImage(c + 54, by + 438,
                  loadImage("player" + std::to_string(b.playerId + 1) + "_1", "charface"), 0, 0.7f,
                  TextAnchor::UpperLeft);
        drawImage(c + 32, by + 562, "auction_m2");
        Label(Rect{c + 80, by + 564, 134, 40}, b.cash, Color::white(), TextAnchor::MiddleRight);
    }
}

}  // namespace game
