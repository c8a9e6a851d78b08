#pragma once
// Where each entry's files go. Two roots: the packaged resource tree the game reads by path
// (${DALBRIX_RESOURCE_DIR}) and the pack sources, a folder per graphics pack in the layout
// tools/packtool reads (images/, atlases/, clips/, templates/).
//
//   image, packaged   images/<folder>/<language folder>/<name>@2x.png   (iPhone.lproj is the
//                     default; iPhone_en.lproj ... for each listed language), or its exact path
//   image, in a pack  <pack>/images/<name>@2x.png
//   atlas             Atlas/0_0/<name>.json + .png     and/or <pack>/atlases/<name>.json + .png
//   template          Prefeb/<name>.json               and/or <pack>/templates/<name>.json
//   clip              ScpriteAniClips/<name>.json      and/or <pack>/clips/<name>.json
//   json              <name> (a resource path)

#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

enum class OutputRoot { Resources, Packs };

struct OutputFile {
    OutputRoot root = OutputRoot::Resources;
    std::string path;      // '/'-separated, relative to its root
    std::string language;  // the variant ("default", "en", ...) of an image
    bool isPng() const { return path.ends_with(".png"); }
};

class OutputPlan {
public:
    // Every file the entry makes. Throws ArtError when a name or folder is not a safe
    // relative path (names come from the manifest and must never leave the output roots).
    static std::vector<OutputFile> of(const Entry& entry);
    // "iPhone.lproj" for "default", else "iPhone_<lang>.lproj".
    static std::string languageFolder(const std::string& lang);
    // A path of plain components: no empty, "." or ".." part, no leading '/', no
    // backslash or control character.
    static bool isSafePath(const std::string& path);
};

}  // namespace artgen
