/*
 * Resolves a resource path to a clip through the reader and remembers the outcome under the path
 * as asked, so "a" and "a.ogg" are separate entries.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// "Sound/music/dalb03.ogg" -> "dalb03"
std::string clipNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The length test keeps a leaf that is just ".ogg" from becoming an empty name.
    if (leaf.size() > 4 && (leaf.ends_with(".ogg") || leaf.ends_with(".wav")))
        leaf.remove_suffix(4);
    return std::string(leaf);
}

}  // namespace

AudioClipPtr AudioClipCache::find(std::string_view path) {
    // A stored null is a remembered miss and is returned without asking the reader again.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipPtr clip;
    if (reader_) {
        const std::string given(path);
        for (const std::string& p : {given, given + ".ogg", given + ".wav"}) {
            auto bytes = reader_(p);
            if (!bytes) continue;
            std::string why;
            clip = AudioClip::fromBytes(clipNameOf(p), *bytes, withSamples_, &why);
            if (!clip) logWarning("sound " + p + " cannot be read: " + why);
            // Also reached when decoding failed: an unreadable ".ogg" hides a good ".wav".
            break;
        }
    }
    clips_.emplace(std::string(path), clip);
    return clip;
}

}  // namespace engine
