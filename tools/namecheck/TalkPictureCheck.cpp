/*
 * Turns the picture lines of the character tables into image names and asks the name checker
 * whether each one can be found. check() visits the text folder and then its language folders;
 * readTable() loads each table and picturesOf() parses it into folder and name pairs. Problems
 * from reading, parsing and lookup go into one list, in the order the tables are visited. Nothing
 * is kept between calls, but the checker passed in should be built over the same resources, or its
 * answers would be about another tree.
 */
#include "TalkPictureCheck.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "game/data/Constants.h"
#include "game/data/TextTable.h"

namespace namecheck {

namespace {

constexpr std::string_view kPng = ".png";

// The size test comes first because the subtraction would wrap for a line shorter than four
// characters. The match is case-sensitive, so "3.PNG" counts as text.
bool isPictureLine(std::string_view line) {
    return line.size() >= kPng.size() && line.substr(line.size() - kPng.size()) == kPng;
}

// The table's text, or nothing when it is missing, unreadable or larger than the game reads.
std::optional<std::string> readTable(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    // A missing table leaves `problem` empty, which is how check() tells an absent table, passed
    // over quietly, from one it must report.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > game::TextTable::kMaxTableBytes) {
        problem = file.string() + ": unreadable or larger than the game reads";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        problem = file.string() + ": unreadable";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::vector<TalkPictureCheck::Picture> TalkPictureCheck::picturesOf(
    int id, std::string_view text, std::string_view where, std::vector<std::string>& problems) {
    const game::TextTable::Blocks blocks =
        game::TextTable::toBlocks(game::TextTable::splitLines(text));
    // A short table is read as far as it goes. Later blocks are never looked at, so block 15 may
    // hold text in a picture table too.
    const int shown = std::min<int>(kPictureBlocks, static_cast<int>(blocks.size()));
    bool anyPicture = false;
    for (int b = 0; b < shown && !anyPicture; ++b)
        anyPicture = std::any_of(blocks[b].begin(), blocks[b].end(), isPictureLine);
    // One picture line is enough to hold all these blocks to the picture rules. With none, the
    // table is plain text and names nothing.
    if (!anyPicture) return {};

    const std::string number = std::to_string(id + 1);
    std::vector<Picture> out;
    for (int b = 0; b < shown; ++b) {
        for (std::size_t l = 0; l < blocks[b].size(); ++l) {
            const std::string& line = blocks[b][l];
            const std::string at = std::string(where) + " block " + std::to_string(b) + " line " +
                                   std::to_string(l) + ": ";
            if (!isPictureLine(line)) {
                problems.push_back(at + "text \"" + line + "\" among picture lines");
                continue;
            }
            const std::string_view digits(line.data(), line.size() - kPng.size());
            int k = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
            // The whole text before ".png" must be a number of at least 1: "3a.png" stops early,
            // ".png" has no digits, "0.png" is too small, and a number too big for int sets the
            // error code.
            if (ec != std::errc() || end != digits.data() + digits.size() || k < 1) {
                problems.push_back(at + "picture line \"" + line + "\" has no picture number");
                continue;
            }
            // For id 11, "3.png" gives folder "charspeak/char12" and name "player12_talk_3".
            // Neither number is padded, so "03.png" names the same picture.
            out.push_back(
                {"charspeak/char" + number, "player" + number + "_talk_" + std::to_string(k)});
        }
    }
    return out;
}

std::vector<std::string> TalkPictureCheck::check(const std::filesystem::path& resources,
                                                 NameCheck& checker, std::size_t* tables) {
    std::vector<std::string> problems;
    std::size_t read = 0;
    // The master copy at the root of the text folder, then each language folder.
    std::vector<std::filesystem::path> folders{resources / "text"};
    std::error_code ec;
    std::vector<std::filesystem::path> languages;
    for (const auto& entry : std::filesystem::directory_iterator(resources / "text", ec)) {
        std::error_code kindEc;
        if (entry.is_directory(kindEc)) languages.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(languages.begin(), languages.end());
    folders.insert(folders.end(), languages.begin(), languages.end());

    for (const auto& folder : folders) {
        for (int id = 0; id < game::Constants::_MAX_CHAR_; ++id) {
            const std::filesystem::path file =
                folder / ("Char" + std::to_string(id + 1) + "String");
            std::string problem;
            const std::optional<std::string> text = readTable(file, problem);
            if (!problem.empty()) problems.push_back(problem);
            if (!text) continue;
            // Plain text tables count too, so this is the number of tables read, not of those with
            // pictures.
            ++read;
            const std::string where =
                std::filesystem::relative(file, resources, ec).generic_string();
            // A picture is named by many lines; each missing one is reported once a table.
            std::set<std::pair<std::string, std::string>> seen;
            for (const Picture& p : picturesOf(id, *text, where, problems)) {
                if (!seen.emplace(p.folder, p.name).second) continue;
                const game::ResourceName name{game::ResourceKind::Image, p.folder, p.name, where};
                if (!checker.found(name))
                    problems.push_back(where + ": talk picture " + p.folder + "/" + p.name +
                                       " is missing");
            }
        }
    }
    if (tables) *tables = read;
    return problems;
}

}  // namespace namecheck
