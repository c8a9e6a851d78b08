/*
 * Keeps a list of named clips and drives the object's sprite from one of them. Starting a clip
 * records the clock and shows frame 0; each advance() then works out the due frame from the time
 * since that start, not by counting calls. The current clip is held as an index into the list, so
 * the methods that replace or remove clips must repair or clear it. The default clip is held by
 * name and looked up when needed.
 */
#include "engine/sprite/ClipPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"

namespace engine {

ENGINE_OPS(ClipPlayer) {}

void ClipPlayer::onAwake() {
    SpriteSystem::of(runtime()).addClipPlayer(*this);
}

void ClipPlayer::onDestroy() {
    if (auto* sys = SpriteSystem::find(runtime())) sys->removeClipPlayer(*this);
}

SpriteRenderer* ClipPlayer::sprite() const {
    return gameObject().getComponent<SpriteRenderer>();
}

std::size_t ClipPlayer::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name() == name) return i;
    return npos;
}

void ClipPlayer::addClip(FrameClip clip) {
    const std::size_t i = indexOf(clip.name());
    if (i == npos) {
        clips_.push_back(std::move(clip));
        return;
    }
    // Replacing the current clip ends it without stop(): the sprite keeps its picture and no
    // callback runs. Otherwise the new clip would carry on from the old one's start time.
    if (current_ == i) {
        playing_ = false;
        current_ = npos;
    }
    clips_[i] = std::move(clip);
}

void ClipPlayer::clearClips() {
    // The end callback is kept; only the clips, the default and the current index go.
    stop();
    clips_.clear();
    defaultName_.clear();
    current_ = npos;
}

void ClipPlayer::removeClipsWithPrefix(std::string_view prefix) {
    // Erasing shifts later clips down, so the current clip is remembered by name and looked up
    // again: index 2 becomes 1 when one clip before it goes. An empty prefix matches every clip.
    const std::string currentName = current_ != npos ? clips_[current_].name() : std::string();
    const bool currentGoes = current_ != npos && std::string_view(currentName).starts_with(prefix);
    if (currentGoes) stop();
    std::erase_if(clips_, [prefix](const FrameClip& c) {
        return std::string_view(c.name()).starts_with(prefix);
    });
    current_ = currentGoes ? npos : indexOf(currentName);
    if (std::string_view(defaultName_).starts_with(prefix)) defaultName_.clear();
}

const FrameClip* ClipPlayer::findClip(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i != npos ? &clips_[i] : nullptr;
}

bool ClipPlayer::setDefaultClip(std::string_view name) {
    if (!hasClip(name)) return false;
    defaultName_ = std::string(name);
    return true;
}

const FrameClip* ClipPlayer::defaultClip() const {
    return defaultName_.empty() ? nullptr : findClip(defaultName_);
}

const FrameClip* ClipPlayer::current() const {
    return current_ != npos ? &clips_[current_] : nullptr;
}

float ClipPlayer::length() const {
    const FrameClip* d = defaultClip();
    return d ? d->length() : 0.0f;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    // While playing_ is true, current_ is a valid index; whatever drops the current clip clears
    // playing_ first.
    return playing_ && clips_[current_].name() == name;
}

bool ClipPlayer::play() {
    if (defaultName_.empty()) return false;
    return play(defaultName_);
}

bool ClipPlayer::play(std::string_view name) {
    if (const std::size_t i = indexOf(name); i != npos) return start(i);
    logWarning("ClipPlayer on " + gameObject().name() + ": no clip \"" + std::string(name) + "\"");
    return false;
}

// Also restarts a clip already playing. A clip without frames becomes current but does not play:
// the result is false, the sprite stays as it is and no end callback follows.
bool ClipPlayer::start(std::size_t index) {
    const FrameClip& c = clips_[index];
    current_ = index;
    startedAt_ = runtime().clock().now();
    frame_ = 0;
    playing_ = !c.frames().empty();
    if (playing_) show(c, 0);
    return playing_;
}

void ClipPlayer::stop() {
    playing_ = false;
    if (SpriteRenderer* s = sprite()) s->showDefault();
}

void ClipPlayer::showFrame(std::string_view clip, std::size_t index) {
    const FrameClip* c = findClip(clip);
    // An unknown clip or an index past its last frame changes nothing.
    if (c == nullptr || index >= c->frames().size()) return;
    show(*c, index);
}

void ClipPlayer::show(const FrameClip& clip, std::size_t frame) {
    // Recorded even when the object has no sprite, so timing and the end callback work without
    // one.
    frame_ = frame;
    SpriteRenderer* s = sprite();
    if (s == nullptr) return;
    const std::string& name = clip.frames()[frame];
    if (clip.atlas())
        s->setSprite(clip.atlas(), name);
    else
        s->setElement(name);
}

void ClipPlayer::advance(Ticks now) {
    if (!playing_ || current_ == npos) return;
    const FrameClip& c = clips_[current_];
    const Ticks elapsed = now - startedAt_;
    const std::size_t f = c.frameAt(elapsed);
    // The due frame is shown before the end test, so a late call that jumps past the end still
    // leaves a Once clip on its last frame when the callback runs.
    if (f != frame_) show(c, f);
    if (!c.endedAt(elapsed)) return;
    // Cleared before the callback, so a clip that the callback starts stays playing.
    playing_ = false;
    if (onEnd_) {
        // A copy: the callback may replace the callback or the clips.
        EndCallback cb = onEnd_;
        const FrameClip ended = c;
        runtime().dispatch([&] { cb(*this, ended); });
    }
}

bool ClipPlayer::pendingEnd() const {
    return playing_ && current_ != npos && clips_[current_].wrapMode() == WrapMode::Once &&
           isActiveAndEnabled();
}

}  // namespace engine
