#pragma once
// The list of every sound the game plays, read from its documentation page so that the
// page and the staged tree cannot drift apart. Two forms are read:
// - in a table row (a line starting with "|"), every `Sound/...ogg` in backticks;
// - in a fenced block whose info word is "sound-list", lines "PATTERN: ITEM ITEM ...",
//   where each item replaces the one "*" of the pattern:
//       Sound/speaking/char01/Y-1a*.ogg: 01a 03a 06a
// Everything else on the page is prose and ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

class SoundList {
public:
    static constexpr std::size_t kMaxBytes = 4u << 20;  // largest page read
    static constexpr std::size_t kMaxEntries = 100000;

    // The resource paths on the page, each once, in page order. Throws std::runtime_error
    // on a malformed list line or an oversized page.
    static std::vector<std::string> parse(std::string_view markdown);
};

}  // namespace soundgen
