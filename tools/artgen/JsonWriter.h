#pragma once
// Turns the readable template, clip and JSON entries of the manifest into the JSON the
// game reads: object templates ("dalbrix-template" 1, engine/sprite/ObjectTemplate.h),
// animation clips ("dalbrix-clip" 1, docs/art.md) and plain JSON files (the GUI skin).
// Keys keep the order written, so the same entry always gives the same bytes.

#include <string>

#include "Manifest.h"

namespace artgen {

class JsonWriter {
public:
    // The JSON text of a template, clip or JSON entry. Throws ArtError at the faulty line.
    static std::string write(const Manifest& manifest, const Entry& entry);
};

}  // namespace artgen
