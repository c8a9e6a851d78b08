#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/core/FileRead.h"

namespace {

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Over a read chunk, with zero bytes and line ends that a text-mode read would change.
std::string sampleBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) % 256);
    s[n / 2] = '\r';
    s[n / 2 + 1] = '\n';
    return s;
}

TEST(FileRead, ReadsWholeFilesUpToTheBound) {
    test::TempDir dir;
    const struct {
        std::string name;
        std::size_t size;
        std::uint64_t limit;
    } rows[] = {
        {"empty", 0, 0},
        {"small", 10, 100},
        {"at-the-limit", 10, 10},
        {"over-a-chunk", 200'000, 200'000},      // several reads, the last one short
        {"whole-chunks", 2 * 65'536, 1u << 20},  // ends on a read boundary
    };
    for (const auto& row : rows) {
        const std::string bytes = sampleBytes(row.size);
        writeFile(dir.path() / row.name, bytes);
        std::string text = "stale";
        std::string error;
        ASSERT_TRUE(engine::readFileBounded(dir.path() / row.name, row.limit, text, error))
            << row.name << ": " << error;
        EXPECT_EQ(text, bytes) << row.name;
        std::vector<std::uint8_t> raw{1, 2, 3};
        ASSERT_TRUE(engine::readFileBounded(dir.path() / row.name, row.limit, raw, error))
            << row.name << ": " << error;
        EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes) << row.name;
    }
}

TEST(FileRead, RefusesWhatItCannotReadWhole) {
    test::TempDir dir;
    writeFile(dir.path() / "big", std::string(101, 'x'));
    std::filesystem::create_directory(dir.path() / "folder");
    const struct {
        std::filesystem::path file;
        std::uint64_t limit;
        std::string error;  // how the reason starts
    } rows[] = {
        {dir.path() / "big", 100, "101 bytes, over the limit of 100"},
        {dir.path() / "big", 0, "101 bytes, over the limit of 0"},
        {dir.path() / "none", 100, "cannot stat: "},
        {dir.path() / "folder", 100, "cannot stat: "},  // not a regular file
    };
    for (const auto& row : rows) {
        std::string text;
        std::string error;
        EXPECT_FALSE(engine::readFileBounded(row.file, row.limit, text, error)) << row.file;
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.file << ": " << error;
        std::vector<std::uint8_t> raw;
        std::string rawError;
        EXPECT_FALSE(engine::readFileBounded(row.file, row.limit, raw, rawError)) << row.file;
        EXPECT_EQ(rawError, error);
    }
}

// A file whose size says nothing of its content (Linux gives files under /proc the size 0):
// the bound holds while reading, and the content is read whole, not cut at the stat size.
TEST(FileRead, TheBoundHoldsWhileReading) {
    const std::filesystem::path status = "/proc/self/status";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(status, ec) ||
        std::filesystem::file_size(status, ec) != 0)
        GTEST_SKIP() << "no zero-sized /proc file here";
    std::string text;
    std::string error;
    EXPECT_FALSE(engine::readFileBounded(status, 16, text, error));
    EXPECT_EQ(error, "grew over the limit of 16 bytes while read");
    ASSERT_TRUE(engine::readFileBounded(status, 1u << 20, text, error)) << error;
    EXPECT_NE(text.find("Name:"), std::string::npos) << text.substr(0, 80);
}

}  // namespace
