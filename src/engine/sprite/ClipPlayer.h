#pragma once
// Plays frame clips on the sprite of its object. It holds the object's clips by name and
// a default clip; play() starts the default clip, play(name) a named one, from its first
// frame, shown at once. Clips advance in the runtime's Animate phase on the game clock:
// the frame shown is the clip's frame at (now - start), so timing is exact headless.
//
// A Once clip ends on the first frame whose time is at least its start plus its length:
// it stays on its last frame, isPlaying() turns false, and the end callback runs in that
// frame's Animate phase (before the late per-frame hooks). stop() ends any clip at once,
// shows the sprite's default element and runs no callback. Loop and PingPong clips play
// until stopped.
//
// Players advance only while enabled on an active object; time runs on meanwhile, so a
// player that comes back shows the frame it would have reached. While a Once clip plays
// on an active player, the runtime counts something pending (the watchdog waits for it).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ticks.h"
#include "engine/sprite/FrameClip.h"

namespace engine {

class SpriteRenderer;

class ClipPlayer final : public Behaviour {
    ENGINE_BEHAVIOUR(ClipPlayer, Behaviour)

    using EndCallback = std::function<void(ClipPlayer&, const FrameClip&)>;

    // Clips: names are unique; adding a clip of a name already held replaces it.
    void addClip(FrameClip clip);
    void clearClips();                                    // stops first
    void removeClipsWithPrefix(std::string_view prefix);  // stops first when the current goes
    bool hasClip(std::string_view name) const { return findClip(name) != nullptr; }
    const FrameClip* findClip(std::string_view name) const;
    const std::vector<FrameClip>& clips() const { return clips_; }
    bool setDefaultClip(std::string_view name);  // false when it has no such clip
    const FrameClip* defaultClip() const;

    bool play();                       // the default clip; false when there is none
    bool play(std::string_view name);  // false when it has no such clip
    void stop();                       // shows the sprite's default element
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const;  // that clip is the one playing
    const FrameClip* current() const;  // the clip playing or last played; null before any
    std::size_t currentFrame() const { return frame_; }
    float length() const;  // the default clip's length in seconds, 0 without one
    // Shows frame `index` of a clip without playing it (the first frame of a new default).
    void showFrame(std::string_view clip, std::size_t index);

    void setEndCallback(EndCallback cb) { onEnd_ = std::move(cb); }

    // The Animate phase: shows the frame due now and ends a finished Once clip.
    void advance(Ticks now);
    bool pendingEnd() const;  // a Once clip is playing on an active, enabled player

protected:
    void onAwake() override;
    void onDestroy() override;

private:
    std::size_t indexOf(std::string_view name) const;  // npos when it has no such clip
    bool start(std::size_t index);
    void show(const FrameClip& clip, std::size_t frame);
    SpriteRenderer* sprite() const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<FrameClip> clips_;
    std::string defaultName_;
    std::size_t current_ = npos;  // index into clips_
    std::size_t frame_ = 0;
    Ticks startedAt_ = 0;
    bool playing_ = false;
    EndCallback onEnd_;
};

}  // namespace engine
