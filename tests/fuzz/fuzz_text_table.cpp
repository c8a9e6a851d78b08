// Fuzz target of the text table reader: the input is the text of a table. Split at line
// feeds or at any other separator, the parts join back to the text and hold no separator;
// the block format keeps every line that is not a closing "//" line, in order, and adds
// no empty block but the last.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/data/TextTable.h"

namespace {

using fuzz::check;

void checkSplit(std::string_view text, std::string_view separator,
                const game::TextTable::Lines& parts) {
    check(!parts.empty());
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
        check(parts[i].find(separator) == std::string::npos);
    }
    check(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using game::TextTable;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const TextTable::Lines lines = TextTable::splitLines(text);
    checkSplit(text, "\n", lines);
    for (std::string_view sep : {",", "\r\n", "||", "|"})
        checkSplit(text, sep, TextTable::splitAt(text, sep));
    const TextTable::Lines whole = TextTable::splitAt(text, "");
    check(whole.size() == 1 && whole.front() == text);

    const TextTable::Blocks blocks = TextTable::toBlocks(lines);
    check(!blocks.empty());
    TextTable::Lines kept, expected;
    std::size_t closings = 0;
    for (const std::string& line : lines) {
        if (line.starts_with("//"))
            ++closings;
        else
            expected.push_back(line);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        check(!blocks[i].empty() || i + 1 == blocks.size());
        for (const std::string& line : blocks[i]) {
            check(!line.starts_with("//"));
            kept.push_back(line);
        }
    }
    check(kept == expected && blocks.size() <= closings + 1);
    return 0;
}
