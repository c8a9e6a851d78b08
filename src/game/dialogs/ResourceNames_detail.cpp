// The pictures the detail information panel names.

#include "game/dialogs/ResourceNames_detail.h"

#include <string>

namespace game {

// Every entry here is a picture for the same dialog, so the helper fixes both the kind and the
// source and takes only folder and name.
void addDetailDialogResourceNames(std::vector<ResourceName>& out) {
    constexpr const char* kDetail = "src/game/dialogs/DetailInfoView.cpp";
    const auto image = [&out](const std::string& folder, const std::string& name) {
        out.push_back({ResourceKind::Image, folder, name, kDetail});
    };
    for (const char* n : {"info_board", "info_board1", "info_btn", "info_w1_board", "info_w2_board",
                          "info_w3_board", "info_w4_board", "info_w1_btn1", "info_w1_btn2",
                          "info_w2_btn1", "info_w2_btn2"})
        image("info", n);
    // Counts from 1 with the end included: info_npc1 to info_npc16.
    for (int n = 1; n <= 16; ++n) image("info", "info_npc" + std::to_string(n));
    image("", "exit");
    // The counter is already one-based, so it goes into the name unchanged: player1_1 to
    // player42_1.
    for (int c = 1; c <= 42; ++c) image("charface", "player" + std::to_string(c) + "_1");
}

}  // namespace game
