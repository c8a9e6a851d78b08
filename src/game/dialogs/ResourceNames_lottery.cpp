// The pictures, sounds and voices of the lottery ticket counter and the monthly draw.

#include <string>

#include "game/data/ResourceNames.h"

namespace game {

// Lists the ticket counter first and the draw second, each under its own source path. The picture
// lotto_tx appears in both blocks because both dialogs use it.
void addLotteryDialogResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    const auto sound = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Sound, folder, name, source});
    };
    constexpr const char* kTickets = "src/game/dialogs/LotteryView.cpp";
    for (const char* n : {"00", "lotto_bg", "lotto_bg2", "lotto_btn_1", "lotto_btn_2",
                          "lotto_btn_3", "lotto_jackpot", "lotto_tx", "lotto_books"})
        image("lottery", n, kTickets);
    image("", "exit", kTickets);
    for (const char* n : {"Effect 00003", "usecard"}) sound("effect/", n, kTickets);
    for (const char* n : {"Y-4012", "Y-4015", "Y-4016"}) sound("speaking/system/", n, kTickets);

    constexpr const char* kDraw = "src/game/dialogs/RunLottoView.cpp";
    for (const char* n : {"lotto_open_bg", "lotto_jackpot_bar", "lotto_tx", "lotto_ball_1",
                          "lotto_ball_2", "lotto_ball_3", "lotto_numberbar"})
        image("lottery", n, kDraw);
    // The ball pictures have two-digit numbers, so those below 10 need a leading zero: 9 gives
    // ball_09 and 10 gives ball_10. Without it, the first nine names would not match.
    for (int n = 1; n <= 28; ++n)
        image("lottery", std::string(n < 10 ? "ball_0" : "ball_") + std::to_string(n), kDraw);
    // The id is zero-based and the face number is one higher, so id 0 gives player1_1.
    for (int id = 0; id < 42; ++id)
        image("charface", "player" + std::to_string(id + 1) + "_1", kDraw);
    sound("effect/", "Effect 00075", kDraw);
    for (const char* n : {"Y-4018", "Y-4019a", "Y-4032", "Y-4033", "Y-4035"})
        sound("speaking/system/", n, kDraw);
    // One voice for each of the 42 ids, offset by 43: id 0 gives Y-4143 and id 41 gives Y-4184.
    for (int id = 0; id < 42; ++id)
        sound("speaking/system/", "Y-41" + std::to_string(id + 43), kDraw);
}

}  // namespace game
