#include "drawers.h"

#include <stdexcept>

#include "backdrop.h"
#include "items.h"
#include "rider.h"
#include "screens.h"
#include "vehicles.h"

namespace artgen {

std::vector<Image> DrawSet(const SetEntry& set, const Catalogue&) {
    if (set.draw == "rider") return DrawRiderSet(set, false);
    if (set.draw == "rival") return DrawRiderSet(set, true);
    if (set.draw == "vehicle" || set.draw == "ramptruck") return DrawVehicleSet(set);
    if (set.draw == "item") return DrawItemSet(set);
    if (set.draw == "hud") return DrawHudSet(set);
    if (set.draw == "menu") return DrawMenuSet(set);
    throw std::runtime_error("no drawer for set " + set.stem);
}

Image DrawPicture(const PictureEntry& pic, const Catalogue& cat) {
    if (pic.draw == "road") return DrawRoadPicture(pic);
    if (pic.draw == "backdrop") return DrawBackdrop(pic, cat);
    if (pic.draw == "comic") return DrawComicPicture(pic, cat);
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
