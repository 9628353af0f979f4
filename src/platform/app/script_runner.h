#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>

#include "platform/app/script.h"

namespace platform {

class Engine;

/// Carries out scenario commands on a running engine; dumps go to out, one line each.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    /// Runs one command. Returns false when the run should stop (quit, or the window closed).
    /// Throws ScriptError for a command that cannot be carried out (unknown scene or object).
    bool Execute(const ScriptCommand& command);

    /// Reads, parses and runs every line of in until it ends or a command stops the run.
    /// Throws ScriptError for the first bad line.
    void Run(std::istream& in);

    /// Runs frames for seconds of game frames: fixed-step runs take round(seconds / frame time)
    /// frames; windowed runs run on real time until seconds have passed.
    void RunFor(float seconds);
    void RunFrames(long count);

private:
    /// One frame: the fixed frame time headless, the real time since the last frame in a window.
    void Step();

    Engine& engine_;
    std::ostream& out_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    /// Frames drawn when the script last loaded a scene (the first scene loads before frame 1).
    long framesAtLoad_ = 0;
};

}  // namespace platform
