#pragma once
// A whole game played headless, as the app plays it: the runtime booted as main() boots it
// (app::boot), the start-up road run to the main menu, a new game set up as the set-up
// screen sets it up, then frames on the virtual clock until the game is over.
//
//   sim::SimOptions o;
//   o.level = game::_LEVEL_MINI_;
//   const sim::SimResult r = sim::playGame(o, [](const std::string& line) { puts(...); });
//   if (r.status != sim::kExitDone) ... r.error ...;
//   r.resultLine();  // "winner=4 days=366 reason=time"
//
// One seat is human and played by the computer (isAI and useAI, not in aiCharId: a game
// with no living human seat ends at once); the others are computer seats. Every day
// (whenever GameData::roundCount changes) a line of the seats' figures goes to `out`.
// The same options give the same lines: the random streams take the seed, the wall clock
// is a fixed date, and the game reads no other clock. docs/sim.md has the details.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "engine/core/Log.h"

namespace sim {

struct SimResult {
    int status = kExitDone;    // kExitDone, or kExitFailed with the reason in error
    std::string error;         // why the game could not be played to its end
    int winner = -1;           // the winning character
    int days = 0;              // the day the game ended on
    std::string reason;        // "target", "time", "last" or "bankrupt"
    std::uint64_t frames = 0;  // frames of the game, from its set-up (not the start-up road)
    double gameSeconds = 0;    // virtual time of the game, from its set-up
    // The cards the seats played by the computer announced on their turns, and the counter
    // cards (12, 40, 41, 42) they answered attacks with: card id -> times.
    std::map<int, int> cards;
    std::map<int, int> counters;
    std::string resultLine() const;
    // "cards=<id>:<count>,... counters=<id>:<count>,...", ids ascending.
    std::string tallyLine() const;
};

using LineSink = std::function<void(const std::string& line)>;

// The characters of the seats: the human seat first, then the computer seats.
inline constexpr int kSeatChars[kMaxSeats] = {4, 9, 17, 2, 6, 11};

// Plays one game. Day lines go to `out` (may be empty); the game's log lines to `logs`
// (empty: dropped). The data folder is a fresh temporary one, removed at the end.
SimResult playGame(const SimOptions& options, const LineSink& out, engine::LogSink logs = {});

// The line of one day: "day=N" then, in turn order, each seat as
// "<character>:cash=..,deposit=..,lands=..,worth=.." (",out" after a bankrupt seat's), then
// ",cards=<id>/<id>..." when `played` lists cards the seat played since the last line.
std::string dayLine(const std::map<int, std::vector<int>>& played = {});

}  // namespace sim
