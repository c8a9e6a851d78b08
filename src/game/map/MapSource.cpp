/*
 * Compiles the text form of a map into a MapFile with its level and text word. Parser works in two
 * stages: readLines sorts the lines into settings, a legend and named grids of code points; build
 * then checks that nothing needed is missing, translates each grid through its token table into
 * one layer and compares the drawn tall-land footprints with those MapValidator derives. Both
 * stages report through error, which sets failed_, and build starts only if that is still unset.
 * MapSource::parse hands out a result only after both have passed.
 */
#include "game/map/MapSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "engine/core/TextUtil.h"
#include "engine/core/Utf8.h"
#include "game/map/MapCodes.h"
#include "game/map/MapValidator.h"

namespace game {

namespace {

// Stored as 0 like '.', so the file does not tell the two apart; build remembers where it was
// drawn and checks the places.
constexpr char32_t kFootprint = U't';  // a tall land's other footprint cells (0 in the file)

// Road grid: box drawing for the shapes, double lines beside small lands, heavy lines
// beside tall lands, heavy corners and crosses for the dotted shapes.
const std::map<char32_t, int>& roadTokens() {
    static const std::map<char32_t, int> t{
        {U'.', 0},
        {U'#', 1},
        {U'x', MAP_ROAD_END},
        {U'┘', MAP_ROAD_LU},
        {U'┌', MAP_ROAD_RD},
        {U'┐', MAP_ROAD_LD},
        {U'└', MAP_ROAD_RU},
        {U'│', MAP_ROAD_VERTICAL},
        {U'─', MAP_ROAD_HORIZONTAL},
        {U'║', MAP_B_ROAD_VERTICAL},
        {U'═', MAP_B_ROAD_HORIZONTAL},
        {U'┃', MAP_T_ROAD_VERTICAL},
        {U'━', MAP_T_ROAD_HORIZONTAL},
        {U'╋', MAP_ROAD_DOT},
        {U'┛', MAP_ROAD_DOT_LU},
        {U'┏', MAP_ROAD_DOT_RD},
        {U'┓', MAP_ROAD_DOT_LD},
        {U'┗', MAP_ROAD_DOT_RU},
        {U'┬', MAP_ROAD_TRI_D},
        {U'┴', MAP_ROAD_TRI_U},
        {U'┤', MAP_ROAD_TRI_L},
        {U'├', MAP_ROAD_TRI_R},
        {U'┼', MAP_ROAD_ALL},
        {U'┳', MAP_ROAD_TRI_DOT_D},
        {U'┻', MAP_ROAD_TRI_DOT_U},
        {U'┫', MAP_ROAD_TRI_DOT_L},
        {U'┣', MAP_ROAD_TRI_DOT_R},
        {U'╬', MAP_ROAD_DOT_ALL},
        {U'L', MAP_B_BUILD_LAND},
        {U'T', MAP_T_BUILD_LAND},
        {kFootprint, 0},
    };
    return t;
}

// Each grid has its own table, so one letter can differ by grid: 'L' is a small land in the road
// grid and MAP_LOTTERY here.
const std::map<char32_t, int>& squareTokens() {
    static const std::map<char32_t, int> t{
        {U'.', 0},
        {U'1', MAP_GAME},
        {U'2', MAP_GAME + 1},
        {U'3', MAP_GAME + 2},
        {U'4', MAP_GAME + 3},
        {U'5', MAP_GAME + 4},
        {U'a', MAP_GET_CARDPOINT_10},
        {U'b', MAP_GET_CARDPOINT_30},
        {U'c', MAP_GET_CARDPOINT_50},
        {U'D', MAP_DESTINY},
        {U'N', MAP_NEWS},
        {U'P', MAP_PARK},
        {U'L', MAP_LOTTERY},
        {U'J', MAP_JAIL},
        {U'B', MAP_BANK},
        {U'H', MAP_HOSPITAL},
        {U'S', MAP_CARD_STORE},
        {U'F', MAP_GET_CARD},
        {U'M', MAP_MAGIC},
        {U'X', MAP_TRANS},
    };
    return t;
}

// The offsets 0 to 3 run clockwise from up, the order in which the validator takes an opposite as
// (d + 2) % 4.
const std::map<char32_t, int>& directionTokens() {
    static const std::map<char32_t, int> t{
        {U'.', 0},
        {U'^', MAP_DIR_ID + 0},
        {U'>', MAP_DIR_ID + 1},
        {U'v', MAP_DIR_ID + 2},
        {U'<', MAP_DIR_ID + 3},
    };
    return t;
}

// The views point into `s`, which must outlive them. A run of blanks separates like a single one,
// and trailing blanks add no empty word.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be a decimal int: "12a", "+5", an empty word and a value too large for int
// all give nothing, while "-3" parses.
std::optional<int> number(std::string_view s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Code points of a UTF-8 line; nothing on a malformed sequence.
std::optional<std::u32string> decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        if (engine::utf8SequenceLength(s, i) == 0) return std::nullopt;
        out.push_back(engine::decodeUtf8(s, i));
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    engine::appendUtf8(out, cp);
    return out;
}

// `rows` and `rowLines` grow together, so rowLines[y] is the source line of rows[y].
struct Grid {
    int line = 0;                      // line of its "grid" keyword
    std::vector<std::u32string> rows;  // as written
    std::vector<int> rowLines;
};

// Meant for a single text: settings, grids and failed_ are not reset between runs.
class Parser {
public:
    Parser(std::string_view name, std::vector<std::string>* errors)
        : name_(name), errors_(errors) {}

    // On false, `map` may already hold a partly filled grid, while `level` and `word` are
    // untouched; the caller has to drop the result.
    bool run(std::string_view text, MapFile& map, int& level, std::string& word) {
        if (text.size() > MapSource::kMaxBytes) {
            error(0, "the source is " + std::to_string(text.size()) + " bytes; at most " +
                         std::to_string(MapSource::kMaxBytes) + " are read");
            return false;
        }
        readLines(text);
        if (failed_ || !build(map)) return false;
        level = level_;
        word = word_;
        return true;
    }

private:
    // Marks the parse as failed even when the caller passed no list, so the outcome does not
    // depend on `errors_`.
    void error(int line, const std::string& text) {
        failed_ = true;
        if (errors_)
            errors_->push_back(std::string(name_) + ":" + std::to_string(line) + ": " + text);
    }

    void readLines(std::string_view text) {
        std::vector<std::string_view> lines;
        // With `<=` the empty piece after a final newline is a line too, and an empty text still
        // gives one. A last line without a newline ends at text.size(), as min turns npos into it.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        enum class Mode { Top, Legend, Grid } mode = Mode::Top;
        // Points at an entry of grids_ or at scratch_; entries of a std::map keep their address
        // when others are added.
        Grid* grid = nullptr;
        bool first = true;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int ln = static_cast<int>(i) + 1;
            const std::string_view line = engine::trimBlanks(lines[i]);
            // Must come before the comment test, since '#' is a road token and a blank line inside
            // a grid counts as a row.
            if (mode == Mode::Grid) {
                if (line == "end") {
                    mode = Mode::Top;
                    continue;
                }
                auto cps = decode(line);
                if (!cps) {
                    error(ln, "the row is not valid UTF-8");
                    grid->rows.emplace_back();
                } else {
                    grid->rows.push_back(std::move(*cps));
                }
                grid->rowLines.push_back(ln);
                continue;
            }
            // Also applies inside the legend, so a line there that starts with '#' is a comment
            // and '#' cannot be a token.
            if (line.empty() || line.front() == '#') continue;
            const auto w = words(line);
            if (mode == Mode::Legend) {
                if (w.size() == 1 && w[0] == "end") {
                    mode = Mode::Top;
                    continue;
                }
                const auto token = decode(w[0]);
                const auto code = w.size() >= 2 ? number(w[1]) : std::nullopt;
                if (!token || token->size() != 1 || !code) {
                    error(ln, "a legend line is a one-character token and its code");
                    continue;
                }
                const char32_t t = (*token)[0];
                // '.' is reserved because build adds it to the legend as code 0.
                if (t == U'.') {
                    error(ln, "'.' is the empty cell and cannot be a legend token");
                } else if (!legend_.emplace(t, *code).second) {
                    error(ln, "token '" + encode(t) + "' is in the legend twice");
                }
                continue;
            }
            if (first) {
                first = false;
                // Without a known header the rest cannot be interpreted, so reading stops with
                // this one error; later errors let the loop go on.
                if (w.size() != 2 || w[0] != "dalbrix-map") {
                    error(ln, "a map source begins with \"dalbrix-map 1\"");
                    return;
                }
                if (w[1] != "1") {
                    error(ln, "format " + std::string(w[1]) +
                                  " is unknown; this compiler reads format 1");
                    return;
                }
                continue;
            }
            // A repeated level, text or size line replaces the earlier value; grids and legend
            // tokens refuse a repeat.
            if (w[0] == "level" && w.size() == 2) {
                const auto v = number(w[1]);
                if (!v || *v < 0 || *v >= static_cast<int>(kMapFileWords.size()))
                    error(ln, "level is a LEVEL_ID, 0 to 27");
                else
                    level_ = *v;
            } else if (w[0] == "text" && w.size() == 2) {
                const bool ok = std::all_of(w[1].begin(), w[1].end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_';
                });
                if (!ok)
                    error(ln, "the text word is letters, digits and '_'");
                else
                    word_ = std::string(w[1]);
            } else if (w[0] == "size" && w.size() == 3) {
                const auto a = number(w[1]);
                const auto b = number(w[2]);
                if (!a || !b || *a < 1 || *b < 1 || *a > kMaxMapSide || *b > kMaxMapSide)
                    error(ln,
                          "size is a width and a height, each 1 to " + std::to_string(kMaxMapSide));
                else {
                    width_ = *a;
                    height_ = *b;
                }
            } else if (w[0] == "legend" && w.size() == 2 && w[1] == "building") {
                mode = Mode::Legend;
            } else if (w[0] == "grid" && w.size() == 2) {
                static const std::set<std::string_view> names{"road", "square", "building",
                                                              "direction", "land"};
                if (!names.count(w[1])) {
                    error(ln, "grid " + std::string(w[1]) +
                                  " is unknown (road, square, building, direction, land)");
                    // The rows still have to be consumed up to "end", as they would raise further
                    // errors if read as top-level lines. scratch_ takes them and is not used by
                    // build.
                    grid = &scratch_;
                    scratch_ = Grid{};
                } else if (grids_.count(std::string(w[1]))) {
                    error(ln, "grid " + std::string(w[1]) + " is given twice");
                    grid = &scratch_;
                    scratch_ = Grid{};
                } else {
                    grid = &grids_[std::string(w[1])];
                    grid->line = ln;
                }
                mode = Mode::Grid;
            } else {
                error(ln, "unknown line \"" + std::string(line) + "\"");
            }
        }
        // `first` is still set when the text held nothing but blank lines and comments.
        if (first) error(1, "the source is empty");
        if (mode == Mode::Grid) error(static_cast<int>(lines.size()), "a grid has no \"end\"");
        if (mode == Mode::Legend)
            error(static_cast<int>(lines.size()), "the legend has no \"end\"");
    }

    // Fills one layer from a grid of `cellChars` characters a cell through `token`.
    template <class Token>
    void fill(const std::string& name, int cellChars, Token token) {
        // A missing grid leaves its layer at 0; build has already insisted on the needed ones, so
        // this concerns "building".
        const auto it = grids_.find(name);
        if (it == grids_.end()) return;
        const Grid& g = it->second;
        if (static_cast<int>(g.rows.size()) != height_) {
            error(g.line, "grid " + name + " has " + std::to_string(g.rows.size()) +
                              " rows; the map is " + std::to_string(height_) + " high");
            return;
        }
        for (int y = 0; y < height_; ++y) {
            const auto& row = g.rows[static_cast<std::size_t>(y)];
            const int ln = g.rowLines[static_cast<std::size_t>(y)];
            // Rows count code points, not bytes, so a box-drawing character is one cell; at width
            // 24 the land grid needs 48 characters a row.
            if (static_cast<int>(row.size()) != width_ * cellChars) {
                error(ln, "grid " + name + " row has " + std::to_string(row.size()) +
                              " characters; " + std::to_string(width_ * cellChars) + " expected");
                continue;
            }
            for (int x = 0; x < width_; ++x)
                token(row.substr(static_cast<std::size_t>(x) * static_cast<std::size_t>(cellChars),
                                 static_cast<std::size_t>(cellChars)),
                      x, y, ln);
        }
    }

    bool build(MapFile& map) {
        if (level_ < 0) error(1, "the source names no level");
        if (word_.empty()) error(1, "the source names no text word");
        if (width_ == 0) error(1, "the source gives no size");
        for (const char* need : {"road", "square", "direction", "land"})
            if (!grids_.count(need)) error(1, std::string("the source has no ") + need + " grid");
        if (failed_) return false;

        // All cells start at 0, so a layer without a grid, or a land cell "..", needs no write.
        map = MapFile(width_, height_, kMapLayers);
        std::set<std::pair<int, int>> marked;  // cells drawn as footprint
        const auto simple = [&](const std::string& name, int layer,
                                const std::map<char32_t, int>& tokens) {
            fill(name, 1, [&](std::u32string_view cell, int x, int y, int ln) {
                const char32_t t = cell[0];
                const auto found = tokens.find(t);
                if (found == tokens.end()) {
                    error(ln, "'" + encode(t) + "' at (" + std::to_string(x) + "," +
                                  std::to_string(y) + ") is not a token of the " + name + " grid");
                    return;
                }
                // The layer is tested because a legend may define 't' as a building token.
                if (layer == LAYER_ROAD && t == kFootprint) marked.insert({x, y});
                map.set(layer, x, y, found->second);
            });
        };
        simple("road", LAYER_ROAD, roadTokens());
        simple("square", LAYER_ICON, squareTokens());
        simple("direction", LAYER_DIRECTION, directionTokens());
        std::map<char32_t, int> building(legend_);
        building.emplace(U'.', 0);
        simple("building", LAYER_BUILDING, building);
        fill("land", 2, [&](std::u32string_view cell, int x, int y, int ln) {
            if (cell == U"..") return;
            const bool digits =
                cell[0] >= U'0' && cell[0] <= U'9' && cell[1] >= U'0' && cell[1] <= U'9';
            if (!digits) {
                error(ln, "land grid cell (" + std::to_string(x) + "," + std::to_string(y) +
                              ") is neither \"..\" nor a two-digit number");
                return;
            }
            // "07" stores MAP_ROAD_ID + 7. "00" stores MAP_ROAD_ID itself, so land 0 is written as
            // a number where ".." leaves the cell untouched.
            map.set(LAYER_ROADID, x, y,
                    MAP_ROAD_ID + static_cast<int>(cell[0] - U'0') * 10 +
                        static_cast<int>(cell[1] - U'0'));
        });
        // Stops here because lands() takes a land's orientation from the road codes around it;
        // cells skipped by an error would bring misleading footprint errors.
        if (failed_) return false;

        // The footprint marks must be exactly the other cells of the tall lands.
        std::set<std::pair<int, int>> wanted;
        // For a horizontal tall land at (5,4) the wanted cells are (5,3), (6,3) and (6,4); its own
        // cell is drawn 'T' and left out.
        for (const MapLand& land : MapValidator::lands(map))
            if (land.tall)
                for (const auto& cell : MapValidator::footprint(land))
                    if (cell != std::make_pair(land.x, land.y)) wanted.insert(cell);
        // The sets keep no source line, so errors name the line of the grid keyword and give the
        // cell. The entry exists, as its absence was refused above.
        const int roadLine = grids_["road"].line;
        for (const auto& [x, y] : marked)
            if (!wanted.count({x, y}))
                error(roadLine, "'t' at (" + std::to_string(x) + "," + std::to_string(y) +
                                    ") is not part of a tall land's footprint");
        // Footprint cells outside the map cannot be drawn, so they are passed over here; the
        // validator's checkLands reports them.
        for (const auto& [x, y] : wanted)
            if (!marked.count({x, y}) && map.inside(x, y))
                error(roadLine, "cell (" + std::to_string(x) + "," + std::to_string(y) +
                                    ") of a tall land's footprint must be drawn 't'");
        return !failed_;
    }

    std::string_view name_;
    std::vector<std::string>* errors_;
    bool failed_ = false;
    // -1 means that no level line was accepted, as an empty word_ and a width_ of 0 do for theirs.
    int level_ = -1;
    std::string word_;
    int width_ = 0, height_ = 0;
    std::map<char32_t, int> legend_;
    std::map<std::string, Grid> grids_;
    Grid scratch_;
};

}  // namespace

// Success means that the text could be translated, not that the map obeys the rules of the board:
// of MapValidator just lands() and footprint() run here.
std::optional<MapSource> MapSource::parse(std::string_view text, std::string_view name,
                                          std::vector<std::string>* errors) {
    MapSource src;
    Parser parser(name, errors);
    if (!parser.run(text, src.map_, src.level_, src.textWord_)) return std::nullopt;
    return src;
}

}  // namespace game
