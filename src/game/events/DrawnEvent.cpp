#include "game/events/DrawnEvent.h"

#include "game/players/Char.h"

namespace game {

ENGINE_OPS(DrawnEvent) {}

BackGroundView* DrawnEvent::board() {
    return play() != nullptr ? play()->board() : nullptr;
}

Char* DrawnEvent::seat(int charId) {
    return play() != nullptr ? play()->getIdChar(charId) : nullptr;
}

Char* DrawnEvent::currentSeat() {
    return play() != nullptr ? play()->getCurrChar() : nullptr;
}

void DrawnEvent::sound(const std::string& name) {
    if (play() != nullptr) play()->playSound(name);
}

bool DrawnEvent::drawAtlasElement(const engine::AtlasPtr& atlas, const std::string& element,
                                  float x, float y, TextAnchor anchor, Color tint) {
    const engine::AtlasElement* e = atlas ? atlas->find(element) : nullptr;
    if (e == nullptr) return false;
    if (!atlas->texture()) return true;
    const auto tw = static_cast<float>(atlas->textureWidth());
    const auto th = static_cast<float>(atlas->textureHeight());
    if (tw <= 0 || th <= 0) return true;
    // Texture coordinates with v counting up from the bottom.
    const Rect coords{static_cast<float>(e->x) / tw, (th - static_cast<float>(e->y + e->h)) / th,
                      static_cast<float>(e->w) / tw, static_cast<float>(e->h) / th};
    const Vector2 size{static_cast<float>(e->w), static_cast<float>(e->h)};
    drawRectImage(x, y, atlas->texture(), coords, size, 0, 1, anchor, tint);
    return true;
}

void DrawnEvent::onAwake() {
    defaultTransition = Transition::None;
}

void DrawnEvent::OnDisable() {
    running_ = false;
}

}  // namespace game
