#pragma once
// The draw list of one GUI pass: what the GUI drew, in drawing order, fully resolved to
// device pixels. A backend only translates it (docs/gui.md, "The draw list"):
//   - every position is in device pixels, origin top-left, y down, after the GUI transform;
//   - every command carries its own clip rectangle (whole pixels) or none;
//   - colours are final: the GUI tint (and for text the content tint) is already applied;
//   - text is laid out: one command per line (or per colour run of a line), with its box.
// The list of a pass stays readable until the next pass begins.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

enum class DrawKind : std::uint8_t {
    Quad,  // a textured quadrilateral
    Fill,  // a flat-coloured quadrilateral
    Text,  // one run of text on one line
};

// A texture area: u right and v DOWN from the texture's top-left, from 0 to 1 (the GUI's
// callers give v upward; the GUI converts). u0 > u1 or v0 > v1 never occur: mirroring is
// in the corners.
struct DrawUv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    friend bool operator==(const DrawUv&, const DrawUv&) = default;
};

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    bool blend = true;     // alpha blending; off: the pixels are replaced (colour and alpha)
    bool clipped = false;  // clip is in force
    GuiIRect clip;         // device pixels; only pixels inside it may change
    // Device pixels of the source's top-left, top-right, bottom-right and bottom-left
    // corners (texture area corners for quads, the line box for text). A mirrored or rotated
    // draw just has them elsewhere; the quad may be any parallelogram.
    std::array<GuiVec2, 4> corners{};
    GuiColor color;       // Quad: multiplies the texels; Fill: the colour; Text: the text colour
    TexturePtr texture;   // Quad: the texture (never null)
    DrawUv uv;            // Quad: the texture area mapped onto the corners
    std::string text;     // Text: valid UTF-8, no line break
    int fontSize = 0;     // Text: the size the layout measured with, in GUI units
    float pixelSize = 0;  // Text: the size to render at, in device pixels (fontSize x scale)
};

class DrawList {
public:
    void clear() { commands_.clear(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }

    DrawCommand& add(DrawKind kind) {  // a new command at the end, its fields to be set
        commands_.emplace_back();
        commands_.back().kind = kind;
        return commands_.back();
    }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
