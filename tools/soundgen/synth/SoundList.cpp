/*
 * Extracts resource paths from a markdown page in one pass over its lines. Two flags carry the
 * state between lines: whether a fence is open, and whether that fence is a sound list. List lines
 * are expanded from their pattern and table rows are searched for code spans; both hand their
 * paths to one local function that validates, drops duplicates and enforces the entry limit. The
 * first bad entry throws with its line number, so a partial list is never returned.
 */
#include "synth/SoundList.h"

#include <set>
#include <stdexcept>

#include "engine/core/TextUtil.h"

namespace soundgen {

namespace {

// More than 10 characters means at least one between "Sound/" (6) and ".ogg" (4). Refusing ".."
// keeps a listed path from climbing out of the tree it is later joined to.
bool isSoundPath(std::string_view s) {
    return s.size() > 10 && s.substr(0, 6) == "Sound/" && s.substr(s.size() - 4) == ".ogg" &&
           s.find("..") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> SoundList::parse(std::string_view md) {
    if (md.size() > kMaxBytes) throw std::runtime_error("the sound list page is larger than 4 MiB");
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](std::string path, int lineNo) {
        if (!isSoundPath(path))
            throw std::runtime_error("line " + std::to_string(lineNo) + ": \"" + path +
                                     "\" is not a Sound/...ogg path");
        // The set only detects repeats; the vector keeps the order of first appearance.
        if (seen.insert(path).second) out.push_back(std::move(path));
        if (out.size() > kMaxEntries) throw std::runtime_error("more than 100000 sounds listed");
    };
    bool inFence = false;
    bool inList = false;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < md.size()) {
        std::size_t end = md.find('\n', pos);
        if (end == std::string_view::npos) end = md.size();
        const std::string_view raw = md.substr(pos, end - pos);
        // On a last line without a newline this steps past the end of the page, which ends the
        // loop.
        pos = end + 1;
        ++lineNo;
        const std::string_view line = engine::trimBlanks(raw);
        // A fence line only switches state and is never read as content. Any closing fence clears
        // both flags, whatever follows its backticks.
        if (line.substr(0, 3) == "```") {
            if (!inFence) {
                inFence = true;
                inList = engine::trimBlanks(line.substr(3)) == "sound-list";
            } else {
                inFence = inList = false;
            }
            continue;
        }
        if (inList) {
            if (line.empty()) continue;
            const std::size_t colon = line.find(": ");
            if (colon == std::string_view::npos)
                throw std::runtime_error("line " + std::to_string(lineNo) +
                                         ": expected \"PATTERN: ITEMS\"");
            const std::string_view pattern = line.substr(0, colon);
            const std::size_t star = pattern.find('*');
            if (star == std::string_view::npos ||
                pattern.find('*', star + 1) != std::string_view::npos) {
                throw std::runtime_error("line " + std::to_string(lineNo) +
                                         ": the pattern needs exactly one \"*\"");
            }
            std::string_view items = line.substr(colon + 2);
            while (!items.empty()) {
                items = engine::trimBlanks(items);
                const std::size_t sp = items.find(' ');
                const std::string_view item = items.substr(0, sp);
                if (!item.empty()) {
                    add(std::string(pattern.substr(0, star)) + std::string(item) +
                            std::string(pattern.substr(star + 1)),
                        lineNo);
                }
                // The last item has no space after it. For the others, the space itself stays in
                // front of the rest and the trim at the top of the loop removes it; without that
                // trim the next item would be empty and the loop would not advance.
                if (sp == std::string_view::npos) break;
                items.remove_prefix(sp);
            }
            continue;
        }
        if (inFence || line.empty() || line.front() != '|') continue;
        std::size_t at = 0;
        while ((at = line.find('`', at)) != std::string_view::npos) {
            const std::size_t close = line.find('`', at + 1);
            if (close == std::string_view::npos) break;
            const std::string_view code = line.substr(at + 1, close - at - 1);
            // Other code spans in a table are skipped, but one that starts with "Sound/" must be a
            // full .ogg path or the parse throws.
            if (code.substr(0, 6) == "Sound/") add(std::string(code), lineNo);
            at = close + 1;
        }
    }
    return out;
}

}  // namespace soundgen
