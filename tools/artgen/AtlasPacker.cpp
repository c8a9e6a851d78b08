/*
 * Each trial page is filled by keeping a skyline, the left-to-right list of how far down the page
 * is already taken at each x. pack() fixes the order of the pictures once, then has skyline() lay
 * out a fresh copy of them for each page width it tries. Only the copy with the smallest page area
 * is written back, so a failed pack changes nothing in the list.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace artgen {

namespace {

// Segments stay in left-to-right order and together cover the whole width without gaps; both the
// search and the raising below rely on that.
struct Segment {
    int x, w, y;  // a run of the skyline: from x, w wide, at height y
};

// Packs in the given order onto a page `width` wide; the page's height comes out.
bool skyline(std::vector<PackItem>& items, const std::vector<std::size_t>& order, int padding,
             int width, int maxSide, int& height) {
    std::vector<Segment> sky{{0, width, 0}};
    height = 0;
    for (std::size_t idx : order) {
        PackItem& it = items[idx];
        // The reserved box includes the padding on both sides: a 10x6 picture with padding 2 takes
        // 14x10, and its own corner lands 2 pixels inside.
        const int w = it.w + 2 * padding, h = it.h + 2 * padding;
        if (w > width) return false;
        int bestY = INT32_MAX, bestX = 0;
        std::size_t bestI = 0;
        for (std::size_t i = 0; i < sky.size(); ++i) {
            // Later segments start further right, so none of them can fit either.
            if (sky[i].x + w > width) break;
            int y = 0, span = 0;
            for (std::size_t j = i; j < sky.size() && span < w; ++j) {
                // A picture spanning several segments rests on the highest of them.
                y = std::max(y, sky[j].y);
                span += sky[j].w;
            }
            if (span < w) continue;
            if (y < bestY || (y == bestY && sky[i].x < bestX)) {
                bestY = y;
                bestX = sky[i].x;
                bestI = i;
            }
        }
        if (bestY == INT32_MAX || bestY + h > maxSide) return false;
        it.x = bestX + padding;
        it.y = bestY + padding;
        height = std::max(height, bestY + h);
        // Raise the skyline under the new picture.
        std::vector<Segment> next(sky.begin(), sky.begin() + static_cast<std::ptrdiff_t>(bestI));
        next.push_back({bestX, w, bestY + h});
        const int end = bestX + w;
        for (std::size_t j = bestI; j < sky.size(); ++j) {
            const int sEnd = sky[j].x + sky[j].w;
            // Segments wholly under the picture vanish; one that sticks out keeps only its part
            // beyond the right edge.
            if (sEnd <= end) continue;
            const int from = std::max(sky[j].x, end);
            next.push_back({from, sEnd - from, sky[j].y});
        }
        // Merge equal neighbours.
        sky.clear();
        for (const auto& s : next) {
            if (!sky.empty() && sky.back().y == s.y) {
                sky.back().w += s.w;
            } else {
                sky.push_back(s);
            }
        }
    }
    return true;
}

}  // namespace

bool AtlasPacker::pack(std::vector<PackItem>& items, int padding, int maxSide, int& pageW,
                       int& pageH) {
    if (items.empty()) {
        pageW = pageH = 1;
        return true;
    }
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tall pictures first; ties by width, then by their place in the manifest.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].h != items[b].h) return items[a].h > items[b].h;
        return items[a].w > items[b].w;
    });
    std::int64_t area = 0;
    int widest = 0;
    for (const auto& it : items) {
        area += static_cast<std::int64_t>(it.w + 2 * padding) * (it.h + 2 * padding);
        widest = std::max(widest, it.w + 2 * padding);
    }
    if (widest > maxSide) return false;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))));
    std::int64_t bestArea = INT64_MAX;
    std::vector<PackItem> best;
    int bestW = 0, bestH = 0;
    // Widths from a square's side upwards, in steps of 1/8 of it, rounded to 4 pixels.
    for (int k = 0; k <= 24; ++k) {
        // With side 100, k = 2 asks for 125 and gets 128; k = 24 reaches four times the side.
        int w = std::max(widest, side + side * k / 8);
        w = std::min(maxSide, (w + 3) / 4 * 4);
        std::vector<PackItem> trial = items;
        int h = 0;
        if (!skyline(trial, order, padding, w, maxSide, h)) {
            // The widest page allowed has failed, and a larger k would only repeat it.
            if (w == maxSide) break;
            continue;
        }
        const std::int64_t a = static_cast<std::int64_t>(w) * h;
        // Widths never shrink as k grows, so a tie in area keeps the narrower page.
        if (a < bestArea) {
            bestArea = a;
            best = std::move(trial);
            bestW = w;
            bestH = h;
        }
        if (w == maxSide) break;
    }
    if (best.empty()) return false;
    items = std::move(best);
    pageW = bestW;
    pageH = bestH;
    return true;
}

}  // namespace artgen
