/*
 * Keeps two parallel lists, the child objects and their stored local positions, where one index
 * names the same child in both. Calls pass a component, but children are found by its game object
 * through indexOf, and that index then serves both lists. The stored position is the authority:
 * layoutChildren snaps a child back to it, and the setters write it before the object moves.
 * Running tweens are stopped before a child is placed, tweened afresh or destroyed.
 */
#include "game/board/myUIScrollView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sprite/ExactKind.h"
#include "engine/sprite/SoftClip.h"
#include "engine/sprite/SpriteBorder.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteText.h"
#include "engine/sprite/Tween.h"

namespace game {

ENGINE_OPS(myUIScrollView) {}

bool myUIScrollView::isAcceptedKind(const engine::Behaviour& obj) {
    return engine::isExactly<engine::SpriteRenderer>(obj) ||
           engine::isExactly<engine::SpriteText>(obj) ||
           engine::isExactly<engine::SpriteBorder>(obj) ||
           engine::isExactly<engine::SoftClip>(obj) || engine::isExactly<myUIScrollView>(obj);
}

// A linear search by object address. The address sought is never null, so entries whose object was
// destroyed cannot match, and callers may dereference the entry found.
std::ptrdiff_t myUIScrollView::indexOf(const engine::Behaviour& obj) const {
    const engine::GameObject* o = &obj.gameObject();
    auto it = std::find_if(children.begin(), children.end(),
                           [o](const engine::ObjectRef& c) { return c.get() == o; });
    return it == children.end() ? -1 : it - children.begin();
}

void myUIScrollView::addChild(engine::Behaviour& obj) {
    // The container is itself an accepted kind, so it needs its own test to keep it from becoming
    // its own child.
    if (!isAcceptedKind(obj) || &obj == this) return;
    engine::GameObject& o = obj.gameObject();
    if (indexOf(obj) < 0) {
        children.push_back(&o);
        o.setParent(&gameObject());
        // Read after setParent, so the stored value is the local position as it stands under this
        // container.
        childrenPos.push_back(o.localPosition);
    }
    // For an object already held, this is the only effect: its tween stops and it returns to its
    // stored place.
    layoutChildren(obj);
    if (childrenPos.size() < children.size()) engine::logInfo("childrenPos is not be added.");
}

void myUIScrollView::removeChild(engine::Behaviour& obj) {
    const std::ptrdiff_t i = indexOf(obj);
    if (i < 0) {
        engine::logInfo("removeChild out of array's range.");
        return;
    }
    // Both lists are erased at the same index; erasing from just one would pair every later child
    // with its neighbour's position.
    children.erase(children.begin() + i);
    childrenPos.erase(childrenPos.begin() + i);
    if (isAcceptedKind(obj)) {
        engine::GameObject& o = obj.gameObject();
        engine::Tween::stopAll(o);
        o.destroy();
    }
}

void myUIScrollView::cleanChild() {
    // A child destroyed by its owner behind the container's back reads null; one moved
    // out from under the container is not the container's to destroy.
    for (const engine::ObjectRef& ref : children) {
        engine::GameObject* o = ref.get();
        if (o == nullptr || o->parent() != &gameObject()) continue;
        engine::Tween::stopAll(*o);
        o->destroy();
    }
    children.clear();
    childrenPos.clear();
}

bool myUIScrollView::contain(const engine::Behaviour& obj) const {
    return indexOf(obj) >= 0;
}

engine::GameObject* myUIScrollView::getChildGObj(engine::Behaviour& obj) const {
    return isAcceptedKind(obj) ? &obj.gameObject() : nullptr;
}

void myUIScrollView::layoutChildren(engine::Behaviour& obj) {
    const std::ptrdiff_t i = indexOf(obj);
    if (i < 0) {
        engine::logInfo("layoutChildren out of array's range. " + obj.gameObject().name());
        return;
    }
    engine::GameObject& o = *children[static_cast<std::size_t>(i)];
    // Stopped first, or a tween still running could move the child away from the place set below.
    engine::Tween::stopAll(o);
    o.localPosition = childrenPos[static_cast<std::size_t>(i)];
}

void myUIScrollView::setChildrenPosition(engine::Behaviour& obj, const engine::Vec3& position) {
    const std::ptrdiff_t i = indexOf(obj);
    if (i < 0) {
        engine::logInfo("index == -1 " + obj.gameObject().name());
        return;
    }
    childrenPos[static_cast<std::size_t>(i)] = position;
    layoutChildren(obj);
}

void myUIScrollView::moveChild(engine::Behaviour& obj, const engine::Vec3& position, float timer) {
    const std::ptrdiff_t i = indexOf(obj);
    if (i < 0) {
        engine::logInfo("moveChild out of array's range. " + obj.gameObject().name());
        return;
    }
    // Stored before the tween starts, so a layoutChildren call during the move jumps to the
    // destination, not back to the start.
    childrenPos[static_cast<std::size_t>(i)] = position;
    engine::GameObject& o = *children[static_cast<std::size_t>(i)];
    engine::Tween::stopAll(o);
    o.localPosition.z = position.z;
    engine::Tween::moveTo(o, position, timer);
}

// Pages count from 0 and run sideways when the content's width differs from the screen's,
// otherwise downwards when the heights differ. With a width of 480, page 2 gives x = 960. If both
// sizes match, nothing changes.
void myUIScrollView::scrollToPage(int page) {
    if (contentSize.width != width) {
        contentOffset.x = width * static_cast<float>(page);
    } else if (contentSize.height != height) {
        contentOffset.y = height * static_cast<float>(page);
    }
}

}  // namespace game
