/*
 * Turns a "music" node into a checked tune and renders it to audio. Reading fills the instrument,
 * pattern and order tables line by line, and checks the links between them only once all lines are
 * in, so a pattern may name an instrument defined further down. Rendering relies on those checks:
 * it looks up patterns, instruments and hits with `at`. Each instrument is played through the
 * whole order into its own buffer, which feeds the master and the echo and reverb buses; the
 * effects, the loop fold and the levelling follow in that order.
 */
#include "synth/Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/TextUtil.h"
#include "synth/Pitch.h"
#include "synth/Rng.h"
#include "synth/TonePatch.h"

namespace soundgen {

namespace {

constexpr std::size_t kMaxEventsPerChannel = 4096;
constexpr std::size_t kMaxOrder = 256;

// The whole string must be used up, so "4x" and an empty string fail. `from_chars` takes a leading
// minus but not a plus.
bool readInt(const std::string& s, int& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The finite check is needed because `from_chars` also accepts "inf" and "nan".
bool readDouble(const std::string& s, double& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

Score Score::read(const RecipeNode& node) {
    node.expectArgs(1, 1);
    Score s;
    s.name_ = node.token(1);
    if (!isSafeFileName(s.name_)) node.fail("\"" + s.name_ + "\" cannot be a file name");
    // Defaults for tunes, set before the children are read so that a line taken by `output_.apply`
    // can override them.
    s.output_.folder = "music";
    s.output_.rate = 22050;
    s.output_.channels = 2;
    s.output_.level = -18.0;
    for (const RecipeNode& c : node.children()) {
        const std::string& k = c.key();
        if (s.output_.apply(c)) continue;
        if (k == "title") {
            c.expectArgs(1, 1);
            s.title_ = c.token(1);
        } else if (k == "mood") {
            c.expectArgs(1, 1);
            s.mood_ = c.token(1);
        } else if (k == "tempo") {
            c.expectArgs(1, 1);
            s.tempo_ = c.number(1, 30.0, 300.0);
        } else if (k == "steps") {
            c.expectArgs(1, 1);
            s.stepsPerBeat_ = c.integer(1, 1, 12);
        } else if (k == "bar") {
            // `readPattern` checks bar lines against the value read so far, so "bar" has to stand
            // above the patterns that rely on it.
            c.expectArgs(1, 1);
            s.stepsPerBar_ = c.integer(1, 1, 96);
        } else if (k == "swing") {
            c.expectArgs(1, 1);
            s.swing_ = c.number(1, 0.0, 0.5);
        } else if (k == "loop") {
            c.expectArgs(1, 1);
            if (c.token(1) != "yes" && c.token(1) != "no") c.fail("\"loop\": yes or no");
            s.loop_ = c.token(1) == "yes";
        } else if (k == "delay") {
            // Only the step count is kept here; the time in seconds waits until the end of `read`,
            // as "tempo" and "steps" may still follow.
            c.expectArgs(3, 3);
            s.delaySteps_ = c.number(1, 0.0, 64.0);
            s.output_.echo.feedback = c.number(2, 0.0, 0.9);
            s.output_.echo.mix = c.number(3, 0.0, 1.0);
        } else if (k == "instrument" || k == "kit") {
            s.readInstrument(c, k == "kit");
        } else if (k == "pattern") {
            s.readPattern(c);
        } else if (k == "order") {
            s.readOrder(c);
        } else {
            c.unknown();
        }
    }
    if (s.order_.empty()) node.fail("a tune needs an \"order\"");
    for (const Play& p : s.order_) {
        if (!s.patterns_.count(p.pattern))
            node.fail("the order names an unknown pattern \"" + p.pattern + "\"");
    }
    // Pattern lines were stored without knowing what their channel is. Now each must match an
    // instrument or kit, and its events must be of the matching kind: hits for a kit, notes for an
    // instrument.
    for (const auto& [pname, pattern] : s.patterns_) {
        for (const auto& [channel, events] : pattern.channels) {
            const auto it = s.instruments_.find(channel);
            if (it == s.instruments_.end()) {
                // Thrown directly instead of through `node.fail`, so that the message points at
                // the channel's first line and not at the "music" line.
                throw RecipeError(node.file() + ":" + std::to_string(pattern.lines.at(channel)) +
                                  ": pattern \"" + pname + "\": unknown instrument \"" + channel +
                                  "\"");
            }
            const std::string where = node.file() + ":";
            const std::string what = ": pattern \"" + pname + "\": ";
            for (const Event& e : events) {
                auto fail = [&](const std::string& message) {
                    throw RecipeError(where + std::to_string(e.line) + what + message);
                };
                if (!it->second.kit && !e.hits.empty()) fail("\"" + channel + "\" is not a kit");
                if (it->second.kit && !e.notes.empty())
                    fail("kit \"" + channel + "\" plays hits, not notes");
                for (const std::string& h : e.hits) {
                    if (!it->second.hits.count(h))
                        fail("kit \"" + channel + "\" has no hit \"" + h + "\"");
                }
            }
        }
    }
    // Needs the order, the patterns and the tempo, so it comes last. At tempo 120 with 4 steps a
    // beat a step is 0.125 s, and 720 steps just fit.
    if (s.seconds() > kMaxSeconds) node.fail("the tune is longer than 90 seconds");
    // Three steps of 0.125 s give an echo time of 0.375 s. A delay of 0 leaves the time that
    // `output_` already holds.
    if (s.delaySteps_ > 0.0) s.output_.echo.time = s.delaySteps_ * s.stepSeconds();
    return s;
}

// The playing habits and a kit's hits are picked out first, and any other line is offered to the
// tone. "reverb" and "echo" are therefore sends to the song's effects here and do not reach
// `TonePatch::apply`.
void Score::readInstrument(const RecipeNode& node, bool kit) {
    node.expectArgs(1, 1);
    const std::string& iname = node.token(1);
    if (instruments_.count(iname)) node.fail("\"" + iname + "\" is defined twice");
    if (instruments_.size() >= 32) node.fail("more than 32 instruments");
    Instrument inst;
    inst.kit = kit;
    for (const RecipeNode& c : node.children()) {
        const std::string& k = c.key();
        if (k == "gate") {
            c.expectArgs(1, 1);
            inst.gate = c.number(1, 0.05, 4.0);
        } else if (k == "chords") {
            c.expectArgs(1, 2);
            if (c.token(1) == "block") {
                inst.chords = ChordMode::Block;
            } else if (c.token(1) == "arp" || c.token(1) == "strum") {
                c.expectArgs(2, 2);
                inst.chords = c.token(1) == "arp" ? ChordMode::Arp : ChordMode::Strum;
                inst.chordTime = c.number(2, 0.001, 1.0);
            } else {
                c.fail("\"chords\": block, arp SECONDS or strum SECONDS");
            }
        } else if (k == "portamento") {
            c.expectArgs(1, 1);
            inst.portamento = c.number(1, 0.0, 2.0);
        } else if (k == "reverb") {
            c.expectArgs(1, 1);
            inst.reverbSend = c.number(1, 0.0, 2.0);
        } else if (k == "echo") {
            c.expectArgs(1, 1);
            inst.echoSend = c.number(1, 0.0, 2.0);
        } else if (kit && k == "hit") {
            c.expectArgs(1, 1);
            if (inst.hits.size() >= 32) c.fail("more than 32 hits in a kit");
            // These are the marks of the pattern syntax: "r" is a rest, "+" joins hits, ":" starts
            // a length, "@" a velocity and "|" is a bar line. A hit named with them could not be
            // written in a pattern.
            if (c.token(1) == "r" || c.token(1).find_first_of("+:@|") != std::string::npos) {
                c.fail("\"" + c.token(1) + "\" cannot name a hit");
            }
            inst.hits[c.token(1)] = TonePatch::read(c);
        } else if (!TonePatch::apply(c, inst.tone)) {
            c.unknown();
        }
    }
    if (kit && inst.hits.empty()) node.fail("a kit needs at least one hit");
    instruments_[iname] = std::move(inst);
    // The map sorts by name, so this list is what preserves the written order.
    instrumentOrder_.push_back(iname);
}

// Each child line belongs to the channel named by its key, and a channel may run over several
// lines, each going on where the last one stopped. Tokens become events with a start step and a
// length; nothing is looked up in the instruments yet.
void Score::readPattern(const RecipeNode& node) {
    node.expectArgs(2, 2);
    const std::string& pname = node.token(1);
    if (patterns_.count(pname)) node.fail("pattern \"" + pname + "\" is defined twice");
    if (patterns_.size() >= 128) node.fail("more than 128 patterns");
    // `readOrder` cuts its tokens at these characters, so a name holding one could not be found
    // again.
    if (pname.find_first_of("+-*") != std::string::npos)
        node.fail("a pattern name cannot hold + - or *");
    Pattern pattern;
    pattern.steps = node.integer(2, 1, 1024);
    std::map<std::string, int> filled;
    std::map<std::string, int> lastLine;
    for (const RecipeNode& line : node.children()) {
        const std::string& channel = line.key();
        auto& events = pattern.channels[channel];
        pattern.lines.emplace(channel, line.line());
        // A reference into the map, so the position survives to the channel's next line. The entry
        // is made even for a channel of rests, which puts it under the length check too.
        int& at = filled[channel];
        for (std::size_t i = 1; i < line.size(); ++i) {
            const std::string& tok = line.token(i);
            if (tok == "|") {
                // With 16 steps a bar, a "|" after step 32 passes and one after step 30 fails. The
                // mark itself takes no time.
                if (at % stepsPerBar_ != 0) {
                    line.fail("\"" + channel + "\": the bar line after step " + std::to_string(at) +
                              " is not on a bar of " + std::to_string(stepsPerBar_) + " steps");
                }
                continue;
            }
            Event ev;
            std::string body = tok;
            const std::size_t atSign = body.find('@');
            if (atSign != std::string::npos) {
                if (!readDouble(body.substr(atSign + 1), ev.velocity) || ev.velocity < 0.0 ||
                    ev.velocity > 2.0) {
                    line.fail("\"" + tok + "\": velocity must be 0 to 2");
                }
                body.resize(atSign);
            }
            const std::size_t colon = body.find(':');
            if (colon != std::string::npos) {
                if (!readInt(body.substr(colon + 1), ev.steps) || ev.steps < 1 || ev.steps > 1024) {
                    line.fail("\"" + tok + "\": length must be 1 to 1024 steps");
                }
                body.resize(colon);
            }
            ev.step = at;
            ev.line = line.line();
            // Moves on before the rest test, so a rest takes up its steps although it leaves no
            // event.
            at += ev.steps;
            if (body == "r" || body == ".") continue;
            for (const std::string& part : engine::splitAt(body, '+')) {
                // Pitch comes first: a part that parses as a note is a note even if a kit has a
                // hit of that name. Other parts must be made of lower-case letters, digits and
                // underscores to count as hits.
                const auto midi = Pitch::parse(part);
                if (midi)
                    ev.notes.push_back(*midi);
                else if (!part.empty() &&
                         part.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
                             std::string::npos)
                    ev.hits.push_back(part);
                else
                    line.fail("\"" + tok + "\" is not a note, chord, hit or rest");
            }
            if (!ev.notes.empty() && !ev.hits.empty())
                line.fail("\"" + tok + "\" mixes notes and hits");
            events.push_back(std::move(ev));
            if (events.size() > kMaxEventsPerChannel)
                line.fail("more than 4096 notes in one channel");
        }
        lastLine[channel] = line.line();
    }
    // Too short and too long both fail, reported at the channel's last line, where steps are most
    // easily added or cut. "k:4 s:4 k:2 k:2 s:4" adds up to 16 and fits a pattern of 16. A channel
    // with no line in the pattern is not checked and stays silent there.
    for (const auto& [channel, steps] : filled) {
        if (steps != pattern.steps) {
            throw RecipeError(node.file() + ":" + std::to_string(lastLine[channel]) +
                              ": pattern \"" + pname + "\" is " + std::to_string(pattern.steps) +
                              " steps, but \"" + channel + "\" fills " + std::to_string(steps));
        }
    }
    patterns_[pname] = std::move(pattern);
}

// Appends to the play list, so several "order" lines follow on from each other. The repeat is cut
// off before the transpose: "A+5*2" gives 2 times and "A+5", then 5 semitones and "A", and that
// play is pushed twice.
void Score::readOrder(const RecipeNode& node) {
    if (node.size() < 2) node.fail("\"order\" needs at least one pattern");
    for (std::size_t i = 1; i < node.size(); ++i) {
        std::string tok = node.token(i);
        if (tok == "|") continue;
        int times = 1;
        const std::size_t star = tok.find('*');
        if (star != std::string::npos) {
            if (!readInt(tok.substr(star + 1), times) || times < 1 || times > 64)
                node.fail("\"" + tok + "\": repeat 1 to 64 times");
            tok.resize(star);
        }
        Play play;
        const std::size_t sign = tok.find_first_of("+-");
        if (sign != std::string::npos) {
            // The number is taken without its sign, which is applied below, because `readInt`
            // would refuse a plus.
            std::string amount = tok.substr(sign + 1);
            if (!readInt(amount, play.transpose) || play.transpose > 24)
                node.fail("\"" + node.token(i) + "\": transpose by at most 24");
            if (tok[sign] == '-') play.transpose = -play.transpose;
            tok.resize(sign);
        }
        play.pattern = tok;
        for (int t = 0; t < times; ++t) order_.push_back(play);
        if (order_.size() > kMaxOrder) node.fail("the order is longer than 256 patterns");
    }
}

// At tempo 120, 4 steps a beat and swing 0.2, the off-beat is step 2 of each beat. Step 6 falls on
// it: 6 * 0.125 = 0.75 s, plus 0.2 * 0.125 * 2 = 0.05 s, gives 0.8 s. The other steps stay on the
// grid, and with one step a beat there is no off-beat to delay.
double Score::stepTime(long step) const {
    double t = static_cast<double>(step) * stepSeconds();
    // Swing delays the off-beat: the middle of the beat for an even grid, the last step of
    // a triplet grid.
    const long spb = stepsPerBeat_;
    const long offbeat = spb % 2 == 0 ? spb / 2 : spb - 1;
    if (spb > 1 && step % spb == offbeat)
        t += swing_ * stepSeconds() * static_cast<double>(spb % 2 == 0 ? spb / 2 : 1);
    return t;
}

// Grid time only: swing and ringing tails are not counted. `render` takes the loop length from
// this.
double Score::seconds() const {
    long steps = 0;
    for (const Play& p : order_) {
        const auto it = patterns_.find(p.pattern);
        if (it != patterns_.end()) steps += it->second.steps;
    }
    return static_cast<double>(steps) * stepSeconds();
}

// Plays one channel through the whole order into `out`. `base` is the step at which the current
// pattern starts, and adding it to an event's step gives its place in the tune.
void Score::renderChannel(const std::string& cname, const Instrument& inst,
                          AudioBuffer& out) const {
    // Seeded by tune and channel name, with a count that only this channel's events advance, so
    // editing one instrument leaves another's noise alone. The count runs on across the order, so
    // a repeated pattern gets fresh seeds.
    const std::uint64_t seed = mixSeed(hashText(name_), hashText(cname));
    long base = 0;
    std::uint64_t count = 0;
    int previous = -1;        // last note, for portamento
    double previousEnd = -1;  // when it ended, in steps
    for (const Play& play : order_) {
        const Pattern& pattern = patterns_.at(play.pattern);
        const auto ch = pattern.channels.find(cname);
        if (ch != pattern.channels.end()) {
            for (const Event& ev : ch->second) {
                const long stepAt = base + ev.step;
                const double start = stepTime(stepAt);
                const double length = static_cast<double>(ev.steps) * stepSeconds();
                const std::uint64_t noteSeed = mixSeed(seed, ++count);
                // Hits sound for their own length; the event's steps only set where the next one
                // falls. Gate and transpose do not apply to kits.
                if (inst.kit) {
                    for (const std::string& h : ev.hits) {
                        const ToneSettings& hit = inst.hits.at(h);
                        Tone::renderNote(hit, sourceFreq(hit), hit.length, ev.velocity, hit.pan,
                                         out, start + hit.at, noteSeed);
                    }
                    continue;
                }
                // A copy, because the stored pattern is shared by every play of it, each with its
                // own transpose. Sorting puts the lowest note first, which the arpeggio offsets
                // and the strum order build on.
                std::vector<int> notes = ev.notes;
                for (int& n : notes) n += play.transpose;
                std::sort(notes.begin(), notes.end());
                const double gate = length * inst.gate;
                ToneSettings tone = inst.tone;
                // An arpeggio is a single tone that steps through semitone offsets from the lowest
                // note: C4+E4+G4 gives 0, 4 and 7.
                if (notes.size() == 1 || inst.chords == ChordMode::Arp) {
                    if (notes.size() > 1) {
                        tone.arpStep = inst.chordTime;
                        tone.arp.clear();
                        for (int n : notes) tone.arp.push_back(n - notes.front());
                    }
                    // Glides only when the last event ended on the very step where this one
                    // starts, so a rest between them breaks the glide. Both sides are whole step
                    // counts, which makes the exact comparison of doubles sound. Going from MIDI
                    // note 60 to 67 starts the tone 7 semitones low.
                    if (inst.portamento > 0.0 && previous >= 0 &&
                        previousEnd == static_cast<double>(stepAt)) {
                        tone.startSemis = previous - notes.front();
                        tone.glideTime = inst.portamento;
                    }
                    Tone::renderNote(tone, Pitch::hz(notes.front()), gate, ev.velocity, tone.pan,
                                     out, start, noteSeed);
                } else {
                    // Scaling by the root of the count keeps a chord's power near that of one
                    // note: four notes play at half velocity each.
                    const double each = 1.0 / std::sqrt(static_cast<double>(notes.size()));
                    for (std::size_t i = 0; i < notes.size(); ++i) {
                        // Later notes of a strum start later but are held for less, so all are
                        // released together. With a gate of 0.5 s and a spread of 0.02 s the third
                        // note starts 0.04 s in and lasts 0.46 s. A note whose offset passes the
                        // gate gets length 0.
                        const double offset = inst.chords == ChordMode::Strum
                                                  ? inst.chordTime * static_cast<double>(i)
                                                  : 0.0;
                        Tone::renderNote(tone, Pitch::hz(notes[i]), std::max(0.0, gate - offset),
                                         ev.velocity * each, tone.pan, out, start + offset,
                                         mixSeed(noteSeed, i));
                    }
                }
                // The top note of a chord is the one that the next event glides from.
                previous = notes.back();
                previousEnd = static_cast<double>(stepAt + ev.steps);
            }
        }
        // Also for patterns without this channel; otherwise its later notes would come too early.
        base += pattern.steps;
    }
}

AudioBuffer Score::render() const {
    const int rate = output_.rate;
    const int channels = output_.channels;
    AudioBuffer master(channels, rate);
    AudioBuffer echoBus(channels, rate);
    AudioBuffer reverbBus(channels, rate);
    for (const std::string& iname : instrumentOrder_) {
        const Instrument& inst = instruments_.at(iname);
        AudioBuffer dry(channels, rate);
        renderChannel(iname, inst, dry);
        master.mix(dry, 0, 1.0);
        if (inst.echoSend > 0.0) echoBus.mix(dry, 0, inst.echoSend);
        if (inst.reverbSend > 0.0) reverbBus.mix(dry, 0, inst.reverbSend);
    }
    // The echo has to run before the reverb, since its output is added to the reverb bus below.
    if (output_.echo.time > 0.0 && echoBus.frames() > 0) {
        AudioBuffer wet(channels, rate);
        Echo::render(echoBus, wet, output_.echo, 6.0);
        master.mix(wet, 0, 1.0);
        reverbBus.mix(wet, 0, 0.5);  // the repeats sit in the same room
    }
    if (output_.reverb.mix > 0.0 && reverbBus.frames() > 0) {
        AudioBuffer wet(channels, rate);
        Reverb::render(reverbBus, wet, output_.reverb);
        master.mix(wet, 0, 1.0);
    }
    // Length of one pass in frames: 16 steps of 0.125 s at 22050 Hz make 44100.
    const auto loopFrames = static_cast<std::size_t>(std::llround(seconds() * rate));
    if (loop_) {
        // Grows a tune that falls silent early, so that closing rests still count towards the
        // loop. Levelling waits for the fold, which adds the tail to the opening and so changes
        // the peaks.
        master.ensure(loopFrames);
        master.foldTail(loopFrames);
        master.normalize(output_.level, OutputFormat::kCeilingDb);
    } else {
        master.normalize(output_.level, OutputFormat::kCeilingDb);
        // Trimmed after levelling, so the threshold is met by the sound at its final level.
        master.trimTail(-70.0, 0.02, 0.02);
    }
    return master;
}

}  // namespace soundgen
