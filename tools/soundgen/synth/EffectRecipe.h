#pragma once
// A sound effect: a few layers of tones, each with its own start time, over which the
// output's echo and reverb are laid; the tail is trimmed where it falls silent and the
// whole is brought to its loudness target. The file:
//   effect "Effect 00001"
//     level -20
//     layer
//       wave triangle
//       freq 1800
//       env 0.001 0.03 0 0.02
//       ...

#include <cstdint>
#include <string>
#include <vector>

#include "synth/AudioBuffer.h"
#include "synth/OutputFormat.h"
#include "synth/RecipeNode.h"
#include "synth/Tone.h"

namespace soundgen {

class EffectRecipe {
public:
    static constexpr double kMaxSeconds = 12.0;  // longest effect

    // Reads an "effect" node; throws RecipeError with the place of the problem.
    static EffectRecipe read(const RecipeNode& node);

    const std::string& name() const { return name_; }
    const OutputFormat& output() const { return output_; }
    AudioBuffer render() const;  // deterministic: seeded from the name

private:
    std::string name_;
    OutputFormat output_;
    std::vector<ToneSettings> layers_;
};

}  // namespace soundgen
