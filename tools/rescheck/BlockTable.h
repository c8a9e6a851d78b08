#pragma once
// The block format of "String" and the character tables, read exactly as the game reads
// it: a line that starts with "//" closes the current block and is dropped (so the rest of
// such a line is free for a comment naming the next block); a closing line whose block is
// empty adds no block; after the last line the open block is added too, even when empty.
// Each entry keeps its 1-based line in the file for messages.

#include <string>
#include <vector>

#include "Issue.h"
#include "TextFile.h"

namespace rescheck {

class BlockTable {
public:
    struct Entry {
        std::string text;
        int line = 0;  // 1-based line in the file
    };
    using Block = std::vector<Entry>;

    // Splits `file` into blocks. A "//" line that closes an empty block after the first
    // block is reported: the game skips it, which shifts every later family by one. Before
    // the first block such lines are harmless and serve as the first block's label. So is a
    // trailing empty block, which a final line feed or a closing "//" on the last line creates.
    static BlockTable parse(const TextFile& file, std::vector<Issue>& issues);

    const std::vector<Block>& blocks() const { return blocks_; }

private:
    std::vector<Block> blocks_;
};

}  // namespace rescheck
