// The collection book and the information page: the layout rules on their own (cards,
// pages, the page under a scroll position, the figure's frames, the voice clip names), and
// the screens over the staged tree: pages, cards, arrows and dots for a few character
// counts, collected and uncollected cards, the information page's costume, vehicle and
// voice buttons over a table of characters, and each view gone once it has closed.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "MenuScreensFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/menus/CollectionBookView.h"
#include "game/menus/CollectionInfoView.h"

namespace {

using game::CollectionBookView;
using game::CollectionInfoView;
using menutest::MenuScreensTest;

// Cards are numbered page by page, six to a page: a page adds 870 to x, a column 290, and the
// second row 250 to y. Card 11 is the last card of the second page, so x = 870 + 2 * 290 = 1450
// and y = 250, while card 12 starts the third page at 1740.
TEST(CollectionBookRules, CardsFillPagesOfTwoRowsOfThree) {
    struct Case {
        int i;
        float x, y;
    };
    const Case cases[] = {{0, 0, 0},   {2, 580, 0},   {3, 0, 250},     {5, 580, 250},
                          {6, 870, 0}, {9, 870, 250}, {11, 1450, 250}, {12, 1740, 0}};
    for (const Case& c : cases) {
        const game::Vector2 p = CollectionBookView::cardPos(c.i);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.i;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.i;
    }
    // The count rounds up: six cards still fit one page, the seventh opens a second, and 42 fill
    // exactly seven.
    EXPECT_EQ(CollectionBookView::pageCount(6), 1);
    EXPECT_EQ(CollectionBookView::pageCount(7), 2);
    EXPECT_EQ(CollectionBookView::pageCount(42), 7);
    // The scroll position runs from 0 into negative x, 870 a page, and goes to the nearest page:
    // -1300 is about 1.49 pages, so page 1. -5000 would be page 6 and is held to index 2, the last
    // of three.
    EXPECT_EQ(CollectionBookView::pageAt(0, 3), 0);
    EXPECT_EQ(CollectionBookView::pageAt(-870, 3), 1);
    EXPECT_EQ(CollectionBookView::pageAt(-1740, 3), 2);
    EXPECT_EQ(CollectionBookView::pageAt(-1300, 3), 1) << "a drag under half a page";
    EXPECT_EQ(CollectionBookView::pageAt(-5000, 3), 2) << "capped at the last page";
    // The same scroll that gave page 1 of three stays on page 0 when there is a single page.
    EXPECT_EQ(CollectionBookView::pageAt(-870, 1), 0);
}

TEST(CollectionBookRules, FiguresAndVoiceClips) {
    using game::_VEHICLE_CAR_;
    using game::_VEHICLE_MOTO_;
    using game::_VEHICLE_WALK_;
    // The name is built from the character id plus one in two digits and the design index plus
    // one, so id 4 with design 0 gives player05 and 01. With the flag false the figure stays on
    // frame 1, even with 59 as the last argument; with it true, that argument picks the frame.
    EXPECT_EQ(CollectionInfoView::figureElement(4, _VEHICLE_WALK_, 0, false, 59),
              "player05_w01a_1@2x");
    EXPECT_EQ(CollectionInfoView::figureElement(4, _VEHICLE_WALK_, 0, true, 44),
              "player05_w01a_3@2x");
    EXPECT_EQ(CollectionInfoView::figureElement(40, _VEHICLE_MOTO_, 1, false, 0),
              "player41_moto_02a_1@2x");
    EXPECT_EQ(CollectionInfoView::figureElement(40, _VEHICLE_CAR_, 0, true, 30),
              "player41_car_01a_2@2x");
    struct Case {
        int id;
        const char* clip;
        const char* folder;
    };
    // The letters after "Y-1" count like spreadsheet columns: a for id 0, z for 25, aa for 26 and
    // ap for 41 (26 + 15). The digits behind them differ by character and don't follow from the
    // id; the folder number is the id plus one in two digits.
    const Case cases[] = {{0, "Y-1a45a", "speaking/char01/"},
                          {6, "Y-1g11a", "speaking/char07/"},
                          {25, "Y-1z44a", "speaking/char26/"},
                          {26, "Y-1aa53a", "speaking/char27/"},
                          {41, "Y-1ap44a", "speaking/char42/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CollectionInfoView::voiceClip(c.id), c.clip);
        EXPECT_EQ(CollectionInfoView::voiceFolder(c.id), c.folder);
    }
    // Id 41 above still has a clip, so 42 and -1 test the first id beyond either end; both give an
    // empty name.
    EXPECT_EQ(CollectionInfoView::voiceClip(42), "") << "no clip past the table";
    EXPECT_EQ(CollectionInfoView::voiceClip(-1), "");
}

// ---- The screens -----------------------------------------------------------------------------

class CollectionScreens : public MenuScreensTest {
protected:
    // Writes the ownership entry straight into the shared GameData map. The key is the store's id
    // for the costume, a dash and the character id, so a costume owned by one character says
    // nothing about another.
    static void own(int charId, int suit) {
        game::GameData::ownedSuit[game::GameData::getStoreSuitID(suit) + "-" +
                                  std::to_string(charId)] = "1";
    }
    // Gives the book the ids 0 to count - 1 in place of the list it opened with, then runs half a
    // second so that callers tap and count on a screen drawn from them. The returned reference
    // lasts until the book closes, as closing removes the view.
    CollectionBookView& openBook(int count) {
        CollectionBookView::create();
        CollectionBookView* b = CollectionBookView::_staticView;
        EXPECT_NE(b, nullptr);
        std::vector<int> ids;
        for (int c = 0; c < count; ++c) ids.push_back(c);
        b->setChars(ids);
        h->advance(0.5);
        return *b;
    }
    // Matches by substring, so a short part also counts longer names that contain it; callers need
    // a part that singles out one kind of picture.
    int drawnCount(const std::string& part) {
        int n = 0;
        for (const auto& i : drawn().images)
            if (i.texture.find(part) != std::string::npos) ++n;
        return n;
    }
    // Both arrows share one picture, and the mirrored flag tells them apart: true is the left
    // arrow, false the right. The tap goes to the centre in device coordinates; false means that
    // no such arrow was drawn.
    bool tapArrow(bool mirrored) {
        for (const auto& i : drawn().images)
            if (i.texture.find("options_w3_arr") != std::string::npos && i.mirrored == mirrored) {
                h->backend().tapAt(i.device.x + i.device.width / 2,
                                   i.device.y + i.device.height / 2);
                return true;
            }
        return false;
    }
    bool arrowShown(bool mirrored) {
        for (const auto& i : drawn().images)
            if (i.texture.find("options_w3_arr") != std::string::npos && i.mirrored == mirrored)
                return true;
        return false;
    }
};

// The counts sit on the page limits: 6 fills one page exactly, while 7 and 13 put a single card on
// a new page.
TEST_F(CollectionScreens, PagesDotsAndArrowsFollowTheNumberOfCharacters) {
    struct Case {
        int count, pages;
    };
    for (const Case c : {Case{6, 1}, Case{7, 2}, Case{13, 3}}) {
        SCOPED_TRACE(c.count);
        CollectionBookView& b = openBook(c.count);
        // Cards on the other pages are drawn too, so 13 characters give 13 backgrounds while the
        // first page shows.
        EXPECT_EQ(drawnCount("collect_bg2"), c.count);
        // The current page has the one options_dot1 and the other pages an options_dot2 each:
        // three pages give one and two.
        EXPECT_EQ(drawnCount("options_dot1"), 1);
        EXPECT_EQ(drawnCount("options_dot2"), c.pages - 1);
        EXPECT_FALSE(arrowShown(true)) << "no left arrow on the first page";
        EXPECT_EQ(arrowShown(false), c.pages > 1);
        // Forward to the last page with the right arrow.
        for (int p = 1; p < c.pages; ++p) {
            ASSERT_TRUE(tapArrow(false));
            frames(3);
            EXPECT_EQ(b.currentPage(), p);
            EXPECT_TRUE(arrowShown(true));
        }
        EXPECT_FALSE(arrowShown(false)) << "no right arrow on the last page";
        if (c.pages > 1) {
            // The last page's first card sits at the top left of its page.
            const game::Vector2 last = CollectionBookView::cardPos(c.count - 1);
            // The column is the index modulo 3. For 13 characters the last index is 12, so x = 870
            // * 2 + 290 * 0 = 1740.
            EXPECT_FLOAT_EQ(last.x, 870.0f * static_cast<float>(c.pages - 1) +
                                        290.0f * static_cast<float>((c.count - 1) % 3));
        }
        // Closing the book here lets the next count start from a new view on its first page.
        ASSERT_TRUE(tapImage("menu_back"));
        h->advance(0.5);
        EXPECT_EQ(CollectionBookView::_staticView, nullptr) << "the book is gone once it closed";
    }
}

TEST_F(CollectionScreens, OnlyCollectedCardsShowANameAndOpenTheInformationPage) {
    own(1, game::_SUIT_NORMAL_);
    CollectionBookView& b = openBook(3);
    // The flags follow the order of the ids given to setChars, so the one costume owned by
    // character 1 sets the middle flag.
    EXPECT_EQ(b.owned, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(drawnCount("store_player"), 1) << "one name plate, under the collected card";
    // Uncollected: a tap on its icon opens nothing.
    h->tap(58 + 145, 120 + 100);
    frames(3);
    EXPECT_EQ(CollectionInfoView::_staticView, nullptr);
    h->tap(58 + 290 + 145, 120 + 100);
    h->advance(0.5);
    ASSERT_NE(CollectionInfoView::_staticView, nullptr);
    EXPECT_EQ(CollectionInfoView::_staticView->selected_charid, 1);
    ASSERT_TRUE(tapImage("achievements_x"));
    h->advance(0.5);
    EXPECT_EQ(CollectionInfoView::_staticView, nullptr) << "the page is gone once it closed";
    EXPECT_NE(CollectionBookView::_staticView, nullptr) << "back to the book";
}

TEST_F(CollectionScreens, TheInformationPageButtonsOverCharacters) {
    // The sound check below needs the recording device, as it counts the effects that were
    // started; with another device the cast gives null and the test stops here.
    auto* audio = dynamic_cast<engine::RecordingAudioDevice*>(&engine::audioDevice(h->rt()));
    ASSERT_NE(audio, nullptr);
    struct Case {
        int id;
        std::vector<int> suits;
        bool ownsVehicle;
        std::vector<const char*> enabled;  // the costume buttons that take a press
    };
    // The first costume in each list must be the one the page opens with. Character 26 owns no
    // normal costume, so its page has to start on the swimming one.
    const Case cases[] = {
        {0, {game::_SUIT_NORMAL_}, false, {"collect_btn_no"}},
        {5,
         {game::_SUIT_NORMAL_, game::_SUIT_XMS_, game::_SUIT_FAIRY_},
         true,
         {"collect_btn_no", "collect_btn_xmas", "collect_btn_fairy"}},
        {26, {game::_SUIT_SWIM_}, false, {"collect_btn_water"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (const int s : c.suits) own(c.id, s);
        game::GameData::ownedVehicle[static_cast<std::size_t>(c.id)] = c.ownsVehicle ? 1 : 0;
        CollectionInfoView::create(c.id);
        h->advance(0.5);
        CollectionInfoView* v = CollectionInfoView::_staticView;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->selected_suit, c.suits.front());
        EXPECT_FALSE(v->animate_play);
        const std::pair<const char*, int> buttons[] = {
            {"collect_btn_fairy", game::_SUIT_FAIRY_},
            {"collect_btn_undersea", game::_SUIT_UNDERSEA_},
            {"collect_btn_treasure", game::_SUIT_PIRATE_},
            {"collect_btn_water", game::_SUIT_SWIM_},
            {"collect_btn_ny", game::_SUIT_NY_},
            {"collect_btn_xmas", game::_SUIT_XMS_},
            {"collect_btn_no", game::_SUIT_NORMAL_}};
        // A button for a costume not owned must leave the selection alone. For character 5, fairy
        // is selected first, the next four presses keep it, then xmas takes over. The normal
        // button comes last, so for that character its press is a real change and not a repeat of
        // the opening state.
        for (const auto& [image, suit] : buttons) {
            const std::string name = image;
            // The name is held as a std::string so that the comparison is of the text and not of
            // two pointers.
            const bool want =
                std::find_if(c.enabled.begin(), c.enabled.end(),
                             [&name](const char* e) { return name == e; }) != c.enabled.end();
            const int before = v->selected_suit;
            ASSERT_TRUE(tapImage(name));
            frames(3);
            EXPECT_EQ(v->selected_suit, want ? suit : before) << name;
        }
        // Vehicles: the design changes only on the second press of the same button, and
        // only for an owner of a vehicle of its own.
        ASSERT_TRUE(tapImage("collect_btn1_moto"));
        frames(3);
        ASSERT_TRUE(tapImage("collect_btn1_moto"));
        frames(3);
        EXPECT_EQ(v->selected_vehicle, game::_VEHICLE_MOTO_);
        EXPECT_EQ(v->vehicle_index, c.ownsVehicle ? 1 : 0);
        // Changing to another vehicle goes back to its first design: for character 5 the index
        // drops from 1 to 0.
        ASSERT_TRUE(tapImage("collect_btn1_car"));
        frames(3);
        EXPECT_EQ(v->selected_vehicle, game::_VEHICLE_CAR_);
        EXPECT_EQ(v->vehicle_index, 0);
        ASSERT_TRUE(tapImage("collect_btn1_walk"));
        frames(3);
        EXPECT_EQ(v->selected_vehicle, game::_VEHICLE_WALK_);
        ASSERT_TRUE(tapImage("collect_btn2_show"));
        frames(3);
        EXPECT_TRUE(v->animate_play);
        // Clears what the earlier presses recorded, so that the count covers this one press.
        audio->clear();
        ASSERT_TRUE(tapImage("collect_btn2_sound"));
        frames(3);
        EXPECT_EQ(audio->count(engine::AudioEvent::Kind::EffectStart,
                               CollectionInfoView::voiceClip(c.id)),
                  1u);
        ASSERT_TRUE(tapImage("achievements_x"));
        h->advance(0.5);
        EXPECT_EQ(CollectionInfoView::_staticView, nullptr);
    }
}

}  // namespace
