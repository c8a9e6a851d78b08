/*
 * Shows the playable characters as pages of cards in a sideways scroll view. expireView loads the
 * ids and works out which are owned, and drawView draws the cards, page dots and arrows from that.
 * The page is not stored: it is derived from scrollPosition, which the arrows move by one page
 * width, so dragging and arrows cannot disagree. Disabling the view destroys it, and each opening
 * starts on the first page.
 */
#include "game/menus/CollectionBookView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/menus/CollectionInfoView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"

namespace game {

CollectionBookView* CollectionBookView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.CollectionBookView",
                                         [] { CollectionBookView::_staticView = nullptr; });
    return true;
}();

constexpr float kCardWidth = 290;
constexpr float kCardHeight = 250;
}  // namespace

ENGINE_OPS(CollectionBookView) {}

// ---- Layout ----------------------------------------------------------------------------------

Vector2 CollectionBookView::cardPos(int i) {
    // A page holds three columns and two rows, and the next page starts three columns further
    // right. With six to a page, card 7 is in column 3 + 1 = 4 of the upper row, at x 1160, y 0.
    // Pages lie 870 apart, which kPageWidth has to match.
    const int column = (i / kPerPage) * 3 + i % 3;
    const int row = (i / 3) % 2;
    return {static_cast<float>(column) * kCardWidth, static_cast<float>(row) * kCardHeight};
}

int CollectionBookView::pageAt(float scrollX, int pages) {
    // The scroll position falls below 0 as the content moves left. Half a page is added before the
    // fraction is cut, so the nearest page wins: 0 gives 0.5, page 0, and minus one page width
    // gives 1.5, page 1.
    const int p = static_cast<int>(std::fabs((scrollX - kPageWidth / 2) / kPageWidth));
    // With no pages the upper bound is held at 0, as clamp needs bounds in order.
    return std::clamp(p, 0, std::max(pages - 1, 0));
}

void CollectionBookView::nextPage() {
    const int pages = pageCount(static_cast<int>(chars.size()));
    // The limit is checked here as well as in drawView, so a call from elsewhere cannot scroll
    // past the last page.
    if (currentPage() >= pages - 1) return;
    scrollPosition.x -= kPageWidth;
}

void CollectionBookView::previousPage() {
    if (currentPage() <= 0) return;
    scrollPosition.x += kPageWidth;
}

// ---- Opening and closing ---------------------------------------------------------------------

void CollectionBookView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CollectionBookView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void CollectionBookView::onAwake() {
    _staticView = this;
    image_folder = "menu";
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::Zoom;
}

void CollectionBookView::setChars(std::vector<int> ids) {
    chars = std::move(ids);
    owned.clear();
    // Built in step with chars, one entry for each id; a character counts as owned when it has at
    // least one suit. Replacing chars anywhere else would leave owned and contentsize out of date.
    for (const int c : chars) owned.push_back(!GameData::char_suits(c).empty());
    contentsize = {kPageWidth * static_cast<float>(pageCount(static_cast<int>(chars.size()))),
                   scrollRect.height};
}

void CollectionBookView::expireView() {
    setChars(MyAppStore::getCharsForPlay());
    atlas = ViewBase::findAtlas(runtime(), "map_charicon_Atlas", std::nullopt, std::nullopt);
    // Both scroll values go back together, so no movement from before carries over into the
    // reopened list.
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    if (RootViewController::shareDelegate != nullptr) RootViewController::shareDelegate->adsHide();
    setEnabled(true);
}

void CollectionBookView::OnDisable() {
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->adsWithSmart("tc");
    destroy();
}

void CollectionBookView::OnDestroy() {
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- Drawing ---------------------------------------------------------------------------------

void CollectionBookView::drawView() {
    if (chars.empty()) return;
    // Counts passes from 0 to 49 to time the arrows' movement below.
    ani = (ani + 1) % 50;
    drawImage(480, 32, loadImage("collect_title", "collection"), TextAnchor::UpperCenter);

    BeginScrollView(scrollRect, contentsize);
    const Texture2D card = loadImage("collect_bg2", "collection");
    const Texture2D names = loadImage("store_player", "store");
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int c = chars[i];
        const Vector2 p = cardPos(static_cast<int>(i));
        drawImage(p.x, p.y, card);
        // Without the card picture the nominal size is used, so the icon still lands in the middle
        // of its place.
        const Rect cardRect = card ? getRect(p.x, p.y, card, TextAnchor::UpperLeft)
                                   : Rect{p.x, p.y, kCardWidth, kCardHeight};
        const float cx = std::floor(cardRect.x + cardRect.width / 2);
        const float cy = std::floor(p.y + 100);
        const bool have = i < owned.size() && owned[i];
        Rect icon;
        // Ids count from 0 and picture names from 1: id 0 uses "player1_1@2x".
        const std::string element = "player" + std::to_string(c + 1) + "_1@2x";
        // A character not owned is tinted black, leaving a silhouette. When the picture cannot be
        // drawn there is no icon area to press, so the rest of the card is skipped.
        if (!drawAtlasPicture(atlas, element, cx, cy, TextAnchor::MiddleCenter, 0.9f,
                              have ? Color::white() : Color::black(), &icon))
            continue;
        if (!have) continue;
        drawFrameImage(cx, p.y + 190, names, c, 3, 14, TextAnchor::MiddleCenter);
        // The press area is the rectangle the icon was drawn in, so it follows the picture's size;
        // only owned characters get this far.
        if (Button(icon)) {
            playSound("Effect 00002");
            CollectionInfoView::create(c);
        }
    }
    EndScrollView();

    const int pages = pageCount(static_cast<int>(chars.size()));
    const int page = currentPage();
    const float mid = scrollRect.x + scrollRect.width / 2;
    const float dotsY = scrollRect.y + scrollRect.height - 10;
    for (int k = 0; k < pages; ++k)
        drawImage(mid + 32.0f * (static_cast<float>(k) - static_cast<float>(pages - 1) / 2.0f),
                  dotsY, k == page ? "options_dot1" : "options_dot2", TextAnchor::UpperCenter);

    const float midY = scrollRect.y + scrollRect.height / 2;
    // The whole-number division gives 0 for 25 passes and 1 for the next 25, so the arrows shift
    // outward by one unit and back.
    const float bob = static_cast<float>(ani / 25);
    if (page > 0) {
        const Rect r =
            drawMirrorImage(45 - bob, midY, "options_w3_arr", 0.8f, TextAnchor::MiddleRight);
        if (Button(r)) {
            playSound("Effect 00001");
            previousPage();
        }
    }
    if (page < pages - 1) {
        const Rect r =
            drawImage(928 + bob, midY, "options_w3_arr", 0, 0.8f, TextAnchor::MiddleLeft);
        if (Button(r)) {
            playSound("Effect 00001");
            nextPage();
        }
    }
    if (Button(0, 0, "menu_back")) {
        playSound("Effect 00002");
        exitView();
    }
}

}  // namespace game
