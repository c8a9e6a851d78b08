/*
 * Draws a condition, finds the living seats that meet it and works one magic item on them. For a
 * human visit create() opens the view, setSpeakIdx() runs the timed introduction, a click in
 * drawView() picks the item and the animation methods lead to endMagic(). runWithAI() draws, picks
 * and announces in one call without the show. Both paths fill the DialogPlay buffer through
 * updateUseToMagic(), one JSON record for each target, and claimWhoWorksWaitFor() announces the
 * record at its front. checkMagicRank() decides who is hit, both for the faces shown and for the
 * final targets.
 */
#include "game/dialogs/MagicView.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/FrameClip.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

MagicView* MagicView::_MagicView = nullptr;
// checkMagicRank() sets this before sorting and CompareKey() reads it, since the comparison
// receives only the two entries. It is one value for the whole class, so two rankings must not
// overlap.
std::string MagicView::KEY;

namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.MagicView", [] {
        MagicView::_MagicView = nullptr;
        MagicView::KEY.clear();
    });
    return true;
}();

constexpr const char* kVoiceFolder = "speaking/system/";
constexpr float kFade = 0.4f;
constexpr const char* kPlayerId = "playerid";

// The living seats in turn order.
std::vector<Char*> livingSeats() {
    // Without a play object or game data the list is empty; callers must allow for that.
    std::vector<Char*> out;
    DialogPlay* play = DialogPlay::play;
    const GameData* gd = GameData::current();
    if (play == nullptr || gd == nullptr) return out;
    for (const int id : gd->playTurnIds) {
        Char* seat = play->getIdChar(id);
        if (seat != nullptr && seat->char_state != DIED) out.push_back(seat);
    }
    return out;
}

BackGroundView* board() {
    return DialogPlay::play != nullptr ? DialogPlay::play->board() : nullptr;
}

int landsWithBuilding(int charId) {
    const BackGroundView* bg = board();
    if (bg == nullptr) return 0;
    int n = 0;
    for (const BuildData* land : bg->searchLandsForOwner(charId))
        if (land != nullptr && land->buFloor >= 1) ++n;
    return n;
}

SEXUAL_ID sexOf(int charId) {
    if (charId < 0 || charId >= static_cast<int>(Constants::CHAR_SEXUAL.size())) return MAN;
    return Constants::CHAR_SEXUAL[static_cast<std::size_t>(charId)];
}

// Whether the seat meets a condition that can be drawn.
bool meets(const Char& seat, int condition) {
    const BackGroundView* bg = board();
    // Conditions without a case here, such as C_MONEY, hold for every seat. This gives the draw in
    // initCondition() something it can land on whatever the seats own.
    switch (condition) {
        case MagicView::C_LANDS:
            return bg != nullptr && bg->checkOwnedLand(seat._id) > 0;
        case MagicView::C_BUILDINGS:
            return landsWithBuilding(seat._id) > 0;
        case MagicView::C_CARDS:
            return !seat.allCards.empty();
        case MagicView::C_WALKER:
            return !seat.isDriveCar() && !seat.isDriveMoto();
        case MagicView::C_MOTOR:
            return seat.isDriveMoto();
        case MagicView::C_CAR:
            return seat.isDriveCar();
        case MagicView::C_STICK:
            return seat.stickState() != -1;
        case MagicView::C_MAN:
            return sexOf(seat._id) == MAN;
        case MagicView::C_WOMAN:
            return sexOf(seat._id) == WOMAN;
        default:  // worth, cash, deposit
            return true;
    }
}

// The value a ranked condition ranks a seat by, and its key.
const char* rankKey(int condition) {
    // The key shares a map with kPlayerId in checkMagicRank(), so it must differ from "playerid"
    // or the seat's id would be lost. An empty key means that the condition is not ranked; a new
    // ranked condition needs a case here and in rankValue().
    switch (condition) {
        case MagicView::C_PROPERTY:
            return "property";
        case MagicView::C_LANDS:
            return "lands";
        case MagicView::C_BUILDINGS:
            return "buildings";
        case MagicView::C_MONEY:
            return "money";
        case MagicView::C_BANK:
            return "bank";
        case MagicView::C_CARDS:
            return "cards";
        default:
            return "";
    }
}
int rankValue(const Char& seat, int condition) {
    const BackGroundView* bg = board();
    switch (condition) {
        case MagicView::C_PROPERTY:
            return seat.getTotalProperty();
        case MagicView::C_LANDS:
            return bg != nullptr ? bg->checkOwnedLand(seat._id) : 0;
        case MagicView::C_BUILDINGS:
            return landsWithBuilding(seat._id);
        case MagicView::C_MONEY:
            return seat.money;
        case MagicView::C_BANK:
            return seat.bank;
        case MagicView::C_CARDS:
            return static_cast<int>(seat.allCards.size());
        default:
            return 0;
    }
}

using Entry = std::map<std::string, int>;
// Orders the highest value first; an entry without the key counts as 0. Of two equal values
// neither comes before the other, so the stable sort leaves them in turn order.
bool CompareKey(const Entry& x, const Entry& y) {
    const auto value = [](const Entry& e) {
        const auto it = e.find(MagicView::KEY);
        return it != e.end() ? it->second : 0;
    };
    return value(x) > value(y);
}

// The keys must match those claimWhoWorksWaitFor() reads back. Both ids are written as decimal
// text, so seat 2 with item 3 gives "2" and "3".
std::string magicRecord(int charId, int item) {
    engine::JsonValue record = engine::JsonValue::object();
    record["toCharId"] = std::to_string(charId);
    record["event_id"] = std::to_string(item);
    record["event"] = "magic";
    return engine::dump(record);
}

}  // namespace

ENGINE_OPS(MagicView) {
    ops.add("nextSpeak", &MagicView::nextSpeak);
    ops.add("animation1", &MagicView::animation1);
    ops.add("animation2", &MagicView::animation2);
    ops.add("animation3", &MagicView::animation3);
    ops.add("endMagic", &MagicView::endMagic);
}

void MagicView::create() {
    if (_MagicView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<MagicView>();
    }
    if (_MagicView != nullptr) _MagicView->expireView();
}

void MagicView::onAwake() {
    image_folder = "magic";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _MagicView = this;
}

void MagicView::expireView() {
    updateStrings = false;
    // A reused view still has the alphas of its last visit, so the opening picture is set again:
    // faces and second background hidden, witch shown, items at half strength.
    char_color.color = {1, 1, 1, 0};
    bg_color.color = {1, 1, 1, 0};
    witch_color.color = {1, 1, 1, 1};
    item_color.color = {1, 1, 1, 0.5f};
    initCondition();
    setSpeakIdx(WELCOME);
    setLockButton(true);
    setEnabled(true);
    play_chars_pos = {{{142.36f, 74.808f},
                       {142.36f, -37.128f},
                       {244.12f, -88.008f},
                       {345.88f, -37.128f},
                       {345.88f, 74.808f},
                       {244.12f, 125.688f}}};
}

void MagicView::initCondition() {
    KEY.clear();
    updateStrings = false;
    select_condition = -1;
    select_item = -1;
    const std::vector<Char*> living = livingSeats();
    // With no living seat nothing can be met; worth then ranks nobody.
    if (living.empty()) {
        engine::logError("MagicView: no living seat to draw a condition for");
        // Setting the condition also skips the loop below, which would not end with no seat to
        // meet anything.
        select_condition = C_PROPERTY;
    }
    while (select_condition < 0) {
        // The + 1 counts both ends, C_PROPERTY and C_WOMAN. A condition nobody meets is thrown
        // away and another is drawn, so the one kept has at least one seat behind it; C_CAR cannot
        // come out while no living seat drives a car.
        const int condition = C_PROPERTY + Constants::rand.Next(C_WOMAN - C_PROPERTY + 1);
        for (const Char* seat : living)
            if (meets(*seat, condition)) {
                select_condition = condition;
                break;
            }
    }
    imgChar.clear();
    for (const int id : checkMagicRank(select_condition))
        imgChar.push_back("player" + std::to_string(id + 1) + "_1");
}

// For a ranked condition this returns the seats tied for the highest value, for the others the
// seats that meet it. Cash of 500, 900 and 900 gives the last two seats, in turn order.
std::vector<int> MagicView::checkMagicRank(int condition) {
    KEY.clear();
    std::vector<int> out;
    std::vector<Entry> entries;
    // Relies on the ranked conditions lying together in the enum, from C_PROPERTY to C_CARDS.
    const bool ranked = condition >= C_PROPERTY && condition <= C_CARDS;
    for (const Char* seat : livingSeats()) {
        if (ranked) {
            KEY = rankKey(condition);
            entries.push_back({{KEY, rankValue(*seat, condition)}, {kPlayerId, seat->_id}});
        } else if (meets(*seat, condition)) {
            out.push_back(seat->_id);
        }
    }
    // KEY is empty for an unranked condition and also when no seat lives. Past this line there is
    // at least one entry, which front() needs.
    if (KEY.empty()) return out;
    std::stable_sort(entries.begin(), entries.end(), CompareKey);
    const int top = entries.front().at(KEY);
    for (const Entry& e : entries)
        if (e.at(KEY) == top) out.push_back(e.at(kPlayerId));
    return out;
}

std::string MagicView::getMagicString(int index) {
    if (!updateStrings) {
        magicStrings = TextTable::loadTextfile("Magic").value_or(TextTable::Lines{});
        if (magicStrings.empty()) engine::logError("MagicView: the text table Magic is missing");
        // Set even when the table is missing, so the load and its error are not repeated on each
        // call until the flag is cleared again.
        updateStrings = true;
    }
    if (index < 0 || index >= static_cast<int>(magicStrings.size())) return "";
    return magicStrings[static_cast<std::size_t>(index)];
}

// The condition's enum value is also the index of its text in Magic, so the two must stay in step.
std::string MagicView::getCondiItemString() {
    return getMagicString(select_condition) +
           SYSTEM_MSG::msgType(_SYS_TEXT_MAGIC_ITEM_, select_item);
}

void MagicView::nextSpeak() {
    // Adds one to the step, so WELCOME, I_CHOSE, SHOW_CONDITION and U_CHOSE must have consecutive
    // values.
    setSpeakIdx(speakIndex + 1);
}

void MagicView::setSpeakIdx(int idx) {
    speakIndex = idx;
    cancelPending();
    switch (idx) {
        case WELCOME:
            message = getMagicString(idx);
            playSound("Y-4068", kVoiceFolder);
            callLater(&MagicView::nextSpeak, 3);
            break;
        case I_CHOSE:
            message = getMagicString(idx);
            callLater(&MagicView::nextSpeak, 2);
            break;
        case SHOW_CONDITION: {
            const std::string values[] = {getMagicString(select_condition)};
            message = Game::fillTemplate(getMagicString(idx), values);
            callLater(&MagicView::nextSpeak, 2);
            break;
        }
        // The items unlock here, 3 + 2 + 2 = 7 seconds after WELCOME. No call is scheduled: the
        // view waits until a click in drawView() moves it on.
        case U_CHOSE: {
            const std::string values[] = {std::string()};
            message = Game::fillTemplate(getMagicString(idx), values);
            playSound("Y-4083", kVoiceFolder);
            setLockButton(false);
            startSteps(item_color.fade(kFade, 1, 1, engine::WrapMode::Once));
            startSteps(char_color.fade(kFade, 1, 1, engine::WrapMode::Once));
            startSteps(witch_color.fade(kFade, 0, 1, engine::WrapMode::Once));
            break;
        }
        // From here the view runs by itself: 1.2 + 3 + 0.8 + 1.2 = 6.2 seconds through the three
        // animations to endMagic().
        case SHOW_MAGIC:
            message = getMagicString(idx);
            playSound("Y-4096", kVoiceFolder);
            setLockButton(true);
            item_color.color.a = 0.5f;
            startSteps(char_color.fade(kFade, 0, 1, engine::WrapMode::Once));
            startSteps(witch_color.fade(kFade, 1, 1, engine::WrapMode::Once));
            callLater(&MagicView::animation1, 1.2);
            break;
        default:
            message = getMagicString(idx);
            break;
    }
}

void MagicView::animation1() {
    startSteps(bg_color.fade(1.2f, 1, 2, engine::WrapMode::PingPong));
    callLater(&MagicView::animation2, 3);
}

void MagicView::animation2() {
    witch_color.color.a = 0;
    startSteps(char_color.fade(kFade, 1, 2, engine::WrapMode::PingPong));
    callLater(&MagicView::animation3, 0.8);
}

void MagicView::animation3() {
    startSteps(char_color.fade(kFade, 1, 1, engine::WrapMode::Once));
    callLater(&MagicView::endMagic, 1.2);
}

void MagicView::endMagic() {
    updateUseToMagic();
    DialogPlay* play = DialogPlay::play;
    if (play != nullptr && !play->tempBufferArr().empty()) {
        // With targets, the announcement takes over and the walk is not resumed here; with none,
        // it goes on at once.
        claimWhoWorksWaitFor(0);
    } else if (BackGroundView* bg = board()) {
        bg->goOnMove();
    }
    exitViewWithAnimation(Transition::None);
}

void MagicView::runWithAI() {
    if (_MagicView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<MagicView>();
        // A new component starts enabled and enters the depth stack; the computer's visit
        // shows nothing, so it leaves at once. Only disabled, it would keep its depth and
        // every view below it (the information board with the human's panel) unfocused.
        if (_MagicView != nullptr) _MagicView->exitViewWithAnimation(Transition::None);
    }
    MagicView* view = _MagicView;
    if (view == nullptr) return;
    view->updateStrings = false;
    view->initCondition();
    // Needs the condition drawn just before, and the targets below need the item, so the three
    // calls must keep this order.
    view->pickItem();
    view->updateUseToMagic();
    if (DialogPlay* play = DialogPlay::play)
        play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_MAGIC_, -1, -1,
                                    {view->getCondiItemString()});
    if (view->enabled()) view->exitViewWithAnimation(Transition::None);
}

void MagicView::pickItem() {
    DialogPlay* play = DialogPlay::play;
    Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
    if (seat == nullptr) return;
    select_item = play->AI_checkMagicItem(*seat, select_condition);
}

void MagicView::updateUseToMagic() {
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr) return;
    const BackGroundView* bg = board();
    std::vector<int> targets;
    // The ranking is taken again at this moment, so the targets follow the seats' present values,
    // not the faces chosen at the opening.
    for (const int id : checkMagicRank(select_condition)) {
        Char* seat = play->getIdChar(id);
        if (seat == nullptr) continue;
        const BuildData* land = bg != nullptr ? bg->getBuildData(seat->currPos) : nullptr;
        bool keep = true;
        switch (select_item) {
            case MAGIC_JAIL:
            case MAGIC_HOS:
                // The seat's former state and its five counters are cleared here already, before
                // its record is claimed.
                seat->char_state = NORMAL;
                for (const int counter : {pJAIL, pSICK, pKIDNAP, pINHOTEL, pTRAVEL})
                    seat->setStateCount(counter, 0);
                break;
            case MAGIC_BUILDUP:
                // The item works on the land the seat stands on, so a seat with no land under it,
                // or one that cannot be upgraded, is dropped.
                keep = land != nullptr && land->isUpGradable();
                break;
            case MAGIC_DESTROY:
                keep = land != nullptr && land->buFloor != 0;
                break;
            case MAGIC_TURN:
                keep = seat->OnStreet();
                break;
            case MAGIC_DESTINY:
                keep = land != nullptr;
                break;
            default:
                break;
        }
        if (keep) targets.push_back(id);
    }
    // The visitor's own item works last.
    if (const Char* visitor = play->getCurrChar()) {
        // Moving one entry to the back keeps the order of the rest: targets 2, 0, 3 with visitor 0
        // become 2, 3, 0.
        const auto own = std::find(targets.begin(), targets.end(), visitor->_id);
        if (own != targets.end()) std::rotate(own, own + 1, targets.end());
    }
    std::vector<std::string> queue;
    for (const int id : targets) queue.push_back(magicRecord(id, select_item));
    // Replaces whatever the buffer held; with no targets it ends up empty, which endMagic() takes
    // as nothing to announce.
    play->tempBufferArr() = std::move(queue);
}

void MagicView::claimWhoWorksWaitFor(float waitTime) {
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr) return;
    std::vector<std::string>& queue = play->tempBufferArr();
    // Only the front record is read, and it is left in the buffer.
    const auto record = queue.empty() ? std::nullopt : engine::parseJson(queue.front());
    BackGroundView* bg = board();
    if (!record || !record->is_object() || !record->contains("toCharId") ||
        !record->contains("event_id")) {
        engine::logError("MagicView: a magic claim with no readable record");
        // The walk goes on even so, otherwise the turn would wait for an announcement that is not
        // made.
        if (bg != nullptr) bg->goOnMove();
        return;
    }
    const int charId = engine::jsonInt((*record)["toCharId"], -1);
    const int item = engine::jsonInt((*record)["event_id"], -1);
    const std::vector<std::string> values{SYSTEM_MSG::msgType(_SYS_TEXT_MAGIC_ITEM_, item)};
    const Char* seat = play->getIdChar(charId);
    // Announcement and screen movement are given the same delay, so they start together. A seat
    // that is not found still gets the announcement, without the movement.
    if (waitTime <= 0) {
        play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_MAGIC_, charId, -1, values);
        if (bg != nullptr && seat != nullptr) bg->moveScreenToPoint(seat->currPos);
    } else {
        play->waitForSystemBoard(static_cast<double>(waitTime), _SYS_TEXT_STR_, _SYS_STR_MAGIC_,
                                 charId, -1, values);
        if (bg != nullptr && seat != nullptr) bg->moveScreenToPointForWait(waitTime, seat->currPos);
    }
}

void MagicView::drawFaces(const Rect& r) {
    const int n = static_cast<int>(imgChar.size());
    // More faces are drawn smaller: 0.75 for one, 0.6 for four, 0.5 for six.
    const float scale = 0.8f - 0.05f * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const Texture2D face = loadImage(imgChar[static_cast<std::size_t>(i)], "charface");
        if (!face) continue;
        float x = 0;
        float y = 0;
        if (n <= 4) {
            const int row = i / 2;
            const int column = i % 2;
            const float e = scale * static_cast<float>(face->width()) * 0.8f;
            // The number of faces in this row, used to centre it: with three, the first row has 2
            // and the second (3 - 1) % 2 + 1 = 1.
            const int c = n <= 2 ? n : (row == 0 ? 2 : (n - 1) % 2 + 1);
            x = (n == 1 ? -20.0f : -10.0f) + e * static_cast<float>(column) + r.x +
                (r.width - e * static_cast<float>(c)) / 2;
            // Above two faces there are two rows, both moved up by 0.2 of a scaled face height,
            // which puts them at -0.2 and 0.8 of it.
            y = (n == 1 ? 10.0f : -10.0f) +
                scale * (static_cast<float>(row) - (n > 2 ? 0.2f : 0.0f)) *
                    static_cast<float>(face->height()) +
                320;
        } else if (i < static_cast<int>(play_chars_pos.size())) {
            x = r.x + play_chars_pos[static_cast<std::size_t>(i)].x;
            y = play_chars_pos[static_cast<std::size_t>(i)].y + 320;
        } else {
            continue;  // at most six seats play
        }
        drawImage(x, y, face, 0, scale, TextAnchor::MiddleLeft, char_color.color);
    }
}

void MagicView::drawView() {
    const Rect r = drawImage(480, 320, "mg_bg1", TextAnchor::MiddleCenter);
    if (char_color.color.a > 0) drawFaces(r);
    if (bg_color.color.a > 0)
        drawTintImage(480, 320, "mg_bg2", TextAnchor::MiddleCenter, bg_color.color);
    if (witch_color.color.a > 0)
        drawTintImage(r.x + play_magic_wizard_pos.x, r.y + play_magic_wizard_pos.y, "mg_center1",
                      TextAnchor::UpperLeft, witch_color.color);
    for (int i = 0; i < kItems; ++i) {
        const Vector2 p = play_magic_item_pos[static_cast<std::size_t>(i)];
        const std::string item = "mg_item" + std::to_string(i + 1);
        if (i == select_item) {
            drawImage(r.x + p.x, r.y + p.y, item);
        } else if (select_item >= 0) {
            drawTintImage(r.x + p.x, r.y + p.y, item, TextAnchor::UpperLeft, item_color.color);
        } else if (Button(r.x + p.x, r.y + p.y, item, TextAnchor::UpperLeft, 1, 0, item_color.color,
                          !lockButton)) {
            // The index becomes the item's value in updateUseToMagic(), so the pictures must
            // follow the order of the MAGIC_ constants. With it set, the items still to be drawn
            // in this pass are no longer buttons.
            select_item = i;
            setSpeakIdx(SHOW_MAGIC);
        }
    }
    // The plate goes once the items can be picked, although message is still updated.
    if (speakIndex <= SHOW_CONDITION) {
        const Rect plate =
            drawImage(r.x + play_magic_word_pos.x, r.y + play_magic_word_pos.y, "mg_tx1");
        Label(plate, message, Color::black(), TextAnchor::MiddleCenter);
    }
}

void MagicView::OnDestroy() {
    // Running fades and pending calls work on this object, so they stop before it goes.
    stopAllSteps();
    cancelPending();
    _MagicView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
