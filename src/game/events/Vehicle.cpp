/*
 * Moves one vehicle sprite through two drives, the first to the seat's piece and the second to the
 * piece's new place. Subclasses supply the taking of the seat, the square and the end step, while
 * the steps here keep only charId and the sprite between them. Steps one to four book their
 * successor even when the sprite, seat or board is missing, and the fifth calls the subclass's
 * scheduleEnd.
 */
#include "game/events/Vehicle.h"

#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/myUIScrollView.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

ENGINE_OPS(Vehicle) {
    ops.add("animation1", &Vehicle::animation1);
    ops.add("animation2", &Vehicle::animation2);
    ops.add("animation3", &Vehicle::animation3);
    ops.add("animation4", &Vehicle::animation4);
    ops.add("animation5", &Vehicle::animation5);
}

void Vehicle::start(int id, const std::string& templ, const std::string& effect) {
    charId = id;
    sprite = makeSprite(templ);
    if (sprite) sprite->localPosition = piecePosition();
    sound(effect);
}

engine::Vec3 Vehicle::piecePosition() const {
    const Char* s = seat(charId);
    const engine::GameObject* piece = s ? s->piece() : nullptr;
    // Without a seat or piece the vehicle falls back to the origin, still at depth 1.
    if (piece == nullptr) return {0, 0, 1};
    return {piece->localPosition.x, piece->localPosition.y, 1};
}

float Vehicle::offLeftRight() const {
    BackGroundView* bg = board();
    const engine::Camera* cam = bg ? bg->camera() : nullptr;
    // Integer division drops an odd pixel: a 961 wide screen gives 480, and a sprite 120 wide
    // makes the offset 600.
    const int half = (cam ? cam->screenWidth() : 960) / 2;
    const engine::SpriteRenderer* s = sprite ? getSprite(*sprite) : nullptr;
    return static_cast<float>(half) + (s ? s->width() : 0.0f);
}

void Vehicle::animation1() {
    Char* s = seat(charId);
    if (s != nullptr && board() != nullptr) board()->moveScreenToPoint(s->currPos);
    if (sprite) {
        playClip(sprite.get());
        stopTweens(sprite.get());
        // The sprite already stands at its goal, so only the start is computed: with the goal at x
        // 300 and an offset of 600 it drives from -300 to 300.
        engine::Vec3 from = sprite->localPosition;
        from.x -= offLeftRight();
        engine::Tween::moveFrom(*sprite, from, 1.0f);
    }
    callLater(&Vehicle::animation2, 1.0);
}

void Vehicle::animation2() {
    if (Char* s = seat(charId)) {
        if (s->piece() != nullptr && board() != nullptr)
            board()->moveImageView(*s->piece(), s->currPos);
        carry(*s);
    }
    callLater(&Vehicle::animation3, 0.5);
}

void Vehicle::animation3() {
    if (sprite) {
        stopTweens(sprite.get());
        engine::Vec3 to = sprite->localPosition;
        to.x += offLeftRight();
        engine::Tween::moveTo(*sprite, to, 1.0f);
    }
    callLater(&Vehicle::animation4, 1.0);
}

void Vehicle::animation4() {
    BackGroundView* bg = board();
    if (bg != nullptr) {
        // If the board has no such square, the view stays where it is.
        if (const auto square = EventFrame::firstCellOf(*bg, squareCode(), className()))
            bg->moveScreenToPoint(*square);
    }
    if (sprite) {
        stopTweens(sprite.get());
        const float contentWidth = bg != nullptr ? bg->scrollView().contentSize.width : 0.0f;
        // Twice the content width lies beyond the board's right edge: a 2000 wide board puts the
        // vehicle at 4000.
        sprite->localPosition = {contentWidth * 2, sprite->localPosition.y, 1};
    }
    callLater(&Vehicle::animation5, 0.5);
}

void Vehicle::animation5() {
    if (sprite) {
        // The position is read afresh because carry has run since the first drive, so this is the
        // piece's present place.
        sprite->localPosition = piecePosition();
        stopTweens(sprite.get());
        engine::Vec3 from = sprite->localPosition;
        from.x -= offLeftRight();
        engine::Tween::moveFrom(*sprite, from, 1.0f);
    }
    // The delay equals the tween's length, so the end step waits for the drive to finish.
    scheduleEnd(1.0);
}

}  // namespace game
