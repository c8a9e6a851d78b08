// The names the land bubble, the target prompts and the card use dialog look up: their
// template, atlas, pictures and sounds.

#include <string>

#include "game/data/Constants.h"
#include "game/dialogs/ResourceNames_cards.h"

namespace game {

namespace {
// These paths tag each entry with the dialog source that uses it. They are labels only; nothing
// here opens the files.
constexpr const char* kBubble = "src/game/dialogs/LandInfoView.cpp";
constexpr const char* kPrompts = "src/game/dialogs/TargetPrompts.cpp";
constexpr const char* kCardUse = "src/game/dialogs/CardUseView.cpp";

// Covers only the Image kind; the template, atlas and sound entries below are pushed directly.
void image(std::vector<ResourceName>& out, const char* folder, const std::string& name,
           const char* source) {
    out.push_back({ResourceKind::Image, folder, name, source});
}
}  // namespace

// Adds one block for each dialog to the end of out. Names shared by two dialogs are repeated under
// each source, because an entry carries a single source.
void addCardDialogResourceNames(std::vector<ResourceName>& out) {
    out.push_back({ResourceKind::Template, "", "LandInfo", kBubble});
    for (const char* name : {"landinfo_board@2x", "landinfo_up@2x", "landinfo_sealed@2x"})
        out.push_back({ResourceKind::Atlas, "landinfo_Atlas", name, kBubble});
    // Character numbers start at 1 and include _MAX_CHAR_ itself, hence the <= in the test.
    for (int id = 1; id <= Constants::_MAX_CHAR_; ++id)
        out.push_back({ResourceKind::Atlas, "map_charicon_Atlas",
                       "player" + std::to_string(id) + "_1@2x", kBubble});

    for (const char* name : {"board_c3", "board_c_select", "board_c_select1", "board_c_selectcard",
                             "die", "select_arr", "board_c1", "exit"})
        image(out, "playmain", name, kPrompts);
    // Two pictures for each character: number 1 gives player1_1 and player1_3.
    for (int id = 1; id <= Constants::_MAX_CHAR_; ++id)
        for (const char* look : {"_1", "_3"})
            image(out, "charface", "player" + std::to_string(id) + look, kPrompts);
    // Only the length of _USEFUL_CARD_ matters here, not its contents. The pictures run from
    // card_1 to card_N for a table of N entries, so a longer table also calls for another card
    // picture. The cast keeps the comparison between signed values.
    for (int card = 1; card <= static_cast<int>(Constants::_USEFUL_CARD_.size()); ++card) {
        image(out, "card", "card_" + std::to_string(card), kPrompts);
        image(out, "card", "card_" + std::to_string(card), kCardUse);
    }

    for (const char* name : {"00", "card_use_board", "card_use_word", "card_txt", "card_use_tx",
                             "shop_card_s2", "shop_arr", "shop_arr2", "ok", "discard", "exit"})
        image(out, "cardstore", name, kCardUse);
    for (const char* sound : {"Effect 00001", "Effect 00002", "Effect 00003", "Effect 00013"})
        out.push_back({ResourceKind::Sound, "effect/", sound, kCardUse});
}

}  // namespace game
