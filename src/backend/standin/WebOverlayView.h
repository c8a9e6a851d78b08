#pragma once
// Draws the visible web views of StandinWebViewService through the engine GUI, each in
// the screen less its margins: the page's title, its text and its links (a tap on a link
// follows it), scrolled by dragging. Taps inside the panel stay there, as a native web view
// keeps them; taps outside reach the game (which closes the view on them). Below the house
// adverts, above every view of the game.

#include <map>

#include "backend/standin/StandinWebView.h"
#include "engine/core/Behaviour.h"
#include "engine/gui/GuiTypes.h"

namespace backend {

class WebOverlayView final : public engine::Behaviour {
    ENGINE_BEHAVIOUR(WebOverlayView, engine::Behaviour)

    static constexpr int kGuiDepth = -1'000'000;

    int guiDepth() const override { return kGuiDepth; }
    bool hasGuiPass() const override { return true; }

    // The panel of a view on a screen of that size: the screen less the margins, at least
    // 64 pixels each way.
    static engine::GuiRect panelRect(const engine::WebViewMargins& m, int screenWidth,
                                     int screenHeight);

protected:
    void onGui() override;

private:
    StandinWebViewService* service() const;
    std::map<const StandinWebView*, float> scroll_;  // pixels scrolled, per view
};

}  // namespace backend
