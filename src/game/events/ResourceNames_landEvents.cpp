// The templates, pictures and sounds of the builders, the demolition car and vehicle, the
// monster, the fires, the missile and the curse, and the area effects' sounds.

#include "game/events/ResourceNames_landEvents.h"

namespace game {

// Entries are added per source file, not per distinct name, so one sound may appear several times
// in the list. Removing an event therefore means removing just the lines with its own source.
void addLandEventResourceNames(std::vector<ResourceName>& out) {
    // Both helpers hold the output list by reference and are used only within this call.
    const auto tpl = [&](const char* name, const char* source) {
        out.push_back({ResourceKind::Template, "", name, source});
    };
    const auto sound = [&](const char* name, const char* source) {
        out.push_back({ResourceKind::Sound, "effect/", name, source});
    };
    constexpr const char* kBuild = "src/game/events/BuildMan.cpp";
    constexpr const char* kCar = "src/game/events/DestroyCar.cpp";
    constexpr const char* kSmash = "src/game/events/DestroyChar.cpp";
    constexpr const char* kMonster = "src/game/events/Monster.cpp";
    constexpr const char* kFire = "src/game/events/Fire.cpp";
    constexpr const char* kNuclear = "src/game/events/Nuclear.cpp";
    constexpr const char* kCurse = "src/game/events/BombVoodoo.cpp";
    constexpr const char* kArea = "src/game/play/ViewPlay_area.cpp";
    tpl("buildman", kBuild);
    tpl("buildsmoke", kBuild);
    sound("Effect 00082", kBuild);
    sound("Effect 00075", kBuild);
    tpl("destroycar", kCar);
    // The same sound is also entered for the builders; each entry records a separate user.
    sound("Effect 00082", kCar);
    tpl("destroysmoke", kSmash);
    tpl("Char", kSmash);
    sound("Effect 00080", kSmash);
    tpl("monster", kMonster);
    sound("monster", kMonster);
    tpl("fire", kFire);
    // Pictures are pushed directly because the two helpers cover only templates and sounds; here
    // the folder field holds the atlas name.
    out.push_back({ResourceKind::Atlas, "card_ani_Atlas", "card_b1@2x", kNuclear});
    out.push_back({ResourceKind::Atlas, "card_ani_Atlas", "card_b2@2x", kNuclear});
    sound("Effect 00067", kNuclear);
    sound("Effect 00067", kCurse);
    // The area effects add sounds and no template or picture.
    sound("Effect 00075", kArea);
    sound("Effect 00100", kArea);
}

}  // namespace game
