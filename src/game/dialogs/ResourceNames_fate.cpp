// The pictures, sounds and voices of the destiny cards, the news items and the magic house.

#include "game/dialogs/ResourceNames_fate.h"

#include <string>

#include "game/data/Constants.h"

namespace game {

// Appends the names dialog by dialog and leaves what is already in out alone. The numbered
// pictures come from counted loops, so adding a card or news picture means raising the end of its
// loop as well.
void addFateDialogResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    const auto sound = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Sound, folder, name, source});
    };

    constexpr const char* kDestiny = "src/game/dialogs/DestinyView.cpp";
    image("destiny", "destiny", kDestiny);
    // Gives destiny_1 to destiny_23, next to the unnumbered picture listed above.
    for (int k = 1; k <= 23; ++k) image("destiny", "destiny_" + std::to_string(k), kDestiny);
    sound("effect/", "destiny", kDestiny);

    constexpr const char* kNews = "src/game/dialogs/NewsView.cpp";
    image("destiny", "news", kNews);
    for (int k = 1; k <= 18; ++k) image("destiny", "news_" + std::to_string(k), kNews);
    // The news screen shares the destiny sound, and the entry is repeated so that it is also
    // listed under the news source.
    sound("effect/", "destiny", kNews);

    constexpr const char* kMagic = "src/game/dialogs/MagicView.cpp";
    for (const char* n : {"00", "mg_bg1", "mg_bg2", "mg_center1", "mg_tx1"})
        image("magic", n, kMagic);
    for (int k = 1; k <= 10; ++k) image("magic", "mg_item" + std::to_string(k), kMagic);
    // The number of faces follows _MAX_CHAR_, while the item pictures above have a fixed count of
    // ten.
    for (int id = 1; id <= Constants::_MAX_CHAR_; ++id)
        image("charface", "player" + std::to_string(id) + "_1", kMagic);
    for (const char* n : {"Y-4068", "Y-4083", "Y-4096"}) sound("speaking/system/", n, kMagic);
}

}  // namespace game
