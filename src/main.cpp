/*
 * Registers the scenes, fills in the application's configuration and hands control to the
 * platform, whose result becomes the exit code.
 */
#include "platform/app/app.h"
#include "scenes/register_scenes.h"

int main(int argc, char** argv) {
    // Comes before RunApp, which is given the first scene only by its name.
    zarvo::RegisterScenes();
    platform::AppConfig app;
    app.name = "zarvo";
    app.title = "Mr Zarvo HD";
    app.description = "Mr Zarvo HD: ride an okada through the streets of Lagos.";
    app.version = ZARVO_VERSION;
    // The player's data folder: ~/.local/share/zarvo/zarvo/ on the desktop.
    app.dataOrganisation = "zarvo";
    app.dataApplication = "zarvo";
    app.firstScene = "IntroScene";
    app.services = {.cacheFolder = "zarvo", .shareName = "Zarvo", .picturesVariable = "ZARVO_PICTURES_DIR"};
    // Hands over the switch's address, not a copy of its value.
    app.flags.push_back({"--autoplay", "Let the built-in player ride", &zarvo::Switches().autoplay});
    return platform::RunApp(argc, argv, app);
}
