#pragma once
// The view kit's geometry, in the 960 x 640 design space (origin top-left, y down): points
// and sizes of two floats, rectangles of four (a negative width mirrors a draw), colours of
// four floats from 0 to 1, the nine anchors, and the three alignments of image text. They
// are the engine GUI's own value types, so a view hands them to the GUI unchanged.

#include "engine/assets/Texture.h"
#include "engine/gui/GuiTypes.h"

namespace game {

using Vector2 = engine::GuiVec2;        // a design point or size
using Rect = engine::GuiRect;           // x, y, width, height in design units
using Color = engine::GuiColor;         // r, g, b, a from 0 to 1
using TextAnchor = engine::TextAnchor;  // UpperLeft ... LowerRight
using Texture2D = engine::TexturePtr;   // a texture, or null for none

// Where a line of image text sits against its x (drawText).
enum class TextAlignment { Left, Center, Right };

}  // namespace game
