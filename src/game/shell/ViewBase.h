#pragma once
// ViewBase: the base of the scene objects on the board side (the play controller, the
// board, the seats, the figures, the land bubble, the sprite container and the actors of
// the animated board events). They are drawn as sprites under the board's orthographic
// camera, not in the GUI, and ViewBase gives them:
//
//   - taps on sprites, found by a pick from the main camera through the touch point: the
//     per-frame tap step calls touchDown(hit) on the press and touchUp(hit) on a release
//     that has not moved more than 30 device pixels from the press; nothing is seen while
//     a view button is held (BasicView::isPressing);
//   - the design space (960 x 640, y down) to scene mapping: (x - 480, 320 - y);
//   - builders of sprites, touch sprites, clipping rectangles, colliders and frame clips;
//   - the lookup of atlases, frame clips and object templates, in the graphics packs of
//     BasicView::packs first (pack mode) and in the packaged resources otherwise.
//
// Subclasses that have their own per-frame step call tapStep() from it (or do not, to
// take no taps); the base's per-frame step is the tap step alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/FrameClip.h"
#include "engine/sprite/ObjectTemplate.h"
#include "engine/sprite/SoftClip.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteTypes.h"

namespace game {

// A runtime service for runs that draw nothing (the simulator): set with `decode` false,
// the atlases of the packs and of the packaged tree are read as tables alone. Names,
// frames and sizes are the same; no picture is decoded (the atlas's texture is null).
struct AtlasPictures {
    bool decode = true;
};
// False when the current runtime has AtlasPictures with `decode` false; the GUI's pictures
// are then read for their sizes alone too (BasicView::loadImage).
bool picturesDecoded();

class ViewBase : public engine::Behaviour {
    ENGINE_BEHAVIOUR(ViewBase, engine::Behaviour)

public:
    static constexpr float kTapSlopSquared = 900;  // 30 device pixels, squared
    static constexpr const char* kHiRes = "@2x";   // suffix of the high-resolution names

    bool _userInteractionEnabled = true;  // takes taps; the base tap step does not test it
    engine::Vec3 tapPos;                  // device pixels, y up, of the last press taken
    bool isMoved = false;                 // the touch went more than 30 pixels from tapPos

    virtual bool userInteractionEnabled() const { return _userInteractionEnabled; }
    virtual void setUserInteractionEnabled(bool on);  // writes only on a change

    // Design point to scene point: (x - 480, 320 - y, z).
    static engine::Vec3 vt3(float x, float y, float z);
    static float transX(float x) { return x - 480.0f; }
    static float transY(float y) { return 320.0f - y; }
    // The centre of an object whose top-left corner is at design (x, y): half its width
    // (a sprite's times its x scale, a clip's) and height (a sprite's plus its y offset, a
    // container's or a clip's) are added. Other objects count as 0 x 0.
    static engine::Vec3 vt3(const engine::GameObject& obj, float x, float y, float z);
    static float transX(const engine::GameObject& obj, float x);
    static float transY(const engine::GameObject& obj, float y);
    static engine::Vec3 _v3(float x, float y, float z) { return {x, y, z}; }
    engine::Vec3 v3(float x, float y, float z) const { return {x, y, z}; }

    // The object of the first collider the main camera's ray through the touch point
    // meets (enabled colliders of active objects only); null when none or no camera.
    engine::GameObject* getClickedObject() const;
    // The tap step (see the top of the file); runs every frame from the per-frame step.
    void tapStep();

    // A new root object `objectname` showing `imagename` (+ "@2x" unless it ends so) of
    // the atlas, with that anchor; null without an atlas.
    engine::SpriteRenderer* createSprite(std::string imagename, const std::string& objectname,
                                         const engine::AtlasPtr& atlas, engine::Anchor anchor);
    // The same with a touch box (addBoxCollision).
    engine::SpriteRenderer* createTouchSprite(std::string imagename, const std::string& objectname,
                                              const engine::AtlasPtr& atlas, engine::Anchor anchor);
    // The touch box of a sprite: 0.8 w x 0.8 h x 0.2, centred by the anchor on the untrimmed
    // picture the atlas records for `imagename` (top-left, top-centre; else the middle).
    static engine::BoxCollider& addBoxCollision(engine::SpriteRenderer& sprite,
                                                const engine::AtlasPtr& atlas,
                                                std::string_view imagename);
    // A box with that centre (x, y; the depth stays the collider's) and size.
    static engine::BoxCollider& addBoxCollision(engine::GameObject& obj, float centerX,
                                                float centerY, const engine::Vec3& size);
    // A collider of depth 0.2 for a clipping rectangle or another object.
    static engine::BoxCollider& addCollisionHelper(engine::GameObject& obj);
    engine::SoftClip& createClip(const std::string& objectname);       // a new root object
    engine::SoftClip& createTouchClip(const std::string& objectname);  // with a collider
    // Puts the first sprite among the clip's children at (0, h * wf + (h - sprite h) / 2).
    static void updateSpriteClip(engine::SoftClip& clip, float wf);
    // A clip named after the first image, `timer` seconds long, one frame per name; none
    // without an atlas.
    static std::optional<engine::FrameClip> createSpriteAniClip(
        float timer, engine::WrapMode wrapmode, const engine::AtlasPtr& atlas,
        const std::vector<std::string>& imagenames);
    static engine::SpriteRenderer* getSprite(engine::GameObject& obj);
    // Shows the picture on the object's sprite; logged when there is no atlas (nothing
    // changes) or the atlas lacks the picture (it is set anyway).
    static void setSpriteImage(engine::GameObject& obj, const engine::AtlasPtr& atlas,
                               std::string_view imagename);
    // Makes `clip` the only and default clip of the object's clip player (added when
    // missing) and shows its first frame; null when the object has no sprite.
    static engine::ClipPlayer* updateSpriteAnimation(engine::GameObject& obj,
                                                     const engine::FrameClip& clip);
    engine::ClipPlayer* updateSpriteAnimation(engine::GameObject& obj, std::string_view filename);

    // The clip `filename` from the pack "basicmap" (pack mode) or "ScpriteAniClips/".
    std::optional<engine::FrameClip> loadAnimClip(std::string_view filename);
    // The template `filename` from the pack "basicmap" (pack mode) or "Prefeb/".
    std::optional<engine::ObjectTemplate> loadTemplate(std::string_view filename);
    // The atlas search: partyname none prefers the costumes in play, "" the plain
    // ("normal") variant, a word that costume; picname, when given, must be in the atlas
    // (packs only). In pack mode with packs loaded only the packs are asked.
    engine::AtlasPtr loadAtlasByCondis(std::string filename,
                                       const std::optional<std::string>& partyname,
                                       const std::optional<std::string>& picname);
    engine::AtlasPtr loadAtlasOrigin(std::string filename);  // every costume variant
    engine::AtlasPtr loadAtlasNormal(std::string filename, const std::string& picname);
    engine::AtlasPtr loadAtlas(std::string filename);  // the costumes in play first
    // loadAtlasByCondis for views that are not scene sprites (the mini-games).
    static engine::AtlasPtr findAtlas(engine::Runtime& rt, std::string filename,
                                      const std::optional<std::string>& partyname,
                                      const std::optional<std::string>& picname);

    // The order in which loadAtlasByCondis asks the loaded packs (names as listed).
    static std::vector<std::string> orderPacks(const std::vector<std::string>& names,
                                               const std::optional<std::string>& party);

    // The address of the graphics packs: packBase + "GP_v7_0/" (the data version's dots
    // as underscores).
    static std::string getPackURL();
    static std::string languageName() { return "tw"; }
    static std::string packBase;  // shared: the packs' host, from the build's pack settings

    // A frame clip file ("dalbrix-clip" 1: name, frames, length or fps, wrap, atlas);
    // none with the reason in `error` when malformed. The atlas is resolved by `atlases`.
    static std::optional<engine::FrameClip> parseAnimClip(
        std::string_view json, const engine::ObjectTemplate::AtlasResolver& atlases,
        std::string* error = nullptr);

    virtual void touchDown(engine::GameObject& obj);  // base: nothing
    virtual void touchUp(engine::GameObject& obj);    // base: nothing

protected:
    void onUpdate() override { tapStep(); }

private:
    static bool pressing();  // a view button is held (the view kit's shared flag)
    static void debugLog(std::string_view text);
};

}  // namespace game
