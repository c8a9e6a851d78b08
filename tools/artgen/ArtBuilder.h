#pragma once
// Builds the art: reads the manifest, draws every entry whose recipe changed since the last
// build (BuildCache), in parallel, trims and packs atlases, writes templates, clips and JSON
// files, and writes each output only when its bytes change, so an unchanged picture never
// makes the pack step run again. Files an earlier build wrote that no entry makes any more
// are removed. Every pack folder the manifest lists is created, empty ones included, since
// the pack builder expects one folder per pack.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Manifest.h"
#include "OutputPlan.h"
#include "Raster.h"

namespace artgen {

struct BuildOptions {
    std::filesystem::path source;     // assets/art
    std::filesystem::path resources;  // the packaged resource tree
    std::filesystem::path packs;      // the pack sources, a folder per pack
    std::filesystem::path cache;      // where the build cache lives
    std::filesystem::path stamp;      // touched after a successful build (may be empty)
    std::filesystem::path text;  // the text tables the recipes read (assets/text); may be empty
    int jobs = 0;                // threads; 0: one per processor
    bool force = false;          // draw everything, ignoring the cache
};

// One drawn picture of an atlas: the untrimmed size, where its pixels sit in it, and the
// trimmed pixels.
struct RenderedElement {
    std::string name;
    int width = 0, height = 0;
    PixelRect trim;
    Raster pixels;
};

struct BuiltFile {
    OutputFile file;
    std::vector<std::uint8_t> bytes;
};

class ArtBuilder {
public:
    struct Summary {
        int entries = 0;  // in the manifest
        int drawn = 0;    // drawn this time
        int written = 0;  // files whose bytes changed
        int removed = 0;  // stale files removed
    };

    // Throws ArtError on a fault in the sources and std::runtime_error on an I/O failure.
    static Summary build(const BuildOptions& options, std::ostream& log);

    // Makes every file of one entry in memory. `used` receives the definitions its drawing
    // read. Throws ArtError.
    static std::vector<BuiltFile> make(const Manifest& manifest, const Entry& entry,
                                       std::set<std::string>& used, int jobs);

    // Draws one element of an atlas, trimmed unless the element says otherwise.
    static RenderedElement drawElement(const Manifest& manifest, const ElementDef& element,
                                       std::set<std::string>& used);
    // The element table (JSON text) and page of an atlas from its drawn elements, in
    // manifest order. Throws ArtError when they do not fit on one page.
    static std::pair<std::string, Raster> packAtlas(const Entry& atlas,
                                                    const std::vector<RenderedElement>& elements);

    // Runs fn(0) ... fn(count - 1) on up to `jobs` threads; rethrows the first failure.
    static void parallelFor(std::size_t count, int jobs,
                            const std::function<void(std::size_t)>& fn);
};

}  // namespace artgen
