#pragma once
// myUIScrollView: the container of every board sprite. It sits on the scene object
// "scrollview" at the scene origin; each child keeps a stored local position, is put there
// at once (layoutChildren, setChildrenPosition) or tweened there (moveChild), and is
// destroyed when removed. It also carries the board camera's offsets and the size of the
// board picture.
//
// Only components of exactly these kinds are children: a sprite, a sprite-font text, a
// sprite border, a clipping rectangle, or another container. Game classes derived from
// them (the road bomb) are placed by their owners, not here. An operation on something
// that is not a child only logs. Children are removed through the container; one
// destroyed directly is only dropped by cleanChild.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/CGSize.h"
#include "game/shell/ViewBase.h"
#include "game/shell/ViewGeometry.h"

namespace game {

class myUIScrollView : public ViewBase {
    ENGINE_BEHAVIOUR(myUIScrollView, ViewBase)

public:
    std::vector<engine::ObjectRef> children;  // in the order added; null once destroyed
    std::vector<engine::Vec3> childrenPos;    // stored local position, same index
    CGSize contentSize;                       // the board picture, 0 x 0 when made
    Vector2 contentOffset{0, 0};              // the wanted view offset
    Vector2 targetOffset{0, 0};               // the current view offset
    float width = 0;                          // the screen, set by the board
    float height = 0;
    bool scrollEnabled = true;

    // True when the component is of one of the accepted kinds, exactly.
    static bool isAcceptedKind(const engine::Behaviour& obj);

    void addChild(engine::Behaviour& obj);     // others are ignored
    void removeChild(engine::Behaviour& obj);  // destroys the child's object
    void cleanChild();                         // removes (and destroys) every child
    bool contain(const engine::Behaviour& obj) const;
    engine::GameObject* getChildGObj(engine::Behaviour& obj) const;  // null for other kinds
    void layoutChildren(engine::Behaviour& obj);                     // back to the stored place
    void setChildrenPosition(engine::Behaviour& obj, const engine::Vec3& position);
    // Stores the position, sets z at once and tweens x and y there over `timer` seconds.
    void moveChild(engine::Behaviour& obj, const engine::Vec3& position, float timer);
    void scrollToPage(int page);

private:
    std::ptrdiff_t indexOf(const engine::Behaviour& obj) const;  // -1 when not a child
};

}  // namespace game
