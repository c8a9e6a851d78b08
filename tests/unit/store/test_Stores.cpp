/*
 * Tests the plain and sealed stores that Stores opens over one folder: values survive a reopen, an
 * unusable folder or key set gives an error text, and a transaction covers both stores or neither.
 * The last test forks a child that writes groups of keys until SIGKILL ends it, then reopens the
 * folder in the parent and checks that the group found there has one generation throughout.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "Harness.h"
#include "engine/core/Log.h"
#include "engine/store/Stores.h"

using engine::SealedStore;
using engine::Stores;

TEST(Stores, OpenIntoTheRuntimeServices) {
    test::Harness h;
    const auto dataDir = h.dataDir() / "dalbrix";  // made on the way
    auto& stores = h.rt().services().set<Stores>(Stores::open(dataDir));
    EXPECT_EQ(h.rt().services().find<Stores>(), &stores);
    EXPECT_TRUE(stores.plain().setBool("firstLaunch", true));
    EXPECT_TRUE(stores.sealed().setString("data_ver", "7.0"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / Stores::kDatabaseFile));
    EXPECT_TRUE(std::filesystem::exists(dataDir / Stores::kSecretFile));
    // The reference stores must not be used after this; the reopen below has to find the values in
    // the files.
    h.rt().services().remove<Stores>();

    auto again = Stores::open(dataDir);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->plain().getBool("firstLaunch"));
    EXPECT_EQ(again->sealed().getString("data_ver"), "7.0");
}

TEST(Stores, AnUnusableFolderIsReportedNotCrashed) {
    test::TempDir dir;
    { std::ofstream(dir.path() / "file") << "x"; }
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(
        Stores::open(dir.path() / "file" / "data", SealedStore::defaultKeyStrings(), &error));
    EXPECT_NE(error.find("data"), std::string::npos) << error;
    EXPECT_TRUE(log.contains(error));
    // This folder is usable, so the refusal has to come from the four key strings, and error must
    // now hold that reason.
    EXPECT_FALSE(Stores::open(dir.path(), {"only", "four", "key", "strings"}, &error));
    EXPECT_NE(error.find("key strings"), std::string::npos) << error;
}

TEST(Stores, ATransactionSpansBothStores) {
    test::TempDir dir;
    auto s = Stores::open(dir.path());
    ASSERT_TRUE(s);
    s->plain().setString("saveGameId[1]", "old slot");
    s->sealed().setInt("ownedCoin", 10);
    // The throw follows writes to both stores, so each side has to roll back and the exception
    // still has to reach the caller.
    EXPECT_THROW(s->transaction([&] {
        s->plain().setString("saveGameId[1]", "new slot");
        s->sealed().setInt("ownedCoin", 0);
        s->sealed().setString("reward3", "done");
        throw std::runtime_error("upload failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(s->plain().getString("saveGameId[1]"), "old slot");
    EXPECT_EQ(s->sealed().getInt("ownedCoin"), 10);
    EXPECT_FALSE(s->sealed().hasKey("reward3"));

    EXPECT_TRUE(s->transaction([&] {
        s->plain().setString("saveGameId[1]", "new slot");
        s->sealed().setInt("ownedCoin", 0);
    }));
    // Closes the first instance before the second opens; assignment alone would run the open while
    // the old one still lived.
    s.reset();
    s = Stores::open(dir.path());
    EXPECT_EQ(s->plain().getString("saveGameId[1]"), "new slot");
    // The default of -1 tells a lost key apart from the stored 0.
    EXPECT_EQ(s->sealed().getInt("ownedCoin", -1), 0);
}

namespace {

// One save group: every key carries the same generation, so a torn group shows as a mix.
// The slot text is large enough to span several database pages.
std::string slotText(int generation) {
    // Repeats one item until the text reaches 20000 characters: for generation 7, two opening
    // characters and 1334 items of 15 make 20012, and the closing bracket 20013.
    std::string text = "[" + std::to_string(generation);
    while (text.size() < 20000) text += ",\"generation " + std::to_string(generation) + "\"";
    return text + "]";
}

void writeGroup(Stores& s, int generation) {
    s.transaction([&] {
        s.plain().setInt("gen", generation);
        s.plain().setString("saveGameId[0]", slotText(generation));
        s.plain().setString("system[0]", "market " + std::to_string(generation));
        s.sealed().setInt("ownedCoin", generation);
        s.sealed().setString("completeLevel", "level " + std::to_string(generation));
        // Written last, as gen is written first, so a group cut between them would leave the two
        // unequal.
        s.plain().setInt("genEnd", generation);
    });
}

// The child: writes groups until it is killed, telling the parent after the first commit.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dataDir, int readyFd) {
    engine::setLogSink(engine::discardSink);
    auto s = Stores::open(dataDir);
    // _exit skips the static destructors and exit handlers copied from the test process. Codes 2,
    // 3 and 4 mean a failed open, an unsent ready byte and a deadline passed without a kill.
    if (!s) _exit(2);
    // Goes on from the committed generation: with 41 stored, the first group is 42, so the parent
    // can demand growth in each round.
    int generation = s->plain().getInt("gen") + 1;
    writeGroup(*s, generation++);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    // Bounded, so a child whose parent went away still ends.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) writeGroup(*s, generation++);
    _exit(4);
}

}  // namespace

TEST(Stores, AWriterKilledAtAnyPointLeavesEveryGroupWhole) {
    test::TempDir dir;
    ASSERT_TRUE(Stores::open(dir.path()));  // the secret exists before the children race
    std::random_device seed;
    std::mt19937 rng(seed());
    int lastGeneration = 0;
    for (int round = 0; round < 6; ++round) {
        const int delayMs = std::uniform_int_distribution<int>(1, 60)(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delayMs) + " ms");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(dir.path(), fds[1]);
        }
        // If the parent kept its copy of the write end, read would hang when the child died before
        // its first commit.
        close(fds[1]);
        char ready = 0;
        const bool started = read(fds[0], &ready, 1) == 1;
        close(fds[0]);
        if (started) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "the writer ended before its first commit, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Scoped to the round, so it is closed before the next fork.
        auto s = Stores::open(dir.path());
        ASSERT_TRUE(s);
        const int gen = s->plain().getInt("gen");
        EXPECT_GT(gen, lastGeneration);  // the first group of this round was committed
        EXPECT_EQ(s->plain().getInt("genEnd"), gen);
        const std::string slot = s->plain().getString("saveGameId[0]");
        EXPECT_TRUE(slot == slotText(gen)) << "the slot begins " << slot.substr(0, 24);
        EXPECT_EQ(s->plain().getString("system[0]"), "market " + std::to_string(gen));
        EXPECT_EQ(s->sealed().getInt("ownedCoin", -1), gen);
        EXPECT_EQ(s->sealed().getString("completeLevel"), "level " + std::to_string(gen));
        lastGeneration = gen;
    }
}
