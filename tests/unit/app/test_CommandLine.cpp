// The command line read strictly: every bad value refuses the whole line with exit status 2
// and a message naming the option; good values land in their fields.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/CommandLine.h"

namespace {

app::ParseOutcome parse(std::vector<std::string_view> args, app::CommandLine& cl) {
    return app::parseCommandLine(args, cl);
}

// Each case gets its own CommandLine and must end with run() false, the usage status, the option
// or stray word in the error and nothing in the output, which is where help and version put their
// text.
TEST(CommandLine, BadValuesAreRefusedWithStatusTwoAndTheOptionNamed) {
    struct Case {
        std::vector<std::string_view> args;
        const char* named;  // the message holds this
    };
    // Several values are one step past a bound that GoodValuesAreRead accepts: width 63 against
    // 64, height 8193 against 8192, and seed 18446744073709551616, which is 2^64, against 2^64 -
    // 1. --headless and --screenshot conflict in either order, so the check cannot depend on which
    // comes first.
    const Case cases[] = {
        {{"--window", "nanxnan"}, "--window"},
        {{"--window", "800.5x600"}, "--window"},
        {{"--window", " 800x600"}, "--window"},
        {{"--window", "800x600 "}, "--window"},
        {{"--window", "800x"}, "--window"},
        {{"--window", "x600"}, "--window"},
        {{"--window", "800"}, "--window"},
        {{"--window", "63x600"}, "--window"},
        {{"--window", "800x8193"}, "--window"},
        {{"--window", "-800x600"}, "--window"},
        {{"--window", "+800x600"}, "--window"},
        {{"--window", "800x600x2"}, "--window"},
        {{"--window", "1e3x600"}, "--window"},
        {{"--window", "99999999999x600"}, "--window"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "infinity"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e308"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "1000000.5"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5 "}, "--seconds"},
        {{"--seconds", "+5"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--resources", ""}, "--resources"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot"},
        {{"--screenshot", "shot.png", "--headless"}, "--screenshot"},
        {{"--seconds"}, "--seconds"},
        {{"--bogus"}, "--bogus"},
        {{"--headless", "extra"}, "extra"},
    };
    for (const Case& c : cases) {
        std::string what;
        // The brackets make spaces and empty arguments visible in a failure: a value of 5 after a
        // space shows as [ 5].
        for (const auto a : c.args) what += "[" + std::string(a) + "] ";
        SCOPED_TRACE(what);
        app::CommandLine cl;
        const app::ParseOutcome p = parse(c.args, cl);
        EXPECT_FALSE(p.run());
        EXPECT_EQ(p.exitCode, app::kExitUsage);
        EXPECT_NE(p.error.find(c.named), std::string::npos) << p.error;
        EXPECT_TRUE(p.output.empty());
    }
}

TEST(CommandLine, GoodValuesAreRead) {
    app::CommandLine cl;
    // One line uses the smallest width, the largest height and the largest seed that fits 64 bits.
    const app::ParseOutcome p =
        parse({"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--window",
               "64x8192", "--data-dir", "d", "--resources", "r", "--quiet"},
              cl);
    ASSERT_TRUE(p.run()) << p.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_DOUBLE_EQ(cl.seconds, 2.5);
    EXPECT_TRUE(cl.secondsGiven);
    ASSERT_TRUE(cl.seed.has_value());
    EXPECT_EQ(*cl.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.width, 64);
    EXPECT_EQ(cl.height, 8192);
    EXPECT_EQ(cl.dataDir, "d");
    EXPECT_EQ(cl.resources, "r");
    EXPECT_TRUE(cl.quiet);

    // -0 is accepted but must be stored as plain zero: -0.0 >= 0.0 is true, so only signbit can
    // tell them apart. 1000000 is still accepted, while 1000000.5 is refused above.
    for (const char* s : {"0", "-0", "1000000", "1e3", ".5"}) {
        SCOPED_TRACE(s);
        app::CommandLine c;
        ASSERT_TRUE(parse({"--seconds", s}, c).run());
        EXPECT_GE(c.seconds, 0.0);
        EXPECT_FALSE(std::signbit(c.seconds));
    }
}

TEST(CommandLine, HelpAndVersionAnswerWithStatusZeroAndTheUsageListsEveryOption) {
    app::CommandLine cl;
    // --help ends the reading: the unknown --bogus behind it is not refused, although on its own
    // it gives the usage status.
    const app::ParseOutcome help = parse({"--seconds", "1", "--help", "--bogus"}, cl);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, app::usage());
    for (const char* o :
         {"--headless", "--seconds N", "--seed S", "--data-dir DIR", "--resources DIR",
          "--window WxH", "--screenshot FILE", "--quiet", "--help", "--version"})
        EXPECT_NE(help.output.find(o), std::string::npos) << o;
    const app::ParseOutcome version = parse({"--version"}, cl);
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 can only match at the start, so this is a prefix test and the version
    // number is left free.
    EXPECT_EQ(version.output.rfind("dalbrix ", 0), 0u) << version.output;
}

TEST(CommandLine, PathsAreCheckedBeforeAnythingStarts) {
    test::TempDir dir;
    const auto file = dir.path() / "file";
    // A plain file, used below as a path that exists but is not a folder.
    std::ofstream(file) << "x";
    struct Case {
        const char* what;
        std::filesystem::path resources;
        std::filesystem::path screenshot;
        const char* says;  // empty: no problem
    };
    // Each case sets one path and leaves the other empty, and an empty path must raise no
    // complaint. That is also how the loop below knows which option the message has to name.
    const Case cases[] = {
        {"a resource folder", dir.path(), {}, ""},
        {"a missing resource folder", dir.path() / "none", {}, "no such folder"},
        {"a file as the resource folder", file, {}, "not a folder"},
        {"a screenshot in a folder", {}, dir.path() / "shot.png", ""},
        {"a screenshot in a missing folder",
         {},
         dir.path() / "none" / "shot.png",
         "No such file or directory"},
        {"a screenshot under a file", {}, file / "shot.png", "Not a directory"},
        {"a screenshot onto a folder", {}, dir.path(), "a folder, not a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::CommandLine cl;
        cl.resources = c.resources;
        cl.screenshot = c.screenshot;
        const std::string why = app::checkPaths(cl);
        // An empty says expects the exact empty answer; searching for it with find would succeed
        // in every message.
        if (*c.says == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
            EXPECT_NE(why.find(c.resources.empty() ? "--screenshot" : "--resources"),
                      std::string::npos)
                << why;
        }
    }
    // The write check leaves nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
