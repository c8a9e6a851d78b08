// The piece: its atlas and image names, the standing image with its mirrored fallbacks,
// the dice and walk clips, and the figures riding on it (the carried bomb, the attached
// god, the flower of map 9). Every operation does nothing while the seat has no piece.

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/Bomb.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

constexpr std::array<char, 4> kFacingLetter{'d', 'a', 'b', 'c'};  // up, right, down, left
constexpr float kFloatUp = 40.0f;        // how far a leaving god or bomb rises
constexpr float kReleaseSeconds = 1.2f;  // how long it takes
constexpr float kReleaseAlpha = 0.1f;    // how faint a leaving god ends

// The index is the facing, so 0 gives "d" and 3 gives "c". A facing outside 0 to 3 gives no letter
// instead of reading past the table.
std::string letter(int dir) {
    if (dir < 0 || dir > 3) return "";
    return std::string(1, kFacingLetter[static_cast<std::size_t>(dir)]);
}

// A missing atlas counts as holding nothing, so the name fallbacks run to their end without a
// separate null test.
bool holds(const engine::AtlasPtr& atlas, const std::string& name) {
    return atlas && atlas->contains(name);
}

float spriteHeight(engine::GameObject* obj) {
    if (!obj) return 0;
    const auto* s = obj->getComponent<engine::SpriteRenderer>();
    return s ? s->height() : 0;
}

// A step sequence moving a sprite's alpha to `alpha` over `seconds`, once per frame; it
// ends when the sprite is gone.
engine::Task<> fadeSprite(engine::ObjectRef obj, float alpha, float seconds) {
    // The object may be destroyed during any wait, so it and its sprite are looked up again after
    // each one; no plain pointer is kept across a co_await.
    const engine::GameObject* first = obj.get();
    const auto* s0 = first ? first->getComponent<engine::SpriteRenderer>() : nullptr;
    if (!s0) co_return;
    const float start = s0->alpha();
    // 1.2 seconds make 72 steps. The lower bound of 1 keeps the division below from dividing by
    // zero when the time is under one frame.
    const int steps = std::max(1, static_cast<int>(seconds * 60.0f));
    for (int i = 1; i <= steps; ++i) {
        co_await engine::waitSeconds(1.0 / 60.0);
        engine::GameObject* o = obj.get();
        auto* s = o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
        if (!s) co_return;
        // Computed from the starting alpha each time, so rounding doesn't add up and the last step
        // lands on the target. Fading from 1 to 0.1 in 72 steps, step 36 sets 0.55.
        s->setAlpha(start + (alpha - start) * static_cast<float>(i) / static_cast<float>(steps));
    }
}

}  // namespace

// ---- names ----

std::string Char::getAtlasName(int charid, int suitid) {
    // Indexed by character id, one entry each for 0 to 41: id 0 gives "Char_classic2_Atlas" and id
    // 18 "Char_zqk_Atlas". Any other id gives the empty name. A new character needs its entry
    // here, and the array size has to grow with it.
    static constexpr std::array<const char*, 42> kSet{
        "classic2", "classic1", "classic2", "classic1", "classic1", "classic1", "classic2",
        "classic2", "classic2", "classic1", "classic2", "classic4", "classic4", "classic3",
        "classic3", "classic3", "classic3", "classic3", "zqk",      "zqk",      "classic3",
        "classic3", "classic4", "zqk",      "zqk",      "zqk",      "classic4", "zqk",
        "qel5",     "qel5",     "qel5",     "qel5",     "qel5",     "qel5",     "classic4",
        "ha",       "ha",       "ha",       "ha",       "classic4", "ha",       "ha"};
    if (charid < 0 || charid >= static_cast<int>(kSet.size())) return "";
    std::string set = kSet[static_cast<std::size_t>(charid)];
    if (charid == _CHAR_PELLIDA_ && suitid == _SUIT_NY_) set = "classic4";
    return "Char_" + set + "_Atlas";
}

std::string Char::getAtlasName() const {
    return getAtlasName(_id, GameData::char_suit_id(_id));
}

// Image numbers start at 1 and have at least two digits: id 0 gives "player01_" and id 11 gives
// "player12_".
std::string Char::getImageName() const {
    const int n = _id + 1;
    return "player" + std::string(n >= 0 && n < 10 ? "0" : "") + std::to_string(n) + "_";
}

std::string Char::getStandImage(int dir, int trycount) const {
    return getStandImage(dir, trycount, atlas_);
}

// The order of the tests is the priority: a hurt piece shows its hurt image even when asleep or in
// a car, and a wreck comes before the vehicles. `trycount` matters only for the special motorbike,
// where 0 asks for the still image and anything else for the riding one. The name returned needn't
// exist in the atlas; the callers test that.
std::string Char::getStandImage(int dir, int trycount, const engine::AtlasPtr& atlas) const {
    const std::string prefix = getImageName();
    const bool special = Constants::tableAt(GameData::ownedVehicle, _id) == 1;
    std::string kind;
    if (char_state == HURT)
        kind = "fired_still_";
    else if (isSleeping())
        kind = "sleep_still_";
    else if (isDreaming())
        kind = "sleep_";
    else if (destroyCarSteps > 0)
        kind = "w_01";
    else if (isDriveCar())
        kind = special && holds(atlas, prefix + "car_02a_1@2x") ? "car_02" : "car_01";
    else if (isDriveMoto())
        kind = special && holds(atlas, prefix + "moto_02a_1@2x")
                   ? (trycount == 0 ? "moto_still_" : "moto_02")
                   : "moto_01";
    else
        kind = "still_";
    std::string name = prefix + kind + letter(dir);
    // Kinds without "still" in them are animation strips, of which the first frame stands in.
    // Facing up, character 0 on foot gives "player01_still_d@2x" and in the plain car
    // "player01_car_01d_1@2x".
    if (kind.find("still") == std::string::npos) name += "_1";
    return name + "@2x";
}

// The value is a time in seconds, so a smaller one is faster: a setting of 0.3 gives 0.25 in a car
// and 0.275 on a motorbike.
float Char::mySpeed() const {
    const GameData* gd = GameData::current();
    float speed = gd ? gd->walkSpeed : GameData::kDefaultWalkSpeed;
    if (isDriveCar())
        speed -= 0.05f;
    else if (isDriveMoto())
        speed -= 0.025f;
    // A setting at or below the car's saving would give clips and ticks of no length.
    return std::max(speed, kMinStepSeconds);
}

// Answers only while the flag is set, and only for a bomb of the board's own type. bomb() below
// ignores the flag, which clearBombImage needs.
Bomb* Char::carriedBomb() const {
    return withBomb ? dynamic_cast<Bomb*>(imgBomb.get()) : nullptr;
}

// Flag and reference change together, and null clears both. removeBomb isn't called for the bomb
// held before.
void Char::carryBomb(Bomb* carried) {
    withBomb = carried != nullptr;
    imgBomb.reset(carried);
}

SeatBomb* Char::bomb() const {
    return dynamic_cast<SeatBomb*>(imgBomb.get());
}

engine::ClipPlayer* Char::clipPlayer() const {
    return imgChar ? imgChar->getComponent<engine::ClipPlayer>() : nullptr;
}

// A set `atlasSource` takes the place of the normal loading here and in loadStandImage, where it
// also rules out the piece template.
engine::AtlasPtr Char::findAtlas(const std::string& name) {
    if (atlasSource) return atlasSource(name);
    return loadAtlas(name);
}

// ---- the piece ----

void Char::loadStandImage() {
    // Clearing takes the flower, the god figure and the carried bomb along with the old piece, and
    // lowers withBomb. So a bomb is carried over into the new piece only when there was no piece
    // before.
    if (imgChar) clearAllImage();
    engine::AtlasPtr atlas =
        atlasSource ? atlasSource(getAtlasName())
                    : loadAtlasByCondis(getAtlasName(), GameData::suit_name(_id), std::nullopt);
    // A missing atlas is only logged. The piece is still built, so the code that moves or shows it
    // has an object to work on.
    if (!atlas) engine::logWarning("seat " + stringValue() + ": no atlas " + getAtlasName());
    // Has to be set before the names are chosen and the clips are built, since both read this
    // member.
    atlas_ = atlas;

    engine::GameObject* piece = nullptr;
    if (!atlasSource) {
        if (auto tpl = loadTemplate("Char"))
            piece = &tpl->instantiate(
                runtime(), [this](std::string_view n) { return findAtlas(std::string(n)); });
    }
    // The plain object serves when there is no template or `atlasSource` is set. It has no sprite
    // of its own, hence the test that adds one.
    if (!piece) piece = &gameObject().scene().createObject("Char");
    piece->setName("imgChar[" + std::to_string(turnIndex()) + "]");
    auto* sprite = piece->getComponent<engine::SpriteRenderer>();
    if (!sprite) sprite = &piece->addComponent<engine::SpriteRenderer>();
    sprite->setAnchor(engine::Anchor::MiddleCenter);
    // The clip loaders, pieceAt and stickNPC return at once without this reference, so it's set
    // before they are called.
    imgChar = piece;

    // Without mirroring here: a missing left image shows the up one, a missing down the right.
    std::string name = getStandImage(direction, 0);
    if (!holds(atlas, name)) name = getStandImage(direction, 1);
    // Tried only after both names of the piece's own facing have failed. If the substitute is
    // missing too, its last name is still handed to the sprite.
    if (!holds(atlas, name) && (direction == DIR_DOWN || direction == DIR_LEFT)) {
        const int other = direction == DIR_DOWN ? DIR_RIGHT : DIR_UP;
        name = getStandImage(other, 0);
        if (!holds(atlas, name)) name = getStandImage(other, 1);
    }
    sprite->setSprite(atlas, name);
    sprite->setDefaultElement(atlas, name);

    loadDiceAnimation();
    loadWalkAnimation();
    pieceAt(currPos);
    if (host) host->addToBoard(*piece);

    // The riding figures come last because they are placed by the position and sprite height of
    // the finished piece.
    if (SeatBomb* b = withBomb ? bomb() : nullptr) b->updateBombPoint();
    if (stickState() >= 0) stickNPC();

    const GameData* gd = GameData::current();
    if (gd && gd->level == _LEVEL_QEL_ && host) {
        engine::AtlasPtr road =
            atlasSource ? atlasSource("map_road_2_Atlas") : loadAtlasOrigin("map_road_2_Atlas");
        engine::SpriteRenderer* flower =
            road ? createSprite("map_qel", "flower", road, engine::Anchor::MiddleCenter) : nullptr;
        if (flower) {
            imgFlower = &flower->gameObject();
            const BackGroundView* board = boardView();
            const float h = board ? board->mapsize.height : 46.0f;
            const int x = static_cast<int>(currPos.x), y = static_cast<int>(currPos.y);
            // The flower sits one cell height below the piece, on depth layer 0 where the piece
            // uses 2. It's placed this once; pieceAt moves the piece alone.
            imgFlower->localPosition = {piece->localPosition.x, piece->localPosition.y - h,
                                        host->mapDepth(0, x, y, 0)};
            host->addToBoard(*imgFlower);
        }
    }
}

// The piece stands one cell width to the right of the host's map position: with p.x = 100 and a
// width of 92 it goes to 192. The depth comes from the cell, so it has to be set anew with each
// move.
void Char::pieceAt(CGPoint cell) {
    if (!imgChar || !host) return;
    const BackGroundView* board = boardView();
    const float w = board ? board->mapsize.width : 92.0f;
    const CGPoint p = host->getMapPosWithPoint(cell);
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    imgChar->localPosition = vt3(p.x + w, p.y, host->mapDepth(2, x, y, 0));
    host->moveImageView(*imgChar, cell);
}

// Unlike loadStandImage this mirrors: a piece facing left without a left image shows the up image
// with a negative x scale. Taking the absolute value first makes repeated calls give the same
// result instead of flipping back and forth, and it undoes a mirroring left from an earlier
// facing.
void Char::updateStandImage() {
    if (!imgChar) return;
    auto* sprite = imgChar->getComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    std::string name = getStandImage(direction, 0);
    if (!holds(atlas_, name)) name = getStandImage(direction, 1);
    if (direction == DIR_UP || direction == DIR_RIGHT) {
        imgChar->localScale.x = std::abs(imgChar->localScale.x);
    } else if (direction == DIR_DOWN || direction == DIR_LEFT) {
        if (!holds(atlas_, name)) {
            const int other = direction == DIR_DOWN ? DIR_RIGHT : DIR_UP;
            name = getStandImage(other, 0);
            if (!holds(atlas_, name)) name = getStandImage(other, 1);
            imgChar->localScale.x = -std::abs(imgChar->localScale.x);
        } else {
            imgChar->localScale.x = std::abs(imgChar->localScale.x);
        }
    }
    sprite->setSprite(atlas_, name);
    sprite->setDefaultElement(atlas_, name);
    // The new image may have another height, and the riding figures are placed by it.
    updateStickPosition();
}

void Char::rebuildClips(bool standImage) {
    loadDiceAnimation();
    loadWalkAnimation();  // after the dice clips: dice clip 0 replaces every clip
    if (standImage) updateStandImage();
}

// In a car, in a wreck or not awake, no dice clips are built, and older ones stay in the player.
// startDiceAnimation has the same condition, which keeps those from being played; change both
// together.
void Char::loadDiceAnimation() {
    if (!imgChar || destroyCarSteps > 0 || !isAwake() || isDriveCar()) return;
    const std::string prefix = getImageName();
    const bool special = Constants::tableAt(GameData::ownedVehicle, _id) == 1;
    const bool moto = isDriveMoto();
    // There are two clips for four facings: "a" serves up and right, "b" down and left.
    for (int clip = 0; clip < 2; ++clip) {
        const std::string l = clip == 0 ? "a" : "b";
        std::string throwFrame = prefix + "dice_" + l + "_1@2x";
        std::string standFrame = prefix + "still_" + l + "@2x";
        if (moto) {
            throwFrame = prefix + "dicemoto_" + l + "_1@2x";
            // The special motorbike's images are used one by one where the atlas has them, so a
            // set with only some of them still gives a full clip.
            if (special && holds(atlas_, prefix + "dicemoto_" + l + "_2@2x"))
                throwFrame = prefix + "dicemoto_" + l + "_2@2x";
            standFrame = prefix + "moto_01" + l + "_1@2x";
            const std::string moto02 = prefix + "moto_02" + l + "_1@2x";
            if (special && holds(atlas_, moto02)) {
                const std::string still = prefix + "moto_still_" + l + "@2x";
                standFrame = holds(atlas_, still) ? still : moto02;
            }
        }
        // Only the standing frame decides whether the clip is made. Without it "dice1" may be
        // missing, and startDiceAnimation then falls back to "dice0".
        if (!holds(atlas_, standFrame)) continue;
        auto made =
            createSpriteAniClip(0.2f, engine::WrapMode::Once, atlas_, {standFrame, throwFrame});
        if (!made) continue;
        made->setName("dice" + std::to_string(clip));
        // The first clip replaces what the piece had and the second is added to it. If the first
        // was skipped there may be no player yet, so the second adds one when needed.
        if (clip == 0) {
            updateSpriteAnimation(*imgChar, *made);
        } else {
            auto* player = clipPlayer();
            if (!player) player = &imgChar->addComponent<engine::ClipPlayer>();
            player->addClip(*made);
        }
    }
}

void Char::startDiceAnimation() {
    if (!imgChar || destroyCarSteps > 0 || !isAwake() || isDriveCar()) return;
    auto* player = clipPlayer();
    if (!player) return;
    if (direction == DIR_UP || direction == DIR_RIGHT) {
        player->play("dice0");
    } else if (player->hasClip("dice1")) {
        // This clip has its own images for down and left, so a mirrored piece is turned back
        // first. The fallback to "dice0" leaves the scale alone, so a mirrored piece throws
        // mirrored.
        imgChar->localScale.x = std::abs(imgChar->localScale.x);
        player->play("dice1");
    } else {
        player->play("dice0");
    }
}

void Char::loadWalkAnimation() {
    if (!imgChar) return;
    auto* player = clipPlayer();
    if (!player) player = &imgChar->addComponent<engine::ClipPlayer>();
    // Clips of the former state, such as walking before getting into a car, must not remain. A
    // facing without images ends up without a clip, which startWalkingAnimation takes as the sign
    // to mirror.
    player->removeClipsWithPrefix("walk");
    const std::string prefix = getImageName();
    const bool special = Constants::tableAt(GameData::ownedVehicle, _id) == 1;
    const bool car = isDriveCar(), moto = isDriveMoto(), wreck = destroyCarSteps > 0;
    for (int index = 3; index >= 0; --index) {
        std::string kind;
        if (!isAwake())
            kind = "sleep_";
        else if (wreck)
            kind = "w_01";
        else if (car)
            kind = special && holds(atlas_, prefix + "car_02a_1@2x") ? "car_02" : "car_01";
        else if (moto)
            kind = special && holds(atlas_, prefix + "moto_02a_1@2x") ? "moto_02" : "moto_01";
        else
            kind = "w01";
        const std::string base = prefix + kind + letter(index);
        // Tests the first frame only; the remaining frame names are built without a look in the
        // atlas.
        if (!holds(atlas_, base + "_1@2x")) continue;
        const int frames = (car || moto || wreck) ? 2 : 4;
        std::vector<std::string> names;
        for (int f = 1; f <= frames; ++f) names.push_back(base + "_" + std::to_string(f) + "@2x");
        // Walking gets twice the length for twice the frames, so its pace per frame matches a
        // vehicle's: at a mySpeed of 0.3, four frames in 0.6 seconds or two in 0.3. A wreck
        // outside both vehicles spreads two frames over 0.6 and moves at half that pace.
        const float length = (car || moto) ? mySpeed() : mySpeed() * 2;
        auto made = createSpriteAniClip(length, engine::WrapMode::Loop, atlas_, names);
        if (!made) continue;
        made->setName("walk" + std::to_string(index));
        player->addClip(*made);
    }
}

void Char::startWalkingAnimation() {
    if (!imgChar) return;
    auto* player = clipPlayer();
    if (!player) return;
    const std::string own = "walk" + std::to_string(direction);
    std::string clip = own;
    if (direction == DIR_UP || direction == DIR_RIGHT) {
        imgChar->localScale.x = std::abs(imgChar->localScale.x);
    } else if (direction == DIR_DOWN || direction == DIR_LEFT) {
        // Without an own clip, down borrows "walk1" (right) and left borrows "walk0" (up), both
        // mirrored, the same pairs as for the standing image.
        if (player->hasClip(own)) {
            imgChar->localScale.x = std::abs(imgChar->localScale.x);
        } else {
            imgChar->localScale.x = -std::abs(imgChar->localScale.x);
            clip = direction == DIR_DOWN ? "walk1" : "walk0";
        }
    } else {
        return;
    }
    // A clip that already runs is left alone, so calling this again on each step doesn't start the
    // walk over.
    if (!player->isPlaying(clip)) player->play(clip);
}

void Char::endWalkingAnimation() {
    if (!imgChar) return;
    if (auto* player = clipPlayer()) player->stop();
    // Stopping the clip doesn't choose a standing image, so the image and its mirroring are set
    // again for the current facing.
    updateStandImage();
}

// ---- riding figures ----

void Char::stickNPC() {
    if (!imgChar) return;
    const int god = stickState();
    if (god < 0) return;
    // Removes an earlier figure first, so the piece never carries two and the reference isn't
    // lost.
    clearNPCImage();
    engine::AtlasPtr atlas = findAtlas("map_npc_Atlas");
    // As a child of the piece the figure moves with it and is mirrored with it.
    engine::GameObject& figure = imgChar->createChild("npc");
    auto& sprite = figure.addComponent<engine::SpriteRenderer>();
    sprite.setAnchor(engine::Anchor::MiddleCenter);
    // God 3 gives "npc_813_s@2x".
    const std::string name = "npc_" + std::to_string(810 + god) + "_s@2x";
    sprite.setSprite(atlas, name);
    sprite.setDefaultElement(atlas, name);
    imgNPC = &figure;
    updateStickPosition();
}

void Char::updateStickPosition() {
    if (!imgChar) return;
    // Figures are centred on their position, so half the piece's height is its top edge. With a
    // piece of 100, a bomb of 30 and a god of 40, the god sits at 50 without the bomb and at 50 +
    // 30 - 20 = 60 with it.
    float h = spriteHeight(imgChar.get()) / 2;
    if (SeatBomb* b = withBomb ? bomb() : nullptr) {
        b->updateBombPoint();
        h += b->spriteHeight();
        if (imgNPC) h -= spriteHeight(imgNPC.get()) / 2;
    }
    if (imgNPC) imgNPC->localPosition = {0, h, -0.0002f};
}

// The rise, the fade and the delayed clearing share one duration, so the figure goes just as both
// end. Until then imgNPC stays set. The host is asked about a new god at once, not after the
// animation.
void Char::releaseNPCAnimation() {
    if (!imgNPC) return;
    engine::Vec3 to = imgNPC->localPosition;
    to.y += kFloatUp;
    engine::Tween::moveTo(*imgNPC, to, kReleaseSeconds);
    startSteps(fadeSprite(imgNPC, kReleaseAlpha, kReleaseSeconds));
    callLater(&Char::clearNPCImage, static_cast<double>(kReleaseSeconds));
    if (host) host->checkForNewNPC();
}

void Char::clearNPCImage() {
    if (!imgNPC) return;
    // Ends the fade before its object goes. The call doesn't pick out that one sequence, so expect
    // others of this seat to stop too; without a figure the early return leaves them running.
    stopAllSteps();
    imgNPC->destroy();
    imgNPC = nullptr;
}

// The flag is raised even without a host, but the bomb object comes from the host, so code that
// needs the object has to test bomb() and not the flag alone.
void Char::stickBomb() {
    withBomb = true;
    if (host) imgBomb = host->createBomb(_id);
}

void Char::releaseBombAnimation() {
    SeatBomb* b = bomb();
    if (!b) return;
    if (engine::GameObject* s = b->sprite()) {
        engine::Vec3 to = s->localPosition;
        to.y += kFloatUp;
        engine::Tween::moveTo(*s, to, kReleaseSeconds);
    }
    // The bomb counts as carried until this call, so withBomb stays true and a god keeps its
    // raised place for the 1.2 seconds.
    callLater(&Char::clearBombImage, static_cast<double>(kReleaseSeconds));
}

// The order matters: bomb() still finds the object after the flag is lowered, removeBomb runs
// before the reference is dropped, and the last call lets a god sink to its place without the
// bomb.
void Char::clearBombImage() {
    withBomb = false;
    if (SeatBomb* b = bomb()) b->removeBomb();
    imgBomb = nullptr;
    updateStickPosition();
}

void Char::clearFlower() {
    if (!imgFlower) return;
    // With a host the flower was put on the board through it and has to leave the same way.
    if (host)
        host->removeFromBoard(*imgFlower);
    else
        imgFlower->destroy();
    imgFlower = nullptr;
}

// The riding figures go before the piece, because the god figure is its child and clearing the
// bomb still measures the piece. Each part returns or does nothing when its object is missing, so
// a second call has no further effect on the images.
void Char::clearAllImage() {
    clearFlower();
    clearBombImage();
    clearNPCImage();
    if (imgChar) {
        if (host)
            host->removeFromBoard(*imgChar);
        else
            imgChar->destroy();
        imgChar = nullptr;
    }
}

void Char::setPieceVisible(bool shown) {
    // Switches the piece object alone; the flower is held separately and isn't switched here.
    if (imgChar) imgChar->setActive(shown);
}

}  // namespace game
