/*
 * Reads resource files by relative path beneath one root and checks that nothing outside it can be
 * reached, whether by spelling or by symlink. The fixture makes a fresh root in a temporary
 * folder, puts a file beside it as bait, and captures the log. A failed read returns an empty
 * optional and leaves its reason in lastError. Refused paths, escaping links and oversized files
 * also log, while plain absence stays silent, so several tests check the log as well as the
 * result.
 */
#include "engine/assets/ResourceTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::ResourceTree;

// A resource root inside a temporary folder, with room for files beside it that must
// stay out of reach.
class ResourceTreeTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the temporary folder, the root path, then the tree.
    // The tree is therefore given a root that does not exist until the body creates it.
    ResourceTreeTest() : root_(tmp_.path() / "res"), tree_(root_) {
        fs::create_directories(root_);
        // The bait must exist; otherwise an escaping path would fail as merely missing and prove
        // nothing.
        write(tmp_.path() / "outside.txt", "secret");
    }

    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void put(const std::string& path, const std::string& bytes) { write(root_ / path, bytes); }

    test::TempDir tmp_;
    fs::path root_;
    ResourceTree tree_;
    engine::LogCapture log_;
};

TEST_F(ResourceTreeTest, RefusesPathsThatCouldLeaveTheRootOrHaveTwoSpellings) {
    // These files exist so that spellings such as "a//b" or "text/../a/b" would succeed if they
    // were normalised. Their failure then comes from the spelling alone.
    put("a/b", "inside");
    put("text/String", "inside");
    // The explicit length 8 keeps the zero byte inside the string; cut at that byte, the path
    // would be "a/b", a file that exists. The last entry is one character over the length limit.
    const std::vector<std::string> refused = {
        "",
        "/etc/passwd",
        (tmp_.path() / "outside.txt").string(),  // absolute, even though it exists
        "../outside.txt",
        "a/../../outside.txt",
        "text/../a/b",  // ".." is refused even when it would stay inside
        "..",
        "a//b",
        "a/b/",
        "/",
        "./a/b",
        "a/./b",
        "a\\b",
        "..\\outside.txt",
        std::string("a/b\0.txt", 8),
        std::string(ResourceTree::kMaxPathLength + 1, 'x'),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE("path \"" + path + "\"");
        // Cleared for each path, so the warning found below belongs to this one.
        log_.clear();
        EXPECT_FALSE(ResourceTree::isValidPath(path));
        EXPECT_FALSE(tree_.exists(path));
        EXPECT_FALSE(tree_.readText(path).has_value());
        EXPECT_FALSE(tree_.readBytes(path).has_value());
        EXPECT_NE(tree_.lastError().find("refused"), std::string::npos) << tree_.lastError();
        ASSERT_FALSE(log_.lines().empty());
        EXPECT_EQ(log_.lines().back().level, engine::LogLevel::Warning);
    }
    // The log line cannot carry raw control bytes from the path.
    EXPECT_FALSE(tree_.readText(std::string("a\nW forged", 10)).has_value());
    // A raw line break would let the rest of the path, "W forged", appear as a log line of its
    // own.
    EXPECT_EQ(log_.lines().back().text.find('\n'), std::string::npos);
}

TEST_F(ResourceTreeTest, AcceptsOrdinaryResourcePaths) {
    // "a..b" passes because two dots are refused only as a whole segment, and ".hidden" shows that
    // a leading dot is allowed.
    for (const char* path : {"text/en.lproj/String", "textmap/map_taiwan", "Sound/music/dalb01",
                             "a..b/c.txt", ".hidden", "x"}) {
        std::string why = "unset";
        EXPECT_TRUE(ResourceTree::isValidPath(path, &why)) << path << ": " << why;
        EXPECT_TRUE(why == "unset") << "a reason is only given on refusal";
    }
    put("text/en.lproj/String", "Hello\nWorld\n");
    EXPECT_EQ(tree_.readText("text/en.lproj/String"), "Hello\nWorld\n");
    EXPECT_TRUE(tree_.lastError().empty());
}

TEST_F(ResourceTreeTest, MissingResourcesReadAsNothingWithoutAWarning) {
    EXPECT_FALSE(tree_.exists("text/none"));
    EXPECT_FALSE(tree_.readText("text/none").has_value());
    EXPECT_NE(tree_.lastError().find("not found"), std::string::npos);
    fs::create_directories(root_ / "folder");
    EXPECT_FALSE(tree_.readBytes("folder").has_value()) << "a folder is not a resource";
    EXPECT_TRUE(log_.lines().empty());

    // A tree without a root answers like one whose file is missing, so callers need no separate
    // check.
    const ResourceTree none;
    EXPECT_FALSE(none.readText("text/none").has_value());
    const ResourceTree absent(tmp_.path() / "no-such-root");
    EXPECT_FALSE(absent.exists("x"));
    EXPECT_TRUE(absent.list("").empty());
}

TEST_F(ResourceTreeTest, SymlinksMayNotLeadOutOfTheRoot) {
    put("real/file", "inside");
    fs::create_symlink(tmp_.path() / "outside.txt", root_ / "leak");
    // Here the link is in the middle of the path, so checking only the last segment would not
    // catch it.
    fs::create_symlink(tmp_.path(), root_ / "up");  // a folder link out of the tree
    fs::create_symlink(root_ / "real" / "file", root_ / "alias");
    // A relative target is resolved from the link's own folder, "real", so it leads up to the root
    // and back down to the file.
    fs::create_symlink("../real/file", root_ / "real" / "relative");  // stays inside

    EXPECT_FALSE(tree_.readText("leak").has_value());
    EXPECT_NE(tree_.lastError().find("out of the resource tree"), std::string::npos);
    EXPECT_TRUE(log_.contains("out of the resource tree"));
    EXPECT_FALSE(tree_.exists("up/outside.txt"));
    EXPECT_TRUE(tree_.list("up").empty());

    EXPECT_EQ(tree_.readText("alias"), "inside");
    EXPECT_EQ(tree_.readText("real/relative"), "inside");
    // The root also holds the folder "real" and two links that lead outside. Only a link to a file
    // inside the tree is listed.
    EXPECT_EQ(tree_.list(""), (std::vector<std::string>{"alias"}));

    // A root reached through a link of its own is resolved first.
    fs::create_symlink(root_, tmp_.path() / "linked-root");
    // If resolved file paths were compared with the unresolved link, even the tree's own files
    // would seem to lie outside.
    const ResourceTree linked(tmp_.path() / "linked-root");
    EXPECT_EQ(linked.readText("real/file"), "inside");
    EXPECT_FALSE(linked.readText("leak").has_value());
}

TEST_F(ResourceTreeTest, SizeBoundRefusesLargerFiles) {
    put("big", std::string(100, 'x'));
    // The bound is inclusive: 100 bytes pass at 100 and are refused at 99.
    tree_.setMaxBytes(100);
    EXPECT_EQ(tree_.readText("big")->size(), 100u);
    EXPECT_EQ(tree_.readBytes("big")->size(), 100u);
    EXPECT_TRUE(log_.lines().empty());

    tree_.setMaxBytes(99);
    EXPECT_FALSE(tree_.readText("big").has_value());
    EXPECT_NE(tree_.lastError().find("limit"), std::string::npos) << tree_.lastError();
    EXPECT_FALSE(tree_.readBytes("big").has_value());
    EXPECT_TRUE(tree_.exists("big")) << "the bound is on reading, not on existence";
    // Two lines, one from each refused read; the exists call adds none.
    EXPECT_EQ(log_.count("resource big: 100 bytes, over the limit of 99"), 2u);

    // The default bound is 64 * 1048576 = 67108864 bytes.
    EXPECT_EQ(ResourceTree().maxBytes(), 64u << 20);
}

TEST_F(ResourceTreeTest, DoesNotOpenSpecialFiles) {
    // Opening a fifo for reading waits for a writer, and none comes here. The file type must be
    // known before the open, and a mistake shows up as a hanging test, not a failed check.
    ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(tree_.readText("pipe").has_value()) << "reading a fifo would block";
    EXPECT_TRUE(tree_.list("").empty());
}

TEST_F(ResourceTreeTest, TextLosesALeadingByteOrderMarkOnly) {
    put("bom", "\xEF\xBB\xBFline\n");
    put("inner", "a\xEF\xBB\xBF");
    put("empty", "");
    EXPECT_EQ(tree_.readText("bom"), "line\n");
    // Three bytes of mark plus the five of "line\n" make 8; only the text read drops the mark.
    EXPECT_EQ(tree_.readBytes("bom")->size(), 8u) << "bytes are returned as stored";
    EXPECT_EQ(tree_.readText("inner"), "a\xEF\xBB\xBF");
    // An empty file gives an empty string, which differs from the empty optional of a missing one.
    EXPECT_EQ(tree_.readText("empty"), "");
}

TEST_F(ResourceTreeTest, FallsBackToSuffixedNamesForHandStagedTrees) {
    put("text/String.txt", "table");
    put("textmap/map_taiwan.bytes", "map");
    put("both", "exact");
    put("both.txt", "suffixed");
    put("textonly.txt", "t");
    fs::create_directories(root_ / "dir");
    put("dir.txt", "file beside a folder");

    EXPECT_EQ(tree_.readText("text/String"), "table");
    EXPECT_EQ(tree_.readText("text/String.txt"), "table");
    EXPECT_TRUE(tree_.exists("text/String"));
    EXPECT_EQ(tree_.readBytes("textmap/map_taiwan"), (std::vector<std::uint8_t>{'m', 'a', 'p'}));
    EXPECT_TRUE(tree_.exists("textmap/map_taiwan"));
    // exists and readBytes accept the ".bytes" name, but readText does not, so a true exists does
    // not promise that readText succeeds.
    EXPECT_FALSE(tree_.readText("textmap/map_taiwan").has_value()) << "text takes no .bytes";
    EXPECT_EQ(tree_.readBytes("textonly")->size(), 1u);
    EXPECT_EQ(tree_.readText("both"), "exact");
    // A folder does not count as an exact match, so the search goes on to the suffixed name.
    EXPECT_EQ(tree_.readText("dir"), "file beside a folder");
    // Suffixes are added to the requested name, not swapped: "String.txt" does not answer for
    // "String.bytes".
    EXPECT_FALSE(tree_.exists("text/String.bytes"));
}

TEST_F(ResourceTreeTest, ListsFilesOfOneFolderSorted) {
    put("text/b", "");
    put("text/a.txt", "");
    put("text/B", "");
    put("text/en.lproj/String", "");
    // A backslash is legal in a file name here, but path validation refuses it, so the listing
    // leaves out a name that could not be read back.
    put("text/bad\\name", "");
    // Sorted by byte value, which puts "B" (66) before "a" (97). The subfolder is left out, and
    // names keep their suffix.
    EXPECT_EQ(tree_.list("text"), (std::vector<std::string>{"B", "a.txt", "b"}));
    EXPECT_EQ(tree_.list("text/en.lproj"), (std::vector<std::string>{"String"}));
    EXPECT_EQ(tree_.list(""), std::vector<std::string>{});
    EXPECT_TRUE(tree_.list("missing").empty());
    EXPECT_TRUE(tree_.list("text/b").empty()) << "a file is not a folder";
    EXPECT_TRUE(log_.lines().empty());
    // This path leads back to the very folder listed above, yet it is refused for its ".." and,
    // unlike the empty results before it, logged.
    EXPECT_TRUE(tree_.list("../res/text").empty());
    EXPECT_TRUE(log_.contains("refused"));
}

}  // namespace
