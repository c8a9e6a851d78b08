// soundgen: renders the game's sounds from the recipes in assets/sound and checks the
// staged result. See docs/sounds.md for the list of sounds and the recipe formats.
//
//   soundgen build ASSET_DIR RESOURCE_ROOT [--jobs N] [--report FILE] [--stamp FILE]
//   soundgen check SOUND_LIST_MD RESOURCE_ROOT
//   soundgen render ASSET_DIR RESOURCE_PATH OUT.ogg   (one sound, e.g. Sound/effect/pay.ogg)
//   soundgen list ASSET_DIR                            (the voice lists for the docs)
//   soundgen stats FILE.ogg...                         (levels as decoded)

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "synth/OggFile.h"
#include "synth/RecipeNode.h"
#include "synth/SoundCatalog.h"
#include "synth/SoundCheck.h"
#include "synth/SoundList.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Returns the exit status so that a command can refuse its arguments with a single return
// statement.
int usage() {
    std::fprintf(
        stderr,
        "usage:\n"
        "  soundgen build ASSET_DIR RESOURCE_ROOT [--jobs N] [--report FILE] [--stamp FILE]\n"
        "  soundgen check SOUND_LIST_MD RESOURCE_ROOT\n"
        "  soundgen render ASSET_DIR RESOURCE_PATH OUT.ogg\n"
        "  soundgen list ASSET_DIR\n"
        "  soundgen stats FILE.ogg...\n");
    return 2;
}

// Renders the whole catalogue into the resource tree. The two folders are positional and must come
// first; options are read from the third argument on.
int build(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    // hardware_concurrency may return 0 when the count is unknown, so the floor of 1 is needed.
    // The cap of 16 applies to this default only; --jobs can ask for up to 64.
    unsigned jobs = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    fs::path report, stamp;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--jobs" && i + 1 < args.size()) {
            // atoi gives 0 for text that is not a number, and the clamp makes that 1; "200"
            // becomes 64.
            jobs = static_cast<unsigned>(std::clamp(std::atoi(args[++i].c_str()), 1, 64));
        } else if (args[i] == "--report" && i + 1 < args.size()) {
            report = args[++i];
        } else if (args[i] == "--stamp" && i + 1 < args.size()) {
            stamp = args[++i];
        } else {
            // An option that comes last without its value also ends here, since each branch above
            // requires a following argument.
            return usage();
        }
    }
    const SoundCatalog catalog = SoundCatalog::load(args[0]);
    const BuildStats stats = catalog.build(args[1], jobs, report);
    std::printf("soundgen: %zu sounds (%zu written, %zu unchanged, %zu stale removed), %.1f MB\n",
                catalog.jobs().size(), stats.written, stats.unchanged, stats.removed,
                static_cast<double>(stats.bytes) / 1e6);
    // Written after the build has returned, so an exception from loading or building leaves the
    // earlier stamp as it was.
    if (!stamp.empty()) {
        std::ofstream out(stamp, std::ios::trunc);
        out << catalog.jobs().size() << " sounds\n";
    }
    return 0;
}

// Compares the sound list of a document with a resource tree. Exit status 1 covers an unreadable
// list, an empty one and any problem found.
int check(const std::vector<std::string>& args) {
    if (args.size() != 2) return usage();
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> paths = SoundList::parse(text.str());
    // Without this test a document in which no sounds were recognised would pass, as there would
    // be nothing to check.
    if (paths.empty()) {
        std::fprintf(stderr, "soundgen: %s lists no sounds\n", args[0].c_str());
        return 1;
    }
    const std::vector<std::string> problems = SoundCheck::checkTree(args[1], paths);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("soundgen: checked %zu sounds, %zu problems\n", paths.size(), problems.size());
    return problems.empty() ? 0 : 1;
}

// Makes one sound in memory and writes it to a path of the caller's choice, using the catalogue's
// own path and kind for the encoding.
int render(const std::vector<std::string>& args) {
    if (args.size() != 3) return usage();
    const SoundCatalog catalog = SoundCatalog::load(args[0]);
    const SoundJob* job = catalog.find(args[1]);
    if (!job) {
        std::fprintf(stderr, "soundgen: no recipe makes %s\n", args[1].c_str());
        return 1;
    }
    const AudioBuffer sound = job->render();
    const std::vector<std::uint8_t> bytes =
        OggFile::encode(sound, job->path, OggFile::qualityFor(job->kind));
    std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // These levels are measured on the rendered buffer before encoding, so they can differ
    // slightly from what the stats command prints for the file.
    std::printf("%s: %.3f s, peak %.1f dB, loudness %.1f dB\n", args[1].c_str(), sound.seconds(),
                sound.peakDb(), sound.activeRmsDb());
    // A file that could not be opened shows up here: the write leaves the stream in a failed
    // state, and the status becomes 1.
    return out ? 0 : 1;
}

// Prints the voice clips as the docs' sound-list lines: one line per folder and prefix.
int list(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    const SoundCatalog catalog = SoundCatalog::load(args[0]);
    std::map<std::string, std::vector<std::string>> groups;  // pattern -> items
    // The map sorts its keys, so this keeps the patterns in the order in which the catalogue first
    // yields them.
    std::vector<std::string> order;
    for (const SoundJob& job : catalog.jobs()) {
        if (job.kind != "voice") continue;
        const std::size_t slash = job.path.rfind('/');
        const std::string folder = job.path.substr(0, slash + 1);
        // The 5 is the slash plus the four characters of ".ogg": for "Sound/effect/pay.ogg", 20 -
        // 12 - 5 leaves the 3 of "pay".
        const std::string file = job.path.substr(slash + 1, job.path.size() - slash - 5);
        // Character clips share "Y-1" + letters; system clips share "Y-".
        std::size_t cut = 3;
        // The cut starts just past "Y-1" and moves over the letters: "Y-1ab07" in a character
        // folder gives the pattern "Y-1ab*.ogg" and the item "07".
        if (file.rfind("Y-1", 0) == 0 && folder.find("/char") != std::string::npos) {
            while (cut < file.size() && std::isalpha(static_cast<unsigned char>(file[cut]))) ++cut;
        } else {
            // Other clips are cut after two characters, so "Y-12" goes under "Y-*.ogg" as item
            // "12".
            cut = 2;
        }
        const std::string pattern = folder + file.substr(0, cut) + "*.ogg";
        // Must come before the insertion below, which creates the key; the other way round no
        // pattern would enter `order`.
        if (!groups.count(pattern)) order.push_back(pattern);
        groups[pattern].push_back(file.substr(cut));
    }
    for (const std::string& p : order) {
        std::printf("%s:", p.c_str());
        for (const std::string& item : groups[p]) std::printf(" %s", item.c_str());
        std::printf("\n");
    }
    return 0;
}

// Prints a line of levels for each file and carries on past bad ones, so one run covers the whole
// argument list.
int stats(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    int failures = 0;
    for (const std::string& a : args) {
        SoundLevels l;
        const auto problems = SoundCheck::check(a, a, &l);
        std::printf("%-48s %6.2f s  %d ch %5d Hz  peak %6.1f dB  loudness %6.1f dB\n", a.c_str(),
                    l.seconds, l.channels, l.sampleRate, l.peakDb, l.loudnessDb);
        for (const auto& p : problems) {
            // Only problems whose text contains one of these words make the exit status 1; others
            // are neither printed nor counted. Rewording the messages of SoundCheck therefore
            // affects this command.
            if (p.find("missing") != std::string::npos || p.find("cannot") != std::string::npos)
                ++failures;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

// Picks the command by its first word and passes on the rest. A standard exception from a command
// ends as a message and status 1, while an unknown command falls through to the usage and status
// 2.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "build") return build(args);
        if (command == "check") return check(args);
        if (command == "render") return render(args);
        if (command == "list") return list(args);
        if (command == "stats") return stats(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return usage();
}
