/*
 * Routes a catalogue entry to the drawer for its draw kind and returns the finished images. Sets
 * go through DrawSet, which then replaces repeated positions with their kept picture; single
 * pictures go through DrawPicture. An entry that no test matches ends in a runtime_error naming
 * it.
 */
#include "drawers.h"

#include <stdexcept>

#include "backdrop.h"
#include "items.h"
#include "rider.h"
#include "screens.h"
#include "vehicles.h"

namespace artgen {

namespace {

std::vector<Image> DrawEveryPosition(const SetEntry& set) {
    if (set.draw == "rider") return DrawRiderSet(set, false);
    if (set.draw == "rival") return DrawRiderSet(set, true);
    if (set.draw == "vehicle" || set.draw == "ramptruck") return DrawVehicleSet(set);
    if (set.draw == "item") return DrawItemSet(set);
    if (set.draw == "hud") return DrawHudSet(set);
    if (set.draw == "menu") return DrawMenuSet(set);
    throw std::runtime_error("no drawer for set " + set.stem);
}

}  // namespace

std::vector<Image> DrawSet(const SetEntry& set, const Catalogue&) {
    std::vector<Image> images = DrawEveryPosition(set);
    // A position between two kept pictures repeats one, so the atlas stores it once.
    if (static_cast<int>(images.size()) == set.frames)
        for (int pos = 1; pos <= set.frames; ++pos) images[pos - 1] = images[PicturedPosition(set, pos) - 1];
    return images;
}

Image DrawPicture(const PictureEntry& pic, const Catalogue& cat) {
    if (pic.draw == "road") return DrawRoadPicture(pic);
    if (pic.draw == "backdrop") return DrawBackdrop(pic, cat);
    if (pic.draw == "comic") return DrawComicPicture(pic, cat);
    // Tested by name ahead of the levelend kind, so this picture gets its own drawer even if its
    // kind is levelend.
    if (pic.name == "LevelEnd/light") return DrawLevelEndLight(pic);
    if (pic.draw == "levelend") return DrawLevelEndPicture(pic, cat);
    if (pic.draw == "ui") {
        if (pic.name == "UI/logo") return DrawTitleLogo(pic);
        if (pic.name == "UI/share_card") return DrawShareCard(pic);
        return DrawMenuPicture(pic, cat);
    }
    throw std::runtime_error("no drawer for picture " + pic.name);
}

}  // namespace artgen
