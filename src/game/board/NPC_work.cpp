// The figure's behaviour: its board picture, what it does to the seat that meets it, the
// dog kicked away by a driver, a god's attach animation and bonus, and the timed steps.

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

// Indexed by id - 810, so the order must follow the god ids: 812 takes entry 2, "NPC_Luck_S".
constexpr std::array<const char*, 11> kStickTemplates{
    "NPC_Rich_S",   "NPC_Rich_L",   "NPC_Luck_S",  "NPC_Luck_L",  "NPC_Poor_S", "NPC_Poor_L",
    "NPC_UNLuck_S", "NPC_UNLuck_L", "NPC_Angel_S", "NPC_Devil_S", "NPC_Land_S"};
// Also indexed by id - 810. The last two are out of sequence (819 plays 97, 820 plays 96), so the
// number can't be computed from the id.
constexpr std::array<int, 11> kAttachSounds{87, 88, 89, 90, 91, 92, 93, 94, 95, 97, 96};

// 810 and 814 draw 101..999, 811 and 815 draw 1001..2999.
int godAmount(int p) {
    int low = 1;
    for (int i = 1; i < p; ++i) low *= 10;
    // p is the number of digits. For p = 3, low is 100 and high 1000, and Next(899) adds 0..898 to
    // 101. For p = 4 the cap of 3000 replaces 10000. A larger p would put high below low.
    const int high = std::min(low * 10, 3000);
    return low + 1 + Constants::rand.Next(high - low - 1);
}

std::vector<std::string> texts(const std::vector<int>& values) {
    std::vector<std::string> out;
    for (const int v : values) out.push_back(std::to_string(v));
    return out;
}

}  // namespace

const char* NPC::stickTemplate(int id) {
    return isGod(id) ? kStickTemplates[static_cast<std::size_t>(id - 810)] : "NPC_Devil_S";
}

std::string NPC::attachSound(int id) {
    // The fallback 97 is the sound of 819, which matches the "NPC_Devil_S" fallback of
    // stickTemplate. The prefix below carries three zeros, so the numbers must have two digits.
    const int n = isGod(id) ? kAttachSounds[static_cast<std::size_t>(id - 810)] : 97;
    return "Effect 000" + std::to_string(n);
}

BoardSeat* NPC::seat() const {
    return board_ && board_->play ? board_->play->getCurrChar() : nullptr;
}

// The result depends on npcPos, so the cell must be set before the picture is made. The "_2" form
// is chosen when the atlas really holds it; otherwise the plain name stays. The returned name
// leaves out the "@2x" that the atlas entry carries.
std::string NPC::pictureName() const {
    std::string name = "npc_" + std::to_string(npcId);
    if (npcId >= MAP_BARRIER && npcId <= MAP_LANDMINE && board_) {
        const int dir =
            board_->map(LAYER_DIRECTION, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y)) -
            MAP_DIR_ID;
        if (dir == 1 || dir == 3) {
            const engine::AtlasPtr atlas = board_->loadAtlas("map_npc_Atlas");
            if (atlas && atlas->contains(name + "_2@2x")) name += "_2";
        }
    }
    return name;
}

NPC* NPC::newGodNPC(BackGroundView& board, int npcid) {
    const std::vector<std::string> free = board.searchEmptyRoad();
    // Must come before the draw, which needs at least one entry to index.
    if (free.empty()) return nullptr;
    const std::string& text =
        free[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(free.size())))];
    NPC& npc = newNPC(board, npcid);
    npc.npcPos = CGPoint::parse(text).value_or(CGPoint());
    board.writeMap(LAYER_BUILDING, static_cast<int>(npc.npcPos.x), static_cast<int>(npc.npcPos.y),
                   npcid);
    return &npc;
}

// Does nothing while the board has no picture, so a figure placed or loaded earlier needs another
// call once the board is drawn. The picture is named once, when it is made; later calls just move
// it.
void NPC::updateNPCImage(float duration) {
    if (board_ == nullptr || board_->imgBG == nullptr) return;  // drawn with the board picture
    myUIScrollView& view = board_->scrollView();
    engine::SpriteRenderer* sprite = imgNPC ? getSprite(*imgNPC) : nullptr;
    if (sprite == nullptr) {
        const std::string pic = pictureName();
        sprite = createSprite(pic, pic + " (" + npcPos.ToString() + ")",
                              board_->loadAtlas("map_npc_Atlas"), engine::Anchor::MiddleCenter);
        if (sprite == nullptr) return;
        imgNPC = &sprite->gameObject();
        view.addChild(*sprite);
    }
    const engine::GuiVec2 p = board_->getMapPosWithPoint(npcPos);
    // The offset of 92 is repeated in goAwayAnimation and must stay the same there, or a departing
    // figure would jump sideways. The depth is worked out from the cell, so it changes when the
    // figure moves to another one.
    const engine::Vec3 at = vt3(p.x + 92, p.y,
                                BackGroundView::mapDepth(LAYER_BUILDING, static_cast<int>(npcPos.x),
                                                         static_cast<int>(npcPos.y), 4));
    if (duration > 0)
        view.moveChild(*sprite, at, duration);
    else
        view.setChildrenPosition(*sprite, at);
}

void NPC::leaveCell() {
    if (board_ == nullptr) return;
    const int x = static_cast<int>(npcPos.x);
    const int y = static_cast<int>(npcPos.y);
    // Only its own code: a god that attached left the cell before, and another figure may
    // stand there since.
    if (board_->map(LAYER_BUILDING, x, y) == npcId) board_->writeMap(LAYER_BUILDING, x, y, 0);
    auto& list = board_->npcData;
    // Erasing does nothing when the figure was not listed, so leaveCell also suits a figure that
    // never entered npcData.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Clearing imgNPC at the end makes a second call harmless. That is needed because work drops the
// picture early and removeNPC then calls this again.
void NPC::dropPicture() {
    if (imgNPC == nullptr) return;
    engine::SpriteRenderer* sprite = getSprite(*imgNPC);
    if (board_ && board_->imgBG && sprite && board_->imgBG->contain(*sprite))
        board_->imgBG->removeChild(*sprite);
    else
        imgNPC->destroy();
    imgNPC = nullptr;
}

// leaveCell compares the map with npcId and npcPos, so it runs while both still describe the
// figure. The speak index goes back to -1, undoing what doNPCAnim set. Callers that go on
// afterwards must copy the members they need first.
void NPC::releaseSelf() {
    if (board_ && board_->play) board_->play->setNpcSpeakIndex(-1);
    leaveCell();
    removeNPC();
}

// Applies the figure to the current seat. A road item takes effect at once and is used up, except
// that a kicked dog first plays its flight. A god attaches if the seat has none; otherwise the
// seat's god is released and this method runs again after 1.2 s.
void NPC::work() {
    BoardSeat* s = seat();
    BoardPlay* play = board_ ? board_->play : nullptr;
    if (s == nullptr || play == nullptr) {
        engine::logWarning("NPC.work: no seat for " + stringValue());
        return;
    }
    const int me = s->charId();
    const auto sound = [&](const char* name) {
        if (board_->presenter) board_->presenter->playSound(name);
    };
    // The dog keeps its picture because dogFly hangs the kick animation on it.
    if (npcId != MAP_DOG) dropPicture();
    switch (npcId) {
        case MAP_BARRIER:
        case MAP_BOMB: {
            leaveCell();
            const int card = npcId == MAP_BARRIER ? _CARD_BARRIER_ : _CARD_BOMB_;
            // The seat's id is packed into the hundreds above the card number, so seat 2 sends 200
            // + card.
            play->waitForSystemBoard(0, _SYS_TEXT_BEUSE_CARD_WORD_, card + me * 100, me, -1, {});
            removeNPC();
            return;
        }
        case MAP_TREASURE:
            sound("destiny");
            leaveCell();
            s->addCardPoints(500);
            play->waitForSystemBoard(0, _SYS_TEXT_GOD_STICK_, 11, me, 20,
                                     {SYSTEM_MSG::msgType(_SYS_TEXT_GOD_STICK_, 20)});
            removeNPC();
            return;
        case MAP_GIFT: {
            sound("destiny");
            leaveCell();
            // Pairs a card with the message number that announces it, so the two must be changed
            // together.
            static constexpr std::array<std::array<int, 2>, 3> kGifts{
                {{_CARD_ASSIGN_DICE_, 21}, {_CARD_CLEAN_, 22}, {_CARD_GUILTY_FREE_, 23}}};
            const auto& gift = kGifts[static_cast<std::size_t>(Constants::rand.Next(3))];
            s->buyCard(gift[0]);
            play->waitForSystemBoard(0, _SYS_TEXT_GOD_STICK_, 11, me, gift[1],
                                     {std::to_string(gift[0])});
            removeNPC();
            return;
        }
        case MAP_DOG:
            if (s->isDriveCar() || s->isDriveMoto()) {
                dogFly();
            } else {
                // play and me are locals, so the dog event can still be started after the figure
                // has been released.
                releaseSelf();
                play->startDogEvent(me);
            }
            return;
        case MAP_LANDMINE:
            sound("Effect 00067");
            leaveCell();
            s->setHurt();
            s->zeroStateCount(14);  // pDREAM
            s->zeroStateCount(26);  // pSLEEP
            s->updateStandImage();
            play->startSendToHospital(me);
            removeNPC();
            return;
        case MAP_ACTIVITY:
            sound("destiny");
            releaseSelf();
            play->updateCollection();
            return;
        default:
            break;
    }
    if (!isGod(npcId)) return;
    if (s->stickState() == -1) {
        // The cell is given up as soon as the god attaches, but the figure stays in npcData until
        // releaseSelf at the start of the bonus.
        if (board_->map(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y)) ==
            npcId)
            board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                             0);
        // State counters for gods are numbered id - 810, so 812 sets counter 2.
        s->setStateCount(npcId - 810, 7);
        stickNPCAnimation();
        return;
    }
    s->releaseNPCAnimation();
    s->releaseNPC();
    // The second run of work attaches this god if stickState is -1 by then; any other value leads
    // back to this branch and another wait.
    startSteps(doflyGod());
}

void NPC::refuseWork() {
    // Taken before releaseSelf, which destroys the component that board_ belongs to.
    BoardPlay* play = board_ ? board_->play : nullptr;
    releaseSelf();
    if (play) play->callLater("conti_go_state_check", 0);
}

void NPC::becomeGoodGod() {
    // Pairs of old id and new id. The step is 4 for the first four but 1 for 819, hence a table.
    // An id that is not on the left, such as 820, stays unchanged.
    static constexpr std::array<std::array<int, 2>, 5> kTwins{
        {{814, 810}, {815, 811}, {816, 812}, {817, 813}, {819, 818}}};
    for (const auto& twin : kTwins) {
        if (twin[0] != npcId) continue;
        npcId = twin[1];
        if (imgNPC && board_)
            setSpriteImage(*imgNPC, board_->loadAtlas("map_npc_Atlas"), pictureName());
        if (board_)
            board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                             npcId);
        return;
    }
}

void NPC::goAwayAnimation(int dir) {
    if (board_ && imgNPC) {
        const int d = std::clamp(dir, 0, 3);
        // Two cells away in the given direction: from (14,3) with a step of (1,0) the target is
        // (16,3). npcPos itself is not changed, so releaseSelf later clears the cell the figure
        // really occupied.
        const CGPoint to(npcPos.x + 2.0f * static_cast<float>(kDirDx[static_cast<std::size_t>(d)]),
                         npcPos.y + 2.0f * static_cast<float>(kDirDy[static_cast<std::size_t>(d)]));
        const engine::GuiVec2 p = board_->getMapPosWithPoint(to);
        engine::Vec3 at = vt3(p.x + 92, p.y, imgNPC->localPosition.z);
        if (engine::SpriteRenderer* s = getSprite(*imgNPC);
            s && board_->imgBG && board_->imgBG->contain(*s))
            board_->imgBG->moveChild(*s, at, 0.5f);
    }
    startSteps(doGoAway());
}

// Moves the god's code from its old cell to the new one, overwriting what the new cell held, and
// slides the picture there. The 1.2 s slide equals the wait in doflyGod, so work starts when the
// god arrives.
void NPC::flyForStick(CGPoint point) {
    if (board_) {
        if (board_->map(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y)) ==
            npcId)
            board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                             0);
        npcPos = point;
        board_->writeMap(LAYER_BUILDING, static_cast<int>(npcPos.x), static_cast<int>(npcPos.y),
                         npcId);
        updateNPCImage(1.2f);
    }
    startSteps(doflyGod());
}

void NPC::dogFly() {
    BoardSeat* s = seat();
    const int facing = s ? s->facing() : 0;
    engine::GameObject* dog = board_ ? board_->makeTemplate("dog", imgNPC.get()) : nullptr;
    if (dog != nullptr) {
        dog->setName("dog_fly");
        dog->localPosition = {0, 0, 1};
        // The picture depends on whether facing is odd, the flight direction below on whether it
        // is 0 or 1. Facing 1 gives hit_dog_4 flying right, facing 2 gives hit_dog_3 flying left.
        if (engine::SpriteRenderer* sprite = getSprite(*dog))
            sprite->setSprite(board_->loadAtlas("card_ani_Atlas"),
                              facing == 1 || facing == 3 ? "hit_dog_4@2x" : "hit_dog_3@2x");
    }
    imgNPCAni = dog;
    startSteps(doflyDog(facing == 0 || facing == 1));
}

// The clip player of the animation object, looked up afresh after every wait (the object
// may be gone by then).
static engine::ClipPlayer* clipsOf(const engine::ObjectRef& obj) {
    engine::GameObject* o = obj.get();
    return o ? o->getComponent<engine::ClipPlayer>() : nullptr;
}

engine::Task<> NPC::doflyDog(bool right) {
    engine::ClipPlayer* clips = clipsOf(imgNPCAni);
    // With no template or clip the flight is skipped, but the steps after it still run, so the
    // turn is not left hanging.
    if (clips && clips->play(right ? "dog_fly_r" : "dog_fly_l")) {
        while ((clips = clipsOf(imgNPCAni)) != nullptr && clips->isPlaying())
            co_await engine::nextFrame();
    }
    co_await engine::waitSeconds(0.1);
    // Copied because board_ must not be read once releaseSelf has destroyed the figure; the rest
    // of the task works from locals and the game record.
    BackGroundView* view = board_.get();
    releaseSelf();
    const GameData* gd = GameData::current();
    if (view == nullptr) co_return;
    // A nonzero step resumes the move; zero, or no game record, goes through startWalking.
    if (gd && gd->step != 0)
        view->goOnMove();
    else
        view->startWalking();
}

void NPC::stickNPCAnimation() {
    engine::Camera* cam = board_ ? board_->camera() : nullptr;
    // The camera is the parent, so the animation keeps its place on the screen when the board
    // scrolls.
    engine::GameObject* parent = cam ? &cam->gameObject() : nullptr;
    engine::GameObject* god = board_ ? board_->makeTemplate(stickTemplate(npcId), parent) : nullptr;
    if (god != nullptr) {
        god->setName(stickTemplate(npcId));
        // In front of the board and past the camera's near plane.
        god->localPosition = {0, 0, 1};
    }
    imgNPCAni = god;
    startSteps(doNPCAnim());
}

// Plays the attach sound and clip, sets the speak index for 1.8 s, then hands over to
// npcBonusTime, whose releaseSelf resets the index. Without a clip the wait for it is skipped and
// the bonus still follows.
engine::Task<> NPC::doNPCAnim() {
    BoardPlay* play = board_ ? board_->play : nullptr;
    if (play) play->playMusic(attachSound(npcId), false);
    engine::ClipPlayer* clips = clipsOf(imgNPCAni);
    if (clips && clips->play()) {
        while ((clips = clipsOf(imgNPCAni)) != nullptr && clips->isPlaying())
            co_await engine::nextFrame();
    }
    if (play) play->setNpcSpeakIndex(npcId - 810);
    co_await engine::waitSeconds(1.8);
    npcBonusTime();
}

// Pays out the attached god: 810 and 811 collect money from the other seats, 814 and 815 make this
// seat pay them, 812 and 813 give cards, 816 and 817 take cards. The remaining gods, and a card
// loss with an empty hand, raise a mood event instead.
void NPC::npcBonusTime() {
    BoardSeat* s = seat();
    BackGroundView* view = board_.get();
    BoardPlay* play = view ? view->play : nullptr;
    // Kept for the switch and the message number below, which run after the figure is released.
    const int id = npcId;
    // Released first; called outside any callback this component is gone after this line.
    releaseSelf();
    if (s == nullptr || play == nullptr) return;
    const int me = s->charId();
    s->stickNPC();
    std::vector<BoardSeat*> others;
    for (const int cid : view->gamePlayTurnIds())
        if (BoardSeat* o = play->getIdChar(cid); o && o != s && !o->isDead()) others.push_back(o);
    std::vector<std::string> values;
    const char* mood = nullptr;
    switch (id) {
        case 810:
        case 811: {
            const int p = id == 810 ? 3 : 4;
            const int amount = godAmount(p);
            for (BoardSeat* o : others) o->pay(amount, "", me);
            values = {std::to_string(p), Game::numberCommaFormat(amount)};
            break;
        }
        case 812:
        case 813:
            values = texts(s->getRandCards(id == 812 ? 1 : 2));
            break;
        case 814:
        case 815: {
            const int amount = godAmount(id == 814 ? 3 : 4);
            // The amount is due to each of the others: 250 with three others costs this seat 750,
            // while the message reports 250.
            for (BoardSeat* o : others) s->pay(amount, "", o->charId());
            values = {Game::numberCommaFormat(amount)};
            break;
        }
        case 816:
        case 817: {
            const int hand = s->handSize();
            if (hand == 0) {
                mood = "badgodstick";
                break;
            }
            // 817 takes half the hand rounded down, so 2 of 5 cards. A hand of 1 is handled apart
            // because half of it would round to 0.
            const int n = id == 816 || hand == 1 ? 1 : hand / 2;
            values = texts(s->throwRandCards(n));
            break;
        }
        case 818:
        case 820:
            mood = "goodgodstick";
            break;
        default:
            mood = "badgodstick";
            break;
    }
    if (mood != nullptr)
        play->startSystemBoardEvent(_SYS_TEXT_EVENT_WORD_, play->checkMoodEvent(mood) + me * 100,
                                    me, {});
    else
        play->startSystemBoardEvent(_SYS_TEXT_GOD_STICK_, id - 798, me, values);
    // The attach sound was started through playMusic, so the board's background sound has to be
    // started again.
    play->playBgSound();
}

engine::Task<> NPC::doGoAway() {
    // Matches the 0.5 s slide in goAwayAnimation; a shorter wait would remove the picture on its
    // way.
    co_await engine::waitSeconds(0.5);
    releaseSelf();
}

engine::Task<> NPC::doflyGod() {
    co_await engine::waitSeconds(1.2);
    work();
}

}  // namespace game
