/*
 * Turns JSON text into a set of GUI styles, starting from built-in defaults and overwriting what
 * the text names. Loading reads the text from a resource tree and hands it to the parser together
 * with a texture loader for the same tree. The parser looks up each named style and lets the style
 * reader fill it in place, one attribute at a time. Broken JSON ends the parse with an error,
 * while a bad entry costs just that entry and adds a warning. Textures are cached by path for the
 * length of one parse.
 */
#include "engine/gui/GuiSkin.h"

#include <cmath>
#include <map>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kMaxStyleSize = 100000.f;  // bound of sizes and paddings, in GUI units
constexpr int kMaxFontSize = 1000;

// Collects the complaints of one parse and logs each.
struct Complaints {
    std::string source;
    std::vector<std::string>* out;
    void add(const std::string& what) {
        const std::string line = source + ": " + what;
        logWarning(line);
        // The list is optional; without one the complaint still reaches the log.
        if (out) out->push_back(line);
    }
};

// "#RRGGBB" / "#RRGGBBAA" or [r, g, b(, a)] with channels from 0 to 1.
std::optional<GuiColor> readColor(const JsonValue& v) {
    if (v.is_string()) return GuiColor::fromHex(v.get_ref<const std::string&>());
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so a three-element array gives an opaque colour.
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return std::nullopt;
            const double d = v[i].get<double>();
            // Out-of-range channels are refused, not clamped: [255, 0, 0] is no colour here,
            // because 255 is above 1.
            if (!std::isfinite(d) || d < 0 || d > 1) return std::nullopt;
            ch[i] = static_cast<float>(d);
        }
        return GuiColor{ch[0], ch[1], ch[2], ch[3]};
    }
    return std::nullopt;
}

std::optional<float> readSize(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The finite test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(d) || d < 0 || d > static_cast<double>(kMaxStyleSize)) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<GuiPadding> readPadding(const JsonValue& v) {
    GuiPadding p;
    if (v.is_array() && v.size() == 4) {
        // The array order is left, right, top, bottom, so [4, 4, 2, 2] keeps 4 units free at the
        // sides and 2 above and below.
        float* f[4] = {&p.left, &p.right, &p.top, &p.bottom};
        for (std::size_t i = 0; i < 4; ++i) {
            auto s = readSize(v[i]);
            if (!s) return std::nullopt;
            *f[i] = *s;
        }
        return p;
    }
    if (v.is_number()) {
        auto s = readSize(v);
        if (!s) return std::nullopt;
        return GuiPadding{*s, *s, *s, *s};
    }
    return std::nullopt;
}

// Applies the attributes of one JSON object to a style that already holds its defaults. A value is
// assigned after it has been checked, so a bad one leaves the earlier setting in place and the
// loop goes on. The texture cache belongs to the caller and is shared between styles.
void readStyle(const JsonValue& obj, GuiStyle& style, const std::string& name,
               const GuiSkin::TextureLoader& loader, std::map<std::string, TexturePtr>& loaded,
               Complaints& c) {
    if (!obj.is_object()) {
        c.add("style \"" + name + "\" is not an object");
        return;
    }
    for (const auto& [key, v] : obj.items()) {
        const std::string where = "\"" + name + "." + key + "\"";
        bool ok = true;
        if (key == "textColor") {
            auto col = readColor(v);
            if ((ok = col.has_value())) style.textColor = *col;
        } else if (key == "alignment") {
            std::optional<TextAnchor> a;
            if (v.is_string()) a = textAnchorFromName(v.get_ref<const std::string&>());
            if ((ok = a.has_value())) style.alignment = *a;
        } else if (key == "fontSize") {
            // The type test comes first because the conversions after it need an integer. Zero is
            // accepted and stands for the default size.
            ok = v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                 v.get<std::int64_t>() <= kMaxFontSize;
            if (ok) style.fontSize = static_cast<int>(v.get<std::int64_t>());
        } else if (key == "wordWrap") {
            if ((ok = v.is_boolean())) style.wordWrap = v.get<bool>();
        } else if (key == "richText") {
            if ((ok = v.is_boolean())) style.richText = v.get<bool>();
        } else if (key == "clipping") {
            // A value that is not a string becomes empty text, matches neither name and so ends as
            // a bad value.
            const std::string s = v.is_string() ? v.get<std::string>() : std::string();
            if (s == "Overflow") {
                style.clipping = TextClipping::Overflow;
            } else if (s == "Clip") {
                style.clipping = TextClipping::Clip;
            } else {
                ok = false;
            }
        } else if (key == "fixedWidth" || key == "fixedHeight") {
            auto s = readSize(v);
            if ((ok = s.has_value()))
                (key == "fixedWidth" ? style.fixedWidth : style.fixedHeight) = *s;
        } else if (key == "padding") {
            auto p = readPadding(v);
            if ((ok = p.has_value())) style.padding = *p;
        } else if (key == "background") {
            // An explicit null removes the background and is no error, unlike an empty path.
            if (v.is_null()) {
                style.background = nullptr;
            } else if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                ok = false;
            } else {
                const std::string& path = v.get_ref<const std::string&>();
                // Failed loads are cached as null too, so a missing path used by three styles is
                // looked up once but reported for each of them.
                auto it = loaded.find(path);
                if (it == loaded.end())
                    it = loaded.emplace(path, loader ? loader(path) : nullptr).first;
                style.background = it->second;
                // ok stays true here, so a missing texture gives this one complaint and not a
                // second one about a bad value.
                if (!style.background) c.add(where + ": background \"" + path + "\" not found");
            }
        } else {
            c.add("unknown attribute " + where);
            continue;
        }
        // The dumped value is cut to 80 bytes to keep a large wrong value from flooding the log.
        if (!ok) c.add("bad value of " + where + ": " + dump(v).substr(0, 80));
    }
}

}  // namespace

GuiSkin GuiSkin::builtIn() {
    GuiSkin s;
    s.label.wordWrap = true;
    s.label.richText = true;
    s.button.alignment = TextAnchor::MiddleCenter;
    s.toggle.alignment = TextAnchor::MiddleCenter;
    s.toggle.fontSize = 18;
    s.textField.alignment = TextAnchor::MiddleLeft;
    s.textField.clipping = TextClipping::Clip;
    // A 100 by 30 field keeps a 92 by 26 content area with this padding.
    s.textField.padding = {4, 4, 2, 2};
    return s;
}

// The match is case-sensitive. The pointer leads into this skin, so it must not outlive it; parse
// writes through it.
GuiStyle* GuiSkin::find(std::string_view name) {
    if (name == "label") return &label;
    if (name == "button") return &button;
    if (name == "toggle") return &toggle;
    if (name == "textField") return &textField;
    if (name == "horizontalSlider") return &horizontalSlider;
    if (name == "horizontalSliderThumb") return &horizontalSliderThumb;
    return nullptr;
}

GuiSkin::TextureLoader GuiSkin::treeLoader(const ResourceTree& tree) {
    // The lambda holds the tree by reference, so the tree must outlive the returned loader.
    return [&tree](std::string_view path) -> TexturePtr {
        auto bytes = tree.readBytes(path);
        // A missing resource returns null without a log line of its own; a PNG that cannot be
        // decoded also logs the reason.
        if (!bytes) return nullptr;
        std::string why;
        auto texture = textureFromPng(std::string(path), *bytes, &why);
        if (!texture) logWarning("GUI skin texture " + std::string(path) + ": " + why);
        return texture;
    };
}

std::optional<GuiSkin> GuiSkin::parse(std::string_view json, const TextureLoader& loader,
                                      std::string* error, std::vector<std::string>* warnings) {
    JsonLimits limits;
    limits.maxBytes = kMaxBytes;
    // The accepted format needs three levels at most (skin, style, then a colour or padding
    // array), so 8 leaves room while bounding the nesting.
    limits.maxDepth = 8;
    std::string why;
    auto doc = parseJson(json, &why, limits);
    if (!doc) {
        if (error) *error = "GUI skin: " + why;
        return std::nullopt;
    }
    if (!doc->is_object()) {
        if (error) *error = "GUI skin: the top level is not an object";
        return std::nullopt;
    }
    Complaints c{"GUI skin", warnings};
    // Starting from the defaults is what lets a skin list just its changes; an empty object gives
    // the built-in skin.
    GuiSkin skin = builtIn();
    std::map<std::string, TexturePtr> loaded;  // one texture per path
    for (const auto& [name, v] : doc->items()) {
        GuiStyle* style = skin.find(name);
        if (style == nullptr) {
            c.add("unknown style \"" + name + "\"");
            continue;
        }
        readStyle(v, *style, name, loader, loaded, c);
    }
    return skin;
}

std::optional<GuiSkin> GuiSkin::load(const ResourceTree& tree, std::string_view path,
                                     std::string* error, std::vector<std::string>* warnings) {
    auto text = tree.readText(path);
    if (!text) {
        if (error) *error = "GUI skin " + std::string(path) + " not found";
        return std::nullopt;
    }
    return parse(*text, treeLoader(tree), error, warnings);
}

}  // namespace engine
