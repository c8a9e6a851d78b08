#pragma once
// Every sound the assets describe, as jobs that each render one file of the staged tree.
// The catalog reads the recipe folder (effects .sfx, tunes .score, voices .voice and the
// line table .lines, recognised by their top-level key, not their extension), checks it
// as a whole (no two recipes write one file; one voice for each of the 42 characters),
// and builds: renders and encodes in parallel, rewrites only the files whose bytes
// changed, and removes files under Sound/ that no recipe makes any more.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "synth/AudioBuffer.h"

namespace soundgen {

struct SoundJob {
    std::string path;    // resource path: "Sound/effect/pay.ogg"
    std::string kind;    // "effect", "music" or "voice"; sets the encoding quality
    std::string source;  // the recipe file it comes from
    std::function<AudioBuffer()> render;
};

struct BuildStats {
    std::size_t written = 0;  // files new or changed
    std::size_t unchanged = 0;
    std::size_t removed = 0;  // stale files deleted
    std::size_t bytes = 0;    // size of the whole set
};

class SoundCatalog {
public:
    // Reads every recipe under `assetDir`; throws RecipeError on any problem.
    static SoundCatalog load(const std::filesystem::path& assetDir);

    const std::vector<SoundJob>& jobs() const { return jobs_; }
    const SoundJob* find(const std::string& path) const;

    // Renders and encodes every job into `root` (the resource tree: files go to
    // root/Sound/...), on `threads` threads. `report`, when not empty, receives one line
    // per file: path, seconds, peak dB, loudness dB (as rendered, before encoding). Throws
    // std::runtime_error listing failed jobs.
    BuildStats build(const std::filesystem::path& root, unsigned threads,
                     const std::filesystem::path& report) const;

private:
    void add(SoundJob job, const std::string& where);

    std::vector<SoundJob> jobs_;
};

}  // namespace soundgen
