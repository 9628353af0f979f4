#pragma once

namespace zarvo {

/// Registers every scene and object template of the game with the engine.
void RegisterScenes();

}  // namespace zarvo
