#include "platform/app/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <exception>
#include <sstream>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/script.h"
#include "platform/app/script_runner.h"
#include "platform/core/log.h"
#include "platform/services/application.h"

// The page's notice over the game (library_zarvo.js).
extern "C" void zarvo_web_stopped(const char* reason);

namespace platform {

namespace {

Engine* pageEngine = nullptr;

void PageFrame(void* arg) {
    auto& engine = *static_cast<Engine*>(arg);
    static double last = emscripten_get_now();
    const double now = emscripten_get_now();
    try {
        engine.Frame(static_cast<float>((now - last) / 1000.0));
    } catch (const std::exception& e) {
        // Where the desktop would end with the reason on its terminal, the page shows it.
        Log::Error(std::string("the game stopped: ") + e.what());
        zarvo_web_stopped(e.what());
        emscripten_cancel_main_loop();
        return;
    }
    last = now;
    // A page cannot close its own tab: a stopped loop would only leave a frozen picture, so
    // leaving from the title keeps the player there; the browser's own close or back leaves.
    if (Application::quitRequested()) {
        Log::Info("The browser keeps the game open: close the tab to leave it");
        Application::CancelQuit();
    }
    if (engine.quitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

void RunInPage(Engine& engine) {
    pageEngine = &engine;
    emscripten_set_main_loop_arg(PageFrame, &engine, 0, 1);
}

}  // namespace platform

// Scenario commands, one a line, run between two of the page's frames; returns what they
// printed (dumps), or "error: ..." for a line that cannot be run. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvo_command(const char* text) {
    static std::string result;
    if (!platform::pageEngine) return "error: the game is not running";
    std::ostringstream out;
    std::istringstream in(text ? text : "");
    try {
        platform::ScriptRunner(*platform::pageEngine, out).Run(in);
        result = out.str();
    } catch (const std::exception& e) {  // a bad line, or a dump that cannot be written
        result = out.str() + "error: " + e.what();
    }
    return result.c_str();
}
#endif
