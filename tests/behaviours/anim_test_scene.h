#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/level_parameters.h"
#include "data/rider_state.h"
#include "platform/app/engine.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/store/settings.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

namespace zarvo::testing {

/// Image sets of the fake atlas: stem, first number, last number. The rider's set starts at
/// 101 so that a position (counted from 1) never equals its image number.
struct ImageSet {
    const char* stem;
    int first;
    int last;
};
inline constexpr ImageSet kRiderSet{"zarvo", 101, 377};
inline constexpr ImageSet kRivalSet{"dravik", 1, 141};
inline constexpr ImageSet kCarSet{"car", 1, 12};
inline constexpr ImageSet kLivesSet{"lives", 1, 6};
inline constexpr ImageSet kOneSet{"single", 1, 1};

/// An asset folder whose atlas manifest names every image of the sets above (no pixels: the
/// null renderer never reads pages).
inline const std::string& FakeAssetDir() {
    static testsupport::FakeAssets assets("anim-assets");
    static const std::string dir = [] {
        for (ImageSet set : {kRiderSet, kRivalSet, kCarSet, kLivesSet, kOneSet})
            assets.SpriteSet(set.stem, set.first, set.last);
        assets.WriteAtlas();
        return assets.dir();
    }();
    return dir;
}

/// Position (from 1) of the image shown by a renderer within a set; 0 for none or another set.
inline int PositionOf(const platform::SpriteRenderer& r, ImageSet set) {
    if (!r.sprite) return 0;
    const std::string prefix = std::string("Sprites/") + set.stem + "_";
    if (r.sprite->name.rfind(prefix, 0) != 0) return 0;
    return std::stoi(r.sprite->name.substr(prefix.size())) - set.first + 1;
}

/// The camera follower of a level scene, reduced to the level parameters.
class FakeCameraController : public platform::Cloneable<FakeCameraController, platform::Behaviour>,
                             public LevelParameters {
public:
    ZARVO_TYPE_NAME(FakeCameraController)
};

/// The player's rider, reduced to what the animators may touch.
class FakeRider : public platform::Cloneable<FakeRider, platform::Behaviour>, public RiderState {
public:
    ZARVO_TYPE_NAME(FakeRider)
};

/// Runs a small scene through the engine with the null renderer. Frame times are given in
/// seconds; a frame of 0 runs the frame's steps without advancing any clock.
class AnimScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::EngineOptions options;
        options.assetsDir = FakeAssetDir();
        StartEngine(options);
    }

    /// Builds the scene: a main camera (with level parameters when level > 0) and whatever
    /// build adds. Awake has run when this returns; Start has not.
    void Load(std::function<void(platform::Scene&)> build, int level = 0) {
        platform::SceneManager::Register("AnimTest", [build, level, this](platform::Scene& scene) {
            platform::Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.AddComponent<platform::Camera>();
            if (level > 0) {
                params_ = &cam.AddComponent<FakeCameraController>();
                params_->level = level;
            }
            build(scene);
        });
        platform::SceneManager::LoadScene("AnimTest");
        Frame(0);
    }

    /// Positions shown after each of count frames of seconds each.
    std::vector<int> Positions(const platform::SpriteRenderer& r, ImageSet set, int count, float seconds) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
            out.push_back(PositionOf(r, set));
        }
        return out;
    }

    FakeCameraController* params_ = nullptr;
};

/// A frame just longer than one image interval of fps images a second, so that every frame
/// runs exactly one frame step of an animator.
inline float OneInterval(float fps) {
    return 1.0f / fps + 0.0005f;
}

}  // namespace zarvo::testing
