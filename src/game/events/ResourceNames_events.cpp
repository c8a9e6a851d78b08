// The names the board events look up: their object templates (with the clips they play by
// name), the atlas pictures the drawn events and the whirlwind's faces show, and their
// sounds.

#include <string>

#include "game/data/ResourceNames.h"

namespace game {

namespace {

// Folder and name come by value so that a literal and a string built at run time, such as the face
// names below, can both be moved into the record.
void add(std::vector<ResourceName>& out, ResourceKind kind, std::string folder, std::string name,
         const char* source) {
    out.push_back({kind, std::move(folder), std::move(name), source});
}

}  // namespace

// Entries are appended, so whatever the caller already put in the list stays in front. Templates
// carry an empty folder, sounds use "effect/", and pictures give their atlas as the folder. The
// last argument names the source file that looks the name up.
void addEventResourceNames(std::vector<ResourceName>& out) {
    constexpr const char* kAmbulance = "src/game/events/Ambulance.cpp";
    constexpr const char* kPolice = "src/game/events/PoliceCar.cpp";
    constexpr const char* kUfo = "src/game/events/UFO.cpp";
    constexpr const char* kPlane = "src/game/events/Airplane.cpp";
    constexpr const char* kDog = "src/game/events/Dog.cpp";
    add(out, ResourceKind::Template, "", "ambulance", kAmbulance);
    add(out, ResourceKind::Sound, "effect/", "Effect 00077", kAmbulance);
    add(out, ResourceKind::Template, "", "policecar", kPolice);
    add(out, ResourceKind::Sound, "effect/", "Effect 00079", kPolice);
    add(out, ResourceKind::Template, "", "ufo", kUfo);
    add(out, ResourceKind::Sound, "effect/", "Effect 00058", kUfo);
    add(out, ResourceKind::Atlas, "card_ani_Atlas", "airplane@2x", kPlane);
    add(out, ResourceKind::Sound, "effect/", "Effect 00081", kPlane);
    add(out, ResourceKind::Template, "", "dog", kDog);
    add(out, ResourceKind::Sound, "effect/", "Effect 00078", kDog);

    constexpr const char* kWind = "src/game/events/Wind.cpp";
    constexpr const char* kSword = "src/game/events/FlySword.cpp";
    constexpr const char* kCleaner = "src/game/events/Cleaner.cpp";
    constexpr const char* kPure = "src/game/events/PureGod.cpp";
    add(out, ResourceKind::Template, "", "wind", kWind);
    // The picture number is the character's id plus one, matching the name Wind::expireView
    // builds: character 0 needs player1_1 and character 41 needs player42_1. A character with a
    // higher id needs this bound raised, or his face is not listed.
    for (int id = 1; id <= 42; ++id)  // the faces of characters 0..41
        add(out, ResourceKind::Atlas, "map_charicon_Atlas", "player" + std::to_string(id) + "_1@2x",
            kWind);
    add(out, ResourceKind::Atlas, "card_ani_Atlas", "card_sword_1@2x", kSword);
    add(out, ResourceKind::Atlas, "card_ani_Atlas", "card_sword_2@2x", kSword);
    add(out, ResourceKind::Template, "", "cleaner", kCleaner);
    // The sound shares its name with the template above; the kind and folder tell the two entries
    // apart.
    add(out, ResourceKind::Sound, "effect/", "cleaner", kCleaner);
    add(out, ResourceKind::Template, "", "puregod", kPure);
    add(out, ResourceKind::Sound, "effect/", "Effect 00019", kPure);
}

}  // namespace game
