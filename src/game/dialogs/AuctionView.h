#pragma once
// AuctionView: one land auctioned to the seats in play, humans and computer seats bidding in
// turn on the same screen. It opens when a seat plays a sale card on another seat's land
// (the card's user sells and takes the price) or when the government sells a land (the price
// goes to the bank; an unsold land is lost to everyone and its worth goes to the lottery
// jackpot). The standing price starts at half the land's worth; a bidder passes, raises by
// 1000, 100 or 50, or gives up. A full round with no raise runs the "going" lines, and the
// land goes to the holder of the standing price, or to nobody.
//
// A computer bidder's bid comes from the computer player after 1.2 s; a human bidder has
// 3.6 s, after which the turn passes by itself. The buttons are locked on a computer's turn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite/Atlas.h"
#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

class BuildData;
class Char;

enum AUCTION_STATE : int {
    AUCTION_NON = -1,     // in the bidding
    AUCTION_PASS = 0,     // passed last time, still in
    AUCTION_GIVEUP = 1,   // out
    AUCTION_SALER = 2,    // the seller, never bids
    AUCTION_NOMONEY = 3,  // out for lack of cash
};

// One seat taking part.
struct AuctionBidder {
    int playerId = -1;
    std::string cash;             // its cash at opening, with separators
    std::string pricedStr = "0";  // its last bid, with separators
    int priced = 0;               // its last bid
    int state = AUCTION_NON;      // AUCTION_STATE
    bool isIn() const { return state == AUCTION_NON || state == AUCTION_PASS; }
};

class AuctionView : public BasicView {
    ENGINE_BEHAVIOUR(AuctionView, BasicView)

public:
    static constexpr double kSpeakStep = 2.4;  // lines that move on by themselves
    static constexpr double kAiThink = 1.2;    // a computer bidder's thinking time
    static constexpr double kHumanTurn = 3.6;  // a human bidder's turn
    static constexpr double kAfterBid = 0.5;   // the next turn after a bid
    static constexpr double kSettle = 1.2;     // the settlement after the closing line

    static AuctionView* _staticView;  // the one instance while it exists
    static AuctionView* delegates() { return _staticView; }

    static void create(BuildData& builddata);
    void expireView(BuildData& builddata);

    // 0 pass, 1 raise by 1000, 2 by 100, 3 by 50, 4 give up: the bidder whose turn it is.
    void pressPrice(int i);
    void aiThink();
    void nextTurn();
    void endPrice();
    void endGOVSaleEvent();
    void nextSpeak();
    void setSpeakIdx(int i);
    void setPriceImage(int playerIndex, int state);

    BuildData* builddata() const;  // the land (at the cell read at opening), or null
    // The bidder whose turn it is, or null before the first turn.
    AuctionBidder* currentBidder();
    // A raise by step i (1..3) is open to the bidder whose turn it is: it can pay the
    // raised price.
    bool canRaise(int i);

    std::vector<AuctionBidder> playerInfo;  // in the game's turn order
    int nowPrice = 0;
    int nowPriceOwner = -1;  // the seat holding the standing price, -1 none
    int whosTurn = -1;       // index into playerInfo; -1 before the first turn
    int runCount = 0;        // turns since the last raise
    bool myTurn = false;     // a human bidder's turn runs: the price buttons are live
    int sellerId = -1;       // the card's user, -1 in a government sale
    std::string basePrice;   // half the land's worth, with separators
    std::string worthPrice;  // its worth, with separators
    int speakIndex = 0;
    std::string message;
    std::string imagenameLand;
    std::string imagenameBuild;
    engine::AtlasPtr imagenameLandAtlas;
    engine::AtlasPtr imagenameBuildAtlas;
    CGPoint position_build;
    CGPoint position_land{440, 148};
    float imageScale = 0.8f;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void choosePictures(const BuildData& land);
    void closeBidding();  // the closing lines' locks and the settlement's timer
    Char* seatOf(const AuctionBidder& bidder) const;
    std::string holderName() const;

    CGPoint landCell_;
    bool settled_ = false;
};

}  // namespace game
