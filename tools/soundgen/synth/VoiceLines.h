#pragma once
// The lines every character speaks, as the game names their clips: "Y-1" + the
// character's letters + a line code of two digits + a variant letter ("Y-1a44a"). The
// table file gives the codes the screens use and the mood each line is babbled in:
//   lines
//     cards 01 03 06 ... 13           # the code of each card 0..47; "*" = per character
//     own 31 use,self,hit 23 45 ...   # that card's code for characters 0..41, in groups
//     group mood a                    # a group of lines sharing a variant letter
//       code 44 happy                 # a fixed code and its mood
//     group use a cheeky              # card lines: the group's mood for all of them
//       cards 0-47
//     group hit c annoyed
//       cards 0-47
//       variant b 24 25               # these cards take another variant letter
//     group sample a pleased
//       each 45 48 ...                # one code per character 0..41
//     group hiding a mystery
//       character 4 40 14             # codes only this character has
// A name made by two groups is one clip; the first group in the file gives its mood.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "synth/RecipeNode.h"
#include "synth/VoiceProfile.h"

namespace soundgen {

class VoiceLines {
public:
    static constexpr int kCharacters = 42;
    static constexpr int kCards = 48;

    // Reads a "lines" node; throws RecipeError with the place of the problem.
    static VoiceLines read(const RecipeNode& node);

    // Every clip of character `id` (0..41), in table order, each name once.
    std::vector<VoiceClip> clipsFor(int id) const;

private:
    struct Line {
        std::string code;     // two digits
        std::string variant;  // one letter
        Mood mood;
        int character = -1;  // only this character, or -1 for all
    };

    std::string codeOf(int card, int character, const std::string& group) const;

    std::array<std::string, kCards> cards_{};  // "*" for per-character codes
    struct Own {
        int card;
        std::vector<std::string> groups;
        std::array<std::string, kCharacters> codes;
    };
    std::vector<Own> own_;
    // Per group, the lines it adds; card lines are resolved per character at expansion.
    struct CardLine {
        int card;
        std::string variant;
        Mood mood;
        std::string group;
    };
    struct Entry {
        bool isCard = false;
        Line line;
        CardLine card;
    };
    std::vector<Entry> entries_;
};

}  // namespace soundgen
