/*
 * Spins a whirlwind with faces in it, then permutes the cells and facings of the seats on the
 * street. Two steps book each other in turn to make the faces jump, and a separately timed step
 * breaks that loop and goes on to the swap. The seats are gathered once for the faces and again
 * for the swap, so the swap depends on who is on the street at the end, not on which faces were
 * shown.
 */
#include "game/events/Wind.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

Wind* Wind::_Wind = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Wind", [] { Wind::_Wind = nullptr; });
    return true;
}();

// The living seats on the street, in turn order.
std::vector<Char*> seatsOnStreet() {
    std::vector<Char*> out;
    const GameData* gd = GameData::current();
    if (gd == nullptr) return out;
    // The turn order fixes both the face numbers and the indices used in the swap.
    for (const int id : gd->playTurnIds) {
        Char* s = BoardEvent::seat(id);
        if (s != nullptr && !s->isDead() && s->OnStreet()) out.push_back(s);
    }
    return out;
}
}  // namespace

ENGINE_OPS(Wind) {
    ops.add("animation1", &Wind::animation1);
    ops.add("animation1s", &Wind::animation1s);
    ops.add("animation2s", &Wind::animation2s);
    ops.add("animation2", &Wind::animation2);
    ops.add("endWind", &Wind::endWind);
}

// Face k uses entry k of both layouts, so face 0 jumps between (-200, 36) and (0, -6).
Wind::Wind()
    : play_wind1_pos{{{-200, 36}, {20, 104}, {-104, 160}, {-220, 210}, {-36, -24}, {130, 210}}},
      play_wind2_pos{{{0, -6}, {-220, 210}, {-160, 62}, {-116, -66}, {130, 210}, {-4, 160}}} {}

void Wind::create() {
    if (Wind* w = EventFrame::begin(_Wind)) w->expireView();
}

void Wind::expireView() {
    BackGroundView* bg = board();
    engine::Camera* cam = bg ? bg->camera() : nullptr;
    sprite = makeSprite("wind", cam ? &cam->gameObject() : nullptr);
    if (sprite) sprite->localPosition = {0, 0, 1};
    spriteChar.clear();
    const engine::AtlasPtr faces = bg ? bg->loadAtlas("map_charicon_Atlas") : nullptr;
    for (Char* s : seatsOnStreet()) {
        // The layouts have six places, so a seventh seat would get no face, though endWind would
        // still move him.
        if (!sprite || spriteChar.size() >= play_wind1_pos.size()) break;
        const std::size_t k = spriteChar.size();
        engine::SpriteRenderer* face =
            createSprite("player" + std::to_string(s->_id + 1) + "_1", "face" + std::to_string(k),
                         faces, engine::Anchor::TopLeft);
        // Stopping here, rather than skipping one seat, keeps the face numbers without gaps, so
        // each index still fits its layout entry.
        if (face == nullptr) break;
        engine::GameObject& f = face->gameObject();
        f.setParent(sprite.get());
        f.localScale = {0.7f, 0.7f, 1};
        // The small depth offset keeps the faces off the whirlwind's own plane.
        f.localPosition = {play_wind1_pos[k].x, play_wind1_pos[k].y, -0.001f};
        spriteChar.emplace_back(&f);
    }
    animation1();
    setEnabled(true);
}

double Wind::halfClip() const {
    return static_cast<double>(clipLength(sprite.get())) / 2;
}

void Wind::placeFaces(const std::array<CGPoint, 6>& layout) {
    for (std::size_t k = 0; k < spriteChar.size(); ++k) {
        engine::GameObject* f = spriteChar[k].get();
        if (f == nullptr) continue;
        // Only x and y change, so the depth set at creation stays.
        f->localPosition.x = layout[k].x;
        f->localPosition.y = layout[k].y;
    }
}

void Wind::animation1() {
    playClip(sprite.get());
    callLater(&Wind::animation1s, halfClip());
    // Twenty halves make ten full clips: with a 1 s clip the faces jump every 0.5 s and this step
    // comes after 10 s.
    callLater(&Wind::animation2, halfClip() * 20);
}

void Wind::animation1s() {
    placeFaces(play_wind2_pos);
    callLater(&Wind::animation2s, halfClip());
}

void Wind::animation2s() {
    placeFaces(play_wind1_pos);
    callLater(&Wind::animation1s, halfClip());
}

void Wind::animation2() {
    // The two jump steps rebook each other without end, and either may be the one waiting, so both
    // are cancelled.
    cancelPending(&Wind::animation1s);
    cancelPending(&Wind::animation2s);
    stopClip(sprite.get());
    endWind();
}

std::vector<int> Wind::derangement(int m) {
    if (m < 2) return {};  // nobody to swap with: a draw would never end
    const auto keepsOwn = [](const std::vector<int>& p) {
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p[i] == static_cast<int>(i)) return true;
        return false;
    };
    // Whole orders are redrawn until no index keeps its own value. For three seats, only {1, 2, 0}
    // and {2, 0, 1} pass.
    std::vector<int> p = Game::randWash(m);
    while (keepsOwn(p)) p = Game::randWash(m);
    return p;
}

void Wind::endWind() {
    exitView();  // the faces go with the whirlwind
    spriteChar.clear();
    const std::vector<Char*> seats = seatsOnStreet();
    std::vector<CGPoint> cells;
    std::vector<int> facings;
    std::string list;
    // Cells and facings are copied before anyone moves, because the loop below overwrites them.
    // With the order {1, 2, 0}, seat 0 takes cell 1 first; seat 2 then needs seat 0's old cell,
    // which only the copy still holds.
    for (const Char* s : seats) {
        cells.push_back(s->currPos);
        facings.push_back(s->direction);
        list += (list.empty() ? "" : " ") + std::to_string(s->_id) + "@" +
                std::to_string(static_cast<int>(s->currPos.x)) + "," +
                std::to_string(static_cast<int>(s->currPos.y));
    }
    const int m = static_cast<int>(seats.size());
    const std::vector<int> p = derangement(m);
    BackGroundView* bg = board();
    if (!p.empty()) {
        for (int i = 0; i < m; ++i) {
            Char& s = *seats[static_cast<std::size_t>(i)];
            const auto from = static_cast<std::size_t>(p[static_cast<std::size_t>(i)]);
            if (bg != nullptr && s.piece() != nullptr)
                bg->moveImageView(*s.piece(), cells[from], 0.1f);
            s.direction = facings[from];
            s.currPos = cells[from];
            // The standing picture is refreshed after the new facing is set.
            s.updateStandImage();
        }
        engine::logInfo("Wind: cells of " + list + " shuffled");
    } else {
        engine::logInfo("Wind: fewer than two seats on the street, nobody moves");
    }
    // The call is booked on the board, so it does not depend on this event, which has already
    // left. It is booked whether or not anyone moved.
    if (bg != nullptr) bg->callLater(&BackGroundView::goOnMove, 0.35);
}

void Wind::onAwake() {
    _Wind = this;
}

void Wind::onDestroy() {
    // The pointer is cleared only if it still names this object, so a newer whirlwind keeps its
    // entry.
    if (_Wind == this) _Wind = nullptr;
    BoardEvent::onDestroy();
}

}  // namespace game
