#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "gfx_render_fixture.h"
#include "platform/core/log.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/window.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "support/fake_assets.h"
#include "support/page_file_bytes.h"
#include "support/temp_folder.h"

namespace gfxtest {
namespace {

using platform::Object;
using platform::Scene;
using platform::Vec2;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// Three sorting orders made in the reverse of their drawing order, ties broken by depth and by
// creation, and renderers that must not show.
void BuildLayers(Scene& scene) {
    AddSprite(scene, "blue", "Test/blue", {1.5f, 0, 0}, 2, 2);
    AddSprite(scene, "green", "Test/green", {0, 0, 0}, 4, 1);
    AddSprite(scene, "red", "Test/red", {-2, 0, 0}, 6, 0);
    // Same order: the nearer (smaller z) is in front though made first.
    AddSprite(scene, "nearRed", "Test/red", {-7, 3, 0}, 1, 5);
    AddSprite(scene, "farWhite", "Test/white", {-7, 3, 1}, 1.6f, 5);
    // Same order and depth: the later made is in front.
    AddSprite(scene, "earlyGreen", "Test/green", {7, 3, 0}, 1.6f, 5);
    AddSprite(scene, "lateBlue", "Test/blue", {7, 3, 0}, 1, 5);
    AddSprite(scene, "hidden", "Test/red", {7, -3, 0}, 1.5f, 9).SetEnabled(false);
    Object& off = scene.CreateObject("offParent");
    AddSprite(scene, "underOff", "Test/red", {-7, -3, 0}, 1.5f, 9, &off);
    off.SetActive(false);
}

TEST_F(RenderTest, SortingOrderThenDepthThenCreationDecideWhatIsInFront) {
    Load(BuildLayers);
    const platform::Image frame = Draw();
    struct Case {
        const char* where;
        Vec2 world;
        Rgb expected;
    } cases[] = {
        {"red alone", {-4, 0}, kRed},
        {"green over red", {-1, 0}, kGreen},
        {"blue over green and red", {1, 0}, kBlue},
        {"blue alone beyond green", {2.3f, 0}, kBlue},
        {"red below green", {-1, -2.5f}, kRed},
        {"nothing", {5, -4}, kBlack},
        {"nearer red over farther white", {-7, 3}, kRed},
        {"farther white around it", {-7.7f, 3}, kWhite},
        {"later blue over earlier green", {7, 3}, kBlue},
        {"earlier green around it", {7.7f, 3}, kGreen},
        {"disabled renderer", {7, -3}, kBlack},
        {"inactive parent", {-7, -3}, kBlack},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(frame, c.world), c.expected)) << c.where;
}

TEST_F(RenderTest, TintRotationScalePivotAndFlipPlaceTexels) {
    Load([](Scene& scene) {
        // White tinted to half-alpha blue over red: (0.5, 0, 0.5).
        AddSprite(scene, "base", "Test/red", {-5, 0, 0}, 3, 0);
        AddSprite(scene, "tint", "Test/white", {-5, 0, 0}, 1, 1).color = {0, 0, 1, 0.5f};
        // A sprite at half alpha of its texels (glass) over green: half white, half green.
        AddSprite(scene, "base2", "Test/green", {-1, 0, 0}, 3, 0);
        AddSprite(scene, "glass", "Test/glass", {-1, 0, 0}, 1, 1);
        // Red left, blue right; flipped it reads blue left, red right.
        AddSprite(scene, "plain", "Test/halves", {3, 2, 0}, 2, 0);
        AddSprite(scene, "flipped", "Test/halves", {3, -2, 0}, 2, 0).flipX = true;
        // Rotated a quarter turn counter-clockwise, the red half points down.
        auto& turned = AddSprite(scene, "turned", "Test/halves", {7, 0, 0}, 2, 0);
        turned.transform().SetRotation(90);
        // The material's colour multiplies the renderer's tint: (1, 0.5, 1) x (0.5, 1, 1).
        auto& both = AddSprite(scene, "bothTints", "Test/white", {-5, -3.5f, 0}, 1, 0);
        both.color = {1, 0.5f, 1, 1};
        both.material().color = {0.5f, 1, 1, 1};
        // Wide scale stretches about the centre pivot.
        AddSprite(scene, "wide", "Test/white", {0, 4, 0}, 1, 0).transform().SetLocalScale({6, 0.5f, 1});
    });
    const platform::Image frame = Draw();
    struct Case {
        const char* where;
        Vec2 world;
        Rgb expected;
    } cases[] = {
        {"half blue over red", {-5, 0}, {128, 0, 128}},
        {"half white over green", {-1, 0}, {128, 255, 128}},
        {"material colour times tint", {-5, -3.5f}, {128, 128, 255}},
        {"plain left half", {2.5f, 2}, kRed},
        {"plain right half", {3.5f, 2}, kBlue},
        {"flipped left half", {2.5f, -2}, kBlue},
        {"flipped right half", {3.5f, -2}, kRed},
        {"turned top", {7, 0.5f}, kBlue},
        {"turned bottom", {7, -0.5f}, kRed},
        {"wide left end", {-2.8f, 4}, kWhite},
        {"wide right end", {2.8f, 4}, kWhite},
        {"above the wide bar", {0, 4.4f}, kBlack},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(frame, c.world), c.expected, 3)) << c.where;
}

// A sprite as wide as its page is drawn in bands; what lies behind and in front must look the
// same as if it were one quad: seen through the clear rows and the gaps of the stripes, hidden by
// the opaque rows, and covered by what is drawn later.
TEST_F(RenderTest, BackdropBandsKeepWhatIsBehindAndInFront) {
    Load([](Scene& scene) {
        AddSprite(scene, "behind", "Test/red", {0, 0, 0}, 8, -5);
        AddSprite(scene, "backdrop", "Test/backdrop", {0, 0, 0}, 1, 0);
        AddSprite(scene, "inFront", "Test/glass", {1, -2, 0}, 1, 3);
    });
    const platform::Image frame = Draw();
    // The backdrop spans x -2..2 and y -3..3; stripes from y 1 down to -1, green below -1.
    // Texel columns 0-3 are blue, 4-7 clear: a quarter unit each.
    struct Case {
        const char* where;
        Vec2 world;
        Rgb expected;
    } cases[] = {
        {"through the clear rows", {0, 2}, kRed},
        {"a blue stripe", {-1.875f, 0}, kBlue},
        {"between stripes", {-1.625f, 0}, kRed},
        {"opaque rows hide what is behind", {-1, -2}, kGreen},
        {"half white in front of the green", {1, -2}, {128, 255, 128}},
        {"beside the backdrop", {3, 0}, kRed},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(frame, c.world), c.expected, 3)) << c.where;
}

// Two copies of one backdrop side by side, as a scrolling layer is drawn: the opaque and the
// blended parts of the copies go to separate lists and each copy keeps its own parts.
TEST_F(RenderTest, TwoCopiesOfABackdropEachKeepTheirBands) {
    Load([](Scene& scene) {
        AddSprite(scene, "behind", "Test/red", {0, 0, 0}, 8, -5);
        AddSprite(scene, "left", "Test/backdrop", {-2, 0, 0}, 1, 0);
        AddSprite(scene, "right", "Test/backdrop", {2, 0, 0}, 1, 0);
    });
    const platform::Image frame = Draw();
    for (const float x : {-2.0f, 2.0f}) {
        const std::string copy = x < 0 ? "left copy: " : "right copy: ";
        EXPECT_TRUE(Near(At(frame, {x - 1, -2}), kGreen, 3)) << copy << "opaque rows";
        EXPECT_TRUE(Near(At(frame, {x, 2}), kRed, 3)) << copy << "clear rows";
        EXPECT_TRUE(Near(At(frame, {x - 1.875f, 0}), kBlue, 3)) << copy << "a stripe";
        EXPECT_TRUE(Near(At(frame, {x - 1.625f, 0}), kRed, 3)) << copy << "between stripes";
    }
}

// A sprite narrower than its page that covers much of the screen (as the title's closed iris
// does) is drawn in bands too, read from its page's tiles: it must look as one quad would, its
// own columns only, and drawn small it stays one quad.
TEST_F(RenderTest, ALargeSpriteNarrowerThanItsPageKeepsWhatIsBehindAndInFront) {
    auto build = [](float scale) {
        return [scale](Scene& scene) {
            AddSprite(scene, "behind", "Test/red", {0, 0, 0}, 16, -5);
            AddSprite(scene, "cover", "Test/cover", {0, 0, 0}, scale, 0);
            AddSprite(scene, "inFront", "Test/glass", {0.5f, -1, 0}, 1, 3);
        };
    };
    Load(build(1.5f));
    const platform::Image frame = Draw();
    const int largeQuads = renderer->lastFrame().quads;
    // At scale 1.5 the cover spans x -3..3 and y -5.25..5.25, a texel 3/32 of a unit: clear down
    // to y 3.75, stripes to 2.25 (texel columns 0-3 blue, 4-7 clear), yellow below, with the hole
    // at x 1.5..3 and y -2.25..-3.75.
    constexpr Rgb kYellow{255, 255, 0};
    struct Case {
        const char* where;
        Vec2 world;
        Rgb expected;
    } cases[] = {
        {"through the clear rows", {0, 4.5f}, kRed},
        {"a blue stripe", {-2.8f, 3}, kBlue},
        {"between stripes", {-2.45f, 3}, kRed},
        {"opaque rows hide what is behind", {-1, -1}, kYellow},
        {"through the hole in the yellow", {2.25f, -3}, kRed},
        {"the yellow beside the hole", {1, -3}, kYellow},
        {"its last rows on screen", {2.8f, -4.9f}, kYellow},
        {"half white in front of the yellow", {0.5f, -1}, {255, 255, 128}},
        {"beside it: nothing of its page's other texels", {5, 0}, kRed},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(frame, c.world), c.expected, 3)) << c.where;

    Load(build(0.5f));
    const platform::Image small = Draw();
    EXPECT_TRUE(Near(At(small, {0, -0.125f}), kYellow, 3)) << "drawn small";
    EXPECT_TRUE(Near(At(small, {0, 1.5f}), kRed, 3)) << "drawn small, its clear rows";
    EXPECT_EQ(renderer->lastFrame().quads, 3) << "drawn small it is one quad";
    EXPECT_GT(largeQuads, 3) << "drawn large its bands are quads of their own";
}

TEST_F(RenderTest, MeshFromTheAtlasIsDrawnWithItsTriangles) {
    Load([](Scene& scene) {
        const platform::Sprite* halves = platform::Resources::LoadSprite("Test/halves");
        ASSERT_NE(halves, nullptr);
        Object& o = scene.CreateObject("mesh");
        o.transform().SetLocalScale({4, 4, 1});
        auto& r = o.AddComponent<platform::MeshRenderer>();
        auto mesh = std::make_shared<platform::Mesh>();
        for (Vec2 v : halves->vertices()) mesh->vertices.push_back({v.x, v.y, 0});
        for (auto i : halves->triangles()) mesh->triangles.push_back(i);
        mesh->uv = halves->uv();
        // Only the first triangle (bottom-left, bottom-right, top-right): the top-left stays empty.
        mesh->triangles.resize(3);
        r.mesh = mesh;
        r.page = halves->page;
    });
    const platform::Image frame = Draw();
    EXPECT_TRUE(Near(At(frame, {-1.5f, -1.8f}), kRed));
    EXPECT_TRUE(Near(At(frame, {1.8f, 1.5f}), kBlue));
    EXPECT_TRUE(Near(At(frame, {-1.5f, 1.5f}), kBlack)) << "outside the one triangle";
    EXPECT_EQ(renderer->lastFrame().triangles, 1);
}

TEST_F(RenderTest, CanvasLabelIsDrawnOverTheWorld) {
    Load([](Scene& scene) {
        AddSprite(scene, "floor", "Test/blue", {0, 0, 0}, 20, 50);
        Object& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        Object& text = scene.CreateObject("Title", &canvas);
        auto& rect = text.AddComponent<platform::RectTransform>();
        rect.sizeDelta = {300, 60};
        auto& label = text.AddComponent<platform::Label>();
        label.text = "ZARVO";
        label.fontSize = 48;
        label.color = {1, 1, 0, 1};
    });
    platform::Ui::AttachRenderer(*renderer);
    platform::Ui::Layout();
    const platform::Image frame = Draw();
    platform::Ui::DetachRenderer();
    int yellow = 0, other = 0;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            const Rgb c = AtPixel(frame, x, y);
            const bool inLine = y > kScreenH / 2 - 30 && y < kScreenH / 2 + 30;
            if (c.r > 200 && c.g > 200 && c.b < 80) (inLine ? yellow : other)++;
        }
    EXPECT_GT(yellow, 200) << "the label's letters cover the middle line";
    EXPECT_EQ(other, 0) << "nothing yellow away from the label";
    EXPECT_TRUE(Near(AtPixel(frame, 5, 5), kBlue)) << "the world is still drawn under the canvas";
}

TEST_F(RenderTest, CaptureReadsARectangleThatSurvivesPng) {
    Load([](Scene& scene) {
        AddSprite(scene, "red", "Test/red", {-4, 0, 0}, 2, 0);
        AddSprite(scene, "blue", "Test/blue", {4, 0, 0}, 2, 0);
    });
    Draw();
    // The left 160 columns, bottom 90 rows: red at world (-4, -0.5) is in it, blue is not.
    platform::Image part;
    ASSERT_TRUE(renderer->Capture(0, 0, kScreenW / 2, kScreenH / 2, part));
    ASSERT_EQ(part.width, kScreenW / 2);
    ASSERT_EQ(part.height, kScreenH / 2);
    const platform::Vec3 red = platform::Camera::main()->WorldToScreenPoint({-4, -0.5f, 0});
    EXPECT_TRUE(Near(AtPixel(part, static_cast<int>(red.x), static_cast<int>(red.y)), kRed));
    EXPECT_EQ(part.Pixel(0, 0)[3], 255) << "captures are opaque";

    testsupport::TempFolder folder("gfx-capture");
    const std::string path = (folder / "capture.png").string();
    ASSERT_TRUE(platform::SavePng(part, path));
    platform::Image back;
    ASSERT_TRUE(platform::LoadImageFile(path, back));
    EXPECT_EQ(back.width, part.width);
    EXPECT_EQ(back.height, part.height);
    EXPECT_EQ(back.rgba, part.rgba);

    platform::Image none;
    EXPECT_FALSE(renderer->Capture(kScreenW, 0, 10, 10, none)) << "a rectangle off the screen reads nothing";
}

TEST_F(RenderTest, ObjectsMovedByStepsAreDrawnBetweenTheLastTwo) {
    Scene& scene = Load([](Scene& s) { AddSprite(s, "mover", "Test/red", {0, 0, 0}, 1, 0); });
    Object* mover = scene.Find("mover");
    platform::MotionSmoothing::RecordStep(scene);
    mover->transform().SetPosition({1, 0, 0});
    platform::MotionSmoothing::RecordStep(scene);
    // A quarter into the next step the sprite is drawn at x 0.25 (a 1-unit sprite: 0.75 .. -0.25).
    platform::MotionSmoothing::SetBlend(0.25f);
    platform::Image frame = Draw();
    EXPECT_TRUE(Near(At(frame, {-0.2f, 0}), kRed));
    EXPECT_TRUE(Near(At(frame, {0.85f, 0}), kBlack));
    EXPECT_EQ(mover->transform().position().x, 1) << "logic still sees the stepped position";
    platform::MotionSmoothing::SetBlend(1);
    frame = Draw();
    EXPECT_TRUE(Near(At(frame, {-0.2f, 0}), kBlack));
    EXPECT_TRUE(Near(At(frame, {1.4f, 0}), kRed));
}

// A renderer of its own beside the shared one, on the screen's size, drawing the test atlas.
std::unique_ptr<platform::Renderer> SecondRenderer() {
    platform::WindowOptions options;
    options.screenWidth = kScreenW;
    options.screenHeight = kScreenH;
    options.vsync = false;
    auto own = platform::CreateRenderer(TestDisplay(), options);
    if (own) platform::AtlasTextures::Attach(*own);
    return own;
}

// A label's texture changes between frames; the next frame must still bind its own textures.
// A second renderer alive at the same time must not draw into the first one's context.
TEST_F(RenderTest, TextureUploadsBetweenFramesDoNotLeakIntoTheNextFrame) {
    Load([](Scene& scene) { AddSprite(scene, "red", "Test/red", {0, 0, 0}, 2, 0); });
    auto own = SecondRenderer();
    ASSERT_NE(own, nullptr);
    platform::Image magenta;
    magenta.Resize(4, 4);
    for (std::size_t i = 0; i < magenta.rgba.size(); i += 4)
        magenta.rgba[i] = 255, magenta.rgba[i + 2] = 255, magenta.rgba[i + 3] = 255;
    const platform::TextureId text = own->CreateTexture(magenta);
    const platform::Sprite* red = platform::Resources::LoadSprite("Test/red");
    // The canvas ends on the atlas page, so the page is what stays bound after the frame.
    own->AddCanvasPass([&](platform::Renderer& r, Scene&) {
        r.DrawQuad(text, platform::ScreenRect{0, 0, 20, 20}, {}, {1, 1, 1, 1});
        r.DrawQuad(r.SpriteTexture(*red), platform::ScreenRect{300, 160, 20, 20},
                   platform::Renderer::SpriteUv(*red), {1, 1, 1, 1});
    });
    Scene& scene = platform::SceneManager::ActiveScene();
    own->Render(scene);
    own->UpdateTexture(text, magenta);
    // The shared renderer draws in between: its context must not take the other's draws.
    renderer->Render(scene);
    own->Render(scene);
    platform::Image frame;
    ASSERT_TRUE(own->Capture(0, 0, kScreenW, kScreenH, frame));
    EXPECT_TRUE(Near(At(frame, {0, 0}), kRed)) << "the world sprite keeps its page";
    EXPECT_TRUE(Near(AtPixel(frame, 10, 10), {255, 0, 255})) << "the text quad keeps its texture";
    frame = Draw();
    EXPECT_TRUE(Near(At(frame, {0, 0}), kRed)) << "the shared renderer still draws into its own frame";
    EXPECT_TRUE(Near(AtPixel(frame, 10, 10), kBlack)) << "and without the other renderer's canvas";
}

// A glyph page's one channel is white at that cover times the quad's colour, over what lies
// under it; a rectangle of it replaced later shows the new cover.
TEST_F(RenderTest, ACoverTextureIsWhiteAtItsCoverTimesTheQuadsColour) {
    Load([](Scene& scene) { AddSprite(scene, "floor", "Test/blue", {0, 0, 0}, 20, 0); });
    auto own = SecondRenderer();
    ASSERT_NE(own, nullptr);
    // Three bands across: full cover, half, none.
    platform::CoverageImage cover;
    cover.Resize(60, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) cover.At(x, y) = x < 20 ? 255 : 128;
    const std::size_t before = own->textureBytes();
    platform::TextureId page = own->CreateCoverageTexture(cover);
    EXPECT_EQ(own->textureBytes() - before, 60u * 20u) << "one byte a texel";
    own->AddCanvasPass([&](platform::Renderer& r, Scene&) {
        r.DrawQuad(page, platform::ScreenRect{100, 80, 60, 20}, {}, {1, 0.5f, 0, 1});
    });
    Scene& scene = platform::SceneManager::ActiveScene();
    own->Render(scene);
    platform::Image frame;
    ASSERT_TRUE(own->Capture(0, 0, kScreenW, kScreenH, frame));
    const Rgb orange{255, 128, 0};
    const Rgb half{static_cast<int>((orange.r + kBlue.r) / 2.0f + 0.5f),
                   static_cast<int>((orange.g + kBlue.g) / 2.0f + 0.5f),
                   static_cast<int>((orange.b + kBlue.b) / 2.0f + 0.5f)};
    EXPECT_TRUE(Near(AtPixel(frame, 110, 90), orange, 2)) << "full cover";
    EXPECT_TRUE(Near(AtPixel(frame, 130, 90), half, 3)) << "half cover";
    EXPECT_TRUE(Near(AtPixel(frame, 150, 90), kBlue, 2)) << "no cover";
    platform::CoverageImage full;
    full.Resize(20, 20);
    std::fill(full.texels.begin(), full.texels.end(), std::uint8_t{255});
    own->UpdateTextureRect(page, 40, 0, full);
    own->Render(scene);
    ASSERT_TRUE(own->Capture(0, 0, kScreenW, kScreenH, frame));
    EXPECT_TRUE(Near(AtPixel(frame, 150, 90), orange, 2)) << "the replaced rectangle";
    EXPECT_TRUE(Near(AtPixel(frame, 130, 90), half, 3)) << "and beside it as it was";

    // Offered as the spare for a colour page, its one-byte storage is not taken: the page (drawn
    // where the cover was) shows its colour.
    platform::TextureShape shape;
    shape.width = 60;
    shape.height = 20;
    const std::size_t withCover = own->textureBytes();
    page = own->BeginTextureIn(page, shape);
    EXPECT_EQ(own->textureBytes() - (withCover - 60u * 20u), 60u * 20u * 4u)
        << "the cover's byte a texel let go, the colour page's four in storage of its own";
    std::vector<std::uint8_t> magenta(60 * 20 * 4, 0);
    for (std::size_t i = 0; i < magenta.size(); i += 4) magenta[i] = magenta[i + 2] = magenta[i + 3] = 255;
    own->UploadTextureRows(page, 0, 20, magenta.data());
    own->Render(scene);
    ASSERT_TRUE(own->Capture(0, 0, kScreenW, kScreenH, frame));
    EXPECT_TRUE(Near(AtPixel(frame, 130, 90), {255, 0, 0}, 2)) << "magenta times the quad's orange";
}

// A window twice as wide as the screen's shape shows the screen centred with bars at the sides;
// the mouse maps back onto the logical screen, and the bars lie outside it.
TEST_F(RenderTest, WindowLetterboxMapsTheMouseOntoTheScreen) {
    if (TestDisplay() != platform::DisplayKind::Window) GTEST_SKIP() << "needs a desktop window (xvfb-run)";
    platform::WindowOptions options;
    options.screenWidth = kScreenW;
    options.screenHeight = kScreenH;
    options.windowWidth = 2 * kScreenW;
    options.windowHeight = kScreenH;
    options.vsync = false;
    auto wide = platform::CreateRenderer(platform::DisplayKind::Window, options);
    ASSERT_NE(wide, nullptr);
    platform::AtlasTextures::Attach(*wide);
    platform::Window* w = wide->window();
    ASSERT_NE(w, nullptr);
    const platform::ScreenRect box = w->Letterbox();
    EXPECT_FLOAT_EQ(box.x, kScreenW / 2.0f);
    EXPECT_FLOAT_EQ(box.width, kScreenW);
    EXPECT_FLOAT_EQ(box.height, kScreenH);
    struct Case {
        Vec2 window;  // points from the window's top-left
        Vec2 screen;  // pixels from the screen's bottom-left
    } cases[] = {
        {{kScreenW / 2.0f, kScreenH}, {0, 0}},
        {{kScreenW * 1.5f, 0}, {kScreenW, kScreenH}},
        {{kScreenW, kScreenH / 2.0f}, {kScreenW / 2.0f, kScreenH / 2.0f}},
        {{10, 10}, {10 - kScreenW / 2.0f, kScreenH - 10}},  // on the left bar
    };
    for (const Case& c : cases) {
        const Vec2 s = w->WindowToScreen(c.window.x, c.window.y);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.window.x << ", " << c.window.y;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.window.x << ", " << c.window.y;
    }
    // A capture still reads the logical screen, whatever the window's size.
    Load([](Scene& scene) { AddSprite(scene, "red", "Test/red", {0, 0, 0}, 2, 0); });
    wide->Render(platform::SceneManager::ActiveScene());
    wide->Present();
    platform::Image frame;
    ASSERT_TRUE(wide->Capture(0, 0, kScreenW, kScreenH, frame));
    EXPECT_EQ(frame.width, kScreenW);
    EXPECT_TRUE(Near(At(frame, {0, 0}), kRed));
}

// A window of the logical size is drawn into straight; its frame reads the same before the
// present and after it (when it is drawn again for the read).
TEST_F(RenderTest, AWindowFrameReadsTheSameBeforeAndAfterItsPresent) {
    Load([](Scene& scene) {
        AddSprite(scene, "red", "Test/red", {-2, 0, 0}, 2, 0);
        AddSprite(scene, "glass", "Test/glass", {2, 0, 0}, 2, 1);
    });
    renderer->Render(platform::SceneManager::ActiveScene());
    platform::Image before, after;
    ASSERT_TRUE(renderer->Capture(0, 0, kScreenW, kScreenH, before));
    const int drawCalls = renderer->lastFrame().drawCalls;
    renderer->Present();
    ASSERT_TRUE(renderer->Capture(0, 0, kScreenW, kScreenH, after));
    EXPECT_EQ(before.rgba, after.rgba);
    EXPECT_TRUE(Near(At(after, {-2, 0}), kRed));
    EXPECT_EQ(renderer->lastFrame().drawCalls, drawCalls) << "a read is not a frame";
}

// An opaque picture drawn unscaled onto whole pixels at the back of the frame (which a window
// copies instead of shading), in two side-by-side copies, with a half-transparent sprite over one
// of them and a tinted one above; the window reads the same before and after its present.
TEST_F(RenderTest, OpaquePicturesOnWholePixelsKeepWhatIsInFront) {
    Load([](Scene& scene) {
        AddSprite(scene, "left", "Test/wall", {-2.5f, 0, 0}, 1, 0);
        AddSprite(scene, "right", "Test/wall", {2.5f, 0, 0}, 1, 0);
        AddSprite(scene, "tinted", "Test/wall", {-2.5f, 3, 0}, 1, 0).color = {0.5f, 0.5f, 0.5f, 1};
        AddSprite(scene, "glass", "Test/glass", {2.5f, 0, 0}, 1, 1);
    });
    renderer->Render(platform::SceneManager::ActiveScene());
    platform::Image before, after;
    ASSERT_TRUE(renderer->Capture(0, 0, kScreenW, kScreenH, before));
    renderer->Present();
    ASSERT_TRUE(renderer->Capture(0, 0, kScreenW, kScreenH, after));
    EXPECT_EQ(before.rgba, after.rgba);
    struct Case {
        Vec2 world;
        Rgb expected;
        const char* where;
    } cases[] = {
        {{-3, 0}, kRed, "the left copy's red half"},
        {{-1, 0.95f}, kBlue, "its blue half, to the top row"},
        {{-4.45f, -0.95f}, kRed, "its bottom-left texel"},
        {{0, 0}, kBlack, "between the copies"},
        {{-4.6f, 0}, kBlack, "left of it"},
        {{3, 1.5f}, kBlack, "above the right copy"},
        {{-3, 3}, {128, 0, 0}, "a tinted copy keeps its tint"},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(after, c.world), c.expected, 3)) << c.where;
    // The glass lies over the right copy's left (red) half, and lets some of it through.
    const Rgb glass = At(after, {2.2f, 0});
    EXPECT_GT(glass.r, 40) << "the red under the glass shows";
    EXPECT_FALSE(Near(glass, kRed, 10)) << "and is tinted by it";
    EXPECT_TRUE(Near(At(after, {3.5f, 0}), kBlue, 3)) << "the right copy's blue half";
}

TEST(NullRendererTest, RunsPassesButReadsNothing) {
    auto renderer = platform::CreateRenderer(platform::DisplayKind::None, {});
    ASSERT_NE(renderer, nullptr);
    int world = 0, canvas = 0;
    renderer->AddWorldPass([&](platform::Renderer&, Scene&) { ++world; });
    renderer->AddCanvasPass([&](platform::Renderer& r, Scene&) {
        ++canvas;
        r.DrawQuad(0, platform::ScreenRect{0, 0, 10, 10}, {}, {});
    });
    Scene scene("null");
    renderer->Render(scene);
    EXPECT_EQ(world, 1);
    EXPECT_EQ(canvas, 1);
    EXPECT_EQ(renderer->lastFrame().quads, 1);
    platform::Image image;
    EXPECT_FALSE(renderer->Capture(0, 0, 10, 10, image));
    EXPECT_FALSE(renderer->drawsPixels());
}

// The sprites' rectangles are measured on the page the manifest describes: a page picture of
// another size is refused with an error instead of drawing the wrong parts of it.
TEST_F(RenderTest, APagePictureOfAnotherSizeThanItsManifestSaysIsNotDrawn) {
    platform::Renderer* r = SharedRenderer();
    if (!r) GTEST_SKIP() << "no GL renderer";
    testsupport::FakeAssets assets("page-sizes");
    platform::Image right, wrong;
    right.Resize(32, 32);
    wrong.Resize(32, 16);
    assets.Page(right);
    const int mismatched = assets.Page(right);
    assets.WriteAtlas();
    // The second page's file is replaced by a picture half as high as the manifest says.
    ASSERT_TRUE(platform::SavePng(wrong, assets.dir() + "/atlas/page1.png"));
    platform::Atlas::Load(assets.dir());
    platform::Log::TakeRecent();
    auto& pages = platform::AtlasTextures::Instance();
    EXPECT_NE(pages.PageTexture(*r, 0), 0u);
    EXPECT_EQ(pages.PageTexture(*r, mismatched), 0u);
    const auto lines = platform::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is 32x16 pixels, but the manifest says 32x32"), std::string::npos) << lines[0];
    platform::Atlas::Load(TestAssetDir());
}

// A page read from its page file, band by band, in the renderer's texel order whichever order
// the file holds, shows what its picture shows. A damaged page file is refused with a line that
// names it, and its picture is drawn instead.
TEST_F(RenderTest, APageFileShowsWhatItsPictureShowsAndADamagedOneFallsBackToIt) {
    // Red left, blue right, a half-covered green band at the foot: 3 bands of 16 rows, the last short.
    platform::Image picture;
    picture.Resize(32, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = picture.Pixel(x, y);
            if (y >= 34)
                p[1] = 200, p[3] = 128;
            else
                p[x < 16 ? 0 : 2] = 230, p[3] = 255;
        }
    struct Case {
        const char* what;
        std::vector<char> file;  // empty: the page has its picture only
        const char* logged;      // what the log says of the file, or nullptr
    };
    const auto blueFirst = testsupport::PageFileBytes(picture, platform::TexelOrder::BlueFirst, 16);
    auto damaged = blueFirst;
    damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x5a);
    const std::vector<Case> cases = {
        {"the picture alone", {}, nullptr},
        {"blue first", blueFirst, nullptr},
        {"red first", testsupport::PageFileBytes(picture, platform::TexelOrder::RedFirst, 16), nullptr},
        {"a band damaged", damaged, "has a damaged band; its picture is read instead"},
        {"cut short", std::vector<char>(blueFirst.begin(), blueFirst.end() - 3),
         "is cut short; its picture is read instead"},
    };
    std::vector<platform::Image> frames;
    for (const Case& c : cases) {
        testsupport::FakeAssets assets("page-file");
        assets.Page(picture);
        if (!c.file.empty()) assets.PageFile(0, c.file);
        assets.Sprite({"Test/page", 0, 0, 0, 32, 40, 0.5f, 0.5f, static_cast<float>(kWallPpu)});
        assets.WriteAtlas();
        platform::Resources::SetAssetDir(assets.dir());
        platform::Log::TakeRecent();
        Load([](Scene& scene) { AddSprite(scene, "page", "Test/page", {0, 0, 0}, 1, 0); });
        const auto lines = platform::Log::TakeRecent();
        frames.push_back(Draw());
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_NE(lines[0].find("atlas page 0: " + assets.dir() + "/atlas/page0.pma " + c.logged),
                      std::string::npos)
                << c.what << ": " << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
        }
        EXPECT_TRUE(Near(At(frames.back(), {-0.4f, 0.3f}), {230, 0, 0})) << c.what;
        EXPECT_TRUE(Near(At(frames.back(), {0.4f, 0.3f}), {0, 0, 230})) << c.what;
        EXPECT_EQ(frames.back().rgba, frames.front().rgba) << c.what << " draws another picture";
    }
    platform::Resources::SetAssetDir(TestAssetDir());
    platform::Atlas::Load(TestAssetDir());
}

}  // namespace
}  // namespace gfxtest
