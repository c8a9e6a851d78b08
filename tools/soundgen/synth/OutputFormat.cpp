/*
 * Reads the output attributes of a recipe one node at a time and builds the sound's resource path.
 * A key that is not an output attribute is reported by returning false, so the caller can handle
 * it, while a bad value for a known key throws through the node. Keys not given keep their
 * defaults, and a repeated key overwrites the earlier value.
 */
#include "synth/OutputFormat.h"

namespace soundgen {

bool isSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 120 || name == "." || name == "..") return false;
    for (char c : name) {
        // With a signed char, bytes above 127 would be negative and fail the control character
        // test; as unsigned they pass, so UTF-8 names are accepted.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || u == 0x7F) return false;
    }
    return name.front() != '.' && name.front() != ' ';
}

bool OutputFormat::apply(const RecipeNode& n) {
    const std::string& k = n.key();
    if (k == "folder") {
        n.expectArgs(1, 1);
        const std::string& f = n.token(1);
        // A folder is one or more safe names joined by '/'.
        std::size_t start = 0;
        // "speaking/char01" is checked as "speaking" and "char01". A leading, trailing or doubled
        // slash leaves an empty part, which is refused, as is "..".
        while (true) {
            const std::size_t slash = f.find('/', start);
            const std::string part =
                f.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!isSafeFileName(part))
                n.fail("\"folder\": \"" + f + "\" is not a plain relative folder");
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        folder = f;
    } else if (k == "rate") {
        n.expectArgs(1, 1);
        rate = n.integer(1, 8000, 48000);
        // The range check alone would let through rates in between, such as 32000.
        if (rate != 22050 && rate != 44100) n.fail("\"rate\": use 22050 or 44100");
    } else if (k == "channels") {
        n.expectArgs(1, 1);
        channels = n.integer(1, 1, 2);
    } else if (k == "level") {
        n.expectArgs(1, 1);
        level = n.number(1, -40.0, -6.0);
    } else if (k == "echo") {
        n.expectArgs(3, 3);
        echo.time = n.number(1, 0.0, 2.0);
        echo.feedback = n.number(2, 0.0, 0.9);
        echo.mix = n.number(3, 0.0, 1.0);
    } else if (k == "reverb") {
        n.expectArgs(3, 3);
        reverb.size = n.number(1, 0.0, 1.0);
        reverb.damp = n.number(2, 0.0, 1.0);
        reverb.mix = n.number(3, 0.0, 1.0);
    } else {
        return false;
    }
    return true;
}

// The name is joined as it is, without the check in isSafeFileName.
std::string OutputFormat::resourcePath(const std::string& name) const {
    return "Sound/" + folder + "/" + name + ".ogg";
}

}  // namespace soundgen
