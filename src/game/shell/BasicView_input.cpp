// The GUI pass of a view (one per frame): touch routing for the focused view, the
// background, fitting the 960 x 640 design space to the device, the transition's zoom and
// colour, drawView and the shared dialog. Also the touch bookkeeping and the back key.

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;
constexpr float kFlyDistance = 800;      // design units a UI view sinks at fly_pos_y 1
constexpr float kTapSlop = 20;           // a touch that moves further is a drag
constexpr Vector2 kZoomPivot{480, 320};  // the design centre

}  // namespace

void BasicView::onGui() {
    engine::Gui& g = gui();
    const int width = g.screenWidth();
    const int height = g.screenHeight();

    // 1. Input, focused view only, converted with the previous pass's scale.
    isFocused = viewDepth == staticDepth;
    if (isFocused) routeTouch(height);
    // 2. Skin (the GUI depth is guiDepth(): 500 - viewDepth).
    g.setSkin(guiSkin);
    // 3. Background over the whole device screen, in device pixels.
    drawBackground(width, height);
    // 4, 5. Scale and offsets.
    fitScreen(width, height);
    // 6, 7. Transform: scale, then translate; the zoom about the design centre.
    g.setScaleOffset(windowScale, frameAdjust.x, frameAdjust.y);
    if (zoom_scale != 1.0f) g.scaleAroundPivot({zoom_scale, zoom_scale}, kZoomPivot);
    // 8, 9, 10.
    g.setColor(gui_color);
    drawView();
    if (isShowDialog && isFocused) drawDialog();
}

void BasicView::routeTouch(int deviceHeight) {
    const engine::PointerInput& p = runtime().input().pointer;
    originTouchPos = {p.x, static_cast<float>(deviceHeight) - p.y};
    const Vector2 pos = adjustedScreenPos(originTouchPos);
    if (p.wentDown)
        pressed(pos);
    else if (p.wentUp)
        released(pos);
    else if (p.held)
        moved(pos);
}

void BasicView::drawBackground(int deviceWidth, int deviceHeight) {
    if (backgroundSrc.empty()) return;
    engine::Gui& g = gui();
    Texture2D tex;
    float alpha = backgroundAlpha;
    if (backgroundSrc == "black") {
        tex = uiTex("00");
    } else if (backgroundSrc == "00") {
        tex = uiTex("00");
        alpha = 0.2f;
    } else {
        tex = loadImage(backgroundSrc, image_folder);
    }
    const Color c = g.color();
    g.setColor({c.r, c.g, c.b, alpha});
    g.drawTexture({0, 0, static_cast<float>(deviceWidth), static_cast<float>(deviceHeight)}, tex,
                  engine::ScaleMode::ScaleAndCrop, false);
    g.setColor(Color::white());
}

void BasicView::fitScreen(int deviceWidth, int deviceHeight) {
    if (deviceWidth <= 0 || deviceHeight <= 0) return;  // no screen: keep the last fit
    const float w = static_cast<float>(deviceWidth);
    const float h = static_cast<float>(deviceHeight);
    const float fly = fly_pos_y * kFlyDistance;
    float s = 0;
    Vector2 offset{0, 0};
    if (deviceWidth >= 2 * deviceHeight) {
        s = h / kDesignHeight;
        if (isUIView) offset = {(w / s - kDesignWidth) / 2, fly};
        windowScale_2 = s;
    } else if (deviceWidth > (3 * deviceHeight) / 2) {
        if (isUIView) {
            s = h / kDesignHeight;
            offset = {(w / s - kDesignWidth) / 2, fly};
        } else {
            s = w / kDesignWidth;
        }
    } else {
        s = w / kDesignWidth;
        if (isUIView) offset = {0, fly + (h / s - kDesignHeight) / 2};
    }
    windowScale = s;
    frameAdjust = offset;
    fullscreenWidth = static_cast<int>(w / s) + 1;
    fullscreenHeight = static_cast<int>(h / s) + 1;
    screenHeight = static_cast<int>(h / s);
}

Vector2 BasicView::adjustedScreenPos(Vector2 pos) const {
    return {pos.x / windowScale - frameAdjust.x, pos.y / windowScale - frameAdjust.y};
}

Vector2 BasicView::reversedScreenPos(Vector2 point) const {
    return {(point.x + frameAdjust.x) * windowScale, (point.y + frameAdjust.y) * windowScale};
}

engine::GuiMatrix BasicView::scrollSpaceFromDesign() const {
    const engine::Gui& g = gui();
    // Three design points through the device into the GUI's current space give the affine map.
    const auto local = [&](Vector2 design) { return g.toLocal(reversedScreenPos(design)); };
    const auto o = local({0, 0}), ex = local({1, 0}), ey = local({0, 1});
    if (!o || !ex || !ey) return {};  // a singular transform: keep the design space
    return {ex->x - o->x, ey->x - o->x, ex->y - o->y, ey->y - o->y, o->x, o->y};
}

// ---- Touch bookkeeping --------------------------------------------------------------------

void BasicView::pressed(Vector2 pos) {
    isPressing = false;
    pressingCount = 0;
    isUp = false;
    isMove = false;
    isDown = true;
    downPos = pos;
    tapPos = pos;
    downTime = static_cast<float>(runtime().clock().seconds());
    if (!isShowDialog && isFocused && _scrollRect.contains(inScrollSpace(pos)))
        _scrollGesture = true;
    OnPress(pos);
}

void BasicView::moved(Vector2 pos) {
    if (_scrollGesture) {
        // The content follows the finger in the area's own units.
        const Vector2 from = inScrollSpace(tapPos), to = inScrollSpace(pos);
        if (_contentSize.x > _scrollRect.width) scrollPosition.x += to.x - from.x;
        if (_contentSize.y > _scrollRect.height) scrollPosition.y += to.y - from.y;
    }
    tapPos = pos;
    if (std::hypot(pos.x - downPos.x, pos.y - downPos.y) > kTapSlop) isMove = true;
    OnMove(pos);
}

void BasicView::released(Vector2 pos) {
    isDown = false;
    isUp = true;
    tapPos = {0, 0};
    if (_scrollGesture) {
        const float w = _scrollRect.width, h = _scrollRect.height;
        const float cw = _contentSize.x, ch = _contentSize.y;
        if (w < cw) scrollPosition.x = std::clamp(scrollPosition.x, w - cw, 0.0f);
        if (h < ch) scrollPosition.y = std::clamp(scrollPosition.y, h - ch, 0.0f);
        // Whole items, a half going to the even neighbour (nearbyint under the default
        // rounding mode). An axis without an item size is left where it is.
        if (_itemSize.x != 0)
            scrollPosition.x = std::nearbyint(scrollPosition.x / _itemSize.x) * _itemSize.x;
        if (_itemSize.y != 0)
            scrollPosition.y = std::nearbyint(scrollPosition.y / _itemSize.y) * _itemSize.y;
        _scrollGesture = false;
    }
    OnRelease(pos);
}

// ---- Back key -----------------------------------------------------------------------------

void BasicView::onUpdate() {
    checkKeyBack();
}

void BasicView::checkKeyBack() {
    if (!isFocused || !runtime().input().backReleased) return;
    if (isShowDialog)
        closeDialog();
    else
        OnPressKeyBack();
}

}  // namespace game
