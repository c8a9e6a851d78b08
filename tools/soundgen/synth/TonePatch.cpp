#include "synth/TonePatch.h"

#include "synth/Pitch.h"

namespace soundgen {

namespace {

constexpr double kMaxTime = 30.0;

void readWave(const RecipeNode& n, ToneSpec& spec) {
    n.expectArgs(1, 4);
    if (!waveFromName(n.token(1), spec.wave.wave)) n.fail("unknown wave \"" + n.token(1) + "\"");
    if (n.token(1) == "square") spec.wave.duty = 0.5;
    if (n.token(1) == "pulse") {
        n.expectArgs(2, 2);
        spec.wave.duty = n.number(2, 0.02, 0.98);
    } else if (n.token(1) == "fm") {
        n.expectArgs(3, 4);
        spec.wave.fmRatio = n.number(2, 0.01, 32.0);
        spec.wave.fmIndex = n.number(3, 0.0, 50.0);
        spec.wave.fmDecay = n.size() > 4 ? n.number(4, 0.0, kMaxTime) : 0.0;
    } else {
        n.expectArgs(1, 1);
    }
}

void readFilter(const RecipeNode& n, ToneSpec& spec) {
    filterFromName(n.key(), spec.filter);
    n.expectArgs(1, 5);
    spec.cutoff = n.number(1, 10.0, 22000.0);
    std::size_t i = 2;
    if (n.size() > i && n.token(i) != "to") spec.q = n.number(i++, 0.5, 20.0);
    if (n.size() > i) {
        if (n.token(i) != "to" || n.size() != i + 3)
            n.fail("\"" + n.key() + "\": expected \"to CUTOFF SECONDS\"");
        spec.cutoffEnd = n.number(i + 1, 10.0, 22000.0);
        spec.cutoffTime = n.number(i + 2, 0.001, kMaxTime);
    }
}

void readRepeat(const RecipeNode& n, ToneSpec& spec) {
    if (n.size() < 3) n.expectArgs(2, 2);
    spec.repeat = n.integer(1, 1, 400);
    spec.interval = n.number(2, 0.0, 10.0);
    for (std::size_t i = 3; i < n.size(); i += 2) {
        const std::string& k = n.token(i);
        if (i + 1 >= n.size()) n.fail("\"repeat\": \"" + k + "\" needs a value");
        if (k == "spread")
            spec.spread = n.number(i + 1, 0.1, 10.0);
        else if (k == "jitter")
            spec.jitter = n.number(i + 1, 0.0, 1.0);
        else if (k == "pitch")
            spec.pitchJitter = n.number(i + 1, 0.0, 48.0);
        else if (k == "level")
            spec.gainJitter = n.number(i + 1, 0.0, 1.0);
        else if (k == "decay")
            spec.decay = n.number(i + 1, 0.0, 2.0);
        else
            n.fail("\"repeat\": unknown option \"" + k + "\"");
    }
}

}  // namespace

bool TonePatch::apply(const RecipeNode& n, ToneSpec& spec) {
    const std::string& k = n.key();
    if (k == "wave") {
        readWave(n, spec);
    } else if (k == "freq") {
        n.expectArgs(1, 1);
        spec.freq = n.number(1, 1.0, 22000.0);
        spec.clocked = true;
    } else if (k == "note") {
        n.expectArgs(1, 1);
        const auto midi = Pitch::parse(n.token(1));
        if (!midi) n.fail("\"" + n.token(1) + "\" is not a note name");
        spec.freq = Pitch::hz(*midi);
        spec.clocked = true;
    } else if (k == "detune") {
        n.expectArgs(1, 2);
        spec.detune = n.number(1, -24.0, 24.0);
        if (n.size() > 2) spec.detuneMix = n.number(2, 0.0, 1.0);
    } else if (k == "glide") {
        n.expectArgs(2, 2);
        spec.startSemis = n.number(1, -96.0, 96.0);
        spec.glideTime = n.number(2, 0.0, kMaxTime);
    } else if (k == "slide") {
        n.expectArgs(2, 2);
        spec.slideSemis = n.number(1, -96.0, 96.0);
        spec.slideTime = n.number(2, 0.0, kMaxTime);
    } else if (k == "vibrato") {
        n.expectArgs(2, 3);
        spec.vibratoRate = n.number(1, 0.0, 100.0);
        spec.vibratoDepth = n.number(2, 0.0, 24.0);
        if (n.size() > 3) spec.vibratoDelay = n.number(3, 0.0, kMaxTime);
    } else if (k == "arp") {
        if (n.size() < 3) n.fail("\"arp\" needs a step time and at least one offset");
        if (n.size() > 34) n.fail("\"arp\" takes at most 32 offsets");
        spec.arpStep = n.number(1, 0.001, 10.0);
        spec.arp.clear();
        for (std::size_t i = 2; i < n.size(); ++i) spec.arp.push_back(n.number(i, -48.0, 48.0));
    } else if (k == "env") {
        n.expectArgs(4, 4);
        spec.env.attack = n.number(1, 0.0, kMaxTime);
        spec.env.decay = n.number(2, 0.0, kMaxTime);
        spec.env.sustain = n.number(3, 0.0, 1.0);
        spec.env.release = n.number(4, 0.0, kMaxTime);
    } else if (k == "length") {
        n.expectArgs(1, 1);
        spec.length = n.number(1, 0.0, kMaxTime);
    } else if (k == "lowpass" || k == "highpass" || k == "bandpass") {
        readFilter(n, spec);
    } else if (k == "tremolo") {
        n.expectArgs(2, 2);
        spec.tremoloRate = n.number(1, 0.0, 100.0);
        spec.tremoloDepth = n.number(2, 0.0, 1.0);
    } else if (k == "crush") {
        n.expectArgs(1, 1);
        spec.crush = n.integer(1, 0, 16);
    } else if (k == "drive") {
        n.expectArgs(1, 1);
        spec.drive = n.number(1, 0.0, 20.0);
    } else if (k == "gain") {
        n.expectArgs(1, 1);
        spec.gain = n.number(1, 0.0, 4.0);
    } else if (k == "pan") {
        n.expectArgs(1, 1);
        spec.pan = n.number(1, -1.0, 1.0);
    } else if (k == "at") {
        n.expectArgs(1, 1);
        spec.at = n.number(1, 0.0, kMaxTime);
    } else if (k == "repeat") {
        readRepeat(n, spec);
    } else {
        return false;
    }
    return true;
}

ToneSpec TonePatch::read(const RecipeNode& block, ToneSpec spec) {
    for (const RecipeNode& child : block.children()) {
        if (!apply(child, spec)) child.unknown();
    }
    return spec;
}

}  // namespace soundgen
