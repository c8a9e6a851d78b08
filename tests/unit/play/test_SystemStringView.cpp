// The message board: how long each kind of line shows on the virtual clock, the fields it
// keeps, the card strip's scroll, the voice clip of a line, the face and frame choices,
// what a pass draws, and the mood classifier.

#include <cmath>

#include "ContractHook.h"
#include "Drawn.h"
#include "PlayBoardFixture.h"
#include "Textures.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/SYSTEM_MSG.h"

namespace playboardtest {
namespace {

using game::SystemStringView;

// ---- timing ---------------------------------------------------------------------------------

struct TimingCase {
    // Goes only into the failure messages, to tell which row of the table failed.
    const char* what;
    // Handed to startSystemBoardEvent in this order. An entry spoken by a seat is the speaker's id
    // times 100 plus the line's own number, and a speaker of -1 means that nobody speaks it.
    int family, entry, speaker;
    std::vector<std::string> values;
    double seconds;  // from the opening to the dispatcher
};

// The value-parameterized form of the board fixture: each TimingCase runs as its own test with a
// new fixture, so no clock time or dispatch count carries over between rows.
class BoardTiming : public PlayBoardTest, public ::testing::WithParamInterface<TimingCase> {};

// Brackets the closing from both sides. The dispatch count must still be 0 at 0.05 s before the
// expected time, then the line must close within the next 0.2 s, and the elapsed time is compared
// at the end.
TEST_P(BoardTiming, ClosesAfterItsTimeOnTheGameClock) {
    const TimingCase& c = GetParam();
    // The card-use and hidden character rows are spoken by character 38, so that seat has to exist
    // before the line opens. The rows with speaker -1 do not need it.
    seat(38);
    // Read before the opening, so that the measured time covers the whole showing.
    const double start = h.rt().clock().seconds();
    play.startSystemBoardEvent(c.family, c.entry, c.speaker, -1, c.values);
    EXPECT_TRUE(h.rt().hasPending());  // the showing board keeps the game busy
    // Not a frame before its time...
    h.advance(c.seconds - 0.05);
    EXPECT_EQ(dispatches(), 0u) << c.what;
    // ...and within a few frames after it.
    ASSERT_TRUE(closeShown(0.2)) << c.what;
    // Tighter than the 0.2 s that closeShown may take: a line of 1.56 s has to close between 1.51
    // s and 1.61 s.
    EXPECT_NEAR(h.rt().clock().seconds() - start, c.seconds, 0.05) << c.what;
}

// A strip adds 0.6 s for each card to the 1.56 s of a plain line, so one card takes 2.16 s and
// three take 3.36 s. The card-use entry 3805 is speaker 38's line for card 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, BoardTiming,
    ::testing::Values(
        TimingCase{
            "a plain line", game::_SYS_TEXT_STR_, game::_SYS_STR_BUILD_DEVELOP_ING_, -1, {}, 1.56},
        TimingCase{"a card-use line", game::_SYS_TEXT_USE_CARD_WORD_, 3800 + 5, 38, {}, 2.56},
        TimingCase{"a hidden character's line", game::_SYS_TEXT_HIDING_WORD_, 3800, 38, {}, 3.96},
        TimingCase{"a strip of one card",
                   game::_SYS_TEXT_STR_,
                   game::_SYS_STR_GET_CARDS_,
                   -1,
                   {"4"},
                   0.6 + 1.56},
        TimingCase{"a strip of three cards",
                   game::_SYS_TEXT_STR_,
                   game::_SYS_STR_GET_CARDS_,
                   -1,
                   {"4", "9", "12"},
                   3 * 0.6 + 1.56}));

// Each step moves the strip by the width of one card, 126, to the left. Three cards are 378 wide
// and the window shows one, so the scroll has to stop at -(378 - 126) = -252.
TEST_F(PlayBoardTest, TheStripMovesOneCardEachStepUntilTheLastIsInTheWindow) {
    play.startSystemBoardEvent(game::_SYS_TEXT_STR_, game::_SYS_STR_LOST_CARDS_, -1, -1,
                               {"1", "2", "3"});
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->scrollPosition.x, 0);
    // The extra 0.02 s puts the check just past the step at 0.6 s. The later advances of 0.6 s
    // keep that margin, so the checks fall at 0.62, 1.22 and 1.82 s.
    h.advance(0.62);
    EXPECT_EQ(board()->scrollPosition.x, -126);
    h.advance(0.6);
    EXPECT_EQ(board()->scrollPosition.x, -252);
    h.advance(0.6);
    EXPECT_EQ(board()->scrollPosition.x, -252);  // the last card stands; the line's time runs
    EXPECT_EQ(board()->cardContent.x, 3 * 126);  // set by the draws
}

// First checks what the board stores for one line, then opens a second line while the first is
// still showing. The board object is reused, and only the second line may reach the dispatcher.
TEST_F(PlayBoardTest, TheBoardKeepsTheLineAndANewOpeningReplacesIt) {
    seat(5);
    play.startSystemBoardEvent(game::_SYS_TEXT_EVENT_WORD_, 512, 5, 7, {"x"});
    SystemStringView* b = board();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->eventId, 38);
    // The board keeps the entry twice: strid as it was passed, 512, and strId as the remainder
    // within the speaker's hundred, 512 - 5 * 100 = 12.
    EXPECT_EQ(b->strid, 512);
    EXPECT_EQ(b->strId, 12);
    EXPECT_EQ(b->charId, 5);
    EXPECT_EQ(b->spcId, 7);
    EXPECT_EQ(b->constArrs, std::vector<std::string>{"x"});
    EXPECT_FALSE(b->isUIView);
    EXPECT_EQ(b->defaultTransition, game::BasicView::Transition::None);
    EXPECT_TRUE(h.log().contains("startSystemBoardEvent-- 0 - int eventId = 38"));

    // A second line a second later: the same board, one closing, 1.56 s after the second.
    h.advance(1.0);
    // This overload takes no spcId. The 7 left by the first line must not survive, so the field
    // has to fall back to -1.
    play.startSystemBoardEvent(game::_SYS_TEXT_STR_, game::_SYS_STR_BUILD_DEVELOP_ING_, -1, {});
    EXPECT_EQ(board(), b);
    EXPECT_EQ(b->eventId, 10);
    EXPECT_EQ(b->spcId, -1);  // the short form
    // One second after the second opening is still short of its 1.56 s, so nothing has been
    // dispatched. The next second passes that time, and a count of exactly 1 shows that the
    // replaced line gets no closing of its own.
    h.advance(1.0);
    EXPECT_EQ(dispatches(), 0u);
    h.advance(1.0);
    EXPECT_EQ(dispatches(), 1u);
    EXPECT_TRUE(h.log().contains("endOfSystemBoard eventId=10 strId=29"));
    EXPECT_FALSE(b->enabled());  // closed by the dispatcher
}

// The delay of 0.8 s is checked from both sides, at 0.7 s and at 0.9 s. The wait already counts as
// pending work although no board exists yet, so the game does not look idle in the meantime.
TEST_F(PlayBoardTest, WaitForSystemBoardOpensTheLineAfterTheDelay) {
    play.waitForSystemBoard(0.8, game::_SYS_TEXT_STR_, game::_SYS_STR_BUILD_DEVELOP_ING_, -1, -1,
                            {});
    EXPECT_TRUE(h.rt().hasPending());
    h.advance(0.7);
    EXPECT_EQ(board(), nullptr);
    h.advance(0.2);
    ASSERT_NE(board(), nullptr);
    // The entry is below 100, so the reduction to the speaker's hundred leaves it as it was
    // passed.
    EXPECT_EQ(board()->strId, game::_SYS_STR_BUILD_DEVELOP_ING_);
}

// ---- the line's rules ---------------------------------------------------------------------

struct ClipCase {
    // One lookup and the clip name it must give. The awake flag is an input of its own because the
    // same line can have another clip for a sleeping speaker: 47/0 for speaker 5 gives 64 awake
    // and 65 asleep.
    int family, entry, speaker;
    bool awake;
    const char* clip;
};

// A name is put together from "Y-1", the speaker's letters, a clip number and a closing variant
// letter. For 41/33 and speaker 13 that gives "n", "06" and "c", hence "Y-1n06c". An empty result
// means that the line has no clip.
TEST(SystemStringViewRules, VoiceClipNames) {
    const ClipCase cases[] = {
        {38, 0, 0, true, "Y-1a44a"},  // mood, by class
        {38, 14, 1, true, "Y-1b57a"},
        {38, 3, 2, false, "Y-1c65a"},  // asleep
        {39, 0, 0, true, "Y-1a01a"},   // the card table, variant by family
        {40, 0, 0, true, "Y-1a01b"},
        {41, 0, 0, true, "Y-1a01c"},
        {41, 24, 0, true, "Y-1a34b"},  // cards 24 and 25 hit: "b"
        {41, 25, 3, true, "Y-1d36b"},
        {39, 47, 0, true, "Y-1a13a"},
        {41, 2, 0, false, "Y-1a65a"},
        {39, 31, 4, true, "Y-1e57a"},  // the speaker's own numbers
        {39, 33, 7, true, "Y-1h06a"},
        {41, 33, 13, true, "Y-1n06c"},
        {40, 33, 36, true, "Y-1ak70b"},
        {39, 37, 41, true, "Y-1ap37a"},
        {39, 22, 26, true, "Y-1aa31a"},  // 26 is "aa"
        {42, 0, 5, true, "Y-1f59a"},
        {43, 1, 5, true, "Y-1f60a"},
        {45, 0, 5, true, "Y-1f67a"},
        {46, 0, 5, true, "Y-1f63a"},
        {47, 0, 5, true, "Y-1f64a"},
        {47, 0, 5, false, "Y-1f65a"},
        {48, 0, 5, true, "Y-1f65a"},  // always the sleep clip
        {53, 0, 4, true, "Y-1e40a"},  // hidden characters, by entry
        {53, 1, 8, true, "Y-1i32a"},
        {53, 6, 38, true, "Y-1am43a"},
        {53, 0, 40, true, "Y-1ao44a"},
        {53, 1, 40, true, "Y-1aoa"},  // its second line has an empty number
        {53, 0, 5, true, ""},         // no clips for other speakers
        {53, 9, 38, true, ""},
        {10, 12, 3, true, ""},  // narrator families have none
        {14, 2, 3, true, ""},
        {38, 0, -1, true, ""},
    };
    for (const ClipCase& c : cases)
        EXPECT_EQ(SystemStringView::voiceClip(c.family, c.entry, c.speaker, c.awake), c.clip)
            << c.family << "/" << c.entry << " speaker " << c.speaker;
    // Folders count from 1 and speakers from 0, so speaker 0 reads from char01 and speaker 26 from
    // char27.
    EXPECT_EQ(SystemStringView::voiceFolder(0), "speaking/char01/");
    EXPECT_EQ(SystemStringView::voiceFolder(26), "speaking/char27/");
    // After "z" the letters go on with a leading "a": 41 - 26 = 15, which is "p", so speaker 41 is
    // "ap".
    EXPECT_EQ(SystemStringView::speakerLetters(41), "ap");
}

// These are static functions of the family, the entry and, where it matters, the values or the
// awake flag, so the test needs no board and no runtime.
TEST(SystemStringViewRules, FacesStripsAndFrames) {
    struct Face {
        int family, entry;
        bool awake;
        int face;
    };
    // The last four rows are sleeping speakers. Families 38 and 42 change to face 5, while 53 and
    // 10 keep face 0 whether the speaker sleeps or not.
    const Face faces[] = {
        {38, 0, true, 1},  {38, 2, true, 0},  {38, 3, true, 4},  {38, 5, true, 5},
        {38, 9, true, 3},  {38, 14, true, 0}, {41, 7, true, 2},  {45, 0, true, 4},
        {46, 0, true, 3},  {47, 0, true, 3},  {10, 34, true, 0}, {39, 5, true, 0},
        {38, 0, false, 5}, {42, 0, false, 5}, {53, 0, false, 0}, {10, 34, false, 0},
    };
    for (const Face& f : faces)
        EXPECT_EQ(SystemStringView::faceNumber(f.family, f.entry, f.awake), f.face)
            << f.family << "/" << f.entry << (f.awake ? "" : " asleep");

    using V = std::vector<std::string>;
    EXPECT_TRUE(SystemStringView::showsCardStrip(18, 0, {}));
    EXPECT_FALSE(SystemStringView::showsCardStrip(18, 1, {}));
    for (int e : {14, 15, 18, 19}) EXPECT_TRUE(SystemStringView::showsCardStrip(13, e, {})) << e;
    EXPECT_FALSE(SystemStringView::showsCardStrip(13, 12, {}));
    // For 13/11 the family and entry do not decide alone, the values do: a second value that is a
    // number makes it a strip, while "pts" makes it a text line. An empty list has to be accepted
    // as well and gives no strip.
    EXPECT_TRUE(SystemStringView::showsCardStrip(13, 11, V{"500", "7"}));   // a card gift
    EXPECT_FALSE(SystemStringView::showsCardStrip(13, 11, V{"7", "pts"}));  // not a card id
    EXPECT_FALSE(SystemStringView::showsCardStrip(13, 11, {}));
    for (int e : {60, 61, 62, 63, 66})
        EXPECT_TRUE(SystemStringView::showsCardStrip(10, e, {})) << e;
    EXPECT_FALSE(SystemStringView::showsCardStrip(10, 64, {}));
    EXPECT_FALSE(SystemStringView::showsCardStrip(39, 0, {}));

    // The result picks one of the four pieces, 0 to 3, that are stacked in the strip's frame
    // picture.
    EXPECT_EQ(SystemStringView::stripFrame(18, 0), 2);
    EXPECT_EQ(SystemStringView::stripFrame(13, 18), 3);
    EXPECT_EQ(SystemStringView::stripFrame(13, 14), 0);
    EXPECT_EQ(SystemStringView::stripFrame(10, 61), 1);
    EXPECT_EQ(SystemStringView::stripFrame(10, 63), 3);
    EXPECT_EQ(SystemStringView::stripFrame(10, 66), 0);
}

// ---- the mood classifier ------------------------------------------------------------------

TEST_F(PlayBoardTest, MoodClassesOfOutcomes) {
    // An outcome text and the class it must give. Class 14 is where everything without a mood of
    // its own ends up.
    struct Mood {
        const char* text;
        int mood;
    };
    // The rows sit on both sides of the limits: a gain of 5000 is class 0, 4999 down to 1000 is
    // class 1, and 999 down to 1 is class 2. Losses run the other way, from 5 for a small one to 3
    // for a large one. The "des" forms give the same classes moved up by 6, so 1000 becomes 7
    // instead of 1. A zero, a bare number, an empty text and an unknown key all give 14.
    const Mood cases[] = {
        {"godhelp", 0},
        {"goodgodstick", 0},
        {"godsetup", 3},
        {"badgodstick", 3},
        {"buildup", 1},
        {"jailout", 1},
        {"luck_max", 0},
        {"luck_mid", 1},
        {"luck_min", 2},
        {"badluck_max", 3},
        {"badluck_mid", 4},
        {"badluck_min", 5},
        {"getmoney=5000", 0},
        {"getmoney=4999", 1},
        {"getmoney=1000", 1},
        {"getmoney=999", 2},
        {"getmoney=1", 2},
        {"getmoney=0", 14},
        {"getmoney=-1", 5},
        {"getmoney=-999", 5},
        {"getmoney=-1000", 4},
        {"getmoney=-1200", 4},
        {"getmoney=-5000", 3},
        {"getcard=2", 0},
        {"getcard=1", 1},
        {"getcard=-1", 4},
        {"getcard=-2", 3},
        {"getcardpoint=50", 0},
        {"getcardpoint=1", 1},
        {"getcardpoint=-49", 4},
        {"getcardpoint=-50", 3},
        {"getdesmoney=5000", 6},
        {"getdesmoney=1000", 7},
        {"getdesmoney=999", 8},
        {"getdesmoney=-999", 11},
        {"getdesmoney=-1000", 10},
        {"getdesmoney=-4000", 9},
        {"getcdesardpoint=50", 6},
        {"getcdesardpoint=10", 7},
        {"getcdesardpoint=-10", 10},
        {"getcdesardpoint=-40", 9},
        {"freemoney=5000", 12},
        {"freemoney=1000", 13},
        {"freemoney=999", 14},
        {"12", 14},
        {"", 14},
        {"money=5000", 14},
    };
    for (const Mood& c : cases) EXPECT_EQ(play.checkMoodEvent(c.text), c.mood) << c.text;
    EXPECT_TRUE(h.log().contains("checkMoodEvent freemoney=999"));
}

// ---- drawing --------------------------------------------------------------------------------

class BoardDrawing : public PlayBoardTest {
protected:
    // Sets up all that a draw looks up: the GUI has to be attached to the runtime before a frame
    // can be recorded, the pictures need known sizes because the expected positions are computed
    // from them, and the narrator's texts must exist for the labels.
    BoardDrawing() {
        engine::Gui::attach(h.rt());
        // Pictures of known sizes, put where the board's look-ups find them.
        image("board_c1", 700, 200);
        image("board_c2_w", 120, 400);  // one column of four 120 x 100 frames
        image("charface/player3_1", 150, 150);
        image("charface/player3_6", 150, 150);
        image("card/card_5", 126, 154);
        image("card/card_10", 126, 154);
        image("charspeak/char12/player12_talk_3", 300, 120);
        // Eleven blocks are the least that make index 10, the narrator's family, valid. The block
        // is then resized to 60 so that entries 29 and 34 can be written.
        game::SYSTEM_MSG::_SYSTEM_MSG.emplace(game::TextTable::Blocks(11));
        auto& narrator = (*game::SYSTEM_MSG::_SYSTEM_MSG)[10];
        narrator.resize(60);
        narrator[29] = "Research under way";
        narrator[34] = "Two days left";
    }
    // The message table is static and would outlive the fixture, so it is dropped here before
    // another test can read these texts.
    ~BoardDrawing() override { game::SYSTEM_MSG::deleteSelf(); }
    static void image(const std::string& key, int w, int h) {
        game::BasicView::guiTextures[key] = test::solidTexture(key, w, h);
    }
    // Runs a single frame and returns what was drawn in it. The line has to be opened first, and
    // the layout fields that the draws fill in, such as cardsFrame and cardContent, can be read
    // only after this call.
    const engine::GuiRecord& pass() {
        h.frames(1);
        return test::drawn(h.rt());
    }
};

// The board picture is centred on a screen of 960 x 640. The label takes its full height and
// leaves 26 free at each side, so it is 700 - 52 = 648 wide.
TEST_F(BoardDrawing, NarratorLineIsCentredInsideTheBoard) {
    play.startSystemBoardEvent(game::_SYS_TEXT_STR_, game::_SYS_STR_BUILD_DEVELOP_ING_, -1, {});
    const engine::GuiRecord& r = pass();
    const auto* boardImg = test::findImage(r, "board_c1");
    ASSERT_NE(boardImg, nullptr);
    EXPECT_EQ(boardImg->rect.x, 130);  // (960 - 700) / 2
    EXPECT_EQ(boardImg->rect.y, 220);  // (640 - 200) / 2
    const auto* label = test::findLabel(r, "Research under way");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.x, 130 + 26);
    EXPECT_EQ(label->rect.width, 700 - 52);
    EXPECT_EQ(label->rect.y, 220);
    EXPECT_EQ(label->rect.height, 200);
}

// The face takes the first 150 of the board and the text starts right after it, at 280. The right
// margin stays 26, so the label ends at 830 - 26 = 804.
TEST_F(BoardDrawing, SpeakerFaceAtTheLeftEdgeAndTextBesideIt) {
    seat(2);
    play.startSystemBoardEvent(game::_SYS_TEXT_STR_, game::_SYS_STR_INHOSPITAL_COUNTDAYS_, 2, {});
    const engine::GuiRecord& r = pass();
    // Picture names count from 1 in both numbers: speaker 2 is player3, and face 0, which 10/34
    // gives, has the suffix 1.
    const auto* face = test::findImage(r, "charface/player3_1");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->rect.x, 130);
    EXPECT_EQ(face->rect.y, 320 - 75);  // vertically centred on the board
    const auto* label = test::findLabel(r, "Two days left");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.x, 130 + 150);
    EXPECT_EQ(label->rect.x + label->rect.width, 830 - 26);
}

TEST_F(BoardDrawing, AsleepSpeakerShowsTheTiredFace) {
    game::Char& s = seat(2);
    s.setStateCount(game::pSLEEP, 2);
    play.startSystemBoardEvent(game::_SYS_TEXT_EVENT_WORD_, 203, 2, {});
    const engine::GuiRecord& r = pass();
    EXPECT_NE(test::findImage(r, "charface/player3_6"), nullptr);
    EXPECT_EQ(test::findImage(r, "charface/player3_1"), nullptr);
}

// The frame is 400 / 4 = 100 high and centred, so it runs from 420 to 540, and the card window
// starts at that right edge. Two cards of 126 make the content 252 wide, twice the width of the
// window.
TEST_F(BoardDrawing, CardStripSitsRightOfItsFrameInAOneCardWindow) {
    play.startSystemBoardEvent(game::_SYS_TEXT_STR_, game::_SYS_STR_GET_CARDS_, -1, {"4", "9"});
    const engine::GuiRecord& r = pass();
    const auto* frame = test::findImage(r, "board_c2_w");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect.x, 480 - 60);
    EXPECT_EQ(frame->rect.width, 120);
    EXPECT_EQ(frame->rect.height, 100);
    EXPECT_EQ(board()->cardsFrame.x, 540);
    // A card is 154 high, so half of it, 77, goes above the middle of the screen.
    EXPECT_EQ(board()->cardsFrame.y, 320 - 77);
    EXPECT_EQ(board()->cardContent.x, 252);
    // The picture number is the card id plus one: the values "4" and "9" show card_5 and card_10.
    EXPECT_NE(test::findImage(r, "card/card_5"), nullptr);
    EXPECT_NE(test::findImage(r, "card/card_10"), nullptr);
    EXPECT_EQ(test::findLabelContaining(r, "Research"), nullptr);  // no text over a strip
}

// For such a speaker the message text is the name of a picture. The number in "4.png" picks the
// talk picture, and the text itself must not appear as a label.
TEST_F(BoardDrawing, PictureSpeakersShowTheirTalkPictureInsteadOfText) {
    const int ids[] = {11};
    game::CHARS_MSG::loadFromIDs(ids);  // mood 4 of character 11 reads "4.png"
    image("charspeak/char12/player12_talk_4", 240, 220);
    seat(11);
    play.startSystemBoardEvent(game::_SYS_TEXT_EVENT_WORD_, 1100 + game::MOOD_MID_UNLUCKY, 11, {});
    const engine::GuiRecord& r = pass();
    const auto* talk = test::findImage(r, "charspeak/char12/player12_talk_4");
    ASSERT_NE(talk, nullptr);
    // Centred by the picture's own size of 240 x 220, which gives 360 and 210.
    EXPECT_EQ(talk->rect.x, 480 - 120);  // centred on the board
    EXPECT_EQ(talk->rect.y, 320 - 110);
    EXPECT_EQ(test::findLabelContaining(r, ".png"), nullptr);
    game::CHARS_MSG::loadFromIDs({});
}

}  // namespace
}  // namespace playboardtest
