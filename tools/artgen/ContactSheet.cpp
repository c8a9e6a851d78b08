/*
 * Gathers pictures from a folder of PNG files or from an atlas table and draws them as a grid of
 * labelled cells on one cairo page, which is saved as a PNG. Both sources are brought to the same
 * Picture form: a surface, the part of it to show, and where that part sits in the untrimmed size.
 * The drawing loop therefore does not care where a picture came from. The pictures hold counted
 * references to their surfaces, which write() gives back after the last cell is drawn.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "FileIO.h"
#include "FontLibrary.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Copying a Picture copies the bare pointer without taking a reference, so exactly one copy of
// each may be destroyed in the end.
struct Picture {
    std::string name;
    cairo_surface_t* surface = nullptr;  // owned
    int sx = 0, sy = 0, sw = 0, sh = 0;  // the part of the surface to show
    int width = 0, height = 0;           // as the game draws it (untrimmed)
    int offX = 0, offY = 0;              // where the part sits in that
};

cairo_surface_t* loadPng(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    // On failure cairo hands back an error surface, not null, so the status has to be asked; the
    // error surface is released like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error(p.string() + ": not a readable PNG");
    }
    return s;
}

std::vector<Picture> fromAtlas(const fs::path& table) {
    const auto read = FileIO::readText(table);
    if (!read) throw std::runtime_error(table.string() + ": cannot read");
    const std::string& text = *read;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("elements"))
        throw std::runtime_error(table.string() + ": not an atlas table");
    // Without an "image" field the page is the PNG beside the table with the same stem: ui.json
    // goes with ui.png.
    fs::path png = table.parent_path() / j.value("image", table.stem().string() + ".png");
    cairo_surface_t* page = loadPng(png);
    std::vector<Picture> out;
    bool first = true;
    for (const auto& e : j["elements"]) {
        Picture p;
        p.name = e.value("name", "?");
        // The first element takes over the reference from loading and the others add their own, so
        // every picture can be destroyed in the same way.
        p.surface = first ? page : cairo_surface_reference(page);
        first = false;
        p.sx = e.value("x", 0);
        p.sy = e.value("y", 0);
        p.sw = e.value("w", 0);
        p.sh = e.value("h", 0);
        // An element without an untrimmed size or trim offsets counts as untrimmed: it is as large
        // as its part of the page.
        p.width = e.value("width", p.sw);
        p.height = e.value("height", p.sh);
        p.offX = e.value("trimX", 0);
        p.offY = e.value("trimY", 0);
        out.push_back(p);
    }
    // With no elements nobody took over the page's first reference.
    if (first) cairo_surface_destroy(page);
    return out;
}

std::vector<Picture> fromFolder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file() && f.path().extension() == ".png") files.push_back(f.path());
    // Directory iteration has no fixed order; sorting gives the same sheet each time.
    std::sort(files.begin(), files.end());
    std::vector<Picture> out;
    for (const auto& f : files) {
        Picture p;
        // The name keeps the subfolders: icons/sword.png below the folder shows as icons/sword.
        p.name = fs::relative(f, dir).replace_extension("").string();
        p.surface = loadPng(f);
        p.sw = p.width = cairo_image_surface_get_width(p.surface);
        p.sh = p.height = cairo_image_surface_get_height(p.surface);
        out.push_back(p);
    }
    return out;
}

fs::path findAtlas(const std::string& name, const std::vector<fs::path>& roots) {
    for (const auto& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        // Roots are searched in the order given, and the first file with this name wins.
        for (const auto& f : fs::recursive_directory_iterator(root, ec))
            if (f.is_regular_file() && f.path().filename() == name + ".json") return f.path();
    }
    throw std::runtime_error("no atlas or folder named " + name);
}

// Centres the text on x with its baseline at y. Text wider than maxW is set smaller, not cut: 300
// wide at size 12 with 200 to spare becomes size 8.
void label(cairo_t* cr, const std::string& text, double x, double y, double maxW, double size) {
    cairo_set_font_face(cr, FontLibrary::shared().face("sans", "regular", "tw"));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    double s = size;
    if (te.x_advance > maxW) {
        s = size * maxW / te.x_advance;
        cairo_set_font_size(cr, s);
        cairo_text_extents(cr, text.c_str(), &te);
    }
    cairo_move_to(cr, x - te.x_advance / 2, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

void ContactSheet::write(const fs::path& out, const std::string& target,
                         const std::vector<fs::path>& roots, const Options& o) {
    std::vector<Picture> pics;
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        pics = fromFolder(target);
    } else if (fs::is_regular_file(target, ec) && fs::path(target).extension() == ".json") {
        pics = fromAtlas(target);
    } else {
        pics = fromAtlas(findAtlas(target, roots));
    }
    if (!o.only.empty()) {
        std::vector<Picture> kept;
        for (auto& p : pics) {
            if (p.name.find(o.only) != std::string::npos) {
                kept.push_back(p);
            } else {
                // A rejected picture leaves the list here, so its reference must be dropped now.
                cairo_surface_destroy(p.surface);
            }
        }
        pics = std::move(kept);
    }
    if (pics.empty()) throw std::runtime_error(target + ": no pictures");

    const int cell = std::max(40, o.cell);
    const int labelH = 34;
    // With the default options this is 2000 / 210 = 9 columns; 20 pictures then need (20 + 9 - 1)
    // / 9 = 3 rows.
    const int cols = std::max(1, o.pageWidth / (cell + 10));
    const int rows = static_cast<int>((pics.size() + static_cast<std::size_t>(cols) - 1) /
                                      static_cast<std::size_t>(cols));
    const int titleH = 44;
    const int W = cols * (cell + 10) + 10, H = titleH + rows * (cell + labelH + 10) + 10;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.2);
    label(cr, (o.title.empty() ? target : o.title) + "  (" + std::to_string(pics.size()) + ")",
          W / 2.0, 30, W - 20, 22);

    for (std::size_t i = 0; i < pics.size(); ++i) {
        const Picture& p = pics[i];
        const int cx = 10 + static_cast<int>(i % static_cast<std::size_t>(cols)) * (cell + 10);
        const int cy =
            titleH + static_cast<int>(i / static_cast<std::size_t>(cols)) * (cell + labelH + 10);
        // Checkerboard, so transparency shows.
        for (int y = 0; y < cell; y += 10)
            for (int x = 0; x < cell; x += 10) {
                const bool dark = ((x + y) / 10) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.80 : 0.88, dark ? 0.80 : 0.88,
                                     dark ? 0.82 : 0.90);
                // The last squares are cut at the edge when the cell is not a multiple of 10.
                cairo_rectangle(cr, cx + x, cy + y, std::min(10, cell - x), std::min(10, cell - y));
                cairo_fill(cr);
            }
        // Only shrinks: 400x100 in a cell of 200 gets 0.5 and is drawn 200x50, while a small
        // picture stays at 1. The max() keeps a zero size from dividing.
        const double s = std::min({1.0, static_cast<double>(cell) / std::max(1, p.width),
                                   static_cast<double>(cell) / std::max(1, p.height)});
        const double dw = p.width * s, dh = p.height * s;
        const double ox = cx + (cell - dw) / 2, oy = cy + (cell - dh) / 2;
        cairo_save(cr);
        // The frame marks the untrimmed size. It is stroked before scaling, so its line stays 1
        // pixel wide.
        cairo_rectangle(cr, ox, oy, dw, dh);
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, s, s);
        cairo_rectangle(cr, p.offX, p.offY, p.sw, p.sh);
        // Without the clip the neighbours on an atlas page would show around the element.
        cairo_clip(cr);
        // Shifts the surface so that its pixel (sx, sy) lands on (offX, offY): with sx 64 and offX
        // 5 the page starts at -59.
        cairo_set_source_surface(cr, p.surface, p.offX - p.sx, p.offY - p.sy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        label(cr, p.name, cx + cell / 2.0, cy + cell + 15, cell + 6, 13);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.45);
        label(cr, std::to_string(p.width) + "x" + std::to_string(p.height), cx + cell / 2.0,
              cy + cell + 30, cell, 11);
    }
    for (auto& p : pics) cairo_surface_destroy(p.surface);
    cairo_destroy(cr);
    // The status is kept until the page is released, so the throw below does not strand it.
    const cairo_status_t st = cairo_surface_write_to_png(page, out.c_str());
    cairo_surface_destroy(page);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(out.string() + ": cannot write");
}

}  // namespace artgen
