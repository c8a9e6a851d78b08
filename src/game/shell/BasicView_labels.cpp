// Text: glyph-strip numbers (drawText, drawNumber), font labels in the view's label style or
// the skin's styles, outlined and shadowed labels, stock labels and flat fills.

#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

// The box is measured from the given point, not from the screen edge: a label placed at x = 500
// gets a box reaching to 1460.
constexpr float kPointBoxWidth = 960;  // the point forms wrap at the design width
constexpr float kPointBoxHeight = 640;
constexpr float kPointFontSize = 30;
constexpr std::size_t kStockShortText = 9;  // UTF-16 units below which the label style is used

// The UTF-16 code units of a UTF-8 text (the game counts characters in them).
std::vector<char16_t> utf16Units(std::string_view text) {
    std::vector<char16_t> units;
    // The byte count is an upper bound, since a UTF-8 sequence never has fewer bytes than the
    // UTF-16 units it yields (four bytes give two units), so the pushes below don't reallocate.
    units.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The loop relies on the decoder moving pos forward; nothing else here advances it.
        const char32_t cp = engine::decodeUtf8(text, pos);
        if (cp >= 0x10000) {
            // Code points beyond 16 bits become a surrogate pair. For U+1F600, v is 0xF600, its
            // top bits are 0x3D and its low ten bits 0x200, which gives 0xD83D 0xDE00.
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

// The eight copies of an outline, in the design's order: times the border width for
// BorderLabel; BlackBorderLabel has its own, 2 units along the axes and 1 on the diagonals.
constexpr float kOutline[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                  {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr float kBlackBorder[8][2] = {{2, 0}, {-2, 0}, {0, 2},  {0, -2},
                                      {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

// ---- Image text ---------------------------------------------------------------------------

Rect BasicView::drawText(Vector2 pos, Vector2 frame, int space, std::string_view text,
                         const Texture2D& tex, int off, TextAlignment align, float scale) {
    // Guards the divisions by frame and the texture access below. The empty rectangle sits at pos
    // itself, with no alignment applied.
    if (text.empty() || !tex || frame.x <= 0 || frame.y <= 0) return {pos.x, pos.y, 0, 0};
    const std::vector<char16_t> units = utf16Units(text);
    const float n = static_cast<float>(units.size());
    // frame counts the cells of the strip and is not a size in pixels. A 200 x 30 strip with frame
    // {10, 1} gives glyphs of 20 x 30 at scale 1.
    const float c = frame.x;
    const float w = static_cast<float>(tex->width()) / c * scale;
    const float h = static_cast<float>(tex->height()) / frame.y * scale;
    // The gap scales by the whole part of the scale, in whole numbers: 0.7 gives no gap.
    const int d = space * static_cast<int>(scale);
    const float df = static_cast<float>(d);
    float x = pos.x;
    switch (align) {
        case TextAlignment::Left:
            break;
        case TextAlignment::Center:
            // n glyphs have only n - 1 gaps, so one gap is taken back. With w = 20, d = -2 and
            // three glyphs the run is 18 * 3 + 2 = 56 wide and starts 28 left of pos.x.
            x = pos.x - ((w + df) * n - df) / 2;
            break;
        case TextAlignment::Right:
            // The design's rule: the last glyph ends 2d left of x (past x for the negative
            // gaps its callers pass). Layouts rely on it.
            x = pos.x - (w + df) * n - df;
            break;
    }
    engine::Gui& g = gui();
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The cell index is the unit's distance from off, the code of the first cell. With off 48,
        // '7' (55) gives k = 7 and samples u from 0.7 to 0.8. The source always spans the full
        // texture height, so frame.y changes only the drawn height.
        const float k = static_cast<float>(static_cast<int>(units[i]) - off);
        const Rect glyph{x + (w + df) * static_cast<float>(i), pos.y, w, h};
        g.drawTextureWithTexCoords(glyph, tex, {k / c, 0, 1 / c, 1});
    }
    // The bounds start at the aligned left edge, not at pos.x, and leave out the gap after the
    // last glyph.
    return {x, pos.y, (w + df) * n - df, h};
}

// At scale 1 the gap is used exactly as given.
Rect BasicView::drawText(Vector2 pos, Vector2 frame, int space, std::string_view text,
                         const Texture2D& tex, int off, TextAlignment align) {
    return drawText(pos, frame, space, text, tex, off, align, 1);
}

// The strip holds ten cells in one row with the digit 0 first, 48 being the code of '0'. The point
// is the top left corner of the number.
Rect BasicView::drawNumber(float x, float y, long long number, const ImageSource& src) {
    return drawText({x, y}, {10, 1}, 0, std::to_string(number), resolve(src), 48,
                    TextAlignment::Left);
}

// Centring is horizontal only; pos.y is still the top of the digits.
Rect BasicView::drawNumber(Vector2 pos, long long number, const Texture2D& tex, int space) {
    return drawText(pos, {10, 1}, space, std::to_string(number), tex, 48, TextAlignment::Center);
}

// With no gap, Right alignment ends the last digit exactly at pos.x.
Rect BasicView::drawNumber(Vector2 pos, long long number, const Texture2D& tex,
                           TextAlignment align) {
    return drawText(pos, {10, 1}, 0, std::to_string(number), tex, 48, align);
}

// ---- Labels -------------------------------------------------------------------------------

engine::GuiStyle& BasicView::LabelStyle() {
    // The skin's label is taken on the first call only, so a later change of skin doesn't reach a
    // style already filled in. The methods here that write to this shared style set colour,
    // alignment and font size each time, because the values of the previous label are still in it.
    if (!labelStyle) labelStyle = gui().skin().label;
    return *labelStyle;
}

void BasicView::Label(const Rect& rect, std::string_view text, Color textColor, float fontSize,
                      TextAnchor align) {
    // Must come before the text, which would otherwise be covered. fillRect also leaves the tint
    // white, so in debug mode the text loses a tint set earlier.
    if (isDebug) fillRect(rect, debugColor);
    engine::GuiStyle& style = LabelStyle();
    style.textColor = textColor;
    style.alignment = align;
    // The fraction is cut off, not rounded: 29.9 becomes 29.
    style.fontSize = static_cast<int>(fontSize);
    if (!text.empty()) gui().label(rect, text, style);
}

void BasicView::Label(const Rect& rect, std::string_view text, Color textColor, float fontSize) {
    Label(rect, text, textColor, fontSize, TextAnchor::MiddleCenter);
}

void BasicView::Label(const Rect& rect, std::string_view text, Color textColor, TextAnchor align) {
    Label(rect, text, textColor, currentFontSize, align);
}

void BasicView::Label(float x, float y, std::string_view text, float fontSize, Color textColor) {
    engine::GuiStyle& style = LabelStyle();
    style.textColor = textColor;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = static_cast<int>(fontSize);
    if (!text.empty()) gui().label({x, y, kPointBoxWidth, kPointBoxHeight}, text, style);
}

void BasicView::Label(Vector2 pos, std::string_view text, Color textColor) {
    Label(pos.x, pos.y, text, kPointFontSize, textColor);
}

void BasicView::Label(float x, float y, std::string_view text, Color textColor) {
    Label(x, y, text, kPointFontSize, textColor);
}

void BasicView::BlackBorderLabel(const Rect& rect, std::string_view text,
                                 const engine::GuiStyle& style) {
    if (text.empty()) return;
    engine::Gui& g = gui();
    g.setColor(Color::black());  // the tint multiplies the style's colour: black copies
    for (const auto& o : kBlackBorder) g.label(rect.moved(o[0], o[1]), text, style);
    // White lets the style's own colour through for the face, drawn last so that it lies on the
    // black copies. The tint stays white afterwards; a tint the caller had set is not brought
    // back.
    g.setColor(Color::white());
    g.label(rect, text, style);
}

void BasicView::BlackBorderLabel(float x, float y, std::string_view text) {
    // Uses the skin's label directly, so what the other labels wrote to the shared style has no
    // effect here.
    BlackBorderLabel({x, y, kPointBoxWidth, kPointBoxHeight}, text, gui().skin().label);
}

void BasicView::BlackBorderLabel(const Rect& rect, std::string_view text) {
    if (isDebug) fillRect(rect, debugColor);
    BlackBorderLabel(rect, text, gui().skin().label);
}

void BasicView::BlackBorderLabel(const Rect& rect, std::string_view text, TextAnchor align) {
    if (isDebug) fillRect(rect, debugColor);
    engine::GuiStyle& style = LabelStyle();
    // The face is drawn under a white tint, so this is the colour it shows.
    style.textColor = Color::white();
    style.alignment = align;
    style.fontSize = static_cast<int>(currentFontSize);
    BlackBorderLabel(rect, text, style);
}

void BasicView::BorderLabel(const Rect& rect, std::string_view text, TextAnchor align,
                            Color textColor, Color bolderColor, float borderWidth) {
    engine::GuiStyle& style = LabelStyle();
    style.alignment = align;
    // The colours go through the style instead of the tint, so the tint in force still applies to
    // border and face alike.
    style.textColor = bolderColor;
    style.fontSize = static_cast<int>(currentFontSize);
    if (text.empty()) return;
    engine::Gui& g = gui();
    const float b = borderWidth;
    // A borderWidth of 3 shifts the copies by 3 along the axes and by 3 on both axes at the
    // corners.
    for (const auto& o : kOutline) g.label(rect.moved(o[0] * b, o[1] * b), text, style);
    style.textColor = textColor;
    g.label(rect, text, style);
}

void BasicView::ShadowLabel(const Rect& rect, std::string_view text, TextAnchor anchor) {
    engine::GuiStyle& style = LabelStyle();
    style.alignment = anchor;
    // Coloured through the style, so unlike the two overloads below this one leaves the tint as it
    // was.
    style.textColor = Color::black();
    style.fontSize = static_cast<int>(currentFontSize);
    if (text.empty()) return;
    engine::Gui& g = gui();
    g.label(rect.moved(2, 2), text, style);
    style.textColor = Color::white();
    g.label(rect, text, style);
}

void BasicView::ShadowLabel(const Rect& rect, std::string_view text,
                            const engine::GuiStyle& style) {
    if (text.empty()) return;
    engine::Gui& g = gui();
    // The style is const here, so the tint makes the shadow: black turns any style colour black,
    // and white then shows it unchanged.
    g.setColor(Color::black());
    g.label(rect.moved(2, 2), text, style);
    g.setColor(Color::white());
    g.label(rect, text, style);
}

void BasicView::ShadowLabel(const Rect& rect, std::string_view text, const engine::GuiStyle& style,
                            Color textColor, Color shadowColor, Vector2 shadowPosition) {
    if (text.empty()) return;
    engine::Gui& g = gui();
    g.setColor(shadowColor);
    g.label(rect.moved(shadowPosition.x, shadowPosition.y), text, style);
    // The tint multiplies the style's colour, so textColor appears as given only with a white
    // style. A style of (1, 0.5, 0) under (0.5, 1, 1) comes out as (0.5, 0.5, 0).
    g.setColor(textColor);
    g.label(rect, text, style);
    g.setColor(Color::white());
}

void BasicView::StockLabel(const Rect& rect, std::string_view text) {
    // Eight units still take the label style and nine switch to the skin's toggle style, with
    // whatever size and alignment that has. A character outside the 16-bit range counts as two.
    if (engine::utf16Length(text) < kStockShortText) {
        Label(rect, text, Color::white(), TextAnchor::MiddleCenter);
    } else {
        engine::Gui& g = gui();
        g.label(rect, text, g.skin().toggle);
    }
}

void BasicView::StockLabel(const Rect& rect, std::string_view text, StockState stockState) {
    Color color;
    switch (stockState) {
        // Red stands for a rise and green for a fall, as on East Asian markets. The limit states
        // fill the whole box with that colour and set the text in white or black on it.
        case Rise:
            color = {1, 0, 0, 1};
            break;
        case Fall:
            color = {0, 1, 0, 1};
            break;
        case LimitUp:
            // The fill has to precede the Label call at the end, or it would hide the text.
            fillRect(rect, {1, 0, 0, 1});
            color = Color::white();
            break;
        case LimitDown:
            fillRect(rect, {0, 1, 0, 1});
            color = Color::black();
            break;
        case Unchanged:
            color = Color::white();
            break;
        default:
            return;  // no state: nothing is drawn
    }
    Label(rect, text, color, TextAnchor::MiddleCenter);
}

// ---- Flat fill ----------------------------------------------------------------------------

void BasicView::ensureSimpleColor() {
    // Built on the first fill and reused by later ones.
    if (simpleColor) return;
    auto image = std::make_shared<engine::Image>();
    image->width = 1;
    image->height = 1;
    // One opaque white pixel: multiplied by the tint it yields exactly the tint's colour, at
    // whatever size it is stretched to.
    image->rgba = {255, 255, 255, 255};
    simpleColor = std::make_shared<engine::Texture>("simpleColor", std::move(image));
}

void BasicView::fillRect(const Rect& rect, Color color) {
    ensureSimpleColor();
    engine::Gui& g = gui();
    g.setColor(color);
    g.drawTexture(rect, simpleColor);
    g.setColor(Color::white());  // not restored: the design's fills leave white
}

}  // namespace game
