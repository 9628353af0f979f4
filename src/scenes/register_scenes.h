#pragma once

namespace zarvo {

/// Switches of the command line that the scenes read when they are built.
struct GameSwitches {
    /// --autoplay: the built-in player rides every level run (soak tests, benchmarks, demos).
    bool autoplay = false;
};
GameSwitches& Switches();

/// Registers every scene and object template of the game with the engine.
void RegisterScenes();

/// "EngineTestScene": a few objects and behaviours the runner's tests drive.
void RegisterEngineTestScene();

}  // namespace zarvo
