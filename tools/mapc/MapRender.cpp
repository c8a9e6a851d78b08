/*
 * Draws a map into an in-memory Cairo image and saves it as PNG. renderMap sizes the image, then
 * paints in layers, each over the last: ground and roads, lands, squares with arrows and building
 * marks, issue outlines, and the legend. Painter owns the Cairo handles and turns cell coordinates
 * into pixels. Its drawing methods share one Cairo context, so a colour or line width set by one
 * call stays in force until another changes it. What counts as a road exit, a joined way, a land
 * or a street comes from the game's own map code.
 */
#include "MapRender.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "game/map/MapCodes.h"

namespace mapc {

namespace {

using game::MapFile;

constexpr double kCell = 32;  // pixels a cell
constexpr double kMargin = 24;
constexpr double kHeader = 44;
// Pixels below the grid: legend rows at 22, 44 and 66 below it, then the closing text with its
// baseline at 84. A fourth row would run into that text.
constexpr double kLegend = 96;
constexpr double kTau = 2 * std::numbers::pi;

struct Rgb {
    double r, g, b;
};

// Only the fraction of h counts, so a caller may step it past 1, but it must not be negative
// because fmod keeps the sign. The sector i runs from 0 to 5, and 5 is the default case. Example:
// h 0.07, s 0.45, v 0.97 gives sector 0 with f 0.42, p 0.534 and t 0.717, so the colour is (0.97,
// 0.717, 0.534).
Rgb hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// The label is drawn inside the disc on the map. A null name keeps the entry out of the legend, so
// codes that share a colour can share one legend line.
struct SquareStyle {
    const char* label;
    Rgb colour;
    const char* name;
};

// Keyed by the icon layer's code, and built once on the first call. The legend walks this map, so
// its entries come in code order.
const std::map<int, SquareStyle>& squareStyles() {
    static const std::map<int, SquareStyle> s{
        {game::MAP_GAME, {"1", {0.10, 0.65, 0.75}, "mini-game 1-5"}},
        {game::MAP_GAME + 1, {"2", {0.10, 0.65, 0.75}, nullptr}},
        {game::MAP_GAME + 2, {"3", {0.10, 0.65, 0.75}, nullptr}},
        {game::MAP_GAME + 3, {"4", {0.10, 0.65, 0.75}, nullptr}},
        {game::MAP_GAME + 4, {"5", {0.10, 0.65, 0.75}, nullptr}},
        {game::MAP_GET_CARDPOINT_10, {"a", {0.55, 0.80, 0.35}, "card points 10/30/50"}},
        {game::MAP_GET_CARDPOINT_30, {"b", {0.55, 0.80, 0.35}, nullptr}},
        {game::MAP_GET_CARDPOINT_50, {"c", {0.55, 0.80, 0.35}, nullptr}},
        {game::MAP_DESTINY, {"D", {0.55, 0.30, 0.75}, "destiny"}},
        {game::MAP_NEWS, {"N", {0.95, 0.55, 0.15}, "news"}},
        {game::MAP_PARK, {"P", {0.15, 0.60, 0.25}, "park"}},
        {game::MAP_LOTTERY, {"L", {0.90, 0.80, 0.10}, "lottery"}},
        {game::MAP_JAIL, {"J", {0.25, 0.25, 0.28}, "jail"}},
        {game::MAP_BANK, {"B", {0.80, 0.62, 0.10}, "bank"}},
        {game::MAP_HOSPITAL, {"H", {0.90, 0.30, 0.40}, "hospital"}},
        {game::MAP_CARD_STORE, {"S", {0.20, 0.40, 0.85}, "card store"}},
        {game::MAP_GET_CARD, {"F", {0.45, 0.70, 0.95}, "free card"}},
        {game::MAP_MAGIC, {"M", {0.75, 0.35, 0.70}, "magic house"}},
        {game::MAP_TRANS, {"X", {0.10, 0.55, 0.55}, "transfer"}},
    };
    return s;
}

class Painter {
public:
    // A failed surface does not throw: Cairo hands back a context in an error state that ignores
    // drawing, so the caller has to test cairo_status before relying on the result.
    Painter(const MapFile& map, double width, double height) : map_(map) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                              static_cast<int>(height));
        cr_ = cairo_create(surface_);
    }
    ~Painter() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // The destructor releases both handles, so a copy would release them twice.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // cx and cy give the left and top edge of a cell, not its centre: cx(2) is 24 + 2 * 32 = 88.
    // Callers add kCell / 2 for the middle.
    double cx(int x) const { return kMargin + x * kCell; }
    double cy(int y) const { return kHeader + y * kCell; }

    void colour(const Rgb& c, double a = 1) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a); }

    // Centring uses the inked box, not the pen origin, so the bearings are taken off too. With
    // width 10 and x_bearing 1 at x = 40, the origin is 34 and the ink spans 35 to 45. Uncentred,
    // (x, y) is the left end of the baseline.
    void text(const std::string& s, double x, double y, double size, bool bold, bool centred) {
        cairo_select_font_face(cr_, "sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        if (centred)
            cairo_move_to(cr_, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
        else
            cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, s.c_str());
    }

    // Draws one arm from the cell's centre to its edge for each exit of the road code, and
    // compares the exits with the validator's ways to show which of them join.
    void road(int x, int y) {
        const std::int32_t code = map_.at(game::LAYER_ROAD, x, y);
        const double x0 = cx(x), y0 = cy(y), mx = x0 + kCell / 2, my = y0 + kCell / 2;
        colour({0.80, 0.80, 0.82});
        cairo_rectangle(cr_, x0, y0, kCell, kCell);
        cairo_fill(cr_);
        const auto exits = game::roadExits(code);
        const auto ways = game::MapValidator::ways(map_, x, y);
        cairo_set_line_width(cr_, kCell * 0.28);
        // Round caps let the arms of a bend overlap at the centre without a notch.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        for (int d = 0; d < 4; ++d) {
            if (!exits[static_cast<std::size_t>(d)]) continue;
            // An exit that the validator does not list among the cell's ways is drawn red instead
            // of grey.
            const bool joined = std::find(ways.begin(), ways.end(), d) != ways.end();
            colour(joined ? Rgb{0.40, 0.40, 0.44} : Rgb{0.90, 0.10, 0.10});
            cairo_move_to(cr_, mx, my);
            cairo_line_to(cr_, mx + game::kDirDx[static_cast<std::size_t>(d)] * kCell / 2,
                          my + game::kDirDy[static_cast<std::size_t>(d)] * kCell / 2);
            cairo_stroke(cr_);
        }
        // Two inclusive code ranges carry the dot; a dotted code added outside both would be drawn
        // without one.
        const bool dotted = (code >= game::MAP_ROAD_DOT && code <= game::MAP_ROAD_DOT_RU) ||
                            (code >= game::MAP_ROAD_TRI_DOT_D && code <= game::MAP_ROAD_DOT_ALL);
        if (dotted) {
            colour({1, 1, 1});
            cairo_arc(cr_, mx, my, kCell * 0.10, 0, kTau);
            cairo_fill(cr_);
        }
    }

    // The layer value less MAP_DIR_ID is the index into kDirDx and kDirDy; anything outside 0 to 3
    // draws no arrow.
    void direction(int x, int y) {
        const int d = map_.at(game::LAYER_DIRECTION, x, y) - game::MAP_DIR_ID;
        if (d < 0 || d > 3) return;
        const double mx = cx(x) + kCell / 2, my = cy(y) + kCell / 2;
        const double dx = game::kDirDx[static_cast<std::size_t>(d)],
                     dy = game::kDirDy[static_cast<std::size_t>(d)];
        const double tip = kCell * 0.46, base = kCell * 0.28, half = kCell * 0.12;
        colour({0.05, 0.05, 0.05});
        cairo_move_to(cr_, mx + dx * tip, my + dy * tip);
        // (-dy, dx) is the direction turned by a right angle, which spreads the two base corners.
        // For (1, 0) the tip lies 14.72 pixels right of the centre and the corners at 8.96 right,
        // 3.84 above and below.
        cairo_line_to(cr_, mx + dx * base - dy * half, my + dy * base + dx * half);
        cairo_line_to(cr_, mx + dx * base + dy * half, my + dy * base - dx * half);
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }

    void square(int x, int y) {
        const auto& styles = squareStyles();
        const auto it = styles.find(map_.at(game::LAYER_ICON, x, y));
        if (it == styles.end()) return;
        const double mx = cx(x) + kCell / 2, my = cy(y) + kCell / 2;
        colour(it->second.colour);
        cairo_arc(cr_, mx, my, kCell * 0.30, 0, kTau);
        cairo_fill(cr_);
        colour({1, 1, 1});
        text(it->second.label, mx, my, kCell * 0.40, true, true);
    }

    // The shape follows the code's range, tested in rising order, so MAP_VIEW has to stay below
    // MAP_LAND_MARK. Each branch only sets a colour and builds a path; the shared cairo_fill after
    // them paints it. The code itself is printed at the cell's foot.
    void picture(int x, int y) {
        const std::int32_t c = map_.at(game::LAYER_BUILDING, x, y);
        if (c == 0) return;
        const double x0 = cx(x) + 3, y0 = cy(y) + 3, s = kCell * 0.30;
        if (c < game::MAP_VIEW) {
            colour({0.55, 0.35, 0.20});
            cairo_rectangle(cr_, x0, y0, s, s);
        } else if (c < game::MAP_LAND_MARK) {
            colour({0.20, 0.55, 0.20});
            cairo_arc(cr_, x0 + s / 2, y0 + s / 2, s / 2, 0, kTau);
        } else {
            colour({0.50, 0.20, 0.60});
            cairo_move_to(cr_, x0 + s / 2, y0);
            cairo_line_to(cr_, x0 + s, y0 + s / 2);
            cairo_line_to(cr_, x0 + s / 2, y0 + s);
            cairo_line_to(cr_, x0, y0 + s / 2);
            cairo_close_path(cr_);
        }
        cairo_fill(cr_);
        colour({0.2, 0.2, 0.2});
        text(std::to_string(c), cx(x) + kCell * 0.45, cy(y) + kCell * 0.92, kCell * 0.24, false,
             false);
    }

    void land(const game::MapLand& land, const Rgb& c) {
        double x0 = cx(land.x), y0 = cy(land.y), w = kCell, h = kCell;
        if (land.tall) {
            // A tall land covers two by two cells. The first cell of its footprint is used as the
            // top left corner, so the order of that list matters here.
            const auto cells = game::MapValidator::footprint(land);
            x0 = cx(cells.front().first);
            y0 = cy(cells.front().second);
            w = h = 2 * kCell;
        }
        colour(c);
        cairo_rectangle(cr_, x0 + 1, y0 + 1, w - 2, h - 2);
        cairo_fill(cr_);
        colour({0.15, 0.15, 0.15});
        cairo_set_line_width(cr_, land.tall ? 2.0 : 1.0);
        cairo_rectangle(cr_, x0 + 1, y0 + 1, w - 2, h - 2);
        cairo_stroke(cr_);
        // A negative number means the land has none to show.
        const std::string label = land.number >= 0 ? std::to_string(land.number) : "?";
        text(label, x0 + w / 2, y0 + h / 2, land.tall ? kCell * 0.55 : kCell * 0.42, true, true);
        if (land.tall) text("tall", x0 + w / 2, y0 + h * 0.80, kCell * 0.26, false, true);
    }

    void outline(int x, int y, bool error) {
        colour(error ? Rgb{0.95, 0.05, 0.05} : Rgb{1.0, 0.55, 0.0});
        cairo_set_line_width(cr_, 3);
        // The 3 pixel line is centred on its path, so the 1.5 inset keeps the stroke inside the
        // cell: it covers 0 to 32, not the neighbours.
        cairo_rectangle(cr_, cx(x) + 1.5, cy(y) + 1.5, kCell - 3, kCell - 3);
        cairo_stroke(cr_);
    }

private:
    const MapFile& map_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace

// `error` is written only when the result is false. The issues are passed in rather than computed
// here, so the picture shows what the caller's check found.
bool renderMap(const MapFile& map, const std::string& title,
               const std::vector<game::MapIssue>& issues, const std::filesystem::path& out,
               std::string& error) {
    // The floor of 820 leaves room for the title and legend on narrow maps: 20 cells need only 2 *
    // 24 + 640 = 688.
    const double width = std::max(2 * kMargin + map.width() * kCell, 820.0);
    const double height = kHeader + map.height() * kCell + kLegend;
    Painter p(map, width, height);
    cairo_t* cr = p.cr();
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(cairo_status(cr));
        return false;
    }
    p.colour({1, 1, 1});
    cairo_paint(cr);

    const auto lands = game::MapValidator::lands(map);
    // Streets refer to lands by index, so they must be built from this same vector.
    const auto streets = game::MapValidator::streets(map, lands);
    int errors = 0, warnings = 0;
    for (const auto& i : issues) (i.error ? errors : warnings)++;
    p.colour({0.1, 0.1, 0.1});
    p.text(title + "   " + std::to_string(map.width()) + " x " + std::to_string(map.height()) +
               "   lands " + std::to_string(lands.size()) + "   streets " +
               std::to_string(streets.size()) + "   errors " + std::to_string(errors) +
               "   warnings " + std::to_string(warnings),
           kMargin, 28, 15, true, false);

    // Ground and grid.
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            p.colour({0.95, 0.94, 0.89});
            cairo_rectangle(cr, p.cx(x), p.cy(y), kCell, kCell);
            cairo_fill(cr);
            p.colour({0.88, 0.87, 0.82});
            cairo_set_line_width(cr, 1);
            // The half pixel offset puts a 1 pixel line on pixel centres, which keeps it sharp.
            cairo_rectangle(cr, p.cx(x) + 0.5, p.cy(y) + 0.5, kCell - 1, kCell - 1);
            cairo_stroke(cr);
            const std::int32_t c0 = map.at(game::LAYER_ROAD, x, y);
            if (game::isRoadCode(c0)) {
                p.road(x, y);
            } else if (c0 == 1 || c0 == game::MAP_ROAD_END) {
                p.colour({0.55, 0.55, 0.55});
                p.text(c0 == 1 ? "#" : "x", p.cx(x) + kCell / 2, p.cy(y) + kCell / 2, kCell * 0.5,
                       true, true);
            }
        }
    }
    // Lands by street: neighbouring streets get hues far apart.
    for (std::size_t s = 0; s < streets.size(); ++s) {
        // Only the fraction of the hue counts, so streets 0 to 3 get about 0.07, 0.69, 0.31 and
        // 0.92.
        const Rgb c = hsv(0.07 + 0.618034 * static_cast<double>(s), 0.45, 0.97);
        for (const int i : streets[s].lands) p.land(lands[static_cast<std::size_t>(i)], c);
    }
    // A separate pass after the lands, whose fill would cover these marks. The arrow follows the
    // square because its base, 8.96 pixels from the centre, lies just inside the disc of radius
    // 9.6.
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            p.square(x, y);
            p.direction(x, y);
            p.picture(x, y);
        }
    }
    // Issues with a negative coordinate have no cell to outline; they still count in the title.
    for (const auto& i : issues)
        if (i.x >= 0 && i.y >= 0) p.outline(i.x, i.y, i.error);

    // Legend.
    double lx = kMargin, ly = kHeader + map.height() * kCell + 22;
    for (const auto& [code, style] : squareStyles()) {
        if (!style.name) continue;
        p.colour(style.colour);
        cairo_arc(cr, lx + 8, ly, 8, 0, kTau);
        cairo_fill(cr);
        p.colour({1, 1, 1});
        p.text(style.label, lx + 8, ly, 10, true, true);
        p.colour({0.1, 0.1, 0.1});
        p.text(style.name, lx + 20, ly + 4, 11, false, false);
        lx += 132;
        // Wraps when the next entry would not fit. At width 820 the entries start at 24, 156 and
        // so on up to 684, six to a row, so the 13 named styles take three rows.
        if (lx + 132 > width) {
            lx = kMargin;
            ly += 22;
        }
    }
    p.colour({0.1, 0.1, 0.1});
    p.text(
        "roads grey (red stub: an exit that does not join), arrows: the road's sense, "
        "lands coloured by street with their numbers, marks: buildings, scenery, landmarks",
        kMargin, height - 12, 11, false, false);

    cairo_surface_flush(p.surface());
    const cairo_status_t st = cairo_surface_write_to_png(p.surface(), out.string().c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace mapc
