#include "BlockTable.h"

namespace rescheck {

BlockTable BlockTable::parse(const TextFile& file, std::vector<Issue>& issues) {
    BlockTable table;
    Block current;
    int line = 0;
    for (const std::string& text : file.lines()) {
        ++line;
        if (text.rfind("//", 0) == 0) {
            if (current.empty() && !table.blocks_.empty()) {
                issues.push_back({file.name(), line,
                                  "ends a block that has no lines; the game drops such a "
                                  "block, which moves every later block up by one"});
            } else if (!current.empty()) {
                table.blocks_.push_back(std::move(current));
                current.clear();
            }
            continue;
        }
        current.push_back({text, line});
    }
    // The game always adds the last open block. One made only of the empty line after a
    // final line feed, or an empty one after a closing "//", is a block nobody wrote.
    const bool strayEmpty = current.empty() || (current.size() == 1 && current[0].text.empty());
    if (strayEmpty && !table.blocks_.empty()) {
        issues.push_back({file.name(), line,
                          "ends in an extra empty block: the last block needs no closing \"//\" "
                          "and the file no final line feed"});
    }
    table.blocks_.push_back(std::move(current));
    return table;
}

}  // namespace rescheck
