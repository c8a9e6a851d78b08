#pragma once
// Runs drawing commands of the recipe language on a Cairo context: shapes with fills,
// gradients and outlines, text, soft shadows, transforms (including the isometric planes
// and faces of the board), clips, group opacity, components with parameters and presets,
// variables, conditions and loops. The commands are listed in docs/art.md.
//
// Outlines are stroked in device space, so the isometric shears never squash a line: a
// line is as wide as its width times the uniform part of the enclosing "scale" commands.

#include <functional>
#include <set>
#include <string>

#include "Manifest.h"
#include "Raster.h"

typedef struct _cairo cairo_t;

namespace artgen {

class Painter {
public:
    static constexpr int kMaxUseDepth = 48;
    static constexpr long kMaxCommands = 5000000;  // per picture: a runaway loop is an error

    // `used` collects the definitions the drawing reads ("component:piece"), for the cache.
    Painter(const Manifest& manifest, cairo_t* cr, int width, int height,
            std::set<std::string>& used);

    // Draws a width x height picture from the commands under `block`. Throws ArtError.
    static Raster render(const Manifest& manifest, const SourceNode& block, const Scope& scope,
                         int width, int height, std::set<std::string>& used);

    // Runs the commands under `block` in a scope chained to `scope`.
    void run(const SourceNode& block, const Scope& scope);

private:
    void runChildren(const SourceNode& block, Scope& scope);
    // Runs the lines under `block` with the flow commands (if/elif/else, for, each, let)
    // handled here and every other line passed to `leaf`.
    void walk(const SourceNode& block, Scope& scope,
              const std::function<void(const SourceNode&, Scope&)>& leaf);
    void command(const SourceNode& n, Scope& scope);
    void shape(const SourceNode& n, const Scope& scope, bool asClip);
    void text(const SourceNode& n, const Scope& scope);
    void isoBox(const SourceNode& n, const Scope& scope);
    void useComponent(const SourceNode& n, const Scope& scope);
    void shadow(const SourceNode& n, Scope& scope);
    void transformBlock(const SourceNode& n, Scope& scope);

    const Manifest& manifest_;
    cairo_t* cr_;
    int width_, height_;
    std::set<std::string>& used_;
    double lineScale_ = 1;
    int useDepth_ = 0;
    long commands_ = 0;
};

}  // namespace artgen
