#include "platform/app/app.h"
#include "scenes/register_scenes.h"

int main(int argc, char** argv) {
    zarvo::RegisterScenes();
    return platform::RunApp(argc, argv, "IntroScene");
}
