/*
 * Translates recipe lines into fields of ToneSettings, one key at a time. Reading a block applies
 * each child to a copy of the settings passed in, so keys left out keep the caller's values and a
 * later line overrides an earlier one. Argument counts and numeric ranges are checked here, before
 * rendering, which lets the tone code divide and take powers without checking again. Keys with
 * optional parts or several forms have their own readers.
 */
#include "synth/TonePatch.h"

#include "synth/Pitch.h"

namespace soundgen {

namespace {

constexpr double kMaxTime = 30.0;

// The first count check covers the longest form, so the name can be read; each form then checks
// its own exact count. Note that expectArgs counts arguments without the key, while size()
// includes it: an fm line with a decay has 4 arguments and size 5.
void readWave(const RecipeNode& n, ToneSettings& settings) {
    n.expectArgs(1, 4);
    if (!waveFromName(n.token(1), settings.wave.wave))
        n.fail("unknown wave \"" + n.token(1) + "\"");
    // Set explicitly, because the settings may already hold the duty of an earlier pulse wave.
    if (n.token(1) == "square") settings.wave.duty = 0.5;
    if (n.token(1) == "pulse") {
        n.expectArgs(2, 2);
        settings.wave.duty = n.number(2, 0.02, 0.98);
    } else if (n.token(1) == "fm") {
        n.expectArgs(3, 4);
        settings.wave.fmRatio = n.number(2, 0.01, 32.0);
        settings.wave.fmIndex = n.number(3, 0.0, 50.0);
        // A missing decay is reset to 0 rather than inherited from the settings passed in.
        settings.wave.fmDecay = n.size() > 4 ? n.number(4, 0.0, kMaxTime) : 0.0;
    } else {
        n.expectArgs(1, 1);
    }
}

// The key itself names the filter mode. In "lowpass 800 2 to 200 0.5" the 2 is q and moves i to 3,
// where "to" must stand with exactly two values after it. In "lowpass 800 to 200 0.5" the "to" is
// found at 2 and q keeps its former value.
void readFilter(const RecipeNode& n, ToneSettings& settings) {
    filterFromName(n.key(), settings.filter);
    n.expectArgs(1, 5);
    settings.cutoff = n.number(1, 10.0, 22000.0);
    std::size_t i = 2;
    if (n.size() > i && n.token(i) != "to") settings.q = n.number(i++, 0.5, 20.0);
    if (n.size() > i) {
        if (n.token(i) != "to" || n.size() != i + 3)
            n.fail("\"" + n.key() + "\": expected \"to CUTOFF SECONDS\"");
        // The lower bounds matter to the sweep in Tone::renderNote: it divides by the start cutoff
        // and the sweep time, and treats zero in either sweep field as no sweep.
        settings.cutoffEnd = n.number(i + 1, 10.0, 22000.0);
        settings.cutoffTime = n.number(i + 2, 0.001, kMaxTime);
    }
}

void readRepeat(const RecipeNode& n, ToneSettings& settings) {
    // Only a line that is too short is rejected here; anything after the second argument is read
    // as option pairs below.
    if (n.size() < 3) n.expectArgs(2, 2);
    settings.repeat = n.integer(1, 1, 400);
    settings.interval = n.number(2, 0.0, 10.0);
    // Options come as name and value in any order, hence the step of two. A name left without a
    // value is reported before its value is read.
    for (std::size_t i = 3; i < n.size(); i += 2) {
        const std::string& k = n.token(i);
        if (i + 1 >= n.size()) n.fail("\"repeat\": \"" + k + "\" needs a value");
        if (k == "spread")
            settings.spread = n.number(i + 1, 0.1, 10.0);
        else if (k == "jitter")
            settings.jitter = n.number(i + 1, 0.0, 1.0);
        else if (k == "pitch")
            settings.pitchJitter = n.number(i + 1, 0.0, 48.0);
        else if (k == "level")
            settings.gainJitter = n.number(i + 1, 0.0, 1.0);
        else if (k == "decay")
            settings.decay = n.number(i + 1, 0.0, 2.0);
        else
            n.fail("\"repeat\": unknown option \"" + k + "\"");
    }
}

}  // namespace

// Returns false for a key it does not know, leaving the settings untouched and the decision to the
// caller; a known key with bad arguments fails through the node instead.
bool TonePatch::apply(const RecipeNode& n, ToneSettings& settings) {
    const std::string& k = n.key();
    if (k == "wave") {
        readWave(n, settings);
    } else if (k == "freq") {
        n.expectArgs(1, 1);
        settings.freq = n.number(1, 1.0, 22000.0);
        // Lets a noise source run at this frequency; without the flag sourceFreq returns 0 for
        // noise and the value is ignored.
        settings.clocked = true;
    } else if (k == "note") {
        n.expectArgs(1, 1);
        const auto midi = Pitch::parse(n.token(1));
        // The dereference below relies on fail() not returning.
        if (!midi) n.fail("\"" + n.token(1) + "\" is not a note name");
        settings.freq = Pitch::hz(*midi);
        settings.clocked = true;
    } else if (k == "detune") {
        n.expectArgs(1, 2);
        settings.detune = n.number(1, -24.0, 24.0);
        if (n.size() > 2) settings.detuneMix = n.number(2, 0.0, 1.0);
    } else if (k == "glide") {
        n.expectArgs(2, 2);
        settings.startSemis = n.number(1, -96.0, 96.0);
        // A time of 0 is allowed and means a fixed offset for the whole note; the same holds for a
        // slide.
        settings.glideTime = n.number(2, 0.0, kMaxTime);
    } else if (k == "slide") {
        n.expectArgs(2, 2);
        settings.slideSemis = n.number(1, -96.0, 96.0);
        settings.slideTime = n.number(2, 0.0, kMaxTime);
    } else if (k == "vibrato") {
        n.expectArgs(2, 3);
        settings.vibratoRate = n.number(1, 0.0, 100.0);
        settings.vibratoDepth = n.number(2, 0.0, 24.0);
        if (n.size() > 3) settings.vibratoDelay = n.number(3, 0.0, kMaxTime);
    } else if (k == "arp") {
        if (n.size() < 3) n.fail("\"arp\" needs a step time and at least one offset");
        // The 34 entries are the key, the step time and 32 offsets.
        if (n.size() > 34) n.fail("\"arp\" takes at most 32 offsets");
        settings.arpStep = n.number(1, 0.001, 10.0);
        // Replaces an inherited arpeggio; without the clear, new offsets would be appended to the
        // old ones.
        settings.arp.clear();
        for (std::size_t i = 2; i < n.size(); ++i) settings.arp.push_back(n.number(i, -48.0, 48.0));
    } else if (k == "env") {
        n.expectArgs(4, 4);
        settings.env.attack = n.number(1, 0.0, kMaxTime);
        settings.env.decay = n.number(2, 0.0, kMaxTime);
        settings.env.sustain = n.number(3, 0.0, 1.0);
        settings.env.release = n.number(4, 0.0, kMaxTime);
    } else if (k == "length") {
        n.expectArgs(1, 1);
        settings.length = n.number(1, 0.0, kMaxTime);
    } else if (k == "lowpass" || k == "highpass" || k == "bandpass") {
        readFilter(n, settings);
    } else if (k == "tremolo") {
        n.expectArgs(2, 2);
        settings.tremoloRate = n.number(1, 0.0, 100.0);
        settings.tremoloDepth = n.number(2, 0.0, 1.0);
    } else if (k == "crush") {
        n.expectArgs(1, 1);
        settings.crush = n.integer(1, 0, 16);
    } else if (k == "drive") {
        n.expectArgs(1, 1);
        settings.drive = n.number(1, 0.0, 20.0);
    } else if (k == "gain") {
        n.expectArgs(1, 1);
        settings.gain = n.number(1, 0.0, 4.0);
    } else if (k == "pan") {
        n.expectArgs(1, 1);
        settings.pan = n.number(1, -1.0, 1.0);
    } else if (k == "at") {
        n.expectArgs(1, 1);
        settings.at = n.number(1, 0.0, kMaxTime);
    } else if (k == "repeat") {
        readRepeat(n, settings);
    } else {
        return false;
    }
    return true;
}

// Taking the settings by value means the caller's base tone stays as it was and can serve for
// further blocks. A key that apply refuses is reported on the child, so the error belongs to that
// line and not to the block.
ToneSettings TonePatch::read(const RecipeNode& block, ToneSettings settings) {
    for (const RecipeNode& child : block.children()) {
        if (!apply(child, settings)) child.unknown();
    }
    return settings;
}

}  // namespace soundgen
