// namecheck: fails when a resource the code names is missing from the built tree, when a
// character atlas lacks a vehicle frame the seat's piece picks (VehicleFrameCheck), or when
// a talk picture a character table names is missing (TalkPictureCheck).
//   namecheck --resources DIR [--packs DIR] [--pending FILE]
// Exit 0 when every name is found or owed by the pending list, 1 on problems, 2 on bad
// arguments or an unreadable pending list.

#include <cstdio>
#include <string>
#include <vector>

#include "NameCheck.h"
#include "TalkPictureCheck.h"
#include "VehicleFrameCheck.h"
#include "engine/core/Log.h"
#include "game/data/ResourceNames.h"

int main(int argc, char** argv) {
    std::string resources, packs, pending;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--resources" && hasValue)
            resources = argv[++i];
        else if (arg == "--packs" && hasValue)
            packs = argv[++i];
        else if (arg == "--pending" && hasValue)
            pending = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: namecheck --resources DIR [--packs DIR] [--pending FILE]\n");
            return 2;
        }
    }
    if (resources.empty()) {
        std::fprintf(stderr, "namecheck: --resources is required\n");
        return 2;
    }
    namecheck::NameCheck checker(resources, packs);
    if (!pending.empty()) {
        std::string why;
        if (!checker.loadPending(pending, &why)) {
            std::fprintf(stderr, "namecheck: %s\n", why.c_str());
            return 2;
        }
    }
    // Gathering makes a throw-away game record, which logs that it has no preference
    // stores; that is expected here and would read as a build error.
    const engine::LogSink previous = engine::setLogSink(engine::discardSink);
    const std::vector<game::ResourceName> names = game::resourceNamesUsed();
    engine::setLogSink(previous);
    const namecheck::Report report = checker.check(names);
    std::vector<std::string> problems = report.problems;
    const namecheck::VehicleFrameCheck vehicles(resources, packs);
    const std::vector<std::string> frameProblems = vehicles.check();
    problems.insert(problems.end(), frameProblems.begin(), frameProblems.end());
    std::size_t charTables = 0;
    const std::vector<std::string> talkProblems =
        namecheck::TalkPictureCheck::check(resources, checker, &charTables);
    problems.insert(problems.end(), talkProblems.begin(), talkProblems.end());
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (!problems.empty()) {
        std::printf(
            "namecheck: %zu problems in %zu names, %zu character atlases and %zu character "
            "tables\n",
            problems.size(), report.checked, vehicles.atlasCount(), charTables);
        return 1;
    }
    std::printf(
        "namecheck: no problems in %zu names (%zu owed by the pending list), %zu character "
        "atlases and %zu character tables\n",
        report.checked, report.owed, vehicles.atlasCount(), charTables);
    return 0;
}
