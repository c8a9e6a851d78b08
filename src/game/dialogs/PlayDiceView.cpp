/*
 * Throws up to three dice for a seat and asks the play controller to start the walk once they have
 * landed. create() leads to expireView, which fixes the faces before any die exists, then either
 * waits for the player to choose how many dice to use or books startWalkRollDice. That method
 * stores the total in GameData and sets the dice rolling, and endOfDice counts the landings. A
 * step of -1 means a normal throw; another value is a total the faces must add up to.
 */
#include "game/dialogs/PlayDiceView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

PlayDiceView* PlayDiceView::_PlayDiceView = nullptr;

namespace {
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.PlayDiceView",
                                         [] { PlayDiceView::_PlayDiceView = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(PlayDiceView) {
    ops.add("startWalkRollDice", &PlayDiceView::startWalkRollDice);
}

void PlayDiceView::create(int charId, int step) {
    // The clamp matters beyond the warning: forcedFaces redraws until the total fits and would
    // never return for one that its dice cannot make.
    if (step != -1 && (step < 1 || step > kMaxForcedTotal)) {
        engine::logWarning("PlayDiceView: no faces make a total of " + std::to_string(step));
        step = std::clamp(step, 1, kMaxForcedTotal);
    }
    if (_PlayDiceView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<PlayDiceView>();
    }
    // Relies on onAwake having set _PlayDiceView by the time addComponent returns.
    _PlayDiceView->expireView(charId, step);
}

void PlayDiceView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    defaultTransition = Transition::None;
    _PlayDiceView = this;
}

void PlayDiceView::OnDestroy() {
    // The dice are components of the play object, not of this view, so they must be destroyed
    // explicitly. Their host pointer leads into this view and is cleared first so that no die can
    // call back into it.
    for (engine::Ref<Dice>& die : imgDice) {
        if (Dice* d = die.get()) {
            d->host = nullptr;
            d->destroy();
        }
        die = nullptr;
    }
    if (_PlayDiceView == this) _PlayDiceView = nullptr;
    BasicView::OnDestroy();
}

// ---- the throw's rules ----

int PlayDiceView::forcedDiceCount(int total) {
    // The fewest dice that can reach the total: one up to 6, two up to 12, three from 13.
    if (total >= 13) return 3;
    if (total >= 7) return 2;
    return 1;
}

// Draws each face again until the dice still to come can make up the rest. For 9 with two dice, a
// first 2 leaves 7, more than one die can show, and is redrawn; a first 4 leaves 5, which the
// second die must then match. Take n from forcedDiceCount: with 6 and two dice, a first 6 would
// pass and leave 0, which no second face can meet.
std::array<int, 3> PlayDiceView::forcedFaces(int total, int n, const std::function<int()>& draw) {
    std::array<int, 3> faces{};
    n = std::clamp(n, 0, 3);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        const int reachable = 6 * (n - 1 - i);
        int f = 0;
        int r = 0;
        do {
            f = draw();
            r = total - sum - f;
        } while (r < 0 || r > reachable);
        faces[static_cast<std::size_t>(i)] = f;
        sum += f;
    }
    return faces;
}

// Redrawing faces of the wrong parity keeps the three allowed ones equally likely. draw must be
// able to return the wanted parity, or the loop does not end.
std::array<int, 3> PlayDiceView::normalFaces(int n, int diceMode,
                                             const std::function<int()>& draw) {
    std::array<int, 3> faces{};
    n = std::clamp(n, 0, 3);
    for (int i = 0; i < n; ++i) {
        int f = draw();
        while ((diceMode == _DICE_ODD_ && f % 2 == 0) || (diceMode == _DICE_EVEN_ && f % 2 == 1))
            f = draw();
        faces[static_cast<std::size_t>(i)] = f;
    }
    return faces;
}

int PlayDiceView::choiceButtons(const Char& seat) {
    if (seat.isDriveCar()) return 3;
    if (seat.isDriveMoto()) return 2;
    return 1;
}

// ---- the throw ----

void PlayDiceView::expireView(int charId, int newStep) {
    DialogPlay* play = DialogPlay::play;
    Char* seat = play ? play->getIdChar(charId) : nullptr;
    // Stored even when null, so that drawView draws nothing for an unknown character.
    c = seat;
    if (seat == nullptr) {
        engine::logWarning("PlayDiceView: no seat plays character " + std::to_string(charId));
        return;
    }
    seat->go_state = _DO_DICE;
    step = newStep;
    // One throw per view: the controller destroys it when the walk starts. A view that is
    // handed a new throw all the same starts that throw afresh, without the old dice.
    for (engine::Ref<Dice>& die : imgDice) {
        if (Dice* d = die.get()) {
            d->host = nullptr;
            d->destroy();
        }
        die = nullptr;
    }
    isRolling = false;
    endNum = 0;
    doGoWalk = false;

    int n = 0;
    if (step != -1) {
        n = forcedDiceCount(step);
    } else {
        n = seat->diceNum;
        if (seat->isAI) n = play->AI_decideDice(*seat, n);
    }
    // The dice and face arrays hold three entries, so no count may go beyond that.
    n = std::clamp(n, 0, 3);
    diceCount_ = n;

    if (step == -1) {
        GameData* gd = GameData::current();
        const int mode = gd ? gd->diceMode : _DICE_NORMAL_;
        // All n faces are drawn before the player chooses. Choosing fewer dice uses the first of
        // them, so the choice changes how many count and not what they show.
        dice = normalFaces(n, mode, [] { return Constants::rand.Next(6) + 1; });
        // An odd or even item serves exactly one throw.
        if (gd) gd->diceMode = _DICE_NORMAL_;
    } else {
        // A forced throw draws from BasicView's generator and leaves both Constants::rand and a
        // waiting odd or even item untouched.
        dice = forcedFaces(step, n, [] { return BasicView::rand() % 6 + 1; });
    }

    // The player is asked when a human seat that is awake makes a normal throw with a count other
    // than one; otherwise the throw starts by itself.
    waitChoice_ = !seat->isAI && step == -1 && n != 1 && seat->isAwake();
    setEnabled(true);
    if (waitChoice_) {
        desiceDice();  // no die yet: the steps read 0 until the player chooses
        return;
    }
    makeDice(n);
    callLater(&PlayDiceView::startWalkRollDice, 0.1);
}

void PlayDiceView::makeDice(int count) {
    engine::GameObject* play = playObject();
    if (play == nullptr) return;
    for (int i = 0; i < std::min(count, 3); ++i) {
        auto& slot = imgDice[static_cast<std::size_t>(i)];
        Dice* die = slot.get();
        if (die == nullptr) {
            die = &play->addComponent<Dice>();
            slot = die;
        }
        die->host = &host_;
        die->expireView(i, dice[static_cast<std::size_t>(i)]);
    }
}

int PlayDiceView::existingDice() const {
    return static_cast<int>(std::count_if(imgDice.begin(), imgDice.end(),
                                          [](const engine::Ref<Dice>& d) { return d.get(); }));
}

// Button i stands for i + 1 dice: the second button makes dice 0 and 1. An index beyond the drawn
// faces is ignored.
void PlayDiceView::chooseDice(int i) {
    if (!waitsForChoice() || i < 0 || i >= std::min(diceCount_, 3)) return;
    makeDice(i + 1);
    startWalkRollDice();
}

// The dice must exist already, because the total is summed from them. It is stored before the roll
// starts, since a throw without dice asks for the walk within startRollDice.
void PlayDiceView::startWalkRollDice() {
    if (DialogPlay* play = DialogPlay::play)
        if (Char* current = play->getCurrChar()) current->go_state = _DO_DICE;
    isRolling = true;
    desiceDice();
    startRollDice();
}

void PlayDiceView::desiceDice() {
    int sum = 0;
    for (const engine::Ref<Dice>& die : imgDice)
        if (const Dice* d = die.get()) sum += d->dice;
    if (GameData* gd = GameData::current()) {
        gd->step = sum;
        gd->steps = sum;
    }
}

void PlayDiceView::startRollDice() {
    playSound("rolldice");
    for (engine::Ref<Dice>& die : imgDice)
        if (Dice* d = die.get()) d->readyRollDice();
    if (Char* seat = c.get()) seat->startDiceAnimation();
    // A throw of no dice lands at once: the walk is requested with no steps.
    if (existingDice() == 0) endOfDice();
}

// Counts one landing a call. With three dice the first two calls return and the third requests the
// walk; doGoWalk keeps further calls from requesting it again. With no dice the count of 1 already
// passes the test.
void PlayDiceView::endOfDice() {
    ++endNum;
    if (doGoWalk || endNum < existingDice()) return;
    doGoWalk = true;
    if (DialogPlay* play = DialogPlay::play) play->callPlayLater("readyToWalk", 0.5);
}

// ---- drawing ----

void PlayDiceView::drawView() {
    const Char* seat = c.get();
    if (seat == nullptr) return;
    if (waitsForChoice()) {
        const int k = std::min(choiceButtons(*seat), diceCount_);
        for (int i = 0; i < k; ++i) {
            // Centres the row on the 960-wide design space: two buttons start one spacing to the
            // left of 480.
            const float x = static_cast<float>((960 - k * play_dice_xspc) / 2 + i * play_dice_xspc);
            if (Button(x, 320, "die_bt" + std::to_string(i + 1), TextAnchor::MiddleLeft)) {
                chooseDice(i);
                // The choice has just started the throw, so the remaining buttons are not drawn or
                // tested in this pass.
                break;
            }
        }
    }
    for (const engine::Ref<Dice>& die : imgDice) {
        const Dice* d = die.get();
        if (d == nullptr) continue;
        // Frames count from 0 on a sheet of 3 by 2, so face 1 is frame 0. The centre is cut to
        // whole units before drawing.
        drawFrameImage(static_cast<float>(static_cast<int>(d->center.x)),
                       static_cast<float>(static_cast<int>(d->center.y)), "dice", d->dice - 1, 3, 2,
                       d->diceAngle, d->diceScale);
    }
}

}  // namespace game
