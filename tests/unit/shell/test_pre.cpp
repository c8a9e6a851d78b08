/*
 * Tests the start-up scene's path to the "Play" scene. A scripted downloader stands in for the
 * platform's and a recording loader takes the place of the real scene change. Without a downloader
 * "Play" loads at once; with one, the code needs a storage folder, then polls for the main file,
 * loads it from the cache and goes on only when that load reports no error. The downloader is a
 * static pointer to an object on the test's stack, so each test that sets it clears it before it
 * ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/shell/pre.h"

namespace {

class FakeDownloader final : public game::ExpansionDownloader {
public:
    std::string folder = "/sdcard/obb";
    std::string main;  // "" while missing
    int fetches = 0;
    int mainAsks = 0;
    std::vector<std::string> loads;
    std::function<void(std::string)> pending;
    bool available() const override { return true; }
    std::string expansionPath() const override { return folder; }
    std::string mainPath() const override {
        // The interface makes this method const, so the count is raised through a cast. That is
        // allowed because the tests create the object itself as non-const.
        ++const_cast<FakeDownloader*>(this)->mainAsks;
        return main;
    }
    void fetch() override { ++fetches; }
    void loadCached(const std::string& address, std::function<void(std::string)> done) override {
        loads.push_back(address);
        // Keeps the callback instead of running it, so the test decides when the load ends and
        // with what result.
        pending = std::move(done);
    }
};

class Pre : public shelltest::ShellTest {
public:
    Pre() {
        game::pre::sceneLoader = [this](const std::string& s) { scenes.push_back(s); };
    }
    void start() { play->addComponent<game::pre>(); }
    std::vector<std::string> scenes;
};

TEST_F(Pre, WithoutADownloaderPlayLoadsOnceAtOnce) {
    start();
    frames(1);
    EXPECT_EQ(scenes, std::vector<std::string>{"Play"});
    frames(20);
    EXPECT_EQ(scenes.size(), 1u);
    ASSERT_NE(game::pre::delegates(), nullptr);
    EXPECT_EQ(game::pre::delegates()->backgroundSrc, "orlenta");
}

TEST_F(Pre, WithTheMainFilePresentItLoadsItThenPlayAfterHalfASecond) {
    FakeDownloader d;
    d.main = "/sdcard/obb/main.obb";
    game::pre::downloader = &d;
    start();
    frames(1);
    EXPECT_EQ(d.fetches, 0);
    // 0.45 s after the first frame is still inside the half second, and the 0.1 s below takes it
    // past.
    h->advance(0.45);
    EXPECT_TRUE(d.loads.empty());
    h->advance(0.1);
    ASSERT_EQ(d.loads, std::vector<std::string>{"file:///sdcard/obb/main.obb"});
    EXPECT_TRUE(scenes.empty());
    // An empty text means the load succeeded; any other text is its error.
    d.pending("");
    frames(1);
    EXPECT_EQ(scenes, std::vector<std::string>{"Play"});
    EXPECT_EQ(logCount("MYLOG expPath = /sdcard/obb"), 1u);
    EXPECT_EQ(logCount("MYLOG Main = /sdcard/obb/main.obb"), 1u);
    game::pre::downloader = nullptr;
}

TEST_F(Pre, AMissingMainFileIsFetchedOnceAndPolled) {
    FakeDownloader d;
    game::pre::downloader = &d;
    start();
    frames(10);
    EXPECT_EQ(d.fetches, 1);
    h->advance(2.1);
    // Four notices in about two seconds fit a poll every half second.
    EXPECT_GE(logCount("MYLOG waiting mainPath "), 4u);
    EXPECT_TRUE(d.loads.empty());
    d.main = "/sdcard/obb/main.obb";
    // Longer than one poll interval, so the file that has just appeared is noticed once.
    h->advance(0.6);
    ASSERT_EQ(d.loads.size(), 1u);
    d.pending("disk error");
    frames(2);
    EXPECT_TRUE(scenes.empty());  // stays on the loader
    EXPECT_EQ(logCount("MYLOG wwww error disk error"), 1u);
    EXPECT_EQ(d.fetches, 1);
    game::pre::downloader = nullptr;
}

TEST_F(Pre, WithoutStorageTheNoticeShowsOnEveryPassAndNothingIsFetched) {
    FakeDownloader d;
    d.folder.clear();
    game::pre::downloader = &d;
    start();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        // Looked up after every single frame, because the notice has to be drawn again on each
        // pass to stay visible.
        EXPECT_TRUE(test::findLabel(record(), "External storage is not available!") != nullptr);
    }
    EXPECT_EQ(d.fetches, 0);
    EXPECT_TRUE(scenes.empty());
    game::pre::downloader = nullptr;
}

}  // namespace
