#pragma once
// The command line of dalbrix-sim, read strictly:
//
//   dalbrix-sim --map M --seats K --seed S [--days D] [--money X] [--deal CARDS]
//
// M is a map's word of the text tables (Taiwan, Mini, America, Hongkong, ...; any case) or
// its level number 0..27. A refused line is exit status 2 with the reason (docs/sim.md).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr int kExitDone = 0;    // the game was played to its end
inline constexpr int kExitFailed = 1;  // the game stalled, was refused or could not start
inline constexpr int kExitUsage = 2;   // the command line was refused; nothing started

inline constexpr int kMinSeats = 2;  // one human seat on automatic play and a rival at least
inline constexpr int kMaxSeats = 6;
inline constexpr int kMaxDays = 100'000;
inline constexpr int kDefaultMoney = 100'000;  // the set-up screen's middle choice
inline constexpr int kMaxCardId = 50;
inline constexpr int kDealLimit = 20;  // the hand limit of a new game (GameData::cardMax)

struct SimOptions {
    int level = 0;              // the map (LEVEL_ID)
    int seats = 4;              // seats in all: one human on automatic play, seats-1 computers
    std::uint64_t seed = 1;     // the runtime's random streams
    std::optional<int> days;    // the day the time limit ends the game; none: a year
    int money = kDefaultMoney;  // every seat's starting money
    // The cards each computer seat starts with in place of its start cards; none: the
    // start cards as dealt.
    std::optional<std::vector<int>> deal;
    // For the library's callers only (no option sets them):
    std::filesystem::path resources;   // the resource tree; empty: the build's staged tree
    std::filesystem::path packCache;   // the pack cache; empty: a fresh one for the run
    bool decodePictures = false;       // decode the atlases' pictures, as a window run does
    std::function<void()> afterSetup;  // tests: called once, when the seats are made
};

struct SimParse {
    int exitCode = -1;   // -1: run; 0: --help answered; 2: refused
    std::string output;  // the usage, for stdout
    std::string error;   // the reason, one line, for stderr
    bool run() const { return exitCode < 0; }
};

// The level of a map's word (case-insensitive) or number; none for anything else.
std::optional<int> parseMap(std::string_view text);
SimParse parseSimLine(const std::vector<std::string_view>& args, SimOptions& out);
std::string simUsage();

}  // namespace sim
