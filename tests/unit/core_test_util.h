#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace coretest {

/// The calls seen by every Recorder, as "label:Event".
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// A behaviour that writes down each engine call it receives; hooks let a test act inside one.
class Recorder : public platform::Cloneable<Recorder, platform::Behaviour> {
public:
    std::string label = "r";
    bool recordFixed = true;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDestroy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // A copy, so a hook may replace itself.
        if (auto hook = onStart) hook(*this);
    }
    void FixedUpdate() override {
        if (recordFixed) Note("FixedUpdate");
    }
    void Update() override {
        Note("Update");
        if (auto hook = onUpdate) hook(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (auto hook = onDestroy) hook(*this);
    }
    void Note(const std::string& what) const { Calls().push_back(label + ":" + what); }

    ZARVO_DESCRIBE(Recorder, label)
};

/// Starts each test on a reset, started engine (null renderer) with no calls recorded; Frame
/// runs one whole frame of the main loop.
class CoreTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        Calls().clear();
    }
    void TearDown() override {
        // Hooks may hold references to the finished test's locals.
        for (platform::Object* o : scene().Objects()) {
            for (Recorder* r : o->GetComponents<Recorder>()) {
                r->onStart = nullptr;
                r->onUpdate = nullptr;
                r->onDestroy = nullptr;
            }
        }
        EngineTest::TearDown();
        Calls().clear();
    }
    void Frame(float realSeconds = 0.02f) { EngineTest::Frame(realSeconds); }
    void Frames(int n, float realSeconds = 0.02f) { EngineTest::Frames(n, realSeconds); }
    /// Calls recorded since the last Take.
    static std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(Calls());
        Calls().clear();
        return out;
    }
};

}  // namespace coretest
