// The pages of a scene built before its renderer has started are read meanwhile: what the scene
// shows is on the renderer as it attaches, what it only asked for once FinishReadAhead is called,
// never the rest, and a damaged page file among them is told then and its picture used. Pages of
// blocks read ahead reach a renderer that does not take blocks as texels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/gfx/texture.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"
#include "support/page_file_bytes.h"

namespace platform {
namespace {

// Pages of distinct heights, so the bytes held tell which pages are in.
constexpr int kPageW = 16;
constexpr int kPageH[3] = {8, 16, 32};
constexpr int kBandRows = 8;

std::size_t PageBytes(int page) {
    return static_cast<std::size_t>(kPageW) * kPageH[page] * 4;
}

class ReadAheadTest : public testsupport::EngineTest {};

// A small offscreen renderer that keeps pages of blocks as blocks, or decodes them.
std::unique_ptr<Renderer> SmallRenderer(bool blockTextures) {
    WindowOptions window;
    window.screenWidth = window.windowWidth = 64;
    window.screenHeight = window.windowHeight = 36;
    window.vsync = false;
    window.blockTextures = blockTextures;
    return CreateRenderer(DisplayKind::Offscreen, window);
}

TEST_F(ReadAheadTest, PagesOfASceneBuiltBeforeItsRendererAreOnItAsItAttaches) {
    testsupport::FakeAssets assets("read-ahead");
    for (int page = 0; page < 3; ++page) {
        Image image;
        image.Resize(kPageW, kPageH[page]);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = 200, image.rgba[i + 3] = 255;
        assets.Page(image);
        std::vector<char> file = testsupport::PageFileBytes(image, TexelOrder::BlueFirst, kBandRows);
        // Page 1's first band: the block after the header (17 bytes), rows, one tile and two sizes.
        if (page == 1) file[17 + kPageH[1] + 1 + 2 * 4] = static_cast<char>(0xff);
        assets.PageFile(page, file);
        assets.Sprite({"Test/p" + std::to_string(page), page, 0, 0, 4, 4});
    }
    assets.WriteAtlas();
    Resources::SetAssetDir(assets.dir());
    // Shows page 0, asks for page 1 (an animator's later frame), never names page 2.
    SceneManager::Register("ReadAhead", [](Scene& scene) {
        Object& cam = scene.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        scene.CreateObject("shown").AddComponent<SpriteRenderer>().sprite = Resources::LoadSprite("Test/p0");
        Resources::LoadSprite("Test/p1");
    });
    AtlasTextures::AwaitRenderer();
    SceneManager::LoadScene("ReadAhead");
    SceneManager::ApplyPendingLoad();
    Log::TakeRecent();

    std::unique_ptr<Renderer> renderer = SmallRenderer(true);
    if (!renderer) GTEST_SKIP() << "no GL renderer";
    const std::size_t base = renderer->textureBytes();
    AtlasTextures::Attach(*renderer);
    EXPECT_EQ(renderer->textureBytes() - base, PageBytes(0));
    renderer->Render(SceneManager::ActiveScene());
    EXPECT_EQ(renderer->textureBytes() - base, PageBytes(0)) << "the frame loaded a page late";
    EXPECT_TRUE(Log::TakeRecent().empty());
    AtlasTextures::FinishReadAhead(*renderer);
    EXPECT_EQ(renderer->textureBytes() - base, PageBytes(0) + PageBytes(1));
    const auto lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("page1.pma has a damaged band; its picture is read instead"), std::string::npos)
        << lines[0];
    AtlasTextures::FinishReadAhead(*renderer);
    EXPECT_EQ(renderer->textureBytes() - base, PageBytes(0) + PageBytes(1)) << "once is enough";
    renderer.reset();
}

// How a renderer is asked to take pages of blocks.
struct BlockPath {
    const char* what;
    bool blockTextures;
};
constexpr BlockPath kBlockPaths[] = {{"blocks wanted", true}, {"texels wanted (a GL without S3TC)", false}};

TEST_F(ReadAheadTest, PagesOfBlocksReadAheadDrawTheirOwnColoursWhicheverWayTheRendererTakesThem) {
    // Red on page 0 (drawn first), blue on page 1 (asked for only): a page mixed up, or its
    // red and blue swapped, shows. Solid colours that blocks hold exactly.
    constexpr int kSide = 16;
    constexpr std::uint8_t kColour[2][3] = {{255, 0, 0}, {0, 0, 255}};
    testsupport::FakeAssets assets("read-ahead-blocks");
    for (int page = 0; page < 2; ++page) {
        Image image;
        image.Resize(kSide, kSide);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) image.rgba[i + c] = kColour[page][c];
            image.rgba[i + 3] = 255;
        }
        assets.Page(image);
        assets.PageFile(page, testsupport::BlockPageFileBytes(image, kBandRows));
        // Four world units across: 14 pixels through the camera below.
        assets.Sprite({"Test/b" + std::to_string(page), page, 0, 0, kSide, kSide, 0.5f, 0.5f, kSide / 4.0f});
    }
    assets.WriteAtlas();
    Resources::SetAssetDir(assets.dir());
    SceneManager::Register("ReadAheadBlocks", [](Scene& scene) {
        Object& cam = scene.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        Object& left = scene.CreateObject("left");
        left.transform().SetPosition({-4, 0, 0});
        left.AddComponent<SpriteRenderer>().sprite = Resources::LoadSprite("Test/b0");
        Resources::LoadSprite("Test/b1");
    });

    for (const BlockPath& path : kBlockPaths) {
        SCOPED_TRACE(path.what);
        AtlasTextures::AwaitRenderer();
        SceneManager::LoadScene("ReadAheadBlocks");
        SceneManager::ApplyPendingLoad();
        Log::TakeRecent();

        std::unique_ptr<Renderer> renderer = SmallRenderer(path.blockTextures);
        if (!renderer) GTEST_SKIP() << "no GL renderer";
        if (path.blockTextures && !renderer->takesBlocks()) {
            std::printf("this GL samples no BC3 blocks: %s is not seen here\n", path.what);
            AtlasTextures::Instance().DropReadAhead();
            continue;
        }
        const std::size_t base = renderer->textureBytes();
        const std::size_t pageBytes = static_cast<std::size_t>(kSide) * kSide * (path.blockTextures ? 1 : 4);
        AtlasTextures::Attach(*renderer);
        EXPECT_EQ(renderer->textureBytes() - base, pageBytes);
        AtlasTextures::FinishReadAhead(*renderer);
        EXPECT_EQ(renderer->textureBytes() - base, 2 * pageBytes);
        EXPECT_TRUE(Log::TakeRecent().empty());

        Object& right = SceneManager::ActiveScene().CreateObject("right");
        right.transform().SetPosition({4, 0, 0});
        right.AddComponent<SpriteRenderer>().sprite = Resources::LoadSprite("Test/b1");
        renderer->Render(SceneManager::ActiveScene());
        Image frame;
        ASSERT_TRUE(renderer->Capture(0, 0, 64, 36, frame));
        EXPECT_EQ(renderer->textureBytes() - base, 2 * pageBytes) << "a page was read again as drawn";
        // The sprites' centres: 3.6 pixels a unit either side of the middle.
        const int centres[2] = {18, 46};
        for (int page = 0; page < 2; ++page) {
            const std::uint8_t* got = frame.Pixel(centres[page], 18);
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(got[c] - kColour[page][c]), 4)
                    << "page " << page << " channel " << c << ": " << int(got[c]);
        }
        renderer.reset();
    }
}

}  // namespace
}  // namespace platform
