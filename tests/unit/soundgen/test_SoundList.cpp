/*
 * Feeds small Markdown pages to the parser and compares the paths it returns, or expects it to
 * throw. Names come from backquoted text in table rows and from sound-list blocks, and both kinds
 * join one list in page order.
 */
#include "synth/SoundList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using soundgen::SoundList;

TEST(SoundList, ReadsTableRowsAndListBlocks) {
    const std::string page =
        "# Sounds\n"
        "Prose with `Sound/effect/not-a-row.ogg` is ignored.\n"
        "| sound | file |\n"
        "|---|---|\n"
        "| \"pay\" | `Sound/effect/pay.ogg` and `speaking/char01/` |\n"
        "| \"Effect 00001\" | `Sound/effect/Effect 00001.ogg` |\n"
        "```text\n"
        "| `Sound/effect/in-a-code-block.ogg` |\n"
        "```\n"
        "```sound-list\n"
        "Sound/speaking/char27/Y-1aa*.ogg: 44a 45a\n"
        "\n"
        "Sound/speaking/system/Y-*.ogg: 4101  4106\n"
        "```\n"
        "| again | `Sound/effect/pay.ogg` |\n";
    // pay.ogg appears in two rows but comes back once, at its first place, and the folder beside
    // it is skipped. In a block the star is replaced by a code in turn: `Y-1aa*` with 44a gives
    // Y-1aa44a, and a double space adds no empty code.
    EXPECT_EQ(SoundList::parse(page),
              (std::vector<std::string>{
                  "Sound/effect/pay.ogg", "Sound/effect/Effect 00001.ogg",
                  "Sound/speaking/char27/Y-1aa44a.ogg", "Sound/speaking/char27/Y-1aa45a.ogg",
                  "Sound/speaking/system/Y-4101.ogg", "Sound/speaking/system/Y-4106.ogg"}));
}

TEST(SoundList, RefusesMalformedLists) {
    const std::string rows[] = {
        "```sound-list\nSound/a/x.ogg 1 2\n```\n",   // no ": "
        "```sound-list\nSound/a/*-*.ogg: 1\n```\n",  // two stars
        "```sound-list\nSound/a/x.ogg: 1\n```\n",    // no star
        "| `Sound/../../etc/passwd.ogg` |\n",        // leaves the tree
        "| `Sound/effect/pay.wav` |\n",              // not a staged file name
    };
    for (const std::string& page : rows)
        EXPECT_THROW(SoundList::parse(page), std::runtime_error) << page;
}

}  // namespace
