#pragma once
// What the in-game dialogs use of the play controller (`ViewPlay`), which sits above them
// and implements this; tests use a fake. The dialogs reach it through DialogPlay::play,
// which the play controller sets when it wakes and clears when it goes.

#include <vector>

namespace game {

class BackGroundView;
class Char;

class DialogPlay {
public:
    virtual ~DialogPlay() = default;

    static DialogPlay* play;  // the live play controller, or null

    // ---- information board, dice prompt, land purchase and upgrade ----

    // ---- bank and ATM, loans, month-end settlement, bankruptcy, victory ----

    virtual Char* getCurrChar() = 0;               // the seat at turn index whosTurn, or null
    virtual Char* getIdChar(int charId) = 0;       // the seat playing that character, or null
    virtual BackGroundView* board() = 0;           // `imgBG`, the board view, or null
    virtual void setHappendEvent(int event) = 0;   // sets the modal event (EVENT_ID)
    virtual void updateCharNumberInfoImage() = 0;  // refreshes the information board's panels
    virtual void readyToNextTurn() = 0;            // ends the turn and starts the next
    // The standings of the living seats, best first: [character ids, total properties,
    // land properties].
    virtual std::vector<std::vector<int>> checkPropertyRank() = 0;
    virtual bool checkGameTime() = 0;      // the day limit is reached (the leader is current)
    virtual void startVictoryEvent() = 0;  // opens the game-over view for the current seat

protected:
    DialogPlay() = default;
    DialogPlay(const DialogPlay&) = default;
    DialogPlay& operator=(const DialogPlay&) = default;
};

}  // namespace game
