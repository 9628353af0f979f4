#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

/// Someone or something in a story picture, standing on the road at a fraction x across it.
struct Actor {
    std::string who;    // "zarvo", "dravik", "psg0", "psg1", or a vehicle or item stem
    std::string state;  // a rider's state; empty for others
    int frame = 0;      // index in the rider's or item's state; a vehicle's position from 1
    int frames = 1;
    int passenger = -1;  // the passenger look on a rider's pillion, -1 none
    double x = 0.5;      // across the picture, 0..1
    double scale = 1;    // relative size
    bool mirror = false;
};

/// One comic panel: its caption box, an optional speech bubble, and who is in it.
struct ComicPanel {
    std::string caption;
    std::string speech;
    std::vector<Actor> actors;
    int speaker = 0;  // which actor says the speech
};

/// One of the closing strips after the last level, in a district (0..7).
struct ClosingStrip {
    std::string caption;
    int district = 0;
    std::vector<Actor> actors;
};

/// The words and casting of every comic panel and closing strip.
struct Story {
    std::map<int, std::vector<ComicPanel>> comics;  // by level
    std::vector<ClosingStrip> closing;
};

/// Reads the story file (assets/story.json); throws with the file's name on a malformed file.
Story LoadStory(const std::string& path);

}  // namespace artgen
