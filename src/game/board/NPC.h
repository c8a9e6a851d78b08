#pragma once
// One board figure: a road item (barrier, road bomb, treasure, gift, dog, landmine, the
// collection event's collectible) or a god, standing on a road cell. It is a component on
// the play object, listed in the board's figure list and mirrored in layer 2 of its cell.
//
// This is the figure's record: making it, placing it on a cell, its save record and its
// removal, which the board's placements and save record rest on. What a figure does when a
// seat meets it, and its pictures and animations, belong to the figure's behaviour.

#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/CGPoint.h"

namespace engine {
class GameObject;
}

namespace game {

class BackGroundView;

class NPC : public engine::Behaviour {
    ENGINE_BEHAVIOUR(NPC, engine::Behaviour)

    engine::ObjectRef imgNPCAni;              // the animation object of the moment (view side)
    engine::ObjectRef imgNPC;                 // the figure's picture on the board (view side)
    int npcId = 0;                            // MAP_ID 801..807, 810..820
    int npcType = 0;                          // saved and restored, read by nothing else
    int npcResetRound = -1;                   // saved and restored, read by nothing else
    int npcState = 0;                         // saved and restored, read by nothing else
    CGPoint npcPos;                           // the cell; (0, 0) until placed

    // A new figure component on the board's object (the play object) with that id, reset
    // value -1 and cell (0, 0). Nothing is drawn or written to the map.
    static NPC& newNPC(BackGroundView& board, int npcid);

    // Sets the figure's cell and writes its id into layer 2 there.
    void putNPCAt(CGPoint point);
    // As putNPCAt; the card placements use it (a barrier, road bomb or landmine drops in).
    void setAt(CGPoint point);
    bool checkIsSelf(CGPoint point) const;  // the figure stands on that cell

    // Destroys the figure component (its pictures go with the view side).
    void removeNPC();

    // [npcId, npcType, npcResetRound, npcState, "x,y"].
    engine::JsonValue saveData() const;
    // Reads a record checked by checkRecord and writes the id into layer 2 of its cell.
    void loadData(const engine::JsonValue& list);
    // A record loadData accepts: five items, whole numbers and a cell text inside a
    // width x height grid, and an id of a figure (801..820). `why` receives the reason.
    static bool checkRecord(const engine::JsonValue& list, int width, int height, std::string* why);
    std::string stringValue() const;  // "npcId:805 pos:(14,3)"

    BackGroundView* board() const { return board_.get(); }  // null once the board is gone

private:
    engine::Ref<BackGroundView> board_;
};

}  // namespace game
