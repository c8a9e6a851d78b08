#pragma once
// Wind: the whirlwind. It spins over the screen's centre (a child of the camera) with the
// faces of the seats on the street jumping inside it, then every living seat on the
// street takes the cell and facing of another (nobody keeps his own); with fewer than two
// nobody moves. It always ends with the board's "goOnMove" by name 0.35 s later. Started by
// the whirlwind card and by the news.
//
//   expireView   the whirlwind and a face per seat on the street; animation1 at once
//   animation1   its clip; animation1s after half a clip, animation2 after 10 clips
//   animation1s  the faces to the second layout; animation2s after half a clip
//   animation2s  the faces back to the first; animation1s after half a clip
//   animation2   the jumps end, the clip stops; endWind
//   endWind      exitView; the cells shuffled; "goOnMove" after 0.35 s

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/CGPoint.h"
#include "game/events/BoardEvent.h"

namespace game {

class Wind : public BoardEvent {
    ENGINE_BEHAVIOUR(Wind, BoardEvent)

public:
    static Wind* _Wind;  // the running one
    static Wind* delegates() { return _Wind; }
    static void create();
    void expireView();
    void animation1();
    void animation1s();
    void animation2s();
    void animation2();
    void endWind();

    // The order the seats take each other's cells: p[i] is whose cell seat i takes, a
    // random order (Game.randWash) drawn again while anyone would keep his own. Empty for
    // fewer than two seats.
    static std::vector<int> derangement(int m);

    engine::ObjectRef sprite;                   // the whirlwind
    std::vector<engine::ObjectRef> spriteChar;  // the faces, by face index
    std::array<CGPoint, 6> play_wind1_pos;      // the faces' two layouts, local to the whirlwind
    std::array<CGPoint, 6> play_wind2_pos;

    Wind();

protected:
    void onAwake() override;
    void onDestroy() override;

private:
    void placeFaces(const std::array<CGPoint, 6>& layout);
    double halfClip() const;
};

}  // namespace game
