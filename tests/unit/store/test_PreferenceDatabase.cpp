/*
 * Checks how PreferenceDatabase opens a file, groups writes into transactions and deals with files
 * it cannot use. Writes go through a PrefStore built on the database under test, and their effect
 * is watched through a second connection, the log or the raw bytes on disk. The transaction tests
 * hold groups to all or nothing, also when they are nested, when the callback throws and when a
 * single write fails. The opening tests separate unusable content, which is moved aside so that a
 * fresh file can be made, from locks and bad paths, where open() returns null with an error and
 * moves nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "Harness.h"
#include "RawDb.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "engine/store/PreferenceDatabase.h"

using engine::PreferenceDatabase;
using engine::PrefStore;

namespace {

// The ASSERT macros need a void function, so a failed open is only recorded here and null is
// returned; callers that must stop assert on the result themselves. The error text has to stay
// empty on every success, even when a damaged file was moved aside on the way.
std::unique_ptr<PreferenceDatabase> openOrFail(const std::filesystem::path& file) {
    std::string error;
    auto db = PreferenceDatabase::open(file, error);
    EXPECT_TRUE(db) << error;
    EXPECT_TRUE(error.empty());
    return db;
}

// Replaces the whole file. The stream closes on return, so the bytes are written out before the
// caller opens the database.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(PreferenceDatabase, OpensInWalModeWithBothTables) {
    test::TempDir dir;
    auto db = openOrFail(dir.path() / "prefs.db");
    ASSERT_TRUE(db);
    test::RawDb raw(dir.path() / "prefs.db");
    // SQLite records WAL mode in the file itself, so a separate connection can see it.
    EXPECT_EQ(raw.firstText("PRAGMA journal_mode"), "wal");
    // The inner query fixes the order in which the names are joined, and an extra table would
    // lengthen the list and fail the comparison.
    EXPECT_EQ(raw.firstText("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                            "WHERE type = 'table' ORDER BY name)"),
              "plain,sealed");
    EXPECT_TRUE(db->movedAside().empty());
}

TEST(PreferenceDatabase, SingleWritesCommitAtOnceAndGroupsOnlyAtTheEnd) {
    test::TempDir dir;
    auto db = openOrFail(dir.path() / "prefs.db");
    auto other = openOrFail(dir.path() / "prefs.db");  // another process's view of the file
    ASSERT_TRUE(db && other);
    // Each store has its own connection, so seen shows only what db has committed, while p also
    // sees its own pending writes.
    PrefStore p(*db), seen(*other);

    p.setInt("single", 1);
    EXPECT_EQ(seen.getInt("single"), 1);

    // The writes of p join the group because p was built on the same database; no transaction
    // handle is passed to them.
    const bool committed = db->transaction([&] {
        p.setString("saveGameId[0]", "[1,2,3]");
        p.setString("system[0]", "market");
        EXPECT_TRUE(db->inTransaction());
        EXPECT_FALSE(seen.hasKey("saveGameId[0]"));  // nothing shows before the commit
        EXPECT_FALSE(seen.hasKey("system[0]"));
    });
    EXPECT_TRUE(committed);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(seen.getString("saveGameId[0]"), "[1,2,3]");
    EXPECT_EQ(seen.getString("system[0]"), "market");
}

TEST(PreferenceDatabase, AnExceptionRollsTheGroupBackAndIsRethrown) {
    test::TempDir dir;
    auto db = openOrFail(dir.path() / "prefs.db");
    ASSERT_TRUE(db);
    PrefStore p(*db);
    p.setInt("a", 1);
    // The group changes "a" from 1 to 2, adds "b" and then deletes "a". Undoing all of it brings
    // back 1 and leaves no "b".
    EXPECT_THROW(db->transaction([&] {
        p.setInt("a", 2);
        p.setInt("b", 2);
        p.deleteKey("a");
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(p.getInt("a"), 1);
    EXPECT_FALSE(p.hasKey("b"));
    EXPECT_TRUE(p.setInt("c", 3));  // back to single commits
    // A new connection shows that the rollback and the later single write are what the file holds,
    // not just what the old connection believed.
    db.reset();
    db = openOrFail(dir.path() / "prefs.db");
    PrefStore again(*db);
    EXPECT_EQ(again.getInt("a"), 1);
    EXPECT_EQ(again.getInt("c"), 3);
    EXPECT_FALSE(again.hasKey("b"));
}

// The three groups write 1, 2 and 3 under the same keys. The first two must leave nothing, so the
// final 3 can only come from the last one.
TEST(PreferenceDatabase, NestedCallsJoinTheOuterTransaction) {
    test::TempDir dir;
    auto db = openOrFail(dir.path() / "prefs.db");
    ASSERT_TRUE(db);
    PrefStore p(*db);

    // The inner group is part of the outer one: rolling the outer back takes both.
    EXPECT_THROW(db->transaction([&] {
        p.setInt("outer", 1);
        // The inner call reports true although nothing is committed yet: the result says that its
        // part went well, and the outer group still decides.
        EXPECT_TRUE(db->transaction([&] { p.setInt("inner", 1); }));
        throw std::runtime_error("late");
    }),
                 std::runtime_error);
    EXPECT_FALSE(p.hasKey("outer"));
    EXPECT_FALSE(p.hasKey("inner"));

    // An inner exception that the outer code swallows still dooms the whole group.
    engine::LogCapture log;
    // The outer callback returns normally here, so no exception tells the caller of the loss; the
    // false result does.
    const bool committed = db->transaction([&] {
        p.setInt("outer", 2);
        try {
            db->transaction([&] {
                p.setInt("inner", 2);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        // This write comes after the group is doomed. It must not slip through as a single commit,
        // which the hasKey("after") check below rules out.
        p.setInt("after", 2);
    });
    EXPECT_FALSE(committed);
    EXPECT_FALSE(p.hasKey("outer"));
    EXPECT_FALSE(p.hasKey("inner"));
    EXPECT_FALSE(p.hasKey("after"));
    EXPECT_TRUE(log.contains("rolled back"));

    // And a clean nested group commits with its outer one.
    EXPECT_TRUE(db->transaction([&] {
        p.setInt("outer", 3);
        db->transaction([&] { p.setInt("inner", 3); });
    }));
    EXPECT_EQ(p.getInt("outer"), 3);
    EXPECT_EQ(p.getInt("inner"), 3);
}

// A refused write dooms its group without any exception, so a callback that ignores the results of
// its setters still cannot commit half a group.
TEST(PreferenceDatabase, AFailedWriteRollsItsGroupBack) {
    test::TempDir dir;
    auto db = openOrFail(dir.path() / "prefs.db");
    ASSERT_TRUE(db);
    PrefStore p(*db);
    p.setFloat("volMusic", 0.6f);
    engine::LogCapture log;
    const bool committed = db->transaction([&] {
        // This write succeeds at the time and is taken back with the rest, so volMusic reads 0.6
        // again afterwards.
        EXPECT_TRUE(p.setFloat("volMusic", 0.2f));
        EXPECT_FALSE(p.setFloat("volSound", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_FALSE(p.setFloat("walkSpeed", 0.5f));  // refused: the group is already lost
    });
    EXPECT_FALSE(committed);
    EXPECT_EQ(p.getFloat("volMusic"), 0.6f);
    EXPECT_FALSE(p.hasKey("walkSpeed"));
    EXPECT_TRUE(log.contains("volSound"));
}

TEST(PreferenceDatabase, ADamagedFileIsMovedAsideAndAFreshOneMade) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badPages;  // a real header, then pages of junk
    // The literal has 15 characters; the count of 16 takes in its closing zero byte, which belongs
    // to SQLite's header string. With the filler below the file is 8192 bytes long.
    badPages.append("SQLite format 3", 16);
    badPages += std::string(8192 - 16, '\xA5');
    const Case cases[] = {
        {"text, not a database", std::string(4096, 'x')},
        {"a header and junk pages", badPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so the numbering of moved files starts afresh and "-2" is
        // right for both.
        test::TempDir dir;
        const auto file = dir.path() / "prefs.db";
        writeFile(file, c.bytes);
        writeFile(dir.path() / "prefs.db-wal", "stale wal");
        engine::LogCapture log;
        auto db = openOrFail(file);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->movedAside(), dir.path() / "prefs.db.corrupt");
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_EQ(test::RawDb::fileBytes(dir.path() / "prefs.db.corrupt"), c.bytes);
        // The stale WAL must not be replayed onto the fresh file.
        EXPECT_NE(test::RawDb::fileBytes(dir.path() / "prefs.db-wal"), "stale wal");
        PrefStore p(*db);
        EXPECT_TRUE(p.setInt("firstLaunch", 1));
        // p was built on the database closed here and is not used again; the later read makes a
        // new store.
        db.reset();
        db = openOrFail(file);
        // movedAside() tells of this opening alone: the fresh file is sound, so it is empty
        // although an earlier opening did move a file.
        EXPECT_TRUE(db->movedAside().empty());
        EXPECT_EQ(PrefStore(*db).getInt("firstLaunch"), 1);

        // A second damage keeps the first copy.
        db.reset();
        writeFile(file, c.bytes);
        db = openOrFail(file);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->movedAside(), dir.path() / "prefs.db.corrupt-2");
        EXPECT_EQ(test::RawDb::fileBytes(dir.path() / "prefs.db.corrupt"), c.bytes);
    }
}

TEST(PreferenceDatabase, AScribbledPageFailsTheCheckAndIsMovedAside) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    {
        auto db = openOrFail(file);
        ASSERT_TRUE(db);
        PrefStore p(*db);
        // One group of 400 rows with 50-byte values is at least 20000 bytes, enough to spread over
        // several pages.
        db->transaction([&] {
            for (int i = 0; i < 400; ++i)
                p.setString("key" + std::to_string(i), std::string(50, 'v'));
        });
    }  // closing checkpoints the WAL into the file
    std::string bytes = test::RawDb::fileBytes(file);
    // Guards the loop below: without more than four pages of 4096 bytes there would be too little
    // to damage.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Page 0 keeps the SQLite header, so the file still looks like a database and the damage has
    // to be found further in. Page 1 starts at byte 4096.
    for (std::size_t page = 1; page < bytes.size() / 4096;
         ++page)  // every page header but the first
        for (std::size_t i = 0; i < 8; ++i) bytes[page * 4096 + i] = '\x5a';
    writeFile(file, bytes);

    engine::LogCapture log;
    auto db = openOrFail(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->movedAside(), dir.path() / "prefs.db.corrupt");
    EXPECT_TRUE(log.contains("damaged"));
    // "key1" was written before the damage, so its absence shows that the open database is the
    // fresh one.
    EXPECT_FALSE(PrefStore(*db).hasKey("key1"));
}

TEST(PreferenceDatabase, OtherOpenFailuresAreReportedAndMoveNothing) {
    test::TempDir dir;
    writeFile(dir.path() / "plainfile", "not a folder");
    std::filesystem::create_directory(dir.path() / "prefs.db");  // a folder in the file's place
    // A path below a regular file, one below folders that do not exist, and a folder where the
    // file should be. The second shows that open() does not create missing folders.
    const std::filesystem::path cases[] = {
        dir.path() / "plainfile" / "prefs.db",
        dir.path() / "missing" / "folder" / "prefs.db",
        dir.path() / "prefs.db",
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.string());
        std::string error;
        auto db = PreferenceDatabase::open(file, error);
        EXPECT_FALSE(db);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prefs.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.corrupt"));
}

TEST(PreferenceDatabase, WritesWhileAnotherWriterHoldsTheLockFailCleanly) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    std::string error;
    auto db = PreferenceDatabase::open(file, error, 50);
    ASSERT_TRUE(db) << error;
    PrefStore p(*db);
    p.setInt("musicId", 11);
    test::RawDb holder(file);
    // IMMEDIATE takes the write lock at once instead of at the first write, so the holder needs no
    // change of its own to block others.
    ASSERT_EQ(holder.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    engine::LogCapture log;
    EXPECT_FALSE(p.setInt("musicId", 3));
    EXPECT_TRUE(log.contains("locked"));
    // Records that the callback runs even though the lock is taken; the failure shows in its
    // writes and in the result, not in a skipped call.
    bool ran = false;
    EXPECT_FALSE(db->transaction([&] {
        ran = true;
        EXPECT_FALSE(p.setInt("musicId", 4));
        EXPECT_FALSE(p.setString("language", "1"));
    }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(p.getInt("musicId"), 11);  // reads go on under a WAL writer's lock

    ASSERT_EQ(holder.exec("COMMIT"), SQLITE_OK);
    // The same connection works again once the lock is free, with no reopening.
    EXPECT_TRUE(db->transaction([&] { p.setInt("musicId", 5); }));
    EXPECT_EQ(p.getInt("musicId"), 5);
    EXPECT_FALSE(p.hasKey("language"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.corrupt"));
}

TEST(PreferenceDatabase, ALockedFileIsAnErrorNotDamage) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    test::RawDb holder(file);  // a rollback-journal database held by another writer
    ASSERT_EQ(holder.exec("CREATE TABLE keep (v); INSERT INTO keep VALUES ('mine')"), SQLITE_OK);
    // Outside WAL mode an exclusive transaction shuts out readers too, so open() cannot even look
    // at the content. It has to report the lock and not judge the file.
    ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    std::string error;
    auto db = PreferenceDatabase::open(file, error, 50);
    EXPECT_FALSE(db);
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.corrupt"));
    ASSERT_EQ(holder.exec("COMMIT"), SQLITE_OK);

    // Once free, the other program's file is kept aside whole, not extended with our tables.
    db = openOrFail(file);
    ASSERT_TRUE(db);
    // A sound database with other tables gets the suffix "foreign", not "corrupt".
    EXPECT_EQ(db->movedAside(), dir.path() / "prefs.db.foreign");
    test::RawDb kept(dir.path() / "prefs.db.foreign");
    EXPECT_EQ(kept.firstText("SELECT v FROM keep"), "mine");
    // The one entry is the table keep, so neither of our tables was added before the file was
    // moved.
    EXPECT_EQ(kept.firstText("SELECT count(*) FROM sqlite_master"), "1");
}
