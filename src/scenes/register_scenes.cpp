#include "scenes/register_scenes.h"

#include "scenes/level_scenes.h"

namespace zarvo {

void RegisterScenes() {
    RegisterIntroPlaceholderScene();
    RegisterEngineTestScene();
    RegisterLevelScenes();
}

}  // namespace zarvo
