#pragma once
// What one GUI pass drew, kept for tests and tools: every textured draw (by texture name),
// every label (by its text) and every control (by id, texture name or label), each with
// its rectangle in the caller's GUI coordinates (local to the groups it was drawn in) and
// in device pixels. Black-box tests read it through tests/support/Drawn.h.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/GuiTypes.h"

namespace engine {

// Where an entry was drawn.
struct DrawnPlace {
    GuiRect rect;            // the caller's GUI coordinates, normalized (the area covered)
    GuiRect device;          // device pixels (y down): the bounding box of the drawn area
    bool visible = true;     // some of it lies inside the clip of its groups
    std::uint64_t view = 0;  // the view whose pass drew it (0: outside any view)
};

struct DrawnImage : DrawnPlace {
    std::string texture;    // the texture's name (its resource path)
    bool mirrored = false;  // drawn with a negative width
};

struct DrawnLabel : DrawnPlace {
    std::string text;  // the text as given (markup included)
    int fontSize = 0;
    GuiColor color;  // the style's text colour after the tints
};

struct DrawnButton : DrawnPlace {
    enum class Kind { Button, RepeatButton, TextField, PasswordField, Slider };
    Kind kind = Kind::Button;
    std::string id;       // the explicit id, or "#" + the call order in its view
    std::string texture;  // the content texture's name, else the style background's, or ""
    std::string label;    // the content text (a field's shown text), or ""
};

struct GuiRecord {
    std::vector<DrawnImage> images;
    std::vector<DrawnLabel> labels;
    std::vector<DrawnButton> buttons;

    void clear() {
        images.clear();
        labels.clear();
        buttons.clear();
    }
};

}  // namespace engine
