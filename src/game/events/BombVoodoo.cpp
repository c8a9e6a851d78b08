/*
 * Strikes the other seats one after another. animation1() finds and shows a victim, animation2()
 * hurts him and returns to animation1(), and a search that finds nobody leads to endBombVoodoo(),
 * which resumes the event queue. whosTurn carries the search position between the steps.
 */
#include "game/events/BombVoodoo.h"

#include <algorithm>

#include "game/board/BackGroundView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

BombVoodoo* BombVoodoo::_BombVoodoo = nullptr;

ENGINE_OPS(BombVoodoo) {
    ops.add("animation1", &BombVoodoo::animation1);
    ops.add("animation2", &BombVoodoo::animation2);
    ops.add("endBombVoodoo", &BombVoodoo::endBombVoodoo);
}

void BombVoodoo::create(int charid) {
    if (BombVoodoo* e = EventFrame::begin(_BombVoodoo)) e->expireView(charid);
}

void BombVoodoo::onAwake() {
    DrawnEvent::onAwake();
    _BombVoodoo = this;
}

void BombVoodoo::OnDestroy() {
    if (_BombVoodoo == this) _BombVoodoo = nullptr;
    DrawnEvent::OnDestroy();
}

void BombVoodoo::expireView(int charid) {
    who = charid;
    whosTurn = 0;
    if (const GameData* gd = GameData::current()) {
        // Turns the user's id into his place in the turn order, so the search begins with the seat
        // after him. An id not in the list leaves 0.
        const auto it = std::find(gd->playTurnIds.begin(), gd->playTurnIds.end(), charid);
        if (it != gd->playTurnIds.end()) whosTurn = static_cast<int>(it - gd->playTurnIds.begin());
    }
    animation1();
    if (EventPlay* p = play()) EventFrame::dropQueue(p->tempBufferArr(), "BombVoodoo");
    setEnabled(true);
}

// The next victim after the last one looked at, in turn order: a seat other than the user,
// in the normal state and on the street (one in jail, in hospital, in a hotel, taken away
// or travelling is out of reach).
void BombVoodoo::animation1() {
    const GameData* gd = GameData::current();
    const int n = gd != nullptr ? static_cast<int>(gd->playTurnIds.size()) : 0;
    // Looks at n seats at most: with four seats and whosTurn 1 it tries 2, 3, 0 and 1. With no
    // seats the loop is skipped, so the remainder by n is not taken.
    for (int looked = 0; looked < n; ++looked) {
        whosTurn = (whosTurn + 1) % n;
        EventPlay* p = play();
        Char* s = p != nullptr ? p->getChar(whosTurn) : nullptr;
        if (s == nullptr || s->_id == who || s->char_state != NORMAL || !s->OnStreet()) continue;
        if (BackGroundView* bg = board()) {
            if (engine::GameObject* piece = s->piece()) bg->moveImageView(*piece, s->currPos);
            bg->moveScreenToPoint(s->currPos);
        }
        s->setPieceVisible(true);
        callLater(&BombVoodoo::animation2, 0.5);
        return;
    }
    callLater(&BombVoodoo::endBombVoodoo, 0.5);
}

void BombVoodoo::animation2() {
    sound("Effect 00067");
    EventPlay* p = play();
    Char* s = p != nullptr ? p->getChar(whosTurn) : nullptr;
    // The hit has to take the victim out of the NORMAL state or off the street, or later searches
    // would find him again and the chain would not end.
    if (s != nullptr) EventFrame::hurt(*s, _CARD_GELVOTH_, p->tempBufferArr());
    // A victim takes one second, half before the hit and half after; with two victims the end step
    // runs 2.5 s after the start.
    callLater(&BombVoodoo::animation1, 0.5);
}

void BombVoodoo::endBombVoodoo() {
    exitView();
    if (EventPlay* p = play()) p->goOnBufferEvent();
}

}  // namespace game
