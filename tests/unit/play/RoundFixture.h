/*
 * Sets up a play controller on a parsed test map, with real seats, and records what the controller
 * asks of its surroundings. TestPlay overrides the controller's virtual calls: look-ups answer
 * from the seats and the game record, while messages, dialogs and events go into lists and
 * counters that a test reads afterwards. PlayTest builds the scene, the board and the controller,
 * and seat() then adds players in turn order. A few switches let the real computer round or the
 * bankruptcy dialog run after being recorded.
 */
#pragma once
// A play controller over a test board with real seats, for the round start, the walk
// start, the squares and the pending queue. The controller's neighbours that other parts
// own (the seat lookups, the message board, the card list, the hospital event) and the
// openers of dialogs and computer decisions are recorded instead of run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "TestPrices.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace playtest {

// One message handed to the board, kept as its text family and entry, its speaker and the values
// to fill in.
struct Line {
    int family = 0;
    int entry = 0;
    int speaker = 0;
    int special = -1;
    std::vector<std::string> values;
    double delay = 0;  // waitForSystemBoard's timer; 0 for a line shown at once
    // The special field is left out of the comparison, so two lines that differ just there count
    // as equal; a test that cares has to read the field itself.
    bool operator==(const Line& o) const {
        return family == o.family && entry == o.entry && speaker == o.speaker &&
               values == o.values && delay == o.delay;
    }
};

// GoogleTest uses this to print a line when a comparison fails; the values are each followed by a
// semicolon.
inline std::ostream& operator<<(std::ostream& os, const Line& l) {
    os << "(" << l.family << ", " << l.entry << ", " << l.speaker << ", [";
    for (const auto& v : l.values) os << v << ";";
    return os << "], " << l.delay << ")";
}

class TestPlay : public game::ViewPlay {
    ENGINE_BEHAVIOUR(TestPlay, game::ViewPlay)

public:
    // ---- the seams, as the controller's own parts give them ----
    game::Char* getCurrChar() override {
        // The current seat follows whosTurn in the game record, so a test changes turns by setting
        // that number. Without a record there is no current seat.
        const game::GameData* gd = game::GameData::current();
        return gd ? getChar(gd->whosTurn) : nullptr;
    }
    game::Char* getIdChar(int charId) override {
        for (auto& c : chars)
            if (c.get() && c->_id == charId) return c.get();
        return nullptr;
    }
    game::Char* getChar(int turnIndex) override {
        // Turns outside 0 to 5 give null before the cast, which would turn a negative index into a
        // huge one.
        return turnIndex >= 0 && turnIndex < 6 ? chars[static_cast<std::size_t>(turnIndex)].get()
                                               : nullptr;
    }
    std::vector<game::Char*> getChars() override {
        std::vector<game::Char*> out;
        // Empty slots are left out, so a position in this list equals the turn index only while
        // the seats have no gap.
        for (auto& c : chars)
            if (c.get()) out.push_back(c.get());
        return out;
    }
    game::BackGroundView* board() override { return imgBG; }
    void startSystemBoardEvent(int family, int entry, int speaker,
                               const std::vector<std::string>& values) override {
        // This form carries no special value, so -1 is stored, the same as the field's default.
        lines.push_back({family, entry, speaker, -1, values, 0});
    }
    void startSystemBoardEvent(int family, int entry, int speaker, int special,
                               const std::vector<std::string>& values) override {
        lines.push_back({family, entry, speaker, special, values, 0});
    }
    void waitForSystemBoard(double timer, int family, int entry, int speaker, int special,
                            const std::vector<std::string>& values) override {
        // Recorded at once with its timer instead of being shown later, so a test need not run the
        // clock to see it.
        lines.push_back({family, entry, speaker, special, values, timer});
    }
    int checkMoodEvent(const std::string& key) override {
        moods.push_back(key);
        // The key is recorded and 0 returned, whatever the mood event would have answered.
        return 0;
    }
    void updateCharNumberInfoImage() override { ++refreshes; }
    void startCardInfo() override { ++cardLists; }
    void setCardButtonEnabled(bool on) override { cardButton.push_back(on); }
    bool checkNPCWork() override { return godWorks; }
    void startSendToHospital(int charId) override { hospital.push_back(charId); }

    // ---- the stand-ins, recorded ----
    bool pollingOnline() const override { return busy; }
    void updateCollectionHidingChar(const engine::JsonValue& table) override {
        hidingTables.push_back(table);
    }
    bool check_InGameADVedio() override {
        ++videoChecks;
        return videoOffered;
    }
    void check_ADVedio(const engine::JsonValue& table) override { videoOffers.push_back(table); }
    void openUserMainBar(game::Char& seat) override { actionBars.push_back(seat._id); }
    void seatRoundAI(game::Char& seat) override {
        computerRounds.push_back(seat._id);
        // The qualified call runs the base class's round; a plain call would come back to this
        // override without end.
        if (computerPlays) ViewPlay::seatRoundAI(seat);
    }
    void openSelectDirDialog(game::Char& seat) override { dirPrompts.push_back(seat._id); }
    void seatAskHitBack(game::Char& seat, const std::vector<int>& cards) override {
        asked.push_back({seat._id, cards});
        // The answer is given inside the call, so the hit-back has already been handled when this
        // returns. Set computerAnswer beforehand; it starts at -1.
        hitBack(computerAnswer);  // the computer's answer goes through hitBack
    }
    void openAskHitBackDialog(const std::vector<int>& cards, int toCharId) override {
        // Goes into the same list as the computer's questions, with humanAsked telling them apart.
        // No answer follows here: the test has to give it through hitBack.
        asked.push_back({toCharId, cards});
        humanAsked = true;
    }
    void openRouletteDialog() override { ++roulettes; }
    void playMiniGame(int gameid) override { miniGames.push_back(gameid); }
    void openBankruptDialog() override {
        ++bankruptcies;
        // The call is counted either way; with the switch on, the base class's version runs as
        // well.
        if (bankruptcyRuns) ViewPlay::openBankruptDialog();
    }
    void startPoliceCar(game::Char& target) override { policeCars.push_back(target._id); }
    void startDogEvent(int charId) override { dogs.push_back(charId); }
    void openATMDialog() override { ++atms; }

    bool busy = false;
    bool godWorks = false;
    bool videoOffered = false;
    int computerAnswer = -1;
    std::vector<Line> lines;
    std::vector<std::string> moods;
    int refreshes = 0;
    int cardLists = 0;
    std::vector<bool> cardButton;
    std::vector<int> hospital;
    std::vector<engine::JsonValue> hidingTables;
    std::vector<int> dogs;
    int videoChecks = 0;
    std::vector<engine::JsonValue> videoOffers;
    std::vector<int> actionBars;
    std::vector<int> computerRounds;
    bool computerPlays = false;  // the computer's stand-in driver runs too
    std::vector<int> dirPrompts;
    std::vector<std::pair<int, std::vector<int>>> asked;
    bool humanAsked = false;
    int roulettes = 0;
    std::vector<int> miniGames;
    int bankruptcies = 0;
    bool bankruptcyRuns = false;  // the dialog's end runs too
    std::vector<int> policeCars;
    int atms = 0;
};

class PlayTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the board and controller already exist here.
    // Another map source can be passed in place of the default loop.
    explicit PlayTest(const std::string& source = boardtest::kLoop) {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        gd.defaultMoney = 100000;
        test::useTestPrices();
        const auto bytes = boardtest::parseSource(source).bytes();
        std::string error;
        EXPECT_TRUE(bg.readMapBytes(bytes, &error)) << error;
        // The board pointer is static and is what board() returns, so each test has to point it at
        // its own board.
        game::ViewPlay::imgBG = &bg;
        bg.play = &play;
        // Set by hand, as this constructor does not run a new game's set-up.
        play.isReadyToPlay_ = true;
    }
    // The map information is reached through the class rather than held by the fixture, so it does
    // not go with the members and is ended here for the next test.
    ~PlayTest() override { game::MAPS_INFO::deleteSelf(); }

    // A seat of the game at the next turn position; a computer seat is also listed as one.
    game::Char& seat(int id, bool computer = false) {
        game::Char& c = game::Char::initWithId(obj, id, &play);
        c.isAI = computer;
        if (computer) gd.aiCharId.push_back(id);
        // The slot is the number of ids listed so far, so it must be filled before the id is
        // added: the first seat takes slot 0 and makes totalPlayers 1. getChar serves turns 0 to
        // 5, which limits a test to six seats.
        play.chars[gd.playTurnIds.size()] = c;
        gd.playTurnIds.push_back(id);
        gd.totalPlayers = static_cast<int>(gd.playTurnIds.size());
        return c;
    }
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
    // The cell must hold build data, since the result is returned as a reference.
    game::BuildData& land(int x, int y) {
        game::BuildData* l = bg.getBuildData(x, y);
        EXPECT_NE(l, nullptr) << x << "," << y;
        return *l;
    }
    // Take play.lines.size() before the step under test and pass it here: with 2 lines before and
    // 3 after, the result is the third alone. The start must not be greater than the current size.
    std::vector<Line> linesSince(std::size_t from) const {
        return {play.lines.begin() + static_cast<std::ptrdiff_t>(from), play.lines.end()};
    }

    // The order of these members matters: the object comes from the harness's scene, and the board
    // and controller are components added to that object. The last three are references to what
    // the scene made.
    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    TestPlay& play = obj.addComponent<TestPlay>();
};

}  // namespace playtest
