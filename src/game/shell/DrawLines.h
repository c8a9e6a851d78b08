#pragma once
// Straight lines in device pixels, over whatever the current view draws: a 1x1 white
// texture of its own stretched and turned into the segment, in a colour (the GUI tint is
// restored afterwards) or in the GUI's content colour. Width is in device pixels. Call it
// from a view's drawView, inside the GUI pass.

#include "engine/assets/Texture.h"
#include "game/shell/ViewGeometry.h"

namespace engine {
class Gui;
}

namespace game {

class DrawLines {
public:
    DrawLines() = delete;

    static void DrawLine(Vector2 pointA, Vector2 pointB, Color color, float width);
    static void DrawLine(Vector2 pointA, Vector2 pointB, Color color);  // width 1
    static void DrawLine(Vector2 pointA, Vector2 pointB, float width);  // content colour
    static void DrawLine(Vector2 pointA, Vector2 pointB);               // content colour, 1
    // From (x, y) to (x + width, y + height) of the rect: its diagonal.
    static void DrawLine(const Rect& rect, Color color, float width);
    static void DrawLine(const Rect& rect, Color color);
    static void DrawLine(const Rect& rect, float width);
    static void DrawLine(const Rect& rect);

    // The segment alone, shared with the views' own lines: the 1x1 texture stretched and
    // turned from A to B, `width` device pixels thick, under the tint as it stands, outside
    // the GUI transform (which is put back afterwards).
    static void drawSegment(engine::Gui& gui, Vector2 pointA, Vector2 pointB, float width,
                            const engine::TexturePtr& tex);

    static engine::TexturePtr lineTex;  // made at first use, reset with every runtime
};

}  // namespace game
