#include "scenes/register_scenes.h"

namespace zarvo {

void RegisterScenes() {
    RegisterIntroPlaceholderScene();
    RegisterEngineTestScene();
}

}  // namespace zarvo
