/*
 * Creates a figure, ties it to a cell and turns it into a saved record and back. A placed figure
 * exists twice, as this component and as its id in the building layer, and the methods that set
 * the cell write both. Neither creation nor placing adds it to the board's npcData, which is left
 * to the caller. A record must pass checkRecord before loadData, which turns unreadable numbers
 * into 0 instead of refusing them.
 */
#include "game/board/NPC.h"

#include "engine/core/GameObject.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/RecordValues.h"
#include "game/map/MapCodes.h"

namespace game {

ENGINE_OPS(NPC) {
    ops.add("work", &NPC::work);
    ops.add("refuseWork", &NPC::refuseWork);
}

NPC& NPC::newNPC(BackGroundView& board, int npcid) {
    NPC& npc = board.gameObject().addComponent<NPC>();
    npc.board_ = &board;
    npc.npcId = npcid;
    npc.npcResetRound = -1;
    npc.npcPos = CGPoint(0, 0);
    return npc;
}

// The code in the previous cell is not cleared, so a figure that already stands somewhere must
// have that cell emptied first, as flyForStick does.
void NPC::putNPCAt(CGPoint point) {
    npcPos = point;
    if (board_)
        board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                         npcId);
    updateNPCImage(0);
}

void NPC::setAt(CGPoint point) {
    putNPCAt(point);
    if (imgNPC == nullptr || (npcId != MAP_BARRIER && npcId != MAP_BOMB && npcId != MAP_LANDMINE))
        return;
    // Drops in from a screen's height above its spot.
    const engine::Camera* cam = board_ ? board_->camera() : nullptr;
    const float drop = cam ? static_cast<float>(cam->screenHeight()) : 640.0f;
    const engine::Vec3 at = imgNPC->localPosition;
    engine::Tween::moveFrom(*imgNPC, {at.x, at.y + drop, at.z}, 0.3f, engine::Ease::QuinticIn);
}

bool NPC::checkIsSelf(CGPoint point) const {
    return CGPoint::CGPointEqualToPoint(npcPos, point);
}

// Leaves the map and npcData untouched, so callers run leaveCell first; releaseSelf does both in
// that order.
void NPC::removeNPC() {
    if (imgNPCAni != nullptr) imgNPCAni->destroy();
    imgNPCAni = nullptr;
    dropPicture();
    destroy();
}

engine::JsonValue NPC::saveData() const {
    return engine::JsonValue::array({npcId, npcType, npcResetRound, npcState, npcPos.ToString()});
}

bool NPC::checkRecord(const engine::JsonValue& list, int width, int height, std::string* why) {
    const auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (!list.is_array() || list.size() < 5) return fail("a figure record is a list of five items");
    for (std::size_t i = 0; i < 4; ++i)
        if (!recordInt(list[i]))
            return fail("figure record item " + std::to_string(i) + " is not a whole number");
    // The loop above has proved that items 0 to 3 hold a value, so the dereference is valid here.
    const int id = *recordInt(list[0]);
    if (!isFigureCode(id)) return fail("figure id " + std::to_string(id) + " is not a figure");
    const auto cell = CGPoint::parse(engine::jsonText(list[4]));
    // Cells count from 0: on a map 20 wide, x = 19 passes and x = 20 is refused.
    if (!cell || cell->x < 0 || cell->y < 0 || cell->x >= static_cast<float>(width) ||
        cell->y >= static_cast<float>(height))
        return fail("figure cell \"" + engine::jsonText(list[4]) + "\" is not a cell of the map");
    return true;
}

void NPC::loadData(const engine::JsonValue& list) {
    npcId = recordInt(list[0]).value_or(0);
    npcType = recordInt(list[1]).value_or(0);
    npcResetRound = recordInt(list[2]).value_or(0);
    npcState = recordInt(list[3]).value_or(0);
    // The picture is made later, with the board picture.
    npcPos = CGPoint::parse(engine::jsonText(list[4])).value_or(CGPoint());
    if (board_)
        board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                         npcId);
}

std::string NPC::stringValue() const {
    return "npcId:" + std::to_string(npcId) + " pos:(" + npcPos.ToString() + ")";
}

}  // namespace game
