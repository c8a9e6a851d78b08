// dalbrix-sim: a whole game headless, for balance runs and as a check that games end.
// A line per day and the result on stdout, the game's log on stderr (docs/sim.md).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"
#include "Simulation.h"

int main(int argc, char** argv) {
    sim::SimOptions options;
    const sim::SimParse parsed =
        sim::parseSimLine(std::vector<std::string_view>(argv + 1, argv + argc), options);
    if (!parsed.run()) {
        std::fputs(parsed.output.c_str(), stdout);
        if (parsed.exitCode != 0)
            std::fprintf(stderr, "dalbrix-sim: %s\n(see dalbrix-sim --help)\n",
                         parsed.error.c_str());
        return parsed.exitCode;
    }
    const sim::SimResult r = sim::playGame(
        options, [](const std::string& line) { std::printf("%s\n", line.c_str()); },
        engine::stderrSink);
    std::fflush(stdout);
    if (r.status != sim::kExitDone) {
        std::fprintf(stderr, "dalbrix-sim: %s\n", r.error.c_str());
        return r.status;
    }
    std::printf("%s\n%s\n", r.tallyLine().c_str(), r.resultLine().c_str());
    return sim::kExitDone;
}
