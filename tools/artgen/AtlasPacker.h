#pragma once
// Packs the trimmed pictures of an atlas onto one page: a skyline packer (each picture
// goes where its top is lowest, then leftmost), trying a few page widths and keeping the
// smallest page. The result depends only on the pictures' sizes and order, so the same
// recipes always give the same page.

#include <string>
#include <vector>

namespace artgen {

struct PackItem {
    int w = 0, h = 0;  // trimmed size, without padding
    int x = 0, y = 0;  // where it was put (out)
};

class AtlasPacker {
public:
    // Places every item with `padding` transparent pixels around it, on a page no side of
    // which exceeds `maxSide`. Returns false (and leaves the items) when they do not fit.
    static bool pack(std::vector<PackItem>& items, int padding, int maxSide, int& pageW,
                     int& pageH);
};

}  // namespace artgen
