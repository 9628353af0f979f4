#pragma once

namespace zarvo {

/// Registers every scene and object template of the game with the engine.
void RegisterScenes();

/// The title placeholder "IntroScene" (until the menus take its place).
void RegisterIntroPlaceholderScene();

/// "EngineTestScene": a few objects and behaviours the runner's tests drive.
void RegisterEngineTestScene();

}  // namespace zarvo
