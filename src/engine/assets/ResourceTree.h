#pragma once
// The packaged resource tree: files the build stages under one root folder (the runtime's
// resourceDir()), read by resource path such as "text/en.lproj/String" or
// "textmap/map_taiwan". A resource path is relative and '/'-separated; anything that could
// name a file outside the root is refused, logged as a warning and reads as missing.
// Missing resources are normal (lookups probe several names), so they return nothing and
// are not logged. No operation throws. Main thread only (lastError() is shared state).
//
// Names with or without an extension: the build stages every file under its exact name,
// and that name is always tried first. For trees staged by hand, a name that is not found
// is also tried with a suffix:
//   readText   exact, then + ".txt"
//   readBytes  exact, then + ".bytes", then + ".txt"
//   exists     any of the above

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceTree {
public:
    static constexpr std::uint64_t kDefaultMaxBytes = 64ull << 20;  // largest file read, 64 MiB
    static constexpr std::size_t kMaxPathLength = 1024;             // longest resource path

    // A tree with no root: every resource is missing.
    ResourceTree() = default;
    // A tree rooted at `root` (need not exist yet; it is resolved on every lookup).
    explicit ResourceTree(std::filesystem::path root, std::uint64_t maxBytes = kDefaultMaxBytes);

    const std::filesystem::path& root() const { return root_; }   // as given
    std::uint64_t maxBytes() const { return maxBytes_; }          // size bound of one read
    void setMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }  // a larger file fails to read

    // True when the path names a regular file in the tree (with the suffixes above).
    bool exists(std::string_view path) const;
    // The file as UTF-8 text, a leading UTF-8 byte order mark removed; invalid sequences
    // are passed through unchanged. Nothing when missing, refused, too large or unreadable.
    std::optional<std::string> readText(std::string_view path) const;
    // The file's bytes as stored. Nothing when missing, refused, too large or unreadable.
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const;
    // Names of the regular files directly in `folder` ("" is the root), sorted bytewise.
    // Entries whose names are not valid resource path components, and symbolic links that
    // lead out of the tree, are left out. A missing or refused folder lists nothing.
    std::vector<std::string> list(std::string_view folder) const;

    // Why the last call found nothing ("" after a success). Kept for messages, not logic.
    const std::string& lastError() const { return lastError_; }

    // True when `path` is an acceptable resource path: not empty, at most kMaxPathLength
    // bytes, no leading '/', no backslash or NUL, and no empty, "." or ".." component (so
    // "a//b" and a trailing '/' are refused; every resource has exactly one spelling).
    // `why`, when given, receives the reason of a refusal.
    static bool isValidPath(std::string_view path, std::string* why = nullptr);

private:
    // The canonical path of the first of path + suffix that is a regular file inside the
    // canonical root; sets lastError_ (and logs refusals) when there is none.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                std::span<const std::string_view> suffixes) const;
    void refuse(std::string_view path, std::string_view reason) const;

    std::filesystem::path root_;
    std::uint64_t maxBytes_ = kDefaultMaxBytes;
    mutable std::string lastError_;
};

}  // namespace engine
