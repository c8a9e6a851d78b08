// Scroll areas (the touch side lives in the input routing), image sliders, text and password
// fields, and straight lines.

#include "game/shell/BasicView.h"
#include "game/shell/DrawLines.h"

namespace game {

namespace {

constexpr float kScrollEase = 0.1f;  // share of the way the drawn offset moves each pass

}  // namespace

// ---- Scroll areas -------------------------------------------------------------------------

void BasicView::BeginScrollView(const Rect& frame, Vector2 contentSize, Vector2 itemSize) {
    // The drawn offset chases scrollPosition by a share per call, not per second. With the target
    // 100 away the first pass moves it 10 and the second 9, leaving 81 to go.
    _scrollSmooth.x += (scrollPosition.x - _scrollSmooth.x) * kScrollEase;
    _scrollSmooth.y += (scrollPosition.y - _scrollSmooth.y) * kScrollEase;
    _scrollRect = frame;
    _contentSize = contentSize;
    _itemSize = itemSize;
    engine::Gui& g = gui();
    _scrollSpace = scrollSpaceFromDesign();
    g.beginGroup(frame);
    // The outer group sits at the frame and the inner one is shifted by the eased offset, so items
    // are drawn in content coordinates and a negative offset moves them up or left.
    g.beginGroup({_scrollSmooth.x, _scrollSmooth.y, contentSize.x, contentSize.y});
}

void BasicView::BeginScrollView(const Rect& frame, Vector2 contentSize) {
    // Without an item size, one item is taken to fill the whole frame.
    BeginScrollView(frame, contentSize, {frame.width, frame.height});
}

void BasicView::EndScrollView() {
    engine::Gui& g = gui();
    // Two ends for the two groups BeginScrollView opened; every begin needs this call, or later
    // drawing stays inside the groups.
    g.endGroup();
    g.endGroup();
}

// ---- Slider -------------------------------------------------------------------------------

float BasicView::Slider(const Rect& frame, float currentValue, float min, float max,
                        const Texture2D& bottom, const Texture2D& upper, const Texture2D& thumb) {
    engine::Gui& g = gui();
    drawImage(frame, bottom);
    // The fill image is cut, not squeezed. With no range the bar shows empty.
    const float t = max != min ? (currentValue - min) / (max - min) : 0.0f;
    // With min 0, max 10 and a value of 4, t is 0.4: the left 40% of the image fills the left 40%
    // of the frame.
    if (upper)
        g.drawTextureWithTexCoords({frame.x, frame.y, t * frame.width, frame.height}, upper,
                                   {0, 0, t, 1});
    // Without a thumb image the style keeps what it last held, and that height still sets the
    // track below.
    if (thumb) {
        thumbStyle.background = thumb;
        thumbStyle.fixedWidth = static_cast<float>(thumb->width());
        thumbStyle.fixedHeight = static_cast<float>(thumb->height());
    }
    const float h = thumbStyle.fixedHeight;
    // The track is as tall as the thumb and centred on the bar: a frame 10 high with a thumb 30
    // high starts the track 10 above the frame.
    const Rect track{frame.x, frame.y - (h - frame.height) / 2, frame.width, h};
    return g.horizontalSlider(track, currentValue, min, max, g.skin().horizontalSlider, thumbStyle);
}

float BasicView::Slider(const Rect& frame, float currentValue, const Texture2D& bottom,
                        const Texture2D& upper, const Texture2D& thumb) {
    return Slider(frame, currentValue, 0, 1, bottom, upper, thumb);
}

// ---- Fields -------------------------------------------------------------------------------

std::string BasicView::TextField(const Rect& rect, const std::string& text, int max) {
    engine::Gui& g = gui();
    if (!isShowDialog && isFocused) return g.textField(rect, text, max);
    // Under a dialog or out of focus the text is still shown, but as a label that takes no input.
    if (!text.empty()) g.label(rect, text, g.skin().label);
    return text;
}

std::string BasicView::PasswordField(const Rect& rect, const std::string& text, char32_t star,
                                     int max) {
    if (!isShowDialog && isFocused) return gui().passwordField(rect, text, star, max);
    // Nothing is drawn here, since a label would show the password in clear.
    return text;
}

// ---- Lines --------------------------------------------------------------------------------

void BasicView::drawLine(Vector2 pointA, Vector2 pointB) {
    // Converts both points first; the overload with a width takes points that are already
    // converted.
    drawLine(reversedScreenPos(pointA), reversedScreenPos(pointB), 2);
}

void BasicView::drawLine(Vector2 pointA, Vector2 pointB, float width) {
    // simpleColor must exist before it is handed to drawSegment below.
    ensureSimpleColor();
    DrawLines::drawSegment(gui(), pointA, pointB, windowScale * width, simpleColor);
}

}  // namespace game
