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

    // What sets a road apart, given by the scene's level table. The defaults are an ordinary road.
    /// The rival Dravik races the rider to the finish.
    bool racesRival = false;
    /// The rider sets off on turbo at its final-road speed, and a jump falls at a fixed gravity.
    bool ridesOnTurbo = false;
    /// Open sewers in the road cost the rider a life.
    bool sewersBite = false;
    /// Naira added to the score of a run that reaches the minimum.
    int completionBonus = 0;
    /// How fast the traffic drives, world units per second.
    float trafficSpeed = 10;
};

/// The level parameters on the main camera's object; nullptr when there is none.
LevelParameters* FindLevelParameters();

}  // namespace zarvo
