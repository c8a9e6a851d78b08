/*
 * Builds a speaker's voice settings from a "voice" recipe node and derives the letters and folder
 * that belong to a character id. Each child is offered first to the output format and then to the
 * voice's own keys, where numbers are checked against a range as they are read. Keys that are not
 * given keep the defaults of the struct. After the last child, read() settles whether this is a
 * character, whose folder follows from its id, or a system speaker, which must name its folder.
 */
#include "synth/VoiceProfile.h"

#include <cstdio>

namespace soundgen {

namespace {

const char* const kConsonants[] = {"p",  "b", "t", "d", "k", "g", "m", "n", "s",
                                   "sh", "h", "f", "l", "r", "w", "y", "ch"};

// The comparison is by content and on the whole token, so "sh" is a consonant of its own and not
// "s" followed by "h".
bool knownConsonant(const std::string& c) {
    for (const char* k : kConsonants) {
        if (c == k) return true;
    }
    return false;
}

}  // namespace

// Expects an id of 0 or more. From 26 on, the quotient gives the first letter and the remainder
// the second: 41 / 26 = 1 gives "a", 41 % 26 = 15 gives "p", so "ap".
std::string characterLetters(int id) {
    if (id < 26) return std::string(1, static_cast<char>('a' + id));
    return std::string(1, static_cast<char>(96 + id / 26)) + static_cast<char>(97 + id % 26);
}

// Folders count from 1 while ids count from 0, so id 41 becomes "speaking/char42".
std::string characterFolder(int id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "speaking/char%02d", id + 1);
    return buf;
}

VoiceProfile VoiceProfile::read(const RecipeNode& node) {
    node.expectArgs(1, 1);
    VoiceProfile v;
    v.name = node.token(1);
    // Set before the loop so that output children can still replace these values.
    v.output.rate = 22050;
    v.output.level = -17.0;
    v.output.folder = "";
    for (const RecipeNode& c : node.children()) {
        const std::string& k = c.key();
        // A key the output format accepts never reaches the chain below.
        if (v.output.apply(c)) continue;
        if (k == "character") {
            c.expectArgs(1, 1);
            v.character = c.integer(1, 0, 41);
        } else if (k == "pitch") {
            c.expectArgs(1, 1);
            v.pitch = c.number(1, 50.0, 1200.0);
        } else if (k == "range") {
            c.expectArgs(1, 1);
            v.range = c.number(1, 0.0, 12.0);
        } else if (k == "wave") {
            c.expectArgs(1, 2);
            // The first call writes the wave that the later tests inspect, so it has to stay
            // leftmost. Noise, metal and fm are known wave names but are refused for a voice.
            if (!waveFromName(c.token(1), v.wave.wave) || v.wave.wave == Wave::Noise ||
                v.wave.wave == Wave::Metal || v.wave.wave == Wave::Fm) {
                c.fail("a voice's wave is saw, square, pulse DUTY, triangle or sine");
            }
            v.wave.duty = c.token(1) == "pulse" ? c.number(2, 0.05, 0.95) : 0.5;
        } else if (k == "formant") {
            c.expectArgs(1, 1);
            v.formant = c.number(1, 0.6, 2.0);
        } else if (k == "speed") {
            c.expectArgs(1, 1);
            v.speed = c.number(1, 2.0, 25.0);
        } else if (k == "syllables") {
            c.expectArgs(2, 2);
            v.minSyllables = c.integer(1, 1, 10);
            // The minimum just read is the lower bound here, so "syllables 5 2" is refused and
            // maxSyllables is never below minSyllables.
            v.maxSyllables = c.integer(2, v.minSyllables, 10);
        } else if (k == "vowels") {
            if (c.size() < 2) c.fail("\"vowels\" needs at least one vowel");
            // The given list replaces the default vowels instead of adding to them.
            v.vowels.clear();
            for (std::size_t i = 1; i < c.size(); ++i) {
                const std::string& s = c.token(i);
                if (s.size() != 1 || std::string("aeiou").find(s[0]) == std::string::npos)
                    c.fail("vowels are a, e, i, o and u");
                v.vowels += s;
            }
        } else if (k == "consonants") {
            // Unlike "vowels", a bare "consonants" is accepted and leaves the list empty, so users
            // of the list must cope with that.
            v.consonants.clear();
            for (std::size_t i = 1; i < c.size(); ++i) {
                if (!knownConsonant(c.token(i))) c.fail("unknown consonant \"" + c.token(i) + "\"");
                v.consonants.push_back(c.token(i));
            }
        } else if (k == "breath") {
            c.expectArgs(1, 1);
            v.breath = c.number(1, 0.0, 1.0);
        } else if (k == "vibrato") {
            c.expectArgs(2, 2);
            v.vibratoRate = c.number(1, 0.0, 20.0);
            v.vibratoDepth = c.number(2, 0.0, 3.0);
        } else if (k == "bright") {
            c.expectArgs(1, 1);
            v.bright = c.number(1, 500.0, 10000.0);
        } else if (k == "rough") {
            c.expectArgs(1, 1);
            v.rough = c.number(1, 0.0, 1.0);
        } else if (k == "chirp") {
            c.expectArgs(1, 1);
            v.chirp = c.number(1, -12.0, 12.0);
        } else if (k == "gap") {
            c.expectArgs(1, 1);
            v.gap = c.number(1, 0.0, 0.6);
        } else if (k == "clip") {
            c.expectArgs(2, 2);
            const auto mood = moodFromName(c.token(2));
            if (!mood) c.fail("unknown mood \"" + c.token(2) + "\"");
            if (!isSafeFileName(c.token(1))) c.fail("\"" + c.token(1) + "\" cannot be a file name");
            v.clips.push_back({c.token(1), *mood});
        } else if (k == "clips") {
            c.expectArgs(4, 5);
            // Arguments are prefix, first number, last number, mood and an optional digit count.
            // The last number may not be below the first, so at least one clip results.
            const int from = c.integer(2, 0, 9999);
            const int to = c.integer(3, from, 9999);
            const auto mood = moodFromName(c.token(4));
            if (!mood) c.fail("unknown mood \"" + c.token(4) + "\"");
            const int digits = c.size() > 5 ? c.integer(5, 1, 4) : 1;
            for (int n = from; n <= to; ++n) {
                char buf[16];
                // The digit count is a minimum width: with 2, number 7 becomes "07" and 100 stays
                // "100".
                std::snprintf(buf, sizeof buf, "%0*d", digits, n);
                const std::string clip = c.token(1) + buf;
                if (!isSafeFileName(clip)) c.fail("\"" + clip + "\" cannot be a file name");
                v.clips.push_back({clip, *mood});
            }
        } else {
            c.unknown();
        }
        // The limit covers the "clip" and "clips" lines of the voice together; exactly 2000 still
        // passes.
        if (v.clips.size() > 2000) c.fail("more than 2000 clips");
    }
    // These checks follow the loop because "character", "folder" and the clip lines may come in
    // any order.
    if (v.character >= 0) {
        if (!v.output.folder.empty())
            node.fail("a character's folder follows from its id; leave \"folder\" out");
        if (!v.clips.empty())
            node.fail("a character's clips come from the line table, not \"clip\"");
        v.output.folder = characterFolder(v.character);
    } else if (v.output.folder.empty()) {
        node.fail("a system speaker needs a \"folder\"");
    }
    return v;
}

}  // namespace soundgen
