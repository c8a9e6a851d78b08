/*
 * Collects the sounds described by the recipe files under a folder and writes them out as encoded
 * files. Loading reads and checks the recipes and turns each output into a job: a path, a kind, a
 * source and a callback that renders it. Building runs the jobs on several threads, writes only
 * files whose bytes changed, then deletes leftovers and writes an optional report. Any failed job
 * stops the build before the deleting starts.
 */
#include "synth/SoundCatalog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/FileWrite.h"
#include "synth/Babble.h"
#include "synth/EffectRecipe.h"
#include "synth/OggFile.h"
#include "synth/RecipeNode.h"
#include "synth/Score.h"
#include "synth/VoiceLines.h"
#include "synth/VoiceProfile.h"

namespace soundgen {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxRecipeFiles = 2000;

// Compares sizes first, so most changed files need no reading. A missing or unreadable file counts
// as different and is written again.
bool sameBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> old(bytes.size());
    in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size()));
    return in.gcount() == static_cast<std::streamsize>(old.size()) && old == bytes;
}

// Readers never see a half-written file.
void writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (!engine::writeFileAtomically(path, bytes, error, {.makeFolders = true, .durable = false}))
        throw std::runtime_error(error);
}

}  // namespace

// Two jobs with one path would have two threads of `build` writing the same file, so the second is
// refused with both places named.
void SoundCatalog::add(SoundJob job, const std::string& where) {
    for (const SoundJob& j : jobs_) {
        if (j.path == job.path)
            throw RecipeError(where + ": " + job.path + " is also made by " + j.source);
    }
    jobs_.push_back(std::move(job));
}

// The pointer leads into the job list; adding another job can move the list and leave it dangling.
const SoundJob* SoundCatalog::find(const std::string& path) const {
    for (const SoundJob& j : jobs_) {
        if (j.path == path) return &j;
    }
    return nullptr;
}

SoundCatalog SoundCatalog::load(const fs::path& assetDir) {
    std::error_code ec;
    if (!fs::is_directory(assetDir, ec)) throw RecipeError(assetDir.string() + ": not a folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assetDir)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".sfx" && ext != ".score" && ext != ".voice" && ext != ".lines") continue;
        files.push_back(entry.path());
        if (files.size() > kMaxRecipeFiles)
            throw RecipeError(assetDir.string() + ": more than 2000 recipe files");
    }
    std::sort(files.begin(), files.end());  // a stable order whatever the file system lists

    SoundCatalog catalog;
    std::optional<VoiceLines> lines;
    std::string linesFile;
    std::vector<std::pair<VoiceProfile, std::string>> voices;
    for (const fs::path& file : files) {
        for (const RecipeNode& node : RecipeNode::load(file)) {
            const std::string where = file.string() + ":" + std::to_string(node.line());
            if (node.key() == "effect") {
                // The callback shares ownership of the recipe, which keeps it alive after this
                // loop and `load` itself have ended.
                auto recipe = std::make_shared<EffectRecipe>(EffectRecipe::read(node));
                catalog.add({recipe->output().resourcePath(recipe->name()), "effect", file.string(),
                             [recipe] { return recipe->render(); }},
                            where);
            } else if (node.key() == "music") {
                auto score = std::make_shared<Score>(Score::read(node));
                catalog.add({score->output().resourcePath(score->name()), "music", file.string(),
                             [score] { return score->render(); }},
                            where);
            } else if (node.key() == "voice") {
                // Voices are set aside because the line table they draw on may come from a file
                // read later.
                voices.emplace_back(VoiceProfile::read(node), where);
            } else if (node.key() == "lines") {
                if (lines) node.fail("the line table is already given in " + linesFile);
                lines = VoiceLines::read(node);
                linesFile = where;
            } else {
                node.fail("expected effect, music, voice or lines, not \"" + node.key() + "\"");
            }
        }
    }

    std::map<int, std::string> characters;
    for (const auto& [voice, where] : voices) {
        // Voices with a negative number belong to no character and bring their own clips, so they
        // may repeat and are left out of the map.
        if (voice.character >= 0) {
            if (characters.count(voice.character)) {
                throw RecipeError(where + ": character " + std::to_string(voice.character) +
                                  " already has a voice at " + characters[voice.character]);
            }
            characters[voice.character] = where;
        }
    }
    // A differing count means that some id may lack a voice; the loop then reports the lowest one
    // missing.
    if (lines && characters.size() != VoiceLines::kCharacters) {
        for (int id = 0; id < VoiceLines::kCharacters; ++id) {
            if (!characters.count(id))
                throw RecipeError(linesFile + ": character " + std::to_string(id) +
                                  " has no voice");
        }
    }
    // Also guards the loop below, which reads `lines` for every character voice without testing
    // it.
    if (!characters.empty() && !lines)
        throw RecipeError(assetDir.string() + ": character voices need a line table");

    for (const auto& [voice, where] : voices) {
        // One copy of the profile is shared by the callbacks of all its clips.
        auto profile = std::make_shared<VoiceProfile>(voice);
        const std::vector<VoiceClip> clips =
            voice.character >= 0 ? lines->clipsFor(voice.character) : voice.clips;
        if (clips.empty()) throw RecipeError(where + ": the voice has no clips");
        for (const VoiceClip& clip : clips) {
            // Cuts the line number off the place, "a.voice:12" becoming "a.voice". The search runs
            // from the end because the path may hold colons of its own.
            catalog.add({profile->output.resourcePath(clip.name), "voice",
                         where.substr(0, where.rfind(':')),
                         [profile, clip] { return Babble::render(*profile, clip); }},
                        where);
        }
    }
    return catalog;
}

BuildStats SoundCatalog::build(const fs::path& root, unsigned threads,
                               const fs::path& report) const {
    struct Result {
        bool written = false;
        std::size_t bytes = 0;
        double seconds = 0.0, peakDb = 0.0, loudnessDb = 0.0;
        std::string error;
    };
    // One slot for each job, sized before the threads start. A slot is touched only by the thread
    // that drew its index, so no lock is needed, and the results are read after the joins.
    std::vector<Result> results(jobs_.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to one thread, and a quick thread simply draws
        // more jobs.
        for (std::size_t i = next++; i < jobs_.size(); i = next++) {
            Result& r = results[i];
            // An exception that left a pool thread would end the program. Caught here, it becomes
            // the job's error and the other jobs still run, so one build reports every failure.
            try {
                const AudioBuffer sound = jobs_[i].render();
                if (sound.frames() == 0) throw std::runtime_error("renders no sound");
                const std::vector<std::uint8_t> bytes =
                    OggFile::encode(sound, jobs_[i].path, OggFile::qualityFor(jobs_[i].kind));
                const fs::path path = root / jobs_[i].path;
                if (!sameBytes(path, bytes)) {
                    writeAtomically(path, bytes);
                    r.written = true;
                }
                r.bytes = bytes.size();
                r.seconds = sound.seconds();
                r.peakDb = sound.peakDb();
                r.loudnessDb = sound.activeRmsDb();
            } catch (const std::exception& e) {
                r.error = jobs_[i].path + " (" + jobs_[i].source + "): " + e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 4 threads means 3 in the pool, and 0 or
    // 1 means none.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    std::string failures;
    BuildStats stats;
    for (const Result& r : results) {
        if (!r.error.empty()) failures += r.error + "\n";
        (r.written ? stats.written : stats.unchanged) += 1;
        stats.bytes += r.bytes;
    }
    // Thrown before the clean-up and the report. Files that did render have been written by now,
    // but nothing has been deleted.
    if (!failures.empty()) throw std::runtime_error(failures);

    // Files under Sound/ that no recipe makes any more would be found by the game's
    // lookups and play stale sounds; remove them.
    std::set<fs::path> wanted;
    // Both sides are normalised so that two spellings of one path compare equal; a mismatch would
    // delete a file that was just built.
    for (const SoundJob& j : jobs_) wanted.insert((root / j.path).lexically_normal());
    const fs::path soundDir = root / "Sound";
    std::error_code ec;
    if (fs::is_directory(soundDir, ec)) {
        // Gathered first and removed afterwards, so the folder does not change while it is being
        // walked.
        std::vector<fs::path> stale;
        for (const auto& entry : fs::recursive_directory_iterator(soundDir)) {
            if (entry.is_regular_file() && !wanted.count(entry.path().lexically_normal()))
                stale.push_back(entry.path());
        }
        // With the error code, a file that cannot be removed is left out of the count instead of
        // throwing.
        for (const fs::path& p : stale) stats.removed += fs::remove(p, ec) ? 1 : 0;
    }

    if (!report.empty()) {
        std::ofstream out(report, std::ios::trunc);
        out << "# path\tseconds\tpeak_db\tloudness_db\n";
        // Rows follow the job list, not the order in which threads finished, so the report's order
        // is stable.
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "\t%.3f\t%.2f\t%.2f\n", results[i].seconds,
                          results[i].peakDb, results[i].loudnessDb);
            // The path is streamed on its own, so its length does not count against the small
            // buffer for the numbers.
            out << jobs_[i].path << line;
        }
    }
    return stats;
}

}  // namespace soundgen
