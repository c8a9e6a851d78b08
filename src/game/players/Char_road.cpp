// The facing rules of the road: the facing a piece takes on arriving at a cell, the facing
// judged from the road's direction codes, the turn card and the look-ahead. Facings are
// DIR_ID values; a cell's ways out are the sides on which its road joins a neighbouring
// road that opens back.

#include <algorithm>

#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"

namespace game {

namespace {

int back(int f) {
    return ((f + 2) % 4 + 4) % 4;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

std::vector<int> without(std::vector<int> v, int x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
    return v;
}

// One cell in facing f, forwards or against it.
CGPoint stepFrom(CGPoint p, int f, bool isPositive) {
    const int i = ((f % 4) + 4) % 4;
    const int sign = isPositive ? 1 : -1;
    return {p.x + static_cast<float>(kDirDx[static_cast<std::size_t>(i)] * sign),
            p.y + static_cast<float>(kDirDy[static_cast<std::size_t>(i)] * sign)};
}

}  // namespace

std::vector<int> Char::getRoadDirections(const BackGroundView& board, CGPoint point) {
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    const int c = board.map(LAYER_ROAD, x, y);
    std::vector<int> out;
    if (!Constants::isRoadMapID(c)) return out;
    const auto exits = roadExits(c);
    for (int i = 0; i < 4; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int n = board.map(LAYER_ROAD, x + kDirDx[k], y + kDirDy[k]);
        if (Constants::isRoadMapID(n) && exits[k] &&
            roadExits(n)[static_cast<std::size_t>(back(i))])
            out.push_back(i);
    }
    return out;
}

int Char::onlyCheckDirectAt(CGPoint point, int f, bool isPositive) const {
    const BackGroundView* board = boardView();
    if (!board || f < 0 || f > 3) return f;
    // Against the facing the piece travels the way behind it: the rule is the rule of that
    // way of travel, read back as a facing. (Taking the facing's own back as the way back
    // would drop the way ahead, and the look behind a seat would leave the road at its
    // first corner.)
    if (!isPositive) return back(onlyCheckDirectAt(point, back(f), true));
    const std::vector<int> all = getRoadDirections(*board, point);
    const std::vector<int> ways = without(all, back(f));
    const CGPoint ahead = stepFrom(point, f, true);
    const bool straight =
        board->map(LAYER_DIRECTION, static_cast<int>(ahead.x), static_cast<int>(ahead.y)) != 0;
    if (!straight) {
        if (f == DIR_UP || f == DIR_DOWN) {
            if (ways.empty()) return back(f);
            if (ways.size() == 1) return ways.front();
        } else {
            if (ways.size() == 1) return ways.front();
            if (ways.size() != 2) return back(f);
        }
    }
    if (contains(all, f)) return f;
    if (ways.size() == 1) return ways.front();
    if (ways.size() == 2) return dirclockwise ? (f + 1) % 4 : (f + 3) % 4;
    return back(f);
}

int Char::checkDirectAt(CGPoint point, bool isPositive) const {
    const BackGroundView* board = boardView();
    if (!board) return direction;
    const int own =
        board->map(LAYER_DIRECTION, static_cast<int>(currPos.x), static_cast<int>(currPos.y));
    const int there =
        board->map(LAYER_DIRECTION, static_cast<int>(point.x), static_cast<int>(point.y));
    // A cell without a direction code keeps the current facing rather than read a
    // negative remainder.
    if (there < MAP_DIR_ID || there > MAP_DIR_ID + 3)
        return onlyCheckDirectAt(point, direction, isPositive);
    const int start = own == direction + MAP_DIR_ID ? there - MAP_DIR_ID : there - MAP_DIR_ID + 2;
    return onlyCheckDirectAt(point, ((start % 4) + 4) % 4, isPositive);
}

void Char::updateMyDirection() {
    direction = onlyCheckDirectAt(currPos, direction, true);
}

void Char::changeDir() {
    const BackGroundView* board = boardView();
    if (!board) return;
    const int f = direction;
    const std::vector<int> ways = without(getRoadDirections(*board, currPos), f);
    int to = f;
    if (contains(ways, back(f)))
        to = back(f);
    else if (ways.size() == 1)
        to = ways.front();
    else if (ways.size() == 2)
        to = (f + 1) % 4;
    if (to != f) {
        direction = to;
        updateStandImage();
    }
}

std::vector<NextStep> Char::checkForNextStep(int checkSteps, bool isPositive) const {
    std::vector<NextStep> out;
    if (checkSteps <= 0) return out;
    const BackGroundView* board = boardView();
    CGPoint p(static_cast<float>(static_cast<int>(currPos.x)),
              static_cast<float>(static_cast<int>(currPos.y)));
    int f = (checkSteps == 1 && isPositive) ? direction : checkDirectAt(p, isPositive);
    for (int i = 0; i < checkSteps; ++i) {
        p = stepFrom(p, f, isPositive);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        out.push_back({x, y, f, board ? board->map(LAYER_ROAD, x, y) : 0});
        f = onlyCheckDirectAt(p, f, isPositive);
    }
    return out;
}

int Char::roadCodeAhead() const {
    const std::vector<NextStep> ahead = checkForNextStep(1, true);
    return ahead.empty() ? 0 : ahead.front().code;
}

}  // namespace game
