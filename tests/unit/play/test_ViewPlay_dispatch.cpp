// The board-closed dispatcher: each family and entry of a closing line goes on with the
// game by its own route (a table), the handlers that change the game's state, the magic
// house's results, and the lines with no continuation, which stall the game and so are
// contract violations.

#include <functional>

#include "ContractHook.h"
#include "PlayBoardFixture.h"
#include "engine/assets/Json.h"

namespace playboardtest {
namespace {

using game::Char;
using game::SystemStringView;

// Shared ground for the route table and the handler tests. A test puts the game in a state, shows
// one line with close() and then reads the route log or the changed state. The members are public
// because the table's setup functions are free functions and lambdas that reach the seats, the
// land and the queue from outside the class.
class DispatchTest : public PlayBoardTest {
public:
    // Seats 0 and 1 stand one row below the lands they face, so (2,2) faces (2,1) and (6,2) faces
    // (6,1). The land tests rely on this: the god tests change (2,1) and the magic build-up
    // changes (6,1). Moving a seat here means moving those coordinates too.
    DispatchTest() {
        // Seat 0 plays now, in front of the small land (2,1); seat 1 in front of (6,1);
        // seat 2 left of the road, in front of (0,4).
        seat(0, 2, 2);
        seat(1, 6, 2);
        seat(2, 1, 4);
        // The hand limit that the "hand over the limit" rows are built on: they give the seat 21
        // cards, one more than this, to turn the route to startCardInfo.
        gd.cardMax = 20;
    }
    // Seat 0 by index, not whoever is playing. The two agree until a test moves play.current, as
    // the hidden conversation does when it hands the turn to seat 1.
    Char& me() { return *play.seats[0]; }
    // Seat 1, which the queue records and the magic results address as "1". It stands for the seat
    // that something happens to while seat 0 has the turn.
    Char& other() { return *play.seats[1]; }
    // Returns a reference into the map, so writing to it sets up the board and reading it later
    // shows what a handler did. The lookup is dereferenced unchecked, so the coordinates must name
    // a land that has build data.
    game::BuildData& land(int x, int y) { return *bg.getBuildData(x, y); }
    // Builds one entry for play.tempBufferArr_, the queue of pending effects. It is static so that
    // table setups can call it without a fixture object. The three keys are the same ones the
    // release test reads back from records the game itself queued, so a renamed key has to change
    // in both places.
    static std::string record(const std::string& to, const std::string& eventId,
                              const std::string& event) {
        engine::JsonValue r = engine::JsonValue::object();
        // The seat number travels as text: "1", not 1. The release test expects the same form from
        // the game's own records.
        r["toCharId"] = to;
        // Holds either a mood tag such as "luck_mid", an assignment such as "getmoney=-6000" or
        // "jail=3", or a magic item's number in text. How it is read goes with the event kind
        // stored next to it.
        r["event_id"] = eventId;
        r["event"] = event;
        // The queue holds serialized text rather than JSON objects, so the record is dumped before
        // it is pushed.
        return engine::dump(r);
    }
    // Shows a line of the narrator's or a seat's and runs the clock to its close.
    void close(int family, int entry, int speaker = -1, int spcId = -1,
               const std::vector<std::string>& values = {}) {
        // A fatal assertion in a helper ends the helper alone, not the test that called it. If the
        // line fails to show or close, the caller's later checks still run and may fail as well,
        // so the first message, with family and entry, is the one to read.
        ASSERT_TRUE(showAndClose(family, entry, speaker, spcId, values))
            << family << "/" << entry << ": " << h.failure();
    }
};

// ---- the routes by family and entry --------------------------------------------------------

struct Route {
    // Used twice: in the failure message and, with its punctuation replaced, in the generated test
    // name.
    const char* name;
    // Family and entry pick the line. Speaker is the seat, or for family 53 the character, that
    // says it, and -1 leaves it to the narrator. spcId is a further id some lines need, -1 when
    // there is none.
    int family, entry, speaker, spcId;
    // The texts filled into the line. Some handlers read them back: the walk cost row passes its
    // amount as "1,200", and the "cards got" row with two values expects getcard=2.
    std::vector<std::string> values;
    std::function<void(DispatchTest&)> setup;  // may be empty
    const char* route;                         // the logged route
};

// Joins the board fixture to the table. Googletest builds a new fixture object for each row, so
// what one setup does to money, queue or land can't leak into the next row.
class Routes : public DispatchTest, public ::testing::WithParamInterface<Route> {};

// The order matters: the setup has to run before the line is shown, because the dispatcher reads
// the game's state when the line closes.
TEST_P(Routes, GoesOnByItsRoute) {
    const Route& r = GetParam();
    // A row given nullptr holds an empty std::function, and calling that would throw, hence the
    // test before the call.
    if (r.setup) r.setup(*this);
    close(r.family, r.entry, r.speaker, r.spcId, r.values);
    EXPECT_TRUE(routed(r.route)) << r.name << ": expected \"" << r.route << "\"";
}

void walking(DispatchTest& fx) {
    fx.me().go_state = game::_DO_WALK;
}
void walkEnded(DispatchTest& fx) {
    fx.me().go_state = game::_DO_WALK_END;
}
void queued(DispatchTest& fx) {
    fx.play.tempBufferArr_.push_back(DispatchTest::record("1", "luck_mid", "usecard"));
}
// Leaves a magic result for seat 1 at the head of the queue. Its "magic" kind sends the game to
// claimWhoWorksWaitFor instead of goOnBufferEvent, with a wait that depends on the line: 0.6 after
// cards were got, 0.0 after "no target" or jail.
void queuedMagic(DispatchTest& fx) {
    fx.play.tempBufferArr_.push_back(DispatchTest::record("1", "5", "magic"));
}

INSTANTIATE_TEST_SUITE_P(Families, Routes,
                         ::testing::
                             Values(
                                 Route{"stock line", 10, 0, 0, -1, {}, nullptr, "startThisRound"},
                                 Route{"development failed",
                                       10,
                                       30,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"development done",
                                       10,
                                       31,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"no card answer",
                                       10,
                                       49,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"robbed", 10, 50, 0, -1, {}, nullptr, "startThisRound"},
                                 Route{"character card",
                                       10,
                                       66,
                                       0,
                                       -1,
                                       {"3"},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"red stock card",
                                       10,
                                       3,
                                       1,
                                       -1,
                                       {},
                                       nullptr,
                                       "card line 39/15"},
                                 Route{"black stock card",
                                       10,
                                       4,
                                       1,
                                       -1,
                                       {},
                                       nullptr,
                                       "card line 39/16"},
                                 Route{"seizure",
                                       10,
                                       8,
                                       -1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.bg.selectPoint = fx.at(2, 1); },
                                       "shineLandAndGOVSale"},
                                 Route{"loan paid", 10, 9, 0, -1, {}, nullptr, "startThisRound"},
                                 Route{"sale paid, standing",
                                       10,
                                       10,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"sale paid, in debt",
                                       10,
                                       10,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // Cash is far below zero and, with the deposit emptied
                                           // below, nothing offsets it, so the seat is in debt
                                           // whether or not the deposit is counted. The same line
                                           // without this setup goes to startThisRound.
                                           fx.me().money = -50000;
                                           fx.me().bank = 0;
                                       },
                                       "checkGOVLevyOrBankRuptcy"},
                                 Route{
                                     "sale paid, walking", 10, 10, 0, -1, {}, walking, "goOnMove"},
                                 Route{"sale paid, god here",
                                       10,
                                       10,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // Walking alone would give goOnMove, as in the row
                                           // above, so the god line expected here shows that the
                                           // god is looked at before the walk goes on.
                                           walking(fx);
                                           fx.play.godWorks = true;
                                           // A state count above zero is what attaches the god to
                                           // the seat; here it lasts 3. Together with godWorks it
                                           // leads to the god's own line, entry 2.
                                           fx.me().setStateCount(game::pGOD_LUCK_S, 3);
                                       },
                                       "god line 2"},
                                 Route{"land fee",
                                       10,
                                       12,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "checkBeSetupCard landfee"},
                                 Route{"land fee, money god",
                                       10,
                                       12,
                                       -1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           fx.me().setStateCount(game::pGOD_POOR_L, 3);
                                       },
                                       "god line 5"},
                                 Route{"short of money", 10, 13, -1, -1, {}, nullptr, "goOnMove"},
                                 Route{"sealed land, god here",
                                       10,
                                       14,
                                       -1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // Set along with the god's state count, as in the "sale
                                           // paid, god here" row. The money god row above does
                                           // without this flag, because a fee asks for a different
                                           // kind of god.
                                           fx.play.godWorks = true;
                                           fx.me().setStateCount(game::pGOD_ANGLE_S, 3);
                                       },
                                       "god line 8"},
                                 Route{"fee waived",
                                       10,
                                       19,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "mood line 0 freemoney=0"},
                                 Route{"insurance paid",
                                       10,
                                       25,
                                       -1,
                                       2,
                                       {},
                                       nullptr,
                                       "card line 39/31"},
                                 Route{"walk cost",
                                       10,
                                       26,
                                       -1,
                                       -1,
                                       {"1,200"},
                                       nullptr,
                                       "checkBeSetupCard landfee"},
                                 Route{"hotel cost",
                                       10,
                                       33,
                                       -1,
                                       -1,
                                       {"x", "300"},
                                       nullptr,
                                       "checkBeSetupCard landfee"},
                                 Route{"research running",
                                       10,
                                       29,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"days left, own turn",
                                       10,
                                       35,
                                       0,
                                       -1,
                                       {"2"},
                                       nullptr,
                                       "goOnMove"},
                                 Route{"days left, another seat",
                                       10,
                                       34,
                                       1,
                                       -1,
                                       {"2"},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"choose a land",
                                       10,
                                       41,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "startSelectLandEvent"},
                                 Route{"nothing to choose, walk ended",
                                       10,
                                       43,
                                       -1,
                                       -1,
                                       {},
                                       walkEnded,
                                       "goOnBufferEvent"},
                                 Route{"nothing to choose, standing",
                                       10,
                                       45,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "startThisRound"},
                                 Route{"friend effect", 10, 46, -1, -1, {}, nullptr, "goOnMove"},
                                 Route{"no card", 10, 48, 0, -1, {}, nullptr, "line 10/49"},
                                 Route{"lottery bought",
                                       10,
                                       51,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"loan taken",
                                       10,
                                       56,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"deposit, human", 10, 55, 0, -1, {}, nullptr, "goOnMove"},
                                 Route{"deposit, computer at the end of its walk",
                                       10,
                                       54,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // Marks the seat as computer-played, so that the
                                           // deposit line hands over to the AI route. The human
                                           // deposit row goes to goOnMove.
                                           fx.me().isAI = true;
                                           // No steps are left, which is what puts the computer
                                           // seat at the end of its walk.
                                           fx.gd.step = 0;
                                       },
                                       "AI"},
                                 Route{"game earnings", 10, 58, 0, -1, {}, nullptr, "goOnMove"},
                                 Route{"game earnings, hand over the limit",
                                       10,
                                       58,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.me().allCards.assign(21, 3); },
                                       "startCardInfo"},
                                 Route{"cards got at the walk's end",
                                       10,
                                       60,
                                       0,
                                       -1,
                                       {"3", "4"},
                                       walkEnded,
                                       "mood line 0 getcard=2"},
                                 Route{"cards got, standing",
                                       10,
                                       60,
                                       0,
                                       -1,
                                       {"3"},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"cards got from the magic house",
                                       10,
                                       60,
                                       1,
                                       -1,
                                       {"3"},
                                       queuedMagic,
                                       "claimWhoWorksWaitFor 0.6"},
                                 Route{"card bought", 10, 61, 0, -1, {"2"}, nullptr, "goOnMove"},
                                 Route{"cards lost",
                                       10,
                                       63,
                                       1,
                                       -1,
                                       {"1", "2"},
                                       nullptr,
                                       "mood line 1 getcard=-2"},
                                 Route{"magic, no target", 10, 67, -1, -1, {}, nullptr, "goOnMove"},
                                 Route{
                                     "magic, no target, queue",
                                     10,
                                     67,
                                     -1,
                                     -1,
                                     {},
                                     queuedMagic,
                                     "claimWhoWorksWaitFor 0.0"},
                                 Route{"good god attached",
                                       13,
                                       13,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "mood line 0 goodgodstick"},
                                 Route{
                                     "bad god attached",
                                     13,
                                     17,
                                     -1,
                                     -1,
                                     {},
                                     nullptr,
                                     "mood line 0 badgodstick"},
                                 Route{"gift of points",
                                       13,
                                       11,
                                       -1,
                                       20,
                                       {},
                                       nullptr,
                                       "mood line 0 getcardpoint=500"},
                                 Route{"gift of a card",
                                       13,
                                       11,
                                       -1,
                                       -1,
                                       {"7"},
                                       nullptr,
                                       "mood line 0 getcard=1"},
                                 Route{
                                     "god left",
                                     13,
                                     20,
                                     -1,
                                     -1,
                                     {},
                                     nullptr,
                                     "startWalking after 0.35 s"},
                                 Route{"no god", 14, -1, -1, -1, {}, nullptr, "goOnMove"},
                                 Route{"spirit on a money card",
                                       14,
                                       14,
                                       -1,
                                       -1,
                                       {},
                                       nullptr,
                                       "checkBeSetupCard destiny pay"},
                                 Route{"spirit on a trip card",
                                       14,
                                       13,
                                       -1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.me().bufferEvent = 17; },
                                       "goOnBufferEvent"},
                                 Route{"spirit on a jail card",
                                       14,
                                       13,
                                       -1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // The trip card row has 17 here with nothing queued and
                                           // goes to goOnBufferEvent. With 18 and a destiny record
                                           // waiting, the route is checkBeSetupCard destiny
                                           // instead.
                                           fx.me().bufferEvent = 18;
                                           // The destiny record carries its effect as "jail=3" and
                                           // addresses seat 1, although the line is closed on seat
                                           // 0's turn.
                                           fx.play.tempBufferArr_.push_back(
                                               DispatchTest::record("1", "jail=3", "destiny"));
                                       },
                                       "checkBeSetupCard destiny"},
                                 Route{"mood, queued release",
                                       38,
                                       1,
                                       1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // An "outJail" record goes on through goOnBufferEvent
                                           // at once. The next row shows the same line with a
                                           // "usecard" record, and there the reaction waits 1.56
                                           // s, so the event kind decides it and not the mood tag,
                                           // which is "luck_mid" in both.
                                           fx.play.tempBufferArr_.push_back(
                                               DispatchTest::record("1", "luck_mid", "outJail"));
                                       },
                                       "goOnBufferEvent"},
                                 Route{"mood, queued hit",
                                       38,
                                       1,
                                       1,
                                       -1,
                                       {},
                                       queued,
                                       "mood line after 1.56 s 1"},
                                 Route{"mood, fee charged",
                                       38,
                                       13,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           // happendEvent_ remembers why the mood line was shown.
                                           // After a charge the seat walks on with goOnMove,
                                           // whereas a mood with nothing recorded goes to
                                           // conti_go_state_check; both wait 0.35 s.
                                           fx.play.happendEvent_ = game::_EVENT_CHARGE_;
                                       },
                                       "goOnMove after 0.35 s"},
                                 Route{"mood, god worked elsewhere",
                                       38,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           fx.play.happendEvent_ = game::_EVENT_NPC_WORK_;
                                       },
                                       "conti_go_state_check after 0.35 s"},
                                 Route{"mood, god topped the land",
                                       38,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) {
                                           fx.play.happendEvent_ = game::_EVENT_NPC_WORK_;
                                           fx.land(2, 1).buOwner = 0;
                                           fx.land(2, 1).buFloor = 5;
                                       },
                                       "line 42"},
                                 Route{"mood, fee still due",
                                       38,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.play.payMoney_ = 800; },
                                       "checkGOVLevyOrBankRuptcy"},
                                 Route{"mood, nothing due",
                                       38,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "conti_go_state_check after 0.35 s"},
                                 Route{"mood, hand over the limit",
                                       38,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.me().allCards.assign(21, 3); },
                                       "startCardInfo after 0.35 s"},
                                 Route{"top floor",
                                       42,
                                       0,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "conti_go_state_check"},
                                 Route{"street", 43, 1, 0, -1, {}, nullptr, "conti_go_state_check"},
                                 Route{"god released", 45, 0, 0, -1, {}, nullptr, "startThisRound"},
                                 Route{"jail", 46, 100, 1, -1, {}, nullptr, "line 10/35"},
                                 Route{
                                     "jail, queued", 46, 100, 1, -1, {}, queued, "goOnBufferEvent"},
                                 Route{"jail, queued magic",
                                       46,
                                       100,
                                       1,
                                       -1,
                                       {},
                                       queuedMagic,
                                       "claimWhoWorksWaitFor 0.0"},
                                 Route{"hospital", 47, 100, 1, -1, {}, nullptr, "line 10/34"},
                                 Route{"hospital, insured",
                                       47,
                                       100,
                                       1,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.other().allCards = {31}; },
                                       "line 10/25"},
                                 Route{"asleep", 48, 0, 0, -1, {}, nullptr, "goOnMove"},
                                 Route{"hidden, question",
                                       53,
                                       400,
                                       4,
                                       -1,
                                       {},
                                       [](DispatchTest& fx) { fx.play.hiding_talking = 40; },
                                       "line 53 answer"},
                                 Route{"hidden, last word",
                                       53,
                                       401,
                                       4,
                                       -1,
                                       {},
                                       nullptr,
                                       "goOnBufferEvent"},
                                 Route{"hidden, Malthorne",
                                       53,
                                       3803,
                                       38,
                                       -1,
                                       {},
                                       nullptr,
                                       "goOnBufferEvent"},
                                 Route{"hidden, Grivello",
                                       53,
                                       4000,
                                       40,
                                       -1,
                                       {},
                                       nullptr,
                                       "line 53 seat"},
                                 Route{"card intro",
                                       18,
                                       0,
                                       0,
                                       12,
                                       {"12"},
                                       nullptr,
                                       "card line 39/12"},
                                 Route{"card use", 39, 12, 0, -1, {}, nullptr, "goOnMove"},
                                 Route{"card on self",
                                       40,
                                       12,
                                       0,
                                       -1,
                                       {},
                                       nullptr,
                                       "goOnBufferEvent (card on self 12)"},
                                 Route{"card hit", 41, 112, 1, -1, {}, nullptr, "startThisRound"}),
                         [](const ::testing::TestParamInfo<Route>& p) {
                             // The index comes first so that two rows with the same or similar
                             // names still give distinct test names, which googletest requires. It
                             // also means that inserting a row renumbers the tests after it.
                             std::string n = std::to_string(p.index) + "_" + p.param.name;
                             // Test names may hold letters, digits and underscores, so every other
                             // character becomes an underscore. Row 10, "sale paid, standing",
                             // turns into "10_sale_paid__standing", where the comma and the space
                             // give one underscore each. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// ---- lines with no continuation ----------------------------------------------------------

TEST_F(DispatchTest, ALineWithNoContinuationIsAContractViolationAndStartsNothing) {
    struct Dead {
        int family, entry, speaker;
    };
    // Whether a line goes on is settled by its entry, not its family alone: 10/11 is listed here
    // while 10/12 is the land fee, and 53/3805 is listed while 53/3803 goes to goOnBufferEvent. A
    // line that gains a continuation moves from this list to the route table.
    const Dead dead[] = {{10, 1, -1},  {10, 7, -1},  {10, 11, -1},  {10, 64, 0},
                         {10, 68, -1}, {11, 0, -1},  {44, 0, 0},    {49, 0, 0},
                         {53, 2, 4},   {53, 500, 5}, {53, 3805, 38}};
    for (const Dead& d : dead) {
        // Created inside the loop and before the line closes, so each pass checks a collector of
        // its own and an earlier line's violation can't satisfy it.
        test::ContractViolations seen;
        // The log runs on through the whole test, so it is emptied before each line to keep
        // earlier routes out of the checks.
        clearLog();
        close(d.family, d.entry, d.speaker);
        EXPECT_TRUE(seen.contains("has no continuation")) << d.family << "/" << d.entry;
        EXPECT_FALSE(routed("")) << d.family << "/" << d.entry;
        // The board is closed and nothing is pending: the watchdog sees the stall.
        EXPECT_FALSE(board()->enabled());
        // A closed board alone would not prove a stall, since many routes go on after a delay with
        // the board closed. No pending timer means nothing can open it again.
        EXPECT_FALSE(h.rt().hasPending()) << d.family << "/" << d.entry;
    }
}

// Uses 44/0/0, one of the lines listed above as having no continuation, and lets the harness watch
// the game while the clock runs.
TEST_F(DispatchTest, AStallFailsAWatchedRun) {
    test::ContractViolations seen;
    h.setWatchdog(true);
    // The game is reported as not over, so a board that stays closed can't pass for a finished
    // game.
    h.setGameOver([] { return false; });
    play.startSystemBoardEvent(44, 0, 0, {});
    // The condition can't come true, so the run can end by the watchdog or by the limit of 10.
    // Both would return false; the violation count and the clock check below tell them apart.
    EXPECT_FALSE(h.runUntil([] { return false; }, 10));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_LT(h.rt().clock().seconds(), 2.0);  // found at once, not at the time limit
}

// ---- handlers that change the game ---------------------------------------------------------

TEST_F(DispatchTest, MoneyGodsAdjustTheFeeBeforeItGoesToTheQueue) {
    // Pairs of god entry and the fee expected from 1000: entry 0 halves it to 500, 4 adds half for
    // 1500, 5 doubles it to 2000 and 1 waives it.
    const std::pair<int, int> cases[] = {{0, 500}, {4, 1500}, {5, 2000}, {1, 0}};
    for (const auto& [god, fee] : cases) {
        // Set anew for each god, because each pass ends with the fee back at 0.
        play.payMoney_ = 1000;
        clearLog();
        close(14, god);
        // The adjusted fee goes through the queue, which charges it and shows the reaction.
        EXPECT_TRUE(routed(god == 1 ? "mood line 0 godhelp" : "checkBeSetupCard landfee"))
            << "god " << god;
        // The waived fee has no charge to show. Its reaction is "godhelp", which the check above
        // has already looked for.
        if (god != 1) {
            EXPECT_TRUE(routed("mood line 0 getmoney=-" + std::to_string(fee))) << "god " << god;
        }
        // The fee must leave payMoney_ once it is handed over or waived. A value left here would
        // make the closing mood line take the route of a fee still due, checkGOVLevyOrBankRuptcy,
        // as the 800 in the route table does.
        EXPECT_EQ(play.payMoney_, 0) << "god " << god;
    }
}

// Three gods work in turn on the same land and each starts from what the last one left: the floor
// goes from 1 to 2 and back to 1, and then the owner changes from seat 1 to seat 0. Reordering the
// steps changes the expected numbers.
TEST_F(DispatchTest, GodsWorkOnTheLandUnderTheSeatThenTheOwnerReacts) {
    game::BuildData& l = land(2, 1);
    // The owner is a seat other than the one playing, so the check on who reacts can tell the
    // owner from the seat whose god did the work.
    l.buOwner = 1;
    l.buFloor = 1;
    close(14, game::pGOD_LUCK_S);
    EXPECT_EQ(l.buFloor, 2);
    // This mark is what the closing mood line reads to know that it ends a god's work; closing the
    // reaction below clears it.
    EXPECT_EQ(play.happendEvent_, game::_EVENT_NPC_WORK_);
    EXPECT_TRUE(routed("mood line 1 godhelp"));  // the owner's reaction
    // A missing board would crash the next two lines, so this check is fatal while the others let
    // the test run on.
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->eventId, 38);
    EXPECT_EQ(board()->charId, 1);

    clearLog();
    // The entry is taken from the board itself, so the test closes the very reaction that was
    // chosen without fixing which mood it was. Speaker 1 is the owner.
    close(38, board()->strid, 1);  // the reaction closes: the god's work ends, the seat goes on
    EXPECT_EQ(play.happendEvent_, game::_EVENT_NON_);
    EXPECT_TRUE(routed("conti_go_state_check after 0.35 s"));

    clearLog();
    // This god takes a floor away, 2 back to 1. The owner's reaction is therefore "godsetup" and
    // not "godhelp", and a sound effect goes with it.
    close(14, game::pGOD_DEVIEL_S);
    EXPECT_EQ(l.buFloor, 1);
    EXPECT_TRUE(routed("mood line 1 godsetup"));
    // Calling back() on an empty list is undefined, so the test stops here if no sound was played.
    ASSERT_FALSE(play.sounds.empty());
    EXPECT_EQ(play.sounds.back(), "Effect 00100");

    clearLog();
    // The land passes to seat 0, whose god it is. The reaction then comes from seat 0, because the
    // owner is looked up after the change and not before.
    close(14, game::pGOD_LAND_S);
    EXPECT_EQ(l.buOwner, 0);
    EXPECT_TRUE(routed("mood line 0 godhelp"));
}

TEST_F(DispatchTest, ReleaseQueuesEverySeatInJailInTurnOrder) {
    // Seats 1 and 2 are jailed with different days left and seat 0 is free, so one seat's release
    // can be seen happening while the other's still waits.
    other().setStateCount(game::pJAIL, 2);
    play.seats[2]->setStateCount(game::pJAIL, 1);
    close(10, game::_SYS_STR_RELEASE_JAIL_);
    EXPECT_TRUE(routed("goOnBufferEvent"));
    // The queue goes on at once: seat 1 is out and reacts, seat 2's release waits its turn.
    EXPECT_EQ(other().inJailDays(), 0);
    EXPECT_TRUE(routed("mood line 1 luck_mid"));
    // One record left means that seat 1's has been taken from the queue. The check is fatal
    // because the next line indexes the first element.
    ASSERT_EQ(play.tempBufferArr_.size(), 1u);
    const auto second = engine::parseJson(play.tempBufferArr_[0]);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["toCharId"], "2");
    EXPECT_EQ((*second)["event_id"], "luck_mid");
    EXPECT_EQ((*second)["event"], "outJail");
    // A seat leaves jail when its record is worked off, not when the record is queued, so seat 2
    // still has its days here.
    EXPECT_GE(play.seats[2]->inJailDays(), 1);
}

TEST_F(DispatchTest, QueuedHitsReactInTurnAfterTheLine) {
    // A heavy loss for seat 1 and a smaller gain for seat 2. The amounts decide the moods checked
    // below: -6000 gives the strongest unlucky one, 1500 the middle lucky one.
    play.tempBufferArr_.push_back(record("1", "getmoney=-6000", "usecard"));
    play.tempBufferArr_.push_back(record("2", "getmoney=1500", "usecard"));
    close(38, 0, 0);
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);  // the first record is done
    // The reaction comes 1.56 s after the line closes, the delay named in the "mood, queued hit"
    // row. At 1.5 s the board must still be closed, and the further 0.1 s brings the clock to 1.6
    // s, just past it.
    h.advance(1.5);
    EXPECT_FALSE(board()->enabled());
    h.advance(0.1);
    ASSERT_TRUE(board()->enabled());
    // Mood lines are numbered by speaker in blocks of 100: seat 1's start at 100, seat 2's at 200,
    // and seat 0's are the bare mood numbers.
    EXPECT_EQ(board()->strid, 100 + game::MOOD_MAX_UNLUCKY);
    EXPECT_EQ(board()->charId, 1);
    ASSERT_TRUE(closeShown());
    // Closing the first reaction starts the wait for the next record, so the clock has to run
    // again. The limit of 2 leaves room for the 1.56 s delay.
    ASSERT_TRUE(h.runUntil([&] { return board()->enabled(); }, 2));
    EXPECT_EQ(board()->strid, 200 + game::MOOD_MID_LUCKY);
    EXPECT_TRUE(play.tempBufferArr_.empty());
}

TEST_F(DispatchTest, FeeLinesTakeTheirAmountAndWaiversReact) {
    // The amount is the second text here, after the place name, and its thousands comma must be
    // dropped before it can be charged: "12,500" becomes 12500.
    close(10, game::_SYS_STR_CAR_COST_, -1, -1, {"Taipei", "12,500"});
    // The amount is charged through the queue, which shows the seat's reaction.
    EXPECT_TRUE(routed("mood line 0 getmoney=-12500"));
    EXPECT_EQ(play.totalPayMoney_, 12500);

    // Stands for a fee already worked out. The waiver reports it as what the seat was spared, so
    // the reaction carries 1200.
    play.totalPayMoney_ = 1200;
    close(10, game::_SYS_STR_FREE_INJAIL_);
    // A waived fee is marked the same way as a charged one, so when the reaction closes the seat
    // walks on by the route of the "mood, fee charged" row.
    EXPECT_EQ(play.happendEvent_, game::_EVENT_CHARGE_);
    EXPECT_EQ(play.payMoney_, 0);
    EXPECT_EQ(board()->strid, game::MOOD_MID_FREE);  // seat 0, "freemoney=1200"
}

TEST_F(DispatchTest, LoanDueIsPaidFromTheDepositAndTheRestRaised) {
    // The deposit covers the loan: 8000 less 5000 leaves 3000, the credit is cleared and the round
    // simply starts.
    me().credit = 5000;
    me().bank = 8000;
    close(10, game::_SYS_STR_GOV_CREDIT_DEADLINE_, 0);
    EXPECT_EQ(me().credit, 0);
    EXPECT_EQ(me().bank, 3000);
    EXPECT_TRUE(routed("startThisRound"));

    // Drops the startThisRound of the first part, so the log holds the routes of the second loan
    // alone.
    clearLog();
    // The first part paid the credit down to 0, so it is set again. This time the deposit of 2000
    // falls 3000 short of the loan.
    me().credit = 5000;
    me().bank = 2000;
    // Read before the line closes, so the check doesn't depend on how much cash a seat starts
    // with.
    const int cash = me().money;
    close(10, game::_SYS_STR_GOV_CREDIT_DEADLINE_, 0);
    EXPECT_EQ(me().credit, 0);
    EXPECT_EQ(me().bank, 0);
    // The credit and the deposit are both at 0 by now; the missing 3000 is raised through the
    // forced sale and, with no stocks to sell, comes out of the cash.
    EXPECT_TRUE(routed("startGOVSaleStock"));
    EXPECT_EQ(me().money, cash - 3000);  // what the deposit could not pay, with no stocks
}

TEST_F(DispatchTest, HospitalWithInsurancePaysAndShowsTheInsuranceLine) {
    other().allCards = {31};
    const int before = other().money;
    close(47, 100, 1);
    EXPECT_EQ(other().money, before + 1000);
    // strId and strid are two different members. These tests read system lines of family 10
    // through strId, and mood and hidden lines through strid.
    EXPECT_EQ(board()->strId, game::_SYS_STR_INSURANCE_);
    EXPECT_EQ(board()->charId, -1);
    // The narrator speaks this line, so the insured seat is carried in spcId instead of charId.
    // Closing it leads on to the insurance card's own line, 39/31, in the route table.
    EXPECT_EQ(board()->spcId, 1);
}

TEST_F(DispatchTest, HiddenConversationRunsToItsEnd) {
    // Names the hidden character the talk is with. The question line needs it to find who answers:
    // with 40 set, closing entry 400 brings up a line of character 40.
    play.hiding_talking = 40;
    play.current = 1;  // seat 1 plays, so take character 4 there
    // Entries of this family are the character's id times 100 plus a step, so character 4 has 400
    // and 401 and character 40 has 4000 and 4001. The expected numbers below depend on this id.
    play.seats[1]->_id = 4;
    // The hidden character opens with 4000. The talk then alternates, one closing line opening the
    // next: 400 by character 4, 4001 by character 40, and 401 as the last word.
    close(53, 4000, 40);
    EXPECT_EQ(board()->strid, 400);
    // For these lines charId holds the character's id, 4, and not the seat number, which is 1.
    EXPECT_EQ(board()->charId, 4);
    ASSERT_TRUE(closeShown());
    EXPECT_EQ(board()->strid, 4001);  // the hidden character answers
    EXPECT_EQ(board()->charId, 40);
    ASSERT_TRUE(closeShown());
    EXPECT_EQ(board()->strid, 401);
    ASSERT_TRUE(closeShown());
    // The talk has to be marked as ended before the game goes on, and -1 stands for no
    // conversation.
    EXPECT_EQ(play.hiding_talking, -1);
    EXPECT_TRUE(routed("goOnBufferEvent"));
}

// ---- the magic house's results -------------------------------------------------------------

class MagicTest : public DispatchTest {
public:
    // A magic result for seat 1 closes.
    void result(int item) {
        // The closing line belongs to the record at the head of the queue, so this one goes in
        // front of any that a test has already queued for later targets.
        play.tempBufferArr_.insert(play.tempBufferArr_.begin(),
                                   record("1", std::to_string(item), "magic"));
        // The speaker matches the "1" in the record, so the line and the queue agree on whose
        // result it is.
        close(10, game::_SYS_STR_MAGIC_, 1);
    }
};

TEST_F(MagicTest, SaleOfCardsTurnsTheHandIntoHalfItsPriceInPoints) {
    // Two cards with different prices, so that a sum and not a count is checked. Half their prices
    // come to 100 and 80 points.
    other().allCards = {0, 5};
    other().cardPoint = 10;
    result(game::MAGIC_SALE_CARDS);
    EXPECT_TRUE(other().allCards.empty());
    // The points are added to the 10 the seat had, giving 190; they don't replace them.
    EXPECT_EQ(other().cardPoint, 10 + 100 + 80);
    // The finished record has to leave the queue, or the same target would be claimed again.
    EXPECT_TRUE(play.tempBufferArr_.empty());
    // With no further target waiting, the common end of a magic result is a scheduled goOnMove.
    EXPECT_TRUE(bg.isPending(&game::BackGroundView::goOnMove));
}

// With no cards there is nothing to pay, but the handler still has to take its record off the
// queue and schedule the next move; returning early without that would leave the game standing.
TEST_F(MagicTest, SaleOfCardsWithAnEmptyHandOnlyGoesOn) {
    other().allCards.clear();
    other().cardPoint = 10;
    result(game::MAGIC_SALE_CARDS);
    EXPECT_EQ(other().cardPoint, 10);
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_TRUE(bg.isPending(&game::BackGroundView::goOnMove));
}

TEST_F(MagicTest, TheNextTargetIsClaimedAfterTheCommonEnd) {
    // A second target waits behind the result for seat 1, which makes the common end claim it
    // instead of moving on.
    play.tempBufferArr_.push_back(record("2", "6", "magic"));
    result(game::MAGIC_STAY);
    EXPECT_EQ(other().stateCount[game::pSTOP], 2);
    // Seat 1's record is gone and seat 2's is the one left. It stays queued until its own result
    // line closes.
    ASSERT_EQ(play.tempBufferArr_.size(), 1u);
    EXPECT_TRUE(routed("claimWhoWorksWaitFor 0.6"));
    // Just past the 0.6 s wait logged above, so the next target's line should now be open.
    h.advance(0.65);
    ASSERT_TRUE(board()->enabled());
    EXPECT_EQ(board()->strId, game::_SYS_STR_MAGIC_);
    EXPECT_EQ(board()->charId, 2);
    // The move must wait until the last target is done. Scheduling it here as well would let the
    // walk run alongside seat 2's result.
    EXPECT_FALSE(bg.isPending(&game::BackGroundView::goOnMove));
}

// All the cash is moved and added to what is already in the deposit: 7000 and 3000 make 10000, and
// the cash ends at 0.
TEST_F(MagicTest, SavingMovesTheCashToTheDeposit) {
    other().money = 7000;
    other().bank = 3000;
    // The fixture may have redrawn before this point, so the count is compared with its value here
    // and not with a fixed number.
    const int refreshes = play.refreshes;
    result(game::MAGIC_SAVE_MONEY);
    EXPECT_EQ(other().money, 0);
    EXPECT_EQ(other().bank, 10000);
    // The test gives the redraw 0.35 s to happen and asks for at least one more, without fixing
    // how many.
    h.advance(0.35);
    EXPECT_GT(play.refreshes, refreshes);
}

// These results hand over to another event instead of ending with goOnMove. They run one after
// another in the same game, so what one leaves in the queue matters to the next.
TEST_F(MagicTest, ResultsThatOpenAFurtherEvent) {
    // Taken before the result because the hand dealt at the start is not empty by assumption; the
    // gift adds one card to it.
    const std::size_t hand = other().allCards.size();
    result(game::MAGIC_GET_CARD);
    EXPECT_EQ(other().allCards.size(), hand + 1);
    EXPECT_EQ(board()->strId, game::_SYS_STR_GET_CARDS_);
    // One text for one card. When this line closes, the number of texts is what the reaction
    // counts, as "getcard=2" for two in the route table.
    EXPECT_EQ(board()->constArrs.size(), 1u);
    EXPECT_TRUE(play.tempBufferArr_.empty());

    result(game::MAGIC_HOS);
    // The handover goes to the hospital event with the target's seat, 1, and not with the seat
    // that is playing.
    EXPECT_EQ(play.calls.back(), "startSendToHospital 1");

    // Empties whatever the hospital result left waiting, so the empty queue checked below speaks
    // of the destiny record alone.
    play.tempBufferArr_.clear();
    result(game::MAGIC_DESTINY);
    // The event that follows works from the selected point, so it has to be moved to the target's
    // position before that event starts 0.30 s later.
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg.selectPoint, other().currPos));
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_TRUE(routed("startGOVSaleEvent after 0.30 s"));
}

TEST_F(MagicTest, BuildUpRaisesTheLandAndRedrawsIt) {
    // The land in front of seat 1, the target, rather than the one in front of the playing seat 0.
    // It shows that the result works on the target's surroundings.
    game::BuildData& l = land(6, 1);
    l.buOwner = 1;
    l.buFloor = 1;
    result(game::MAGIC_BUILDUP);
    EXPECT_EQ(l.buFloor, 2);
    // The floor changes at once while the picture follows by a timer, so the pending redraw is
    // checked and not a finished one.
    EXPECT_TRUE(play.isPending(&game::ViewPlay::waitForUpdateLandImage));
    // Runs on the land just raised, so the floor goes from 2 back to 1.
    result(game::MAGIC_DESTROY);
    EXPECT_EQ(l.buFloor, 1);
}

}  // namespace
}  // namespace playboardtest
