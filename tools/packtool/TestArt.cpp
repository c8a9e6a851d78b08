/*
 * Paints small striped pictures in a colour hashed from each pack's name and saves them, with JSON
 * tables, in one folder per pack. TestArt::write clears a pack's folder and passes it to
 * writePack, which chooses the assets by name; pictures go out through writePng, tables through
 * writeText, and both end in writeBytes. No time or random value is used, so the same pack name
 * gives the same pixels. The first failure stops the run, with its reason in `error`.
 */
#include "TestArt.h"

#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/assets/Json.h"
#include "engine/assets/Texture.h"

namespace packtool {
namespace fs = std::filesystem;

namespace {

// The cast to an unsigned byte keeps characters above 127 from being sign-extended where char is
// signed, which would change the colours between platforms. The product wraps at 32 bits, as the
// hash needs.
std::uint32_t hashOf(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : s) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// A w x h picture: a fill of the pack's colour with a lighter diagonal band, shifted by
// `variant` so that the frames of an atlas differ.
engine::Image picture(int w, int h, std::uint32_t colour, int variant) {
    engine::Image img;
    img.width = w;
    img.height = h;
    // The sizes are widened before they are multiplied, so the product is not limited to int. Each
    // pixel takes four bytes.
    img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels with the same x + y share a stripe: 6 steps light, then 12 plain. With
            // variant 0 the sums 0 to 5 are light; variant 1 adds 7, so the light sums become 11
            // to 16, as (11 + 7) / 6 is 3.
            const bool band = ((x + y + variant * 7) / 6) % 3 == 0;
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(x)) *
                                        4];
            for (int c = 0; c < 3; ++c) {
                // The lowest byte of `colour` becomes red, the next green, the third blue; the top
                // byte is not used.
                const auto base = static_cast<std::uint8_t>(colour >> (8 * c));
                // The band goes about two thirds of the way to white and cannot overflow: a base
                // of 64 gives 255 - 191 / 3 = 192.
                p[c] = band ? static_cast<std::uint8_t>(255 - (255 - base) / 3) : base;
            }
            p[3] = 255;
        }
    }
    return img;
}

bool writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the stream below fails to
    // open and that is reported instead.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = p.string() + ": cannot write";
        return false;
    }
    return true;
}

bool writeText(const fs::path& p, const std::string& text, std::string& error) {
    return writeBytes(p, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

bool writePng(const fs::path& p, const engine::Image& img, std::string& error) {
    std::vector<std::uint8_t> png;
    // Encoding goes to memory first, so a picture that cannot be encoded leaves no file behind.
    if (!engine::encodePng(img, png)) {
        error = p.string() + ": cannot encode";
        return false;
    }
    return writeBytes(p, png, error);
}

// An atlas of `count` square frames side by side, named prefix + i + "@2x".
bool writeAtlas(const fs::path& dir, const std::string& name, const std::string& prefix, int count,
                std::uint32_t colour, std::string& error) {
    constexpr int kSide = 32;
    // This call serves to get a buffer of the right size; the frames copied below cover the whole
    // sheet.
    engine::Image sheet = picture(kSide * count, kSide, colour, 0);
    for (int i = 0; i < count; ++i) {
        // Variants start at 1 and differ per frame, which moves the band so that neighbouring
        // frames can be told apart.
        const engine::Image frame = picture(kSide, kSide, colour, i + 1);
        // Copies the frame row by row, byte by byte. For frame i = 1 of 2, row 2 starts at byte (2
        // * 64 + 32) * 4 = 640 of the sheet and at 2 * 32 * 4 = 256 of the frame.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide * 4; ++x)
                sheet.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width) +
                            static_cast<std::size_t>(i * kSide)) *
                               4 +
                           static_cast<std::size_t>(x)] =
                    frame.rgba[static_cast<std::size_t>(y * kSide) * 4 +
                               static_cast<std::size_t>(x)];
    }
    engine::JsonValue table = engine::JsonValue::object();
    table["format"] = "dalbrix-atlas";
    table["version"] = 1;
    table["name"] = name;
    table["image"] = name + ".png";
    table["width"] = sheet.width;
    table["height"] = sheet.height;
    table["elements"] = engine::JsonValue::array();
    for (int i = 0; i < count; ++i) {
        engine::JsonValue e = engine::JsonValue::object();
        // Names count from 1 while i counts from 0, so the prefix "classic1_" gives
        // "classic1_1@2x" first. The clip and the template in writePack refer to these names.
        e["name"] = prefix + std::to_string(i + 1) + "@2x";
        // Must match the offset used in the copy above, or the element would cut out the wrong
        // frame.
        e["x"] = i * kSide;
        e["y"] = 0;
        e["w"] = kSide;
        e["h"] = kSide;
        table["elements"].push_back(std::move(e));
    }
    // The table is written only once the image is, and both take the same base name because the
    // table's "image" field points at the file next to it.
    return writePng(dir / "atlases" / (name + ".png"), sheet, error) &&
           writeText(dir / "atlases" / (name + ".json"), engine::dump(table), error);
}

bool writePack(const fs::path& dir, const std::string& pack, std::string& error) {
    // Sets one bit in each colour channel, so each is at least 64 and the plain fill stays clear
    // of black.
    const std::uint32_t colour = hashOf(pack) | 0x404040u;
    if (pack == "basicmap") {
        engine::JsonValue clip = engine::JsonValue::object();
        clip["format"] = "dalbrix-clip";
        clip["version"] = 1;
        clip["name"] = "test_walk";
        // Both frame names and the atlas name must be those made by the writeAtlas call below; a
        // change of prefix or count there has to be repeated here and in the template.
        clip["frames"] = {"classic1_1@2x", "classic1_2@2x"};
        clip["length"] = 0.5;
        clip["wrap"] = "Loop";
        clip["atlas"] = "Char_classic1_Atlas";
        engine::JsonValue tpl = engine::JsonValue::object();
        tpl["format"] = "dalbrix-template";
        tpl["version"] = 1;
        tpl["name"] = "test_marker";
        tpl["root"] = {
            {"name", "test_marker"},
            {"sprite", {{"atlas", "Char_classic1_Atlas"}, {"element", "classic1_1@2x"}}}};
        return writeAtlas(dir, "Char_classic1_Atlas", "classic1_", 2, colour, error) &&
               writeText(dir / "clips" / "test_walk.json", engine::dump(clip), error) &&
               writeText(dir / "templates" / "test_marker.json", engine::dump(tpl), error);
    }
    if (pack == "uimenu")
        return writePng(dir / "images" / "menu_btn_1@2x.png", picture(48, 24, colour, 0), error);
    if (pack == "ui" || pack.starts_with("ui_"))
        return writePng(dir / "images" / "bank_test@2x.png", picture(40, 30, colour, 0), error) &&
               writeAtlas(dir, "ui_char_menu_Atlas", "char_menu_", 2, colour, error);
    // Has to come before the "map_" prefix test, which matches this name too and would give it the
    // other atlas.
    if (pack == "map_basic")
        return writeAtlas(dir, "map_charicon_Atlas", "charicon_", 3, colour, error);
    if (pack.starts_with("map_"))
        return writeAtlas(dir, "map_test_Atlas", "map_test_", 2, colour, error);
    if (pack.starts_with("suit_"))
        return writeAtlas(dir, "Char_1_Atlas", "char1_", 2, colour, error);
    return writePng(dir / "images" / (pack + "_test@2x.png"), picture(16, 16, colour, 0), error);
}

}  // namespace

bool TestArt::write(const fs::path& root, const std::vector<std::string>& packs,
                    std::string& error) {
    for (const auto& pack : packs) {
        const fs::path dir = root / pack;
        // The overload with an error code does not throw, and a folder that does not exist yet is
        // no error for it.
        std::error_code ec;
        fs::remove_all(dir, ec);  // stale files of an earlier run would end up in the pack
        if (!writePack(dir, pack, error)) return false;
    }
    return true;
}

}  // namespace packtool
