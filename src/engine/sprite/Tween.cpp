/*
 * Keeps a list of timed position moves per runtime and applies them each time advance() is called.
 * The static calls find the list through the object's runtime and its SpriteSystem, and each move
 * request ends in add(), which records start point, target, start tick and duration. Ending a move
 * early only sets its done flag; advance() is what erases entries, after its walk, so indices hold
 * while callbacks run.
 */
#include "engine/sprite/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteSystem.h"

namespace engine {
namespace {

// Sits on every object that has been tweened, so that the object's destruction ends its
// moves before the pointer to it dangles.
class TweenTarget final : public Behaviour {
    ENGINE_BEHAVIOUR(TweenTarget, Behaviour)

protected:
    void onDestroy() override {
        // The lookup may give null, in which case there is no list left to clean.
        if (auto* sys = SpriteSystem::find(runtime())) sys->tweens().forget(gameObject());
    }
};

}  // namespace

ENGINE_OPS(TweenTarget) {}

float applyEase(Ease ease, float t) {
    // Written as a negated comparison so that NaN also lands here and gives 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::QuarticIn:
            return t * t * t * t;
        case Ease::QuinticIn:
            return t * t * t * t * t;
        case Ease::Linear:
        default:
            return t;
    }
}

Tween& Tween::of(GameObject& obj) {
    return SpriteSystem::of(obj.scene().runtime()).tweens();
}

Tween* Tween::find(const GameObject& obj) {
    SpriteSystem* sys = SpriteSystem::find(obj.scene().runtime());
    return sys ? &sys->tweens() : nullptr;
}

void Tween::moveTo(GameObject& obj, const Vec3& target, float seconds, Ease ease,
                   EndCallback onEnd) {
    // The start point is the position at the time of this call, so a second move begun midway
    // starts from the midway position.
    of(obj).add(obj, obj.localPosition, target, seconds, ease, std::move(onEnd));
}

void Tween::moveFrom(GameObject& obj, const Vec3& from, float seconds, Ease ease,
                     EndCallback onEnd) {
    // The resting position has to be read before the next line overwrites it, as it becomes the
    // target.
    const Vec3 to = obj.localPosition;
    obj.localPosition = from;
    of(obj).add(obj, from, to, seconds, ease, std::move(onEnd));
}

void Tween::moveFromAxis(GameObject& obj, Axis axis, float from, float seconds, Ease ease,
                         EndCallback onEnd) {
    // Starting from a copy of the present position makes the two untouched axes equal at both
    // ends, so they hold their value during the move.
    Vec3 start = obj.localPosition;
    (axis == Axis::X ? start.x : axis == Axis::Y ? start.y : start.z) = from;
    moveFrom(obj, start, seconds, ease, std::move(onEnd));
}

// Flags entries without erasing them, so an end callback may call this while advance() walks the
// list.
void Tween::stopAll(GameObject& obj) {
    if (Tween* t = find(obj))
        for (Move& m : t->moves_)
            if (m.obj == &obj) m.done = true;
}

bool Tween::isMoving(const GameObject& obj) {
    const Tween* t = find(obj);
    if (t == nullptr) return false;
    return std::any_of(t->moves_.begin(), t->moves_.end(),
                       [&obj](const Move& m) { return !m.done && m.obj == &obj; });
}

std::size_t Tween::count() const {
    return static_cast<std::size_t>(
        std::count_if(moves_.begin(), moves_.end(), [](const Move& m) { return !m.done; }));
}

void Tween::add(GameObject& obj, const Vec3& from, const Vec3& to, float seconds, Ease ease,
                EndCallback onEnd) {
    if (obj.destroyRequested()) return;
    // One marker per object is enough, because forget() ends all of its moves at once.
    if (obj.getComponent<TweenTarget>() == nullptr) obj.addComponent<TweenTarget>();
    Move m;
    m.obj = &obj;
    m.from = from;
    m.to = to;
    m.start = rt_.clock().now();
    // NaN and infinity become a duration of 0, so such a move finishes on the next advance()
    // instead of reaching the tick conversion.
    m.duration = std::isfinite(seconds) ? secondsToTicks(static_cast<double>(seconds)) : 0;
    m.ease = ease;
    m.onEnd = std::move(onEnd);
    moves_.push_back(std::move(m));
}

void Tween::forget(const GameObject& obj) {
    for (Move& m : moves_)
        if (m.obj == &obj) {
            m.done = true;
            // The entry stays listed until the next sweep; advance() tests done before it touches
            // obj, so the null is not dereferenced.
            m.obj = nullptr;
        }
}

void Tween::advance(Ticks now) {
    // Moves begun by end callbacks start on the next frame; indices stay valid as the
    // list only grows while it is walked.
    const std::size_t n = moves_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (moves_[i].done) continue;
        Move& m = moves_[i];
        const Ticks elapsed = now - m.start;
        // A duration of 0 or less is caught here as well, which keeps the division below from
        // dividing by zero.
        if (elapsed >= m.duration) {
            m.done = true;
            m.obj->localPosition = m.to;
            if (m.onEnd) {
                // The callback is moved to a local because a move it adds can reallocate moves_
                // and destroy the stored function while it runs.
                EndCallback cb = std::move(m.onEnd);
                rt_.dispatch(cb);  // may add moves: m is not used after this
            }
            continue;
        }
        const float f = applyEase(m.ease, static_cast<float>(static_cast<double>(elapsed) /
                                                             static_cast<double>(m.duration)));
        // For example, from x 0 to 100 with QuarticIn at half time, f is 0.5^4 = 0.0625 and x is
        // 6.25.
        m.obj->localPosition = {m.from.x + (m.to.x - m.from.x) * f,
                                m.from.y + (m.to.y - m.from.y) * f,
                                m.from.z + (m.to.z - m.from.z) * f};
    }
    std::erase_if(moves_, [](const Move& m) { return m.done; });
}

}  // namespace engine
