// The pictures of the gift box, the mail box and the collection event's board and exchange.

#include <string>

#include "game/menus/ResourceNames_menus.h"

namespace game {

// Appends without looking for duplicates. A picture used by two screens, such as m_bg2, is entered
// once for each, with the source telling them apart.
void addListsResourceNames(std::vector<ResourceName>& out) {
    // Covers plain pictures only; atlas and sound entries are pushed directly because they need
    // another kind.
    const auto add = [&out](const char* folder, const char* name, const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    constexpr const char* kGift = "src/game/menus/GiftListView.cpp";
    for (const char* n : {"gift_bg", "m_bg2", "btnok_p"}) add("activity", n, kGift);
    add("achievement", "achievements_x", kGift);
    add("charface", "player10_1", kGift);
    add("daily", "loginPrize_check", kGift);
    // For an atlas entry the folder field carries the atlas name, and the name field the picture
    // inside it, "@2x" included.
    out.push_back({ResourceKind::Atlas, "Char_classic1_Atlas", "player10_sleep_still_a@2x", kGift});
    out.push_back({ResourceKind::Sound, "effect/", "Effect 00003", kGift});

    constexpr const char* kMail = "src/game/menus/ActivityListView.cpp";
    for (const char* n : {"mail_bg", "m_bg1", "m_bg2", "mail_btn_1", "mail_btn_2", "btnok_m"})
        add("activity", n, kMail);
    add("achievement", "achievements_x", kMail);

    constexpr const char* kBoard = "src/game/menus/CollectionActListView.cpp";
    // These names must match the texts used for the lookup exactly, so a renamed picture has to
    // change in both places.
    for (const char* n :
         {"event_newyear_1", "event_newyear_1a", "event_newyear_1b", "event_newyear_1c",
          "event_newyear_got", "event_btn_get", "event_newyear_x", "event_newyear_2",
          "event_newyear_2a", "event_newyear_2b", "event_newyear_2c", "event_btn_ok"})
        add("activity_collection", n, kBoard);
    out.push_back({ResourceKind::Sound, "effect/", "Effect 00002", kBoard});
}

}  // namespace game
