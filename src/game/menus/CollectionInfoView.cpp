/*
 * Shows one character as a page that is rebuilt on each draw: drawView paints the picture and
 * texts from the selection fields, polls the buttons, and a press changes those fields for the
 * next draw. Opening goes through create, which makes the component if needed, and expireView,
 * which fills in the character, its costumes and texts. The figure's atlas depends on character
 * and costume, so it must be looked up again when either changes; vehicle and animation only
 * change the element name within it. Disabling the page destroys it, which also frees the shared
 * pointer for the next opening.
 */
#include "game/menus/CollectionInfoView.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/CollectionBookView.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"

namespace game {

// Set by onAwake and cleared by OnDestroy; null means that no page is up.
CollectionInfoView* CollectionInfoView::_staticView = nullptr;

namespace {
// Runs during static initialisation, so the reset is registered before any page is made. A static
// pointer could otherwise keep the address of a page that is gone.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.CollectionInfoView",
                                         [] { CollectionInfoView::_staticView = nullptr; });
    return true;
}();

// The sample line's number of each character.
constexpr std::array<int, 42> kVoiceNumbers{45, 48, 48, 44, 50, 54, 11, 50, 45, 44, 44, 48, 48, 44,
                                            45, 44, 47, 45, 44, 44, 51, 44, 50, 44, 51, 44, 53, 45,
                                            48, 45, 45, 48, 47, 50, 45, 44, 44, 44, 44, 44, 44, 44};

// The costume buttons, top to bottom.
struct SuitButton {
    const char* image;
    float y;
    int suit;
};
// The y values are offsets from the top of the background, 50 apart. The page draws all seven rows
// and tells each button whether the player has that costume.
constexpr std::array<SuitButton, 7> kSuitButtons{{
    {"collect_btn_fairy", 120, _SUIT_FAIRY_},
    {"collect_btn_undersea", 170, _SUIT_UNDERSEA_},
    {"collect_btn_treasure", 220, _SUIT_PIRATE_},
    {"collect_btn_water", 270, _SUIT_SWIM_},
    {"collect_btn_ny", 320, _SUIT_NY_},
    {"collect_btn_xmas", 370, _SUIT_XMS_},
    {"collect_btn_no", 420, _SUIT_NORMAL_},
}};

// Pads 0 to 9 only: 7 gives "07", 12 gives "12", and a negative number keeps its sign without
// padding.
std::string twoDigits(int n) {
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}
}  // namespace

ENGINE_OPS(CollectionInfoView) {}

// ---- The rules -------------------------------------------------------------------------------

std::string CollectionInfoView::figureElement(int charid, int vehicle, int vehicleIndex,
                                              bool animate, int frameCounter) {
    // Characters count from 0 in the code but from 1 in the picture names, so charid 0 becomes
    // "player01_".
    const std::string base = "player" + twoDigits(charid + 1) + "_";
    // Walking ignores the vehicle design. The counter's 60 steps split into four pictures of 15
    // draws each: charid 0 at counter 47 gives 47 / 15 + 1 = 4, so "player01_w01a_4@2x". A
    // standing figure uses picture 1.
    if (vehicle == _VEHICLE_WALK_)
        return base + "w01a_" + std::to_string(animate ? frameCounter / 15 + 1 : 1) + "@2x";
    // A value other than walk or motorbike is treated as the car. Vehicles have two pictures of 30
    // draws each: charid 9 in a car with design index 1 at counter 30 gives
    // "player10_car_02a_2@2x".
    return base + (vehicle == _VEHICLE_MOTO_ ? "moto_0" : "car_0") +
           std::to_string(vehicleIndex + 1) + "a_" +
           std::to_string(animate ? frameCounter / 30 + 1 : 1) + "@2x";
}

std::string CollectionInfoView::voiceClip(int charid) {
    // Keeps the table lookup in range; playVoice takes the empty name as nothing to play.
    if (charid < 0 || charid >= static_cast<int>(kVoiceNumbers.size())) return {};
    std::string letters;
    // After z the letters double: charid 25 is "z", and 26 gives 96 + 1 = a followed by 97 + 0 =
    // a. With its number 53 the clip is "Y-1aa53a", while charid 0 gives "Y-1a45a".
    if (charid > 25) letters += static_cast<char>(96 + charid / 26);
    letters += static_cast<char>(97 + charid % 26);
    return "Y-1" + letters + std::to_string(kVoiceNumbers[static_cast<std::size_t>(charid)]) + "a";
}

std::string CollectionInfoView::voiceFolder(int charid) {
    return "speaking/char" + twoDigits(charid + 1) + "/";
}

// ---- Opening and closing ---------------------------------------------------------------------

void CollectionInfoView::create(int charid) {
    (void)kReset;
    // onAwake sets the pointer, so it is tested again after the component is added. A page that is
    // already up is reused and filled for the new charid.
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CollectionInfoView>();
    }
    if (_staticView != nullptr) _staticView->expireView(charid);
}

void CollectionInfoView::onAwake() {
    _staticView = this;
    image_folder = "collection";
    defaultTransition = Transition::Zoom;
}

// Character and costume must be set before loadFigureAtlas, which reads both. The animation switch
// and counter are left alone, so refilling a live page keeps the figure moving.
void CollectionInfoView::expireView(int charid) {
    selected_charid = charid;
    suits = GameData::char_suits(charid);
    // With no costume in the list the normal one is selected, so the atlas lookup still has a
    // costume to work with.
    selected_suit = suits.empty() ? _SUIT_NORMAL_ : suits.front();
    selected_vehicle = _VEHICLE_WALK_;
    vehicle_index = 0;
    msg_intro = SYSTEM_MSG::charintro(charid);
    msg_data = SYSTEM_MSG::charinfo(charid);
    loadFigureAtlas();
    if (RootViewController::shareDelegate != nullptr) RootViewController::shareDelegate->adsHide();
    setEnabled(true);
    RootViewController* root = RootViewController::shareDelegate;
    // Uses the language of the game data when it exists, otherwise the view's own. English profile
    // text is set smaller, 22 against 26.
    const int lang =
        root != nullptr && root->gamedata ? static_cast<int>(root->gamedata->language) : language;
    data_font_siz = lang == LANGUAGE_EN ? 22 : 26;
}

void CollectionInfoView::loadFigureAtlas() {
    atlas = ViewBase::findAtlas(runtime(), Char::getAtlasName(selected_charid, selected_suit),
                                GameData::getSuit(selected_suit), std::nullopt);
}

void CollectionInfoView::OnDisable() {
    destroy();
}

void CollectionInfoView::OnDestroy() {
    // Clears the pointer only if it still refers to this page, so that a late destruction cannot
    // drop a newer one.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- The buttons -----------------------------------------------------------------------------

void CollectionInfoView::selectSuit(int suit) {
    // Vehicle and design stay as chosen; only the atlas has to follow the costume.
    selected_suit = suit;
    loadFigureAtlas();
}

void CollectionInfoView::selectVehicle(int vehicle) {
    if (vehicle == _VEHICLE_WALK_) {
        selected_vehicle = _VEHICLE_WALK_;
        vehicle_index = 0;
        return;
    }
    // The range test comes first because ownedVehicle may have no entry for this character, which
    // counts as not owning one.
    const bool ownsSpecial = selected_charid >= 0 &&
                             selected_charid < static_cast<int>(GameData::ownedVehicle.size()) &&
                             GameData::ownedVehicle[static_cast<std::size_t>(selected_charid)] == 1;
    // Compares with the previous choice, so selected_vehicle may only be updated afterwards. For
    // an owner who is walking, pressing car, car, car, motorbike gives design 0, 1, 0, 0; other
    // players stay on 0.
    if (vehicle == selected_vehicle && ownsSpecial)
        vehicle_index = 1 - vehicle_index;
    else
        vehicle_index = 0;
    selected_vehicle = vehicle;
}

void CollectionInfoView::playVoice() {
    const std::string clip = voiceClip(selected_charid);
    if (clip.empty()) return;
    playSound(clip, voiceFolder(selected_charid));
}

// ---- Drawing ---------------------------------------------------------------------------------

void CollectionInfoView::drawView() {
    // Counts draws, not time, and runs even while the figure stands. 60 is a multiple of both 15
    // and 30, so each cycle of pictures ends exactly where the counter wraps.
    ani = (ani + 1) % 60;
    const Rect b = drawImage(480, 320, "collect_bg1", TextAnchor::MiddleCenter);
    drawFrameImage(b.x + 50, b.y + 50, loadImage("store_player", "store"), selected_charid, 3, 14);
    // The element name is built before the buttons below are polled, so a press shows on the next
    // draw.
    drawAtlasPicture(
        atlas, figureElement(selected_charid, selected_vehicle, vehicle_index, animate_play, ani),
        b.x + 105, b.y + 210, TextAnchor::UpperLeft, 1, Color::white());
    Label(Rect{b.x + 150, b.y + 100, b.width - 200, 100}, msg_intro, Color::black(), 26,
          TextAnchor::UpperLeft);
    Label(Rect{b.x + 350, b.y + 210, 330, 220}, msg_data, Color::white(),
          static_cast<float>(data_font_siz), TextAnchor::UpperLeft);
    // Stopping returns the figure to picture 1; starting again joins the cycle wherever the
    // counter has got to.
    if (Button(b.x + 250, b.y + 340, "collect_btn2_show")) {
        playSound("Effect 00002");
        animate_play = !animate_play;
    }
    if (Button(b.x + 250, b.y + 280, "collect_btn2_sound")) playVoice();
    for (const SuitButton& s : kSuitButtons) {
        const bool have = std::find(suits.begin(), suits.end(), s.suit) != suits.end();
        if (Button(b.x + 50, b.y + s.y, s.image, have)) {
            playSound("Effect 00002");
            selectSuit(s.suit);
        }
    }
    if (Button(b.x + 110, b.y + 410, "collect_btn1_walk")) {
        playSound("Effect 00002");
        selectVehicle(_VEHICLE_WALK_);
    }
    if (Button(b.x + 180, b.y + 410, "collect_btn1_moto")) {
        playSound("Effect 00002");
        selectVehicle(_VEHICLE_MOTO_);
    }
    if (Button(b.x + 250, b.y + 410, "collect_btn1_car")) {
        playSound("Effect 00002");
        selectVehicle(_VEHICLE_CAR_);
    }
    if (Button(b.x + b.width, b.y, loadImage("achievements_x", "achievement"),
               TextAnchor::UpperRight)) {
        playSound("Effect 00002");
        exitView();
    }
}

}  // namespace game
