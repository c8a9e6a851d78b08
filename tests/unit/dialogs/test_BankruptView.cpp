// The bankruptcy show and where the game goes after it.

#include "FakeDialogPlay_b.h"
#include "game/dialogs/BankruptView.h"
#include "game/dialogs/DialogFlow.h"

namespace bankdialogtest {
namespace {

using game::BankruptView;

// Checks how voice clip and folder names are built from a character id, then runs the bankruptcy
// show on the clock to see what it does to the seat and the game. Letters run on after z, so 41
// gives "ap" (41 - 26 = 15, the letter p), while folders count from 1. Where the game goes depends
// on who is left: the menu without a human, the next turn with one seat, the walk otherwise.
TEST(VoiceClips, LettersFollowTheCharacterId) {
    const std::pair<int, const char*> cases[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {41, "ap"}};
    for (const auto& [id, letters] : cases) EXPECT_EQ(game::dialogflow::voiceLetters(id), letters);
    EXPECT_EQ(game::dialogflow::voiceClip(26, "69a"), "Y-1aa69a");
    EXPECT_EQ(game::dialogflow::voiceFolder(0), "speaking/char01/");
    EXPECT_EQ(game::dialogflow::voiceFolder(41), "speaking/char42/");
}

class BankruptTest : public DialogTest {};

TEST_F(BankruptTest, TheShowRunsFourPointEightSecondsThenTheSeatLeaves) {
    game::Char& me = seat(1);
    seat(5, true);
    seat(6, true);
    me.money = 300;
    BankruptView::create();
    BankruptView& v = *BankruptView::delegates();
    EXPECT_EQ(musics("bankruptcy"), 1u);
    h.advance(0.55);
    EXPECT_EQ(v.breakState, 1);
    h.advance(1.3);
    EXPECT_EQ(v.breakState, 3);
    // The clip carries the letter of character 1, which is b.
    EXPECT_EQ(effects("Y-1b69a"), 1u);
    h.frames(1);
    EXPECT_NE(test::findImage(drawn(), "player2_4@2x.png"), nullptr);
    EXPECT_NE(test::findImage(drawn(), "board_player2@2x.png"), nullptr);
    EXPECT_NE(me.char_state, game::DIED);
    // With the earlier waits this comes to about 4.95 seconds, just past the end at 4.8; the seat
    // must not be marked dead or lose its cash before then.
    h.advance(3.1);
    EXPECT_EQ(me.char_state, game::DIED);
    EXPECT_EQ(me.money, 0);
}

TEST_F(BankruptTest, TheLastHumanGoingBankruptReturnsToTheMenu) {
    seat(1);
    seat(5, true);
    seat(6, true);
    gd->contiGameId = 0;
    BankruptView::create();
    // Two computer seats could still play on, but without a human the saved game id is reset and
    // the menu opens.
    h.advance(5);
    EXPECT_EQ(gd->contiGameId, -1);
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_EQ(vp->nextTurns, 0);
    EXPECT_EQ(logCount("goOnMove"), 0u);
}

TEST_F(BankruptTest, OneSeatLeftGoesToTheNextTurnWhichFindsTheWinner) {
    seat(1);
    seat(5, true);
    // This is an index into the seats in the order they were added, so the human at index 0
    // survives.
    vp->current = 1;  // the computer seat goes bankrupt
    BankruptView::create();
    h.advance(5);
    EXPECT_EQ(vp->nextTurns, 1);
    EXPECT_EQ(root->nowState, game::PLAY);
}

TEST_F(BankruptTest, WithThreeSeatsLeftTheWalkResumes) {
    seat(1);
    seat(2);
    seat(5, true);
    seat(6, true);
    vp->current = 2;
    BankruptView::create();
    h.advance(5);
    // Three survivors mean no winner to look for, so the walk resumes and no new turn starts.
    EXPECT_EQ(vp->nextTurns, 0);
    EXPECT_EQ(logCount("goOnMove"), 1u);
    EXPECT_EQ(root->nowState, game::PLAY);
}

}  // namespace
}  // namespace bankdialogtest
