#pragma once
// Whole-file writes that a reader never sees half done: the bytes go to a temporary file
// beside the target, which is then renamed over it. A reader, or a run that stops halfway,
// finds the old file or the new one, never a mix, and a failed write leaves no temporary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteOptions {
    // Permissions of the new file. Unset: what a plain create gives (0666 without the
    // process's umask). The temporary is made for the owner alone and given them before
    // any byte is written, so bytes meant for the owner are never readable by others.
    std::optional<std::filesystem::perms> mode;
    // Makes the missing folders of the target first.
    bool makeFolders = false;
    // The file's bytes and the rename reach the disk before the call returns (fsync of the
    // file and of its folder). Build outputs that are made again on the next run skip it.
    bool durable = true;
};

// Writes `bytes` to `file` through a temporary in the same folder (".<name>.tmp-XXXXXX")
// and a rename. False with the reason in `error` ("cannot create ...: Permission denied")
// when a folder cannot be made, the temporary cannot be created, written or synced, or the
// rename fails; the old file is then untouched and the temporary removed.
// Writes every byte to an open descriptor, going on after an interrupted or short write;
// false (errno set) when the descriptor takes no more.
bool writeAllToFd(int fd, std::span<const std::uint8_t> bytes);

bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error, const AtomicWriteOptions& options = {});
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string& error,
                         const AtomicWriteOptions& options = {});  // as above, as text

}  // namespace engine
