// The restore of a saved game. The slot is outside input (edited on disk, downloaded): the
// data half (SaveSlot::restore) checks the whole slot, every seat record and the board
// record before it changes anything, and a refused slot is shown as damaged and the game
// goes back to the menu. The restored turn then starts afresh for the seat whose turn it
// was; the day's tasks are not run again.

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotParts.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::initLoadGame(const engine::JsonValue& records) {
    GameData* gd = GameData::current();
    if (gd == nullptr || imgBG == nullptr) {
        engine::logError("initLoadGame: no game record or board");
        return;
    }
    isReadyToPlay_ = false;
    engine::logInfo("initLoadGame");
    hiding_talking = -1;
    engine::SealedStore* sealed = GameStores::sealed();
    if (sealed != nullptr) {
        sealed->deleteKey("hiding_char_malthorne_condition");
        sealed->deleteKey("hiding_char_grivello_condition");
    }
    SeatRecords* seatRecords = runtime().services().find<SeatRecords>();
    BoardRecord* boardRecord = runtime().services().find<BoardRecord>();
    std::string why = "the seats or the board are missing";
    const int slot = std::max(0, gd->contiGameId);
    if (seatRecords == nullptr || boardRecord == nullptr ||
        !SaveSlot::restore(*gd, slot, records, *seatRecords, *boardRecord, &why)) {
        engine::logError("initLoadGame: slot " + std::to_string(slot) + " refused: " + why);
        refuseGame(REQUEST_API::getString("save_damaged"));
        return;
    }
    // The restore made the seats of the slot; a larger game before it leaves seats over.
    for (std::size_t t = gd->playTurnIds.size(); t < chars.size(); ++t) {
        if (Char* old = chars[t].get()) old->removeChar();
        chars[t] = nullptr;
    }
    for (std::size_t t = 0; t < gd->playTurnIds.size(); ++t) {
        Char* seat = chars[t].get();
        if (seat == nullptr) continue;
        const int c = seat->_id;
        engine::logInfo("playerid = " + std::to_string(c) + " chars[" + std::to_string(t) +
                        "]  pdata=" + engine::dump(seat->saveData()));
        if (seat->isAI) {
            if (seat->useAI) {
                // A human seat that had handed its play to the computer is human again.
                seat->isAI = false;
                seat->useAI = false;
            } else if (std::find(gd->aiCharId.begin(), gd->aiCharId.end(), c) ==
                       gd->aiCharId.end()) {
                gd->aiCharId.push_back(c);
            }
        }
        const int suit = GameData::char_suit_id(c);
        GameData::wearSuit[static_cast<std::size_t>(c)] = suit;
        if (sealed != nullptr) sealed->setInt("wearSuit" + std::to_string(c), suit);
    }
    std::string ai;
    for (const int id : gd->aiCharId) ai += (ai.empty() ? "" : ",") + std::to_string(id);
    engine::logInfo("aiCharId :" + ai);
    happendEvent_ = _EVENT_NON_;
    for (Char* seat : getChars())
        if (seat != nullptr) seat->checkLottoValid();
    checkCPI();
    initGameView();
    updateCharNumberInfoImage();
    infoBoardUpdateRound();
    infoBoardCloseActionBar();
    if (Char* seat = getCurrChar()) {
        imgBG->moveScreenToPoint(seat->currPos);
        if (engine::GameObject* piece = seat->imgChar.get())
            imgBG->moveImageView(*piece, seat->currPos, 0);
    }
    // The online collection-state step ends in switchToPlay by name; with no online layer
    // the game is ready at once.
    if (Globals::delegates() != nullptr)
        Globals::updateCollectionMonthAvailable(false);
    else
        switchToPlay();
}

}  // namespace game
