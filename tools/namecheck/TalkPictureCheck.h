#pragma once
// Do the talk pictures the character tables name exist? A character who speaks in pictures
// has, in blocks 0 to 14 of its table "Char<id + 1>String", lines "<k>.png"; the message
// board draws each as the image "player<id + 1>_talk_<k>" of folder "charspeak/char<id + 1>"
// and draws nothing when it is missing, so pictures drawn under another character's number
// would go unseen in play. The names come from the text, not from the code's tables, so
// this check reads every staged character table (the master copy and each language
// folder) and asks the name checker for every picture it names.
//
// A table is either all pictures or all text in blocks 0 to 14 (block 15, the hidden
// characters' talk, is text for everyone): a text line among picture lines, or a picture
// line whose number does not read, is a problem too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "NameCheck.h"

namespace namecheck {

class TalkPictureCheck {
public:
    static constexpr int kPictureBlocks = 15;  // blocks 0 to 14 may be pictures

    // One picture a table names.
    struct Picture {
        std::string folder;  // "charspeak/char12"
        std::string name;    // "player12_talk_3"
    };

    // The pictures the text of character `id`'s table names; problems are appended, each
    // starting with `where` (the table's path, for the message).
    static std::vector<Picture> picturesOf(int id, std::string_view text, std::string_view where,
                                           std::vector<std::string>& problems);

    // Checks every "Char<n>String" under `resources`/text and its language folders. Returns
    // one line per problem; `tables` is set to the number of tables read.
    static std::vector<std::string> check(const std::filesystem::path& resources,
                                          NameCheck& checker, std::size_t* tables = nullptr);
};

}  // namespace namecheck
