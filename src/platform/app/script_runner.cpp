#include "platform/app/script_runner.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/app/dump.h"
#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/gfx/camera.h"
#include "platform/input/gestures.h"
#include "platform/input/input_system.h"
#include "platform/store/settings.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Where a touch lands on an object: the centre of a widget's rectangle, or the screen point
// of the object's position through the main camera.
Vec2 ScreenPointOf(const Object& obj, int line) {
    if (const auto* rect = obj.GetComponent<RectTransform>()) {
        RectTransform::Rect r = rect->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    const Camera* camera = Camera::main();
    if (!camera)
        throw ScriptError(line, "click needs a main camera to place the touch on '" + obj.name + "'");
    // A pressable object is pressed where a finger would press it: on its collider's centre,
    // which need not be its pivot (a card laid out from its corner).
    if (std::optional<Vec2> at = InputSystem::PressPoint(obj)) return *at;
    Vec3 p = camera->WorldToScreenPoint(obj.transform().position());
    return {p.x, p.y};
}

Object& FindActive(const ScriptCommand& cmd, const std::string& verb) {
    Object* obj = Find(cmd.name);
    if (!obj)
        throw ScriptError(cmd.line, verb + ": no active object named '" + ShownScriptWord(cmd.name) + "'");
    return *obj;
}

bool FixedClock(const Engine& engine) {
    return engine.options().renderer != RendererKind::GlWindow;
}

}  // namespace

void ScriptRunner::Step() {
    if (FixedClock(engine_)) {
        engine_.Frame(engine_.frameSeconds());
        return;
    }
    // In a window the frame takes the real time since the last one; the present holds the rate.
    const auto now = std::chrono::steady_clock::now();
    const float real =
        lastFrame_ ? std::chrono::duration<float>(now - *lastFrame_).count() : engine_.frameSeconds();
    lastFrame_ = now;
    engine_.Frame(real);
}

void ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count && !engine_.quitRequested(); ++i) Step();
}

void ScriptRunner::RunFor(float seconds) {
    if (FixedClock(engine_)) {
        RunFrames(std::lround(seconds / engine_.frameSeconds()));
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (!engine_.quitRequested() &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
        Step();
}

bool ScriptRunner::Execute(const ScriptCommand& cmd) {
    using K = ScriptCommand::Kind;
    switch (cmd.kind) {
        case K::Wait:
            RunFor(cmd.seconds);
            break;
        case K::Frames:
            RunFrames(cmd.count);
            break;
        case K::Swipe:
            engine_.Swipe(DirectionOf(cmd.direction));
            break;
        case K::Tap:
            engine_.Tap(static_cast<int>(cmd.count));
            break;
        case K::Focus:
            engine_.SetFocus(cmd.name == "in");
            break;
        case K::Click:
            engine_.Click(ScreenPointOf(FindActive(cmd, "click"), cmd.line));
            break;
        case K::Locate: {
            // Where a click would press it: for a real finger or mouse driven from outside.
            const Vec2 at = ScreenPointOf(FindActive(cmd, "locate"), cmd.line);
            out_ << nlohmann::json{{"locate", cmd.name}, {"x", StableNumber(at.x)}, {"y", StableNumber(at.y)}}
                        .dump()
                 << '\n'
                 << std::flush;
            break;
        }
        case K::Key:
            if (!engine_.PressKey(cmd.name))
                throw ScriptError(cmd.line, "key: '" + cmd.name + "' does nothing in the desktop mapping");
            break;
        case K::Load:
            if (!SceneManager::IsRegistered(cmd.name))
                throw ScriptError(cmd.line, "load: no scene named '" + ShownScriptWord(cmd.name) + "'");
            SceneManager::LoadScene(cmd.name);
            // The load happens where a frame's end would do it, so the next command sees the new scene.
            SceneManager::ApplyPendingLoad();
            framesAtLoad_ = Time::frameCount();
            break;
        case K::SetInt:
            Settings::SetInt(cmd.name, static_cast<int>(cmd.count));
            break;
        case K::SetString:
            Settings::SetString(cmd.name, cmd.text);
            break;
        case K::Dump:
            out_ << DumpLine() << '\n' << std::flush;
            break;
        case K::Screenshot:
            if (engine_.options().renderer == RendererKind::Null)
                throw ScriptError(
                    cmd.line,
                    "screenshot needs a renderer: run with --headless or a window, not --no-render");
            // The last drawn frame would show the scene before the load, or nothing at all.
            if (Time::frameCount() == framesAtLoad_)
                throw ScriptError(
                    cmd.line, "screenshot: no frame of this scene has been drawn yet (run 'frames 1' first)");
            if (!engine_.Screenshot(cmd.name))
                throw ScriptError(cmd.line,
                                  "screenshot: could not write '" + ShownScriptWord(cmd.name) + "'");
            break;
        case K::Quit:
            return false;
    }
    return !engine_.quitRequested();
}

void ScriptRunner::Run(std::istream& in) {
    // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        auto cmd = ParseScriptLine(line, number);
        if (cmd && !Execute(*cmd)) return;
    }
}

}  // namespace platform
