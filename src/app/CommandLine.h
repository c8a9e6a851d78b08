#pragma once
// The command line of dalbrix: what it asks for, read strictly. Every option is one row of
// the table in CommandLine.cpp (its name, its value's name, its help line and how it is
// read), so an option is added there and in the struct below, and the usage text follows.
//
//   app::CommandLine cl;
//   const app::ParseOutcome p = app::parseCommandLine({argv + 1, argv + argc}, cl);
//   if (!p.run()) return p.exitCode;  // --help or --version answered, or the line refused
//
// Exit statuses: 0 for a finished run (and --help, --version), 1 for a failed run,
// 2 for a refused command line. docs/app.md lists the checks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr int kExitFailed = 1;  // the run failed (no window, no data folder, ...)
inline constexpr int kExitUsage = 2;   // the command line was refused; nothing started

inline constexpr int kMinWindowSide = 64;         // --window bounds, in pixels
inline constexpr int kMaxWindowSide = 8192;       //
inline constexpr double kMaxSeconds = 1'000'000;  // --seconds bound (about 11.5 days)

struct CommandLine {
    bool headless = false;              // --headless: no window, a virtual clock
    double seconds = 10;                // --seconds: game time to run
    bool secondsGiven = false;          // a window run without it runs until closed
    std::optional<std::uint64_t> seed;  // --seed; none: a random one
    std::filesystem::path dataDir;      // --data-dir; empty: the default folder
    std::filesystem::path resources;    // --resources; empty: the build's staged tree
    std::filesystem::path screenshot;   // --screenshot; empty: none
    bool quiet = false;                 // --quiet: no log lines
    int width = 960;                    // --window WxH
    int height = 640;                   //
    std::string startState;             // --start-state (development); empty: none
    bool developer = false;             // --developer: a development run (short time-outs,
                                        // the developer panel)
};

struct ParseOutcome {
    int exitCode = -1;   // -1: go on and run; 0: answered (help, version); 2: refused
    std::string output;  // for stdout: the usage or the version
    std::string error;   // for stderr: what is wrong, one line without "dalbrix: "
    bool run() const { return exitCode < 0; }
};

// Reads the arguments after the program name into `out`. The first bad one refuses the
// whole line (kExitUsage, with the reason); so do options that cannot go together.
ParseOutcome parseCommandLine(const std::vector<std::string_view>& args, CommandLine& out);
std::string usage();  // the --help text, made from the table of options

// The checks against the file system made before anything starts: the resource folder
// given is a folder, and the screenshot's folder takes a new file (a real write of a
// probe file, so the reason is the system's). The reason, or empty when all is well.
std::string checkPaths(const CommandLine& cl);
// The reason why `dir` cannot serve as the resource tree, or empty.
std::string resourceFolderProblem(const std::filesystem::path& dir);

}  // namespace app
