// Controls and the hot-control rule (see Gui.h).
#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/gui/Gui.h"

namespace engine {
namespace {

// Explicit ids live in their own half of the key space, apart from call orders.
std::uint64_t explicitKey(const std::string& name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // The top bit marks a named key. Call orders count up from 0 and do not reach it in practice.
    return h | (1ull << 63);
}

}  // namespace

Gui::ControlKey Gui::nextKey(const GuiId& id) {
    // The counter advances for named controls too, so naming one does not renumber its neighbours:
    // with the second of three named, the others keep 0 and 2. Call this once per control, since
    // each call uses up a number.
    const std::uint64_t order = view_.calls++;
    return {view_.id, id.automatic() ? order : explicitKey(id.name())};
}

Gui::Interaction Gui::interact(const GuiRect& rect, const GuiId& id, CandidateKind kind,
                               float grab) {
    Interaction it;
    it.key = nextKey(id);
    const bool isHot = hot_.has_value() && *hot_ == it.key;
    // Without a press, a control that is not hot needs no pointer test. Its key is still returned
    // for focus and recording.
    if (!wentDown_ && !isHot) return it;
    it.local = toLocal(pointer_);
    it.inside = it.local.has_value() && rect.contains(*it.local) && pointInClip(pointer_);
    if (wentDown_) {
        // The first control of a view under the press is its candidate; endPass picks a view.
        if (it.inside && !view_.hasCandidate) {
            view_.hasCandidate = true;
            candidates_.push_back({it.key, view_.depth, view_.seq, kind, grab});
        }
        // On the pass of the press the control is at most a candidate and hot stays false, so no
        // button fires and no slider moves yet.
        return it;
    }
    it.hot = true;
    it.held = held_;
    it.released = wentUp_;
    return it;
}

// Claims the touch for the calling view's own handling. On a press it enters a blocker as the
// view's candidate; later it drops the hot control, unless that belongs to another view of smaller
// depth.
void Gui::useTouch() {
    if (wentDown_) {
        // A control that was already under the press stays the view's candidate. Otherwise the
        // blocker fills the slot, and controls called later in this view cannot take it.
        if (!view_.hasCandidate) {
            view_.hasCandidate = true;
            candidates_.push_back(
                {{view_.id, ~0ull}, view_.depth, view_.seq, CandidateKind::Blocker, 0});
        }
        touchUsed_ = true;
        return;
    }
    // Views of a smaller depth had the touch first; theirs is not taken from them.
    if (hot_ && hot_->view != view_.id && hotDepth_ < view_.depth) return;
    hot_.reset();
    touchUsed_ = true;
}

void Gui::recordButton(DrawnButton::Kind kind, const ControlKey& key, const GuiId& id,
                       const GuiRect& rect, const GuiContent& content, const GuiStyle* style) {
    if (!recording_) return;
    DrawnButton b;
    b.kind = kind;
    b.rect = rect.normalized();
    b.device = deviceBounds(b.rect);
    // With no group, or an innermost group that does not clip, the control counts as visible.
    b.visible =
        groups_.empty() || !groups_.back().clipped || groups_.back().clip.overlaps(b.device);
    b.view = view_.id;
    // An automatic id is recorded by its order, so the third control of a view becomes "#2".
    b.id = id.automatic() ? "#" + std::to_string(key.key) : id.name();
    if (content.texture)
        b.texture = content.texture->name();
    else if (style != nullptr && style->background)
        b.texture = style->background->name();
    b.label = content.text;
    record_.buttons.push_back(std::move(b));
}

bool Gui::buttonImpl(const GuiRect& rect, const GuiContent& content, const GuiStyle* style,
                     const GuiId& id, bool repeat) {
    // Interaction comes first because it assigns the key that the record needs. A null style draws
    // nothing, yet the control still reacts and is recorded.
    const Interaction it = interact(rect, id, CandidateKind::Control);
    if (style != nullptr)
        drawStyled(rect, *style, content.texture ? &content.texture : nullptr, content.text, false);
    recordButton(repeat ? DrawnButton::Kind::RepeatButton : DrawnButton::Kind::Button, it.key, id,
                 rect, content, style);
    // A repeat button is true on each pass while held with the pointer inside. A plain button is
    // true on the release pass, so sliding off before letting go cancels it.
    if (repeat) return it.hot && it.held && it.inside;
    return it.hot && it.released && it.inside;
}

bool Gui::invisibleButton(const GuiRect& rect, const GuiId& id) {
    return buttonImpl(rect, {}, nullptr, id, false);
}

bool Gui::button(const GuiRect& rect, const GuiContent& content, const GuiId& id) {
    return buttonImpl(rect, content, &skin_->button, id, false);
}

bool Gui::button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                 const GuiId& id) {
    return buttonImpl(rect, content, &style, id, false);
}

bool Gui::repeatButton(const GuiRect& rect, const GuiContent& content, const GuiId& id) {
    return buttonImpl(rect, content, &skin_->button, id, true);
}

bool Gui::repeatButton(const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                       const GuiId& id) {
    return buttonImpl(rect, content, &style, id, true);
}

std::string Gui::textField(const GuiRect& rect, std::string_view text, int maxLength,
                           const GuiId& id) {
    return fieldImpl(rect, text, maxLength, skin_->textField, id, std::nullopt);
}

std::string Gui::textField(const GuiRect& rect, std::string_view text, int maxLength,
                           const GuiStyle& style, const GuiId& id) {
    return fieldImpl(rect, text, maxLength, style, id, std::nullopt);
}

std::string Gui::passwordField(const GuiRect& rect, std::string_view text, char32_t mask,
                               int maxLength, const GuiId& id) {
    return fieldImpl(rect, text, maxLength, skin_->textField, id, mask);
}

std::string Gui::passwordField(const GuiRect& rect, std::string_view text, char32_t mask,
                               int maxLength, const GuiStyle& style, const GuiId& id) {
    return fieldImpl(rect, text, maxLength, style, id, mask);
}

// Edits, draws and records a one-line field, and returns the new text. The field stores no text
// between passes, just the focus, so the caller must keep the result and pass it in again next
// time.
std::string Gui::fieldImpl(const GuiRect& rect, std::string_view text, int maxLength,
                           const GuiStyle& style, const GuiId& id, std::optional<char32_t> mask) {
    const Interaction it = interact(rect, id, CandidateKind::Field);
    // A negative maxLength means no limit, while 0 allows no text at all.
    const bool limited = maxLength >= 0;
    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    std::string value = limited ? utf16Prefix(text, limit) : sanitizeUtf8(text);
    if (limited) value = sanitizeUtf8(value);
    const bool focused = focus_.has_value() && *focus_ == it.key;
    if (focused) {
        if (backspace_ && !value.empty()) {
            // UTF-8 characters differ in length, so the walk from the front finds where the last
            // one starts. In "aé" (3 bytes) last ends at 1, and the erase leaves "a".
            std::size_t pos = 0, last = 0;
            while (pos < value.size()) {
                last = pos;
                decodeUtf8(value, pos);
            }
            value.erase(last);
        }
        // Counted after the backspace, so a deletion makes room for text typed in the same pass.
        std::size_t units = utf16Length(value);
        std::size_t pos = 0;
        while (pos < typed_.size()) {
            const char32_t cp = decodeUtf8(typed_, pos);
            if (cp < 0x20 || cp == 0x7F) continue;  // one line: no breaks, no control characters
            // The limit is in UTF-16 units. With 2 of 3 used, an emoji needing 2 does not fit and
            // ends the input, even if a shorter character follows.
            if (limited && units + utf16Units(cp) > limit) break;
            units += utf16Units(cp);
            appendUtf8(value, cp);
        }
        // Focus goes after the typed text is applied, so nothing typed before Enter in this pass
        // is lost.
        if (enter_) focus_.reset();
    }
    std::string shown;
    if (mask) {
        // One mask per UTF-16 unit, so an emoji outside the basic plane shows as two.
        const std::size_t n = utf16Length(value);
        for (std::size_t i = 0; i < n; ++i) appendUtf8(shown, *mask);
    } else {
        shown = value;
    }
    GuiStyle s = style;  // a field shows its text as typed, on one line
    s.richText = false;
    s.wordWrap = false;
    const GuiRect content = s.contentRect(rect.normalized());
    const int size = s.effectiveFontSize();
    const float w = fonts_->advance(shown, size);
    // While editing, text wider than the field scrolls so that its end stays in view.
    float shift = 0;
    // The shift completes the alignment offset so that the text's end meets the content's right
    // edge. With width 100 and text 140, left alignment shifts by -40, centre by -20 on top of its
    // own -20, and right by 0.
    if (focused && w > content.width) shift = (content.width - w) * (1 - anchorShareX(s.alignment));
    drawStyled(rect, s, nullptr, shown, false, shift);
    // focused was taken before Enter was handled, so focus_ is tested again and no caret appears
    // once editing has ended.
    if (focused && focus_.has_value()) {
        const float lineH = fonts_->lineHeight(size);
        const float x = content.x + (content.width - w) * anchorShareX(s.alignment) + shift + w;
        const float y = content.y + (content.height - lineH) * anchorShareY(s.alignment);
        // The caret, clipped to the field.
        const GuiIRect clip = *clipInForce(toPixelRect(deviceBounds(rect.normalized())));
        const GuiRect caret{x, y, 2, lineH};
        if (clip.overlaps(deviceBounds(caret))) {
            DrawCommand& cmd = drawList_.add(DrawKind::Fill);
            cmd.clipped = true;
            cmd.clip = clip;
            corners(caret, cmd.corners);
            cmd.color = s.textColor * color_ * contentColor_;
        }
    }
    // The record gets the shown text, so a password is recorded as its masks.
    recordButton(mask ? DrawnButton::Kind::PasswordField : DrawnButton::Kind::TextField, it.key, id,
                 rect, GuiContent(shown), &s);
    return value;
}

float Gui::horizontalSlider(const GuiRect& rect, float value, float min, float max,
                            const GuiId& id) {
    return horizontalSlider(rect, value, min, max, skin_->horizontalSlider,
                            skin_->horizontalSliderThumb, id);
}

float Gui::horizontalSlider(const GuiRect& rect, float value, float min, float max,
                            const GuiStyle& track, const GuiStyle& thumb, const GuiId& id) {
    const GuiRect n = rect.normalized();
    // Without a fixed width, the thumb is as wide as its horizontal padding.
    const float thumbW =
        thumb.fixedWidth > 0 ? thumb.fixedWidth : thumb.padding.left + thumb.padding.right;
    const float thumbH = thumb.fixedHeight > 0 ? thumb.fixedHeight : n.height;
    const float travel = std::max(0.f, n.width - thumbW);
    auto fraction = [&](float v) {
        // An empty range or a value that is not finite puts the thumb at the left end and avoids a
        // division by zero.
        if (max == min || !std::isfinite(v)) return 0.f;
        const float t = (v - min) / (max - min);
        return std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 0.f;
    };
    // For a track at x 0, 200 wide, with a 40-wide thumb, travel is 160, and 25 in 0 to 100 puts
    // the thumb at 40.
    float thumbX = n.x + fraction(value) * travel;

    float grab = thumbW / 2;  // a press beside the thumb brings the thumb's centre under it
    // The grab offset is worked out before interact, which stores it with the candidate. It keeps
    // the thumb from jumping when pressed off its centre.
    if (wentDown_) {
        if (auto p = toLocal(pointer_); p && p->x >= thumbX && p->x < thumbX + thumbW)
            grab = p->x - thumbX;
    }
    const Interaction it = interact(n, id, CandidateKind::Slider, grab);
    // inside is not tested, so a drag continues when the pointer leaves the track. The release
    // pass still updates the value.
    if (it.hot && (it.held || it.released) && it.local) {
        // With that track, a pointer at 130 and a grab of 10 give t = 120 / 160 = 0.75, so the
        // value becomes 75.
        const float t =
            travel > 0 ? std::clamp((it.local->x - hotGrab_ - n.x) / travel, 0.f, 1.f) : 0.f;
        value = min + t * (max - min);
        thumbX = n.x + t * travel;
    }
    drawStyled(n, track, nullptr, {}, false);
    if (thumbW > 0)
        drawStyled({thumbX, n.y + (n.height - thumbH) / 2, thumbW, thumbH}, thumb, nullptr, {},
                   false);
    // The thumb's texture is passed as content, so it is recorded ahead of the track's background,
    // which serves when the thumb has none.
    recordButton(DrawnButton::Kind::Slider, it.key, id, n, GuiContent(thumb.background), &track);
    return value;
}

}  // namespace engine
