/*
 * Exercises engine::writeFileAtomically on a real folder: what the target holds afterwards, which
 * names lie beside it, its permission bits and the error text. Each test works in its own
 * temporary folder, calls the function, then reads the disk back through the small helpers instead
 * of relying on the returned bool alone. Listing the folder is what would reveal a temporary left
 * behind. The umask belongs to the whole process and folder rights outlast a call, so the tests
 * that change them put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/core/FileWrite.h"

namespace fs = std::filesystem;

namespace {

// Binary mode and the raw stream buffer keep NUL bytes and "\r\n" as they are on disk. A file that
// cannot be opened gives "" just as an empty one does, so emptiness has to be checked by file size
// instead.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. It
// does not go into subfolders, but dot files are listed, so a hidden temporary would show up too.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: a regular file
// with st_mode 0100640 gives 0640. If stat fails, the check is recorded and the zeroed struct
// gives 0.
mode_t modeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class UmaskScope {
public:
    // umask has no call that only reads it; setting the new mask returns the old one, which is
    // kept here for the destructor.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

TEST(FileWrite, WritesAndReplacesLeavingOnlyTheFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / "out.bin";
    std::string error;
    // The explicit length carries the text past its NUL: 3 + 1 + 3 + 2 = 9 bytes. Built from the
    // literal alone, the string would end at "one".
    const std::string first("one\0two\r\n", 9);
    ASSERT_TRUE(engine::writeFileAtomically(file, first, error)) << error;
    EXPECT_EQ(readAll(file), first);
    // Six bytes over nine: a write that did not shorten the file would leave "two" and the line
    // break at its end.
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string_view("second"), error)) << error;
    EXPECT_EQ(readAll(file), "second");
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string_view(), error)) << error;
    // file_size throws if the file is not there, so this tells an empty file from a missing one.
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.bin"});
}

TEST(FileWrite, ReplacesTheFileInsteadOfRewritingIt) {
    // A reader that opened the old file keeps reading the old bytes whole: the new file is
    // a different one put in its place, not the old one truncated and refilled.
    test::TempDir dir;
    const fs::path file = dir.path() / "table";
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string_view("old bytes"), error));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // Opened before the replacement but read only after it, so the stream shows which file the
    // open descriptor still refers to.
    std::ifstream reader(file, std::ios::binary);
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string_view("new"), error)) << error;
    std::stringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), "old bytes");
    EXPECT_EQ(readAll(file), "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The reader still holds the old inode open, so its number cannot have been reused for the new
    // file and the comparison is reliable.
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST(FileWrite, FailsCleanlyWhereNothingCanBeWritten) {
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on.
    std::ofstream(dir.path() / "plain") << "a file, not a folder";
    fs::create_directory(dir.path() / "taken");
    std::ofstream(dir.path() / "taken" / "inside") << "x";
    const struct {
        fs::path target;
        std::string reason;
    } rows[] = {
        {dir.path() / "missing" / "out", "cannot create a temporary beside"},
        {dir.path() / "plain" / "out", "cannot create a temporary beside"},
        // A folder in the way: the rename fails after the temporary was written.
        {dir.path() / "taken", "cannot put"},
    };
    for (const auto& row : rows) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(engine::writeFileAtomically(row.target, std::string_view("bytes"), error))
            << row.target;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
    // Neither a "missing" folder nor a temporary may have appeared. The row for "taken" matters
    // most here, since its temporary would lie in this very folder.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"plain", "taken"}));
    EXPECT_EQ(namesIn(dir.path() / "taken"), std::vector<std::string>{"inside"});
    EXPECT_EQ(readAll(dir.path() / "plain"), "a file, not a folder");
}

TEST(FileWrite, AFolderWithoutWriteRightsIsRefusedAndKeepsTheOldFile) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(folder / "f", std::string_view("old"), error));
    // Without write rights on the folder. Root has them everywhere, so as root the write
    // runs in a child that has given up root for the "nobody" user.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // The child running as another user must be able to pass through the outer folder; otherwise
    // it would be refused there and the rights of "locked" would go untested.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // True only for a refusal with the expected reason; a write that fails for another cause
    // counts as a failed attempt.
    const auto attempt = [&] {
        std::string why;
        const bool ok = engine::writeFileAtomically(folder / "f", std::string_view("new"), why);
        return !ok && why.find("Permission denied") != std::string::npos;
    };
    if (::geteuid() == 0) {
        // The child leaves through _exit, so it runs neither the rest of the tests nor the
        // destructors it inherited, such as that of the temporary folder the parent still needs.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(attempt() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to read, so this has to hold before
        // WEXITSTATUS means anything.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not drop root; 1: the write was not refused";
    } else {
        EXPECT_TRUE(attempt());
    }
    // Gives back the write right on the folder, without which an ordinary user could not delete
    // the file in it.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readAll(folder / "f"), "old");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"f"});
}

TEST(FileWrite, MakesFoldersOnlyWhenAsked) {
    test::TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "out";
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(file, std::string_view("x"), error));
    // The refused call must not leave even the first of the two missing levels behind.
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string_view("x"), error,
                                            {.makeFolders = true, .durable = false}))
        << error;
    EXPECT_EQ(readAll(file), "x");
    // A folder that cannot be made is named.
    std::ofstream(dir.path() / "plain") << "";
    // "plain" is a file, so no folder can be made below it even though folders are asked for.
    EXPECT_FALSE(engine::writeFileAtomically(dir.path() / "plain" / "sub" / "out",
                                             std::string_view("x"), error, {.makeFolders = true}));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

TEST(FileWrite, PermissionsAreTheAskedOnesOrThoseOfAPlainCreate) {
    test::TempDir dir;
    // 027 takes away the group's write bit and all bits of others, so a plain create gives 0666 &
    // ~027 = 0640.
    UmaskScope mask(027);
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(dir.path() / "plain", std::string_view("p"), error));
    EXPECT_EQ(modeOf(dir.path() / "plain"), 0640u);  // 0666 without the umask
    ASSERT_TRUE(
        engine::writeFileAtomically(dir.path() / "secret", std::string_view("s"), error,
                                    {.mode = fs::perms::owner_read | fs::perms::owner_write}));
    EXPECT_EQ(modeOf(dir.path() / "secret"), 0600u);
    // Asked permissions are not cut by the umask, and replacing a file sets them anew.
    ASSERT_TRUE(engine::writeFileAtomically(dir.path() / "secret", std::string_view("t"), error,
                                            {.mode = fs::perms(0664)}));
    // 0664 rules out both other outcomes: the umask would have cut it to 0640, and keeping the
    // replaced file's mode would have left 0600.
    EXPECT_EQ(modeOf(dir.path() / "secret"), 0664u);
}
