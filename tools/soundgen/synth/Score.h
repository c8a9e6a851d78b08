#pragma once
// A tune: instruments (tones with a few playing habits), drum kits (named one-shot hits),
// patterns of notes on a grid of steps, and the order the patterns play in. The sequencer
// renders each instrument on its own, sends it to the song's echo and reverb, and for a
// loop folds the ringing tail back onto the start so the loop joins without a seam.
//
//   music dalb01
//     tempo 120              # beats a minute
//     steps 4                # steps a beat
//     bar 16                 # steps a bar: every "|" must fall on a bar line
//     swing 0.2              # off-beats are late by this part of an off-beat
//     loop yes               # no: a one-shot jingle that keeps its tail
//     delay 3 0.35 0.2       # echo in steps, feedback, mix (or "echo" in seconds)
//     instrument lead
//       wave pulse 0.25
//       env 0.01 0.1 0.6 0.1
//       gate 0.8             # part of a note's length that it is held
//       chords arp 0.04      # chords as fast arpeggios (or "block", "strum SECONDS")
//       portamento 0.03      # joined notes glide into each other
//       reverb 0.6           # send to the song's reverb (default 1)
//       echo 0.3             # send to the echo (default 0)
//     kit drums
//       hit k
//         (tone attributes)
//     pattern A 16
//       lead  C5:2 E5:2 G5:4 | r:2 E5@0.7 D5 C5:6
//       drums k:4 s:4 k:2 k:2 s:4
//     order A A+5 A*2
// A token is a note ("C#5"), a chord ("C4+E4+G4"), a kit's hits ("k+h") or a rest ("r"),
// with ":STEPS" (default 1) and "@VELOCITY" (default 1); "|" marks a bar line.
// Every channel of a pattern must fill exactly the pattern's steps.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth/AudioBuffer.h"
#include "synth/OutputFormat.h"
#include "synth/RecipeNode.h"
#include "synth/Tone.h"

namespace soundgen {

class Score {
public:
    static constexpr double kMaxSeconds = 90.0;  // longest tune

    // Reads a "music" node; throws RecipeError with the place of the problem.
    static Score read(const RecipeNode& node);

    const std::string& name() const { return name_; }
    const std::string& title() const { return title_; }
    const std::string& mood() const { return mood_; }
    const OutputFormat& output() const { return output_; }
    bool loops() const { return loop_; }
    double seconds() const;      // length of one pass through the order
    AudioBuffer render() const;  // deterministic: seeded from the name

private:
    enum class ChordMode { Block, Arp, Strum };

    struct Instrument {
        ToneSettings tone;
        bool kit = false;
        std::map<std::string, ToneSettings> hits;  // kits: hit name -> tone
        double gate = 0.9;
        ChordMode chords = ChordMode::Block;
        double chordTime = 0.04;  // arp step or strum spread, seconds
        double portamento = 0.0;
        double reverbSend = 1.0;
        double echoSend = 0.0;
    };

    struct Event {
        int step = 0;   // start, in steps from the pattern start
        int steps = 1;  // length
        double velocity = 1.0;
        std::vector<int> notes;         // MIDI notes (instruments)
        std::vector<std::string> hits;  // hit names (kits)
        int line = 0;                   // of the recipe, for messages
    };

    struct Pattern {
        int steps = 16;
        std::map<std::string, std::vector<Event>> channels;
        std::map<std::string, int> lines;  // first line of each channel, for messages
    };

    struct Play {
        std::string pattern;
        int transpose = 0;
    };

    void readInstrument(const RecipeNode& node, bool kit);
    void readPattern(const RecipeNode& node);
    void readOrder(const RecipeNode& node);
    double stepSeconds() const { return 60.0 / tempo_ / stepsPerBeat_; }
    double stepTime(long step) const;  // start of a step with swing
    void renderChannel(const std::string& name, const Instrument& inst, AudioBuffer& out) const;

    std::string name_;
    std::string title_;
    std::string mood_;
    OutputFormat output_;
    double tempo_ = 120.0;
    int stepsPerBeat_ = 4;
    int stepsPerBar_ = 16;
    double swing_ = 0.0;
    bool loop_ = true;
    double delaySteps_ = 0.0;
    std::map<std::string, Instrument> instruments_;
    std::vector<std::string> instrumentOrder_;  // render order, as written
    std::map<std::string, Pattern> patterns_;
    std::vector<Play> order_;
};

}  // namespace soundgen
