#pragma once

#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

// The pictures of the game's screens, pixel space, pivot at the centre.

/// The level display's sets: lives, the circuit bar and its rival marker, pick-up icons and
/// timers, the "-1" heart and the pick-up pop-ups (hud.cpp).
std::vector<Image> DrawHudSet(const SetEntry& set);
/// The menus' sets: level stars, page crumbs, the opening circle mask (menus.cpp).
std::vector<Image> DrawMenuSet(const SetEntry& set);
/// Buttons, panels, pause and countdown overlays, help pages, level cards (menus.cpp); throws on a
/// name it has no drawing for.
Image DrawMenuPicture(const PictureEntry& pic, const Catalogue& cat);
/// The title screen's logo (title.cpp).
Image DrawTitleLogo(const PictureEntry& pic);
/// A comic panel of a level, "Comic/<level>/<panel>", from the story file (comics.cpp).
Image DrawComicPicture(const PictureEntry& pic, const Catalogue& cat);
/// "LevelEnd/<level>/Success" and "Fail", and the closing strips "LevelEnd/8/End/<n>"
/// (level_end.cpp).
Image DrawLevelEndPicture(const PictureEntry& pic, const Catalogue& cat);
/// "LevelEnd/light": sunlight rays on black, laid over a won level's picture (level_end.cpp).
Image DrawLevelEndLight(const PictureEntry& pic);
/// The share card the result message is laid over (level_end.cpp).
Image DrawShareCard(const PictureEntry& pic);

}  // namespace artgen
