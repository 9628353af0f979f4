#pragma once

#include <array>
#include <string>

namespace platform {
class Scene;
}

namespace zarvo {

/// What sets one level scene apart from the others.
struct LevelSetting {
    int level;
    const char* district;     // backdrop folder under "Backdrops/"
    const char* music;        // clip name of the level's loop
    int minScore;             // Naira the run must reach
    int worldLength;          // road length in half-views
    const char* instruction;  // countdown instruction; "XXX" stands for the minimum score
    bool racesRival;          // Dravik races the rider to the finish
    bool ridesOnTurbo;        // the rider sets off on turbo at its final-road speed
    bool sewersBite;          // open sewers cost a life
    int completionBonus;      // Naira added to a run that reaches the minimum
    float trafficSpeed;       // world units per second
    float trafficWaves;       // mean seconds between two waves of traffic
};

/// The eight levels, level 1 first.
const std::array<LevelSetting, 8>& LevelSettings();

/// Builds "Level<n>Scene" from its setting.
void BuildLevelScene(platform::Scene& scene, const LevelSetting& setting);

/// Registers "Level1Scene" to "Level8Scene".
void RegisterLevelScenes();

}  // namespace zarvo
