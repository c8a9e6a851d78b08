/*
 * Shows one stock's figures beside a chart of its price history, which is drawn pixel by pixel
 * into a canvas in memory. create() finds or adds the single view and init() binds the stock;
 * initChart() then works out the scale, has drawChart() plot the curve, and places the high and
 * low labels from the positions found on the way. That order matters, because plotting needs the
 * scale and the labels need the plot. The canvas is static and outlives the view, while the
 * texture is made anew for each opening. drawView() only shows what was prepared and reads the
 * current figures from the stock.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/data/InvestorData.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/StockViews.h"

namespace game {

StockInfoView* StockInfoView::_StockInfoView = nullptr;
int StockInfoView::text_width = 132;
int StockInfoView::text_height = 40;
Rect StockInfoView::chartFrame{80, 240, 530, 350};
std::shared_ptr<engine::Image> StockInfoView::canvas;

namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.StockInfoView", [] {
        // Repeats the starting values of the definitions above; a change to one has to be made in
        // the other as well.
        StockInfoView::_StockInfoView = nullptr;
        StockInfoView::text_width = 132;
        StockInfoView::text_height = 40;
        StockInfoView::chartFrame = Rect{80, 240, 530, 350};
        StockInfoView::canvas.reset();
    });
    return true;
}();

constexpr int kW = StockInfoView::kChartWidth;
constexpr int kH = StockInfoView::kChartHeight;

// Rounds to the nearest byte and clamps: 0.5 gives 127.5 and so 128, and 1.2 gives 255. The bounds
// are long to match the type lround returns.
std::uint8_t channel(float c) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(c * 255.0f), 0L, 255L));
}

}  // namespace

ENGINE_OPS(StockInfoView) {}

void StockInfoView::create(StockData& which) {
    if (_StockInfoView == nullptr) {
        engine::GameObject* object = playObject();
        if (object == nullptr) return;
        object->addComponent<StockInfoView>();
    }
    if (_StockInfoView != nullptr) _StockInfoView->init(which);
}

void StockInfoView::onAwake() {
    (void)kInstanceReset;
    image_folder = "stock";
    backgroundSrc = "stock_bg";
    defaultTransition = Transition::Zoom;
    _StockInfoView = this;
}

// Keeps the address of the stock, not a copy, so the stock must outlive the view. The owned number
// is read once here, and is 0 when there is no market or no current account.
void StockInfoView::init(StockData& which) {
    stock = &which;
    initChart();
    const StockSystem* market = StockSystem::staticSystem.get();
    ownNum = market != nullptr && market->me != nullptr
                 ? market->me->getOwnedNumWithStockId(which.stockId)
                 : 0;
    setEnabled(true);
}

void StockInfoView::initChart() {
    prices = stock != nullptr ? stock->prices : std::vector<int>{};
    // The step between points is the chart's width shared out among the prices, at most 10: 100
    // prices give 529 / 100 = 5.29, while 20 prices are held to 10 and fill only the left 200
    // pixels.
    const std::size_t n = prices.size();
    // A fifth of headroom above the high: a high of 1000 gives a top of 1200, so dy is 350 / 1200
    // and the high sits about 292 pixels up.
    top = stock != nullptr ? static_cast<float>(stock->high) * 1.2f : 0.0f;
    bottom = 0;
    // An empty history draws nothing; a range of 0 (no high) keeps every point on the base.
    dx = n > 0 ? std::min((static_cast<float>(kW) - unitWidth) / static_cast<float>(n), 10.0f)
               : 0.0f;
    dy = top - bottom > 0 ? static_cast<float>(kH) / (top - bottom) : 0.0f;

    if (!canvas) {
        canvas = std::make_shared<engine::Image>();
        canvas->width = kW;
        canvas->height = kH;
    }
    // Wipes the canvas to fully transparent; the curve of the stock shown before would otherwise
    // stay under the new one.
    canvas->rgba.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    drawChart();

    const float highValue = stock != nullptr ? static_cast<float>(stock->high) : 0.0f;
    const float lowValue = stock != nullptr ? static_cast<float>(stock->low) : 0.0f;
    // The furthest right a label's left edge may go, 530 - 132 = 398 by default, so that a label
    // for the last point stays inside the chart. The 66 below is half the default label width and
    // centres the label on its point.
    const float span = static_cast<float>(kW - text_width);
    // Has to follow drawChart, which uses posA as the previous point of the curve. Screen y grows
    // downwards, so the height is subtracted from the frame's bottom edge, and text_height lifts
    // the label above the point.
    posA = {chartFrame.x + std::clamp(dx * static_cast<float>(highPos) - 66.0f, 0.0f, span),
            chartFrame.y + chartFrame.height - (highValue - bottom) * dy -
                static_cast<float>(text_height)};
    // The low's label hangs below its point, so no text height is taken off.
    posB = {chartFrame.x + std::clamp(dx * static_cast<float>(lowPos) - 66.0f, 0.0f, span),
            chartFrame.y + chartFrame.height - (lowValue - bottom) * dy};
}

// Plots the prices from left to right and notes where the extremes lie. The comparisons are
// strict, so the first of equal prices counts: 5, 9, 9 gives highPos 1. An empty history leaves
// both positions at 0.
void StockInfoView::drawChart() {
    highPrice = 0;
    lowPrice = 100000000;
    highPos = 0;
    lowPos = 0;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const int p = prices[i];
        const int index = static_cast<int>(i);
        if (p > highPrice) {
            highPrice = p;
            highPos = index;
        }
        if (p < lowPrice) {
            lowPrice = p;
            lowPos = index;
        }
        const Vector2 point{dx * static_cast<float>(index) + unitWidth,
                            (static_cast<float>(p) - bottom) * dy};
        // The first price has no predecessor, so a history of a single price draws no line.
        if (i > 0) drawStockLine(posA, point);
        posA = point;
    }
    // A new texture per opening: the engine uploads each texture once.
    chartTexture = std::make_shared<engine::Texture>(
        "stock/chart", std::make_shared<const engine::Image>(*canvas));
}

void StockInfoView::setPixel(int x, int y) {
    if (!canvas || x < 0 || y < 0 || x >= kW || y >= kH) return;
    const int row = kH - 1 - y;  // the canvas's rows run from the top
    // Four bytes per pixel, row by row: x 0, y 0 is the start of the bottom row, 349 * 530 * 4 =
    // 739880.
    const std::size_t at = (static_cast<std::size_t>(row) * kW + static_cast<std::size_t>(x)) * 4;
    canvas->rgba[at] = channel(chartLineColor.r);
    canvas->rgba[at + 1] = channel(chartLineColor.g);
    canvas->rgba[at + 2] = channel(chartLineColor.b);
    canvas->rgba[at + 3] = channel(chartLineColor.a);
}

// Turns y over in the same way as setPixel, so both agree on what a coordinate means.
std::uint32_t StockInfoView::pixelAt(int x, int y) const {
    if (!canvas || x < 0 || y < 0 || x >= kW || y >= kH) return 0;
    return canvas->pixel(x, kH - 1 - y);
}

// Sweeps the segment twice, since one sweep leaves gaps: from (1, 10) to (11, 60) the slope is 5,
// and the sweep along x sets only 3 pixels of every 5 in height. The x sweep expects a to lie left
// of b, as drawChart passes them.
void StockInfoView::drawStockLine(Vector2 a, Vector2 b) {
    // Along x: one step per column, the segment's slope per step.
    const float slopeY = b.x != a.x ? (b.y - a.y) / (b.x - a.x) : 0.0f;
    float y = a.y;
    for (float x = a.x; x <= b.x; x += 1.0f) {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        setPixel(px, py);
        setPixel(px, py + 1);
        setPixel(px, py - 1);
        y += slopeY;
    }
    // Along y, from the lower end up: fills what a steep segment left broken.
    const Vector2 lo = a.y <= b.y ? a : b;
    const Vector2 hi = a.y <= b.y ? b : a;
    // A level segment has no height to divide by; the slope stays 0 and the sweep runs for a
    // single row.
    const float slopeX = hi.y != lo.y ? (hi.x - lo.x) / (hi.y - lo.y) : 0.0f;
    float x = lo.x;
    // Above the canvas nothing is drawn, so the sweep stops there.
    for (float yy = lo.y; yy <= hi.y && yy <= static_cast<float>(kH + 1); yy += 1.0f) {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(yy);
        setPixel(px, py);
        setPixel(px + 1, py);
        setPixel(px - 1, py);
        x += slopeX;
    }
}

void StockInfoView::OnPressKeyBack() {
    playSound("Effect 00003");
    exitView();
}

// The component goes once it is hidden, so each opening starts from fresh members. If destruction
// is already under way there is nothing left to ask for.
void StockInfoView::OnDisable() {
    if (destroyRequested()) return;
    destroy();
}

void StockInfoView::OnDestroy() {
    // Clears the pointer only if it still names this view, so a successor would keep its own.
    if (_StockInfoView == this) _StockInfoView = nullptr;
    BasicView::OnDestroy();
}

void StockInfoView::drawView() {
    if (stock == nullptr) return;
    drawImage(0, 3, "stock_w2");
    if (Button(766, 484, "stock_back")) {
        OnPressKeyBack();
        // The view is on its way out, so the rest of the pass is skipped.
        return;
    }
    ShadowLabel(Rect{0, 27, 960, 50}, stock->stockName, TextAnchor::MiddleCenter);
    stockState = stock->getState();
    const StockState day = static_cast<StockState>(stockState);
    const float w = static_cast<float>(text_width);
    const float h = static_cast<float>(text_height);
    const auto box = [&](float x, float y) { return Rect{x, y, w, h}; };
    StockLabel(box(186, 100), "0");
    StockLabel(box(482, 100), stock->formattedPrice(), day);
    StockLabel(box(482, 162), stock->formattedChange(), day);
    StockLabel(box(800, 100), Game::numberCommaFormat(stock->amount));
    StockLabel(box(800, 162), stock->formattedWeekAvg());
    StockLabel(box(800, 246), stock->formattedHigh());
    StockLabel(box(800, 310), stock->formattedLow());
    StockLabel(box(800, 374), Game::numberCommaFormat(ownNum));

    // The default frame has the canvas's own size, 530 by 350, so the curve is shown unscaled and
    // the label places match it.
    if (chartTexture) drawImage(chartFrame, chartTexture);
    Label(Rect{posA.x, posA.y, w, h}, stock->formattedHigh(), Color::white(),
          TextAnchor::MiddleCenter);
    // When high and low come out equal after the division, the low's label is left out and one
    // label serves for both.
    if (stock->high / StockData::DIVISOR != stock->low / StockData::DIVISOR)
        Label(Rect{posB.x, posB.y, w, h}, stock->formattedLow(), Color::white(),
              TextAnchor::MiddleCenter);
}

}  // namespace game
