// Damaged, foreign and newer files in the data folder, as the game meets them through
// Stores::open: what is kept on disk afterwards and what the game prints.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "RawDb.h"
#include "engine/core/Log.h"
#include "engine/store/InstallSecret.h"
#include "engine/store/Stores.h"

using engine::LogLevel;
using engine::Stores;

namespace {

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the order in which the lines were logged, so index 0 is the first line of that level.
std::vector<std::string> linesOf(const engine::LogCapture& log, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// A data folder as a player's game leaves it: a setting and two sealed values, closed.
class DamagedFiles : public ::testing::Test {
public:  // the damage of each case reaches the folder through these
    void SetUp() override { makeFolder(); }
    // A new folder of that state, in place of the current one.
    void makeFolder() {
        folder = std::make_unique<test::TempDir>();
        // The stores are local and close when this returns. SQLite then moves its write-ahead log
        // into the main file, so a test can damage or compare that one file and miss nothing.
        auto stores = Stores::open(dir());
        ASSERT_TRUE(stores);
        stores->plain().setInt("musicId", 11);
        stores->sealed().setInt("ownedCoin", 77);
        stores->sealed().setString("data_ver", "7.0");
    }
    const std::filesystem::path& dir() const { return folder->path(); }
    std::filesystem::path db() const { return dir() / Stores::kDatabaseFile; }
    std::filesystem::path key() const { return dir() / Stores::kSecretFile; }
    std::filesystem::path at(const std::string& name) const { return dir() / name; }
    std::string bytes(const std::string& name) const { return test::RawDb::fileBytes(at(name)); }
    void sql(const std::string& statements) const {
        // The connection lives only for this call, so the change has reached the main file before
        // a test reads its bytes or opens the stores.
        test::RawDb raw(db());
        ASSERT_EQ(raw.exec(statements), SQLITE_OK) << statements;
    }
    // Opens as the game does, with the warnings and errors it printed.
    std::unique_ptr<Stores> open(std::vector<std::string>& warnings,
                                 std::vector<std::string>& errors) {
        // Captures only what is logged during the open. Both lists are replaced, not extended, so
        // the counts in the tests are per start.
        engine::LogCapture log;
        auto stores = Stores::open(dir());
        warnings = linesOf(log, LogLevel::Warning);
        errors = linesOf(log, LogLevel::Error);
        return stores;
    }
    std::unique_ptr<test::TempDir> folder;
};

}  // namespace

// A data folder written by the first release of the stores (format 1, a fixed test secret,
// the default key strings): it must keep opening as it is, values and all.
TEST(StoredFiles, AFormatOneFolderOpensUnchanged) {
    const auto fixture = std::filesystem::path(DALBRIX_TEST_FIXTURES).parent_path() / "unit" /
                         "store" / "fixtures" / "format1";
    test::TempDir dir;
    // Works on copies, so that opening the stores cannot alter the fixture for later runs.
    for (const char* name : {Stores::kDatabaseFile, Stores::kSecretFile})
        std::filesystem::copy_file(fixture / name, dir.path() / name);
    // A copied file takes its mode from the source, which depends on how the fixture was checked
    // out; this sets it to owner read and write in every case.
    std::filesystem::permissions(
        dir.path() / Stores::kSecretFile,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<test::RawDb::SealedRow> rows;
    {
        // The inner block closes this connection before the stores open the same file.
        test::RawDb raw(dir.path() / Stores::kDatabaseFile);
        rows = raw.sealedRows();
    }
    engine::LogCapture log;
    auto stores = Stores::open(dir.path());
    ASSERT_TRUE(stores);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(stores->database().movedAside().empty());
    EXPECT_FALSE(stores->sealed().secretRenewed());
    EXPECT_EQ(stores->sealed().unreadableAtOpen(), 0u);
    EXPECT_EQ(stores->plain().getInt("musicId"), 11);
    EXPECT_EQ(stores->plain().getFloat("volMusic"), 0.6f);
    EXPECT_EQ(stores->plain().getString("language"), "1");
    EXPECT_EQ(stores->sealed().getInt("ownedCoin"), 77);
    // This value is above 4,294,967,295, so it would come back changed if it passed through 32
    // bits anywhere.
    EXPECT_EQ(stores->sealed().getInt64("ownedMap3"), 5'000'000'000);
    EXPECT_EQ(stores->sealed().getString("data_ver"), "7.0");
    stores.reset();
    EXPECT_EQ(test::RawDb::fileBytes(dir.path() / Stores::kSecretFile),
              test::RawDb::fileBytes(fixture / Stores::kSecretFile));
    test::RawDb raw(dir.path() / Stores::kDatabaseFile);
    const auto after = raw.sealedRows();
    ASSERT_EQ(after.size(), rows.size());
    // sealedRows sorts by name, so equal indexes mean the same row, and the size check above keeps
    // the index in range.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(after[i].name == rows[i].name && after[i].ciphertext == rows[i].ciphertext);
}

TEST_F(DamagedFiles, ADamagedUnknownOrForeignDatabaseIsKeptAsideWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(DamagedFiles&)> damage;
        const char* keptAs;  // the kept copy, holding the file's bytes as they were
        const char* says;    // a fragment of the one warning
    };
    const Case cases[] = {
        {"a flipped bit in a column name of the stored schema",
         [](DamagedFiles& f) {
             std::string b = test::RawDb::fileBytes(f.db());
             const auto at = b.find("kind TEXT NOT NULL");
             ASSERT_NE(at, std::string::npos);
             // "d" is 0x64, and flipping its lowest bit gives 0x65, "e". The length stays the
             // same, so the file is still readable to SQLite and only the check of the layout can
             // notice.
             b[at + 3] ^= 0x01;  // "kind" reads "kine"
             writeFile(f.db(), b);
         },
         "prefs.db.corrupt",
         "has an unknown layout (the table plain has the columns (key TEXT, "
         "kine TEXT, value))"},
        {"a missing table", [](DamagedFiles& f) { f.sql("DROP TABLE sealed"); }, "prefs.db.corrupt",
         "has an unknown layout (no table sealed)"},
        {"a column of another type",
         [](DamagedFiles& f) {
             // writable_schema lets SQL edit the stored table definition directly, so the declared
             // type changes while the rows stay as they are.
             f.sql(
                 "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                 "'nonce BLOB', 'nonce TEXT') WHERE name = 'sealed'");
         },
         "prefs.db.corrupt", "unknown layout"},
        {"another program's database",
         [](DamagedFiles& f) {
             // With the old file gone, opening the connection creates an empty database that has
             // none of the game's tables.
             std::filesystem::remove(f.db());
             f.sql("CREATE TABLE notes (t); INSERT INTO notes VALUES ('theirs')");
         },
         "prefs.db.foreign", "is not a preference file of this game"},
        {"a negative version number", [](DamagedFiles& f) { f.sql("PRAGMA user_version = -3"); },
         "prefs.db.foreign", "(schema version -3)"},
        {"junk", [](DamagedFiles& f) { writeFile(f.db(), std::string(4096, 'x')); },
         "prefs.db.corrupt", "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh folder, so the kept copies of one case cannot take the file
        // names of the next.
        makeFolder();
        c.damage(*this);
        // Taken after the damage and before the open, so the comparison below covers the exact
        // bytes that the stores found.
        const std::string before = bytes("prefs.db");
        ASSERT_FALSE(before.empty());

        std::vector<std::string> warnings, errors;
        auto stores = open(warnings, errors);
        ASSERT_TRUE(stores) << (errors.empty() ? "" : errors[0]);
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("kept it as " + at(c.keptAs).string() +
                                   " and started with fresh settings"),
                  std::string::npos)
            << warnings[0];
        EXPECT_EQ(bytes(c.keptAs), before);
        EXPECT_EQ(stores->database().movedAside(), at(c.keptAs));
        // The old file held 11 here, so getting the default back shows that no value was carried
        // over.
        EXPECT_EQ(stores->plain().getInt("musicId", -1), -1);  // fresh settings
        EXPECT_TRUE(stores->plain().setInt("musicId", 3));
        // Closes the database first, so the next open is a real second start that reads what was
        // written to disk.
        stores.reset();

        // The next start opens the fresh file quietly.
        stores = open(warnings, errors);
        ASSERT_TRUE(stores);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(stores->plain().getInt("musicId"), 3);
        EXPECT_EQ(bytes(c.keptAs), before);
    }
}

TEST_F(DamagedFiles, AForeignFileIsNotExtendedWithOurTables) {
    std::filesystem::remove(db());
    sql("CREATE TABLE notes (t); INSERT INTO notes VALUES ('theirs')");
    std::vector<std::string> warnings, errors;
    // The returned stores are a temporary and close at the end of this statement, before the kept
    // file is opened below.
    ASSERT_TRUE(open(warnings, errors));
    test::RawDb kept(at("prefs.db.foreign"));
    EXPECT_EQ(kept.firstText("SELECT t FROM notes"), "theirs");
    // A failed query would give an empty string, so "0" shows both that the query ran and that the
    // table is not there.
    EXPECT_EQ(kept.firstText("SELECT count(*) FROM sqlite_master WHERE name = 'plain'"), "0");
}

TEST_F(DamagedFiles, ANewerFormatIsRefusedUntouched) {
    // One above the format this game reads, with tables that are otherwise unchanged, so the
    // number alone decides.
    sql("PRAGMA user_version = 2");
    const std::string before = bytes("prefs.db");
    std::vector<std::string> warnings, errors;
    for (int start = 0; start < 2; ++start) {  // every start says the same, nothing moves
        auto stores = open(warnings, errors);
        EXPECT_FALSE(stores);
        // A refusal is logged as an error and no stores come back, unlike a damaged file, which
        // gives one warning and fresh stores.
        EXPECT_TRUE(warnings.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("was written by a newer version of the game (format 2; this one "
                                 "reads format 1); it is left untouched"),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(bytes("prefs.db"), before);
        EXPECT_FALSE(std::filesystem::exists(at("prefs.db.corrupt")));
        EXPECT_FALSE(std::filesystem::exists(at("prefs.db.foreign")));
    }
    test::RawDb raw(db());
    EXPECT_EQ(raw.firstText("SELECT value FROM plain WHERE key = 'musicId'"), "11");
    // Write-ahead mode is recorded in the database file itself, so a new connection can see that
    // the refused open did not switch it.
    EXPECT_EQ(raw.firstText("PRAGMA journal_mode"), "wal");  // as the newer game left it
}

TEST_F(DamagedFiles, TheTenthDamagedFileKeepsEveryEarlierCopy) {
    std::vector<std::string> warnings, errors, damaged;
    // Eleven rounds take the number past one digit, where a search for a free name could go wrong
    // between 9 and 10.
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        // Every round has its own text, so a copy that was overwritten or stored under another
        // number shows up in the comparison below.
        damaged.push_back("damaged file number " + std::to_string(n) + std::string(600, '#'));
        // Replaces the fresh database that the round before left behind; its stores closed with
        // the ASSERT_TRUE statement.
        writeFile(db(), damaged.back());
        ASSERT_TRUE(open(warnings, errors));
        EXPECT_EQ(warnings.size(), 1u);
    }
    for (int n = 1; n <= 11; ++n) {
        // The first copy has no number and the second gets 2, so the copy for n = 11 ends in
        // "-11".
        const std::string name =
            n == 1 ? "prefs.db.corrupt" : "prefs.db.corrupt-" + std::to_string(n);
        EXPECT_EQ(bytes(name), damaged[static_cast<std::size_t>(n - 1)]) << name;
    }
}

TEST_F(DamagedFiles, AWrongSizedSecretIsKeptBeforeANewOne) {
    std::vector<std::string> warnings, errors;
    int n = 0;
    // A good secret has 32 bytes; these sizes are an empty file, a short one and one that is a
    // single byte too long.
    for (std::size_t size : {std::size_t{0}, std::size_t{16}, std::size_t{33}}) {
        SCOPED_TRACE(size);
        // Gives each round its own letter: nothing at all for size 0, then 16 times "b", then 33
        // times "c".
        const std::string damaged(size, static_cast<char>('a' + n));
        writeFile(key(), damaged);
        auto stores = open(warnings, errors);
        ASSERT_TRUE(stores);
        // n counts from 0 but the suffix starts at 2, so the three rounds expect no suffix, "-2"
        // and "-3".
        const std::string keptAs =
            n == 0 ? "install.key.damaged" : "install.key.damaged-" + std::to_string(n + 1);
        EXPECT_EQ(bytes(keptAs), damaged);
        EXPECT_EQ(std::filesystem::file_size(key()), 32u);
        EXPECT_TRUE(stores->sealed().secretRenewed());
        // A new secret alone does not make a first run: the folder already holds sealed values.
        EXPECT_FALSE(stores->sealed().firstRun());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("was damaged (" + std::to_string(size) + " bytes); kept it as " +
                                   at(keptAs).string() + " and made a new one"),
                  std::string::npos)
            << warnings[0];
        // The player's two values, and later also the one written under each new secret.
        EXPECT_NE(warnings[0].find("cannot be opened with it; they are kept untouched"),
                  std::string::npos)
            << warnings[0];
        // Adds a row that only this round's secret can open, so the count in the next warning
        // grows; that is why no number is checked above.
        stores->sealed().setInt("ownedCoin", 5);
        ++n;
    }
    EXPECT_EQ(bytes("install.key.damaged"), "");  // the first copy is still there
    // Reading a missing file also gives an empty string, so the line above could pass without the
    // copy; this one proves that it exists.
    EXPECT_TRUE(std::filesystem::exists(at("install.key.damaged")));
}

TEST_F(DamagedFiles, ALostOrChangedSecretWarnsOnceAndTheOldKeyBringsTheValuesBack) {
    struct Case {
        const char* what;
        // The path is worked out when the function is called, so it points into the folder that
        // makeFolder has just made, not the one from SetUp.
        std::function<void()> lose;
        const char* says;  // a fragment of the warning
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(key()); }, "is missing, so a new one was made"},
        {"changed", [&] { writeFile(key(), std::string(32, 'K')); },
         "(it is not the one they were sealed with, the key strings changed, or they are "
         "damaged)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFolder();
        // Kept before lose() destroys the file, since the last part of the test puts these bytes
        // back.
        const std::string playerKey = bytes("install.key");
        std::vector<test::RawDb::SealedRow> rowsBefore;
        {
            test::RawDb raw(db());
            rowsBefore = raw.sealedRows();
        }
        // The two are ownedCoin and data_ver; musicId lives in the plain table and is not counted.
        ASSERT_EQ(rowsBefore.size(), 2u);
        c.lose();
        std::vector<std::string> warnings, errors;
        auto stores = open(warnings, errors);
        ASSERT_TRUE(stores);
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& w = warnings[0];
        EXPECT_NE(w.find("2 of the 2 sealed values (owned items, progress, login state) cannot be "
                         "opened with"),
                  std::string::npos)
            << w;
        EXPECT_NE(w.find("they are kept untouched, and putting the old install.key back "
                         "restores them"),
                  std::string::npos)
            << w;
        EXPECT_NE(w.find(c.says), std::string::npos) << w;
        EXPECT_FALSE(stores->sealed().firstRun());
        EXPECT_EQ(stores->sealed().unreadableAtOpen(), 2u);
        // The game writes its defaults; the player's rows stay as they were.
        EXPECT_EQ(stores->sealed().getInt("ownedCoin", -1), -1);
        stores->sealed().setInt("ownedCoin", 0);
        stores->sealed().setString("data_ver", "0");
        // Takes away only the row that the new secret wrote. The old ownedCoin row has to survive,
        // and data_ver remains as the single new row.
        stores->sealed().deleteKey("ownedCoin");
        stores.reset();
        {
            test::RawDb raw(db());
            const auto rows = raw.sealedRows();
            for (const auto& old : rowsBefore) {
                bool kept = false;
                // Compares by search and not by index, because the new row may sort before or
                // between the old ones. The nonce is included so that a row sealed again with the
                // same value would not pass as untouched.
                for (const auto& r : rows)
                    kept = kept || (r.name == old.name && r.nonce == old.nonce &&
                                    r.ciphertext == old.ciphertext);
                EXPECT_TRUE(kept);
            }
        }
        // The next start with the new secret still says so, once.
        stores = open(warnings, errors);
        ASSERT_TRUE(stores);
        EXPECT_EQ(warnings.size(), 1u);
        stores.reset();

        writeFile(key(), playerKey);  // the old key, put back
        stores = open(warnings, errors);
        ASSERT_TRUE(stores);
        // The 0 written in between did not replace this value: writing the same key under another
        // secret made a separate row, and the old one is found again.
        EXPECT_EQ(stores->sealed().getInt("ownedCoin"), 77);
        EXPECT_EQ(stores->sealed().getString("data_ver"), "7.0");
        EXPECT_EQ(stores->sealed().unreadableAtOpen(), 1u);  // the one the new secret wrote
        stores.reset();
    }
}

TEST_F(DamagedFiles, AFirstRunSaysNothingAndStaleTemporariesGo) {
    test::TempDir fresh;
    // Left by a start killed while making the secret; and files that only look alike.
    const std::vector<std::string> stale = {"install.key.tmp-Ab12Cd", "install.key.tmp-000000"};
    const std::vector<std::string> other = {"install.key.tmp-longer1", "install.key.damaged",
                                            "notes.tmp-Ab12Cd"};
    for (const auto& n : stale) writeFile(fresh.path() / n, std::string(32, 's'));
    for (const auto& n : other) writeFile(fresh.path() / n, "x");
    engine::LogCapture log;
    auto stores = Stores::open(fresh.path());
    ASSERT_TRUE(stores);
    EXPECT_TRUE(linesOf(log, LogLevel::Warning).empty());
    EXPECT_TRUE(linesOf(log, LogLevel::Error).empty());
    // Here both are true, since the folder has neither a secret nor sealed values; after a damaged
    // secret only the first one is.
    EXPECT_TRUE(stores->sealed().secretRenewed());
    EXPECT_TRUE(stores->sealed().firstRun());
    EXPECT_EQ(stores->sealed().unreadableAtOpen(), 0u);
    for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(fresh.path() / n)) << n;
    for (const auto& n : other) EXPECT_TRUE(std::filesystem::exists(fresh.path() / n)) << n;
    EXPECT_EQ(std::filesystem::file_size(fresh.path() / "install.key"), 32u);
}

TEST(InstallSecret, TwoStartsOnOneDamagedSecretAgreeAndKeepOneCopy) {
    // The order in which two processes reach the file differs from run to run, so several rounds
    // give a clash more chances to occur.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        test::TempDir dir;
        const auto key = dir.path() / "install.key";
        // The text is 16 bytes long, half of what a secret needs, so both processes find it
        // damaged and want to replace it.
        writeFile(key, "sixteen bytes!!!");
        // A starting gate: the children block on reading this pipe, nothing is ever written to it,
        // and closing the last write end releases them together.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            // The child must close its own copy of the write end, or its read would never see the
            // end of the pipe and it would wait forever.
            if (children[c] == 0) {  // waits at the gate, loads, writes down what it got
                ::close(gate[1]);
                char b = 0;
                (void)::read(gate[0], &b, 1);
                std::string error;
                auto secret = engine::InstallSecret::load(key, error);
                // _exit ends the child without running destructors or the rest of the test, so the
                // folder's owner object is not destroyed here while the others still use it. Code
                // 2 tells the parent that loading failed.
                if (!secret) ::_exit(2);
                writeFile(dir.path() / ("got-" + std::to_string(c)),
                          std::string(secret->bytes().begin(), secret->bytes().end()));
                ::_exit(0);
            }
        }
        ::close(gate[0]);
        ::close(gate[1]);  // both start at once
        // Waits for both children before any file is read, so the checks below see the final
        // state.
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string onDisk = test::RawDb::fileBytes(key);
        EXPECT_EQ(onDisk.size(), 32u);
        // Both must hold the bytes that ended up on disk. A process that kept a secret of its own
        // would seal values that the next start cannot open.
        EXPECT_EQ(test::RawDb::fileBytes(dir.path() / "got-0"), onDisk);
        EXPECT_EQ(test::RawDb::fileBytes(dir.path() / "got-1"), onDisk);
        EXPECT_EQ(test::RawDb::fileBytes(dir.path() / "install.key.damaged"), "sixteen bytes!!!");
        // Shows that only one process set the damaged file aside; a second copy would have taken
        // this name.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "install.key.damaged-2"));
    }
}
