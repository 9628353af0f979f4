#pragma once

#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// Every frame of a set, in position order (index 0 is "Sprites/<stem>_1"), by its "draw" kind.
std::vector<Image> DrawSet(const SetEntry& set, const Catalogue& cat);
/// One picture of the catalogue, by its "draw" kind.
Image DrawPicture(const PictureEntry& pic, const Catalogue& cat);

}  // namespace artgen
