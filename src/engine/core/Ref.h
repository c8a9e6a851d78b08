#pragma once
// Weak handles to behaviours and scene objects. What a behaviour keeps across frames (a
// message-box target, a seat, a land's sprite, a dialog's subject) it keeps as a Ref; a raw
// pointer lives within one call.
//
//   engine::Ref<ViewPlay> play = viewPlay;          // or engine::Ref(viewPlay)
//   engine::ObjectRef sprite = board.createChild("imgLand (3,4)");
//   ...
//   if (ViewPlay* vp = play.get()) vp->callLater(&ViewPlay::readyToNextTurn, 0.1);
//
// A Ref reads null from the moment the destruction of what it names takes effect (when
// its onDisable/onDestroy hooks are about to run; a destroy() requested inside a callback
// takes effect after that callback), and for ever after, even when the runtime itself is
// gone. It never keeps its target alive. Copying one is a shared-pointer copy. Read it
// with get() or test it first: `->` or `*` on a null Ref stops the program with a message
// (like a null pointer, but never silently).

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
[[noreturn]] void nullRefUsed();  // logs and aborts

// Shared between a target and its handles; the target clears `live` when it dies.
struct RefAnchor {
    bool live = true;
    std::uint64_t id = 0;  // the target's instance id (0 for scene objects)
};
}  // namespace detail

// The base of everything a Ref can name (Behaviour and GameObject). The anchor is made on
// the first Ref, so objects nobody refers to pay nothing.
class RefTarget {
public:
    RefTarget() = default;
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;

protected:
    ~RefTarget() { releaseRefs(); }
    // Turns every Ref to this target null; the scene calls it when destruction takes effect.
    void releaseRefs() {
        if (anchor_) anchor_->live = false;
        anchor_.reset();
        released_ = true;
    }
    bool refsReleased() const { return released_; }

private:
    template <class T>
    friend class Ref;
    const std::shared_ptr<detail::RefAnchor>& anchor(std::uint64_t id) const {
        if (!anchor_ && !released_) {
            anchor_ = std::make_shared<detail::RefAnchor>();
            anchor_->id = id;
        }
        return anchor_;
    }
    mutable std::shared_ptr<detail::RefAnchor> anchor_;
    bool released_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor): reads as a pointer
    Ref(T* target) { reset(target); }   // NOLINT(google-explicit-constructor)
    Ref(T& target) { reset(&target); }  // NOLINT(google-explicit-constructor)
    // A handle of a derived class converts to one of its base.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}  // NOLINT

    // The target while it lives, else null.
    T* get() const { return anchor_ && anchor_->live ? ptr_ : nullptr; }
    // Through a null Ref is a bug like a null pointer, but one that stops with a message.
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset(T* target = nullptr) {
        ptr_ = target;
        anchor_.reset();
        if (target != nullptr)
            anchor_ = static_cast<const RefTarget*>(target)->anchor(idOf(target));
    }
    // True when this named something once (alive or not): a target that died is not the
    // same as one never set.
    bool wasSet() const { return ptr_ != nullptr; }

    // Same target (both null counts as the same).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* live() const {
        T* p = get();
        if (p == nullptr) detail::nullRefUsed();
        return p;
    }
    static std::uint64_t idOf(const T* t) {
        if constexpr (requires { t->instanceId(); })
            return t->instanceId();
        else
            return 0;
    }
    std::shared_ptr<detail::RefAnchor> anchor_;  // null for a null Ref, or a dead target's
    T* ptr_ = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
Ref(T&) -> Ref<T>;

class GameObject;
using ObjectRef = Ref<GameObject>;  // a weak handle to a scene object (a sprite, the play object)

}  // namespace engine
