// The pass, the view state, the transform, groups and drawing. Controls are in
// Gui_controls.cpp.
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/gui/FixedFontProvider.h"

namespace engine {
namespace {

// Far below the int range, so the difference of two clamped edges (at most 2e8) cannot overflow in
// toPixelRect.
constexpr float kPixelLimit = 1e8f;  // clip rectangles are clamped to this many pixels

// Rounds halves upward on both sides of zero (2.5 gives 3, -2.5 gives -2), so an edge rounds the
// same way wherever it lies. The limits are tested before the cast because converting an
// out-of-range float to int is undefined.
int roundPixel(float v) {
    if (!(v > -kPixelLimit)) return -static_cast<int>(kPixelLimit);  // also NaN
    if (v > kPixelLimit) return static_cast<int>(kPixelLimit);
    return static_cast<int>(std::floor(v + 0.5f));
}

}  // namespace

// skin_ copies defaultSkin_, which works because members are initialised in declaration order and
// defaultSkin_ is declared first.
Gui::Gui()
    : fonts_(std::make_shared<FixedFontProvider>()),
      defaultSkin_(std::make_shared<const GuiSkin>(GuiSkin::builtIn())),
      skin_(defaultSkin_) {}

Gui::~Gui() {
    // The hooks hold a reference to this object, so they must go before it does. A Gui built
    // without attach has no runtime and nothing to remove.
    if (runtime_ != nullptr) {
        runtime_->removePhaseHook(beginHook_);
        runtime_->removePhaseHook(endHook_);
        runtime_->setGuiViewHooks({}, {});
    }
}

Gui& Gui::attach(Runtime& rt) {
    // A second call returns the existing GUI before any hook is added; otherwise each pass would
    // be opened and closed twice.
    if (Gui* g = find(rt)) return *g;
    Gui& g = rt.services().set<Gui>(std::make_unique<Gui>());
    g.runtime_ = &rt;
    g.beginHook_ = rt.addPhaseHook(Phase::BeginGui, [&g, &rt] {
        const Input& in = rt.input();
        g.beginPass(in.screenWidth, in.screenHeight, in);
    });
    g.endHook_ = rt.addPhaseHook(Phase::EndGui, [&g] { g.endPass(); });
    rt.setGuiViewHooks([&g](Behaviour& b) { g.beginView(b); }, [&g](Behaviour&) { g.endView(); });
    return g;
}

// ---- The pass ---------------------------------------------------------------------------

void Gui::beginPass(int screenWidth, int screenHeight, const Input& input) {
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    drawList_.clear();
    record_.clear();
    viewSeq_ = 0;
    const PointerInput& p = input.pointer;
    // Input counts y upward from the bottom: on a screen 640 high, y 600 becomes 40.
    pointer_ = {p.x, static_cast<float>(screenHeight) - p.y};
    wentDown_ = p.wentDown;
    wentUp_ = p.wentUp;
    held_ = p.held;
    // A new press forgets the previous touch before any view runs. focus_ stays until endPass, so
    // the field being edited keeps the keyboard during this pass.
    if (wentDown_) {
        touchUsed_ = false;
        hot_.reset();
        candidates_.clear();
    }
    typed_ = input.text;
    backspace_ = input.backspace;
    enter_ = input.enter;
    resetViewState(0, 0);
}

void Gui::endPass() {
    if (!groups_.empty()) {
        contractViolation("GUI pass ended with " + std::to_string(groups_.size()) +
                          " group(s) open");
        groups_.clear();
    }
    // The press is settled only here, after all views have named their candidates, because a view
    // drawn later may have a smaller depth or win a tie. With depths 5, 2, 2 and sequence numbers
    // 2, 4, 6, the candidate numbered 6 wins.
    if (wentDown_) {
        const Candidate* best = nullptr;
        for (const Candidate& c : candidates_) {
            if (best == nullptr || c.depth < best->depth ||
                (c.depth == best->depth && c.viewSeq > best->viewSeq))
                best = &c;
        }
        // A winning blocker leaves hot_ empty, as beginPass left it, so no control gets this
        // touch.
        if (best != nullptr && best->kind == CandidateKind::Blocker) {
            touchUsed_ = true;
        } else if (best != nullptr) {
            touchUsed_ = false;
            hot_ = best->key;
            hotGrab_ = best->grab;
            hotDepth_ = best->depth;
        }
        if (best != nullptr && best->kind == CandidateKind::Field)
            focus_ = best->key;
        else
            focus_.reset();  // a press anywhere else ends the editing
        // best points into candidates_, so the list may be emptied only after its last use.
        candidates_.clear();
    }
    // Dropped after the views have run, so that the hot control can still see its release during
    // this pass.
    if (wentUp_ || !held_) hot_.reset();  // the touch is over (also when its release was missed)
    resetViewState(0, 0);
}

void Gui::beginView(const Behaviour& view) {
    beginView(view.instanceId(), view.guiDepth());
}

void Gui::beginView(std::uint64_t viewId, int guiDepth) {
    resetViewState(viewId, guiDepth);
}

void Gui::endView() {
    if (!groups_.empty()) {
        contractViolation("a view's GUI pass left " + std::to_string(groups_.size()) +
                          " group(s) open");
        groups_.clear();
    }
    resetViewState(0, 0);
}

// Also run with id 0 between views and around the pass, so nothing a view set leaks into the next
// one. viewSeq_ grows on each call, which leaves gaps between views' numbers but keeps them rising
// in drawing order, as the tie rule in endPass needs.
void Gui::resetViewState(std::uint64_t id, int depth) {
    view_ = ViewState{id, depth, ++viewSeq_, 0, false};
    matrix_ = GuiMatrix::identity();
    color_ = GuiColor::white();
    contentColor_ = GuiColor::white();
    groups_.clear();
    skin_ = defaultSkin_;
}

void Gui::setFontProvider(std::shared_ptr<const FontProvider> fonts) {
    // fonts_ is never left null, since drawStyled and fonts() dereference it unchecked.
    fonts_ = fonts ? std::move(fonts) : std::make_shared<FixedFontProvider>();
}

void Gui::setDefaultSkin(std::shared_ptr<const GuiSkin> skin) {
    defaultSkin_ = skin ? std::move(skin) : std::make_shared<const GuiSkin>(GuiSkin::builtIn());
    // Takes effect at once, replacing a skin the current view chose with setSkin.
    skin_ = defaultSkin_;
}

void Gui::setSkin(std::shared_ptr<const GuiSkin> skin) {
    skin_ = skin ? std::move(skin) : defaultSkin_;
}

// ---- Transform --------------------------------------------------------------------------

void Gui::scaleAroundPivot(GuiVec2 scale, GuiVec2 pivot) {
    // The pivot is relative to the open group, while matrix_ works on coordinates that already
    // include the group's origin, so the origin is added first. The scale is multiplied on the
    // right and so acts before the existing transform: with scale 2 and pivot 10, x 15 becomes 20
    // and 10 stays 10.
    const GuiVec2 o = groups_.empty() ? GuiVec2{} : groups_.back().origin;
    const GuiVec2 p{pivot.x + o.x, pivot.y + o.y};
    matrix_ = matrix_ * GuiMatrix::translation(p.x, p.y) * GuiMatrix::scaling(scale.x, scale.y) *
              GuiMatrix::translation(-p.x, -p.y);
}

void Gui::rotateAroundPivot(float degrees, GuiVec2 pivotDevice) {
    GuiVec2 p = pivotDevice;
    if (!groups_.empty()) {
        // The origin is an offset, not a position, so it goes through applyVector to become a
        // shift in device pixels.
        const GuiVec2 shift = matrix_.applyVector(groups_.back().origin);
        p = {p.x + shift.x, p.y + shift.y};
    }
    // Multiplied on the left, unlike in scaleAroundPivot: the turn acts on the result of the
    // existing transform, in device pixels, where the pivot is given.
    matrix_ = GuiMatrix::translation(p.x, p.y) * GuiMatrix::rotation(degrees) *
              GuiMatrix::translation(-p.x, -p.y) * matrix_;
}

GuiVec2 Gui::toDevice(GuiVec2 local) const {
    const GuiVec2 o = groups_.empty() ? GuiVec2{} : groups_.back().origin;
    return matrix_.apply({local.x + o.x, local.y + o.y});
}

// Undoes toDevice in reverse order: first the matrix, then the group's origin. Callers must handle
// the empty result, which a scale of 0 produces.
std::optional<GuiVec2> Gui::toLocal(GuiVec2 device) const {
    const auto inv = matrix_.inverse();
    if (!inv) return std::nullopt;
    const GuiVec2 o = groups_.empty() ? GuiVec2{} : groups_.back().origin;
    const GuiVec2 g = inv->apply(device);
    return GuiVec2{g.x - o.x, g.y - o.y};
}

// Negative sizes are kept on purpose, as this is how mirroring reaches the draw list: x 100 with
// width -40 puts the source's left edge at 100 and its right edge at 60.
void Gui::corners(const GuiRect& local, std::array<GuiVec2, 4>& out) const {
    const GuiVec2 o = groups_.empty() ? GuiVec2{} : groups_.back().origin;
    const float x0 = local.x + o.x, y0 = local.y + o.y;
    const float x1 = x0 + local.width, y1 = y0 + local.height;
    out[0] = matrix_.apply({x0, y0});
    out[1] = matrix_.apply({x1, y0});
    out[2] = matrix_.apply({x1, y1});
    out[3] = matrix_.apply({x0, y1});
}

// The upright box around the four transformed corners. For a rotated rectangle it is larger than
// the shape itself, so the clip tests based on it may keep a draw that is in fact outside.
GuiRect Gui::deviceBounds(const GuiRect& local) const {
    std::array<GuiVec2, 4> c;
    corners(local, c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

GuiIRect Gui::toPixelRect(const GuiRect& device) const {
    const GuiRect n = device.normalized();
    // Rounds the edges rather than the size, so touching rectangles share a pixel edge: x 10.4
    // with width 5.3 covers 10 to 16, and a neighbour starting at 15.7 begins at 16.
    const int x0 = roundPixel(n.x), y0 = roundPixel(n.y);
    const int x1 = roundPixel(n.x + n.width), y1 = roundPixel(n.y + n.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Gui::pointInClip(GuiVec2 device) const {
    // The innermost group is enough, because beginGroup has already cut its clip by those around
    // it.
    return groups_.empty() || !groups_.back().clipped || groups_.back().clip.contains(device);
}

// ---- Groups -----------------------------------------------------------------------------

void Gui::beginGroup(const GuiRect& rect) {
    const GuiRect n = rect.normalized();
    Group g;
    const GuiVec2 parent = groups_.empty() ? GuiVec2{} : groups_.back().origin;
    g.origin = {parent.x + n.x, parent.y + n.y};
    g.clipped = true;
    // Worked out before the push, while rect is still relative to the parent; afterwards the new
    // origin would be counted twice. The clip is fixed in device pixels here, so a later change of
    // the matrix does not move it.
    g.clip = toPixelRect(deviceBounds(n));
    if (!groups_.empty() && groups_.back().clipped) g.clip = g.clip.intersect(groups_.back().clip);
    groups_.push_back(g);
}

void Gui::beginGroup(const GuiRect& rect, const TexturePtr& background) {
    beginGroup(rect);
    // Drawn with the group already open, so 0, 0 is the group's corner and a larger texture is cut
    // at its edges.
    if (background)
        drawTexture({0, 0, static_cast<float>(background->width()),
                     static_cast<float>(background->height())},
                    background);
}

void Gui::endGroup() {
    // Popping an empty vector is undefined, so an unmatched call is reported and ignored.
    if (groups_.empty()) {
        contractViolation("GUI endGroup without a group");
        return;
    }
    groups_.pop_back();
}

// ---- Drawing ----------------------------------------------------------------------------

std::optional<GuiIRect> Gui::clipInForce(const std::optional<GuiIRect>& extra) const {
    // An empty result means no clipping at all, which differs from an empty rectangle, where
    // nothing shows.
    if (groups_.empty() || !groups_.back().clipped) return extra;
    if (extra) return groups_.back().clip.intersect(*extra);
    return groups_.back().clip;
}

// Callers pass a non-null texture, as its name is read for the record. A quad outside the clip
// adds no command but is still recorded, with visible false, so the record can hold more images
// than the list has quads.
void Gui::emitQuad(const GuiRect& local, const TexturePtr& tex, DrawUv uv, GuiColor color,
                   bool blend) {
    if (!drawing_ && !recording_) return;
    const std::optional<GuiIRect> clip = clipInForce(styleClip_);
    const GuiRect bounds = deviceBounds(local);
    const bool visible = !clip || clip->overlaps(bounds);
    if (visible) {
        DrawCommand& cmd = drawList_.add(DrawKind::Quad);
        cmd.clipped = clip.has_value();
        cmd.clip = clip.value_or(GuiIRect{});
        cmd.blend = blend;
        corners(local, cmd.corners);
        cmd.color = color;
        cmd.texture = tex;
        cmd.uv = uv;
    }
    if (recording_) {
        DrawnImage im;
        im.rect = local.normalized();
        im.device = bounds;
        im.visible = visible;
        im.view = view_.id;
        im.texture = tex->name();
        im.mirrored = local.width < 0;
        record_.images.push_back(std::move(im));
    }
}

GuiRect Gui::drawTexture(const GuiRect& rect, const TexturePtr& tex, ScaleMode mode,
                         bool alphaBlend) {
    if (!tex) return rect;
    DrawUv uv;
    const GuiRect n = rect.normalized();
    if (mode == ScaleMode::ScaleAndCrop && n.width > 0 && n.height > 0 && tex->width() > 0 &&
        tex->height() > 0) {
        const float texAspect =
            static_cast<float>(tex->width()) / static_cast<float>(tex->height());
        const float rectAspect = n.width / n.height;
        // The share shown is the ratio of the two aspects, centred. A 200x100 texture in a 400x100
        // rectangle shows 2 / 4 = 0.5 of its height, v 0.25 to 0.75; in a 100x100 one it shows
        // half its width, u 0.25 to 0.75.
        if (rectAspect > texAspect) {  // the rectangle is wider: crop top and bottom
            const float shown = texAspect / rectAspect;
            uv.v0 = (1 - shown) / 2;
            uv.v1 = uv.v0 + shown;
        } else {
            const float shown = rectAspect / texAspect;
            uv.u0 = (1 - shown) / 2;
            uv.u1 = uv.u0 + shown;
        }
    }
    // Passes rect, not n, so that a negative size still mirrors the picture.
    emitQuad(rect, tex, uv, color_, alphaBlend);
    return rect;
}

GuiRect Gui::drawTextureWithTexCoords(const GuiRect& rect, const TexturePtr& tex,
                                      const GuiRect& texCoords, bool alphaBlend) {
    if (!tex) return rect;
    // Callers give v upward from the bottom; the draw list counts it down from the top. A
    // reversed area is drawn as a mirrored rectangle so that u0 <= u1 and v0 <= v1 hold.
    GuiRect local = rect;
    GuiRect tc = texCoords;
    // Both rectangles are flipped over the area they already cover: x 1 with width -1 becomes x 0
    // with width 1. If rect was mirrored too, the two reversals cancel out.
    if (tc.width < 0) {
        tc.x += tc.width, tc.width = -tc.width;
        local.x += local.width, local.width = -local.width;
    }
    if (tc.height < 0) {
        tc.y += tc.height, tc.height = -tc.height;
        local.y += local.height, local.height = -local.height;
    }
    // The bottom quarter of a texture, y 0 with height 0.25, becomes v 0.75 to 1.
    const DrawUv uv{tc.x, 1 - (tc.y + tc.height), tc.x + tc.width, 1 - tc.y};
    emitQuad(local, tex, uv, color_, alphaBlend);
    return rect;
}

GuiRect Gui::fillRect(const GuiRect& rect, GuiColor c) {
    if (!drawing_ && !recording_) return rect;
    // Only the group's clip applies here. Fills get no entry in the record, though they are listed
    // while recording is on.
    const std::optional<GuiIRect> clip = clipInForce(std::nullopt);
    if (!clip || clip->overlaps(deviceBounds(rect))) {
        DrawCommand& cmd = drawList_.add(DrawKind::Fill);
        cmd.clipped = clip.has_value();
        cmd.clip = clip.value_or(GuiIRect{});
        corners(rect, cmd.corners);
        cmd.color = c * color_;
    }
    return rect;
}

GuiRect Gui::label(const GuiRect& rect, std::string_view text) {
    return label(rect, text, skin_->label);
}

GuiRect Gui::label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    drawStyled(rect, style, nullptr, text, true);
    return rect;
}

GuiRect Gui::box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    drawStyled(rect, style, content.texture ? &content.texture : nullptr, content.text,
               !content.text.empty());
    return rect;
}

void Gui::drawStyled(const GuiRect& rect, const GuiStyle& style, const TexturePtr* image,
                     std::string_view text, bool recordLabel, float textShift) {
    if (!drawing_ && !recording_) return;
    const GuiRect n = rect.normalized();
    // Drawn before styleClip_ is set, so the style's own clip does not cut the background, and
    // tinted without the content colour.
    if (style.background) emitQuad(rect, style.background, {}, color_, true);
    const GuiRect content = style.contentRect(n);
    // The clip is the whole rectangle, not the content area inside it. emitQuad picks it up from
    // the member when it draws the image.
    if (style.clipping == TextClipping::Clip) styleClip_ = toPixelRect(deviceBounds(n));
    const GuiColor tint = color_ * contentColor_;
    if (image != nullptr && *image && content.width > 0 && content.height > 0) {
        // At natural size, shrunk to fit (keeping its aspect), placed by the alignment.
        const float tw = static_cast<float>((*image)->width()),
                    th = static_cast<float>((*image)->height());
        if (tw > 0 && th > 0) {
            // The 1 prevents enlarging. A 200x100 image in a 100x80 area gets k 0.5 and becomes
            // 100x50; an alignment share of 0.5 then puts it 15 below the area's top.
            const float k = std::min({1.f, content.width / tw, content.height / th});
            const float w = tw * k, h = th * k;
            const GuiRect at{content.x + (content.width - w) * anchorShareX(style.alignment),
                             content.y + (content.height - h) * anchorShareY(style.alignment), w,
                             h};
            emitQuad(at, *image, {}, tint, true);
        }
    }
    if (!text.empty()) {
        const int size = style.effectiveFontSize();
        layout_.layout(text, style.richText, *fonts_, size, style.wordWrap ? content.width : 0.f);
        const GuiColor base = style.textColor * tint;
        const float lineH = layout_.lineHeight();
        const float sx = anchorShareX(style.alignment);
        // Text taller than the area gives a negative difference: with 30 in 20 and a share of 0.5
        // it starts 5 above the area.
        float y = content.y + (content.height - layout_.height()) * anchorShareY(style.alignment);
        const std::optional<GuiIRect> clip = clipInForce(styleClip_);
        const float pixelSize = static_cast<float>(size) * matrix_.verticalScale();
        const std::string_view all(layout_.text());
        const auto& spans = layout_.spans();
        std::size_t s = 0;
        for (const TextLine& line : layout_.lines()) {
            const float x = content.x + (content.width - line.width) * sx + textShift;
            while (s < spans.size() && spans[s].end <= line.begin) ++s;
            for (std::size_t k = s; k < spans.size() && spans[k].begin < line.end; ++k) {
                const std::uint32_t b = std::max(spans[k].begin, line.begin);
                const std::uint32_t e = std::min(spans[k].end, line.end);
                if (e <= b) continue;
                const bool whole = b == line.begin && e == line.end;
                // Measures all the text before the run in one piece, so any kerning the font
                // applies within it counts.
                const float off =
                    b > line.begin ? fonts_->advance(all.substr(line.begin, b - line.begin), size)
                                   : 0.f;
                const float w = whole ? line.width : fonts_->advance(all.substr(b, e - b), size);
                const GuiRect box{x + off, y, w, lineH};
                if (clip && !clip->overlaps(deviceBounds(box))) continue;
                DrawCommand& cmd = drawList_.add(DrawKind::Text);
                cmd.clipped = clip.has_value();
                cmd.clip = clip.value_or(GuiIRect{});
                corners(box, cmd.corners);
                // A span's own colour replaces the style's text colour, but the tints still apply.
                cmd.color = spans[k].colored ? spans[k].color * tint : base;
                cmd.text.assign(all.substr(b, e - b));
                cmd.fontSize = size;
                cmd.pixelSize = pixelSize;
            }
            y += lineH;
        }
        // Records the text as passed in, markup included, and the style's colour even where spans
        // override it. visible tells whether the rectangle meets the clip, not whether any run was
        // listed.
        if (recording_ && recordLabel) {
            DrawnLabel l;
            l.rect = n;
            l.device = deviceBounds(n);
            l.visible = !clip || clip->overlaps(l.device);
            l.view = view_.id;
            l.text.assign(text);
            l.fontSize = size;
            l.color = base;
            record_.labels.push_back(std::move(l));
        }
    }
    // Must be cleared, or the next emitQuad from outside this method would still be cut to this
    // rectangle.
    styleClip_.reset();
}

}  // namespace engine
