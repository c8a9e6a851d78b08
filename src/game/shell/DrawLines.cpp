/*
 * Turns two end points into a scaled and rotated texture quad. The overloads fill in a width of 1
 * or the GUI's content colour and end in the one that takes both, which makes the shared texture
 * if it is absent and swaps the tint around drawSegment. Without a current runtime or its GUI they
 * draw nothing.
 */
#include "game/shell/DrawLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"

namespace game {

engine::TexturePtr DrawLines::lineTex;

namespace {

// Registered during static initialisation; the reset drops the texture, and ensureLineTex makes
// another at the next line.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.DrawLines", [] { DrawLines::lineTex.reset(); });
    return true;
}();

engine::Gui* liveGui() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? engine::Gui::find(*rt) : nullptr;
}

void ensureLineTex() {
    (void)kReset;
    if (DrawLines::lineTex) return;
    auto image = std::make_shared<engine::Image>();
    image->width = 1;
    image->height = 1;
    image->rgba = {255, 255, 255, 255};
    DrawLines::lineTex = std::make_shared<engine::Texture>("lineTex", std::move(image));
}

}  // namespace

void DrawLines::drawSegment(engine::Gui& gui, Vector2 pointA, Vector2 pointB, float width,
                            const engine::TexturePtr& tex) {
    const engine::GuiMatrix saved = gui.matrix();
    gui.setMatrix(engine::GuiMatrix::identity());
    const float dx = pointB.x - pointA.x;
    const float dy = pointB.y - pointA.y;
    // Equal end points give length 0, where the division is skipped and the angle stays 0. The
    // clamp keeps a rounding error from pushing the ratio past 1, where acos gives NaN.
    const float length = std::hypot(dx, dy);
    // The unsigned angle to the x axis, 0..180; the turn's sign comes from which end is up.
    const float angle = length > 0 ? std::acos(std::clamp(dx / length, -1.0f, 1.0f)) *
                                         (180.0f / std::numbers::pi_v<float>)
                                   : 0.0f;
    // The pivot is the middle of the unit square's left edge, so the width grows equally to both
    // sides: at width 4 the bar spans A.y - 1.5 to A.y + 2.5 before the turn.
    gui.scaleAroundPivot({length, width}, {pointA.x, pointA.y + 0.5f});
    // From (0, 0) to (3, -3) the angle is 45 and A.y is greater, so the turn is -45.
    gui.rotateAroundPivot(pointA.y > pointB.y ? -angle : angle, pointA);
    gui.drawTexture({pointA.x, pointA.y, 1, 1}, tex);
    gui.setMatrix(saved);
}

void DrawLines::DrawLine(Vector2 pointA, Vector2 pointB, Color color, float width) {
    engine::Gui* g = liveGui();
    if (g == nullptr) return;
    ensureLineTex();
    const Color savedColor = g->color();
    g->setColor(color);
    drawSegment(*g, pointA, pointB, width, lineTex);
    g->setColor(savedColor);
}

void DrawLines::DrawLine(Vector2 pointA, Vector2 pointB, Color color) {
    DrawLine(pointA, pointB, color, 1);
}

void DrawLines::DrawLine(Vector2 pointA, Vector2 pointB, float width) {
    const engine::Gui* g = liveGui();
    if (g == nullptr) return;
    DrawLine(pointA, pointB, g->contentColor(), width);
}

void DrawLines::DrawLine(Vector2 pointA, Vector2 pointB) {
    DrawLine(pointA, pointB, 1.0f);
}

void DrawLines::DrawLine(const Rect& rect, Color color, float width) {
    DrawLine(Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y + rect.height}, color,
             width);
}

void DrawLines::DrawLine(const Rect& rect, Color color) {
    DrawLine(rect, color, 1);
}

void DrawLines::DrawLine(const Rect& rect, float width) {
    DrawLine(Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y + rect.height}, width);
}

void DrawLines::DrawLine(const Rect& rect) {
    DrawLine(rect, 1.0f);
}

}  // namespace game
