/*
 * Turns the program's arguments into a CommandLine, writes the usage text and checks paths on
 * disk. parseCommandLine() finds each argument in kOptions and calls that row's apply function,
 * which fills a field or returns the reason for refusing; usage() prints the same table. Parsing
 * leaves the disk alone: checkPaths() is a separate step on the filled result. The helpers return
 * an empty string for success.
 */
#include "CommandLine.h"

#include <stdlib.h>  // mkstemp
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/TextUtil.h"

#ifndef DALBRIX_VERSION
// Used when the build defines no version. A build that does must pass a quoted string, since
// --version joins it to text.
#define DALBRIX_VERSION "0"
#endif

namespace app {
namespace {

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A seed is a whole decimal number of 64 bits: read as a double, a larger one would be
// undefined to convert and one above 2^53 would silently become another seed.
std::string readSeed(CommandLine& cl, std::string_view v) {
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    // from_chars stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12x" stops after "12" and is refused. 18446744073709551616, one past the largest
    // seed, comes back as an error in ec.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return "--seed " + quoted(v) + ": expected a whole number from 0 to 18446744073709551615";
    cl.seed = seed;
    return {};
}

// Decimal only (no blanks, sign, hex or "inf"): from_chars reads no blanks, no '+' and,
// in its general format, no hex; infinities and NaN are refused after it.
std::string readSeconds(CommandLine& cl, std::string_view v) {
    double s = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) ||
        s < 0 || s > kMaxSeconds)
        return "--seconds " + quoted(v) + ": expected a decimal number of seconds from 0 to " +
               std::to_string(static_cast<long>(kMaxSeconds));
    // "-0" passes the s < 0 test, because negative zero is not less than zero; this turns it into
    // a plain 0.
    cl.seconds = s == 0 ? 0 : s;  // no -0
    cl.secondsGiven = true;
    return {};
}

std::string readWindow(CommandLine& cl, std::string_view v) {
    // Splits at the first 'x': "960x640" gives "960" and "640". In "960x640x2" the second part is
    // "640x2", which is no whole number, so it is refused.
    const std::size_t x = v.find('x');
    const auto side = [](std::string_view s) -> std::optional<int> {
        // parseWholeInt takes a '-'; a size is digits alone.
        if (s.empty() || s.front() == '-') return std::nullopt;
        const auto n = engine::parseWholeInt(s);
        if (!n || *n < kMinWindowSide || *n > kMaxWindowSide) return std::nullopt;
        return *n;
    };
    const auto w = x == std::string_view::npos ? std::nullopt : side(v.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : side(v.substr(x + 1));
    if (!w || !h)
        return "--window " + quoted(v) + ": expected WxH, two whole numbers from " +
               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
    // Both sides are stored only after both have passed, so a bad height does not leave a new
    // width behind.
    cl.width = *w;
    cl.height = *h;
    return {};
}

// A path option: an empty value would silently mean "the default", so it is refused.
template <std::filesystem::path CommandLine::*Field>
std::string readPath(CommandLine& cl, std::string_view v, std::string_view name) {
    if (v.empty()) return std::string(name) + " needs a path, not an empty text";
    // Field is a member pointer fixed at compile time, which lets one function serve every path
    // option.
    cl.*Field = std::filesystem::path(std::string(v));
    return {};
}

// `apply` is a plain function pointer, so a lambda in the table cannot capture anything. An empty
// `value` tells the parser to take no further argument for the option.
struct Option {
    std::string_view name;
    std::string_view value;  // the value's name in the usage; empty: a flag
    std::string_view help;
    std::string (*apply)(CommandLine&, std::string_view value);
};

// Every option: the parser and the usage text both read this table.
const Option kOptions[] = {
    {"--headless", "", "run without a window on a virtual clock",
     [](CommandLine& cl, std::string_view) { return cl.headless = true, std::string(); }},
    {"--seconds", "N", "run N seconds of game time, then quit (headless default 10)", readSeconds},
    {"--seed", "S", "seed of the game's random streams", readSeed},
    {"--data-dir", "DIR", "where settings and saves live (default $XDG_DATA_HOME/dalbrix)",
     [](CommandLine& cl, std::string_view v) {
         // apply() is not told which option it serves, so the name is repeated here for the
         // message and must match the row's own.
         return readPath<&CommandLine::dataDir>(cl, v, "--data-dir");
     }},
    {"--resources", "DIR", "the packaged resource tree",
     [](CommandLine& cl, std::string_view v) {
         return readPath<&CommandLine::resources>(cl, v, "--resources");
     }},
    {"--window", "WxH", "window size in pixels (default 960x640)", readWindow},
    {"--screenshot", "FILE", "run --seconds of game time in a window, then save it as PNG",
     [](CommandLine& cl, std::string_view v) {
         return readPath<&CommandLine::screenshot>(cl, v, "--screenshot");
     }},
    {"--quiet", "", "no log lines",
     [](CommandLine& cl, std::string_view) { return cl.quiet = true, std::string(); }},
    {"--developer", "", "development run: short time-outs, the developer panel (key `)",
     [](CommandLine& cl, std::string_view) { return cl.developer = true, std::string(); }},
    // Development: a screen the start-up road does not reach yet, opened at start.
    {"--start-state", "NAME", "development: open that screen state at start (LITTLEGAME)",
     [](CommandLine& cl, std::string_view v) {
         if (v != "LITTLEGAME") return "--start-state " + quoted(v) + ": only LITTLEGAME";
         cl.startState = std::string(v);
         return std::string();
     }},
};

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

// Whether a new file can be made in `dir`: makes one and removes it again.
std::string writeProblem(const std::filesystem::path& dir) {
    // mkstemp() needs the six X at the end and overwrites them in place, hence a string of its own
    // rather than a constant. The name it picks is new, so no existing file is touched.
    std::string probe = (dir / ".dalbrix-write-check-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    // errno is read at once, before another call can change it.
    if (fd < 0) return systemReason(errno);
    close(fd);
    // `probe` now holds the name mkstemp() chose, so this removes the very file just made.
    unlink(probe.c_str());
    return {};
}

}  // namespace

std::string usage() {
    std::string out = "usage: dalbrix [options]\n";
    for (const Option& o : kOptions) {
        std::string left = "  " + std::string(o.name);
        if (!o.value.empty()) left += " " + std::string(o.value);
        // Help starts at column 22, or two blanks after a longer left part. "  --start-state NAME"
        // is 20 characters and just fits; a longer row would push its own help to the right.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        out += left + std::string(o.help) + "\n";
    }
    // Written by hand because the parser handles these two before it looks in kOptions.
    out += "  --help, --version\n";
    return out;
}

// `out` is filled as the arguments are read, so after a refusal it still holds the options before
// the bad one; look at the outcome before using it. An option given twice keeps its last value.
ParseOutcome parseCommandLine(const std::vector<std::string_view>& args, CommandLine& out) {
    ParseOutcome p;
    auto refuse = [&p](std::string why) {
        p.exitCode = kExitUsage;
        p.error = std::move(why);
        return p;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Arguments are taken in order: "--help --bogus" prints the usage, while "--bogus --help"
        // is refused at the first.
        if (arg == "--help" || arg == "-h") {
            p.exitCode = 0;
            p.output = usage();
            return p;
        }
        if (arg == "--version") {
            p.exitCode = 0;
            p.output = std::string("dalbrix ") + DALBRIX_VERSION + "\n";
            return p;
        }
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (o.name == arg) option = &o;
        if (option == nullptr) return refuse("unknown option " + quoted(arg));
        std::string_view value;
        if (!option->value.empty()) {
            if (i + 1 >= args.size())
                return refuse(std::string(arg) + " needs a value (" + std::string(option->value) +
                              ")");
            // Stepping i here keeps the loop from reading the value as an option. Values come only
            // as a separate argument; "--seed=5" matches no name and is unknown.
            value = args[++i];
        }
        if (std::string why = option->apply(out, value); !why.empty())
            return refuse(std::move(why));
    }
    // A headless run has no window to take a picture of.
    if (out.headless && !out.screenshot.empty())
        return refuse("--screenshot needs a window and cannot go with --headless");
    return p;
}

std::string resourceFolderProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto st = std::filesystem::status(dir, ec);
    // Tested before ec, because a missing folder can set ec as well and would then get the
    // system's wording. status() follows links, so a link to a folder is accepted.
    if (st.type() == std::filesystem::file_type::not_found) return "no such folder";
    if (ec) return ec.message();
    if (st.type() != std::filesystem::file_type::directory) return "not a folder";
    return {};
}

// An empty path means the option was not given and is passed over.
std::string checkPaths(const CommandLine& cl) {
    if (!cl.resources.empty())
        if (std::string why = resourceFolderProblem(cl.resources); !why.empty())
            return "--resources " + cl.resources.string() + ": " + why;
    if (!cl.screenshot.empty()) {
        std::error_code ec;
        // Passing ec keeps this from throwing; a path that cannot be examined counts as "not a
        // folder" and goes on to the write check.
        if (std::filesystem::is_directory(cl.screenshot, ec))
            return "--screenshot " + cl.screenshot.string() + ": a folder, not a file name";
        std::filesystem::path dir = cl.screenshot.parent_path();
        // "shot.png" has no parent path; "." stands for the working folder, in the probe and in
        // the message.
        if (dir.empty()) dir = ".";
        // Making a file now reveals a folder that cannot be written before the run, not when the
        // picture is due at its end.
        if (std::string why = writeProblem(dir); !why.empty())
            return "--screenshot " + cl.screenshot.string() + ": cannot write into " +
                   dir.string() + ": " + why;
    }
    return {};
}

}  // namespace app
