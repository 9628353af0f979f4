#pragma once

namespace zarvo {

/// "IntroScene": the title, where the game starts.
void RegisterIntroScene();
/// "LevelSelectScene" and the level cards "Prefabs/UI/1" to "Prefabs/UI/8".
void RegisterLevelSelectScene();
/// "ComicScene" and the strips "Comic/<level>/<panel>".
void RegisterComicScene();
/// "LevelEndScene" and its pictures, "LevelEnd/<level>/<outcome>/1" and "LevelEnd/8/End/<n>".
void RegisterLevelEndScene();

}  // namespace zarvo
