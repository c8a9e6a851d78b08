#pragma once
// Checks a tree of text tables (the "text" folder: one folder per language plus the price
// tables and the fallback copies at its root) against the rules the game's loaders rely on:
//   - every table of the master language exists in every other language and the reverse;
//     each has the same blocks, the same number of lines in each block and, line for line,
//     the same placeholders ("[...]" slots and "/n" breaks) as the master;
//   - "String" has its 35 families and each character table its 16 blocks, with at least
//     the entries the game asks for; "CharInfo" has its header and 13 lines per character;
//     "Magic" has its 17 lines and "Lottery" its 15, with a slot exactly where the game
//     fills one;
//   - no entry holds "//" or ends with "/", slots are closed, files are UTF-8 with LF line
//     ends and no final line feed (the game would read one more, empty entry);
//   - characters who speak in pictures have picture numbers ("12.png") in their lines;
//   - every map word that has one of its tables has all four (land names, stock names and
//     holidays per language, and its price table at the root), the price rows parse and
//     there is one of each per land name; holiday lines are ones the calendar reads;
//   - a fallback copy at the root is byte for byte the master's table.

#include <filesystem>
#include <string>
#include <vector>

#include "Issue.h"

namespace rescheck {

struct CheckOptions {
    std::filesystem::path root;               // the "text" folder
    std::string master = "zh-Hant-TW.lproj";  // the language every other one follows
    std::vector<std::string> languages;       // language folders that must exist
    std::vector<std::string> maps;            // map words whose four tables must exist
    bool core = false;  // require String, CharInfo, Char1..42String, Magic and Lottery
};

class TreeChecker {
public:
    static constexpr int kCharacters = 42;  // the roster
    static constexpr int kStringFamilies = 35;
    static constexpr int kCharacterBlocks = 16;
    static constexpr int kMaxStocks = 12;  // the market holds at most twelve stocks

    explicit TreeChecker(CheckOptions options) : options_(std::move(options)) {}

    // Runs every check; the problems found, in the order found.
    std::vector<Issue> run();
    // Tables read by the last run, and languages seen (for the summary line).
    int tablesRead() const { return tablesRead_; }
    int languagesSeen() const { return languagesSeen_; }

private:
    CheckOptions options_;
    int tablesRead_ = 0;
    int languagesSeen_ = 0;
};

}  // namespace rescheck
