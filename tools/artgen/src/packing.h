#pragma once

#include <vector>

namespace artgen {

struct PackBox {
    int w = 0, h = 0;  // size to place, texels (padding included)
};

struct PackPlace {
    int page = -1, x = 0, y = 0;  // top-left on its page
};

struct PackPage {
    int width = 0, height = 0;
};

/// Places boxes on as few pages as it can, none wider or taller than maxSide: every page but
/// the last is filled as far as the boxes go, and the last is cut down to the smallest size
/// (multiples of 4) that still holds what is left. Boxes go in the order given, so the same
/// input always packs the same way.
struct Packing {
    std::vector<PackPage> pages;
    std::vector<PackPlace> places;  // one per box, in input order
};
Packing PackBoxes(const std::vector<PackBox>& boxes, int maxSide);

}  // namespace artgen
