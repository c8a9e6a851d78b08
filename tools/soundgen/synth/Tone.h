#pragma once
// One synthesized note: a source (optionally doubled by a detuned copy), its pitch
// movement (a glide, a slide, vibrato, an arpeggio), a loudness envelope, a filter that
// may sweep, and level and placement. Effects are a few of these, each with its own start
// time and optional repeats (a rattle is one short click repeated with jitter); a score
// plays one per note with the instrument's tone.

#include <cstdint>
#include <vector>

#include "synth/AudioBuffer.h"
#include "synth/Envelope.h"
#include "synth/Filter.h"
#include "synth/Oscillator.h"

namespace soundgen {

struct ToneSettings {
    WaveSettings wave;
    double freq = 440.0;      // Hz; a score's notes set their own
    bool clocked = false;     // noise: freq (or a note) was given, so clock it there
    double detune = 0.0;      // semitones of a second copy of the source; 0 is none
    double detuneMix = 0.5;   // level of that copy
    double startSemis = 0.0;  // pitch offset at the start, gliding to 0 over glideTime
    double glideTime = 0.0;
    double slideSemis = 0.0;  // pitch change over slideTime (after the glide)
    double slideTime = 0.0;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    double vibratoDelay = 0.0;  // seconds before vibrato fades in
    double arpStep = 0.0;       // seconds per arpeggio step; 0 is off
    std::vector<double> arp;    // semitone offsets, cycled
    Adsr env;
    double length = 0.1;  // seconds the note is held (effects; scores set it)
    FilterMode filter = FilterMode::None;
    double cutoff = 2000.0;  // Hz
    double q = 0.707;
    double cutoffEnd = 0.0;  // Hz the cutoff sweeps to over cutoffTime; 0 is none
    double cutoffTime = 0.0;
    double tremoloRate = 0.0;   // Hz of a loudness wobble
    double tremoloDepth = 0.0;  // 0 to 1
    int crush = 0;              // bits the source is quantised to; 0 is off
    double drive = 0.0;         // soft saturation, 0 is clean
    double gain = 1.0;
    double pan = 0.0;          // -1 left .. 1 right (stereo output only)
    double at = 0.0;           // start, seconds into the sound (effects)
    int repeat = 1;            // times the tone sounds (effects)
    double interval = 0.05;    // seconds between repeats
    double spread = 1.0;       // each interval is the previous times this
    double jitter = 0.0;       // random shift of each repeat, seconds
    double pitchJitter = 0.0;  // random pitch of each repeat, +- semitones
    double gainJitter = 0.0;   // random level of each repeat, 0 to 1
    double decay = 1.0;        // each repeat's level is the previous times this
};

// The pitch the source runs at: noise is white unless the recipe gave it a clock rate.
inline double sourceFreq(const ToneSettings& settings) {
    return settings.wave.wave == Wave::Noise && !settings.clocked ? 0.0 : settings.freq;
}

class Tone {
public:
    static constexpr double kMaxSeconds = 30.0;  // longest single tone

    // Renders one sounding of `settings` at `freq` Hz, held `gate` seconds, at `velocity`
    // (0..1) and `pan`, into `out` from `startSeconds`. `seed` feeds the noise.
    static void renderNote(const ToneSettings& settings, double freq, double gate, double velocity,
                           double pan, AudioBuffer& out, double startSeconds, std::uint64_t seed);
    // Renders every repeat of an effect's tone at its own frequency, length and start.
    static void renderEffect(const ToneSettings& settings, AudioBuffer& out, std::uint64_t seed);
};

}  // namespace soundgen
