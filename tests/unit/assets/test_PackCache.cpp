// The pack cache over file:// addresses: the real download path, without a network.

#include "engine/assets/PackCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "Harness.h"
#include "PackFixtures.h"
#include "engine/assets/Crc32.h"

namespace {

namespace fs = std::filesystem;

// Parent folders come first because an output stream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete when this returns.
void writeFile(const fs::path& p, const std::vector<std::uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Sorted because directory order is unspecified. A missing folder sets the error code and yields
// an empty list, so a check for "no files" passes whether the folder is empty or was never made.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Member order matters: the cache is built from the client and the cache folder, and the client
// from the harness. Destruction runs in reverse, so the cache goes before everything it uses.
struct Fixture {
    test::Harness h;
    test::TempDir served;  // the "server"
    test::TempDir cacheDir;
    engine::HttpClient http{h.rt()};
    engine::PackCache cache{http, [this] {
                                engine::PackCacheOptions o;
                                o.root = cacheDir.path() / "packs";
                                return o;
                            }()};

    // Serving the same pack name again overwrites the file and returns the same address, so only
    // the checksum tells two contents apart.
    std::string serve(const std::string& pack, const std::vector<std::uint8_t>& bytes) {
        writeFile(served.path() / "GP_v7_0" / (pack + ".pack"), bytes);
        return "file://" + (served.path() / "GP_v7_0" / (pack + ".pack")).string();
    }
    // Drives the loop until the job ends. On a timeout the expectation fails and an empty result
    // comes back, because value() is read only from a finished job.
    engine::PackFetchResult fetch(const std::string& url, std::uint32_t crc) {
        auto job = cache.fetch(url, 0, crc);
        EXPECT_TRUE(h.runUntil([&] { return job.done(); }, 5.0));
        return job.done() ? job.value() : engine::PackFetchResult{};
    }
};

TEST(PackCache, DownloadsOnceThenLoadsFromTheCacheWithoutTheNetwork) {
    Fixture f;
    const auto bytes = test::samplePack();
    const std::uint32_t crc = engine::crc32Of(bytes);
    const std::string url = f.serve("basicmap", bytes);

    auto first = f.fetch(url, crc);
    ASSERT_NE(first.pack, nullptr) << first.error;
    EXPECT_TRUE(first.error.empty());
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(first.stored);
    EXPECT_TRUE(first.pack->has("menu_btn_1@2x", engine::PackAssetType::Texture));
    // Each pack has its own folder, and the checksum tag names the file inside it.
    EXPECT_EQ(filesIn(f.cacheDir.path() / "packs" / "basicmap"),
              std::vector<std::string>{engine::crcTag(crc) + ".pack"});

    fs::remove_all(f.served.path());  // nothing left to download
    auto job = f.cache.fetch(url, 0, crc);
    ASSERT_TRUE(job.done());  // at once, from disk
    ASSERT_NE(job.value().pack, nullptr) << job.value().error;
    EXPECT_TRUE(job.value().fromCache);

    // Another version of the same checksum is another entry: not in the cache.
    auto other = f.cache.fetch(url, 1, crc);
    // The miss needs a download, and the source was removed above, so the job ends later with an
    // error and no pack.
    EXPECT_FALSE(other.done());
    EXPECT_TRUE(f.h.runUntil([&] { return other.done(); }, 5.0));
    EXPECT_EQ(other.value().pack, nullptr);
    EXPECT_FALSE(other.value().error.empty());
}

TEST(PackCache, RefusesWhatDoesNotMatchAndStoresNothing) {
    Fixture f;
    const auto bytes = test::samplePack();
    const std::uint32_t crc = engine::crc32Of(bytes);

    // The served file differs from the table's checksum, or is cut short.
    const std::string url = f.serve("ui", test::samplePack("ui", 1));
    auto mismatch = f.fetch(url, crc);
    EXPECT_EQ(mismatch.error, "checksum mismatch");
    EXPECT_EQ(mismatch.pack, nullptr);
    // The first half of a valid pack: the checksum catches it, so the error is the same as for
    // different content.
    const std::vector<std::uint8_t> cut(
        bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    EXPECT_EQ(f.fetch(f.serve("ui", cut), crc).error, "checksum mismatch");

    // The checksum matches but the file is no pack.
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
    // The checksum is taken from the junk itself, so it passes that test and is refused only when
    // opened as a pack. The rfind call at position 0 checks the start of the text and leaves the
    // detail after it open.
    auto corrupt = f.fetch(f.serve("ui", junk), engine::crc32Of(junk));
    EXPECT_EQ(corrupt.pack, nullptr);
    EXPECT_EQ(corrupt.error.rfind("bad pack: ", 0), 0u) << corrupt.error;

    // No checksum (a missing tag), a missing file, a bad address.
    EXPECT_EQ(f.fetch(url, 0).error, "no checksum");
    auto missing = f.fetch("file://" + (f.served.path() / "GP_v7_0" / "uimenu.pack").string(), crc);
    EXPECT_EQ(missing.pack, nullptr);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(f.fetch("file:///x/../", crc).error, "bad pack address");

    // Covers the three "ui" downloads above: different content, cut content and junk. None may
    // leave a file behind.
    EXPECT_TRUE(filesIn(f.cacheDir.path() / "packs" / "ui").empty());
}

TEST(PackCache, ADamagedCopyInTheCacheIsFetchedAgain) {
    Fixture f;
    const auto bytes = test::samplePack();
    const std::uint32_t crc = engine::crc32Of(bytes);
    const std::string url = f.serve("basicmap", bytes);
    // The same name, version 0 and checksum that the fetch helper will use, so the damaged file
    // lies exactly where the cache looks.
    const fs::path stored = f.cache.pathFor("basicmap", 0, crc);
    writeFile(stored,
              std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 10));  // truncated on disk

    auto r = f.fetch(url, crc);
    ASSERT_NE(r.pack, nullptr) << r.error;
    EXPECT_FALSE(r.fromCache);
    EXPECT_TRUE(r.stored);
    // The full size shows that the short copy was replaced on disk, not merely bypassed.
    EXPECT_EQ(fs::file_size(stored), bytes.size());
    EXPECT_TRUE(f.h.log().contains("damaged"));
}

TEST(PackCache, KeepsOnlyTheNewestCopyOfAPack) {
    Fixture f;
    const auto v1 = test::samplePack("basicmap", 1);
    const auto v2 = test::samplePack("basicmap", 2);
    ASSERT_NE(f.fetch(f.serve("basicmap", v1), engine::crc32Of(v1)).pack, nullptr);
    // Planted between the two fetches, so it is the second store that has to clear it away.
    writeFile(f.cacheDir.path() / "packs" / "basicmap" / ".x.pack.tmp-abc123",
              {1});  // left by a crash
    ASSERT_NE(f.fetch(f.serve("basicmap", v2), engine::crc32Of(v2)).pack, nullptr);
    // An exact match on one name: both the first version and the leftover temporary file must be
    // gone.
    EXPECT_EQ(filesIn(f.cacheDir.path() / "packs" / "basicmap"),
              std::vector<std::string>{engine::crcTag(engine::crc32Of(v2)) + ".pack"});
}

TEST(PackCache, WithoutRoomThePackIsUsedButNotKept) {
    Fixture f;
    // A fixed answer makes the outcome independent of the disk the test runs on.
    f.cache.setFreeSpaceQuery([](const fs::path&) { return std::optional<std::uint64_t>(4096); });
    EXPECT_EQ(f.cache.freeSpaceBytes(), 4096u);
    const auto bytes = test::samplePack();
    auto r = f.fetch(f.serve("basicmap", bytes), engine::crc32Of(bytes));
    ASSERT_NE(r.pack, nullptr);
    // Lack of room is not a failure of the fetch: the pack is usable and the error stays empty.
    // Callers learn of it from the stored flag, and the log notes it.
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(filesIn(f.cacheDir.path() / "packs" / "basicmap").empty());
    EXPECT_TRUE(f.h.log().contains("no room"));

    f.cache.setFreeSpaceQuery([](const fs::path&) { return std::optional<std::uint64_t>(); });
    EXPECT_EQ(f.cache.freeSpaceBytes(), 0u);  // unknown reads as none
}

TEST(PackCache, FreeSpaceIsMeasuredWhereTheCacheWillBe) {
    Fixture f;
    // Naming the root in the options does not create it, and asking the file system about a path
    // that does not exist would fail.
    EXPECT_FALSE(fs::exists(f.cache.root()));
    EXPECT_GT(f.cache.freeSpaceBytes(), 0u);  // through the nearest existing parent
}

TEST(PackCache, NamesAndPlaces) {
    using engine::PackCache;
    EXPECT_EQ(PackCache::packNameOf("https://packs.example/GP_v7_0/suit_xms_.pack"), "suit_xms_");
    // The query and fragment are cut off before the extension: "basicmap.pack?x=1#y" gives
    // "basicmap".
    EXPECT_EQ(PackCache::packNameOf("file:///b/GP_v7_0/basicmap.pack?x=1#y"), "basicmap");
    EXPECT_EQ(PackCache::packNameOf("https://packs.example/GP_v7_0/"), std::nullopt);
    // Without its extension "..pack" leaves ".", which as a folder name would mean the cache root
    // itself.
    EXPECT_EQ(PackCache::packNameOf("https://packs.example/GP_v7_0/..pack"), std::nullopt);

    test::TempDir xdg;
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the old pointer is
    // only compared with null, to tell a variable that was unset from one that was empty.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CACHE_HOME", xdg.path().c_str(), 1);
    EXPECT_EQ(PackCache::defaultRoot(), xdg.path() / "dalbrix" / "packs");
    if (old != nullptr)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

TEST(PackCache, DownloadsInFlightEndWithTheCache) {
    test::Harness h;
    test::TempDir dir;
    engine::HttpClient http(h.rt());
    // Declared outside the inner block so that the job outlives the cache and its result can still
    // be read.
    engine::Job<engine::PackFetchResult> job;
    {
        engine::PackCacheOptions o;
        o.root = dir.path();
        engine::PackCache cache(http, o);
        // The checksum has to be non-zero, since 0 ends in "no checksum". The loop does not run
        // inside this block, so the download is still pending when the cache goes.
        job = cache.fetch("file://" + (dir.path() / "a.pack").string(), 0, 42);
        EXPECT_EQ(cache.downloadsInFlight(), 1u);
    }
    // Done before any frame has run: destroying the cache finishes the job itself.
    ASSERT_TRUE(job.done());
    EXPECT_EQ(job.value().error, "aborted");
    // The client gets two frames to let go of the abandoned transfer before its count is checked.
    h.frames(2);
    EXPECT_EQ(http.inFlight(), 0u);
}

}  // namespace
