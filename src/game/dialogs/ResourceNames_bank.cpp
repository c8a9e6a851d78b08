// The pictures, sounds and voices of the ATM, the bank counter, the loan screen, the
// month-end settlement, the bankruptcy and the victory screens.

#include "game/dialogs/ResourceNames_bank.h"

#include <string>

#include "game/dialogs/DialogFlow.h"

namespace game {

// Appends to the shared list without clearing it or looking for duplicates, so entries from other
// functions stay. The last field of an entry is the path of the dialog source that uses the name,
// so a picture needed by two dialogs is entered once for each. A dialog that starts to use another
// name needs it added to its own block here.
void addBankDialogResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        // Fields go in by position, so the order kind, folder, name, source must match the
        // ResourceName declaration.
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    const auto sound = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Sound, folder, name, source});
    };
    constexpr const char* kBank = "src/game/dialogs/BankViews.cpp";
    for (const char* n :
         {"00", "bank_w1", "s_bar5", "s_bar6", "s_bar7", "bank_w2", "bank_w2_btn1", "bank_w2_btn2"})
        image("bank", n, kBank);
    for (const char* n : {"ok", "exit"}) image("", n, kBank);
    sound("effect/", "Effect 00003", kBank);

    constexpr const char* kLoan = "src/game/dialogs/LoanView.cpp";
    for (const char* n :
         {"bank_w3", "bank_w4_1", "atm_board", "atm_btn1", "s_bar1", "s_bar2", "s_bar3"})
        image("bank", n, kLoan);
    image("playmain", "btn_ok_s", kLoan);
    for (const char* n : {"usecard", "pay"}) sound("effect/", n, kLoan);

    constexpr const char* kMonth = "src/game/dialogs/BankCaculateView.cpp";
    for (const char* n : {"bank_bg", "bank_p1", "bank_tx1", "bank_btn1", "bank_tab1", "bank_p2",
                          "bank_tx", "bank_tab3", "bank_win", "bank_win_1", "bank_win_2"})
        image("bank", n, kMonth);
    image("menu", "player_name2", kMonth);
    for (const char* n : {"Effect 00028", "Effect 00029"}) sound("effect/", n, kMonth);
    for (const char* n : {"Y-5140", "Y-5141"}) sound("speaking/system/", n, kMonth);

    constexpr const char* kBankrupt = "src/game/dialogs/BankruptView.cpp";
    // Gives lose_1, lose_2 and lose_3.
    for (int k = 1; k <= 3; ++k) image("gameover", "lose_" + std::to_string(k), kBankrupt);
    // Music is pushed directly because the two helpers above fix the kind to Image or Sound.
    out.push_back({ResourceKind::Music, "", "bankruptcy", kBankrupt});

    constexpr const char* kOver = "src/game/dialogs/GameOverView.cpp";
    for (const char* n : {"end_bg", "end_ms4", "end_win", "end_s1", "end_s2", "end_light", "end_m1",
                          "end_m2", "end_m3", "end_b1", "end_report", "end_ok", "00"})
        image("gameover", n, kOver);
    out.push_back({ResourceKind::Music, "", "Effect 00062", kOver});

    // By character: faces, plates, portraits and voices.
    for (int id = 0; id < 42; ++id) {
        // Ids count from 0 but the picture names count from 1: id 0 gives player1 and id 41 gives
        // player42. The voice helpers further down take the zero-based id instead.
        const std::string n = std::to_string(id + 1);
        image("charface", "player" + n + "_1", kMonth);
        image("charface", "player" + n + "_4", kBankrupt);
        image("charface", "player" + n + "_4", kOver);
        image("gameover", "board_player" + n, kBankrupt);
        image("gameover", "bank_tx_player" + n, kOver);
        image("0_0/bank", "bank_player" + n, kMonth);
        image("0_0/bank", "bank_player" + n, kOver);
        // The settlement voices start at 43: id 0 gives Y-5143 and id 41 gives Y-5184. The number
        // has two digits over the whole range, so it needs no padding.
        sound("speaking/system/", "Y-51" + std::to_string(id + 43), kMonth);
        // Folder and clip both come from the dialogflow helpers, so they must be given the same
        // id. Bankruptcy uses the clip key 69a, and the victory screen on the next line uses 68a.
        sound(dialogflow::voiceFolder(id), dialogflow::voiceClip(id, "69a"), kBankrupt);
        sound(dialogflow::voiceFolder(id), dialogflow::voiceClip(id, "68a"), kOver);
    }
}

}  // namespace game
