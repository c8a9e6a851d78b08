#pragma once
// Where a rendered sound goes and how it is finished, shared by effects, scores and
// voices: its resource folder under Sound/, sample rate, channels, loudness target, and
// the echo and reverb put over the whole sound.
//   folder effect | music | speaking/char01 ...    rate 22050 | 44100    channels 1 | 2
//   level DB (active loudness)   echo SECONDS FEEDBACK MIX   reverb SIZE DAMP MIX

#include <string>

#include "synth/Echo.h"
#include "synth/RecipeNode.h"
#include "synth/Reverb.h"

namespace soundgen {

struct OutputFormat {
    // No sound peaks above this before encoding. Decoded Vorbis peaks come out up to about
    // 1 dB higher on our sounds; this keeps them clear of the check's -1 dBFS.
    static constexpr double kCeilingDb = -3.0;

    std::string folder = "effect";  // under Sound/, without slashes at the ends
    int rate = 44100;
    int channels = 1;
    double level = -16.0;  // dB full scale of active loudness
    EchoSettings echo;
    ReverbSettings reverb;

    // Applies `node` when it is an output attribute; false when its key is not one.
    bool apply(const RecipeNode& node);
    // The resource path of a sound of this name: "Sound/effect/pay.ogg".
    std::string resourcePath(const std::string& name) const;
};

// True for a name that is safe as one file name: no separators, no "..", no control
// characters, not empty, at most 120 bytes.
bool isSafeFileName(const std::string& name);

}  // namespace soundgen
