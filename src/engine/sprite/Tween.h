#pragma once
// Tweens: moves of an object's local position over a time, with an easing. A move starts
// where the object stands when it is asked for and is applied in the runtime's Animate
// phase, after the timed calls and step sequences and before the late per-frame hooks, so
// a camera that follows a moving piece in its late hook sees this frame's position.
//
// Timing is on the game clock: a move of T seconds begun at time t0 shows the eased
// fraction (now - t0) / T on every frame, and on the first frame with now - t0 >= T it
// sets the target exactly and then runs its end callback. A time of 0 or less jumps to
// the target on the next Animate phase. Several moves of one object run together in the
// order they began, and the last one writes the position; stopAll() ends them where they
// are, without callbacks. Moves of a destroyed object end silently. Moves run on inactive
// objects too. While a move runs, the runtime counts something pending.
//
// The default easing is linear (the design names an easing only for the figure drop,
// quintic ease-in, and the missile, quartic ease-in).
//
//   Tween::moveTo(piece, target, 0.1f);
//   Tween::moveFromAxis(builder, Axis::X, x - 480, 0.7f);
//   Tween::moveFrom(missile, {0, 320, 1}, 0.5f, Ease::QuarticIn);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ticks.h"

namespace engine {

class Runtime;

enum class Ease {
    Linear,     // t
    QuarticIn,  // t^4
    QuinticIn,  // t^5
};

// The eased fraction of t in [0, 1] (clamped).
float applyEase(Ease ease, float t);

enum class Axis { X, Y, Z };

class Tween {
public:
    static constexpr Ease kDefaultEase = Ease::Linear;
    using EndCallback = std::function<void()>;

    // Moves obj from where it stands to `target` over `seconds`.
    static void moveTo(GameObject& obj, const Vec3& target, float seconds, Ease ease = kDefaultEase,
                       EndCallback onEnd = {});
    // Puts obj at `from` at once and moves it back to where it stood.
    static void moveFrom(GameObject& obj, const Vec3& from, float seconds, Ease ease = kDefaultEase,
                         EndCallback onEnd = {});
    // The same on one axis: that coordinate starts at `from`, the others stay.
    static void moveFromAxis(GameObject& obj, Axis axis, float from, float seconds,
                             Ease ease = kDefaultEase, EndCallback onEnd = {});
    // Ends every move of obj where it is now; no callbacks run.
    static void stopAll(GameObject& obj);
    // True while a move of obj runs.
    static bool isMoving(const GameObject& obj);

    // The runtime's moves (SpriteSystem holds them).
    explicit Tween(Runtime& rt) : rt_(rt) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    std::size_t count() const;           // moves running
    void advance(Ticks now);             // the Animate phase
    void forget(const GameObject& obj);  // obj is being destroyed

private:
    struct Move {
        GameObject* obj = nullptr;
        Vec3 from;
        Vec3 to;
        Ticks start = 0;
        Ticks duration = 0;
        Ease ease = Ease::Linear;
        EndCallback onEnd;
        bool done = false;
    };
    static Tween& of(GameObject& obj);
    static Tween* find(const GameObject& obj);
    void add(GameObject& obj, const Vec3& from, const Vec3& to, float seconds, Ease ease,
             EndCallback onEnd);

    Runtime& rt_;
    std::vector<Move> moves_;
};

}  // namespace engine
