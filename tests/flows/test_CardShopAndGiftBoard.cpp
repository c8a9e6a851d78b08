// The in-play card shop and the log-in gift board on the real app against the loopback
// game server over a real socket: the player signs in through the scripted identity
// provider, the card shop hands cards to a seat's hand at once, sends the visit when it
// closes and takes the pending cards back when the send fails; the gift board opens with
// the server's award, stamps, opens and pops a gift box on the virtual clock, pops the
// extra gift after a video, and its close resumes the login's last step once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../unit/dialogs/DialogFixture.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "backend/standin/ScriptedAdService.h"
#include "engine/core/Scene.h"
#include "engine/net/Reachability.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/online/Activity.h"
#include "game/online/CardShopPending.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/ConsumeCardStoreView.h"
#include "game/shop/GiftView.h"

namespace {

using game::ConsumeCardStoreView;
using game::GameData;
using game::GiftView;
using game::Globals;
using game::LoginData;
using R = test::GameServer;

// The identity the scripted provider signs in with, and the one SignedIn registers on the server,
// so the login finds an existing account with a record.
constexpr const char* kSaid = "said-7301";
// The harness's wall clock: 2026-01-01 08:00 in its UTC+8 zone, as a local stamp.
constexpr long long kLocalNow = 1767254400000;
// In milliseconds, like the stamps it is added to.
constexpr long long kHour = 3'600'000;

// The cards of the shop's list: 26 on sale now, 27 on a sale that has ended, 28 on sale
// now without a sale price, 29 with no token price at all.
std::vector<R::ShopItem> shopItems() {
    // After the window's start and end, the first text is the normal token price and the third the
    // sale's, with "0" for no price. Card 26 thus sells at 400 inside its window, and card 28
    // falls back to 700 although its window is open.
    return {{"C-26", kLocalNow - kHour, kLocalNow + kHour, "800", "0", "400", "0"},
            {"C-27", kLocalNow - 3 * kHour, kLocalNow - kHour, "900", "0", "300", "0"},
            {"C-28", kLocalNow - kHour, kLocalNow + kHour, "700", "0", "0", "0"},
            {"C-29", 0, 0, "0", "0", "0", "0"}};
}

// The game's own gift board; the login has ended once its last step has run or the
// board opened.
struct Device : test::OnlineDevice {
    explicit Device(test::GameServer& server, bool adverts = false)
        : OnlineDevice(server, {.said = kSaid, .adverts = adverts, .loginLastStep = true}) {}
};

// A game in play for the card shop: a human seat (and a computer one) on a stand-in play
// controller, the screen state PLAY.
struct Table {
    // DialogPlay::play is a static pointer to this member, so a Table must stay where it was built
    // and end before the Device does. The tests declare it after the device for that reason.
    dialogtest::FakePlay play;
    game::Char* human = nullptr;
    game::Char* computer = nullptr;
    explicit Table(Device& d) {
        engine::GameObject* object = game::BasicView::playObject();
        human = &game::Char::initWithId(*object, 3, nullptr);
        computer = &game::Char::initWithId(*object, 8, nullptr);
        // Marks the seat as the computer's, so a test can hand it the turn and see the shop refuse
        // to serve it.
        computer->isAI = true;
        play.seats = {human, computer};
        play.current = human;
        game::DialogPlay::play = &play;
        // The screen state is set after the seats and the play pointer, so the frame that follows
        // already sees a complete game.
        game::RootViewController::shareDelegate->nowState = game::PLAY;
        d.h->frames(1);
    }
    // Without this the static pointer would go on pointing at a destroyed play controller while
    // the device is still being torn down.
    ~Table() { game::DialogPlay::play = nullptr; }
};

// The card list reads as card@count: two of card 26 and one of card 27. The 1000 tokens are enough
// for one purchase at 700 and not for a second, which the visit test relies on.
const std::map<std::string, std::string> kRecord = {
    {"token", "1000"}, {"coin", "10000"}, {"consumercard", "26@2,27@1"}, {"tools", "DO@1"}};

// The server's clock is set to the same moment as the harness's, so both sides judge the sale
// windows alike. Of the awards the first is the one pending at the first login; the advert's gift
// holds two gifts split by a comma.
void stock(test::GameServer& server) {
    server.setShopItems(shopItems());
    server.setServerNow(kLocalNow);
    server.setDailyAwards({"R-ax1", "TL-DOx1", "C-26x2", "Rx1000", "TL-DEx1", "M-3x1", "Rx500"});
    server.setDailyAdGift("Rx300,TL-DOx2");
}

// The stocked server with the player's account, and a device booted against it.
struct SignedIn {
    // The member order matters: the device is declared last and so destroyed first, while the
    // server is still there. It is held by pointer because it may be built only after the server
    // has been stocked and the account added.
    test::GameServer server;
    std::string sid;
    std::unique_ptr<Device> d;
    explicit SignedIn(bool adverts = false) {
        stock(server);
        sid = server.addAccount(kSaid, kRecord);
        d = std::make_unique<Device>(server, adverts);
    }
    // Until the login has ended, then closes the gift board it opened.
    ::testing::AssertionResult boardClosed() {
        // Returns a result rather than asserting, so that the calling test can stop with the
        // reason. The board is closed without its animation, and two frames let the closing take
        // effect before a game is set up over it.
        if (!d->loginEnded()) return ::testing::AssertionFailure() << d->h->failure();
        if (GiftView::delegates() == nullptr)
            return ::testing::AssertionFailure() << "the login opened no gift board";
        GiftView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
        d->h->frames(2);
        return ::testing::AssertionSuccess();
    }
};

// The reference is to the shop's shared instance. A new visit calls this again instead of reusing
// the reference from the last one.
ConsumeCardStoreView& openShop(Device& d) {
    ConsumeCardStoreView::create();
    d.h->advance(0.5);  // past the zoom
    return *ConsumeCardStoreView::delegates();
}

// The shop selects by position in the sale list, while the tests think in card numbers. Looking
// the position up keeps them independent of the list's order; a card not for sale gives -1.
int indexOf(int card) {
    const auto cards = game::MyAppStore::getCardsForSale();
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i] == card) return static_cast<int>(i);
    return -1;
}

TEST(CardShop, PricesUseTheSalePriceOnlyInsideItsWindowAndNeverFallToZero) {
    SignedIn s;
    ASSERT_TRUE(s.d->loginEnded()) << s.d->h->failure();
    // The prices below come from the server's list, so the test stops here if the login failed or
    // the list never arrived; otherwise the table's prices would be compared against the sale's.
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    ASSERT_TRUE(Globals::shoplist);
    struct Case {
        int card;
        int price;
        const char* why;
    };
    // Traced for card 27: its window closed an hour before now, so the sale price of 300 is passed
    // over for 900. Card 29 is in the list with every price at 0, and card 30 is missing from it;
    // both take the built-in table's price, so no card is given away for nothing.
    for (const Case& c : {Case{26, 400, "inside the window: the sale price"},
                          Case{27, 900, "the window has ended: the normal price"},
                          Case{28, 700, "no sale price: the normal price"},
                          Case{29, game::Constants::_CCARD_PRICE_[29], "no price: the table's"},
                          Case{30, game::Constants::_CCARD_PRICE_[30], "not in the list"}}) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ConsumeCardStoreView::cardTokenPrice(c.card), c.price);
    }
    // The window's edges, in whole seconds.
    EXPECT_FALSE(ConsumeCardStoreView::saleOn("C-26", kLocalNow - kHour - 1000));
    // The results fit a distance cut to whole seconds. At 999 ms before the start it counts as 0
    // and the sale is on, at 1000 ms it is 1 and still off. At the end, 1000 ms left counts as 1
    // and the sale is on, while 999 ms counts as 0 and it is over.
    EXPECT_TRUE(ConsumeCardStoreView::saleOn("C-26", kLocalNow - kHour - 999));
    EXPECT_TRUE(ConsumeCardStoreView::saleOn("C-26", kLocalNow + kHour - 1000));
    EXPECT_FALSE(ConsumeCardStoreView::saleOn("C-26", kLocalNow + kHour - 999));
}

TEST(CardShop, AVisitHandsCardsOverAtOnceAndSendsThemWhenTheShopCloses) {
    SignedIn s;
    Device& d = *s.d;
    ASSERT_TRUE(s.boardClosed());
    Table t(d);
    ConsumeCardStoreView& shop = openShop(d);
    EXPECT_EQ(GameData::ownedToken, 1000);
    EXPECT_EQ(GameData::ownedCards[26], 2);
    EXPECT_TRUE(d.drew("scard_bg"));
    EXPECT_TRUE(d.drew("scard_buy1")) << "card 26 is in stock: the take button";
    // The mark against which the open shop is checked: taking and buying cards changes the hand
    // and the local counts, but must not post anything before the shop closes.
    const std::size_t posts = s.server.posts().size();

    // Take card 26 from stock, buy card 28 at 700 tokens.
    shop.selectCell(indexOf(26));
    // A card in stock is used up before tokens are spent: the owned count drops from 2 to 1 and
    // the visit's cost stays 0.
    shop.pressBilling_Token();
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26}));
    EXPECT_EQ(GameData::ownedCards[26], 1);
    EXPECT_EQ(shop.cost, 0);
    shop.selectCell(indexOf(28));
    EXPECT_EQ(shop.select_card_token, 700);
    shop.pressBilling_Token();
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26, 28}));
    EXPECT_EQ(shop.cost, 700);
    // The cost is kept for the visit and taken off the balance for display: 1000 - 700 = 300,
    // which is less than the 700 that another card 28 would cost.
    EXPECT_EQ(shop.tokensLeft(), 300);
    EXPECT_FALSE(shop.buyEnabled()) << "300 tokens left: 28 cannot be bought again";
    shop.pressBilling_Token();
    EXPECT_EQ(t.human->allCards.size(), 2u) << "a tap that still arrives only clicks";
    shop.selectCell(indexOf(26));
    EXPECT_TRUE(shop.buyEnabled()) << "a card in stock can still be taken";
    // The list of cards handed over but not yet confirmed by the server. It is an optional: no
    // value means that nothing is waiting, which the close and the rollback both rely on.
    ASSERT_TRUE(ConsumeCardStoreView::_ccstore);
    EXPECT_EQ(*ConsumeCardStoreView::_ccstore, (std::vector<int>{26, 28}));
    d.h->advance(1);
    EXPECT_EQ(s.server.posts().size(), posts) << "nothing goes out while the shop is open";

    // Closing sends the use, then the purchase; both are confirmed.
    shop.pressClose();
    EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("shopping_success"));
    EXPECT_EQ(s.server.count("consumeItem"), 1u);
    EXPECT_EQ(s.server.count("buyItem"), 1u);
    EXPECT_FALSE(ConsumeCardStoreView::_ccstore) << "every card confirmed, the list is done";
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26, 28})) << "confirmed cards stay";
    // The balance was still a local sum while the shop was open. After the purchase is confirmed
    // it is the one the server keeps, and the account's record there holds the same 300.
    EXPECT_EQ(GameData::ownedToken, 300) << "the server's balance";
    EXPECT_EQ(s.server.accounts().at(s.sid).record.at("token"), "300");

    // A confirmation of a card that is not pending changes nothing.
    ASSERT_TRUE(ConsumeCardStoreView::addToTempBag(21));
    ConsumeCardStoreView::removeToTempBag(30);
    EXPECT_EQ(ConsumeCardStoreView::_ccstore.value_or(std::vector<int>{}), (std::vector<int>{21}));
    // Taking a card off the pending list is a confirmation and not an undo, so card 21 stays in
    // the hand, as the next check shows.
    ConsumeCardStoreView::removeToTempBag(21);
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26, 28, 21}));

    // A visit with nothing bought sends nothing.
    const std::size_t before = s.server.posts().size();
    openShop(d).pressClose();
    // Leaves time for a late request to show up, so that an unchanged count really means that an
    // empty visit stays silent.
    d.h->advance(3);
    EXPECT_EQ(s.server.posts().size(), before);
}

TEST(CardShop, WhenTheSendFailsOnlyThePendingCopiesLeaveTheHand) {
    SignedIn s;
    Device& d = *s.d;
    ASSERT_TRUE(s.boardClosed());
    Table t(d);
    // The hand already holds a 26 and a 27 that were not taken in this visit. The same two cards
    // are then taken from stock, so the rollback has to tell old copies from pending ones.
    t.human->allCards = {26, 5, 27};
    ConsumeCardStoreView& shop = openShop(d);
    // Several failures are queued so that repeated attempts fail as well and the send as a whole
    // is given up.
    for (int i = 0; i < 3; ++i) s.server.script("consumeItem", R::status(500));
    shop.selectCell(indexOf(26));
    shop.pressBilling_Token();  // from stock
    shop.selectCell(indexOf(27));
    shop.pressBilling_Token();  // from stock
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26, 5, 27, 26, 27}));
    shop.pressClose();
    ASSERT_TRUE(d.pumpUntil([&] { return !ConsumeCardStoreView::_ccstore.has_value(); }))
        << "rolled back";
    ASSERT_TRUE(d.boxClosed());
    // The copies are removed from the back of the hand: 26, 5, 27, 26, 27 becomes 26, 5, 27.
    // Removing the first match instead would leave 5, 26, 27 and disturb the order the player had.
    EXPECT_EQ(t.human->allCards, (std::vector<int>{26, 5, 27})) << "the later copies went";
    // Both cards came from stock, so there was no purchase to send.
    EXPECT_EQ(s.server.count("buyItem"), 0u);
    EXPECT_FALSE(ConsumeCardStoreView::clearUnUploadTempBag()) << "no list: nothing to undo";

    // The only card of the hand, pending: it goes.
    t.human->allCards.clear();
    ConsumeCardStoreView::addToTempBag(21);
    // The smallest case: the pending card is the whole hand, so the rollback has to leave it
    // empty. It reports true because there was a list to undo, where the call above without one
    // gave false.
    EXPECT_TRUE(game::CardShopPending::rollback());
    EXPECT_TRUE(t.human->allCards.empty());
}

// One shop and one table serve all the blocks, with card 26 selected throughout. Each block
// therefore puts back the turn, sign-in, network or screen state it changed; otherwise a later
// refusal could come from the wrong cause.
TEST(CardShop, RefusalsChangeNothing) {
    SignedIn s;
    Device& d = *s.d;
    ASSERT_TRUE(s.boardClosed());
    Table t(d);
    ConsumeCardStoreView& shop = openShop(d);
    shop.selectCell(indexOf(26));
    {
        SCOPED_TRACE("a full hand");
        t.human->allCards.assign(20, 5);
        shop.pressBilling_Token();
        EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("cantbuy_card_max"));
        EXPECT_EQ(t.human->allCards.size(), 20u);
        EXPECT_EQ(GameData::ownedCards[26], 2);
        // The limit of 20 is also kept by addToTempBag itself, so a caller that skips the button's
        // check cannot overfill the hand.
        EXPECT_FALSE(ConsumeCardStoreView::addToTempBag(26)) << "never past the limit";
        EXPECT_EQ(t.human->allCards.size(), 20u);
    }
    {
        SCOPED_TRACE("19 cards: one more fits");
        t.human->allCards.assign(19, 5);
        shop.pressBilling_Token();
        EXPECT_EQ(t.human->allCards.size(), 20u);
        EXPECT_EQ(GameData::ownedCards[26], 1);
        t.human->allCards.clear();
        // The hand and the pending list are emptied by hand after the one purchase that goes
        // through, so the following blocks can expect an empty hand. The stock is not restored:
        // one card 26 is left, as the offline block expects.
        ConsumeCardStoreView::_ccstore.reset();
    }
    {
        SCOPED_TRACE("a computer seat's turn");
        t.play.current = t.computer;
        shop.pressBilling_Token();
        EXPECT_TRUE(t.computer->allCards.empty());
        // On a computer's turn the tap is ignored without a message, unlike the full hand, the
        // missing sign-in and the missing network, which each put up a box.
        EXPECT_FALSE(d.boxUp());
        t.play.current = t.human;
    }
    {
        SCOPED_TRACE("signed out");
        LoginData::SIDUpDownloadable = false;
        shop.pressBilling_Token();
        EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("please_loginfb"));
        EXPECT_TRUE(t.human->allCards.empty());
        LoginData::SIDUpDownloadable = true;
    }
    {
        SCOPED_TRACE("offline");
        auto& reach = d.h->rt().services().get<engine::Reachability>();
        // Switches the running service instead of replacing it, so the same object can be set back
        // to Auto at the end of the block.
        reach.setMode(engine::ReachabilityMode::ForceOffline);
        const std::size_t sent = s.server.posts().size();
        shop.pressBilling_Token();
        EXPECT_EQ(d.okBox().value_or(""),
                  game::SYSTEM_MSG::msgType(game::_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
        EXPECT_TRUE(t.human->allCards.empty());
        EXPECT_EQ(GameData::ownedCards[26], 1);
        EXPECT_EQ(s.server.posts().size(), sent) << "nothing is sent";
        reach.setMode(engine::ReachabilityMode::Auto);
    }
    {
        SCOPED_TRACE("not in play");
        game::RootViewController::shareDelegate->nowState = game::MENU;
        shop.pressBilling_Token();
        EXPECT_TRUE(t.human->allCards.empty());
        game::RootViewController::shareDelegate->nowState = game::PLAY;
    }
    EXPECT_FALSE(ConsumeCardStoreView::_ccstore.has_value());
    // The card taken at 19 was paid from stock, so after all the refusals the visit has still cost
    // nothing.
    EXPECT_EQ(shop.cost, 0);
}

TEST(GiftBoard, ABoxStampsOpensAndPopsOnTheClockAndItsCloseResumesTheLoginOnce) {
    SignedIn s;
    Device& d = *s.d;
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    GiftView* board = GiftView::delegates();
    ASSERT_NE(board, nullptr) << "the first login of the day opens the board";
    ASSERT_EQ(board->daily_giftid.value_or(""), "R-ax1");
    // partIII() counts how often the login's last step has run. It stays at 0 while the board is
    // open and goes to 1 when the board closes.
    EXPECT_EQ(d.partIII(), 0u) << "the last step waits for the board";
    // The stages, from the opening (measured from now: the board opened at most a frame
    // ago).
    struct Stage {
        double at;
        int state, box;
    };
    // advance() takes a span, while the stages are given as times since the opening, so t keeps
    // the last one: the first steps are 0.4, 0.3 and 0.25 seconds. The samples lie between the
    // changes, which leaves room for the frame by which the opening may be off.
    double t = 0;
    for (const Stage& st :
         {Stage{0.4, -1, 0}, Stage{0.7, 0, 0}, Stage{0.95, 0, 0}, Stage{1.1, 1, 1},
          Stage{1.5, 1, 3}, Stage{1.75, 1, 4}, Stage{2.05, 2, 4}, Stage{2.3, 3, 4}}) {
        d.h->advance(st.at - t);
        t = st.at;
        SCOPED_TRACE(st.at);
        EXPECT_EQ(board->ani_state, st.state);
        EXPECT_EQ(board->ani_box, st.box);
    }
    EXPECT_FLOAT_EQ(board->ani_scale, 1.0f);
    EXPECT_TRUE(d.drew("loginPrize_gift_a_4"));
    EXPECT_TRUE(d.drew("loginPrize_effect2"));
    EXPECT_FALSE(d.drew("btn_ad")) << "no advert before the claim";
    // A tap anywhere claims it; the close and advert buttons show.
    d.h->tap(20, 600);
    // The tap claims the gift, which empties daily_giftid and raises ad_btn_flag; the frames in
    // between let the new buttons be drawn before they are looked for.
    d.h->frames(3);
    EXPECT_EQ(board->ad_btn_flag, 1);
    EXPECT_FALSE(board->daily_giftid);
    EXPECT_TRUE(d.drew("btn_ad"));
    EXPECT_TRUE(d.drew("loginPrize_check"));
    ASSERT_TRUE(d.tapImage("achievements_x"));
    d.h->advance(1);
    // The board pointer must not be used from here on. The test asks delegates() again, which is
    // null once the board is gone.
    EXPECT_EQ(GiftView::delegates(), nullptr) << "closing destroys the board";
    EXPECT_EQ(d.partIII(), 1u);
    // Resuming a second time stands for any later pause that ends. The last step must not run
    // again, or the login would be finished twice.
    game::RootViewController::shareDelegate->contiPause();
    d.h->advance(2);
    EXPECT_EQ(d.partIII(), 1u) << "once, and only once";
}

TEST(GiftBoard, AfterAVideoTheExtraGiftPopsAndATapClosesTheBoard) {
    SignedIn s(true);
    Device& d = *s.d;
    ASSERT_NE(d.ads, nullptr);
    // The video and its outcome are scripted before loginEnded() runs the app, so the board finds
    // an advert to load when it opens.
    d.ads->setAvailable(true);
    d.ads->setShowOutcome(engine::AdFormat::RewardedVideo,
                          backend::ScriptedAdService::ShowOutcome::ClosesWithReward);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    GiftView* board = GiftView::delegates();
    ASSERT_NE(board, nullptr);
    // Past the last stage, which the clock test finds reached at 2.3 seconds, so the claim does
    // not fall into the box's animation.
    d.h->advance(3);
    board->claim();
    d.h->frames(2);
    ASSERT_TRUE(board->rewardedAd) << "the board loaded its video";
    ASSERT_TRUE(d.tapImage("btn_ad"));
    ASSERT_TRUE(d.pumpUntil([&] { return board->rewardAd_giftid.has_value(); }));
    EXPECT_EQ(s.server.count("getDailyAdReward"), 1u);
    EXPECT_EQ(*board->rewardAd_giftid, "Rx300,TL-DOx2");
    // The message box that follows the video has to be gone first, or the tap further down would
    // not reach the board.
    ASSERT_TRUE(d.boxClosed());
    d.h->frames(2);
    // The gift text is split at the comma and each part gets its picture: the coins for Rx300 and
    // the odd dice for TL-DOx2, whose count of 2 is shown on a plate.
    EXPECT_TRUE(d.drew("loginPrize_coin"));
    EXPECT_TRUE(d.drew("loginPrize_dice_odd"));
    EXPECT_TRUE(d.drew("loginPrize_subtitle")) << "the count of 2 has its plate";
    // With the extra gift on show a tap anywhere closes the board, where the first tap in the
    // clock test claimed the day's gift and left the board open.
    d.h->tap(20, 600);
    d.h->advance(1);
    EXPECT_EQ(GiftView::delegates(), nullptr);
    EXPECT_EQ(d.partIII(), 1u);
}

TEST(GiftBoard, OtherGiftsAreClaimedWithTheButtonAndNothingPendingShowsOnlyTheClose) {
    SignedIn s;
    // Replaces the stocked awards after the device was built but before loginEnded() runs the
    // login, so the board gets this list. The first award is no box, and the last has a box letter
    // for which nothing is drawn.
    s.server.setDailyAwards({"TL-DOx1", "C-26x2", "Rx1000", "TL-DEx1", "M-3x1", "Rx500", "R-zx1"});
    Device& d = *s.d;
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    GiftView* board = GiftView::delegates();
    ASSERT_NE(board, nullptr);
    d.h->advance(3);
    EXPECT_EQ(board->ani_state, 3) << "the timers run on every opening";
    // The stage counter runs to its end although no box is shown, so ani_state alone does not tell
    // that something was animated; the width of 0 does.
    EXPECT_EQ(board->imgGiftBoard.width, 0.0f) << "but nothing animates without a box";
    EXPECT_TRUE(d.drew("loginPrize_dice_odd"));
    EXPECT_TRUE(d.drew("loginPrize_btn2")) << "the later days";
    EXPECT_FALSE(d.drew("loginPrize_gift_z")) << "a box letter without pictures";
    EXPECT_FALSE(d.drew("achievements_x")) << "no close before the claim";
    ASSERT_TRUE(d.tapImage("loginPrize_btn1"));
    // Claiming with the button leads to the same state as the tap on a box: the flag is raised and
    // the close button appears, so the board cannot be left with the gift unclaimed.
    EXPECT_EQ(board->ad_btn_flag, 1);
    EXPECT_TRUE(d.drew("achievements_x"));
    ASSERT_TRUE(d.tapImage("achievements_x"));
    d.h->advance(1);
    EXPECT_EQ(d.partIII(), 1u);

    // Opened again with nothing pending: the close only.
    GiftView::create("");
    d.h->advance(1);
    ASSERT_NE(GiftView::delegates(), nullptr);
    EXPECT_TRUE(d.drew("achievements_x"));
    EXPECT_FALSE(d.drew("btn_ad"));
    EXPECT_FALSE(d.drew("loginPrize_btn1"));
    // Opening the board again outside a login must not run the login's last step once more, so the
    // count stays at the 1 from the first close.
    EXPECT_EQ(d.partIII(), 1u);
}

}  // namespace
