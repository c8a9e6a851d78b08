/*
 * Walks a tree of text tables and collects every breach of the rules as an issue, going on after a
 * fault wherever later checks can still run. Each file is read, given a kind by its name, cut into
 * blocks of entries and checked on its own. The master language is loaded first and checked for
 * the sizes the lookups need; the other languages are then compared with it line by line, and the
 * root's price tables and copies come last. A single Run object carries the options and the issue
 * list through these steps, and run() hands the list back.
 */
#include "TreeChecker.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "BlockTable.h"
#include "HolidayLine.h"
#include "Placeholders.h"
#include "TextFile.h"
#include "game/data/MAPS_INFO.h"  // the map words; header only, rescheck does not link the game

namespace rescheck {

namespace fs = std::filesystem;

namespace {

// Entries the game asks for by number in each family of "String": the table must have
// at least these (a missing one reads as empty text, which nobody would notice).
constexpr int kFamilyMinimum[TreeChecker::kStringFamilies] = {
    1,  16, 7,  1, 2, 2,  17, 1,  7, 10, 68, 12, 3, 24, 15, 19, 23, 10,
    49, 7,  11, 7, 9, 48, 11, 19, 7, 12, 28, 42, 6, 12, 2,  12, 21};
// The same for the sixteen blocks of a character table: moods, one line per card for
// using, being used on oneself and being hit, then one or two lines per occasion.
constexpr int kBlockMinimum[TreeChecker::kCharacterBlocks] = {15, 48, 48, 48, 1, 2, 1, 1,
                                                              1,  1,  1,  1,  1, 1, 1, 2};
// Characters whose conversation lines the hunts for hidden characters read further.
const std::map<int, int> kHidingLinesMinimum = {{38, 6}, {40, 2}};
// Characters who speak in pictures: every line of their blocks 0 to 14 names a picture.
const std::set<int> kPictureSpeakers = {11, 21, 39};

// With 42 characters this is 13 + 546 = 559 lines.
constexpr int kCharInfoLines = 13 + 13 * TreeChecker::kCharacters;

// Plain tables the dialogs read line by line, with the lines whose slot the game fills
// (every other line has none): "Magic", the wizard's five lines and the twelve condition
// phrases; "Lottery", the ticket clerk's seven lines and the draw's eight; "Achieve", a
// title and a message for each of the four achievement tracks.
struct LineTableShape {
    const char* name;
    int lines;
    std::set<int> slotted;  // lines with exactly one slot
};
const LineTableShape kLineTables[] = {
    {"Magic", 17, {2, 3}}, {"Lottery", 15, {2, 10, 11}}, {"Achieve", 8, {0, 1, 2, 3, 4, 5, 6, 7}}};

// Set from the file name alone in classify, so tables of the same name in two languages have the
// same kind. It decides how the text is cut into blocks and which checks apply.
enum class Kind { String, Character, CharInfo, LineTable, LandNames, StockNames, Holidays, Other };

// One table after reading. Entries keep the line number they had in the file, counted from 1, so
// that issues can point at it; the file itself is kept for its name and for the byte comparison
// with root copies.
struct Table {
    Kind kind = Kind::Other;
    int character = -1;                     // for Kind::Character
    std::string mapWord;                    // for the per-map tables
    std::vector<BlockTable::Block> blocks;  // plain tables: one block
    TextFile file;
};

// Turns a file name into a character id counted from 0: "Char1String" gives 0 and "Char42String"
// gives 41. The size test demands at least one character between the prefix and the suffix, so
// digits[0] exists. The id may lie outside the roster, as with "Char43String", which gives 42;
// classify checks the range.
std::optional<int> characterOf(const std::string& name) {
    // "Char" + (id + 1) + "String"
    if (name.size() <= 10 || name.rfind("Char", 0) != 0 || !name.ends_with("String"))
        return std::nullopt;
    const std::string digits = name.substr(4, name.size() - 10);
    int n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number, so "Char1xString" is refused, and so is a leading
    // zero: "Char01String" would otherwise be taken for a second table of character 0.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits[0] == '0')
        return std::nullopt;
    return n - 1;
}

bool isPictureLine(const std::string& s) {
    // A bare ".png" must be refused here, since all_of is true for an empty range and would accept
    // it.
    if (!s.ends_with(".png") || s.size() == 4) return false;
    return std::all_of(s.begin(), s.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
}

// Only 1 takes the singular: "1 line", but "0 lines" and "2 lines".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The state of a single check. It holds references to the options and the issue list, so both must
// outlive it; TreeChecker::run creates one as a temporary and uses it for one call.
class Run {
public:
    Run(const CheckOptions& o, std::vector<Issue>& issues) : o_(o), issues_(issues) {}

    // Runs the checks in the order they depend on each other: the master's tables must be loaded
    // before another language or the root can be compared with them. It adds to the table count as
    // files are read and sets the language count once the root has been listed.
    void all(int& tables, int& languages) {
        std::error_code ec;
        if (!fs::is_directory(o_.root, ec)) {
            issue(o_.root.string(), 0, "is not a folder of text tables");
            return;
        }
        std::vector<std::string> langs, rootFiles;
        for (const auto& e : fs::directory_iterator(o_.root, ec)) {
            const std::string n = e.path().filename().string();
            if (e.is_directory(ec) && n.ends_with(".lproj"))
                langs.push_back(n);
            else if (e.is_regular_file(ec))
                rootFiles.push_back(n);
        }
        // A directory iterator gives entries in no set order; sorting keeps the order of the
        // issues the same from one run to the next.
        std::sort(langs.begin(), langs.end());
        std::sort(rootFiles.begin(), rootFiles.end());
        languages = static_cast<int>(langs.size());

        // Without the master there is nothing to compare against, so the check stops here rather
        // than report each table of the other languages as unknown.
        if (std::find(langs.begin(), langs.end(), o_.master) == langs.end()) {
            issue((o_.root / o_.master).string(), 0,
                  "is missing: the master language folder every other language follows");
            return;
        }
        for (const std::string& l : o_.languages)
            if (std::find(langs.begin(), langs.end(), l) == langs.end())
                issue((o_.root / l).string(), 0, "is missing: this language folder is required");

        const std::map<std::string, Table> master = readFolder(o_.master, tables);
        checkMasterShapes(master);
        for (const std::string& l : langs) {
            // The master was read above; reading it again would repeat its issues and count its
            // tables twice.
            if (l == o_.master) continue;
            const std::map<std::string, Table> other = readFolder(l, tables);
            compare(l, master, other);
        }
        checkRoot(rootFiles, master, tables);
    }

private:
    void issue(std::string file, int line, std::string message) {
        issues_.push_back({std::move(file), line, std::move(message)});
    }

    // An empty folder name stands for the root of the tree.
    std::string pathOf(const std::string& folder, const std::string& name) const {
        return (folder.empty() ? o_.root / name : o_.root / folder / name).string();
    }

    // Reads and checks every table of one language folder on its own.
    std::map<std::string, Table> readFolder(const std::string& folder, int& tables) {
        // Keyed by file name, which is how tables are matched between languages. A file that
        // cannot be read is left out, so in a language other than the master it is also reported
        // as missing if the master has it.
        std::map<std::string, Table> out;
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(o_.root / folder, ec))
            if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = pathOf(folder, name);
            if (name.rfind("price_", 0) == 0) {
                issue(path, 0,
                      "price tables are the same for every language and live at the root of "
                      "the text folder");
                continue;
            }
            // The path serves as the display name too, so file.name() in later issues shows the
            // folder and not just the table.
            std::optional<TextFile> file = TextFile::read(path, path, issues_);
            if (!file) continue;
            ++tables;
            out.emplace(name, classify(name, std::move(*file)));
        }
        return out;
    }

    // Gives the table its kind from its name, cuts it into blocks and runs the checks that need no
    // other table. A name that fits no pattern keeps Kind::Other: it still has its placeholders
    // checked and is still compared with the master, but no particular shape is asked of it.
    Table classify(const std::string& name, TextFile file) {
        Table t;
        if (file.endsWithLineFeed())
            issue(file.name(), static_cast<int>(file.lines().size()),
                  "ends with a line feed, which the game reads as one more, empty entry");
        const auto wordAfter = [&](const char* prefix) -> std::optional<std::string> {
            const std::string p = prefix;
            if (name.rfind(p, 0) != 0) return std::nullopt;
            return name.substr(p.size());
        };
        if (name == "String") {
            t.kind = Kind::String;
        } else if (const std::optional<int> c = characterOf(name)) {
            t.kind = Kind::Character;
            t.character = *c;
            // The table stays a character table even when its id is out of range, so its text is
            // still parsed into blocks and checked.
            if (*c < 0 || *c >= TreeChecker::kCharacters)
                issue(file.name(), 0,
                      "names no character: the tables are Char1String to Char" +
                          std::to_string(TreeChecker::kCharacters) + "String");
        } else if (name == "CharInfo") {
            t.kind = Kind::CharInfo;
        } else if (lineTableShape(name) != nullptr) {
            t.kind = Kind::LineTable;
        } else if (auto w = wordAfter("LandName_")) {
            t.kind = Kind::LandNames;
            t.mapWord = *w;
        } else if (auto w2 = wordAfter("StockName_")) {
            t.kind = Kind::StockNames;
            t.mapWord = *w2;
        } else if (auto w3 = wordAfter("Holiday_")) {
            t.kind = Kind::Holidays;
            t.mapWord = *w3;
        }
        if (t.kind == Kind::String || t.kind == Kind::Character) {
            t.blocks = BlockTable::parse(file, issues_).blocks();
        } else {
            // A plain table becomes one block with one entry per line, empty lines included. Later
            // code relies on this when it takes blocks[0] of a name list, CharInfo or a line table
            // without testing that it exists.
            BlockTable::Block block;
            int line = 0;
            for (const std::string& s : file.lines()) block.push_back({s, ++line});
            t.blocks.push_back(std::move(block));
        }
        // Moved only now because the parsing above still reads from it, and before checkEntries,
        // which takes the name for its issues from t.file.
        t.file = std::move(file);
        checkEntries(t);
        return t;
    }

    // Rules that hold for each table in every language.
    void checkEntries(const Table& t) {
        const std::string& f = t.file.name();
        for (std::size_t b = 0; b < t.blocks.size(); ++b) {
            for (const BlockTable::Entry& e : t.blocks[b]) {
                std::optional<std::string> error;
                const Placeholders p = Placeholders::of(e.text, &error);
                switch (t.kind) {
                    case Kind::Holidays: {
                        std::string why;
                        // A holiday line has its own syntax with "/" between its parts, so the
                        // placeholder error is not reported for it; the parser's own reason is
                        // used instead.
                        if (!HolidayLine::parse(e.text, why)) issue(f, e.line, "holiday " + why);
                        continue;
                    }
                    case Kind::LandNames:
                    case Kind::StockNames:
                        if (e.text.empty()) {
                            issue(f, e.line, "is an empty name");
                            continue;
                        }
                        // A malformed placeholder and a well-formed but unwanted one give the same
                        // single message, and the "continue" keeps the error from being reported a
                        // second time below.
                        if (error || p.slots != 0 || p.breaks != 0) {
                            issue(f, e.line, "a name may hold no slots, line breaks or \"//\"");
                            continue;
                        }
                        break;
                    default:
                        break;
                }
                if (error) issue(f, e.line, *error);
                // "b + 1 <" leaves out the last block: with 16 blocks, 0 to 14 must name pictures
                // and 15 may hold ordinary text.
                if (t.kind == Kind::Character && kPictureSpeakers.count(t.character) != 0 &&
                    b + 1 < TreeChecker::kCharacterBlocks && !isPictureLine(e.text))
                    issue(f, e.line,
                          "this character speaks in pictures: the line must be a picture "
                          "number such as \"3.png\"");
            }
        }
        if (t.kind == Kind::LandNames || t.kind == Kind::StockNames) {
            std::map<std::string, int> seen;
            for (const BlockTable::Entry& e : t.blocks[0]) {
                // Already reported above as an empty name; two of them should not count as a
                // repeat as well.
                if (e.text.empty()) continue;
                const auto [it, fresh] = seen.emplace(e.text, e.line);
                if (!fresh)
                    issue(f, e.line, "repeats the name of line " + std::to_string(it->second));
            }
        }
        if (t.kind == Kind::StockNames && t.blocks[0].size() > TreeChecker::kMaxStocks)
            issue(f, 0,
                  "has " + plural(t.blocks[0].size(), "stock", "stocks") +
                      "; the market holds at most " + std::to_string(TreeChecker::kMaxStocks));
    }

    // Returns a pointer into the constant table, valid for the whole program, or null when the
    // name is not a line table.
    static const LineTableShape* lineTableShape(const std::string& name) {
        for (const LineTableShape& s : kLineTables)
            if (name == s.name) return &s;
        return nullptr;
    }

    // The shapes the game's lookups index, checked on the master (the others must match it).
    void checkMasterShapes(const std::map<std::string, Table>& master) {
        const std::string folder = o_.master;
        if (o_.core) {
            for (const char* name : {"String", "CharInfo"})
                if (!master.count(name))
                    issue(pathOf(folder, name), 0, "is missing from the master language");
            for (const LineTableShape& shape : kLineTables)
                if (!master.count(shape.name))
                    issue(pathOf(folder, shape.name), 0, "is missing from the master language");
            // File names count characters from 1, ids from 0: the table of character 38 is
            // Char39String.
            for (int c = 1; c <= TreeChecker::kCharacters; ++c) {
                const std::string name = "Char" + std::to_string(c) + "String";
                if (!master.count(name))
                    issue(pathOf(folder, name), 0, "is missing from the master language");
            }
        }
        for (const auto& [name, t] : master) {
            const std::string& f = t.file.name();
            if (t.kind == Kind::String) {
                if (t.blocks.size() != static_cast<std::size_t>(TreeChecker::kStringFamilies)) {
                    issue(f, 0,
                          "has " + plural(t.blocks.size(), "family", "families") + "; it needs " +
                              std::to_string(TreeChecker::kStringFamilies));
                }
                // The smaller of the two counts keeps both t.blocks[b] and kFamilyMinimum[b] in
                // range. Families beyond the 35th are reported only through the count above.
                const std::size_t n =
                    std::min<std::size_t>(t.blocks.size(), TreeChecker::kStringFamilies);
                for (std::size_t b = 0; b < n; ++b)
                    if (t.blocks[b].size() < static_cast<std::size_t>(kFamilyMinimum[b]))
                        issue(f, t.blocks[b].empty() ? 0 : t.blocks[b].back().line,
                              "family " + std::to_string(b) + " has " +
                                  plural(t.blocks[b].size(), "entry", "entries") +
                                  "; the game reads " + std::to_string(kFamilyMinimum[b]));
            } else if (t.kind == Kind::Character) {
                if (t.blocks.size() != static_cast<std::size_t>(TreeChecker::kCharacterBlocks)) {
                    issue(f, 0,
                          "has " + plural(t.blocks.size(), "block", "blocks") + "; it needs " +
                              std::to_string(TreeChecker::kCharacterBlocks));
                }
                const std::size_t n =
                    std::min<std::size_t>(t.blocks.size(), TreeChecker::kCharacterBlocks);
                for (std::size_t b = 0; b < n; ++b) {
                    // The general minimum holds unless the character has its own entry for the
                    // last block. For character 38 block 15 then needs 6 lines instead of 2, while
                    // its blocks 0 to 14 keep the usual numbers.
                    std::size_t need = static_cast<std::size_t>(kBlockMinimum[b]);
                    const auto h = kHidingLinesMinimum.find(t.character);
                    if (b + 1 == TreeChecker::kCharacterBlocks && h != kHidingLinesMinimum.end())
                        need = static_cast<std::size_t>(h->second);
                    if (t.blocks[b].size() < need)
                        issue(f, t.blocks[b].empty() ? 0 : t.blocks[b].back().line,
                              "block " + std::to_string(b) + " has " +
                                  plural(t.blocks[b].size(), "line", "lines") +
                                  "; the game reads " + std::to_string(need));
                }
            } else if (const LineTableShape* shapeOf = lineTableShape(name);
                       t.kind == Kind::LineTable && shapeOf != nullptr) {
                const LineTableShape& shape = *shapeOf;
                const auto& lines = t.blocks[0];
                if (lines.size() != static_cast<std::size_t>(shape.lines))
                    issue(f, 0,
                          "has " + plural(lines.size(), "line", "lines") + "; the game reads " +
                              std::to_string(shape.lines));
                for (const BlockTable::Entry& e : lines) {
                    const int want = shape.slotted.count(e.line - 1) != 0 ? 1 : 0;
                    // Errors are not asked for here, because checkEntries reported them when the
                    // table was read.
                    const int slots = Placeholders::of(e.text, nullptr).slots;
                    if (slots != want)
                        issue(f, e.line,
                              "holds " + plural(static_cast<std::size_t>(slots), "slot", "slots") +
                                  "; the game fills " + std::to_string(want) + " here");
                }
            } else if (t.kind == Kind::CharInfo) {
                const auto& lines = t.blocks[0];
                if (lines.size() != static_cast<std::size_t>(kCharInfoLines)) {
                    issue(f, 0,
                          "has " + plural(lines.size(), "line", "lines") + "; it needs " +
                              std::to_string(kCharInfoLines) +
                              ": a header of 13 and 13 for each of " +
                              std::to_string(TreeChecker::kCharacters) + " characters");
                }
                for (const BlockTable::Entry& e : lines) {
                    const int k = (e.line - 1) % 13;  // the header has the same layout
                    if (k >= 2 && k <= 11 && e.text.empty())
                        issue(f, e.line,
                              "is empty; a profile value that does not apply is written \"？\"");
                }
            }
        }
    }

    // Every other language against the master.
    void compare(const std::string& lang, const std::map<std::string, Table>& master,
                 const std::map<std::string, Table>& other) {
        // Checks names in both directions: tables the language lacks, then tables it has in
        // excess. Only a pair found on both sides goes on to compareTable.
        for (const auto& [name, m] : master)
            if (!other.count(name))
                issue(pathOf(lang, name), 0, "is missing (the master language has it)");
        for (const auto& [name, t] : other) {
            const auto it = master.find(name);
            if (it == master.end()) {
                issue(t.file.name(), 0, "has no table of that name in the master language");
                continue;
            }
            compareTable(it->second, t);
        }
    }

    // Compares block by block and line by line, by position. Text may differ freely; what must
    // agree are the counts and the placeholders, or for holidays all that follows the name. The
    // master's kind is used for both, since equal names give equal kinds.
    void compareTable(const Table& m, const Table& t) {
        const std::string& f = t.file.name();
        const char* unit = (m.kind == Kind::String) ? "family" : "block";
        if (m.blocks.size() != t.blocks.size()) {
            issue(f, 0,
                  "has " +
                      plural(t.blocks.size(), unit,
                             (m.kind == Kind::String) ? "families" : "blocks") +
                      "; the master has " + std::to_string(m.blocks.size()));
        }
        const std::size_t n = std::min(m.blocks.size(), t.blocks.size());
        const bool plain = m.kind != Kind::String && m.kind != Kind::Character;
        for (std::size_t b = 0; b < n; ++b) {
            const auto& mb = m.blocks[b];
            const auto& tb = t.blocks[b];
            // Names the block at the head of the message, with a trailing space; a plain table has
            // just one block, so it gets no such prefix.
            const std::string where =
                plain ? "" : std::string(unit) + " " + std::to_string(b) + " ";
            if (mb.size() != tb.size()) {
                issue(f, tb.empty() ? 0 : tb.front().line,
                      where + "has " + plural(tb.size(), "line", "lines") + "; the master has " +
                          std::to_string(mb.size()) + " (" + m.file.name() + ":" +
                          std::to_string(mb.empty() ? 0 : mb.front().line) + ")");
            }
            // The common part is compared even when the counts differ. A line left out in the
            // middle shifts those after it, so one slip can bring further issues on the lines
            // below.
            const std::size_t lines = std::min(mb.size(), tb.size());
            for (std::size_t i = 0; i < lines; ++i) {
                if (m.kind == Kind::Holidays) {
                    // The calendar reads the type and parameters; only the name is language.
                    const auto tail = [](const std::string& s) {
                        // Keeps everything from the first "/" on: "A/x" and "B/x" both give "/x"
                        // and match. A line without a slash gives an empty string.
                        const std::size_t at = s.find('/');
                        return at == std::string::npos ? std::string() : s.substr(at);
                    };
                    if (tail(mb[i].text) != tail(tb[i].text))
                        issue(f, tb[i].line,
                              "has another flag, type or date than the master (" + m.file.name() +
                                  ":" + std::to_string(mb[i].line) + ")");
                    continue;
                }
                const Placeholders pm = Placeholders::of(mb[i].text);
                const Placeholders pt = Placeholders::of(tb[i].text);
                if (!(pm == pt))
                    issue(f, tb[i].line,
                          "has " + pt.describe() + "; the master has " + pm.describe() + " (" +
                              m.file.name() + ":" + std::to_string(mb[i].line) + ")");
            }
        }
    }

    // Price tables and fallback copies at the root; then the four tables of every map.
    void checkRoot(const std::vector<std::string>& rootFiles,
                   const std::map<std::string, Table>& master, int& tables) {
        // A word with the value 0 has a price table that was read but is not complete. It
        // therefore does not count as missing, and its rows are not compared with the land names.
        std::map<std::string, std::size_t> priceRows;  // by map word
        for (const std::string& name : rootFiles) {
            const std::string path = pathOf("", name);
            std::optional<TextFile> file = TextFile::read(path, path, issues_);
            if (!file) continue;
            ++tables;
            if (name.rfind("price_", 0) == 0) {
                std::vector<game::PriceTable::Issue> faults;
                const game::PriceTable p = game::PriceTable::read(file->bytes(), faults);
                for (const auto& fault : faults) issue(file->name(), fault.line, fault.message);
                // A table without both statements prices no land.
                priceRows[name.substr(6)] = p.complete ? p.cost.size() : 0;
                continue;
            }
            const auto it = master.find(name);
            if (it == master.end()) {
                // The comparison is on raw bytes, so even a different line end counts. A copy's
                // contents get no check of their own beyond those made while reading, as the
                // master table has already been through the others.
                issue(path, 0, "is neither a price table nor a copy of a master table");
            } else if (it->second.file.bytes() != file->bytes()) {
                issue(path, 0,
                      "differs from the master table it falls back for (" + it->second.file.name() +
                          ")");
            }
        }

        const auto& words = game::MAPS_INFO::MAP_WORD;
        // Gathers words from the options, the master's per-map tables and the price tables, so a
        // map with only one of its tables is still asked for the rest. The set makes each word
        // appear once, in sorted order.
        std::set<std::string> mentioned(o_.maps.begin(), o_.maps.end());
        for (const auto& [name, t] : master)
            if (!t.mapWord.empty()) mentioned.insert(t.mapWord);
        for (const auto& [word, rows] : priceRows) mentioned.insert(word);

        for (const std::string& word : mentioned) {
            // An unknown word gets this one issue and is then skipped; otherwise a misspelt name
            // would also bring a report for each table it lacks.
            if (std::find(words.begin(), words.end(), word) == words.end()) {
                issue(pathOf("", "price_" + word), 0,
                      "\"" + word +
                          "\" is not a map word (they are Taiwan, China, Mini, ... "
                          "FairyIsland, with that spelling and case)");
                continue;
            }
            // Only the master is searched: a table it has but another language lacks was already
            // reported by compare.
            for (const char* prefix : {"LandName_", "StockName_", "Holiday_"}) {
                const std::string name = prefix + word;
                if (!master.count(name))
                    issue(pathOf(o_.master, name), 0,
                          "is missing: every map has its land names, stock names, holidays "
                          "and price table");
            }
            const auto price = priceRows.find(word);
            if (price == priceRows.end()) {
                issue(pathOf("", "price_" + word), 0,
                      "is missing: every map has its land names, stock names, holidays and "
                      "price table");
                continue;
            }
            const auto land = master.find("LandName_" + word);
            // Runs only when both sides are known: a missing name table was reported above, and 0
            // rows marks a price table without usable figures. With 30 names and 29 rows, for
            // example, the last land, id 29, would have no row.
            if (land != master.end() && price->second != 0 &&
                land->second.blocks[0].size() != price->second)
                issue(land->second.file.name(), 0,
                      "names " + plural(land->second.blocks[0].size(), "land", "lands") +
                          " but price_" + word + " has " + plural(price->second, "row", "rows") +
                          "; land id i takes line i and row i");
        }
    }

    const CheckOptions& o_;
    std::vector<Issue>& issues_;
};

}  // namespace

std::vector<Issue> TreeChecker::run() {
    std::vector<Issue> issues;
    // The counters are reset because reading adds to the table count, so a second run would
    // otherwise include the first one's tables, and because an early stop can leave the language
    // count unset.
    tablesRead_ = 0;
    languagesSeen_ = 0;
    Run(options_, issues).all(tablesRead_, languagesSeen_);
    return issues;
}

}  // namespace rescheck
