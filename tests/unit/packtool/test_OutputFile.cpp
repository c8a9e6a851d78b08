// The tool's outputs are rewritten only when their bytes change, and the checksum table
// says the same in both its forms.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Harness.h"
#include "OutputFile.h"
#include "TagTable.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, which the
// last rewrite below relies on; a file that cannot be opened gives the same.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A function that returns a value cannot use ASSERT, so a failed stat is reported and the zeroed
// struct yields 0.
ino_t inodeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_ino;
}

}  // namespace

TEST(OutputFile, WritesOnlyWhenTheBytesChange) {
    test::TempDir dir;
    // The test does not create the "packs" folder, so the first write has to.
    const fs::path file = dir.path() / "packs" / "a.pack";
    std::string error;
    ASSERT_TRUE(packtool::OutputFile::writeIfChanged(file, "first", error)) << error;
    EXPECT_EQ(readAll(file), "first");
    // A new file put in under the same name would bring another inode number, so the number shows
    // whether the file was replaced.
    const ino_t written = inodeOf(file);
    ASSERT_TRUE(packtool::OutputFile::writeIfChanged(file, "first", error)) << error;
    EXPECT_EQ(inodeOf(file), written);  // left alone: nothing downstream rebuilds
    // Longer, shorter, and a prefix of the old bytes: each is a change.
    for (const char* next : {"first and more", "firs", ""}) {
        // Each text is compared with what the round before left: "firs" is a prefix of "first and
        // more", and "" of "firs", so comparing just the new length would miss the change.
        ASSERT_TRUE(packtool::OutputFile::writeIfChanged(file, next, error)) << error;
        EXPECT_EQ(readAll(file), next);
    }
    // One entry in the folder means that no temporary file stays behind beside the pack.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST(OutputFile, AnUnwritablePlaceIsAnError) {
    test::TempDir dir;
    // The stream is a temporary and closes at the end of the statement. "plain" is then a file, so
    // no path can go through it as a folder.
    std::ofstream(dir.path() / "plain") << "x";
    std::string error;
    EXPECT_FALSE(packtool::OutputFile::writeIfChanged(dir.path() / "plain" / "a.pack", "b", error));
    EXPECT_FALSE(error.empty());
}

TEST(TagTable, FileUrlsAreNormalisedAndEncoded) {
    // The result ends in one slash, so a pack's file name can be appended directly. A "#" has to
    // be encoded because it would start the fragment of a URL.
    EXPECT_EQ(packtool::TagTable::fileUrl("/srv/packs"), "file:///srv/packs/");
    EXPECT_EQ(packtool::TagTable::fileUrl("/srv/./a//b/"), "file:///srv/a/b/");
    EXPECT_EQ(packtool::TagTable::fileUrl("/my packs/GP#1"), "file:///my%20packs/GP%231/");
}

TEST(TagTable, JsonAndHeaderListThePacksInOrder) {
    test::TempDir dir;
    packtool::TagTable t;
    t.dataVersion = "7.0";
    t.folder = "GP_v7_0";
    t.base = "file:///srv/";
    t.served = "/srv/GP_v7_0";
    // The names are not in alphabetical order, so a sorted table would fail the checks. The first
    // tag needs its leading zero to fill eight hex digits.
    t.entries = {{"ui", 0x0a1b2c3d, 12}, {"basicmap", 0xffffffff, 3}};
    std::string error;
    ASSERT_TRUE(t.writeJson(dir.path() / "tags.json", error)) << error;
    ASSERT_TRUE(t.writeHeader(dir.path() / "PackTags.h", error)) << error;
    const std::string json = readAll(dir.path() / "tags.json");
    const auto ui = json.find("\"tag\": \"0a1b2c3d\"");
    const auto basic = json.find("\"tag\": \"ffffffff\"");
    ASSERT_NE(ui, std::string::npos) << json;
    ASSERT_NE(basic, std::string::npos) << json;
    EXPECT_LT(ui, basic);
    EXPECT_NE(json.find("\"file\": \"basicmap.pack\""), std::string::npos);
    const std::string header = readAll(dir.path() / "PackTags.h");
    EXPECT_NE(header.find("kPackCount = 2;"), std::string::npos);
    // One search covers both rows, so it proves their order and that the tags are padded as in the
    // JSON.
    EXPECT_NE(header.find("{\"ui\", \"0a1b2c3d\"},\n    {\"basicmap\", \"ffffffff\"},"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("kDefaultPackBase = \"file:///srv/\";"), std::string::npos);
}
