#pragma once
// Stand-in art for the packs until the art generator fills their folders: for each pack a
// few small images drawn from its name (so every pack, and its checksum, differs), in the
// folder layout of PackFolder, holding the kinds of asset that pack serves:
//   basicmap     an atlas (Char_classic1_Atlas), an animation clip and an object template
//   ui, ui_*     an image of the plain or costume view folders (bank_test@2x) and an atlas
//   uimenu       a menu image (menu_btn_1@2x)
//   map_*        a board atlas (map_charicon_Atlas in map_basic, map_test_Atlas elsewhere)
//   suit_*       a character atlas (Char_1_Atlas)
// The atlases follow the sprite kit's element-table format (engine/sprite/Atlas.h).

#include <filesystem>
#include <string>
#include <vector>

namespace packtool {

class TestArt {
public:
    // Writes <root>/<pack>/... for every pack; false with the reason in `error`.
    static bool write(const std::filesystem::path& root, const std::vector<std::string>& packs,
                      std::string& error);
};

}  // namespace packtool
