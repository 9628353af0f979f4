#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/null_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using platform::DrawKind;
using platform::NullRenderer;
using platform::Object;
using platform::Scene;
using platform::SceneManager;
using platform::SpriteRenderer;

// The drawing order is the renderer's business, not GL's: these run on the null renderer.
class DrawListTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite_.page = 0;
        sprite_.w = sprite_.h = 100;
    }

    Scene& Load(const std::function<void(Scene&)>& build, bool camera = true) {
        return LoadScene([build, camera](Scene& scene) {
            if (camera) {
                Object& cam = scene.CreateObject("Main Camera");
                cam.tag = "MainCamera";
                cam.transform().SetPosition({0, 0, -10});
                cam.AddComponent<platform::Camera>();
            }
            build(scene);
        });
    }

    SpriteRenderer& AddSprite(Scene& scene, const std::string& name, int order, float z) {
        Object& o = scene.CreateObject(name);
        o.transform().SetPosition({0, 0, z});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = &sprite_;
        r.sortingOrder = order;
        return r;
    }

    // The names of what the last frame drew in the world band, in order; world quads show as
    // "quad<sortingOrder>".
    static std::vector<std::string> WorldOrder(const NullRenderer& r) {
        std::vector<std::string> out;
        for (const auto& item : r.lastDrawList().world()) {
            switch (item.kind) {
                case DrawKind::Sprite:
                    out.push_back(item.sprite->object().name);
                    break;
                case DrawKind::Mesh:
                    out.push_back(item.mesh->object().name);
                    break;
                case DrawKind::Quad:
                    out.push_back("quad" + std::to_string(item.sortingOrder));
                    break;
            }
        }
        return out;
    }

    platform::Sprite sprite_;
};

TEST_F(DrawListTest, WorldSpritesGoBySortingOrderThenDepthThenCreation) {
    struct Sprite {
        const char* name;
        int sortingOrder;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Sprite> made;  // in creation order
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        // Inputs: different sorting orders. Expected: lower orders first, whatever the creation.
        {"sorting order", {{"front", 5, 0}, {"back", -3, 0}, {"middle", 0, 0}}, {"back", "middle", "front"}},
        // Inputs: one sorting order, different depths. Expected: greater z (farther) first.
        {"depth", {{"near", 0, -1}, {"far", 0, 4}, {"mid", 0, 1}}, {"far", "mid", "near"}},
        // Inputs: same order and depth. Expected: creation order.
        {"creation", {{"a", 2, 0}, {"b", 2, 0}, {"c", 2, 0}}, {"a", "b", "c"}},
        // Inputs: sorting order beats depth, depth beats creation.
        {"keys in turn",
         {{"late far", 1, 3}, {"early near", 1, -3}, {"low near", 0, -9}, {"high far", 2, 9}},
         {"low near", "late far", "early near", "high far"}},
    };
    for (const Case& c : cases) {
        Load([&](Scene& scene) {
            for (const Sprite& s : c.made) AddSprite(scene, s.name, s.sortingOrder, s.z);
        });
        NullRenderer renderer;
        renderer.Render(SceneManager::ActiveScene());
        EXPECT_EQ(WorldOrder(renderer), c.drawn) << c.what;
    }
}

// Renderers that show nothing this frame are not in the list.
TEST_F(DrawListTest, LeavesOutWhatShowsNothing) {
    std::unique_ptr<platform::Template> tmpl;
    Scene& scene = Load([&](Scene& s) {
        AddSprite(s, "shown", 0, 0);
        AddSprite(s, "disabled", 0, 0).SetEnabled(false);
        AddSprite(s, "no sprite", 0, 0).sprite = nullptr;
        Object& parent = s.CreateObject("inactive parent");
        parent.SetActive(false);
        Object& child = s.CreateObject("child of inactive", &parent);
        child.AddComponent<SpriteRenderer>().sprite = &sprite_;
        AddSprite(s, "destroyed", 0, 0);
        Object& meshObject = s.CreateObject("empty mesh");
        meshObject.AddComponent<platform::MeshRenderer>().mesh = std::make_shared<platform::Mesh>();
    });
    // A template's renderers are never drawn.
    tmpl = std::make_unique<platform::Template>("template");
    tmpl->root().AddComponent<SpriteRenderer>().sprite = &sprite_;
    // A destroy asked for during the frame takes effect after its drawing.
    platform::Destroy(*scene.Find("destroyed"));
    NullRenderer renderer;
    renderer.Render(scene);
    EXPECT_EQ(WorldOrder(renderer), (std::vector<std::string>{"shown", "destroyed"}));
    platform::Lifecycle::FinishFrame();
    renderer.Render(scene);
    EXPECT_EQ(WorldOrder(renderer), std::vector<std::string>{"shown"});

    // A destroyed renderer leaves the list of candidates too.
    const std::size_t before = platform::DrawList::registeredCount();
    Object* shown = scene.Find("shown");
    shown->RemoveComponent(*shown->GetComponent<SpriteRenderer>());
    EXPECT_EQ(platform::DrawList::registeredCount(), before - 1);
    renderer.Render(scene);
    EXPECT_TRUE(WorldOrder(renderer).empty());
}

// World quads of the passes (world labels) sort with the sprites; screen quads follow in call order.
TEST_F(DrawListTest, PassQuadsJoinTheirBands) {
    Scene& scene = Load([&](Scene& s) {
        AddSprite(s, "back", -1, 0);
        AddSprite(s, "front", 1, 0);
    });
    NullRenderer renderer;
    const platform::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer.AddWorldPass([&](platform::Renderer& r, Scene&) {
        r.DrawWorldQuad(0, corners, {}, {}, 2, 0, 1);
        r.DrawWorldQuad(0, corners, {}, {}, 0, 0, 1);
    });
    renderer.AddCanvasPass([&](platform::Renderer& r, Scene&) {
        r.DrawQuad(7, platform::ScreenRect{0, 0, 5, 5}, {}, {});
        r.DrawQuad(3, platform::ScreenRect{0, 0, 5, 5}, {}, {});
    });
    renderer.Render(scene);
    EXPECT_EQ(WorldOrder(renderer), (std::vector<std::string>{"back", "quad0", "front", "quad2"}));
    const auto& screen = renderer.lastDrawList().screen();
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0].texture, 7u);
    EXPECT_EQ(screen[1].texture, 3u);
    EXPECT_EQ(renderer.lastFrame().quads, 6);

    // A quad drawn outside its pass is refused.
    renderer.DrawQuad(0, platform::ScreenRect{0, 0, 1, 1}, {}, {});
    EXPECT_EQ(renderer.lastDrawList().screen().size(), 2u);
}

// Without a main camera the world band is empty, but the passes still run and the canvas draws.
TEST_F(DrawListTest, NoCameraDrawsOnlyTheCanvas) {
    Scene& scene = Load([&](Scene& s) { AddSprite(s, "sprite", 0, 0); }, false);
    NullRenderer renderer;
    int worldPasses = 0;
    const platform::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer.AddWorldPass([&](platform::Renderer& r, Scene&) {
        ++worldPasses;
        r.DrawWorldQuad(0, corners, {}, {}, 0, 0, 1);
    });
    renderer.AddCanvasPass(
        [](platform::Renderer& r, Scene&) { r.DrawQuad(0, platform::ScreenRect{}, {}, {}); });
    renderer.Render(scene);
    EXPECT_EQ(worldPasses, 1);
    EXPECT_TRUE(renderer.lastDrawList().world().empty());
    EXPECT_EQ(renderer.lastDrawList().screen().size(), 1u);
}

}  // namespace
