/*
 * Checks SealedStore, which keeps typed values encrypted in the preference database under names
 * that do not show the key. What it can open depends on a secret file beside the database and on
 * five key strings, and the fixture hands over both each time it opens the store. Tests write
 * through the setters, then change the rows, the secret or the strings and read again. A value
 * that no longer opens reads as absent, and a missing or wrongly sized secret is replaced, whereas
 * a secret that cannot be read makes open() fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "RawDb.h"
#include "engine/core/Log.h"
#include "engine/store/InstallSecret.h"
#include "engine/store/PrefStore.h"
#include "engine/store/PreferenceDatabase.h"
#include "engine/store/SealedStore.h"

using engine::SealedStore;

namespace {

class SealedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    // Takes other key strings on request while the database and the secret file stay the same, so
    // a test can change the strings alone.
    void reopen(std::vector<std::string> keyStrings = SealedStore::defaultKeyStrings()) {
        // The store is built on the database and goes before it; in the other direction, the
        // database has to be open before the store can be.
        sealed.reset();
        db.reset();
        std::string error;
        db = engine::PreferenceDatabase::open(dbFile(), error);
        ASSERT_TRUE(db) << error;
        sealed = SealedStore::open(*db, secretFile(), keyStrings, error);
        ASSERT_TRUE(sealed) << error;
    }
    // Lets go of both files so that a test can change or remove them. Both pointers are null
    // afterwards, so nothing may be read or written until a reopen.
    void close() {
        sealed.reset();
        db.reset();
    }
    std::filesystem::path dbFile() const { return dir.path() / "prefs.db"; }
    std::filesystem::path secretFile() const { return dir.path() / "install.key"; }

    // Every stored byte of the database, main file and WAL.
    std::string databaseBytes() const {
        // Committed rows can sit in the WAL until a checkpoint, so a scan of the main file alone
        // could miss them.
        return test::RawDb::fileBytes(dbFile()) +
               test::RawDb::fileBytes(dir.path() / "prefs.db-wal");
    }

    // Destroyed in reverse order: the store, the database, and last the TempDir whose path holds
    // their files.
    test::TempDir dir;
    std::unique_ptr<engine::PreferenceDatabase> db;
    std::unique_ptr<SealedStore> sealed;
};

bool sameRow(const test::RawDb::SealedRow& a, const test::RawDb::SealedRow& b) {
    return a.name == b.name && a.nonce == b.nonce && a.ciphertext == b.ciphertext;
}

}  // namespace

// Absence is silent, and deleting an absent key succeeds. Only a row that exists but cannot be
// opened earns a warning, as the tampering test shows.
TEST_F(SealedStoreTest, AbsentKeysReadAsDefaults) {
    engine::LogCapture log;
    EXPECT_EQ(sealed->getInt("ownedCoin"), 0);
    EXPECT_EQ(sealed->getInt("ownedToken", -1), -1);
    EXPECT_EQ(sealed->getInt64("ownedMap3", -7), -7);
    EXPECT_EQ(sealed->getString("data_ver", "0"), "0");
    EXPECT_EQ(sealed->getString("reward4"), "");
    EXPECT_FALSE(sealed->hasKey("ownedCoin"));
    EXPECT_TRUE(sealed->deleteKey("ownedCoin"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SealedStoreTest, ValuesRoundTripAndSurviveReopening) {
    EXPECT_TRUE(sealed->secretRenewed());  // first run made the secret
    const std::string unicode = "繁體中文 日本語 🎲";
    const std::string big(100 * 1024, 'b');
    sealed->setInt("ownedCoin", 12345);
    sealed->setInt("intMin", std::numeric_limits<int>::min());
    sealed->setInt64("i64Max", std::numeric_limits<std::int64_t>::max());
    sealed->setInt64("i64Min", std::numeric_limits<std::int64_t>::min());
    sealed->setString("data_ver", "7.0");
    sealed->setString("empty", "");
    sealed->setString("unicode", unicode);
    sealed->setString("big", big);
    // The reopen at the end of the body makes the first pass read from the store that wrote and
    // the second from a new one. It runs after the second pass too, so the final check asks a
    // store opened on an existing secret.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        EXPECT_EQ(sealed->getInt("ownedCoin"), 12345);
        EXPECT_EQ(sealed->getInt("intMin"), std::numeric_limits<int>::min());
        EXPECT_EQ(sealed->getInt64("i64Max"), std::numeric_limits<std::int64_t>::max());
        EXPECT_EQ(sealed->getInt64("i64Min"), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(sealed->getString("data_ver"), "7.0");
        EXPECT_TRUE(sealed->hasKey("empty"));
        EXPECT_EQ(sealed->getString("empty", "default"), "");
        EXPECT_EQ(sealed->getString("unicode"), unicode);
        EXPECT_EQ(sealed->getString("big"), big);
        reopen();
    }
    EXPECT_FALSE(sealed->secretRenewed());
}

TEST_F(SealedStoreTest, OverwriteDeleteAndKindConversions) {
    sealed->setInt("ownedToken", 3);
    sealed->setInt("ownedToken", 4);
    EXPECT_EQ(sealed->getInt("ownedToken"), 4);
    EXPECT_EQ(sealed->getString("ownedToken"), "4");  // an int reads as its digits
    sealed->setString("ownedToken", "17");
    EXPECT_EQ(sealed->getInt("ownedToken"), 17);  // a numeric text reads as a number
    sealed->setString("ownedToken", "many");
    EXPECT_EQ(sealed->getInt("ownedToken", -1), -1);  // other texts read as the default
    sealed->setInt64("ownedToken", 5'000'000'000);
    EXPECT_EQ(sealed->getInt("ownedToken", -1), -1);  // too wide for 32 bits
    EXPECT_EQ(sealed->getInt64("ownedToken"), 5'000'000'000);
    EXPECT_TRUE(sealed->deleteKey("ownedToken"));
    EXPECT_FALSE(sealed->hasKey("ownedToken"));
    // All writes used one key, so an empty table shows both that the delete removed the row and
    // that the overwrites left no older ones behind.
    test::RawDb raw(dbFile());
    EXPECT_TRUE(raw.sealedRows().empty());
}

TEST_F(SealedStoreTest, EveryWriteUsesAFreshNonce) {
    sealed->setInt("ownedCoin", 1);
    test::RawDb raw(dbFile());
    // A copy of the rows taken before the second write, so the two states can be compared
    // afterwards.
    const auto first = raw.sealedRows();
    // Same key and same value on purpose: whatever differs between the rows comes from the sealing
    // alone.
    sealed->setInt("ownedCoin", 1);
    const auto second = raw.sealedRows();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The stored name must stay the same for a key, since that is how its row is found again. The
    // nonce and the ciphertext must not repeat.
    EXPECT_EQ(first[0].name, second[0].name);
    EXPECT_EQ(first[0].nonce.size(), 24u);
    EXPECT_NE(first[0].nonce, second[0].nonce);
    EXPECT_NE(first[0].ciphertext, second[0].ciphertext);
}

TEST_F(SealedStoreTest, ATamperedRowReadsAsAbsentAndIsLoggedOnce) {
    struct Case {
        const char* what;
        void (*damage)(test::RawDb::SealedRow&);
    };
    // Flipping a bit with ^= always changes the byte, which assigning a fixed value would not
    // guarantee. The other cases break the lengths, down to no ciphertext at all, and have to be
    // refused just as calmly.
    const Case cases[] = {
        {"first ciphertext byte", [](test::RawDb::SealedRow& r) { r.ciphertext.front() ^= 1; }},
        {"last ciphertext byte", [](test::RawDb::SealedRow& r) { r.ciphertext.back() ^= 0x80; }},
        {"nonce byte", [](test::RawDb::SealedRow& r) { r.nonce[5] ^= 1; }},
        {"short nonce", [](test::RawDb::SealedRow& r) { r.nonce.resize(3); }},
        {"cut ciphertext", [](test::RawDb::SealedRow& r) { r.ciphertext.resize(10); }},
        {"empty ciphertext", [](test::RawDb::SealedRow& r) { r.ciphertext.clear(); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = "ownedCoinTamper" + std::to_string(n++);  // warned once per key
        ASSERT_TRUE(sealed->setString(key, "secret-918273"));
        {
            test::RawDb raw(dbFile());
            auto rows = raw.sealedRows();
            // One row is expected because each case deletes its key at the end; a leftover would
            // make rows[0] the wrong one.
            ASSERT_EQ(rows.size(), 1u);
            c.damage(rows[0]);
            raw.putSealed(rows[0]);
        }
        engine::LogCapture log;
        EXPECT_EQ(sealed->getString(key, "def"), "def");
        EXPECT_EQ(sealed->getInt(key, -1), -1);
        EXPECT_FALSE(sealed->hasKey(key));
        // Three reads failed above, yet one line is allowed. This is an ASSERT because the next
        // checks index that line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.lines()[0].text.find(key), std::string::npos);
        // The warning names the key but must not leak any of the value, whose digits are looked
        // for here.
        EXPECT_EQ(log.lines()[0].text.find("918273"), std::string::npos);

        EXPECT_TRUE(sealed->setString(key, "repaired"));  // a write replaces the row
        EXPECT_EQ(sealed->getString(key), "repaired");
        EXPECT_TRUE(sealed->deleteKey(key));
    }
}

TEST_F(SealedStoreTest, ARowCopiedOntoAnotherKeyReadsAsAbsent) {
    sealed->setInt("ownedCoin", 999999);
    std::vector<test::RawDb::SealedRow> coinRows;
    {
        test::RawDb raw(dbFile());
        // Read while ownedCoin is the only key, so the copy holds its row and no other.
        coinRows = raw.sealedRows();
    }
    sealed->setInt("ownedToken", 1);
    test::RawDb raw(dbFile());
    auto rows = raw.sealedRows();
    ASSERT_EQ(coinRows.size(), 1u);
    ASSERT_EQ(rows.size(), 2u);
    // No order is assumed for the two rows: the one that differs from the saved coin row belongs
    // to ownedToken.
    auto token = sameRow(rows[0], coinRows[0]) ? rows[1] : rows[0];
    // The token row keeps its name and takes the nonce and ciphertext of the coin. That pair is
    // intact and still opens under its own name, so the refusal must come from the value being
    // tied to the key it was sealed for.
    token.nonce = coinRows[0].nonce;
    token.ciphertext = coinRows[0].ciphertext;
    raw.putSealed(token);

    engine::LogCapture log;
    EXPECT_EQ(sealed->getInt("ownedToken", -1), -1);
    EXPECT_EQ(sealed->getInt("ownedToken", -1), -1);
    // The whole message is compared, and two failed reads must give it once.
    EXPECT_EQ(log.count("sealed store: the value of \"ownedToken\" cannot be opened (damaged, "
                        "moved, or sealed under another key); it reads as absent"),
              1u);
    EXPECT_EQ(sealed->getInt("ownedCoin"), 999999);  // the original still opens
    EXPECT_FALSE(log.contains("999999"));
}

TEST_F(SealedStoreTest, OtherKeyStringsCannotOpenEachOthersValues) {
    sealed->setInt("ownedCoin", 500);
    sealed->setString("ownedSuitB-3", "1");
    auto swapped = SealedStore::defaultKeyStrings();
    // The same five texts in another order must count as another key.
    std::swap(swapped[0], swapped[1]);
    auto joined = SealedStore::defaultKeyStrings();  // same letters, other split
    // Moves one letter from the second string to the first, so their lengths go from 8 and 8 to 9
    // and 7 while the joined text stays the same. Strings that were simply run together would give
    // the same key here.
    joined[0] += joined[1].substr(0, 1);
    joined[1] = joined[1].substr(1);
    const std::vector<std::vector<std::string>> others = {
        {"Aaaaaaaa", "Bbbbbbbb", "Cccccccc", "Dddddddd", "Eeeeeeee"}, swapped, joined};
    for (const auto& strings : others) {
        reopen(strings);
        engine::LogCapture log;
        EXPECT_EQ(sealed->getInt("ownedCoin", -1), -1);
        EXPECT_FALSE(sealed->hasKey("ownedSuitB-3"));
        sealed->setInt("ownedCoin", 1);  // its own value, on its own row
        EXPECT_EQ(sealed->getInt("ownedCoin"), 1);
        EXPECT_TRUE(log.lines().empty());  // other names: the rows are not even found
    }
    // Each foreign set wrote its own ownedCoin into the same table. The 500 survives because those
    // writes went to rows of other names.
    reopen();
    EXPECT_EQ(sealed->getInt("ownedCoin"), 500);
    EXPECT_EQ(sealed->getString("ownedSuitB-3"), "1");
}

TEST_F(SealedStoreTest, KeyStringsMustBeFiveNonEmptyTexts) {
    // No strings, one too few, one too many, and the right count with an empty one among them.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"a", "b", "c", "d"}, {"a", "b", "c", "d", "e", "f"}, {"a", "b", "", "d", "e"}};
    for (const auto& strings : bad) {
        // A new string for each case, so an error left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(SealedStore::open(*db, secretFile(), strings, error));
        EXPECT_FALSE(error.empty());
    }
    const auto defaults = SealedStore::defaultKeyStrings();
    ASSERT_EQ(defaults.size(), SealedStore::kKeyStringCount);
    for (const auto& s : defaults) EXPECT_EQ(s.size(), 8u);
}

TEST_F(SealedStoreTest, TheInstallSecretIsAPrivateFileOfThirtyTwoBytes) {
    close();
    std::filesystem::remove(secretFile());
    // A umask of 0 removes no permission bits, so 0600 has to be asked for by the code that makes
    // the file. The umask belongs to the whole process and is put back right after the reopen,
    // before a check can end the test early.
    const mode_t old = ::umask(0);  // even a permissive umask gives 0600
    reopen();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(secretFile().c_str(), &st), 0);
    // st_mode also carries the file type; the mask leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    // Nothing with ".tmp" in its name may be left beside the finished secret.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SealedStoreTest, AMissingSecretStartsOverAndOldValuesReadAsAbsent) {
    sealed->setInt("ownedCoin", 77);
    const std::string oldSecret = test::RawDb::fileBytes(secretFile());
    close();
    std::filesystem::remove(secretFile());
    reopen();
    EXPECT_TRUE(sealed->secretRenewed());
    // The new secret is not derived from anything that stayed the same, such as the path or the
    // key strings; otherwise it would equal the old one.
    EXPECT_NE(test::RawDb::fileBytes(secretFile()), oldSecret);
    EXPECT_EQ(sealed->getInt("ownedCoin", -1), -1);
    // The store has to be usable under the new secret, and the second reopen shows that this
    // secret was kept.
    sealed->setInt("ownedCoin", 5);
    reopen();
    EXPECT_EQ(sealed->getInt("ownedCoin"), 5);
}

TEST_F(SealedStoreTest, ADamagedSecretIsReplacedWithAWarning) {
    // Nothing, one byte short, one byte over and twice the right length of 32. Each round starts
    // from the good secret that the round before left.
    const std::size_t sizes[] = {0, 31, 33, 64};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        sealed->setInt("ownedCoin", 77);
        close();
        {
            // The block closes the stream, so the bad bytes are in the file before the store reads
            // it.
            std::ofstream out(secretFile(), std::ios::binary | std::ios::trunc);
            out << std::string(size, 's');
        }
        engine::LogCapture log;
        reopen();
        EXPECT_TRUE(sealed->secretRenewed());
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_EQ(std::filesystem::file_size(secretFile()), 32u);
        // The 77 was sealed under the secret that was just overwritten, so it cannot come back.
        EXPECT_EQ(sealed->getInt("ownedCoin", -1), -1);
        sealed->setInt("ownedCoin", 8);
        reopen();
        // The second opening finds a whole 32-byte secret and keeps it, so the value written in
        // between still opens.
        EXPECT_FALSE(sealed->secretRenewed());
        EXPECT_EQ(sealed->getInt("ownedCoin"), 8);
    }
}

TEST_F(SealedStoreTest, AnUnreadableSecretIsAnErrorAndIsNotReplaced) {
    close();
    std::filesystem::remove(secretFile());
    // A folder in place of the secret exists but cannot be read as a file, which sets it apart
    // from a missing one. Replacing it would make every value sealed under the old secret read as
    // absent, so open() has to give up instead.
    std::filesystem::create_directory(secretFile());
    std::string error;
    // The database is opened by hand because reopen() asserts that the store opens, which must not
    // happen here.
    db = engine::PreferenceDatabase::open(dbFile(), error);
    ASSERT_TRUE(db);
    EXPECT_FALSE(SealedStore::open(*db, secretFile(), SealedStore::defaultKeyStrings(), error));
    EXPECT_NE(error.find("install.key"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(secretFile()));
}

TEST_F(SealedStoreTest, NoNameValueOrSecretReachesTheFileInTheClear) {
    const std::string name = "ownedCharZebraName";
    const std::string value = "TreasureValue-4242";
    engine::PrefStore plain(*db);
    plain.setString("plainMarkerKey", "PlainMarkerValue");  // shows that the scan can see text
    sealed->setString(name, value);
    sealed->setInt("ownedCoinQuokka", 31337);
    const std::string secret = test::RawDb::fileBytes(secretFile());
    ASSERT_EQ(secret.size(), 32u);
    // The first pass scans the files while the database is open. The close() at its end moves the
    // WAL content into the main file for the second pass, and calling it again on null pointers
    // does nothing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "open, in the WAL" : "closed, checkpointed");
        const std::string bytes = databaseBytes();
        EXPECT_NE(bytes.find("plainMarkerKey"), std::string::npos);
        EXPECT_NE(bytes.find("PlainMarkerValue"), std::string::npos);
        EXPECT_EQ(bytes.find(name), std::string::npos);
        // Fragments are searched as well as whole texts, so a name or value that was only partly
        // hidden, or split, would be noticed.
        EXPECT_EQ(bytes.find("ZebraName"), std::string::npos);
        EXPECT_EQ(bytes.find(value), std::string::npos);
        EXPECT_EQ(bytes.find("4242"), std::string::npos);
        EXPECT_EQ(bytes.find("Quokka"), std::string::npos);
        // The secret is 32 raw bytes and is searched as such: it must not be stored beside the
        // values it protects.
        EXPECT_EQ(bytes.find(secret), std::string::npos);
        for (const auto& s : SealedStore::defaultKeyStrings())
            EXPECT_EQ(bytes.find(s), std::string::npos) << s;
        close();
    }
}
