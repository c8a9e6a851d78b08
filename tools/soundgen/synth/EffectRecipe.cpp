/*
 * Reads an effect's layers and output settings from a recipe node, then renders them into one
 * buffer. Echo and reverb act on the summed layers, and levelling follows them so that their tails
 * count towards the loudness.
 */
#include "synth/EffectRecipe.h"

#include <algorithm>

#include "synth/Rng.h"
#include "synth/TonePatch.h"

namespace soundgen {

EffectRecipe EffectRecipe::read(const RecipeNode& node) {
    node.expectArgs(1, 1);
    EffectRecipe r;
    r.name_ = node.token(1);
    if (!isSafeFileName(r.name_)) node.fail("\"" + r.name_ + "\" cannot be a file name");
    for (const RecipeNode& child : node.children()) {
        if (r.output_.apply(child)) continue;
        if (child.key() == "layer") {
            child.expectArgs(0, 0);
            if (r.layers_.size() >= 64) child.fail("more than 64 layers");
            r.layers_.push_back(TonePatch::read(child));
            const ToneSettings& t = r.layers_.back();
            // A layer at 2 s, 1 s long, repeating 4 times every 0.5 s, ends at 5 s.
            if (t.at + t.length + t.interval * t.repeat > kMaxSeconds)
                child.fail("the layer runs past 12 seconds");
        } else {
            child.unknown();
        }
    }
    if (r.layers_.empty()) node.fail("an effect needs at least one layer");
    return r;
}

AudioBuffer EffectRecipe::render() const {
    AudioBuffer out(output_.channels, output_.rate);
    const std::uint64_t seed = hashText(name_);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Mixing in the index gives each layer its own seed, so reordering layers can change their
        // sound.
        Tone::renderEffect(layers_[i], out, mixSeed(seed, i));
    }
    Echo::apply(out, output_.echo);
    Reverb::apply(out, output_.reverb);
    // Cuts tails that ring past the limit; the min keeps a shorter buffer from being padded.
    out.resize(std::min(out.frames(), static_cast<std::size_t>(kMaxSeconds * out.sampleRate())));
    out.normalize(output_.level, OutputFormat::kCeilingDb);
    out.trimTail(-70.0, 0.01, 0.008);
    return out;
}

}  // namespace soundgen
