#pragma once
// Cleaner: the sweeper drives along the 10 road cells ahead of the current seat, one cell
// every walk-speed interval (the first at once), and every figure on a cell it reaches is
// sent away in its direction; it ends one interval after the tenth cell with the current
// seat's round starting again. While it runs the board's camera follows its sprite (the
// play controller's sweeper()). Started by the sweeper card.
//
//   expireView  the sprite in the board's container one cell right of the seat's cell,
//               "cleaner", startClear at once
//   startClear  the next cell: the clip of its facing, the move there, the figures away;
//               startClear again, or endCleaner after the tenth, a walk-speed later
//   endCleaner  exitView; startThisRound
// When it is destroyed the sprite leaves the container and the view is centred on the
// current seat's cell.

#include <vector>

#include "engine/core/Ref.h"
#include "game/data/CGPoint.h"
#include "game/events/BoardEvent.h"
#include "game/players/Char.h"

namespace game {

class Cleaner : public BoardEvent {
    ENGINE_BEHAVIOUR(Cleaner, BoardEvent)

public:
    static constexpr int kCells = 10;  // cells swept
    static Cleaner* _Cleaner;          // the running one
    static Cleaner* delegates() { return _Cleaner; }
    static void create();
    void expireView();
    void startClear();
    void endCleaner();

    engine::ObjectRef sprite;         // the sweeper
    int cleanStep = kCells;           // cells left
    CGPoint nowPos;                   // the cell being swept
    std::vector<NextStep> next20Arr;  // the cells ahead: x, y, facing, road code

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
