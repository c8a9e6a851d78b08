/*
 * Gives board events null-tolerant access to the controller, seats and clips, and owns the sprites
 * they create. makeSprite() records each new sprite and its board, and exitView() or onDestroy()
 * hands the recorded sprites to dropSprite().
 */
#include "game/events/BoardEvent.h"

#include "engine/core/Log.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/myUIScrollView.h"
#include "game/players/Char.h"

namespace game {

ENGINE_OPS(BoardEvent) {}

BackGroundView* BoardEvent::board() {
    return play() != nullptr ? play()->board() : nullptr;
}

Char* BoardEvent::seat(int charId) {
    return play() != nullptr ? play()->getIdChar(charId) : nullptr;
}

Char* BoardEvent::currentSeat() {
    return play() != nullptr ? play()->getCurrChar() : nullptr;
}

void BoardEvent::sound(const std::string& name) {
    if (play() != nullptr) play()->playSound(name);
}

float BoardEvent::clipLength(const engine::GameObject* sprite) {
    const engine::ClipPlayer* clips = sprite ? sprite->getComponent<engine::ClipPlayer>() : nullptr;
    return clips ? clips->length() : 0.0f;
}

void BoardEvent::playClip(engine::GameObject* sprite) {
    if (auto* clips = sprite ? sprite->getComponent<engine::ClipPlayer>() : nullptr) clips->play();
}

void BoardEvent::playClip(engine::GameObject* sprite, std::string_view name) {
    auto* clips = sprite ? sprite->getComponent<engine::ClipPlayer>() : nullptr;
    // The sprite can be used here without a check, because clips is non-null only when the sprite
    // is.
    if (clips != nullptr && !clips->play(name))
        engine::logWarning(sprite->name() + ": no clip " + std::string(name));
}

void BoardEvent::stopClip(engine::GameObject* sprite) {
    if (auto* clips = sprite ? sprite->getComponent<engine::ClipPlayer>() : nullptr) clips->stop();
}

void BoardEvent::stopTweens(engine::GameObject* sprite) {
    if (sprite != nullptr) engine::Tween::stopAll(*sprite);
}

engine::GameObject* BoardEvent::makeSprite(const std::string& name, engine::GameObject* parent) {
    BackGroundView* bg = board();
    if (bg == nullptr) {
        engine::logWarning(std::string(className()) + ": no board for the sprite " + name);
        return nullptr;
    }
    engine::GameObject* sprite = bg->makeTemplate(name, parent);
    if (sprite == nullptr) return nullptr;
    spriteBoard_ = bg;
    sprite->setName(name);
    sprites_.emplace_back(sprite);
    return sprite;
}

// Leaves the entry in sprites_, since the callers loop over that list and clear it afterwards. A
// sprite that is already gone arrives as null and is skipped.
void BoardEvent::dropSprite(engine::GameObject* sprite) {
    if (sprite == nullptr) return;
    stopClip(sprite);
    stopTweens(sprite);
    BackGroundView* bg = spriteBoard();
    engine::SpriteRenderer* s = getSprite(*sprite);
    // The two ways of destroying exclude each other, so a sprite held by the container is not
    // destroyed twice.
    if (bg != nullptr && bg->imgBG && s != nullptr && bg->imgBG->contain(*s))
        bg->imgBG->removeChild(*s);  // the container destroys it
    else
        sprite->destroy();
}

void BoardEvent::exitView() {
    running_ = false;
    // Pending steps are cancelled before the sprites go, so a later step cannot work on destroyed
    // ones.
    cancelPending();
    for (const engine::ObjectRef& s : sprites_) dropSprite(s.get());
    sprites_.clear();
    destroy();
}

void BoardEvent::onDestroy() {
    running_ = false;
    // Covers an event destroyed without exitView(); after exitView() the list is empty and nothing
    // happens.
    for (const engine::ObjectRef& s : sprites_) dropSprite(s.get());
    sprites_.clear();
}

}  // namespace game
