#pragma once
// Do the built character atlases hold the vehicle frames the seat's piece picks? The piece
// falls back quietly when one is missing (plain bike, plain car), so a build that lost them
// would look fine at a glance; this check fails it instead.
//
// A character atlas is a "Char_<set>_Atlas" of a pack (the costume packs hold their own
// under the normal names) or of a packaged folder "Atlas/0_0<word>/". It holds a character
// when it holds the character's "player<NN>_still_a@2x". For every character it holds it
// must hold the plain bike's dice frames, and for a character of the game's own vehicle
// list (Constants::_CHARVEHICLE_FOR_TOKEN_SALE_) the twelve frames of its special car and
// bike. Every character must be in one of the character atlases of each pack or folder
// that has any, so a character dropped from a set is not skipped silently.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sprite/Atlas.h"

namespace namecheck {

class VehicleFrameCheck {
public:
    // The character atlases of one pack or packaged folder.
    struct Source {
        std::string where;  // "pack suit_xms_", "packaged Atlas/0_0/"
        std::vector<std::shared_ptr<const engine::Atlas>> atlases;
    };

    // Reads the character atlases of the packaged tree at `resources` and of every "*.pack"
    // directly in `packsDir` (when not empty). A pack or table that does not read is a
    // problem of check(), not a skip.
    VehicleFrameCheck(const std::filesystem::path& resources,
                      const std::filesystem::path& packsDir);
    // From sources already read (tests).
    explicit VehicleFrameCheck(std::vector<Source> sources) : sources_(std::move(sources)) {}

    // One line per problem; none when every frame is there.
    std::vector<std::string> check() const;

    std::size_t atlasCount() const;  // character atlases read

    static std::string prefix(int id);                       // "player01_" for id 0
    static const std::vector<std::string>& plainFrames();    // after the prefix, with "@2x"
    static const std::vector<std::string>& specialFrames();  // the same for the special ones
    static bool ownsVehicle(int id);                         // in the game's vehicle list
    static bool isCharacterAtlas(std::string_view name);     // "Char_<set>_Atlas"

private:
    static void checkSource(const Source& source, std::vector<std::string>& problems);

    std::vector<Source> sources_;
    std::vector<std::string> readProblems_;
};

}  // namespace namecheck
