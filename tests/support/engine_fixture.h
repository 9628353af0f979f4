#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/engine.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "support/engine_reset.h"

namespace testsupport {

/// Each test starts and ends on a reset engine (ResetEngine). A test that runs frames starts the
/// main loop's engine (the null renderer unless its options say otherwise) and runs whole
/// frames through Engine::Frame, in the main loop's order.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override {
        engine.Shutdown();
        ResetEngine();
    }

    /// Starts the engine; its defaults: null renderer, silent, store in memory, built assets.
    void StartEngine(platform::EngineOptions options = {}) {
        if (options.assetsDir.empty()) options.assetsDir = platform::Resources::AssetDir();
        ASSERT_TRUE(engine.Init(options));
        started_ = true;
    }
    /// One frame of seconds of real time (the engine starts with its defaults first if need be).
    void Frame(float seconds) {
        if (!started_) StartEngine();
        engine.Frame(seconds);
    }
    void Frames(int n, float seconds) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    /// Builds and loads a scene of a fresh name at once: Awake has run for its objects, Start has not.
    platform::Scene& LoadScene(const std::function<void(platform::Scene&)>& build) {
        static int count = 0;
        const std::string name = "TestScene" + std::to_string(++count);
        platform::SceneManager::Register(name, build);
        platform::SceneManager::LoadScene(name);
        platform::SceneManager::ApplyPendingLoad();
        return scene();
    }
    static platform::Scene& scene() { return platform::SceneManager::ActiveScene(); }

public:
    /// Started by StartEngine (or the first Frame); shut down after each test.
    platform::Engine engine;

private:
    bool started_ = false;
};

}  // namespace testsupport
