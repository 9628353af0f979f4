#pragma once

namespace zarvo {

/// The level parameters of a level scene, carried by the camera follower on the main camera.
/// Behaviours below the level run find them with GetComponent<LevelParameters>() on the main
/// camera's object; the camera follower inherits this next to its behaviour base.
struct LevelParameters {
    virtual ~LevelParameters();
    /// This scene's level number, 1 to 8.
    int level = 1;
    /// The money (Naira) the rider must reach in this level.
    int minScore = 10000;
    /// Length of the level in units of the world x of the screen's right edge at the start.
    int worldLength = 440;
};

/// The level parameters on the main camera's object; nullptr when there is none.
LevelParameters* FindLevelParameters();

}  // namespace zarvo
