#pragma once

#include <map>
#include <string>
#include <vector>

#include "story.h"

namespace artgen {

/// A named range of positions (1-based, inclusive) in a frame set.
struct StateRange {
    std::string name;
    int first = 1, last = 1;
};

/// Positions of a set that more scenes show than the whole set's (the title's rider only rides
/// along; every level builds each vehicle kind's template on its first image).
struct AlsoShown {
    int first = 1, last = 1;
    std::vector<std::string> scenes;
};

/// A numbered frame set: "Sprites/<stem>_1" .. "Sprites/<stem>_<frames>".
struct SetEntry {
    std::string stem;
    int frames = 1;
    double ppu = 100;
    std::string group;                // the contact sheet's heading
    std::vector<std::string> scenes;  // the scenes that may show any of its positions
    std::string draw;
    std::string pivot;  // "ground" (where wheels and feet touch the lane) or "center"
    std::vector<StateRange> states;
    std::vector<AlsoShown> alsoShown;
    /// Distinct pictures over the positions (0: one each); positions in between repeat the
    /// picture nearest in time, first and last kept.
    int pictures = 0;
    /// States of the table the game never enters for this set; their positions repeat the
    /// first picture, as fillers do.
    std::vector<std::string> unseen;
};

/// One picture with its own resource name ("UI/lock", "Comic/2/1").
struct PictureEntry {
    std::string name;
    std::string group;  // the contact sheet's heading
    std::vector<std::string> scenes;
    std::string draw;
    double ppu = 90;
    std::string pivot;
    bool fullscreen = false;
};

struct Catalogue {
    std::vector<std::string> districts;
    std::map<int, int> comicPanels;
    std::vector<SetEntry> sets;
    std::vector<PictureEntry> pictures;
    Story story;  // read from the story file, not the catalogue
};

/// Reads the asset catalogue; throws on a malformed file.
Catalogue LoadCatalogue(const std::string& path);

/// The state a position belongs to (the later row wins where two rows share a position),
/// with the index inside it; "filler" for positions that belong to no state.
struct StateAt {
    std::string name;
    int index = 0, count = 1;
};
StateAt StateOf(const SetEntry& set, int position);

/// The scenes that may show a position of a set: the set's own and those of the ranges of
/// alsoShown that hold it; sorted, no repeats.
std::vector<std::string> ScenesAt(const SetEntry& set, int position);

/// Whether a set's frames move along the road (riders, vehicles, the items on it): each is drawn
/// over a small part of the screen, so its pages may be BC3 blocks. HUD, menu and title sets
/// (the iris mask covers the whole screen) stay texels, and so do all single pictures.
bool DrawnSmallAndMoving(const SetEntry& set);

/// The position whose picture a position shows: itself, unless the set has fewer pictures than
/// positions or the position's state is unseen.
int PicturedPosition(const SetEntry& set, int position);

}  // namespace artgen
