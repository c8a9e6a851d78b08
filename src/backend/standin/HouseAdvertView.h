#pragma once
// Draws the house adverts of HouseAdService through the engine GUI, above every view of
// the game (the smallest GUI depth, so it also has first claim on the pointer):
//   - a full-screen card of the game with a countdown, then a close mark (closeRect) that
//     a tap or the back key uses once the card may close; the card takes every other tap
//     and the back key, so nothing reaches the game beneath it;
//   - on a rewarded card, the time left to the reward, then that it was granted;
//   - the banner, a 300x250 card (in 960x640 design units) at the top centre.
// It finds its service on the runtime's engine::Platform each frame and draws nothing
// when the adverts there are not house adverts or no GUI is attached.

#include "backend/standin/HouseAdService.h"
#include "engine/core/Behaviour.h"
#include "engine/gui/GuiTypes.h"

namespace backend {

class HouseAdvertView final : public engine::Behaviour {
    ENGINE_BEHAVIOUR(HouseAdvertView, engine::Behaviour)

    static constexpr int kGuiDepth = -1'000'001;  // above the web overlay and every view

    int guiDepth() const override { return kGuiDepth; }
    bool hasGuiPass() const override { return true; }

    // Device-pixel rectangles of a screen of that size.
    static engine::GuiRect cardRect(int screenWidth, int screenHeight);
    static engine::GuiRect closeRect(int screenWidth, int screenHeight);
    static engine::GuiRect bannerRect(int screenWidth, int screenHeight);

protected:
    void onUpdate() override;
    void onGui() override;

private:
    HouseAdService* service() const;
};

}  // namespace backend
