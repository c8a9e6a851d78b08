#pragma once
// One board figure: a road item (barrier, road bomb, treasure, gift, dog, landmine, the
// collection event's collectible) or a god, standing on a road cell. It is a component on
// the play object, listed in the board's figure list and mirrored in layer 2 of its cell.
//
// The record (NPC.cpp): making it, placing it on a cell, its save record and its removal.
// The behaviour (NPC_work.cpp): its picture, what it does to the seat that meets it (work),
// the kicked dog, a god's attach animation and bonus, and its timed steps.

#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/data/CGPoint.h"
#include "game/shell/ViewBase.h"

namespace engine {
class GameObject;
}

namespace game {

class BackGroundView;

class BoardSeat;

class NPC : public ViewBase {
    ENGINE_BEHAVIOUR(NPC, ViewBase)

public:
    engine::ObjectRef imgNPCAni;  // the animation object of the moment (view side)
    engine::ObjectRef imgNPC;     // the figure's picture on the board (view side)
    int npcId = 0;                // MAP_ID 801..807, 810..820
    int npcType = 0;              // saved and restored, read by nothing else
    int npcResetRound = -1;       // saved and restored, read by nothing else
    int npcState = 0;             // saved and restored, read by nothing else
    CGPoint npcPos;               // the cell; (0, 0) until placed

    // A new figure component on the board's object (the play object) with that id, reset
    // value -1 and cell (0, 0). Nothing is drawn or written to the map.
    static NPC& newNPC(BackGroundView& board, int npcid);

    // A figure on a cell drawn at random among the board's free road cells, its id written
    // into layer 2 there (not drawn); null when no cell is free.
    static NPC* newGodNPC(BackGroundView& board, int npcid);

    // Sets the figure's cell, writes its id into layer 2 there and draws it.
    void putNPCAt(CGPoint point);
    // As putNPCAt; a barrier, road bomb or landmine then drops in over 0.3 s.
    void setAt(CGPoint point);
    // Makes the picture on first use and puts it on its cell, at once or over `duration`.
    void updateNPCImage(float duration);
    std::string pictureName() const;  // "npc_805", "npc_801_2" on a left-right road

    // ---- acting ----
    void work();        // on the current seat; called by name on the next frame
    void refuseWork();  // a declined god offer: released, the turn goes on
    void becomeGoodGod();
    void goAwayAnimation(int dir);
    void flyForStick(CGPoint point);
    void dogFly();
    void stickNPCAnimation();
    void npcBonusTime();
    void releaseSelf();  // out of the list and layer 2, then removed
    static bool isGod(int id) { return id >= 810 && id <= 820; }
    static const char* stickTemplate(int id);  // "NPC_Rich_S" ...; "NPC_Devil_S" outside
    static std::string attachSound(int id);    // "Effect 00087" ...
    bool checkIsSelf(CGPoint point) const;     // the figure stands on that cell

    // Destroys the animation object and the picture, and the figure component.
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
    BoardSeat* seat() const;  // the current seat, or null
    void leaveCell();         // layer 2 of its cell back to 0, out of the figure list
    void dropPicture();       // the board picture out of the container
    engine::Task<> doNPCAnim();
    engine::Task<> doGoAway();
    engine::Task<> doflyGod();
    engine::Task<> doflyDog(bool right);
};

}  // namespace game
