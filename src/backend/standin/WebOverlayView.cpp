/*
 * Draws the visible web views in immediate mode, laying each page out again on every GUI pass.
 * onGui() finds the service through the runtime's Platform, turns a view's margins into a panel,
 * then stacks title, paragraphs and links downwards from the scroll offset. The offset is
 * corrected after drawing, once the content's height is known, so a drag shows on the next pass. A
 * pressed link goes to the view's follow().
 */
#include "backend/standin/WebOverlayView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/gui/TextLayout.h"
#include "engine/platform/Platform.h"

namespace backend {

ENGINE_OPS(WebOverlayView) {}

engine::GuiRect WebOverlayView::panelRect(const engine::WebViewMargins& m, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Keeps 64 pixels free for the panel: on a 960 wide screen a left margin of 950 gives x = 896,
    // and the width below then comes out as 64.
    const float x = std::clamp(static_cast<float>(m.left), 0.0f, std::max(0.0f, fw - 64));
    const float y = std::clamp(static_cast<float>(m.top), 0.0f, std::max(0.0f, fh - 64));
    const float width = std::max(64.0f, fw - x - static_cast<float>(std::max(0, m.right)));
    const float height = std::max(64.0f, fh - y - static_cast<float>(std::max(0, m.bottom)));
    return {x, y, width, height};
}

StandinWebViewService* WebOverlayView::service() const {
    auto* p = runtime().services().find<engine::Platform>();
    // The cast gives null when the platform holds another kind of web-view service, as it does
    // headless, and onGui() then draws nothing.
    return p != nullptr ? dynamic_cast<StandinWebViewService*>(p->webViews.get()) : nullptr;
}

void WebOverlayView::onGui() {
    StandinWebViewService* web = service();
    engine::Gui* gui = engine::Gui::find(runtime());
    if (web == nullptr || gui == nullptr) {
        scroll_.clear();
        return;
    }
    // Keys of views that are gone are compared and not followed; dropping them keeps a new view at
    // a reused address from inheriting an old offset.
    std::erase_if(scroll_, [&](const auto& kv) {
        return std::find(web->views().begin(), web->views().end(), kv.first) == web->views().end();
    });
    const auto& in = runtime().input();
    const int w = gui->screenWidth(), h = gui->screenHeight();
    // Scales from a 960 by 640 layout by the tighter side: 1920 by 1080 gives min(2, 1.6875) =
    // 1.6875, and text at 100 percent zoom is then 37 pixels.
    const float design = std::min(static_cast<float>(w) / 960.0f, static_cast<float>(h) / 640.0f);

    for (StandinWebView* view : web->views()) {
        if (!view->visible()) continue;
        const engine::GuiRect panel = panelRect(view->margins(), w, h);
        const float zoom = static_cast<float>(std::clamp(view->textZoom(), 50, 300)) / 100.0f;
        const int size = std::max(10, static_cast<int>(std::lround(22 * design * zoom)));
        engine::GuiStyle text = gui->skin().label;
        text.fontSize = size;
        text.wordWrap = true;
        text.alignment = engine::TextAnchor::UpperLeft;
        text.textColor = {0.1f, 0.1f, 0.1f, 1};
        text.background = nullptr;
        engine::GuiStyle link = text;
        link.textColor = {0.1f, 0.25f, 0.8f, 1};
        engine::GuiStyle title = text;
        title.fontSize = size * 3 / 2;

        gui->fillRect(panel, {0.97f, 0.97f, 0.95f, 1});
        float& offset = scroll_[view];
        const float pad = 16 * design;
        const float inner = panel.width - 2 * pad;
        gui->beginGroup(panel);
        float y = pad - offset;
        engine::TextLayout layout;
        // Measures the text at the panel's inner width, returns its rectangle and moves y past it,
        // so blocks must be requested in reading order, once each.
        auto block = [&](const std::string& s, const engine::GuiStyle& st) {
            layout.layout(s, false, gui->fonts(), st.effectiveFontSize(), inner);
            const engine::GuiRect r{pad, y, inner, layout.height()};
            y += layout.height() + pad / 2;
            return r;
        };
        if (!view->page()) {
            if (view->loading()) gui->label(block("Loading...", text), "Loading...", text);
        } else {
            const PageText& page = *view->page();
            if (!page.title.empty()) gui->label(block(page.title, title), page.title, title);
            for (const auto& p : page.paragraphs) gui->label(block(p, text), p, text);
            for (std::size_t i = 0; i < page.links.size(); ++i) {
                const engine::GuiRect r = block(page.links[i].text, link);
                if (gui->button(r, engine::GuiContent(page.links[i].text), link,
                                engine::GuiId("web-link-" + std::to_string(i)))) {
                    view->follow(i);
                    break;  // the page may be gone now
                }
            }
        }
        // y started at pad - offset, so adding offset back gives a height that does not depend on
        // scrolling.
        const float content = y + offset + pad;
        gui->endGroup();

        // A drag that holds inside the panel scrolls it; a new press there stays there.
        const engine::GuiVec2 at{in.pointer.x, static_cast<float>(h) - in.pointer.y};
        if (panel.contains(at)) {
            if (in.pointer.held && !in.pointer.wentDown) offset += in.pointer.dy;
            // Comes after the links, so their buttons have seen the press before it is taken.
            if (in.pointer.wentDown) gui->useTouch();
        }
        // With content 532 high in a panel of 400 the offset stays within 0 to 132; a shorter page
        // pulls it back here.
        offset = std::clamp(offset, 0.0f, std::max(0.0f, content - panel.height));
    }
}

}  // namespace backend
