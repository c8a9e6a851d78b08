/*
 * Synthesises a spoken line in two passes. The first plans the syllables, drawing timing, vowels,
 * consonants and pitch from one seeded generator; the second walks the output sample by sample,
 * shaping a throat tone and noise with envelopes and moving resonances. Random draws are taken in
 * a fixed order, so adding or moving one changes what follows it in the render. Filters,
 * oscillators and the current resonances keep their state across syllables, which is what joins
 * them into a continuous line.
 */
#include "synth/Babble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "synth/Filter.h"
#include "synth/Oscillator.h"
#include "synth/Rng.h"

namespace soundgen {

namespace {

constexpr double kPi = std::numbers::pi;

using Formants = std::array<double, 3>;

// Resonances of the five vowels for an adult speaker, Hz.
Formants vowelFormants(char v) {
    // Any letter other than a, e, i or o gets the last set.
    switch (v) {
        case 'a':
            return {730, 1090, 2440};
        case 'e':
            return {530, 1840, 2480};
        case 'i':
            return {300, 2250, 3010};
        case 'o':
            return {570, 840, 2410};
        default:
            return {320, 870, 2240};  // u
    }
}

enum class Kind { None, Voiceless, Voiced, Fricative, Nasal, Liquid, Aspirate };

// Zero durations switch a part off: render tests noise, aspiration and hum before using them, so a
// default Consonant adds nothing.
struct Consonant {
    Kind kind = Kind::None;
    double closure = 0.0;  // silence before the burst
    double noise = 0.0;    // seconds of burst or hiss
    double noiseHz = 0.0;  // centre of the noise
    double noiseQ = 1.0;
    double noiseGain = 0.0;
    bool highpass = false;    // the hiss is everything above noiseHz
    double aspiration = 0.0;  // breath through the vowel before the voice starts
    double hum = 0.0;         // voiced onset with its own resonances
    Formants locus{};         // the resonances of that onset
    double humGain = 1.0;
};

// Durations are in seconds before render scales them to the speaking speed. An empty string means
// no consonant, and a spelling not listed ends up as a Liquid with the y resonances.
Consonant consonantOf(const std::string& c) {
    Consonant k;
    if (c.empty()) return k;
    if (c == "p" || c == "t" || c == "k") {
        k.kind = Kind::Voiceless;
        k.closure = 0.014;
        k.noise = 0.012;
        k.noiseHz = c == "p" ? 900 : c == "t" ? 4200 : 2200;
        k.noiseQ = 1.2;
        k.noiseGain = 0.6;
        k.aspiration = 0.022;
    } else if (c == "b" || c == "d" || c == "g") {
        k.kind = Kind::Voiced;
        k.noise = 0.008;
        k.noiseHz = c == "b" ? 700 : c == "d" ? 3200 : 1800;
        k.noiseQ = 1.2;
        k.noiseGain = 0.35;
    } else if (c == "s" || c == "sh" || c == "f" || c == "ch") {
        k.kind = Kind::Fricative;
        // Here ch shares the 2700 Hz hiss of sh but starts after 12 ms of silence and lasts 45 ms
        // instead of 60.
        k.closure = c == "ch" ? 0.012 : 0.0;
        k.noise = c == "ch" ? 0.045 : 0.06;
        k.noiseHz = c == "s" ? 5200 : c == "f" ? 1800 : 2700;
        k.noiseQ = c == "f" ? 0.7 : 1.8;
        k.highpass = c == "s";
        k.noiseGain = c == "s" ? 0.3 : c == "f" ? 0.16 : 0.38;
    } else if (c == "h") {
        k.kind = Kind::Aspirate;
        k.aspiration = 0.045;
    } else if (c == "m" || c == "n") {
        k.kind = Kind::Nasal;
        k.hum = 0.04;
        k.locus = c == "m" ? Formants{260, 1000, 2300} : Formants{300, 1600, 2600};
        k.humGain = 0.5;
    } else {
        k.kind = Kind::Liquid;
        k.hum = 0.03;
        if (c == "l")
            k.locus = {360, 1300, 2800};
        else if (c == "r")
            k.locus = {420, 1300, 1700};
        else if (c == "w")
            k.locus = {300, 700, 2300};
        else
            k.locus = {280, 2250, 3000};  // y
        k.humGain = 0.8;
    }
    return k;
}

struct Syllable {
    double start = 0.0;
    double dur = 0.1;
    Formants vowel{};
    Consonant cons;
    double voiceStart = 0.0;  // local time the voice begins
    double semis = 0.0;       // pitch of the syllable, semitones from the voice's pitch
    double jump = 0.0;        // glide over the syllable
};

// Eases from 0 to 1 with a flat slope at both ends. The clamp lets callers pass times before or
// after the ramp and get 0 or 1.
double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

}  // namespace

AudioBuffer Babble::render(const VoiceProfile& voice, const VoiceClip& clip) {
    const MoodShape& mood = moodShape(clip.mood);
    // Both names go into the seed, so speakers that share a clip name still get their own line.
    Rng rng(hashText(clip.name, hashText(voice.name)));
    const double rate = voice.output.rate;
    const double speed = voice.speed * mood.speed;
    // Consonants shorten as speech speeds up, within limits: speed 10 leaves them as listed, 20
    // would halve them but is held at 0.6, and 5 is held at 1.3.
    const double consonantScale = std::clamp(10.0 / speed, 0.6, 1.3);
    // At least one syllable is kept even if the mood takes some away, since syl.front() is read
    // below.
    const int count =
        std::clamp(rng.between(voice.minSyllables, voice.maxSyllables) + mood.extraSyllables, 1, 9);

    std::vector<Syllable> syl(static_cast<std::size_t>(count));
    double t = 0.02;
    for (int i = 0; i < count; ++i) {
        Syllable& s = syl[static_cast<std::size_t>(i)];
        // Position along the line, 0 to 1. A lone syllable counts as the end, which also avoids
        // dividing by zero.
        const double pos = count > 1 ? static_cast<double>(i) / (count - 1) : 1.0;
        s.start = t;
        // Speed is in syllables per second: at 8, a syllable lasts between about 0.106 and 0.15 s.
        s.dur = rng.range(0.85, 1.2) / speed;
        if (i == count - 1) s.dur *= mood.finalLength;
        // Needs at least one vowel letter in the voice.
        s.vowel = vowelFormants(voice.vowels[static_cast<std::size_t>(
            rng.below(static_cast<int>(voice.vowels.size())))]);
        for (double& f : s.vowel) f *= voice.formant;
        // The opening syllable is likelier to get a consonant. With an empty consonant list the
        // test stops early and no random number is drawn.
        const bool withConsonant = !voice.consonants.empty() && rng.unit() < (i == 0 ? 0.9 : 0.75);
        if (withConsonant) {
            s.cons = consonantOf(voice.consonants[static_cast<std::size_t>(
                rng.below(static_cast<int>(voice.consonants.size())))]);
            s.cons.closure *= consonantScale;
            s.cons.noise *= consonantScale;
            s.cons.aspiration *= consonantScale;
            s.cons.hum *= consonantScale;
            for (double& f : s.cons.locus) f *= voice.formant;
        }
        switch (s.cons.kind) {
            case Kind::Voiceless:
                s.voiceStart = s.cons.closure + s.cons.noise + s.cons.aspiration;
                break;
            case Kind::Voiced:
                // The voice comes in halfway through the burst, so the two overlap; a fricative
                // below overlaps only its last fifth.
                s.voiceStart = s.cons.noise * 0.5;
                break;
            case Kind::Fricative:
                s.voiceStart = s.cons.closure + s.cons.noise * 0.8;
                break;
            case Kind::Aspirate:
                s.voiceStart = s.cons.aspiration;
                break;
            default:
                s.voiceStart = 0.0;
                break;
        }
        // Leaves at least half of the syllable for the vowel, however long the consonant is.
        s.voiceStart = std::min(s.voiceStart, s.dur * 0.5);
        // A straight line between the mood's ends, plus an arch highest mid-line, a random offset
        // and an alternating bounce. From 2 to -2 with an arch of 1, three syllables start at 2, 1
        // and -2 before the offset, randomness and bounce.
        s.semis = mood.offset + mood.from + (mood.to - mood.from) * pos +
                  mood.arch * std::sin(kPi * pos) + rng.range(-voice.range, voice.range) * 0.5 +
                  (i % 2 == 0 ? mood.bounce : -mood.bounce) * 0.5;
        s.jump = voice.chirp + (i == count - 1 ? mood.finalJump : 0.0);
        t += s.dur;
    }
    const double snoreStart = t + 0.08;
    // Adds 60 ms after the last sound, and room for the snore when there is one, before the cap.
    const double length = std::min(kMaxSeconds, (mood.snore ? snoreStart + 0.75 : t) + 0.06);

    AudioBuffer out(1, voice.output.rate, static_cast<std::size_t>(length * rate));
    WaveSettings throatSettings = voice.wave;
    // The three oscillators draw their seeds one after another from the generator, so their order
    // matters too.
    Oscillator throat(throatSettings, rate, rng.next());
    Oscillator noise(WaveSettings{Wave::Noise}, rate, rng.next());
    Oscillator snoreNoise(WaveSettings{Wave::Noise}, rate, rng.next());
    std::array<Filter, 3> formant{Filter(FilterMode::Bandpass, rate),
                                  Filter(FilterMode::Bandpass, rate),
                                  Filter(FilterMode::Bandpass, rate)};
    static constexpr std::array<double, 3> kFormantGain = {1.0, 0.7, 0.3};
    static constexpr std::array<double, 3> kFormantQ = {5.0, 8.0, 10.0};
    Filter body(FilterMode::Lowpass, rate);
    body.set(500.0, 0.707);
    Filter hiss(FilterMode::Bandpass, rate);
    Filter hissHigh(FilterMode::Highpass, rate);
    Filter soften(FilterMode::Lowpass, rate);
    soften.set(voice.bright, 0.707);
    Filter rumble(FilterMode::Highpass, rate);
    rumble.set(90.0, 0.707);
    Filter snoreBand(FilterMode::Bandpass, rate);
    snoreBand.set(4200.0, 2.0);

    const double breath = std::clamp(voice.breath + mood.breath, 0.0, 0.9);
    const double buzz = mood.buzz;
    // Starting on the first syllable's own resonances avoids an audible sweep up from zero.
    Formants current = syl.front().cons.kind == Kind::Nasal || syl.front().cons.kind == Kind::Liquid
                           ? syl.front().cons.locus
                           : syl.front().vowel;
    // Per-sample step of a 12 ms glide: the resonances cover about 63% of the gap in 12 ms and 95%
    // in 36 ms.
    const double follow = 1.0 - std::exp(-1.0 / (0.012 * rate));
    double subPhase = 0.0;
    std::size_t si = 0;
    double prevSemis = syl.front().semis;
    int lastHiss = -1;

    for (std::size_t n = 0; n < out.frames(); ++n) {
        const double now = static_cast<double>(n) / rate;
        // Records the pitch the outgoing syllable ended on, its jump included, so the next one
        // glides from there without a step.
        while (si + 1 < syl.size() && now >= syl[si + 1].start) {
            prevSemis = syl[si].semis + syl[si].jump;
            ++si;
        }
        const Syllable& s = syl[si];
        const double u = now - s.start;
        // False during the lead-in before the first syllable and after the last one ends, which
        // mutes the voice and consonants there.
        const bool inside = u >= 0.0 && u < s.dur;

        // Pitch: glide in from the last syllable, then the syllable's own movement.
        double semis = prevSemis + (s.semis - prevSemis) * smoothstep(u / 0.03);
        semis += s.jump * smoothstep(u / s.dur);
        // Vibrato waits 60 ms into the syllable. It runs on line time, so its phase carries over
        // between syllables.
        if (u > 0.06)
            semis +=
                voice.vibratoDepth * mood.vibrato * std::sin(2.0 * kPi * voice.vibratoRate * now);
        const double f = voice.pitch * std::pow(2.0, semis / 12.0);

        // The voice: on from voiceStart, off before the gap at the end.
        const double voicedEnd = s.dur * (1.0 - voice.gap);
        double voiceEnv = 0.0;
        if (inside && u >= s.voiceStart) {
            const double attack = smoothstep((u - s.voiceStart) / 0.01);
            // Falls to zero over the 30 ms before voicedEnd and stays there, because smoothstep
            // clamps negative input.
            const double release = smoothstep((voicedEnd - u) / 0.03);
            voiceEnv = attack * release;
            if (s.cons.hum > 0.0 && u < s.cons.hum) voiceEnv *= s.cons.humGain;
        }
        // Breath before the voice (aspiration) goes through the same resonances.
        double aspirate = 0.0;
        if (inside && s.cons.aspiration > 0.0) {
            // Counted back from voiceStart, so the breath moves with it when the half-syllable cap
            // applies. It runs 10 ms past the voice's start to cover the attack.
            const double a0 = s.voiceStart - s.cons.aspiration;
            if (u >= a0 && u < s.voiceStart + 0.01)
                aspirate = 0.5 * std::sin(kPi * (u - a0) / (s.cons.aspiration + 0.01));
        }
        // Resonance targets: the onset's own, then the vowel.
        const Formants& target = (s.cons.hum > 0.0 && u < s.cons.hum) ? s.cons.locus : s.vowel;
        for (std::size_t k = 0; k < 3; ++k) {
            current[k] += (target[k] - current[k]) * follow;
            formant[k].set(current[k], kFormantQ[k]);
        }

        double src = throat.next(f, now);
        // Runs at half the pitch, so roughness dips every second cycle of the tone. At rough 1 the
        // level swings between 1 and 0.4.
        subPhase += f * 0.5 / rate;
        subPhase -= std::floor(subPhase);
        if (voice.rough > 0.0)
            src *= 1.0 - voice.rough * 0.6 * (0.5 + 0.5 * std::sin(2.0 * kPi * subPhase));
        // Dividing by the tanh of the drive keeps an input of 1 at 1 while lifting quieter parts:
        // at buzz 1, 0.25 becomes about 0.76.
        if (buzz > 0.0) src = std::tanh(src * (1.0 + 3.0 * buzz)) / std::tanh(1.0 + 3.0 * buzz);
        const double nz = noise.next(0.0, now);
        // Breath trades tone for noise under the voice envelope. Aspiration is added outside it,
        // since that envelope is still zero before voiceStart.
        const double excite = (src * (1.0 - breath) + nz * breath * 1.2) * voiceEnv + nz * aspirate;
        // A little low-passed excitation fills in below the resonances, which would otherwise
        // leave the voice thin.
        double voiced = body.process(excite) * 0.2;
        for (std::size_t k = 0; k < 3; ++k) voiced += formant[k].process(excite) * kFormantGain[k];

        // Bursts and hisses.
        double consonant = 0.0;
        if (inside && s.cons.noise > 0.0) {
            const double c0 = s.cons.closure;
            if (u >= c0 && u < c0 + s.cons.noise) {
                // Retunes the hiss filters once per syllable, on the first noisy sample, and
                // remembers which syllable they are set for.
                if (lastHiss != static_cast<int>(si)) {
                    hiss.set(s.cons.noiseHz, s.cons.noiseQ);
                    hissHigh.set(s.cons.noiseHz, 0.707);
                    lastHiss = static_cast<int>(si);
                }
                // Progress through the noise, 0 to 1. Fricatives swell and fade on a half sine;
                // bursts start at full level and decay to about 0.02.
                const double x = (u - c0) / s.cons.noise;
                const double env =
                    s.cons.kind == Kind::Fricative ? std::sin(kPi * x) : std::exp(-4.0 * x);
                const double filtered = s.cons.highpass ? hissHigh.process(nz) : hiss.process(nz);
                consonant = filtered * env * s.cons.noiseGain;
            }
        }

        // A sleepy line trails off in a soft "zzz".
        double snore = 0.0;
        if (mood.snore && now >= snoreStart) {
            const double z = now - snoreStart;
            // A single 0.7 s swell with a 9 Hz flutter between 0.2 and 1; the min holds it at zero
            // afterwards.
            const double env = std::sin(kPi * std::min(1.0, z / 0.7)) *
                               (0.6 + 0.4 * std::sin(2.0 * kPi * 9.0 * z));
            snore = snoreBand.process(snoreNoise.next(0.0, now)) * env * 0.12;
        }

        out.at(n, 0) = rumble.process(soften.process(voiced + consonant + snore));
    }
    // Level comes first because the trim threshold is absolute: trimming beforehand would cut at a
    // point that depends on the raw loudness.
    out.normalize(voice.output.level, OutputFormat::kCeilingDb);
    out.trimTail(-70.0, 0.01, 0.01);
    return out;
}

}  // namespace soundgen
