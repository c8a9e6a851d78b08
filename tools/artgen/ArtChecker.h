#pragma once
// Checks a built tree against the manifest: every file of every entry exists and reads
// back through the game's own readers: images decode to their size, atlas tables load
// with their page and hold every element at its untrimmed size, templates parse, clips
// and JSON files are well-formed. Returns the problems, one line each.

#include <filesystem>
#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

class ArtChecker {
public:
    static std::vector<std::string> check(const Manifest& manifest,
                                          const std::filesystem::path& resources,
                                          const std::filesystem::path& packs);
};

}  // namespace artgen
