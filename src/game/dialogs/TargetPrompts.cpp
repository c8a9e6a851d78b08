/*
 * Asks the human player for a seat, a dice total, a walking direction or a card, and passes the
 * answer to DialogPlay or the board. Each static create adds its view to the play object if the
 * static pointer is null, then calls expireView to load the question and enable the view. drawView
 * both paints and tests the buttons, and a tap leads to pick, choose or cancel. onAwake sets the
 * static pointer and OnDestroy clears it, so create relies on onAwake having run once addComponent
 * returns.
 */
#include "game/dialogs/TargetPrompts.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/MainInfoView.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

SelectCharView* SelectCharView::_SelectCharView = nullptr;
SelectDiceView* SelectDiceView::_SelectDiceView = nullptr;
SelectDirView* SelectDirView::_SelectDirView = nullptr;
AskSelectCardView* AskSelectCardView::_AskSelectCardView = nullptr;

namespace {

[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.TargetPrompts", [] {
        SelectCharView::_SelectCharView = nullptr;
        SelectDiceView::_SelectDiceView = nullptr;
        SelectDirView::_SelectDirView = nullptr;
        AskSelectCardView::_AskSelectCardView = nullptr;
    });
    return true;
}();

Vector2 sizeOf(const Texture2D& tex) {
    if (!tex) return {0, 0};
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
}

// The rectangle of a picture of that size centred on the design's centre.
Rect centred(Vector2 size) {
    return Rect{480 - size.x / 2, 320 - size.y / 2, size.x, size.y};
}

// Ids count from 0 but the pictures from 1: charId 0 with look 3 gives "player1_3".
std::string faceName(int charId, int look) {
    return "player" + std::to_string(charId + 1) + "_" + std::to_string(look);
}

// The board's action bar again: the player has the turn back.
void giveTurnBack() {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->openUserMainBar();
}

}  // namespace

ENGINE_OPS(SelectCharView) {}

ENGINE_OPS(SelectDiceView) {
    ops.add("doDice", &SelectDiceView::doDice);
}

ENGINE_OPS(SelectDirView) {}

ENGINE_OPS(AskSelectCardView) {}

// ---- the player prompt ----

void SelectCharView::create(const std::vector<int>& invalidArr) {
    if (_SelectCharView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<SelectCharView>();
    }
    _SelectCharView->expireView(invalidArr);
}

void SelectCharView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    defaultTransition = Transition::None;
    _SelectCharView = this;
}

// The pointer is cleared only while it still names this view; a newer view that has put itself
// there in onAwake stays registered.
void SelectCharView::OnDestroy() {
    if (_SelectCharView == this) _SelectCharView = nullptr;
    BasicView::OnDestroy();
}

// Offers the seats in the order of playTurnIds, leaving out those in invalidArr: turns 2, 0, 1
// with 0 invalid give 2, 1. Without game data the list stays empty and drawView offers only the
// exit button.
void SelectCharView::expireView(const std::vector<int>& invalidArr) {
    enableId.clear();
    if (const GameData* gd = GameData::current())
        for (const int id : gd->playTurnIds)
            if (std::find(invalidArr.begin(), invalidArr.end(), id) == invalidArr.end())
                enableId.push_back(id);
    setLockButton(false);
    setEnabled(true);
}

// Centres a row of n steps on the board. One step is 188 * 0.8 = 150.4, so on a board 600 wide
// three frames start at (600 - 451.2) / 2 = 74.4 from its left edge, and the second at 224.8.
Vector2 SelectCharView::framePosition(const Rect& board, int i, int n) {
    const float step = play_selectchar_charb_xspc * kFaceScale;
    return {
        board.x + (board.width - static_cast<float>(n) * step) / 2 + static_cast<float>(i) * step,
        board.y + play_selectchar_charb_pos};
}

void SelectCharView::drawView() {
    const Texture2D boardTex = loadImage("board_c3");
    const Rect board = centred(sizeOf(boardTex));
    drawTintImage(480, 320, boardTex, TextAnchor::MiddleCenter, boardColor);
    drawImage(board.x + board.width / 2, board.y + play_selectchar_title_ypos, "board_c_select",
              TextAnchor::UpperCenter);
    const int n = static_cast<int>(enableId.size());
    const Texture2D frame = loadImage("board_c_select1");
    const Vector2 frameSize = sizeOf(frame);
    for (int i = 0; i < n; ++i) {
        const int id = enableId[static_cast<std::size_t>(i)];
        const Vector2 at = framePosition(board, i, n);
        // The tap is kept and acted on after the face is drawn, since the face lies over the frame
        // and would otherwise be missing from this pass.
        const bool picked =
            Button(at.x, at.y, frame, TextAnchor::UpperLeft, kFaceScale, 0, Color::white(), true);
        drawImage(at.x + frameSize.x * kFaceScale / 2, at.y + frameSize.y * kFaceScale / 2,
                  loadImage(faceName(id, 1), "charface"), 0, kFaceScale, TextAnchor::MiddleCenter);
        if (picked) {
            pick(id);
            return;
        }
    }
    if (Button(board.x + board.width, board.y, "exit", TextAnchor::UpperRight)) cancel();
}

// The pending event is reset before selectChar runs, so an event that selectChar sets is not wiped
// out again.
void SelectCharView::pick(int charId) {
    DialogPlay* play = DialogPlay::play;
    if (play != nullptr) play->setHappendEvent(_EVENT_NON_);
    exitView();
    if (play != nullptr) play->selectChar(charId);
}

// Nothing was chosen, so the turn goes on another way: buffered events are resumed first, and the
// action bar opens only if there are none or no controller exists.
void SelectCharView::cancel() {
    DialogPlay* play = DialogPlay::play;
    if (play != nullptr) play->setHappendEvent(_EVENT_NON_);
    exitView();
    if (play != nullptr && !play->tempBufferArr().empty())
        play->goOnBufferEvent();
    else
        giveTurnBack();
}

// ---- the dice-total prompt ----

void SelectDiceView::create(int dice) {
    if (_SelectDiceView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<SelectDiceView>();
    }
    _SelectDiceView->expireView(dice);
}

void SelectDiceView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    defaultTransition = Transition::None;
    _SelectDiceView = this;
}

void SelectDiceView::OnDestroy() {
    if (_SelectDiceView == this) _SelectDiceView = nullptr;
    BasicView::OnDestroy();
}

void SelectDiceView::expireView(int dice) {
    maxdice = dice > 6 ? 12 : 6;
    // The view is reused, so the last choice and the button lock set by choose must be undone; a
    // left-over pressedDice would make drawView ignore every tap.
    pressedDice = -1;
    setLockButton(false);
    setEnabled(true);
}

// The sheet is 3 faces wide, but the prompt lays out 6 to a row, so a row is 2 * w wide. With a
// 300 x 400 sheet and 12 faces, x0 = (960 - 600) / 2 = 180 and y0 = (640 - 200) / 2 = 220; face 7
// is column 1 of row 1 and lands at (280, 320).
Vector2 SelectDiceView::facePosition(int j, int dice, Vector2 sheet) {
    const int w = static_cast<int>(sheet.x);
    const int h = static_cast<int>(sheet.y);
    const int x0 = (960 - 2 * w) / 2;
    const int y0 = (640 - (dice / 6) * (h / 4)) / 2;
    return {static_cast<float>(x0 + (w * (j % 6)) / 3), static_cast<float>(y0 + (h * (j / 6)) / 4)};
}

void SelectDiceView::drawView() {
    const Texture2D sheet = loadImage("die");
    const Vector2 size = sizeOf(sheet);
    for (int j = 0; j < maxdice; ++j) {
        const Vector2 at = facePosition(j, maxdice, size);
        const Color tint = j == pressedDice ? Color::white() : btnAlphaColor;
        const Rect r =
            drawTintFrameImage(at.x, at.y, sheet, j, 3, 4, 0, 1, TextAnchor::UpperLeft, tint);
        // The rectangle just drawn is also the tap area. Once a face is chosen neither it nor the
        // exit button below is tested, so the answer cannot change during the delay.
        if (pressedDice == -1 && Button(r)) {
            choose(j);
            return;
        }
    }
    if (pressedDice == -1 && Button(960, 640, "exit", TextAnchor::LowerRight)) cancel();
}

void SelectDiceView::choose(int j) {
    if (pressedDice != -1 || j < 0 || j >= maxdice) return;
    pressedDice = j;
    setLockButton(true);
    callLater(&SelectDiceView::doDice, kDiceDelay);
}

// Runs kDiceDelay after choose. The card is thrown here and not on opening, so cancel leaves it
// alone; maxdice tells which card it was, 6 for _CARD_ASSIGN_DICE_ and 12 for _CARD_TAMBRISE_.
// Face 0 is reported as total 1.
void SelectDiceView::doDice() {
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr || pressedDice < 0) return;
    if (Char* seat = play->getCurrChar())
        seat->throwCardId(maxdice < 7 ? _CARD_ASSIGN_DICE_ : _CARD_TAMBRISE_);
    if (RootViewController* root = RootViewController::shareDelegate) root->adsWithSmall("tr");
    play->endSelectDiceEvent(pressedDice + 1);
}

// The answer -1 stands for no total. The controller is told first and may already close the
// prompt, which is why close, with its check of enabled, is used instead of exitView.
void SelectDiceView::cancel() {
    DialogPlay* play = DialogPlay::play;
    if (play != nullptr) play->endSelectDiceEvent(-1);
    close();
    giveTurnBack();
}

void SelectDiceView::close() {
    if (enabled()) exitView();
}

// ---- the direction prompt ----

void SelectDirView::create() {
    if (_SelectDirView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<SelectDirView>();
    }
    _SelectDirView->expireView();
}

void SelectDirView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    defaultTransition = Transition::None;
    _SelectDirView = this;
}

void SelectDirView::OnDisable() {
    destroy();
}

void SelectDirView::OnDestroy() {
    if (_SelectDirView == this) _SelectDirView = nullptr;
    BasicView::OnDestroy();
}

// The way back is two steps round the four directions: facing 3 gives (3 + 4 + 2) % 4 = 1. The + 4
// keeps a negative facing in range, as -1 also gives 1. Roads outside DIR_UP to DIR_LEFT are
// dropped.
std::vector<int> SelectDirView::offeredDirections(const std::vector<int>& roads, int facing) {
    const int back = ((facing % 4) + 4 + 2) % 4;
    std::vector<int> out;
    for (const int d : roads)
        if (d != back && d >= DIR_UP && d <= DIR_LEFT) out.push_back(d);
    return out;
}

void SelectDirView::expireView() {
    dirs.clear();
    poss.clear();
    DialogPlay* play = DialogPlay::play;
    Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
    BackGroundView* board = play != nullptr ? play->board() : nullptr;
    if (seat == nullptr || board == nullptr) {
        engine::logWarning("SelectDirView: no seat or no board");
        return;
    }
    const CGPoint cell = seat->currPos;
    const engine::GuiVec2 here = board->getMapPosWithPoint(cell);
    for (const int d : offeredDirections(Char::getRoadDirections(*board, cell), seat->direction)) {
        CGPoint next = cell;
        if (d == DIR_UP) next.y -= 1;
        if (d == DIR_RIGHT) next.x += 1;
        if (d == DIR_DOWN) next.y += 1;
        if (d == DIR_LEFT) next.x -= 1;
        const engine::GuiVec2 p = board->getMapPosWithPoint(next);
        // dirs and poss grow together, as drawView matches them by index. The arrow keeps the
        // neighbour's offset from the seat's cell, moved to the middle of the design: here (100,
        // 200), p (140, 220) and a mapsize.width of 80 give (480, 340).
        dirs.push_back(d);
        poss.push_back({p.x - here.x + 480 - board->mapsize.width / 2, p.y - here.y + 320});
    }
    setEnabled(true);
}

void SelectDirView::drawView() {
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const Rect r = drawFrameImage(poss[i].x, poss[i].y, "select_arr", dirs[i], 4, 1,
                                      TextAnchor::UpperLeft);
        if (Button(r)) {
            choose(dirs[i]);
            // choose ends this view, so dirs and poss must not be read again.
            return;
        }
    }
}

// Turns the seat, clears its enableSelectDir and then restarts the walk. The stand image is
// refreshed only on a real change of direction. The board is fetched before exitView, and only
// locals are used after it.
void SelectDirView::choose(int dir) {
    DialogPlay* play = DialogPlay::play;
    Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
    if (seat != nullptr) {
        const bool turned = seat->direction != dir;
        seat->direction = dir;
        if (turned) seat->updateStandImage();
        seat->enableSelectDir = false;
    }
    BackGroundView* board = play != nullptr ? play->board() : nullptr;
    exitView();  // the view destroys itself
    if (board != nullptr) board->startWalking();
}

// ---- the card prompt ----

void AskSelectCardView::create(const std::vector<int>& cardIds, int charId, ASK_SELECT_CARD mode) {
    if (_AskSelectCardView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<AskSelectCardView>();
    }
    _AskSelectCardView->expireView(cardIds, charId, mode);
}

void AskSelectCardView::onAwake() {
    (void)kInstanceReset;
    image_folder = "playmain";
    defaultTransition = Transition::None;
    _AskSelectCardView = this;
}

void AskSelectCardView::OnDestroy() {
    if (_AskSelectCardView == this) _AskSelectCardView = nullptr;
    BasicView::OnDestroy();
}

float AskSelectCardView::scaleFor(std::size_t count) {
    // count is unsigned, so this return must come before count - 3: for 2 cards the subtraction
    // would wrap to a huge number and give 0.5 instead of 1.
    if (count <= 3) return 1;
    return 1 - std::min(static_cast<float>(count - 3) * 0.1f, 0.5f);
}

// Five cards have scale 0.8 and a step of 120; from eight on the step stays at 75.
int AskSelectCardView::cardStep() const {
    return static_cast<int>(scale * 150);
}

void AskSelectCardView::expireView(const std::vector<int>& cardIds, int charId,
                                   ASK_SELECT_CARD mode) {
    cards = cardIds;
    fromCharid = charId;
    ask_mode = mode;
    scale = scaleFor(cards.size());
    setLockButton(false);
    setEnabled(true);
}

void AskSelectCardView::drawView() {
    const Texture2D boardTex = loadImage("board_c1");
    const Rect board = centred(sizeOf(boardTex));
    drawImage(480, 320, boardTex, TextAnchor::MiddleCenter);
    const Texture2D title = loadImage("board_c_selectcard");
    const Rect t = drawImage(480, board.y, title, TextAnchor::MiddleCenter);
    const int look = ask_mode == _ASK_ROB_CARD_ ? 3 : 1;
    drawImage(t.x - 10, board.y, loadImage(faceName(fromCharid, look), "charface"), 0, 0.8f,
              TextAnchor::MiddleRight);
    const int s = cardStep();
    const float n = static_cast<float>(cards.size());
    // The row is centred by its steps, then shifted by scale * 12: three cards on a board 900 wide
    // start at (900 - 450) * 0.5 + 12 = 237 from its left edge. Only the step shrinks with more
    // cards; the pictures keep scale 1.
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const float x = board.x + (board.width - static_cast<float>(s) * n) * 0.5f + scale * 12 +
                        static_cast<float>(k) * static_cast<float>(s);
        const Texture2D card = loadImage("card_" + std::to_string(cards[k] + 1), "card");
        if (Button(x, board.y + 40, card, TextAnchor::UpperLeft, 1, 0, Color::white(), true)) {
            pick(cards[k]);
            return;
        }
    }
    if (ask_mode == _ASK_HITBACK_CARD_ &&
        Button(board.x + board.width + 10, board.y - 10, "exit", TextAnchor::UpperRight))
        cancel();
}

void AskSelectCardView::pick(int card) {
    DialogPlay* play = DialogPlay::play;
    exitView();
    if (play == nullptr) return;
    if (ask_mode == _ASK_HITBACK_CARD_) {
        play->hitBack(card);
        return;
    }
    // A robbery: the current seat's card-use words, whose close takes the card.
    Char* seat = play->getCurrChar();
    if (seat == nullptr) return;
    // Stored before the event starts, since the card is needed later, when the line closes. The
    // event's own arguments name only the seat and the card type: seat 2 sends 200 +
    // _CARD_T_ROB_CARD_.
    seat->bufferEvent = card;
    play->startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, seat->_id * 100 + _CARD_T_ROB_CARD_,
                                seat->_id, -1, {});
}

// Declining is an answer too: hitBack is still called, with -1 in place of a card.
void AskSelectCardView::cancel() {
    exitView();
    if (DialogPlay* play = DialogPlay::play) play->hitBack(-1);
}

}  // namespace game
