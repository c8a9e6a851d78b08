#pragma once
// A review sheet: every picture of a folder (each PNG below it) or of an atlas (each
// element, untrimmed, as the game draws it) laid out on one page on a checkerboard, each
// with its name and size under it, so a person can look over a whole set at once.

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

class ContactSheet {
public:
    struct Options {
        int cell = 200;  // the box each picture is fitted into (never enlarged)
        int pageWidth = 2000;
        std::string title;
        std::string only;  // when set, only pictures whose name contains it
    };

    // `target`: a folder, an atlas table (.json) or an atlas name found under one of the
    // `roots` (their Atlas/ and <pack>/atlases/ folders). Throws std::runtime_error.
    static void write(const std::filesystem::path& out, const std::string& target,
                      const std::vector<std::filesystem::path>& roots, const Options& options);
};

}  // namespace artgen
