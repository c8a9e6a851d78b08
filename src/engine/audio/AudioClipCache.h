#pragma once
// Sound clips by resource path ("Sound/effect/Effect 00001"), read once and kept. A path
// is tried as given, then with ".ogg" (what our sound generator stages), then with ".wav";
// the first file found is the clip, whichever of the two formats it holds. Misses are
// remembered too, since the game's lookups probe several folders for every sound. A file
// that is there but cannot be read is logged once, with the reason, and counts as missing.
//
// The bytes come through a reader the app supplies (the packaged resource tree), so this
// module does not depend on where resources live.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipCache {
public:
    // The file's bytes; nothing when there is no such file.
    using ByteReader =
        std::function<std::optional<std::vector<std::uint8_t>>(std::string_view path)>;

    // withSamples false reads lengths only (a device that makes no sound).
    explicit AudioClipCache(ByteReader reader = {}, bool withSamples = true)
        : reader_(std::move(reader)), withSamples_(withSamples) {}

    AudioClipPtr find(std::string_view path);  // null when missing or unreadable
    bool exists(std::string_view path) { return find(path) != nullptr; }
    void clear() { clips_.clear(); }
    std::size_t size() const { return clips_.size(); }  // paths looked up, hits and misses

private:
    ByteReader reader_;
    bool withSamples_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
