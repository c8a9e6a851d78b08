// Fuzz target of the resource path check: a path it accepts never leaves the root, even
// after the operating system's own normalisation, and a lookup of any path returns
// without throwing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/assets/ResourceTree.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    fuzz::quietLog();  // refusals log
    const std::string_view path(reinterpret_cast<const char*>(data), size);

    std::string why;
    const bool valid = engine::ResourceTree::isValidPath(path, &why);
    check(valid == why.empty());
    if (valid) {
        check(!path.empty() && path.front() != '/' && path.find('\\') == path.npos &&
              path.find('\0') == path.npos && path.size() <= engine::ResourceTree::kMaxPathLength);
        const fs::path root = "/dalbrix-fuzz/res";
        const fs::path joined = (root / fs::path(std::string(path))).lexically_normal();
        const auto [r, j] = std::mismatch(root.begin(), root.end(), joined.begin(), joined.end());
        check(r == root.end() && j != joined.end());
    }

    // The root does not exist, so accepted paths go as far as resolving it and stop.
    static const engine::ResourceTree tree(fs::path("/dalbrix-fuzz/res"));
    check(!tree.exists(path) && !tree.readText(path) && !tree.readBytes(path));
    check(tree.list(path).empty() && !tree.lastError().empty());
    return 0;
}
