// The config's values checked on read (a bad one is warned about and ignored, the rest
// kept), the display name's bound, and the file's bounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppConfig.h"
#include "engine/core/Log.h"

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A name is bounded in bytes, not characters, and a character that would cross byte 64 is dropped
// whole: 30 three-byte characters are 90 bytes, 21 fill 63, and the 22nd would end at 66, so 21
// stay. An empty name falls back to Player.
TEST(AppConfigDisplayName, KeptWhole64BytesCutBetweenCharacters) {
    const std::string da = "\xE5\xA4\xA7";         // three bytes
    const std::string eAcute = "\xC3\xA9";         // two bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    struct Case {
        const char* what;
        std::string value;
        std::string want;
    };
    const Case cases[] = {
        {"empty", "", "Player"},
        {"short", "Ann", "Ann"},
        {"64 ASCII letters", repeat("a", 64), repeat("a", 64)},
        {"70 ASCII letters", repeat("b", 70), repeat("b", 64)},
        {"21 three-byte characters (63 bytes)", repeat(da, 21), repeat(da, 21)},
        {"30 three-byte characters", repeat(da, 30), repeat(da, 21)},
        {"63 letters and a two-byte character", repeat("c", 63) + eAcute, repeat("c", 63)},
        {"62 letters and a two-byte character", repeat("c", 62) + eAcute, repeat("c", 62) + eAcute},
        {"61 letters and a four-byte character", repeat("d", 61) + smile, repeat("d", 61)},
        {"16 four-byte characters and more", repeat(smile, 17), repeat(smile, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::AppConfig config;
        // set answers with an empty string on success, so a name that is too long is shortened and
        // accepted, not refused.
        ASSERT_EQ(config.set("display_name", c.value), "");
        EXPECT_EQ(config.displayName, c.want);
        EXPECT_LE(config.displayName.size(), 64u);
    }
}

}  // namespace

namespace {

// Each bad value is set over known good ones, and the fields must come out unchanged. That catches
// a setter that clears or half fills its field before it finds the fault, and one that writes into
// another field.
TEST(AppConfigValues, BadValuesLeaveTheSettingAsItWas) {
    struct Case {
        const char* key;
        std::string value;
    };
    // Port 65536 is one past the largest port, and 65 hosts are one past the 64 that
    // GoodValuesAreTaken accepts. Broken UTF-8 in a name must be refused, unlike a long but valid
    // name, which is cut.
    const Case cases[] = {
        {"game_server", "ftp://example.com/"},
        {"game_server", "example.com"},
        {"game_server", "javascript:alert(1)"},
        {"game_server", "http://"},
        {"game_server", "http:///path"},
        {"game_server", "http://[::1/"},
        {"game_server", "http://[::1]x/"},
        {"game_server", "http://[zz::1]/"},
        {"game_server", "http://[]/"},
        {"game_server", "http://exa mple.com/"},
        {"game_server", "http://example.com:/"},
        {"game_server", "http://example.com:0/"},
        {"game_server", "http://example.com:65536/"},
        {"game_server", "http://example.com:80a/"},
        {"game_server", "http://user@example.com/"},
        {"game_server", "http://" + repeat("a", 254) + "/"},
        {"game_server", "http://" + repeat("a", 100 * 1024)},
        {"game_server", "https://example.com/" + repeat("p", 2048)},
        {"game_server", "https://ex\xC3\xA4mple.com/"},
        {"file_server", "file:///etc/passwd"},
        {"web_hosts", "good.example.com, bad host"},
        {"web_hosts", "[::1"},
        {"web_hosts", "https://example.com"},
        {"web_hosts", repeat("a", 254)},
        {"web_hosts", repeat("h.example,", 65)},
        {"web_hosts", repeat("h.example,", 20000)},
        {"display_name", "bad \xFF name"},
        {"display_name", "\xC0\xAF"},      // an overlong '/'
        {"display_name", "\xED\xA0\x80"},  // a surrogate
        {"display_name", "cut \xE5\xA4"},  // a character cut short
        {"adverts", "maybe"},
        {"adverts", ""},
        {"adverts", "2"},
        {"testing", "2"},
        {"testing", "yes"},
        {"testing", ""},
    };
    for (const Case& c : cases) {
        // Cut to 80 bytes because some values run to 100 KiB and more, which would flood a failure
        // message.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 80));
        app::AppConfig config;
        // adverts starts on and the name is not Player, so falling back to a default would show
        // too. testing is left at its default of 1.
        ASSERT_EQ(config.set("game_server", "https://game.example:8443/api"), "");
        ASSERT_EQ(config.set("file_server", "http://[::1]:8080/files"), "");
        ASSERT_EQ(config.set("web_hosts", "a.example, [fe80::1]"), "");
        ASSERT_EQ(config.set("display_name", "Ann"), "");
        ASSERT_EQ(config.set("adverts", "on"), "");
        const app::AppConfig before = config;
        EXPECT_NE(config.set(c.key, c.value), "");
        EXPECT_EQ(config.gameServer, before.gameServer);
        EXPECT_EQ(config.fileServer, before.fileServer);
        EXPECT_EQ(config.webHosts, before.webHosts);
        EXPECT_EQ(config.displayName, before.displayName);
        EXPECT_EQ(config.advertsAvailable, before.advertsAvailable);
        EXPECT_EQ(config.testing, before.testing);
    }
}

// One config goes through all these steps, so each check reads what the latest set left behind.
// The testing default must be read before the first set.
TEST(AppConfigValues, GoodValuesAreTaken) {
    app::AppConfig c;
    EXPECT_EQ(c.testing, 1) << "the server's test flag is on unless set";
    EXPECT_EQ(c.set("testing", "0"), "");
    EXPECT_EQ(c.testing, 0);
    // The address is checked but stored as written: the capitals, the explicit port and the query
    // all stay.
    EXPECT_EQ(c.set("game_server", "HTTPS://Game.Example.com:443/api/v1?x=1"), "");
    EXPECT_EQ(c.gameServer, "HTTPS://Game.Example.com:443/api/v1?x=1");
    EXPECT_EQ(c.set("file_server", "http://127.0.0.1:8080"), "");
    EXPECT_EQ(c.set("file_server", "http://[::1]/"), "");
    EXPECT_EQ(c.fileServer, "http://[::1]/");
    EXPECT_EQ(c.set("game_server", ""), "");  // no server: offline
    EXPECT_EQ(c.gameServer, "");
    // Entries are split at commas and trimmed, empty ones are dropped and the brackets of an IPv6
    // host are removed, while B.example keeps its capital: four pieces give three hosts.
    EXPECT_EQ(c.set("web_hosts", " a.example , B.example,,[::1] "), "");
    EXPECT_EQ(c.webHosts, (std::vector<std::string>{"a.example", "B.example", "::1"}));
    // The text ends in a comma, so the empty piece after it must not count as a 65th host.
    EXPECT_EQ(c.set("web_hosts", repeat("h.example,", 64)), "");
    EXPECT_EQ(c.webHosts.size(), 64u);
    EXPECT_EQ(c.set("web_hosts", ""), "");
    EXPECT_TRUE(c.webHosts.empty());
    for (const char* yes : {"1", "true", "On", "YES"}) {
        // Starts from the opposite value, so a set that accepts the word without storing it fails.
        c.advertsAvailable = false;
        EXPECT_EQ(c.set("adverts", yes), "") << yes;
        EXPECT_TRUE(c.advertsAvailable) << yes;
    }
    for (const char* no : {"0", "False", "off", "no"}) {
        c.advertsAvailable = true;
        EXPECT_EQ(c.set("adverts", no), "") << no;
        EXPECT_FALSE(c.advertsAvailable) << no;
    }
    EXPECT_EQ(c.set("colour", "red"), "unknown setting");
}

// Both page keys take http and https addresses and refuse other schemes or a space in the host;
// the good addresses set first must survive every refusal.
TEST(AppConfigValues, TheCustomerServiceLinksAreCheckedAddresses) {
    app::AppConfig c;
    EXPECT_EQ(c.set("fan_page", "https://fans.example.org/dalbrix"), "");
    EXPECT_EQ(c.set("privacy_page", "http://example.org/privacy"), "");
    EXPECT_EQ(c.fanPage, "https://fans.example.org/dalbrix");
    EXPECT_EQ(c.privacyPage, "http://example.org/privacy");
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b.example/"}) {
        EXPECT_NE(c.set("fan_page", bad), "") << bad;
        EXPECT_NE(c.set("privacy_page", bad), "") << bad;
    }
    EXPECT_EQ(c.fanPage, "https://fans.example.org/dalbrix");  // kept
    EXPECT_EQ(c.privacyPage, "http://example.org/privacy");
    EXPECT_EQ(c.set("fan_page", ""), "");  // none: the button opens nothing
    EXPECT_EQ(c.fanPage, "");
}

// Each test gets its own folder and log capture. load is given the environment as a lookup
// function, so the tests choose what it sees and the machine's own variables cannot change a
// result.
class AppConfigFile : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the text is written out
    // before the path is returned. Binary mode keeps the CRLF and the byte counts exact. A second
    // call replaces the first file.
    std::filesystem::path write(const std::string& text) {
        const auto file = dir.path() / "config";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static const char* noEnvironment(const char*) { return nullptr; }
    std::size_t warnings() const {
        std::size_t n = 0;
        for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Warning ? 1 : 0;
        return n;
    }

    test::TempDir dir;
    engine::LogCapture log;
};

// Lines are numbered from 1 and the comment line counts, so the bad ones are 3, 5, 6 and 7 and
// make four warnings. The last line ends in CRLF, and the name must come out as Ann without the
// carriage return.
TEST_F(AppConfigFile, ABadValueIsWarnedAboutWithItsLineAndTheRestIsKept) {
    const auto file = write(
        "# servers\n"
        "game_server = https://game.example/\n"
        "file_server = http://[::1/\n"
        "web_hosts = a.example, b.example\n"
        "adverts = maybe\n"
        "no equals sign\n"
        "colour = red\n"
        "display_name = Ann\r\n");
    const app::AppConfig c = app::AppConfig::load(file, noEnvironment);
    EXPECT_EQ(c.gameServer, "https://game.example/");
    EXPECT_EQ(c.fileServer, "");
    EXPECT_EQ(c.webHosts, (std::vector<std::string>{"a.example", "b.example"}));
    EXPECT_FALSE(c.advertsAvailable);
    EXPECT_EQ(c.displayName, "Ann");
    EXPECT_EQ(warnings(), 4u);
    const std::string at = "config " + file.string() + ":";
    EXPECT_TRUE(log.contains(at + "3: file_server: a bracketed host that does not close; ignored"));
    EXPECT_TRUE(log.contains(at + "5: adverts: "));
    EXPECT_TRUE(log.contains(at + "6: not a \"key = value\" line"));
    EXPECT_TRUE(log.contains(at + "7: unknown setting"));
}

// Three cases in one load: a variable that is refused leaves the file's address, a good one
// replaces the file's name, and one for a setting the file does not mention still applies. Only
// the refused variable warns.
TEST_F(AppConfigFile, TheEnvironmentWinsButABadVariableKeepsTheFilesValue) {
    const auto file = write("game_server = https://file.example/\ndisplay_name = Ann\n");
    const app::AppConfig c = app::AppConfig::load(file, [](const char* name) -> const char* {
        const std::string n = name;
        if (n == "DALBRIX_GAME_SERVER") return "gopher://env.example/";
        if (n == "DALBRIX_DISPLAY_NAME") return "Bo";
        if (n == "DALBRIX_ADVERTS") return "yes";
        return nullptr;
    });
    EXPECT_EQ(c.gameServer, "https://file.example/");
    EXPECT_EQ(c.displayName, "Bo");
    EXPECT_TRUE(c.advertsAvailable);
    EXPECT_TRUE(log.contains("DALBRIX_GAME_SERVER: not an http:// or https:// address; ignored"));
    EXPECT_EQ(warnings(), 1u);
}

// The kMaxLines - 1 comment lines put Ann on the last line read and Bo on the first one ignored,
// which shows that comments count towards the limit.
TEST_F(AppConfigFile, LinesAfterTheThousandthAreIgnoredAndSaidSo) {
    std::string text;
    for (int i = 0; i < app::AppConfig::kMaxLines - 1; ++i) text += "# filler\n";
    text += "display_name = Ann\n";  // line 1000
    text += "display_name = Bo\n";   // line 1001
    const app::AppConfig c = app::AppConfig::load(write(text), noEnvironment);
    EXPECT_EQ(c.displayName, "Ann");
    EXPECT_TRUE(log.contains("lines after the 1000th are ignored"));
    EXPECT_EQ(warnings(), 1u);

    log.clear();
    const app::AppConfig exact =
        app::AppConfig::load(write(text.substr(0, text.rfind("display_name = Bo"))), noEnvironment);
    EXPECT_EQ(exact.displayName, "Ann");
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(AppConfigFile, AFileOverTheBoundOrNotAFileIsNotReadAndSaidSo) {
    std::string text = "display_name = Ann\n";
    // The good first line is padded to one byte over the bound. The name stays Player, so an
    // oversized file is refused whole rather than read up to the limit.
    text.resize(app::AppConfig::kMaxFileBytes + 1, '#');
    const app::AppConfig big = app::AppConfig::load(write(text), noEnvironment);
    EXPECT_EQ(big.displayName, "Player");
    EXPECT_TRUE(log.contains("not read"));
    EXPECT_TRUE(log.contains("over the limit"));
    EXPECT_EQ(warnings(), 1u);

    // A device that never ends (the bound holds while reading too).
    log.clear();
    const app::AppConfig zero = app::AppConfig::load("/dev/zero", noEnvironment);
    EXPECT_EQ(zero.displayName, "Player");
    EXPECT_TRUE(log.contains("config /dev/zero: not read"));

    log.clear();
    const app::AppConfig folder = app::AppConfig::load(dir.path(), noEnvironment);
    EXPECT_TRUE(log.contains("not read"));

    // A missing file is the normal case: nothing to say.
    log.clear();
    const app::AppConfig none = app::AppConfig::load(dir.path() / "none", noEnvironment);
    EXPECT_EQ(none.displayName, "Player");
    EXPECT_EQ(warnings(), 0u);
}

}  // namespace
