/*
 * Draws the cards whose state HouseAdService holds, and hands the player's wish to close back to
 * it. onUpdate takes the back key while a card shows; onGui draws the banner or the card and
 * passes a tap on the close mark to requestClose. Both look the service up afresh and no advert
 * state is kept here, so the timing comes from the service through canClose and cardSeconds.
 */
#include "backend/standin/HouseAdvertView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"

namespace backend {

ENGINE_OPS(HouseAdvertView) {}

namespace {

// Device pixels per design unit: the smaller ratio wins, so a 960x640 layout fits both ways. A
// 1920x1080 screen gives min(2, 1.6875) = 1.6875.
float designScale(int w, int h) {
    return std::min(static_cast<float>(w) / 960.0f, static_cast<float>(h) / 640.0f);
}

engine::GuiStyle textStyle(const engine::Gui& gui, float size, engine::GuiColor colour) {
    engine::GuiStyle s = gui.skin().label;
    s.fontSize = std::max(8, static_cast<int>(std::lround(size)));
    s.alignment = engine::TextAnchor::MiddleCenter;
    s.wordWrap = true;
    s.textColor = colour;
    s.background = nullptr;
    return s;
}

}  // namespace

engine::GuiRect HouseAdvertView::cardRect(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {fw * 0.1f, fh * 0.1f, fw * 0.8f, fh * 0.8f};
}

// At 1920x1080 the card ends at x 1728 and the side is 64 * 1.6875 = 108, so the mark starts at x
// 1612, y 116. The 8 pixel inset is not scaled.
engine::GuiRect HouseAdvertView::closeRect(int w, int h) {
    const engine::GuiRect c = cardRect(w, h);
    const float side = 64.0f * designScale(w, h);
    return {c.xMax() - side - 8, c.y + 8, side, side};
}

engine::GuiRect HouseAdvertView::bannerRect(int w, int h) {
    const float s = designScale(w, h);
    return {(static_cast<float>(w) - 300 * s) / 2, 0, 300 * s, 250 * s};
}

// dynamic_cast gives null for an empty pointer as well as for another kind of advert service, so
// callers need just one null test.
HouseAdService* HouseAdvertView::service() const {
    auto* p = runtime().services().find<engine::Platform>();
    return p != nullptr ? dynamic_cast<HouseAdService*>(p->adverts.get()) : nullptr;
}

void HouseAdvertView::onUpdate() {
    HouseAdService* ads = service();
    auto& in = runtime().input();
    if (ads == nullptr || !ads->showing() || !in.backReleased) return;
    // The result is ignored: a card too young to close still swallows the key.
    ads->requestClose();
    in.backReleased = false;  // the card took the back key; the game must not see it
}

void HouseAdvertView::onGui() {
    HouseAdService* ads = service();
    engine::Gui* gui = engine::Gui::find(runtime());
    if (ads == nullptr || gui == nullptr) return;
    const int w = gui->screenWidth(), h = gui->screenHeight();
    const float s = designScale(w, h);

    // The banner gives way to a full-screen card and is drawn again once that has gone, if the
    // service still has it shown.
    if (ads->bannerShown() && !ads->showing()) {
        const engine::GuiRect b = bannerRect(w, h);
        gui->fillRect(b, {0.12f, 0.30f, 0.55f, 1});
        gui->label(b, "Dalbrix", textStyle(*gui, 40 * s, engine::GuiColor::white()));
        gui->invisibleButton(b, engine::GuiId("house-banner"));  // taps on it stop here
    }
    if (!ads->showing()) return;

    const auto& card = *ads->card();
    const bool rewarded = card.format == engine::AdFormat::RewardedVideo;
    gui->fillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, 0, 0.8f});
    const engine::GuiRect c = cardRect(w, h);
    gui->fillRect(c, {0.96f, 0.78f, 0.25f, 1});
    gui->label({c.x, c.y + c.height * 0.15f, c.width, c.height * 0.3f}, "Dalbrix",
               textStyle(*gui, 72 * s, {0.35f, 0.12f, 0.05f, 1}));
    gui->label({c.x, c.y + c.height * 0.45f, c.width, c.height * 0.15f},
               "Buy the land. Build the town. Own the board.",
               textStyle(*gui, 28 * s, {0.25f, 0.1f, 0.05f, 1}));

    const double shown = ads->cardSeconds();
    // With 3.2 s shown and the mark at 5, ceil(1.8) gives "2 s".
    auto secondsTo = [shown](double mark) {  // whole seconds left, rounded up: "3 s"
        return std::to_string(static_cast<int>(std::ceil(mark - shown))) + " s";
    };
    std::string note;
    // A rewarded card counts to 5 s although its close mark appears at 3 s, so for two seconds the
    // player can close it and lose the reward.
    if (rewarded) {
        note = card.rewarded ? "Reward granted"
                             : "Your reward in " + secondsTo(HouseAdService::kRewardAfter);
    } else if (!ads->canClose()) {
        note = "You can close this in " + secondsTo(HouseAdService::kClosableAfter);
    }
    if (!note.empty())
        gui->label({c.x, c.y + c.height * 0.7f, c.width, c.height * 0.15f}, note,
                   textStyle(*gui, 24 * s, {0.25f, 0.1f, 0.05f, 1}));

    if (ads->canClose()) {
        engine::GuiStyle mark = textStyle(*gui, 40 * s, engine::GuiColor::white());
        const engine::GuiRect x = closeRect(w, h);
        gui->fillRect(x, {0.2f, 0.2f, 0.2f, 0.9f});
        if (gui->button(x, engine::GuiContent("X"), mark, engine::GuiId("house-advert-close")))
            ads->requestClose();
    }
    // Every other tap stops at the card. Before the close mark shows, this also drops a
    // press that began on the game beneath; afterwards only a new press is taken, so that
    // the close mark, once it holds the press, keeps it until the release.
    if (!ads->canClose() || runtime().input().pointer.wentDown) gui->useTouch();
}

}  // namespace backend
