/*
 * Holds the process's single set of command-line switches, built on the first call of Switches(),
 * and registers scenes and level templates in one pass.
 */
#include "scenes/register_scenes.h"

#include "scenes/level_scenes.h"
#include "scenes/level_templates.h"
#include "scenes/menu_scenes.h"

namespace zarvo {

GameSwitches& Switches() {
    static GameSwitches switches;
    return switches;
}

void RegisterScenes() {
    RegisterIntroScene();
    RegisterLevelSelectScene();
    RegisterComicScene();
    RegisterEngineTestScene();
    RegisterLevelTemplates();
    RegisterLevelScenes();
    RegisterLevelEndScene();
}

}  // namespace zarvo
