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
        "Prose with `Sound/effect/not-a-row.wav` is ignored.\n"
        "| sound | file |\n"
        "|---|---|\n"
        "| \"pay\" | `Sound/effect/pay.wav` and `speaking/char01/` |\n"
        "| \"Effect 00001\" | `Sound/effect/Effect 00001.wav` |\n"
        "```text\n"
        "| `Sound/effect/in-a-code-block.wav` |\n"
        "```\n"
        "```sound-list\n"
        "Sound/speaking/char27/Y-1aa*.wav: 44a 45a\n"
        "\n"
        "Sound/speaking/system/Y-*.wav: 4101  4106\n"
        "```\n"
        "| again | `Sound/effect/pay.wav` |\n";
    EXPECT_EQ(SoundList::parse(page),
              (std::vector<std::string>{
                  "Sound/effect/pay.wav", "Sound/effect/Effect 00001.wav",
                  "Sound/speaking/char27/Y-1aa44a.wav", "Sound/speaking/char27/Y-1aa45a.wav",
                  "Sound/speaking/system/Y-4101.wav", "Sound/speaking/system/Y-4106.wav"}));
}

TEST(SoundList, RefusesMalformedLists) {
    const std::string rows[] = {
        "```sound-list\nSound/a/x.wav 1 2\n```\n",   // no ": "
        "```sound-list\nSound/a/*-*.wav: 1\n```\n",  // two stars
        "```sound-list\nSound/a/x.wav: 1\n```\n",    // no star
        "| `Sound/../../etc/passwd.wav` |\n",        // leaves the tree
        "| `Sound/effect/pay.ogg` |\n",              // not a staged file name
    };
    for (const std::string& page : rows)
        EXPECT_THROW(SoundList::parse(page), std::runtime_error) << page;
}

}  // namespace
