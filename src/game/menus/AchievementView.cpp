/*
 * Draws the tracks from texts copied into the view and pays out finished stages. refresh fills
 * items and tokenText, and drawView reads those copies, not the store. claim writes the payment
 * and the next stage to the store at once but leaves the copies alone; they are renewed when
 * onUpdate sees the ingot arrive and calls landed. The flying flag covers the time between, and
 * board_, set by drawView, gives claim and onUpdate their positions.
 */
#include "game/menus/AchievementView.h"

#include <charconv>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"

namespace game {

AchievementView* AchievementView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.AchievementView",
                                         [] { AchievementView::_staticView = nullptr; });
    return true;
}();

// Reads the leading number of a text. from_chars leaves v alone on failure, so an empty,
// non-numeric or too large text gives 0.
long long whole(const std::string& text) {
    long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
}  // namespace

ENGINE_OPS(AchievementView) {}

void AchievementView::create() {
    (void)kReset;
    if (!Constants::IS_ACHIEVEMENT_ON) return;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<AchievementView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void AchievementView::onAwake() {
    _staticView = this;
    image_folder = "achievement";
    defaultTransition = Transition::Zoom;
}

void AchievementView::refresh() {
    items = AchieveView::getAchievementItems();
    tokenText = Game::numberCommaFormat(static_cast<double>(GameData::ownedToken));
}

// Dropping an unfinished flight loses nothing, as the payment was stored when it began.
void AchievementView::expireView() {
    refresh();
    flying = false;
    setEnabled(true);
}

// While the ingot flies, items still holds the old texts and the row still says rewardable.
// Without the flying test a second tap would pay the same reward again.
void AchievementView::claim(int row) {
    if (flying || row < 0 || row >= static_cast<int>(items.size())) return;
    const AchieveView::Items& it = items[static_cast<std::size_t>(row)];
    if (it[ACH_REWARDABLE] != "True") return;
    playSound("pay");
    if (engine::SealedStore* s = GameStores::sealed())
        s->setInt("ownedToken",
                  s->getInt("ownedToken", 0) + static_cast<int>(whole(it[ACH_REWARD])));
    GameData::loadOwnedToken();
    const int id = static_cast<int>(whole(it[ACH_ID]));
    // This must come before nextAchievement, since both work on the last stage: the other way
    // round, the newly added stage would be marked as paid. It also leaves a record for
    // nextAchievement to extend.
    AchieveView::doneGetRewardAchievement(id);
    AchieveView::nextAchievement(id);
    // The ingot leaves the row's ingot and reaches the counter's height at its x.
    ingotPos = {board_.x + 35 + 660,
                board_.y + 140 + 190.0f * static_cast<float>(row) + 54 + _scrollSmooth.y};
    const Vector2 counter{board_.x + 600, board_.y + 86};
    // The start lies 695 and the counter 600 right of the board's edge, so each flight covers 95
    // px and takes 95 / 250 = 0.38 s. For row 0, unscrolled, the height changes from 194 to 86
    // below the board's top, giving ingotVy of about -284 px/s.
    const float seconds = (ingotPos.x - counter.x) / kIngotSpeed;
    ingotVy = seconds > 0 ? (counter.y - ingotPos.y) / seconds : 0;
    flying = true;
}

void AchievementView::onUpdate() {
    BasicView::onUpdate();
    if (!flying) return;
    const float dt = runtime().clock().deltaTime();
    ingotPos.x -= kIngotSpeed * dt;
    ingotPos.y += ingotVy * dt;
    // The offset 600 must match the counter position in claim, or the ingot lands at another
    // height.
    if (ingotPos.x <= board_.x + 600) landed();
}

void AchievementView::landed() {
    flying = false;
    refresh();
    // The check also fills the list that AchieveView draws, so it has to run before create.
    if (!AchieveView::chechAchievementFinished().empty()) AchieveView::create();
}

void AchievementView::drawView() {
    board_ = drawImage(480, 320, "achievements_bg1", TextAnchor::MiddleCenter);
    const Rect& b = board_;
    Label(Rect{b.x + 150, b.y + 86, 120, 40}, "0/" + std::to_string(AchieveView::kTracks),
          Color::black(), 26, TextAnchor::MiddleCenter);
    Label(Rect{b.x + 650, b.y + 86, 200, 40}, tokenText, Color::black(), 26,
          TextAnchor::MiddleRight);
    // The content is 190 high per row, so four rows make 760 in a window of 405.
    BeginScrollView(Rect{b.x + 35, b.y + 140, 820, 405},
                    Vector2{820, 190.0f * static_cast<float>(items.size())}, Vector2{1, 1});
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AchieveView::Items& it = items[i];
        const float y = 190.0f * static_cast<float>(i);
        drawImage(0, y, "achievements_board");
        drawImage(28, y + 22, "achievements_cup1");
        const bool rewardable = it[ACH_REWARDABLE] == "True";
        // Button stands first in the condition so that it is drawn for each row, rewardable or
        // not. claim leaves items unchanged, so the loop can go on.
        if (Button(620, y + 20, "achievements_btn1") && rewardable) claim(static_cast<int>(i));
        drawImage(660, y + 54, rewardable ? "achievements_ingot_1" : "achievements_ingot_2");
        const long long type = whole(it[ACH_TYPE]);
        if (type != ACH_INDEPENDENT) {
            // A target of at least 1 prevents a division by zero, and capping the count keeps the
            // bar within its frame. At 3/10 the value is 0.3 and the filled part is 418 * 0.3 =
            // 125.4 wide.
            const long long target = std::max(1LL, whole(it[ACH_TARGET]));
            const float value = static_cast<float>(std::min(whole(it[ACH_COUNT]), target)) /
                                static_cast<float>(target);
            const Rect bar{190, y + 130, 418, 36};
            drawImage(bar, loadImage("achievements_bar1"));
            const Texture2D fill = loadImage("achievements_bar2");
            if (fill && value > 0)
                drawRectImage(bar.x, bar.y, fill, Rect{0, 0, value, 1},
                              Vector2{bar.width * value, bar.height}, 0, 1, TextAnchor::UpperLeft);
            Label(bar, it[ACH_COUNT] + "/" + it[ACH_TARGET], Color::black(), 22,
                  TextAnchor::MiddleCenter);
        }
        Label(Rect{172, y + 26, 280, 48}, it[ACH_TITLE], Color::black(), 30,
              TextAnchor::MiddleLeft);
        Label(Rect{172, y + 86, 444, 70}, it[ACH_MSG], Color::black(), 22,
              type == ACH_SUM ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft);
        Label(Rect{665, y + 115, 90, 40}, it[ACH_REWARD], Color::white(), 24,
              TextAnchor::MiddleCenter);
    }
    EndScrollView();
    // Drawn after the scroll view has ended, because ingotPos is in screen coordinates and the
    // flight leaves the scrolled area.
    if (flying) drawImage(ingotPos.x, ingotPos.y, "achievements_ingot_1");
    if (Button(static_cast<float>(fullscreenWidth), 0, "achievements_x", TextAnchor::UpperRight))
        exitView();
}

void AchievementView::OnDestroy() {
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
