#pragma once
// One pack's source folder, as the art generator fills it (and TestArt does until then):
//
//   <pack>/images/<asset>.png                 a texture named <asset> ("menu_btn_1@2x")
//   <pack>/atlases/<atlas>.json + <atlas>.png an atlas: element table and its image
//   <pack>/clips/<clip>.json                  an animation clip
//   <pack>/templates/<template>.json          an object template
//
// Files are added in bytewise order of their names, so the same folder always makes the
// same pack bytes. Anything else in the folder is an error, not silently left out.

#include <filesystem>
#include <string>

#include "engine/assets/PackWriter.h"

namespace packtool {

class PackFolder {
public:
    // Adds every asset of `dir` to `out`; false with the reason in `error`.
    static bool load(const std::filesystem::path& dir, engine::PackWriter& out, std::string& error);
};

}  // namespace packtool
