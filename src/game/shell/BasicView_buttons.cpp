// Buttons: every image button goes through one core that decides whether it may fire at all
// (dialog, focus, lock, a running exit, enabled, a drag past 20 units), picks its tint and
// lets the GUI's hot-control rule decide the click.

#include "game/shell/BasicView.h"

namespace game {

namespace {

// A colour counts as white when its squared distance from (1, 1, 1, 1) is below 1e-10.
bool isWhite(Color c) {
    const float dr = c.r - 1, dg = c.g - 1, db = c.b - 1, da = c.a - 1;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void BasicView::drawTinted(const Rect& rect, const Texture2D& tex, Color tint) {
    engine::Gui& g = gui();
    g.setColor(tint);
    drawImage(rect, tex);
    g.setColor(Color::white());  // buttons leave the tint white, not as it was
}

bool BasicView::Button(const Rect& rect, const Texture2D& tex, const Texture2D& texhl, Color alpha,
                       bool enabled) {
    const bool white = isWhite(alpha);
    const auto plainLook = [&] {  // the image as it is, or under a tint other than white
        if (white)
            drawImage(rect, tex);
        else
            drawTinted(rect, tex, alpha);
    };
    // 1. Inert: drawn only, and not a control, so it takes no press from another button.
    if (isShowDialog || !isFocused || lockButton || isAnimating) {
        if (white && enabled)
            drawImage(rect, tex);
        else
            drawTinted(rect, tex, white ? buttonDisabledColor : alpha);
        return false;
    }
    // 2. Disabled.
    if (!enabled) {
        drawTinted(rect, tex, buttonDisabledColor);
        return false;
    }
    // 3. A drag past 20 units never clicks, even back over the button.
    if (isMove) {
        plainLook();
        return false;
    }
    // 4. The click: a press that began inside released inside.
    engine::Gui& g = gui();
    const bool clicked = g.invisibleButton(rect);
    // 5. The pressed look, while the pointer is held over the button.
    bool pressedLook = false;
    if (isDown) {
        const auto local = g.toLocal(originTouchPos);
        pressedLook = local && rect.contains(*local);
    }
    if (pressedLook) {
        isPressing = true;
        if (!texhl) {
            drawTinted(rect, tex, buttonHighLightColor);
            return clicked;
        }
    }
    // 6. Unpressed look (a highlight texture only turns the pressed tint off).
    plainLook();
    return clicked;
}

bool BasicView::Button(float x, float y, const ImageSource& src, TextAnchor anchor, bool enabled) {
    const Texture2D tex = resolve(src);
    return Button(getRect(x, y, tex, anchor), tex, nullptr, Color::white(), enabled);
}

bool BasicView::Button(float x, float y, const ImageSource& src) {
    return Button(x, y, src, TextAnchor::UpperLeft, true);
}

bool BasicView::Button(float x, float y, const ImageSource& src, bool enabled) {
    return Button(x, y, src, TextAnchor::UpperLeft, enabled);
}

bool BasicView::Button(float x, float y, const ImageSource& src, TextAnchor anchor) {
    return Button(x, y, src, anchor, true);
}

bool BasicView::Button(Vector2 pos, const ImageSource& src) {
    return Button(pos.x, pos.y, src, TextAnchor::UpperLeft, true);
}

bool BasicView::Button(Vector2 pos, const ImageSource& src, TextAnchor anchor) {
    return Button(pos.x, pos.y, src, anchor, true);
}

bool BasicView::Button(Vector2 pos, const ImageSource& src, TextAnchor anchor, bool enabled) {
    return Button(pos.x, pos.y, src, anchor, enabled);
}

bool BasicView::Button(float x, float y, const ImageSource& src, const ImageSource& srchighlight,
                       TextAnchor anchor, bool enabled) {
    const Texture2D tex = resolve(src);
    const Texture2D hl = resolve(srchighlight);
    return Button(getRect(x, y, tex, anchor), tex, hl, Color::white(), enabled);
}

bool BasicView::Button(float x, float y, const ImageSource& src, const ImageSource& srchighlight) {
    return Button(x, y, src, srchighlight, TextAnchor::UpperLeft, true);
}

bool BasicView::Button(float x, float y, const ImageSource& src, const char* srchighlight) {
    return Button(x, y, src, ImageSource(srchighlight), TextAnchor::UpperLeft, true);
}

bool BasicView::Button(float x, float y, const ImageSource& src, TextAnchor anchor, float scale,
                       float angle, Color alpha, bool enabled) {
    (void)angle;  // the design's callers all pass 0; it never turned the button
    const Texture2D tex = resolve(src);
    if (!tex) return false;  // a scaled button needs its image
    const Rect rect = getRect(Rect{x, y, static_cast<float>(tex->width()) * scale,
                                   static_cast<float>(tex->height()) * scale},
                              anchor);
    return Button(rect, tex, nullptr, alpha, enabled);
}

bool BasicView::Button(const Rect& rect, const Texture2D& tex, bool enabled) {
    return Button(rect, tex, nullptr, Color::white(), enabled);
}

bool BasicView::Button(const Rect& rect, const Texture2D& tex, const Texture2D& texhl,
                       bool enabled) {
    return Button(rect, tex, texhl, Color::white(), enabled);
}

bool BasicView::Button(const Rect& rect) {
    return Button(rect, nullptr, nullptr, Color::white(), true);
}

bool BasicView::RepeatButton(float x, float y, const ImageSource& src, TextAnchor anchor) {
    const Texture2D tex = resolve(src);
    const Rect rect = getRect(x, y, tex, anchor);
    if (!isShowDialog && isFocused) {
        engine::Gui& g = gui();
        return g.repeatButton(rect, tex ? engine::GuiContent(tex) : engine::GuiContent(),
                              g.skin().button);
    }
    drawImage(rect, tex);
    return false;
}

}  // namespace game
