// The information board: what it draws and when, its refreshes, the action panel and its
// pop-ups, the cell-choice bar, the walk counter and the back key.

#include "game/dialogs/MainInfoView.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "game/data/DiceItemBoard.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/StockViews.h"
#include "game/shell/BasicView.h"

namespace dialogtest {
namespace {

using game::MainInfoView;

class MainInfoViewTest : public DialogTest {
protected:
    explicit MainInfoViewTest(test::HarnessOptions options = {}) : DialogTest(options) {
        game::Char& c = seat(4);
        c.money = 12345;
        c.bank = 1000000;
        c.currPos = at(3, 2);
        board = &play->addComponent<MainInfoView>();
        frames(1);
    }
    MainInfoView* board = nullptr;
};

TEST_F(MainInfoViewTest, DrawsNothingUntilASeatIsShownAndOnlyInPlay) {
    EXPECT_FALSE(drew("map_board"));
    EXPECT_FALSE(drew("down_money"));
    board->updateCharInfo();
    frames(1);
    EXPECT_TRUE(drew("map_board"));
    EXPECT_TRUE(drew("down_money"));
    EXPECT_NE(test::findLabel(drawn(), "12,345"), nullptr);
    EXPECT_NE(test::findLabel(drawn(), "1,000,000"), nullptr);
    root->nowState = game::MENU;
    frames(1);
    EXPECT_FALSE(drew("map_board"));
}

TEST_F(MainInfoViewTest, TheRootFindsItByItsClassNameAndItTakesTheDiceItems) {
    EXPECT_EQ(root->basic(), board);
    auto* items = h->rt().services().find<game::DiceItemBoard>();
    ASSERT_NE(items, nullptr);
    items->setDiceItems(2, 0);
    EXPECT_EQ(board->diceo, 2);
    EXPECT_EQ(board->dicee, 0);
    board->updateCharInfo();
    frames(1);
    // Owned odd items are a button with their count; no even ones leave the plain picture.
    EXPECT_TRUE(drew("dice_odd_1"));
    EXPECT_NE(test::findLabel(drawn(), "x2"), nullptr);
    EXPECT_TRUE(drew("dice_double_2"));
    EXPECT_FALSE(drew("dice_double_1"));
    ASSERT_TRUE(tapImage("dice_odd_1"));
    EXPECT_TRUE(logged("no online item use for consume TL-DO"));
}

TEST_F(MainInfoViewTest, StockImagesFollowTheSignOfTheSummedGain) {
    struct Case {
        double gain;
        const char* button;
        const char* entry;
    };
    for (const Case& k :
         {Case{300, "info_shares_1", "info_stock_2"}, Case{-0.5, "info_shares_2", "info_stock_3"},
          Case{0, "info_shares", "info_stock_1"}}) {
        EXPECT_STREQ(MainInfoView::stockImageFor(k.gain), k.button) << k.gain;
        EXPECT_STREQ(MainInfoView::listStockImageFor(k.gain), k.entry) << k.gain;
    }
    // A gain of 500 on one stock and a loss of 200 on another: up.
    game::StockSystem& market = game::StockSystem::generateWithMapId(0);
    market.stocks.clear();
    market.stocks.emplace_back(0);
    market.stocks.emplace_back(1);
    market.stocks[0].price = 1500;  // 15.00 a share
    market.stocks[1].price = 800;
    game::Char& c = *fake.current;
    c.ownStocks->emplace_back(0, 100, 10.0f);  // +500
    c.ownStocks->emplace_back(1, 100, 10.0f);  // -200
    board->updateCharInfo();
    EXPECT_EQ(board->stockimage, "info_shares_1");
    EXPECT_EQ(board->lstockimage, "info_stock_2");
    c.ownStocks->clear();
    board->updateCharInfo();
    EXPECT_EQ(board->stockimage, "info_shares");
}

TEST_F(MainInfoViewTest, DateLineAndHolidayColour) {
    board->updateRound();
    // 1 January 2012 is a Sunday.
    EXPECT_EQ(board->gameInfo.rfind("2012/1/1 ", 0), 0u) << board->gameInfo;
    EXPECT_NE(board->gameInfo.find('\n'), std::string::npos);
    EXPECT_EQ(board->gameInfo.back(), '1');  // the price index follows its label directly
    EXPECT_TRUE(board->isHoliday);
    gd->roundCount = 2;
    gd->govPriceIndex = 3;
    board->updateRound();
    EXPECT_FALSE(board->isHoliday);
    EXPECT_EQ(board->gameInfo.back(), '3');

    gd->roundCount = 1;
    board->updateRound();
    board->updateCharInfo();
    board->enableStock = false;  // the turn change does this on a holiday
    frames(1);
    const engine::DrawnLabel* date = test::findLabel(drawn(), board->gameInfo);
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->color.b, 4.0f / 255.0f, 1e-4);
    // The inert stock button cannot be pressed.
    EXPECT_TRUE(tapImage("info_shares"));
    EXPECT_FALSE(board->showStockMenu);
    EXPECT_EQ(fake.landInfoEnds, 0);
}

TEST_F(MainInfoViewTest, StockButtonOpensThePopUpWhileTicketsMayBeBought) {
    board->updateCharInfo();
    frames(1);
    EXPECT_TRUE(drew("info_shares_3"));
    ASSERT_TRUE(tapImage("info_shares"));
    EXPECT_TRUE(board->showStockMenu);
    EXPECT_EQ(fake.landInfoEnds, 1);
    frames(1);
    EXPECT_TRUE(drew("stock_board"));
    // Three tickets bought: straight to the stock list, no mark.
    board->showStockMenu = false;
    fake.current->buyLottoCount = 3;
    frames(1);
    EXPECT_FALSE(drew("info_shares_3"));
    ASSERT_TRUE(tapImage("info_shares"));
    EXPECT_FALSE(board->showStockMenu);
    EXPECT_NE(game::StockListView::delegates(), nullptr);  // the market opens
}

TEST_F(MainInfoViewTest, ThePanelShowsOnlyWhileThePlayerHasControl) {
    board->updateCharInfo();
    frames(1);
    EXPECT_TRUE(drew("info_back_02"));
    EXPECT_NE(test::findLabel(drawn(), "0"), nullptr);  // no card in the hand
    board->closeUserMainBar();
    EXPECT_FALSE(bg->scrollEnabled);
    EXPECT_FALSE(bg->userInteractionEnabled());  // no land or road bubble in others' turns
    frames(1);
    EXPECT_FALSE(drew("info_back_02"));
    EXPECT_FALSE(drew("dice_board"));
    fake.current->cardEventId = 27;
    board->openUserMainBar();
    EXPECT_TRUE(bg->scrollEnabled);
    EXPECT_TRUE(bg->userInteractionEnabled());
    EXPECT_EQ(fake.current->cardEventId, -1);
    frames(1);
    ASSERT_TRUE(tapImage("dice_board"));
    EXPECT_EQ(fake.diceStarts, 1);
    EXPECT_EQ(fake.landInfoEnds, 1);
}

TEST_F(MainInfoViewTest, WalkCounterReadsOneMoreUnlessTheDirectionPromptIsOpen) {
    board->updateCharInfo();
    fake.current->go_state = game::_DO_WALK;
    gd->step = 4;
    frames(1);
    EXPECT_TRUE(drew("work"));
    EXPECT_EQ(board->walkStepsShown(), 5);
    EXPECT_NE(test::findLabel(drawn(), "5"), nullptr);
    game::BasicView::depths["SelectDirView"] = 20;
    EXPECT_EQ(board->walkStepsShown(), 4);
    game::BasicView::depths.erase("SelectDirView");
}

TEST_F(MainInfoViewTest, CollectedCounterSteps) {
    // 25 toward 36: 35, then 36; a target below the shown value is taken at once.
    EXPECT_EQ(MainInfoView::stepCollected(25, 36), 35);
    EXPECT_EQ(MainInfoView::stepCollected(35, 36), 36);
    EXPECT_EQ(MainInfoView::stepCollected(36, 36), 36);
    EXPECT_EQ(MainInfoView::stepCollected(40, 30), 30);
    board->showCollection = true;
    board->collected = 25;
    board->collectTarget = 36;
    h->advance(0.25);
    EXPECT_EQ(board->collected, 36);
}

TEST_F(MainInfoViewTest, CellChoiceOkOnlyWhenUsableCancelAlways) {
    board->updateCharInfo();
    board->closeUserBar();
    board->setShowOX(true);
    board->setEnableO(false);
    frames(1);
    ASSERT_TRUE(tapImage("btn_ok_s"));  // drawn inert
    EXPECT_EQ(fake.selectConfirms, 0);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_EQ(fake.selectEnds, 1);
    EXPECT_TRUE(board->userEnabled);

    board->setShowOX(false);
    EXPECT_TRUE(board->enableO());  // hiding the bar makes its OK usable again
    board->closeUserBar();          // a new cell choice
    board->setShowOX(true);
    frames(1);
    ASSERT_TRUE(tapImage("btn_ok_s"));
    EXPECT_EQ(fake.selectConfirms, 1);
}

TEST_F(MainInfoViewTest, BackKeyTogglesTheSystemMenuOnlyWithControl) {
    board->updateCharInfo();
    board->showStockMenu = true;
    h->back();
    frames(2);
    EXPECT_TRUE(board->showSystemMenu);
    EXPECT_FALSE(board->showStockMenu);
    EXPECT_EQ(fake.landInfoEnds, 1);
    board->closeUserMainBar();
    board->showStockMenu = true;
    h->back();
    frames(2);
    EXPECT_FALSE(board->showSystemMenu);
    EXPECT_FALSE(board->showStockMenu);
    EXPECT_EQ(fake.landInfoEnds, 1);
}

TEST_F(MainInfoViewTest, BackToMenuAsksFirst) {
    board->updateCharInfo();
    board->enableCardDot = false;
    frames(1);
    ASSERT_TRUE(tapImage("info_system"));
    EXPECT_TRUE(board->showSystemMenu);
    frames(1);
    ASSERT_TRUE(tapImage("system_backmenu"));
    EXPECT_FALSE(board->showSystemMenu);
    EXPECT_TRUE(game::BasicView::isShowDialog);
    EXPECT_EQ(root->nowState, game::PLAY);
    // The dialog's "ok" calls backToMenu by name; the menu view is not registered here,
    // so the state stays, but the board's flags come back.
    game::BasicView::closeDialog();
    board->callNow(&MainInfoView::backToMenu);
    EXPECT_TRUE(board->enableCardDot);
    EXPECT_TRUE(board->userEnabled);
    EXPECT_TRUE(logged("setState MENU"));
}

test::HarnessOptions wideScreen() {
    test::HarnessOptions o;
    o.screenWidth = 1400;  // more than twice the height
    o.screenHeight = 640;
    return o;
}

class WideMainInfoViewTest : public MainInfoViewTest {
protected:
    WideMainInfoViewTest() : MainInfoViewTest(wideScreen()) {}
};

TEST_F(WideMainInfoViewTest, TheRightHandElementsKeepToTheRealRightEdge) {
    board->updateCharInfo();
    frames(2);
    EXPECT_FLOAT_EQ(board->rightEdge(), 1400);
    const engine::DrawnImage* panel = test::findImage(drawn(), "info_back_02@2x");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->rect.x + panel->rect.width, 1400);
    // The money bar runs on past the design width with a second copy.
    int bars = 0;
    for (const auto& image : drawn().images)
        if (image.texture.find("down_money") != std::string::npos) ++bars;
    EXPECT_EQ(bars, 2);
}

}  // namespace
}  // namespace dialogtest
