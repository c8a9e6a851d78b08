#pragma once
// The game's text tables (assets/text), read so that a picture with words takes them from
// the same entries the game shows: a character's name plate or a map's card changes when
// its name changes in the tables. Recipes reach them through two expression functions:
//
//   msg(family, entry)   an entry as the game's lookup finds it: families of "String"
//                        by block and line, the characters' families 38 and up by
//                        entry = id * 100 + line of "Char<id + 1>String"
//   textline(table, n)   line n of a plain table ("Magic", "CharInfo", "LandName_Taiwan")
//
// both in the picture's language ("default" is the Traditional Chinese master, "en", "jp").
// A language without the table falls back to the master, as the game does. "/n" becomes a
// line break. A missing table or entry is a fault of the recipe.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace artgen {

class TextTables {
public:
    static constexpr std::size_t kMaxTableBytes = 4 * 1024 * 1024;

    // Reads the language folders under `dir` (a missing folder gives no tables).
    // Throws std::runtime_error when a table cannot be read.
    static std::shared_ptr<const TextTables> load(const std::filesystem::path& dir);
    // For tests: table texts by path under the text folder ("en.lproj/String").
    static std::shared_ptr<const TextTables> fromTexts(
        const std::map<std::string, std::string>& files);

    // The text, or nothing with `why` set. `table` receives the key of the table read
    // ("text:en.lproj/String"), for the build cache.
    std::optional<std::string> msg(const std::string& lang, int family, int entry,
                                   std::string& table, std::string& why) const;
    std::optional<std::string> line(const std::string& lang, const std::string& name, int n,
                                    std::string& table, std::string& why) const;

    // The whole text of a table by its key ("text:en.lproj/String"); empty when unknown.
    std::string sourceText(const std::string& key) const;

    static std::string folderOf(const std::string& lang);  // "default" -> "zh-Hant-TW.lproj"

private:
    struct Table {
        std::string key;
        std::string text;
        std::vector<std::string> lines;                // split at LF
        std::vector<std::vector<std::string>> blocks;  // read as a block table
    };
    const Table* find(const std::string& lang, const std::string& name) const;
    void add(const std::string& path, std::string text);

    std::map<std::string, Table> tables_;  // by path: "en.lproj/String"
};

}  // namespace artgen
