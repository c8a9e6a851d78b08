// Whole seeded games of the simulator (tools/sim): four seats, one year, on each authored
// map. One iteration is one game as dalbrix-sim plays it: the runtime booted, the start-up
// road to the main menu (the packs from a warm pack cache), the set-up and every day to
// the game's end. Counters: games_per_s (CPU time), days and frames of the game.
//
// BM_SimGame/<level>: the atlases read as tables alone (the simulator's way: nothing is
// drawn); BM_SimGamePictures/<level>: with the pictures decoded, as a window run does;
// BM_SimGameDealt/<level>: as BM_SimGame, each computer seat dealt the hand of kDealt in
// place of its start cards (dalbrix-sim --deal), so that cards are played every turn.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Simulation.h"
#include "engine/assets/ResourceTree.h"
#include "game/data/MAPS_INFO.h"
#include "game/map/MapCodes.h"

namespace {

// The example hand: nuclear bomb, monster, road bomb, land switch.
const std::vector<int> kDealt{30, 7, 25, 44};

sim::SimOptions options(int level, bool pictures) {
    sim::SimOptions o;
    o.level = level;
    o.seats = 4;
    o.seed = 20260101 + static_cast<std::uint64_t>(level);
    o.packCache = DALBRIX_BENCH_SIM_PACKS;
    o.decodePictures = pictures;
    return o;  // no day limit given: one year
}

void playGames(benchmark::State& state, bool pictures, bool dealt = false) {
    sim::SimOptions o = options(static_cast<int>(state.range(0)), pictures);
    if (dealt) o.deal = kDealt;
    // Untimed: the first game fills the pack cache.
    static bool warm = false;
    if (!warm) {
        warm = sim::playGame(o, {}).status == sim::kExitDone;
    }
    sim::SimResult last;
    for (auto _ : state) {
        last = sim::playGame(o, {});
        if (last.status != sim::kExitDone) {
            state.SkipWithError(last.error.c_str());
            return;
        }
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["days"] = last.days;
    state.counters["frames"] = static_cast<double>(last.frames);
    state.SetLabel(std::string(game::MAPS_INFO::mapWord(o.level)) + " " + last.resultLine());
}

void BM_SimGame(benchmark::State& state) {
    playGames(state, false);
}

void BM_SimGamePictures(benchmark::State& state) {
    playGames(state, true);
}

void BM_SimGameDealt(benchmark::State& state) {
    playGames(state, false, true);
}

// Every level that has a map file.
void authoredMaps(benchmark::internal::Benchmark* b) {
    const engine::ResourceTree tree(DALBRIX_BENCH_SIM_RESOURCES);
    for (int level = 0; level < static_cast<int>(game::MAPS_INFO::MAP_WORD.size()); ++level)
        if (tree.exists(game::mapResourcePath(level))) b->Arg(level);
}

BENCHMARK(BM_SimGame)->Apply(authoredMaps)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimGameDealt)
    ->Apply(authoredMaps)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimGamePictures)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
