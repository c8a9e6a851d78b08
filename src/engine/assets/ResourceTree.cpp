/*
 * Resolves resource paths to real files under one root and reads or lists them. Each lookup first
 * checks the spelling of the path, then resolves symbolic links and compares the result with the
 * resolved root, because a well-formed path can still lead outside through a link. The exists and
 * read methods share locate and differ in the suffixes they pass, while list does the same checks
 * for a folder. Nothing is cached between calls, so files that appear or vanish are noticed at the
 * next one. The outcome of each lookup is left in the mutable lastError_.
 */
#include "engine/assets/ResourceTree.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Tried in order, and the empty suffix comes first so that an exact name wins over a suffixed one.
constexpr std::array<std::string_view, 2> kTextSuffixes{"", ".txt"};
constexpr std::array<std::string_view, 3> kByteSuffixes{"", ".bytes", ".txt"};

// A path as it may appear in a log line: control bytes escaped, length capped, so a
// hostile name cannot forge or flood log lines.
std::string printable(std::string_view path) {
    constexpr std::size_t kMaxShown = 160;
    std::string out;
    // The cap counts input bytes, and an escaped byte takes four characters, so the result can
    // reach 640 characters plus the dots. A byte 0x1b is shown as \x1b.
    for (std::size_t i = 0; i < path.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (path.size() > kMaxShown) out += "...";
    return out;
}

// True when `p` lies strictly below `root`; both canonical, compared by component so that
// "/res2/x" is not taken to be inside "/res".
bool isBelow(const fs::path& p, const fs::path& root) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    // The whole root must match and p must have something left over, so the root itself does not
    // count as below. For "/res2/x" the mismatch comes at "res2", before the root is used up.
    return r == root.end() && q != p.end();
}

}  // namespace

ResourceTree::ResourceTree(fs::path root, std::uint64_t maxBytes)
    : root_(std::move(root)), maxBytes_(maxBytes) {}

bool ResourceTree::isValidPath(std::string_view path, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("empty path");
    if (path.size() > kMaxPathLength) return fail("path too long");
    if (path.front() == '/') return fail("absolute path");
    if (path.find('\\') != std::string_view::npos) return fail("backslash in path");
    if (path.find('\0') != std::string_view::npos) return fail("NUL in path");
    std::size_t start = 0;
    for (;;) {
        // Without a further '/', find gives npos and min turns it into the path's end, which marks
        // the last component. For "a/" the second round starts at 2, the path's size, and finds an
        // empty part, so a trailing slash is refused.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return fail("empty path component");
        if (part == "." || part == "..") return fail("'.' or '..' component");
        if (end == path.size()) break;
        start = end + 1;
    }
    return true;
}

void ResourceTree::refuse(std::string_view path, std::string_view reason) const {
    lastError_ = "resource path refused (";
    lastError_ += reason;
    lastError_ += "): \"" + printable(path) + "\"";
    logWarning(lastError_);
}

std::optional<fs::path> ResourceTree::locate(std::string_view path,
                                             std::span<const std::string_view> suffixes) const {
    std::string why;
    if (!isValidPath(path, &why)) {
        refuse(path, why);
        return std::nullopt;
    }
    std::error_code ec;
    // Resolved on each call, since the containment test compares canonical paths and the root may
    // itself be a link. An empty root skips canonical and counts as no tree.
    const fs::path root = root_.empty() ? fs::path() : fs::canonical(root_, ec);
    if (root.empty() || ec) {
        lastError_ = "resource not found (no resource tree at \"" + root_.string() +
                     "\"): " + printable(path);
        return std::nullopt;
    }
    bool escaped = false;
    for (std::string_view suffix : suffixes) {
        std::string name(path);
        // The suffix extends only the last component, so it cannot add a folder step to the path
        // already checked.
        name += suffix;
        const fs::path file = fs::canonical(root / name, ec);
        if (ec) continue;  // not there under this name
        if (!isBelow(file, root)) {
            // A link out of the tree under one name does not end the search, as a later suffix may
            // still find a file inside. It is reported only if none does.
            escaped = true;
            continue;
        }
        // A folder with the exact name fails this test, so the search goes on to the suffixed
        // names.
        if (fs::is_regular_file(file, ec)) {
            lastError_.clear();
            return file;
        }
    }
    if (escaped) {
        refuse(path, "leads out of the resource tree");
    } else {
        lastError_ = "resource not found: " + printable(path);
    }
    return std::nullopt;
}

bool ResourceTree::exists(std::string_view path) const {
    static constexpr std::array<std::string_view, 3> kAnySuffix{"", ".txt", ".bytes"};
    // True does not promise that readText succeeds: with only "map.bytes" present, exists("map")
    // is true while readText("map") finds nothing.
    return locate(path, kAnySuffix).has_value();
}

std::optional<std::string> ResourceTree::readText(std::string_view path) const {
    const auto file = locate(path, kTextSuffixes);
    if (!file) return std::nullopt;
    std::string text;
    std::string error;
    // locate has cleared lastError_ by now, so a failed read has to set it again.
    if (!readFileBounded(*file, maxBytes_, text, error)) {
        lastError_ = "resource " + printable(path) + ": " + error;
        logWarning(lastError_);
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::optional<std::vector<std::uint8_t>> ResourceTree::readBytes(std::string_view path) const {
    const auto file = locate(path, kByteSuffixes);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFileBounded(*file, maxBytes_, bytes, error)) {
        lastError_ = "resource " + printable(path) + ": " + error;
        logWarning(lastError_);
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> ResourceTree::list(std::string_view folder) const {
    std::vector<std::string> names;
    std::string why;
    if (!folder.empty() && !isValidPath(folder, &why)) {
        refuse(folder, why);
        return names;
    }
    std::error_code ec;
    const fs::path root = root_.empty() ? fs::path() : fs::canonical(root_, ec);
    if (root.empty() || ec) {
        lastError_ = "no resource tree at \"" + root_.string() + "\"";
        return names;
    }
    // The empty folder stands for the root here, though isValidPath refuses an empty path, which
    // is why the check above lets it through.
    const fs::path dir = folder.empty() ? root : fs::canonical(root / fs::path(folder), ec);
    if (ec || !fs::is_directory(dir, ec)) {
        lastError_ = "resource folder not found: " + printable(folder);
        return names;
    }
    // isBelow is strict, so the root needs its own exception.
    if (dir != root && !isBelow(dir, root)) {
        refuse(folder, "leads out of the resource tree");
        return names;
    }
    // The error_code overloads keep iteration from throwing. A failure to open or advance ends the
    // loop with ec set, which the check after the loop picks up.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!isValidPath(name)) continue;  // a file name holds no '/'
        // Following links here lets a link to a regular file inside the tree be listed under the
        // link's own name.
        const fs::path file = fs::canonical(it->path(), ec);
        if (ec || !isBelow(file, root) || !fs::is_regular_file(file, ec)) {
            // A dangling link or an entry that vanished is skipped, and its error must not be
            // taken for a failure of the whole listing.
            ec.clear();
            continue;
        }
        names.push_back(std::move(name));
    }
    if (ec) {
        lastError_ = "cannot list resource folder " + printable(folder) + ": " + ec.message();
        logWarning(lastError_);
        // A listing cut short by an error is dropped, so callers do not take part of a folder for
        // all of it.
        names.clear();
        return names;
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    lastError_.clear();
    return names;
}

}  // namespace engine
