#pragma once
// The GUI skin: the styles the controls use when the caller gives none. A skin comes from
// a small JSON resource ("GUISkin.json" in the packaged tree; docs/gui.md has the format)
// or is the built-in default. Each style named in the file starts from the built-in style
// of that name, so a skin lists only what it changes.
//
//   {
//     "label":  {"textColor": "#FFFFFF", "fontSize": 30, "wordWrap": true},
//     "horizontalSliderThumb": {"background": "UI/thumb.png", "fixedWidth": 40, "fixedHeight": 40}
//   }

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ResourceTree.h"
#include "engine/assets/Texture.h"
#include "engine/gui/GuiStyle.h"

namespace engine {

class GuiSkin {
public:
    static constexpr std::string_view kResourcePath = "GUISkin.json";  // the skin of the app
    static constexpr std::size_t kMaxBytes = 256 * 1024;               // largest skin file

    GuiStyle label;                  // labels
    GuiStyle button;                 // styled buttons and repeat buttons
    GuiStyle toggle;                 // the smaller text look
    GuiStyle textField;              // text and password fields
    GuiStyle horizontalSlider;       // a slider's track
    GuiStyle horizontalSliderThumb;  // a slider's thumb

    // The built-in skin: white text, 24-unit font, labels wrap and read colour markup,
    // buttons centre their content, fields clip; no textures.
    static GuiSkin builtIn();

    // Finds a texture by resource path (null when missing); the default reads a PNG from a
    // resource tree.
    using TextureLoader = std::function<TexturePtr(std::string_view path)>;
    static TextureLoader treeLoader(const ResourceTree& tree);

    // Reads a skin from JSON text. Malformed JSON, a top level that is not an object or a
    // text over kMaxBytes give nothing and the reason in `error`. Unknown names and values
    // of the wrong kind are skipped with a line in `warnings` (each also logged as a
    // warning); a background that cannot be loaded leaves that style without one.
    static std::optional<GuiSkin> parse(std::string_view json, const TextureLoader& loader,
                                        std::string* error = nullptr,
                                        std::vector<std::string>* warnings = nullptr);
    // Reads the skin resource at `path` from the tree (backgrounds from the same tree).
    static std::optional<GuiSkin> load(const ResourceTree& tree,
                                       std::string_view path = kResourcePath,
                                       std::string* error = nullptr,
                                       std::vector<std::string>* warnings = nullptr);

    // The style of a name as the JSON spells it ("label" ... "horizontalSliderThumb").
    GuiStyle* find(std::string_view name);
};

}  // namespace engine
