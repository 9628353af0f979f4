#include "scenes/register_scenes.h"

#include "scenes/level_scenes.h"

namespace zarvo {

GameSwitches& Switches() {
    static GameSwitches switches;
    return switches;
}

void RegisterScenes() {
    RegisterIntroPlaceholderScene();
    RegisterEngineTestScene();
    RegisterLevelScenes();
}

}  // namespace zarvo
