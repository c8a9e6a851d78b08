/*
 * Drives PrefStore against a real database file in a temporary folder and checks what its typed
 * getters give back for absent, converted, damaged and oversized entries. The fixture opens the
 * database and builds the store on it before each test; reopen() closes both and opens the same
 * file again, so that later reads must come from the file. Tests write through the setters and
 * read through the getters, with a RawDb on the same file where a row has to be made or counted
 * outside the store. A LogCapture is created just before the calls whose messages matter, so that
 * earlier writes cannot satisfy its checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "RawDb.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "engine/store/PreferenceDatabase.h"

using engine::PrefStore;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    // ASSERT_TRUE inside reopen() returns from that function only, but a fatal failure during
    // SetUp also keeps the test body from running, so no test starts with a null store.
    void SetUp() override { reopen(); }

    void reopen() {
        // The store is built on the database, so it goes first. The old connection is closed
        // before the new one opens, which leaves nothing in memory for later reads to lean on.
        prefs.reset();
        db.reset();
        std::string error;
        db = engine::PreferenceDatabase::open(file(), error);
        ASSERT_TRUE(db) << error;
        prefs = std::make_unique<PrefStore>(*db);
    }
    std::filesystem::path file() const { return dir.path() / "prefs.db"; }

    // Members are destroyed in reverse order: the store, then its database, then the TempDir whose
    // path holds the file. Moving dir below the other two would end its life while the database is
    // still open.
    test::TempDir dir;
    std::unique_ptr<engine::PreferenceDatabase> db;
    std::unique_ptr<PrefStore> prefs;
};

}  // namespace

// The second argument of a getter is what an absent key reads as; without one it is zero, empty
// text or false. Absence is an ordinary state, so nothing here may log.
TEST_F(PrefStoreTest, AbsentKeysReadAsTheirDefaultsWithoutAnyLogLine) {
    engine::LogCapture log;
    PrefStore& p = *prefs;
    EXPECT_EQ(p.getInt("musicId"), 0);
    EXPECT_EQ(p.getInt("musicId", 11), 11);
    EXPECT_EQ(p.getInt64("interstitial_lasttime", -5), -5);
    EXPECT_EQ(p.getFloat("volMusic"), 0.0f);
    EXPECT_EQ(p.getFloat("volMusic", 0.6f), 0.6f);
    EXPECT_EQ(p.getString("dalbrix_version"), "");
    EXPECT_EQ(p.getString("dalbrix_version", "none"), "none");
    EXPECT_FALSE(p.getBool("isSound"));
    // Same key with the opposite default: the read before it must not have stored its false, which
    // the hasKey check then confirms.
    EXPECT_TRUE(p.getBool("isSound", true));
    EXPECT_FALSE(p.hasKey("isSound"));
    EXPECT_TRUE(p.deleteKey("saveGameId[0]"));  // deleting nothing is no failure
    EXPECT_TRUE(log.lines().empty());
}

// Each stored value is read with both defaults. A getter that merely handed back its default would
// pass one of the two checks and fail the other.
TEST_F(PrefStoreTest, BoolReadsTrueOnlyForTheStoredIntegerOne) {
    struct Case {
        const char* stored;
        std::function<void(PrefStore&)> write;
        bool expected;  // read with the default true, so a false here is not the default
    };
    // 2^32+1 has just 1 in its low 32 bits, so a read that narrowed it before comparing would
    // wrongly give true. The texts and the float are false as well, although getInt turns numeric
    // text into a number: getBool does not go through those conversions.
    const std::vector<Case> cases = {
        {"int 1", [](PrefStore& p) { p.setInt("b", 1); }, true},
        {"setBool(true)", [](PrefStore& p) { p.setBool("b", true); }, true},
        {"int64 1", [](PrefStore& p) { p.setInt64("b", 1); }, true},
        {"int 0", [](PrefStore& p) { p.setInt("b", 0); }, false},
        {"setBool(false)", [](PrefStore& p) { p.setBool("b", false); }, false},
        {"int 2", [](PrefStore& p) { p.setInt("b", 2); }, false},
        {"int -1", [](PrefStore& p) { p.setInt("b", -1); }, false},
        {"int64 2^32+1", [](PrefStore& p) { p.setInt64("b", (std::int64_t{1} << 32) + 1); }, false},
        {"text \"1\"", [](PrefStore& p) { p.setString("b", "1"); }, false},
        {"text \"true\"", [](PrefStore& p) { p.setString("b", "true"); }, false},
        {"float 1.0", [](PrefStore& p) { p.setFloat("b", 1.0f); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // All cases share the key "b", so each write replaces the row of the case before it,
        // whatever its kind was.
        c.write(*prefs);
        EXPECT_EQ(prefs->getBool("b", true), c.expected);
        EXPECT_EQ(prefs->getBool("b", false), c.expected);
    }
    prefs->setBool("b", true);
    EXPECT_EQ(prefs->getInt("b"), 1);  // written as the integers the game expects
    prefs->setBool("b", false);
    // The default 9 differs from the expected 0, so this proves that a stored false is a present
    // row and not a missing one.
    EXPECT_EQ(prefs->getInt("b", 9), 0);
    EXPECT_TRUE(prefs->hasKey("b"));
}

TEST_F(PrefStoreTest, ValuesRoundTripExactlyAndSurviveReopening) {
    // The extremes of the float range, infinity and a negative zero must come back unchanged. NaN
    // is left out because setFloat refuses it.
    const float floats[] = {0.6f,
                            0.375f,
                            1.0f,
                            -0.0f,
                            1e-45f,  // smallest denormal
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity()};
    const std::string json = R"([1,"7.0",{"a":[1,2,3]},"it's \"quoted\""])";
    const std::string unicode = "繁體中文 日本語のテキスト 🎲 é";
    const std::string longText(200 * 1024, 'x');
    // Both lambdas reach prefs through the fixture, so after reopen() checkAll reads from the new
    // store and not from the destroyed one.
    auto writeAll = [&] {
        prefs->setInt("intMin", std::numeric_limits<int>::min());
        prefs->setInt("intMax", std::numeric_limits<int>::max());
        prefs->setInt64("i64Min", std::numeric_limits<std::int64_t>::min());
        prefs->setInt64("i64Max", std::numeric_limits<std::int64_t>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            prefs->setFloat("f" + std::to_string(i), floats[i]);
        prefs->setString("empty", "");
        prefs->setString("json", json);
        prefs->setString("unicode", unicode);
        prefs->setString("long", longText);
    };
    auto checkAll = [&] {
        EXPECT_EQ(prefs->getInt("intMin", 1), std::numeric_limits<int>::min());
        EXPECT_EQ(prefs->getInt("intMax"), std::numeric_limits<int>::max());
        EXPECT_EQ(prefs->getInt64("i64Min"), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(prefs->getInt64("i64Max"), std::numeric_limits<std::int64_t>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            // 123.0f is not among the written values, so a lost key cannot pass as a match.
            const float got = prefs->getFloat("f" + std::to_string(i), 123.0f);
            EXPECT_EQ(got, floats[i]) << i;
            // -0.0f == 0.0f holds, so the comparison above would accept a zero that lost its sign.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
        }
        EXPECT_TRUE(prefs->hasKey("empty"));
        EXPECT_EQ(prefs->getString("empty", "default"), "");  // present, so not the default
        EXPECT_EQ(prefs->getString("json"), json);
        EXPECT_EQ(prefs->getString("unicode"), unicode);
        EXPECT_EQ(prefs->getString("long"), longText);
    };
    writeAll();
    checkAll();
    reopen();
    checkAll();
}

TEST_F(PrefStoreTest, OverwritingWithAnotherKindReplacesTheKind) {
    prefs->setInt("k", 5);
    prefs->setString("k", "five");
    EXPECT_EQ(prefs->getString("k"), "five");
    EXPECT_EQ(prefs->getInt("k", -1), -1);  // "five" is no number
    prefs->setFloat("k", 2.5f);
    EXPECT_EQ(prefs->getFloat("k"), 2.5f);
    EXPECT_EQ(prefs->getString("k"), "2.5");
    prefs->setBool("k", true);
    EXPECT_TRUE(prefs->getBool("k"));
    // setBool stores the integer 1, which a float read converts to 1.0. The 2.5 written before it
    // is gone.
    EXPECT_EQ(prefs->getFloat("k"), 1.0f);
    reopen();
    EXPECT_TRUE(prefs->getBool("k"));
}

TEST_F(PrefStoreTest, ReadingAsAnotherKindConverts) {
    // One stored value and what four getters make of it. A -999 in a number column means that the
    // conversion was refused and the default came back.
    struct Case {
        const char* stored;
        std::function<void(PrefStore&)> write;
        int asInt;             // read with default -999
        std::int64_t asInt64;  // read with default -999
        float asFloat;         // read with default -999
        std::string asText;    // read with default "?"
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Floats are cut toward zero for the integer getters, so 2.75 gives 2 and -2.75 gives -2. A
    // number that does not fit gives the default: 5e9 is above the int limit of 2147483647 but
    // fits 64 bits, while 1e20 fits neither. Text must be a number as a whole, so a leading space,
    // a plus sign or trailing letters refuse it for every number getter. "7.0" reads as a float
    // but not as an integer, and "1e999" is beyond the range of float.
    const std::vector<Case> cases = {
        {"int 7", [](PrefStore& p) { p.setInt("v", 7); }, 7, 7, 7.0f, "7"},
        {"int -3", [](PrefStore& p) { p.setInt("v", -3); }, -3, -3, -3.0f, "-3"},
        {"int64 5e9", [](PrefStore& p) { p.setInt64("v", 5'000'000'000); }, -999, 5'000'000'000,
         5e9f, "5000000000"},
        {"float 2.75", [](PrefStore& p) { p.setFloat("v", 2.75f); }, 2, 2, 2.75f, "2.75"},
        {"float -2.75", [](PrefStore& p) { p.setFloat("v", -2.75f); }, -2, -2, -2.75f, "-2.75"},
        {"float 0.6", [](PrefStore& p) { p.setFloat("v", 0.6f); }, 0, 0, 0.6f, "0.6"},
        {"float 1e20", [](PrefStore& p) { p.setFloat("v", 1e20f); }, -999, -999, 1e20f, "1e+20"},
        {"float inf", [inf](PrefStore& p) { p.setFloat("v", inf); }, -999, -999, inf, "inf"},
        {"text 42", [](PrefStore& p) { p.setString("v", "42"); }, 42, 42, 42.0f, "42"},
        {"text -12", [](PrefStore& p) { p.setString("v", "-12"); }, -12, -12, -12.0f, "-12"},
        {"text 99999999999", [](PrefStore& p) { p.setString("v", "99999999999"); }, -999,
         99'999'999'999, 99999999999.0f, "99999999999"},
        {"text 0.375", [](PrefStore& p) { p.setString("v", "0.375"); }, -999, -999, 0.375f,
         "0.375"},
        {"text 7.0", [](PrefStore& p) { p.setString("v", "7.0"); }, -999, -999, 7.0f, "7.0"},
        {"text ' 42'", [](PrefStore& p) { p.setString("v", " 42"); }, -999, -999, -999.0f, " 42"},
        {"text 42abc", [](PrefStore& p) { p.setString("v", "42abc"); }, -999, -999, -999.0f,
         "42abc"},
        {"text +42", [](PrefStore& p) { p.setString("v", "+42"); }, -999, -999, -999.0f, "+42"},
        {"text empty", [](PrefStore& p) { p.setString("v", ""); }, -999, -999, -999.0f, ""},
        {"text nan", [](PrefStore& p) { p.setString("v", "nan"); }, -999, -999, -999.0f, "nan"},
        {"text 1e999", [](PrefStore& p) { p.setString("v", "1e999"); }, -999, -999, -999.0f,
         "1e999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        c.write(*prefs);
        EXPECT_EQ(prefs->getInt("v", -999), c.asInt);
        EXPECT_EQ(prefs->getInt64("v", -999), c.asInt64);
        EXPECT_EQ(prefs->getFloat("v", -999.0f), c.asFloat);
        EXPECT_EQ(prefs->getString("v", "?"), c.asText);
    }
}

TEST_F(PrefStoreTest, NotANumberIsRefusedAndKeepsTheOldValue) {
    prefs->setFloat("volSound", 1.0f);
    // The capture starts after the first write, so a line naming volSound can only come from the
    // refused one.
    engine::LogCapture log;
    EXPECT_FALSE(prefs->setFloat("volSound", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.contains("volSound"));
    EXPECT_EQ(prefs->getFloat("volSound"), 1.0f);
}

TEST_F(PrefStoreTest, KeysAndValuesAreDataNeverSql) {
    // Quotes, LIKE wildcards, SQL fragments, a backslash, non-ASCII text, blanks, the empty key
    // and a very long key must all work as plain keys.
    const std::vector<std::string> keys = {
        "it's",
        "a\"b",
        "100%",
        "%",
        "_",
        "x'); DROP TABLE plain; --",
        "' OR '1'='1",
        "saveGameId[0]",
        "bufferShop[ab12]",
        "a\\b",
        "鍵名",
        "キー",
        "🎲",
        "",
        "   ",
        std::string(10000, 'k'),
    };
    // The index inside each value makes two mixed-up keys visible. The tail would end a quoted
    // literal and empty the table if it were ever pasted into a statement.
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(
            prefs->setString(keys[i], "value " + std::to_string(i) + " '); DELETE FROM plain; --"));
    reopen();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(prefs->getString(keys[i]),
                  "value " + std::to_string(i) + " '); DELETE FROM plain; --")
            << i;
    // Wildcards mean nothing to a delete: only the exact key goes.
    EXPECT_TRUE(prefs->deleteKey("%"));
    // Pasted into a WHERE clause this key would match every row; here it removes one.
    EXPECT_TRUE(prefs->deleteKey("' OR '1'='1"));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(prefs->hasKey(keys[i]), keys[i] != "%" && keys[i] != "' OR '1'='1") << i;
    // A separate connection counts the rows in the file: 16 keys less the two deleted leaves 14,
    // so no key was merged with another or dropped.
    test::RawDb raw(file());
    EXPECT_EQ(raw.firstText("SELECT count(*) FROM plain"), std::to_string(keys.size() - 2));
}

TEST_F(PrefStoreTest, DeletedKeysReadAsDefaults) {
    prefs->setInt("saveGameId[1]", 4);
    prefs->setString("system[1]", "market");
    EXPECT_TRUE(prefs->deleteKey("saveGameId[1]"));
    EXPECT_FALSE(prefs->hasKey("saveGameId[1]"));
    EXPECT_EQ(prefs->getInt("saveGameId[1]", -1), -1);
    EXPECT_EQ(prefs->getString("system[1]"), "market");  // the neighbour stays
    // The deletion has to reach the file as well, so the key is looked up again on a new
    // connection.
    reopen();
    EXPECT_FALSE(prefs->hasKey("saveGameId[1]"));
}

TEST_F(PrefStoreTest, DamagedRowsReadAsAbsentWithAnError) {
    {
        // The rows are put in behind the store's back while its own connection stays open, so the
        // reads below meet them without a reopen.
        test::RawDb raw(file());
        raw.putPlainText("wrongKind", "colour", "blue");
        raw.putPlainText("intAsText", "int", "12");  // kind says int, value is text
    }
    engine::LogCapture log;
    EXPECT_EQ(prefs->getString("wrongKind", "def"), "def");
    // The text "12" would convert if its kind said text; the mismatch between kind and value is
    // what makes the row unusable.
    EXPECT_EQ(prefs->getInt("intAsText", -1), -1);
    // hasKey agrees with the getters: a row that cannot be read does not count as present.
    EXPECT_FALSE(prefs->hasKey("wrongKind"));
    EXPECT_TRUE(log.contains("wrongKind"));
    EXPECT_TRUE(log.contains("intAsText"));
    EXPECT_TRUE(prefs->setString("wrongKind", "fixed"));  // a write repairs the row
    EXPECT_EQ(prefs->getString("wrongKind"), "fixed");
}

TEST_F(PrefStoreTest, OversizedValuesAreBoundedBothWays) {
    // One byte past the limit, the smallest value that has to be refused.
    const std::string huge(engine::PreferenceDatabase::kMaxValueBytes + 1, 'h');
    {
        // This capture ends with its block, so its lines stay apart from those of the second half,
        // whose key also contains "huge".
        engine::LogCapture log;
        EXPECT_FALSE(prefs->setString("huge", huge));
        EXPECT_TRUE(log.contains("huge"));
        EXPECT_FALSE(prefs->hasKey("huge"));
    }
    {
        test::RawDb raw(file());  // another writer with no such limit
        raw.putPlainText("hugeOutside", "text", huge);
    }
    engine::LogCapture log;
    EXPECT_EQ(prefs->getString("hugeOutside", "def"), "def");
    EXPECT_TRUE(log.contains("hugeOutside"));
    EXPECT_TRUE(prefs->setInt("after", 1));  // the connection is still sound
    EXPECT_EQ(prefs->getInt("after"), 1);
}
