#pragma once
// What the in-game dialogs use of the play controller (`ViewPlay`), which sits above them
// and implements this; tests use a fake. The dialogs reach it through DialogPlay::play,
// which the play controller sets when it wakes and clears when it goes.

namespace game {

class DialogPlay {
public:
    virtual ~DialogPlay() = default;

    static DialogPlay* play;  // the live play controller, or null

    // ---- information board, dice prompt, land purchase and upgrade ----

    // ---- bank and ATM, loans, month-end settlement, bankruptcy, victory ----

protected:
    DialogPlay() = default;
    DialogPlay(const DialogPlay&) = default;
    DialogPlay& operator=(const DialogPlay&) = default;
};

}  // namespace game
