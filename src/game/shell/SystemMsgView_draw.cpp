// The box's GUI pass: board, subviews, the busy spinner or the text, and the buttons.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameClock.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {

constexpr const char* kSpinner = "00_loading2";
// A full turn takes 360 / 400 = 0.9 seconds.
constexpr float kSpinnerDegreesPerSecond = 400;

// The exact rectangle (1, 1, 1, 1) marks that no text rectangle was set; any other value, even all
// zeros, counts as a real one.
bool isNoRect(const Rect& r) {
    return r.x == 1 && r.y == 1 && r.width == 1 && r.height == 1;
}

int widthOf(const Texture2D& tex) {
    return tex ? tex->width() : 100;  // a missing image leaves a 100-wide button
}

const std::string* textOf(const MsgTable* t, std::string_view key) {
    return t != nullptr ? t->get<std::string>(key) : nullptr;
}

}  // namespace

// The board is drawn first because the rectangle it returns is what subviews, text and buttons are
// placed from. The busy branch returns early, so no button is drawn or can be pressed while
// indicator is set.
void SystemMsgView::drawView() {
    board_ = drawImage(boardpoint.x, boardpoint.y, loadImage(boardname, boardfolder), boardanchor);
    drawSubviews();
    if (indicator) {
        drawBusy();
        return;
    }
    // With no text rectangle the text gets the board less 20 on each side: a board at (100, 50) of
    // 400 by 300 gives (120, 70) and 360 by 260.
    Label(isNoRect(textRect)
              ? Rect{board_.x + 20, board_.y + 20, board_.width - 40, board_.height - 40}
              : textArea(board_.y),
          message, textColor, font, textanchor);
    // drawButtons reads the first image name, so the list must not be empty.
    if (!btnimage.empty()) drawButtons();
}

void SystemMsgView::drawSubviews() {
    for (const MsgTable& sub : subviewInfo) {
        // Without a "point" the subview sits at the board's own corner; a given point is an offset
        // from there.
        Vector2 p{board_.x, board_.y};
        if (const std::string* point = sub.get<std::string>("point")) {
            const Vector2 at = parsePoint(*point, board_.width, board_.height);
            p = {p.x + at.x, p.y + at.y};
        }
        const std::string* anchorWord = sub.get<std::string>("anchor");
        const TextAnchor anchor = Game::toTextAnchor_from(anchorWord != nullptr ? *anchorWord : "");
        const std::string* image = sub.get<std::string>("image");
        if (image == nullptr) continue;
        // An atlas wins over a folder; the image name is then looked up as an element of that
        // atlas.
        if (const engine::AtlasPtr* atlas = sub.get<engine::AtlasPtr>("atlas")) {
            drawAtlasElement(*atlas, *image, p.x, p.y, anchor);
        } else {
            const std::string* folderName = sub.get<std::string>("folder");
            drawImage(p.x, p.y, loadImage(*image, folderName != nullptr ? *folderName : ""),
                      anchor);
        }
    }
}

void SystemMsgView::drawBusy() {
    const auto seconds = static_cast<float>(runtime().clock().seconds());
    // The wrap keeps the angle below 360: after 1 second, 400 becomes 40.
    const float angle = std::fmod(seconds * kSpinnerDegreesPerSecond, 360.0f);
    const Texture2D spinner = loadImage(kSpinner, "");
    if (message.empty()) {
        drawImage(480, 320, spinner, angle, 1, TextAnchor::MiddleCenter);
        return;
    }
    const Rect s = drawImage(480, board_.y + 10, spinner, angle, 1, TextAnchor::UpperCenter);
    const float top = s.y + s.height;
    const Rect area = isNoRect(textRect) ? Rect{board_.x + 5, top, board_.width - 10,
                                                board_.y + board_.height - top}
                                         : textArea(top);
    Label(area, message, Color::white(), font, textanchor);
}

// The height runs down to the board's bottom edge. With top 100, textRect.y 30 and a board from
// 100 to 300, y is 130 and the height 170.
Rect SystemMsgView::textArea(float top) const {
    const float y = top + textRect.y;
    return {board_.x + textRect.x, y, textRect.width, board_.y + board_.height - y};
}

void SystemMsgView::drawButtons() {
    const Rect& b = board_;
    const int n = static_cast<int>(btnimage.size());
    auto tableOf = [this](std::size_t i) -> const MsgTable* {
        return i < btnInfo.size() ? &btnInfo[i] : nullptr;
    };
    auto folderOf = [&](std::size_t i) -> std::string {
        const std::string* f = textOf(tableOf(i), "folder");
        if (f != nullptr) return *f;
        return tableOf(i) != nullptr ? std::string() : image_folder;
    };
    const int W = static_cast<int>(b.width);
    const int w0 = widthOf(loadImage(btnimage[0], folderOf(0)));

    // Spacing r, offset b and index shift k of the one- and two-button rows.
    float r = std::clamp(static_cast<float>(W) / static_cast<float>(n + 1), 0.0f,
                         std::max(0.0f, static_cast<float>(W)));
    // A single button on a 400-wide board keeps r = 200, off = 0 and k = 1, so x is 200, the
    // middle.
    float off = 0;
    int k = 1;
    // Two 150-wide buttons on a board of 100 get off -25 and r 150: centres at -25 and 125, still
    // balanced about the middle, 50.
    if (n >= 2 && W < w0 * (n - 1)) {
        off = -std::ceil(static_cast<float>(w0 * (n - 1) - W) / 2.0f);
        r = std::max(r, static_cast<float>(w0));
        k = 0;
    } else if (n == 2 && W < 2 * w0) {
        // Two 150-wide buttons on a board of 250 have their centres on its two edges, 0 and 250.
        r = static_cast<float>(W);
        k = 0;
    } else if (n == 2) {
        // Two 150-wide buttons on a board of 400 get off 75 and r 250: centres at 75 and 325, so
        // their outer sides meet the board's edges.
        const int halfButton = w0 / 2;  // whole-number halves, as the layout counts
        off = static_cast<float>(halfButton);
        r = static_cast<float>(std::abs(w0 - W));
        k = 0;
    }

    for (std::size_t i = 0; i < btnimage.size(); ++i) {
        const MsgTable* t = tableOf(i);
        const std::string* ownFolder = textOf(t, "folder");
        const std::string folderName = ownFolder != nullptr ? *ownFolder : std::string();
        const Texture2D tex = loadImage(btnimage[i], folderName);
        Vector2 p;
        if (const std::string* point = textOf(t, "point")) {
            const Vector2 at = parsePoint(*point, b.width, b.height);
            p = {b.x + at.x, b.y + at.y};
        } else {
            if (n >= 3) {
                // A centred row. Every width is read in the folder of the button placed.
                int total = 0;
                int before = 0;
                for (std::size_t j = 0; j < btnimage.size(); ++j) {
                    const int w = widthOf(loadImage(btnimage[j], folderName));
                    total += w;
                    if (j < i) before += w;
                }
                // Widths 100, 150 and 100 on a board of 600 leave 125 on each side, so the centres
                // fall at 175, 300 and 425.
                const int x = (W - total) / 2 + before + widthOf(tex) / 2;  // whole numbers
                p.x = b.x + static_cast<float>(x);
            } else {
                p.x = b.x + off + r * static_cast<float>(static_cast<int>(i) + k);
            }
            p.y = b.y + b.height;
        }
        const std::string* anchorWord = textOf(t, "anchor");
        const TextAnchor anchor =
            Game::toTextAnchor_from(anchorWord != nullptr ? *anchorWord : "arc_tc");
        // Button draws and reports the press in one call, so buttons after a pressed one are not
        // drawn in this pass.
        if (Button(p.x, p.y, tex, anchor)) {
            pressButton(i);
            return;  // the box has closed in this pass
        }
    }
}

}  // namespace game
