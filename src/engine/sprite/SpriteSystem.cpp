/*
 * Runs the sprite work of each frame and turns the scene tree into a sorted list of device-space
 * quads. The Animate hook calls advance(), while the Render hook only sets listStale_, and the
 * next renderList() call does the building. buildRenderList() takes the view and depth range from
 * the main camera, lets collect() fill items_ recursively, sorts an index over them and writes the
 * quads out. Cameras and clip players are held as raw pointers, so they must be removed here
 * before they die.
 */
#include "engine/sprite/SpriteSystem.h"

#include <algorithm>

#include "engine/sprite/Camera.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/SoftClip.h"

namespace engine {
namespace {

// Cuts q to r along one axis; the texture coordinate follows. False when nothing is left.
bool clipAxis(float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
    // Mirrored quads arrive with a0 > a1, so the tests use the sorted ends while the cut keeps the
    // direction.
    const float mn = std::min(a0, a1), mx = std::max(a0, a1);
    if (mx <= lo || mn >= hi) return false;
    if (mn >= lo && mx <= hi) return true;
    const float n0 = std::clamp(a0, lo, hi), n1 = std::clamp(a1, lo, hi);
    // The ends differ here, since a quad without extent has already returned above. Cutting 0..10
    // with coordinates 0..0.5 to start at 4 gives a slope of 0.05 and a new first coordinate of
    // 0.2.
    const float dt = (t1 - t0) / (a1 - a0);
    const float s0 = t0 + (n0 - a0) * dt, s1 = t0 + (n1 - a0) * dt;
    a0 = n0;
    a1 = n1;
    t0 = s0;
    t1 = s1;
    return true;
}

bool clipQuad(WorldQuad& q, const SceneRect& r) {
    // When the second axis fails, q has already been cut on the first, so the caller must discard
    // it.
    return clipAxis(q.x0, q.x1, q.u0, q.u1, r.left, r.right) &&
           clipAxis(q.y1, q.y0, q.v1, q.v0, r.bottom, r.top);
}

bool quadOverlaps(const WorldQuad& q, const SceneRect& r) {
    // Strict comparisons leave out quads that only touch the view's edge. A quad partly in view is
    // kept whole.
    return std::max(q.x0, q.x1) > r.left && std::min(q.x0, q.x1) < r.right &&
           std::max(q.y0, q.y1) > r.bottom && std::min(q.y0, q.y1) < r.top;
}

}  // namespace

SpriteSystem::SpriteSystem(Runtime& rt) : rt_(rt), tweens_(rt) {
    // The three callbacks capture this, so the destructor has to take them out of the runtime
    // again.
    animateHook_ = rt_.addPhaseHook(Phase::Animate, [this] { advance(); });
    renderHook_ = rt_.addPhaseHook(Phase::Render, [this] { listStale_ = true; });
    pendingSource_ = rt_.addPendingSource([this] { return hasPendingAnimation(); });
}

SpriteSystem::~SpriteSystem() {
    rt_.removePhaseHook(animateHook_);
    rt_.removePhaseHook(renderHook_);
    rt_.removePendingSource(pendingSource_);
}

SpriteSystem& SpriteSystem::of(Runtime& rt) {
    if (auto* s = rt.services().find<SpriteSystem>()) return *s;
    return rt.services().set(std::make_unique<SpriteSystem>(rt));
}

SpriteSystem* SpriteSystem::find(Runtime& rt) {
    return rt.services().find<SpriteSystem>();
}

void SpriteSystem::addCamera(Camera& c) {
    cameras_.push_back(&c);
}

void SpriteSystem::removeCamera(Camera& c) {
    std::erase(cameras_, &c);
    // Forgetting the main camera as well keeps mainCamera() from reading a dangling pointer.
    if (main_ == &c) main_ = nullptr;
}

void SpriteSystem::setMainCamera(Camera* camera) {
    main_ = camera;
}

Camera* SpriteSystem::mainCamera() const {
    // A disabled main camera stays in main_ and takes over again once it is enabled.
    if (main_ != nullptr && main_->isActiveAndEnabled()) return main_;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

GameObject* SpriteSystem::pick(float px, float pyUp) const {
    const Camera* cam = mainCamera();
    return cam ? cam->pick(px, pyUp) : nullptr;
}

void SpriteSystem::addClipPlayer(ClipPlayer& p) {
    players_.push_back(&p);
}

void SpriteSystem::removeClipPlayer(ClipPlayer& p) {
    auto it = std::find(players_.begin(), players_.end(), &p);
    if (it != players_.end()) *it = nullptr;  // advance() may be walking the list
}

void SpriteSystem::advance() {
    const Ticks now = rt_.clock().now();
    tweens_.advance(now);
    // Walks by index and reads the size anew each turn, because a callback may add a player and
    // reallocate the vector. Removed players leave null slots, so positions do not shift during
    // the walk; the slots are erased after it.
    for (std::size_t i = 0; i < players_.size(); ++i) {
        ClipPlayer* p = players_[i];
        if (p != nullptr && p->isPlaying() && p->isActiveAndEnabled()) p->advance(now);
    }
    std::erase(players_, nullptr);
}

bool SpriteSystem::hasPendingAnimation() const {
    if (tweens_.count() > 0) return true;
    return std::any_of(players_.begin(), players_.end(),
                       [](const ClipPlayer* p) { return p && p->pendingEnd(); });
}

const SpriteRenderList& SpriteSystem::renderList() {
    if (listStale_) buildRenderList();
    return list_;
}

void SpriteSystem::buildRenderList() {
    // Until the first Render phase the flag is false, and renderList() returns the empty list it
    // started with.
    listStale_ = false;
    list_.clear();
    Camera* cam = mainCamera();
    if (cam == nullptr) return;
    list_.hasCamera = true;
    list_.clearColor = cam->clearColor;
    list_.screenWidth = cam->screenWidth();
    list_.screenHeight = cam->screenHeight();
    view_ = cam->viewRect();
    const float camZ = cam->gameObject().worldPosition().z;
    nearZ_ = camZ + cam->nearPlane;
    farZ_ = camZ + cam->farPlane;

    items_.clear();
    const SpriteTransform root;
    for (const auto& r : rt_.scene().roots()) collect(*r, root, nullptr);

    // Sorts small pairs of depth and index rather than whole items. Depths 0, 5, 0 give the index
    // order 1, 0, 2.
    order_.clear();
    order_.reserve(items_.size());
    for (std::uint32_t i = 0; i < items_.size(); ++i) order_.emplace_back(items_[i].depth, i);
    // Farther (larger z) first; equal depths keep the tree order.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    list_.quads.resize(order_.size());
    const Camera::DeviceMap toDevice = cam->deviceMap();
    for (std::uint32_t k = 0; k < order_.size(); ++k) {
        const Item& it = items_[order_[k].second];
        SpriteQuad& out = list_.quads[k];
        const WorldQuad& q = it.quad;
        out.texture = q.texture ? *q.texture : nullptr;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The quads are axis-aligned, so mapping two opposite corners is enough; the other two mix
        // their coordinates.
        toDevice.apply(q.x0, q.y0, x0, y0);
        toDevice.apply(q.x1, q.y1, x1, y1);
        out.corners[0] = {x0, y0, q.u0, q.v0};
        out.corners[1] = {x1, y0, q.u1, q.v0};
        out.corners[2] = {x1, y1, q.u1, q.v1};
        out.corners[3] = {x0, y1, q.u0, q.v1};
        out.color = q.color;
        out.depth = it.depth;
        out.order = k;
        out.object = it.object;
    }
}

void SpriteSystem::collect(const GameObject& o, const SpriteTransform& parent,
                           const SceneRect* clip) {
    // Returning here skips the whole subtree, so children need no check of their ancestors.
    if (!o.activeSelf() || o.destroyRequested()) return;
    SpriteTransform t;
    // The parent's scale also stretches the child's offset: a parent at x 100 with scale 2 puts a
    // child with local x 10 at 120.
    t.position = {parent.position.x + o.localPosition.x * parent.scale.x,
                  parent.position.y + o.localPosition.y * parent.scale.y,
                  parent.position.z + o.localPosition.z * parent.scale.z};
    t.scale = {parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y,
               parent.scale.z * o.localScale.z};

    SceneRect own;
    const auto& comps = o.components();
    // All clips are gathered before any sprite is drawn, so a clip cuts its object's sprites
    // whatever the component order. own lives in this call, which outlasts the recursion that
    // receives its address.
    for (const auto& c : comps) {
        const auto* sc = dynamic_cast<const SoftClip*>(c.get());
        if (sc == nullptr || !sc->enabled() || sc->destroyRequested()) continue;
        const SceneRect w = t.mapRect(sc->localRect());
        own = clip ? clip->intersect(w) : w;
        clip = &own;
    }

    // Depth limits this object's own sprites only; its children are still visited, as their z may
    // be in range.
    const bool inDepth = t.position.z >= nearZ_ && t.position.z <= farZ_;
    for (const auto& c : comps) {
        const auto* r = dynamic_cast<const SpriteRenderable*>(c.get());
        if (r == nullptr || !inDepth || !r->enabled() || !r->visible() || r->destroyRequested())
            continue;
        scratch_.clear();
        r->appendQuads(t, scratch_);
        for (WorldQuad& q : scratch_) {
            if (clip && !clipQuad(q, *clip)) continue;
            if (!quadOverlaps(q, view_)) continue;
            items_.push_back({q, t.position.z, &o});
        }
    }
    for (const auto& child : o.children()) collect(*child, t, clip);
}

}  // namespace engine
