#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo::testing {

/// The game's own menu scenes on the null renderer, with the built art, in whole frames of 0.02 s
/// (one physics step each).
class MenuTest : public testsupport::EngineTest {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
    }
    /// Loads a scene and runs until its objects have started.
    void Load(const std::string& name) {
        platform::SceneManager::LoadScene(name);
        engine.Frame(kFrame);  // the load happens at the end of this frame
        engine.Frame(kFrame);  // Start runs here
        startTime_ = platform::Time::time();
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    float SinceStart() const { return platform::Time::time() - startTime_; }
    static std::string SceneName() { return platform::SceneManager::ActiveSceneName(); }
    template <class T>
    static T& Get(const std::string& object) {
        platform::Object* o = platform::Find(object);
        EXPECT_NE(o, nullptr) << object;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << object;
        return *c;
    }

private:
    float startTime_ = 0;
};

/// A level entry of the saved progress record in its stored form.
inline std::string Entry(bool locked, int score = 0, int stars = 0, int difficulty = 0) {
    return R"({"locked":)" + std::string(locked ? "true" : "false") + R"(,"score":)" + std::to_string(score) +
           R"(,"stars":)" + std::to_string(stars) + R"(,"difficulty":)" + std::to_string(difficulty) + "}";
}

/// The eight entries of a record: the given first ones, the rest locked.
inline std::string Levels(const std::vector<std::string>& first) {
    std::string text = "[";
    for (std::size_t i = 0; i < 8; ++i) text += (i ? "," : "") + (i < first.size() ? first[i] : Entry(true));
    return text + "]";
}

/// A whole stored record with music off.
inline std::string Record(const std::vector<std::string>& first) {
    return R"({"music":0,"levels":)" + Levels(first) + "}";
}

}  // namespace zarvo::testing
