/*
 * Shows one spoken or system line on a board over the play screen and closes it after a time.
 * create finds or adds the single view and hands it the line; expireViewWithEvent stores the line
 * in fields and starts the closing sequence, which ends by telling ViewPlay. Drawing reads the
 * same fields on its own, so both sides use showsCardStrip to agree on whether the line is a row
 * of cards or a text. The static rules turn family, entry and speaker into faces, frames and voice
 * clip names.
 */
#include "game/play/SystemStringView.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

SystemStringView* SystemStringView::_SystemStringView = nullptr;

namespace {

const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.SystemStringView",
                                         [] { SystemStringView::_SystemStringView = nullptr; });
    return true;
}();

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;

// Voice numbers of the card lines by card 0..47; "" for the cards whose number is the
// speaker's own (31, 33 to 37).
constexpr std::array<const char*, 48> kCardVoice{
    "01", "03", "06", "07", "08", "09", "10", "11", "12", "13", "14", "17", "20", "22", "23", "24",
    "25", "26", "27", "29", "30", "32", "31", "33", "34", "36", "38", "43", "40", "41", "42", "",
    "08", "",   "",   "",   "",   "",   "15", "16", "18", "19", "21", "35", "04", "05", "28", "13"};

// The speaker's own voice numbers of the cards 31 and 33 to 37, by character 0..41.
using CharVoices = std::array<int, 42>;
constexpr CharVoices kCard31{23, 45, 45, 45, 57, 40, 20, 45, 67, 56, 60, 45, 57, 57,
                             71, 44, 38, 60, 36, 45, 20, 45, 23, 48, 44, 45, 45, 56,
                             45, 57, 54, 45, 45, 51, 44, 71, 16, 71, 46, 44, 44, 20};
constexpr CharVoices kCard33Use{40, 44, 45, 40, 40, 40, 40, 6,  32, 51, 1,  50, 51, 45,
                                3,  31, 40, 40, 40, 40, 40, 50, 30, 17, 27, 34, 13, 40,
                                14, 40, 34, 40, 40, 40, 23, 40, 8,  40, 7,  29, 29, 7};
constexpr CharVoices kCard33Hit{14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 6,
                                3,  3,  3,  3,  34, 6,  29, 50, 30, 7,  20, 30, 13, 29,
                                29, 13, 3,  8,  29, 8,  17, 12, 70, 3,  71, 14, 14, 14};
constexpr CharVoices kCard34{32, 33, 38, 40, 32, 40, 40, 45, 38, 32, 31, 45, 31, 45,
                             32, 32, 32, 40, 32, 40, 32, 45, 31, 31, 31, 32, 31, 38,
                             38, 38, 38, 38, 38, 38, 40, 32, 40, 40, 40, 40, 40, 7};
constexpr CharVoices kCard35{9, 45, 23, 9,  23, 45, 45, 45, 45, 23, 9,  45, 9,  44,
                             9, 44, 44, 44, 9,  9,  9,  45, 23, 23, 23, 23, 9,  23,
                             9, 9,  9,  8,  9,  9,  23, 9,  9,  9,  52, 45, 45, 45};
constexpr CharVoices kCard36{40, 33, 40, 45, 14, 38, 38, 45, 32, 38, 38, 45, 32, 32,
                             31, 38, 38, 40, 38, 38, 38, 45, 32, 38, 38, 38, 38, 38,
                             38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38};
constexpr CharVoices kCard37{36, 42, 42, 36, 42, 42, 17, 7,  36, 42, 42, 8,  42, 17,
                             36, 41, 42, 36, 42, 42, 42, 45, 42, 42, 42, 42, 42, 42,
                             42, 42, 42, 42, 42, 42, 42, 10, 42, 42, 8,  42, 42, 37};

// The voice numbers of the mood lines by class 0..14.
constexpr std::array<int, 15> kMoodVoice{44, 45, 45, 47, 48, 48, 50, 51,
                                         51, 53, 54, 54, 56, 57, 57};

// The faces of the mood lines by class 0..14.
constexpr std::array<int, 15> kMoodFace{1, 1, 0, 4, 3, 5, 1, 1, 0, 3, 5, 5, 1, 1, 0};

// Pads to two places: 7 gives "07", 45 stays "45".
std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The speaker's own number for a card of the per-character tables; "" for none.
std::string ownCardVoice(int family, int card, int speaker) {
    // The tables hold 42 characters; another speaker has no number of its own, and voiceClip then
    // tries the shared table.
    if (speaker < 0 || speaker >= 42) return "";
    const auto i = static_cast<std::size_t>(speaker);
    switch (card) {
        case 31:
            return twoDigits(kCard31[i]);
        case 33:
            // Card 33 alone has two tables: one for the speaker using it, one for both families in
            // which it is used on the speaker.
            return twoDigits(family == _SYS_TEXT_USE_CARD_WORD_ ? kCard33Use[i] : kCard33Hit[i]);
        case 34:
            return twoDigits(kCard34[i]);
        case 35:
            return twoDigits(kCard35[i]);
        case 36:
            return twoDigits(kCard36[i]);
        case 37:
            return twoDigits(kCard37[i]);
        default:
            return "";
    }
}

// The hidden characters' voice numbers by speaker and entry; none for an entry past the
// speaker's list or another speaker (character 40's second line has an empty number).
std::optional<std::string> hidingVoice(int speaker, int entry) {
    static const std::vector<std::pair<int, std::vector<std::string>>> table{
        {4, {"40", "14"}},  {8, {"31", "32"}},
        {11, {"17", "19"}}, {38, {"46", "72", "68", "73", "44", "07", "43"}},
        {40, {"44", ""}},
    };
    for (const auto& [who, numbers] : table) {
        if (who != speaker) continue;
        // No value means no clip at all, which differs from an empty number that stands in the
        // list.
        if (entry < 0 || static_cast<std::size_t>(entry) >= numbers.size()) return std::nullopt;
        return numbers[static_cast<std::size_t>(entry)];
    }
    return std::nullopt;
}

// Rests on the order of the family constants: one added after _SYS_TEXT_EVENT_WORD_ counts as a
// character's speech, with the sleeping face and dream text, unless it is excluded here.
bool isCharacterFamily(int family) {
    return family >= _SYS_TEXT_EVENT_WORD_ && family != _SYS_TEXT_HIDING_WORD_;
}

}  // namespace

ENGINE_OPS(SystemStringView) {}

// ---- opening ----------------------------------------------------------------------------

void SystemStringView::create(int family, int id, int speaker, int specialId,
                              const std::vector<std::string>& values) {
    if (_SystemStringView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) {
            engine::logError("SystemStringView: no play object to show the line on");
            return;
        }
        // onAwake must have run by the time this returns, since it sets the pointer used right
        // below.
        play->addComponent<SystemStringView>();
    }
    _SystemStringView->expireViewWithEvent(family, id, speaker, specialId, values);
}

void SystemStringView::expireViewWithEvent(int family, int id, int speaker, int specialId,
                                           const std::vector<std::string>& values) {
    eventId = family;
    strid = id;
    // Two forms of the id are kept: strid, the whole one, looks up the text, while strId, the
    // entry, picks face, frame and strip. Id 1203 has entry 3.
    strId = id % 100;
    charId = speaker;
    spcId = specialId;
    constArrs = values;
    // A line still showing gives way: its closing would dispatch a line no longer shown.
    if (closing_) stopSteps(closing_);
    // Back to the first card, since the strip of an earlier line may have left the position at its
    // last one.
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    // Started only after the fields are set, because both sequences read the line from the object
    // and take no arguments.
    closing_ = showsCardStrip(eventId, strId, constArrs) ? startSteps(animation1())
                                                         : startSteps(animation2());
    setEnabled(true);
}

bool SystemStringView::isClosing() const {
    // The handle stays set after a sequence has run out, so the scheduler is asked as well.
    return closing_ && runtime().steps().isRunning(closing_);
}

// ---- closing ----------------------------------------------------------------------------

engine::Task<> SystemStringView::animation1() {
    co_await engine::waitSeconds(kStripCardSeconds);
    // The position at which the last card is in view. Three cards give minus two card widths, so
    // the loop moves twice and, with the wait above, each card gets the same time. With one card
    // or none the loop does not run.
    const float last = kCardWidth * (1.0f - static_cast<float>(constArrs.size()));
    while (scrollPosition.x > last) {
        scrollPosition.x -= kCardWidth;
        co_await engine::waitSeconds(kStripCardSeconds);
    }
    // The strip is followed by the full wait of a plain line, and animation2 does the closing for
    // both.
    engine::Task<> rest = animation2();
    co_await rest;
}

engine::Task<> SystemStringView::animation2() {
    // eventId is read again after the waits; this is sound because a new line stops the running
    // sequence before it starts its own.
    if (eventId == _SYS_TEXT_HIDING_WORD_) co_await engine::waitSeconds(kHidingWordWait);
    co_await engine::waitSeconds(kLineSeconds);
    if (eventId == _SYS_TEXT_USE_CARD_WORD_) co_await engine::waitSeconds(kCardWordExtra);
    // The controller decides what follows the line. Without one nobody else would take the board
    // down, so the view leaves by itself.
    if (ViewPlay* play = ViewPlay::delegates) {
        play->endOfSystemBoard();
    } else {
        engine::logError("SystemStringView: the line closed with no play controller");
        exitView();
    }
}

// ---- the line's rules ---------------------------------------------------------------------

bool SystemStringView::showsCardStrip(int family, int entry,
                                      const std::vector<std::string>& values) {
    // Decides both the closing sequence and the drawing; a family added here gets the card by card
    // timing and the strip together, and its values must then be card numbers.
    switch (family) {
        case _SYS_TEXT_CARD_INTRO_:
            return entry == 0;
        case _SYS_TEXT_GOD_STICK_:
            if (entry == 14 || entry == 15 || entry == 18 || entry == 19) return true;
            // This entry can carry cards or something else, and the last value tells which: "12"
            // makes a strip, a word makes a plain line. The check for an empty list must come
            // first, as back() needs an element.
            return entry == _SYS_STR_GOD_STICK_GIFT_gift && !values.empty() &&
                   engine::parseWholeInt(values.back()).has_value();
        case _SYS_TEXT_STR_:
            return entry == _SYS_STR_GET_CARDS_ || entry == _SYS_STR_BUY_CARD_ ||
                   entry == _SYS_STR_LOSE_CARD_ || entry == _SYS_STR_LOST_CARDS_ ||
                   entry == _SYS_STR_GET_CHAR_CARD_;
        default:
            return false;
    }
}

int SystemStringView::faceNumber(int family, int entry, bool awake) {
    // Sleep is tested before the family, so it overrides the mood and the fixed faces. Numbers
    // count from 0 and the picture names from 1: character 3 asleep uses "player4_6".
    if (isCharacterFamily(family) && !awake) return 5;
    switch (family) {
        case _SYS_TEXT_EVENT_WORD_:
            return entry >= 0 && entry < 15 ? kMoodFace[static_cast<std::size_t>(entry)] : 0;
        case _SYS_TEXT_BEUSE_CARD_WORD_:
            return 2;
        case _SYS_TEXT_GOD_RELEASE_WORD_:
            return 4;
        case _SYS_TEXT_JAIL_WORD_:
        case _SYS_TEXT_INHOSPITAL_WORD_:
            return 3;
        default:
            return 0;
    }
}

// Row 0 to 3 of the frame picture drawn by drawStrip; the default 0 also serves the strips not
// named here.
int SystemStringView::stripFrame(int family, int entry) {
    if (family == _SYS_TEXT_CARD_INTRO_) return 2;
    if (family == _SYS_TEXT_GOD_STICK_) return entry == 18 || entry == 19 ? 3 : 0;
    if (family == _SYS_TEXT_STR_) {
        if (entry == _SYS_STR_BUY_CARD_) return 1;
        if (entry == _SYS_STR_LOSE_CARD_ || entry == _SYS_STR_LOST_CARDS_) return 3;
    }
    return 0;
}

std::string SystemStringView::speakerLetters(int speaker) {
    if (speaker < 0) return "";
    if (speaker < 26) return std::string(1, static_cast<char>('a' + speaker));
    // Counts on after "z" with two letters: 25 is "z", 26 is "aa", and 41 is "ap" (41 / 26 - 1 =
    // 0, 41 % 26 = 15).
    return {static_cast<char>('a' + speaker / 26 - 1), static_cast<char>('a' + speaker % 26)};
}

std::string SystemStringView::voiceFolder(int speaker) {
    // Speakers count from 0 and folders from 1, so speaker 8 has "speaking/char09/".
    return "speaking/char" + twoDigits(speaker + 1) + "/";
}

// A clip name is "Y-1", the speaker's letters, a number and a variant letter; "" means there is
// nothing to play. Speaker 1 awake using card 31 has number 45 and so "Y-1b45a". A sleeper gets
// the same clip in nearly every spoken family, whatever the entry.
std::string SystemStringView::voiceClip(int family, int entry, int speaker, bool awake) {
    if (speaker < 0) return "";
    const std::string head = "Y-1" + speakerLetters(speaker);
    const std::string asleep = head + "65a";
    switch (family) {
        case _SYS_TEXT_EVENT_WORD_:
            if (!awake) return asleep;
            if (entry < 0 || entry >= 15) return "";
            return head + twoDigits(kMoodVoice[static_cast<std::size_t>(entry)]) + "a";
        case _SYS_TEXT_USE_CARD_WORD_:
        case _SYS_TEXT_BEUSE_SELF_CARD_WORD_:
        case _SYS_TEXT_BEUSE_CARD_WORD_: {
            if (!awake) return asleep;
            std::string variant = family == _SYS_TEXT_USE_CARD_WORD_          ? "a"
                                  : family == _SYS_TEXT_BEUSE_SELF_CARD_WORD_ ? "b"
                                                                              : "c";
            // Cards 24 and 25 have the "b" variant here too, as if the speaker had used them on
            // itself.
            if (family == _SYS_TEXT_BEUSE_CARD_WORD_ && (entry == 24 || entry == 25)) variant = "b";
            std::string number = ownCardVoice(family, entry, speaker);
            // The shared table is only the second choice. It is empty for cards 31 and 33 to 37,
            // so a speaker beyond the character tables ends with no number and no clip for those.
            if (number.empty() && entry >= 0 && entry < 48)
                number = kCardVoice[static_cast<std::size_t>(entry)];
            if (number.empty()) return "";
            return head + number + variant;
        }
        case _SYS_TEXT_FULL_BUILD_WORD_:
            return awake ? head + "59a" : asleep;
        case _SYS_TEXT_LINE_BUILD_WORD_:
            return awake ? head + "60a" : asleep;
        case _SYS_TEXT_GOD_RELEASE_WORD_:
            return awake ? head + "67a" : asleep;
        case _SYS_TEXT_JAIL_WORD_:
            return awake ? head + "63a" : asleep;
        case _SYS_TEXT_INHOSPITAL_WORD_:
            return awake ? head + "64a" : asleep;
        case _SYS_TEXT_DREAM_WORD_:
            return asleep;
        case _SYS_TEXT_HIDING_WORD_: {
            // Sleep plays no part here, in line with isCharacterFamily. Speaker 4 with entry 0
            // gives "Y-1e40a"; an entry past the list gives no clip.
            const auto number = hidingVoice(speaker, entry);
            return number ? head + *number + "a" : "";
        }
        default:
            return "";
    }
}

// For these speakers drawView reads the line's text as the number of a picture instead of printing
// it.
bool SystemStringView::speaksInPictures(int speaker) {
    return speaker == 11 || speaker == 21 || speaker == 39;
}

// ---- drawing ----------------------------------------------------------------------------

void SystemStringView::onAwake() {
    isUIView = false;
    defaultTransition = Transition::None;
    // create reaches the view through this pointer, so it must be set here, before the first line
    // is handed over.
    _SystemStringView = this;
}

void SystemStringView::OnDisable() {
    // The dispatcher closes the board from inside the closing sequence: it ends there.
    if (closing_) stopSteps(closing_);
    // Cleared so that the next line does not try to stop a sequence that has already ended.
    closing_ = {};
}

void SystemStringView::OnDestroy() {
    // Only its own entry is cleared; a view that has registered since then stays reachable.
    if (_SystemStringView == this) _SystemStringView = nullptr;
    BasicView::OnDestroy();  // leaves at once, without animation
}

bool SystemStringView::speakerAwake() const {
    // With no speaker, no controller or no seat for the character, the line counts as spoken awake
    // and keeps its own text and face.
    if (charId < 0 || ViewPlay::delegates == nullptr) return true;
    const Char* seat = ViewPlay::delegates->getIdChar(charId);
    return seat == nullptr || seat->isAwake();
}

std::string SystemStringView::lineText() const {
    // A sleeping character says its dream line instead, looked up as charId * 100: character 3
    // uses id 300, entry 0.
    if (isCharacterFamily(eventId) && !speakerAwake())
        return SYSTEM_MSG::msgType(_SYS_TEXT_DREAM_WORD_, charId * 100, constArrs);
    return SYSTEM_MSG::msgType(eventId, strid, constArrs);
}

void SystemStringView::drawView() {
    // The board spans the design width, or the whole width of a screen twice as wide as high.
    float width = kDesignWidth;
    const int deviceW = gui().screenWidth();
    const int deviceH = gui().screenHeight();
    // Pixels divided by windowScale_2 give the board's units: 2400 by 1080 at a scale of 1.5 makes
    // the width 1600. A height or scale of zero keeps 960 and avoids the division.
    if (deviceH > 0 && deviceW >= 2 * deviceH && windowScale_2 > 0)
        width = static_cast<float>(deviceW) / windowScale_2;
    const float cx = width / 2;
    const float cy = kDesignHeight / 2;
    const Rect board = drawImage(cx, cy, loadImage("board_c1", ""), TextAnchor::MiddleCenter);

    const bool awake = speakerAwake();
    // An empty area at the board's left edge until a face is drawn; the text of a speaker starts
    // at its right edge.
    Rect face{board.x, board.y, 0, 0};
    if (charId != -1) {
        const int f = faceNumber(eventId, strId, awake);
        const std::string name =
            "player" + std::to_string(charId + 1) + "_" + std::to_string(f + 1);
        face = drawImage(board.x, board.y + board.height / 2, loadImage(name, "charface"),
                         TextAnchor::MiddleLeft);
    }

    // Comes after the face, so a strip can still show its speaker, and before the text, which it
    // replaces.
    if (showsCardStrip(eventId, strId, constArrs)) {
        drawStrip(board);
        return;
    }

    if (speaksInPictures(charId) && isCharacterFamily(eventId)) {
        std::string text = SYSTEM_MSG::msgType(eventId, strid, constArrs);
        // The text may name a file: "3.png" for character 11 becomes 3 and draws "player12_talk_3"
        // from "charspeak/char12". A text that is no whole number draws nothing, and the return
        // below keeps it from being printed.
        if (const std::size_t png = text.find(".png"); png != std::string::npos) text.erase(png, 4);
        if (const auto k = engine::parseWholeInt(text)) {
            const std::string folderName = "charspeak/char" + std::to_string(charId + 1);
            const std::string name =
                "player" + std::to_string(charId + 1) + "_talk_" + std::to_string(*k);
            drawImage(cx, cy, loadImage(name, folderName), TextAnchor::MiddleCenter);
        }
        return;
    }

    const std::string text = lineText();
    if (charId != -1) {
        const float left = face.x + face.width;
        // From the face's right edge to kTextMargin before the board's right edge, so a wider face
        // leaves less room for the text.
        Label(Rect{left, board.y, board.x + board.width - kTextMargin - left, board.height}, text,
              Color::black(), TextAnchor::MiddleLeft);
    } else {
        Label(Rect{board.x + kTextMargin, board.y, board.width - 2 * kTextMargin, board.height},
              text, Color::black(), TextAnchor::MiddleCenter);
    }
}

void SystemStringView::drawStrip(const Rect& board) {
    const float cx = board.x + board.width / 2;
    const float cy = board.y + board.height / 2;
    const Rect frame = drawFrameImage(cx, cy, loadImage("board_c2_w", ""),
                                      stripFrame(eventId, strId), 1, 4, TextAnchor::MiddleCenter);
    // The card window starts where the frame picture ends and is centred on the board's height;
    // only its place is set here, its size is already in the field.
    cardsFrame.x = frame.x + frame.width;
    cardsFrame.y = cy - cardsFrame.height / 2;
    // One card width for each value, the same step by which animation1 moves the position.
    cardContent.x = kCardWidth * static_cast<float>(constArrs.size());
    BeginScrollView(cardsFrame, cardContent, cardSize);
    float x = 0;
    for (const std::string& value : constArrs) {
        if (const auto card = engine::parseWholeInt(value))
            drawImage(x, 0, loadImage("card_" + std::to_string(*card + 1), "card"),
                      TextAnchor::UpperLeft);
        // Moves on even when the value is no number, so the slot stays empty and the later cards
        // keep the places that the scrolling counts on.
        x += kCardWidth;
    }
    EndScrollView();
}

}  // namespace game
