// SelectView, the seats page: the human seats' characters and costumes, the character
// strip, the seat row and the new-character reveal.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SealedStore.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SaveSlot.h"
#include "game/menus/SelectView.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

// Assigns characters to seats and draws them: selectPlayer tells what sits in a seat, selectChar
// which character it has. firstInitData fills the first seat, switch_to_state_setting_char fits
// the seats to the chosen number of humans, and taps then go through nextChar, nextSuit or
// tapStripChar. updateSelectChar derives the strip's marks and the costume buttons from the seat
// arrays and the lock, so it has to follow changes to them. The reveal is a chain of delayed calls
// that works on the same arrays and hands over to switch_to_state_setting_char at its end.
GameData* gameData() {
    RootViewController* r = RootViewController::shareDelegate;
    return r != nullptr && r->gamedata ? r->gamedata.get() : nullptr;
}

int indexOf(const std::vector<int>& list, int value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A whole number from a slot item written as a number or as its text; -1 otherwise.
int slotInt(const engine::JsonValue& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        const std::string t = v.get<std::string>();
        int out = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The whole text has to be a number: "12" gives 12, while "12a" and an empty text fall
        // through to -1.
        if (ec == std::errc{} && p == t.data() + t.size() && !t.empty()) return out;
    }
    return -1;
}

// Equals the pitch that drawSelectChar works out from its fallback icon width: 116 plus a fifth of
// it rounded down, 23, makes 139.
constexpr float kStripPitchDefault = 139;

}  // namespace

bool SelectView::isLocked(int c) const {
    return std::find(disableCharsArr.begin(), disableCharsArr.end(), c) != disableCharsArr.end();
}

// Seats marked 2 do not count, whatever character they still have. Passing -1 as the seat leaves
// none out, which is how updateSelectChar asks whether any seat has the character.
bool SelectView::heldByOtherSeat(int c, int seat) const {
    for (int i = 0; i < kSeats; ++i)
        if (i != seat && selectPlayer[static_cast<std::size_t>(i)] != 2 &&
            selectChar[static_cast<std::size_t>(i)] == c)
            return true;
    return false;
}

std::vector<int> SelectView::getPlayerIds() const {
    const GameData* gd = gameData();
    if (gd == nullptr) return {};
    const SlotSummary s = gd->loadGameInfo(0);
    // The slot has to be ready and long enough to reach the player entry before it is read;
    // otherwise the answer is an empty list and no character is remembered.
    if (s.state != SlotSummary::State::Ready || !s.info.is_array() ||
        s.info.size() <= static_cast<std::size_t>(LOADGAME_INFO::PLAYER))
        return {};
    const engine::JsonValue& players = s.info[LOADGAME_INFO::PLAYER];
    const engine::JsonValue& ai = s.info[LOADGAME_INFO::AI];
    std::vector<int> computers;
    if (ai.is_array())
        for (const auto& v : ai) computers.push_back(slotInt(v));
    std::vector<int> out;
    if (players.is_array())
        for (const auto& v : players) {
            const int c = slotInt(v);
            // Players who also appear in the computer list are left out: players 3, 7, 9 with
            // computer 7 give 3, 9. Entries that could not be read are -1 and drop out at the
            // range test, so the result can be used as an array index.
            if (c >= 0 && c < kChars && indexOf(computers, c) < 0) out.push_back(c);
        }
    return out;
}

void SelectView::firstInitData() {
    // The seats start out empty, and only seat 0 then becomes human. The others are filled when
    // the seats page opens and the number of humans is known.
    selectPlayer.fill(2);
    selectChar.fill(-1);
    lastPlayerChar.fill(-1);
    suit_btn.fill(false);
    selectPlayer[0] = 0;
    const std::vector<int> last = getPlayerIds();
    for (std::size_t i = 0; i < last.size() && i < kSeats; ++i) {
        // Remembered for up to six seats, including those still empty, because nextChar looks here
        // when a seat is filled later.
        lastPlayerChar[i] = last[i];
        NSLog("SelectView: last game's seat " + std::to_string(i) + " played " +
              std::to_string(last[i]));
    }
    const std::vector<int> play = MyAppStore::getCharsForPlay();
    for (std::size_t i = 0; i < kSeats; ++i) {
        if (selectPlayer[i] == 2) {
            selectChar[i] = -1;
            suit_btn[i] = false;
            continue;
        }
        // The last game's character while it is still offered and unlocked, else the first
        // playable one that is.
        const int remembered = lastPlayerChar[i];
        if (remembered != -1 && indexOf(validchars, remembered) >= 0 && !isLocked(remembered)) {
            selectChar[i] = remembered;
        } else {
            const auto first =
                std::find_if(play.begin(), play.end(), [this](int c) { return !isLocked(c); });
            // If the playable characters are all locked the first of them is taken anyway, and
            // with no playable character the seat gets -1, which the drawing skips.
            selectChar[i] = first != play.end() ? *first : (play.empty() ? -1 : play[0]);
        }
        const int c = selectChar[i];
        // The costume button makes sense only when the next costume differs from the worn one. A
        // character with a single costume would step back to the same one.
        suit_btn[i] = c >= 0 && GameData::char_suit_id(c) != GameData::char_nextsuit(c);
    }
}

void SelectView::switch_to_state_setting_char() {
    const int n = humanSeats();
    state = 1;
    sel = 0;
    // The worn costumes are read under the previous map, then the chosen map applies.
    for (int i = 0; i < n && i < kSeats; ++i) {
        const int c = selectChar[static_cast<std::size_t>(i)];
        if (selectPlayer[static_cast<std::size_t>(i)] == 0 && c >= 0 && c < kChars)
            GameData::wearSuit[static_cast<std::size_t>(c)] = GameData::char_suit_id(c);
    }
    // From here on the game data has the chosen map, so costume questions below are answered for
    // the new level. That is why the worn costumes were stored in the loop before this line.
    if (GameData* gd = gameData()) gd->level = static_cast<LEVEL_ID>(SetMap_ID);
    for (int i = 0; i < kSeats; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Seats beyond the number of humans are emptied, which also gives back their characters
        // when the player returns with fewer humans.
        if (i >= n) {
            selectPlayer[k] = 2;
            selectChar[k] = -1;
        } else if (selectPlayer[k] != 0) {
            // The seat is made human before nextChar runs. An empty seat has character -1, so its
            // search starts at the front of the strip.
            selectPlayer[k] = 0;
            nextChar(i);
        } else if (const int c = selectChar[k];
                   c >= 0 && c < kChars && !isLocked(c) && !heldByOtherSeat(c, i)) {
            // The character stays, but its costume may differ under the new map, so the stored one
            // is brought into line.
            if (GameData::wearSuit[static_cast<std::size_t>(c)] != GameData::char_suit_id(c))
                GameData::wearSuit[static_cast<std::size_t>(c)] = GameData::char_suit_id(c);
        } else {
            nextChar(i);  // no character, a locked one or another seat's: the next free one
        }
    }
    updateSelectChar();
}

void SelectView::nextChar(int index) {
    if (index < 0 || index >= kSeats) return;
    const auto k = static_cast<std::size_t>(index);
    const int s = static_cast<int>(validchars.size());
    if (s > 0) {
        // An empty seat starts at -1, so that the first step lands on entry 0.
        int pos = selectPlayer[k] == 2 ? -1 : indexOf(validchars, selectChar[k]);
        // One pass over the strip at most: a character that is locked or held by another
        // seat is passed over; when none is free the seat keeps what it has.
        for (int step = 0; step < s; ++step) {
            // Wraps at the end: with five characters, position 4 goes on to (4 + 1 + 5) % 5 = 0.
            // Going round the whole strip brings a seat back to its own character last, so it
            // keeps that one when the others are taken.
            pos = (pos + 1 + s) % s;
            const int c = validchars[static_cast<std::size_t>(pos)];
            if (isLocked(c) || heldByOtherSeat(c, index)) continue;
            selectChar[k] = c;
            break;
        }
    }
    // The seat's character of the last game, while it is free, unlocked and offered.
    const int remembered = lastPlayerChar[k];
    if (remembered != -1 && indexOf(validchars, remembered) >= 0 && !isLocked(remembered) &&
        !heldByOtherSeat(remembered, index))
        selectChar[k] = remembered;
    updateSelectChar();
}

void SelectView::nextSuit(int charindex) {
    if (charindex < 0 || charindex >= kSeats) return;
    const int c = selectChar[static_cast<std::size_t>(charindex)];
    if (c < 0 || c >= kChars) return;
    const int next = GameData::char_nextsuit(c);
    // Written only when the costume changes, so a character with one costume leaves wearSuit
    // untouched.
    if (GameData::char_suit_id(c) != next) GameData::wearSuit[static_cast<std::size_t>(c)] = next;
}

// Works out both button arrays afresh instead of adjusting them. Call it after changing
// selectPlayer, selectChar or lockButton, or the strip and the costume buttons show the earlier
// state.
void SelectView::updateSelectChar() {
    cha_chosen.fill(false);
    // Ids outside 0 to 41 are passed over because cha_chosen has 42 places.
    for (const int c : validchars)
        if (c >= 0 && c < kChars) cha_chosen[static_cast<std::size_t>(c)] = heldByOtherSeat(c, -1);
    for (std::size_t i = 0; i < kSeats; ++i) {
        const int c = selectChar[i];
        // While the lock is on no seat gets a costume button, which keeps costumes fixed during
        // the reveal and the launch.
        suit_btn[i] = !lockButton && selectPlayer[i] != 2 && c >= 0 && c < kChars &&
                      GameData::char_suit_id(c) != GameData::char_nextsuit(c);
    }
}

void SelectView::tapStripChar(int c) {
    // A character already in a seat is ignored without a sound, so two seats cannot get the same
    // one from the strip.
    if (c < 0 || c >= kChars || cha_chosen[static_cast<std::size_t>(c)]) return;
    playSound("Effect 00002");
    if (isLocked(c)) {
        engine::GameObject* play = playObject();
        engine::Behaviour* shop = play != nullptr && runtime().classes().has("StoreView")
                                      ? runtime().classes().findOrCreate("StoreView", *play)
                                      : nullptr;
        if (auto* screen = dynamic_cast<ScreenView*>(shop))
            screen->openScreen(10000 + c);
        else
            engine::logWarning("SelectView: no shop to open for character " + std::to_string(c));
        return;
    }
    // During the launch sel is -1, so there is no seat to receive the character.
    if (sel < 0 || sel >= kSeats) return;
    selectChar[static_cast<std::size_t>(sel)] = c;
    updateSelectChar();
}

// ---- Drawing ------------------------------------------------------------------------------------

void SelectView::drawSelectChar() {
    const GameData* gd = gameData();
    // Any value other than -1 means that the reveal is running. The page is then drawn without its
    // arrows, seat buttons, names and sale button.
    const int revealing = gd != nullptr ? gd->showNewChar : -1;
    const auto W = static_cast<float>(screenWidth);
    const auto H = static_cast<float>(screenHeight);
    // Painted before the strip and the seats, so it darkens the background and leaves them bright.
    if (revealing != -1) fillRect(Rect{0, 0, W, H}, animate_mask_color);
    _tmp_bg3_Rect = drawImage(W / 2, 30, "options_w2", TextAnchor::UpperCenter);

    // The strip, sized by seat 0's icon.
    const int c0 = selectChar[0] >= 0 ? selectChar[0] : (validchars.empty() ? 0 : validchars[0]);
    const Texture2D icon0 = loadImage("options1_player" + std::to_string(c0 + 1));
    const float a = icon0 ? static_cast<float>(icon0->width()) : 116;
    const float b = icon0 ? static_cast<float>(icon0->height()) : 130;
    // The pitch is the icon width plus a gap of a fifth, rounded down: a width of 116 gives 116 +
    // 23 = 139.
    const float p = a + std::floor(a / 5);
    const int s = static_cast<int>(validchars.size());
    // Six characters make a page, rounded up: 12 give 17 / 6 = 2 pages and 13 give 18 / 6 = 3.
    const int pages = (s + 5) / 6;
    scrollCharsFrame = {(W - 7 * a) / 2, H + b / 2 - 2 * b, 6 * p, b};
    contentSizeChars = {6 * p * static_cast<float>(pages), b};
    // The page arithmetic below divides by the frame width, which is six pitches. Leaving here,
    // before BeginScrollView, also keeps the begin and end calls paired.
    if (p <= 0) return;
    BeginScrollView(scrollCharsFrame, contentSizeChars);
    for (int k = 0; k < s; ++k) {
        const int c = validchars[static_cast<std::size_t>(k)];
        // The id is used as an index into two tables. A skipped entry still takes up its place,
        // because x comes from the position in the list.
        if (c < 0 || c >= kChars) continue;
        const float x = static_cast<float>(k) * p;
        // A character in a seat uses the plain picture, a free one the picture ending in _1.
        const std::string name = "options1_player" + std::to_string(c + 1) +
                                 (cha_chosen[static_cast<std::size_t>(c)] ? "" : "_1");
        // The character being revealed is drawn as a plain picture, so a tap cannot choose it
        // before the reveal has ended.
        if (c == revealing) {
            drawImage(x, 0, name);
        } else if (Button(x, 0, name)) {
            tapStripChar(c);
        }
        const auto& cards = Constants::_CHAR_OPEN_CARD_[static_cast<std::size_t>(c)];
        if (!cards.empty())
            drawImage(x + 90, 50, loadImage("card_" + std::to_string(cards.front() + 1), "card"), 0,
                      0.3f);
        // Drawn last, so that the lock lies over the icon and its card.
        if (isLocked(c)) drawImage(x, 0, "options1_lock1");
    }
    EndScrollView();

    const Rect& f = scrollCharsFrame;
    if (revealing == -1 && pages > 0) {
        // The half width rounds to the nearest page. With a width of 834, x = -400 gives 817 /
        // 834, still page 0, and x = -500 gives 917 / 834, page 1.
        const int g = std::abs(static_cast<int>((f.width / 2 - scrollPosition.x) / f.width));
        const float midY = f.y + f.height / 2;
        if (std::min(pages - 1, g) > 0) {
            const Rect r = drawMirrorImage(f.x - 2.0f * static_cast<float>(avi_cnt), midY,
                                           "options_w3_arr", 0.8f, TextAnchor::MiddleRight);
            if (Button(r)) {
                playSound("Effect 00001");
                // Capped at 0, so that going back from a position within the first page stops at
                // the start of the strip.
                scrollPosition.x = std::min(scrollPosition.x + f.width, 0.0f);
            }
        }
        if (g < pages - 1) {
            const Texture2D arr = loadImage("options_w3_arr");
            const float h = arr ? static_cast<float>(arr->height()) * 0.8f : 48;
            if (Button(f.xMax() + 2.0f * static_cast<float>(avi_cnt), midY - h / 2,
                       "options_w3_arr", TextAnchor::UpperLeft, 0.8f, 0, Color::white(), true)) {
                playSound("Effect 00001");
                scrollPosition.x -= f.width;
            }
        }
    }

    // The seat row; five or six seats are drawn smaller.
    const int t = totalSeats();
    // The scaling below must not reach what is drawn after the row, so the matrix is kept here and
    // put back after the loop.
    const engine::GuiMatrix saved = gui().matrix();
    float rowX = f.x;
    float bottom = H - 2 * b;
    if (t > 4) {
        // The device screen's shape decides (the design space is 960 wide on every screen).
        if (static_cast<float>(fullscreenWidth) < 2.0f * static_cast<float>(fullscreenHeight)) {
            // On a design width of 960 the horizontal factor is 960 / 1280 = 0.75, which makes
            // room for the fifth and sixth seat.
            gui().scaleAroundPivot({W / 1280.0f, H / 720.0f}, {0, 0});
            bottom += 20;
        } else {
            // With a frame 180 wide the row measures 1165. Under a title 800 wide it starts 182.5
            // to the left of the title's edge.
            const Texture2D frame = loadImage("options_w2_btn2_1");
            const float fw = frame ? static_cast<float>(frame->width()) : 180;
            // Six frames 197 apart, centred under the title.
            rowX = _tmp_bg3_Rect.x - (fw + 985 - _tmp_bg3_Rect.width) / 2;
        }
    }
    for (int i = 0; i < t && i < kSeats; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int c = selectChar[k];
        // An empty seat is not drawn but keeps its place, because x is worked out from the seat
        // number.
        if (selectPlayer[k] == 2 || c < 0 || c >= kChars) continue;
        const float x = rowX + 197.0f * static_cast<float>(i);
        const int shown = GameData::char_suit_id(c);
        std::string frameName = i == sel ? "options_w2_btn2_2" : "options_w2_btn2_1";
        // Any costume other than 0 uses the _xmas frame, not just one of them.
        if (shown != 0) frameName += "_xmas";
        const Texture2D frame = loadImage(frameName);
        const float fw = frame ? static_cast<float>(frame->width()) : 180;
        const float fh = frame ? static_cast<float>(frame->height()) : 230;
        const float top = bottom - fh;
        if (revealing == -1) {
            if (selectPlayer[k] == 0) {
                const Texture2D marker = loadImage("options_w2_btn1");
                const float mh = marker ? static_cast<float>(marker->height()) : 44;
                drawFrameImage(Vector2{x + fw / 2, top - mh}, "options_w2_btn1", i, Vector2{6, 1},
                               0, Vector2{1, 1}, TextAnchor::UpperCenter);
            }
            const Texture2D replace = loadImage("options_replace");
            const Rect suitRect{x, top, replace ? static_cast<float>(replace->width()) : 56,
                                replace ? static_cast<float>(replace->height()) : 56};
            // The costume corner lies inside the frame, so it is tested first, and the else keeps
            // one tap from changing both costume and character. The corner's picture is drawn at
            // the end of the loop, over the portrait.
            if (suit_btn[k] && Button(suitRect)) {
                playSound("Effect 00002");
                sel = i;
                nextSuit(i);
            } else if (Button(x, top, frame)) {
                playSound("Effect 00002");
                sel = i;
                nextChar(i);
            }
        } else {
            drawImage(x, top, frame);
        }
        // Asked again because a tap just above may have changed the costume. The frame and the
        // character were read before the tap and follow in the next frame.
        const int worn = GameData::char_suit_id(c);
        engine::AtlasPtr portraits = charAtlas(worn);
        const Vector2 centre{x + fw / 2, top + fh / 2};
        if (revealing != -1) {
            // The reveal shows the portrait of the selected seat alone, tinted by animate_color,
            // and leaves out the names and costume marks.
            if (i == sel)
                drawAtlasElement(portraits, "options_player" + std::to_string(c + 1) + "_1@2x",
                                 centre.x, centre.y, TextAnchor::MiddleCenter, animate_color);
            continue;
        }
        // The selected seat alternates between pose 1 and pose 2 with avi_cnt, while the others
        // keep pose 1.
        const int pose = i == sel ? avi_cnt + 1 : 1;
        if (!drawAtlasElement(
                portraits,
                "options_player" + std::to_string(c + 1) + "_" + std::to_string(pose) + "@2x",
                centre.x, centre.y, TextAnchor::MiddleCenter, Color::white()))
            continue;  // no portrait: the rest of this seat is skipped
        drawFrameImage(Vector2{x + fw / 2, bottom + 30}, "player_name2", c, Vector2{3, 14}, 0,
                       Vector2{1, 1}, TextAnchor::MiddleCenter);
        if (suit_btn[k]) drawImage(x, top, "options_replace");
    }
    gui().setMatrix(saved);

    // The costume sale.
    if (revealing == -1) {
        const char* sale = nullptr;
        // Types 3 and 5 share one picture. A type without a case, such as the value for no sale,
        // leaves sale null, and no button appears.
        switch (sale_suit_type) {
            case 1:
                sale = "options1_buyxmax";
                break;
            case 2:
                sale = "options1_buyny";
                break;
            case 3:
            case 5:
                sale = "options1_buyocean";
                break;
            case 4:
                sale = "options1_buytreasure";
                break;
            case 6:
                sale = "options1_buyfairy";
                break;
            default:
                break;
        }
        if (sale != nullptr && Button(158, 50, sale, TextAnchor::MiddleCenter,
                                      avi_cnt == 1 ? 1.02f : 1.0f, 0, Color::white(), true)) {
            playSound("Effect 00002");
            engine::GameObject* play = playObject();
            engine::Behaviour* shop = play != nullptr && runtime().classes().has("StoreView")
                                          ? runtime().classes().findOrCreate("StoreView", *play)
                                          : nullptr;
            if (auto* screen = dynamic_cast<ScreenView*>(shop))
                screen->openScreen(40000);
            else
                engine::logWarning("SelectView: no shop to open");
        }
    }
}

// ---- The new-character reveal -------------------------------------------------------------------

void SelectView::animation_showing_up_new_char() {
    // Set before updateSelectChar below, so that the costume buttons are off while the reveal
    // runs.
    lockButton = true;
    state = 1;
    sel = 0;
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    showing_sp = -1;
    if (!validchars.empty()) {
        selectPlayer[0] = 0;
        // The search begins at the front of the strip, so the player sees it run along to the new
        // character.
        selectChar[0] = validchars.front();
    }
    updateSelectChar();
    // Black at full opacity makes the portrait a silhouette, which the third step then brightens.
    animate_color = {0, 0, 0, 1};
    animate_mask_color = {0, 0, 0, 0};
    callLater(&SelectView::animation_showing_up_new_char_1_mask_fadein, 0.5);
}

void SelectView::animation_showing_up_new_char_1_mask_fadein() {
    // Runs again every 0.1 seconds until the opacity reaches about 0.7, after about seven steps,
    // and then waits half a second before the search.
    animate_mask_color.a += 0.1f;
    if (animate_mask_color.a < 0.7f)
        callLater(&SelectView::animation_showing_up_new_char_1_mask_fadein, 0.1);
    else
        callLater(&SelectView::animation_showing_up_new_char_2_find_char, 0.5);
}

// Moves seat 0 one character along the strip every 0.05 seconds until it shows the new one. An
// empty strip or a new character that is not offered goes straight to the fade, so the chain
// cannot run on without end.
void SelectView::animation_showing_up_new_char_2_find_char() {
    const GameData* gd = gameData();
    const int target = gd != nullptr ? indexOf(validchars, gd->showNewChar) : -1;
    const int s = static_cast<int>(validchars.size());
    const int at = indexOf(validchars, selectChar[0]);
    if (target < 0 || s == 0 || at == target) {
        callLater(&SelectView::animation_showing_up_new_char_3_char_fadein, 0.5);
        return;
    }
    const int next = (at + 1 + s) % s;
    selectChar[0] = validchars[static_cast<std::size_t>(next)];
    // The frame has no width before the seats page has been drawn once, so six default pitches
    // stand in for it.
    const float width =
        scrollCharsFrame.width > 0 ? scrollCharsFrame.width : 6 * kStripPitchDefault;
    // Centres the character in the strip. With a width of 834, entry 5 gives 417 - 5.5 * 139 =
    // -347.5, while entry 0 would give +347.5 and is held at 0, so the strip does not move past
    // its start.
    const float x =
        std::min(width * 0.5f - (static_cast<float>(next) + 0.5f) * kStripPitchDefault, 0.0f);
    scrollPosition.x = x;
    updateSelectChar();
    callLater(&SelectView::animation_showing_up_new_char_2_find_char, 0.05);
}

void SelectView::animation_showing_up_new_char_3_char_fadein() {
    // The counter starts at -1, so the first call works with step 0. The steps take 0.05 seconds
    // each and pass through two phases before the fade-out of the mask.
    showing_sp += 1;
    const int sp = showing_sp;
    const auto sinDeg = [](int deg) {
        return std::sin(Constants::radians(static_cast<float>(deg)));
    };
    if (sp <= 9) {
        // Steps 0 to 9 brighten the silhouette along a sine: step 0 is black, step 5 is sin 45,
        // about 0.71, and step 9 is sin 81, almost full colour.
        const float v = std::clamp(sinDeg(9 * sp), 0.0f, 1.0f);
        animate_color = {v, v, v, 1};
        callLater(&SelectView::animation_showing_up_new_char_3_char_fadein, 0.05);
    } else if (sp <= 29) {
        // Steps 10 to 29 blink twice, since the angle starts again at step 20. At step 15 the sine
        // of 90 degrees is held at 0.85, so the opacity drops to 1 - 0.7225, about 0.28, and the
        // portrait never vanishes entirely.
        const float d = std::min(sinDeg(((sp - 10) * 18) % 180), 0.85f);
        animate_color = {1, 1, 1, 1 - d * d};
        callLater(&SelectView::animation_showing_up_new_char_3_char_fadein, 0.05);
    } else {
        animate_color = Color::white();
        callLater(&SelectView::animation_showing_up_new_char_4_mask_fadeout, 0.5);
    }
}

void SelectView::animation_showing_up_new_char_4_mask_fadeout() {
    // From about 0.7 this takes four steps and ends slightly below zero; the last part sets the
    // colour to exactly clear.
    animate_mask_color.a -= 0.2f;
    if (animate_mask_color.a > 0)
        callLater(&SelectView::animation_showing_up_new_char_4_mask_fadeout, 0.05);
    else
        callLater(&SelectView::animation_showing_up_new_char_5_finish, 0.05);
}

void SelectView::animation_showing_up_new_char_5_finish() {
    // The lock has to be off before the final call, because updateSelectChar at its end would
    // otherwise leave the costume buttons off.
    lockButton = false;
    if (GameData* gd = gameData()) gd->showNewChar = -1;
    // Cleared in the store as well as in memory. expireView reads the store, so the same reveal
    // would otherwise play again at the next opening.
    if (engine::SealedStore* s = GameStores::sealed()) s->setInt("showNewChar", -1);
    animate_mask_color = {0, 0, 0, 0};
    // Does the step that pressNext put off. Seat 0 keeps the new character if it is unlocked, and
    // the other human seats are filled around it.
    switch_to_state_setting_char();
}

}  // namespace game
