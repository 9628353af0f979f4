#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/gfx/null_renderer.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/label.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_image.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiRenderTest : public uitest::UiTest {
protected:
    void TearDown() override {
        Ui::DetachRenderer();
        UiTest::TearDown();
    }
    Label& MakeLabel(const std::string& text, float x, float y) {
        Object& o = Widget("label " + text, x, y, 400, 100);
        auto& l = o.AddComponent<Label>();
        l.text = text;
        l.fontSize = 60;
        return l;
    }
};

std::unique_ptr<Renderer> OffscreenRenderer() {
    WindowOptions options;
    options.screenWidth = 1920;
    options.screenHeight = 1080;
    options.vsync = false;
    return CreateRenderer(DisplayKind::Offscreen, options);
}

// Draws nothing, like the null renderer, but asks for text as a renderer that draws pixels
// does, and counts what it is given to upload.
class UploadCounter : public NullRenderer {
public:
    bool drawsPixels() const override { return true; }
    TextureId CreateCoverageTexture(const CoverageImage& image) override {
        ++created;
        const TextureId id = NullRenderer::CreateCoverageTexture(image);
        held[id] = image;
        return id;
    }
    void UpdateTextureRect(TextureId texture, int x, int y, const CoverageImage& image) override {
        ++updated;
        texels += image.width * image.height;
        CoverageImage& t = held[texture];
        ASSERT_LE(x + image.width, t.width);
        ASSERT_LE(y + image.height, t.height);
        for (int row = 0; row < image.height; ++row)
            std::copy_n(image.texels.data() + static_cast<std::size_t>(row) * image.width, image.width,
                        &t.At(x, y + row));
    }
    int created = 0, updated = 0;
    long texels = 0;
    // What each texture holds, as uploaded.
    std::map<TextureId, CoverageImage> held;
};

// Labels draw their glyphs from shared atlas pages: one texture for every label of the screen,
// uploaded again only in a frame that brought new glyphs, once however many labels changed.
TEST_F(UiRenderTest, LabelsShareAtlasPagesUploadedOnlyWhenNewGlyphsJoin) {
    UploadCounter renderer;
    Ui::AttachRenderer(renderer);
    struct Detach {
        ~Detach() { Ui::DetachRenderer(); }
    } detach;
    Label& a = MakeLabel("N100", 100, 100);
    Label& b = MakeLabel("GO!", 100, 300);
    renderer.Render(scene());
    EXPECT_EQ(renderer.created, 1);
    EXPECT_EQ(renderer.lastDrawList().screen().size(), 7u);  // one quad a glyph
    const std::size_t page = renderer.textureBytes();
    EXPECT_GT(page, 0u);
    ASSERT_EQ(renderer.held.size(), 1u);
    const CoverageImage& texture = renderer.held.begin()->second;
    const CoverageImage& atlasPage = GlyphCache::Atlas().pixels(0);
    // One byte a texel.
    EXPECT_EQ(page, static_cast<std::size_t>(atlasPage.width) * atlasPage.height);

    struct Step {
        const char* what;
        const char* a;
        const char* b;
        int uploads;
    };
    const Step steps[] = {
        {"nothing changes", "N100", "GO!", 0},
        {"digits already drawn", "N010", "GO!", 0},
        {"new digits in both labels", "N234", "GO!!2", 1},
        {"back to known glyphs", "N432", "O!", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        a.text = s.a;
        b.text = s.b;
        const int before = renderer.updated;
        const long texels = renderer.texels;
        renderer.Render(scene());
        EXPECT_EQ(renderer.updated - before, s.uploads);
        EXPECT_EQ(renderer.created, 1);
        EXPECT_EQ(renderer.textureBytes(), page);
        // Only the new glyphs' texels go up, and the texture holds the page as it is.
        EXPECT_LT(renderer.texels - texels, atlasPage.width * atlasPage.height / 8);
        EXPECT_TRUE(texture.texels == atlasPage.texels);
    }
    a.object().SetActive(false);
    renderer.Render(scene());
    EXPECT_EQ(renderer.lastDrawList().screen().size(), 2u);
    Ui::DetachRenderer();
    EXPECT_EQ(renderer.textureBytes(), 0u);
}

// A renderer that draws no pixels needs no text: labels are neither laid out, rasterised nor
// uploaded, while pictures still take their place in the canvas band.
TEST_F(UiRenderTest, TheNullRendererSkipsText) {
    NullRenderer renderer;
    Ui::AttachRenderer(renderer);
    MakeLabel("N100", 100, 100);
    Widget("red", 100, 300, 50, 50).AddComponent<UiImage>();
    const long layouts = TextCache::layouts(), glyphs = GlyphCache::rasterisations();
    renderer.Render(scene());
    EXPECT_EQ(TextCache::layouts(), layouts);
    EXPECT_EQ(GlyphCache::rasterisations(), glyphs);
    EXPECT_EQ(renderer.textureBytes(), 0u);
    EXPECT_EQ(renderer.lastFrame().quads, 1);
}

// Through the offscreen GL renderer: pictures land where their rectangles say, with their
// canvas group's alpha, and text shows its colour.
TEST_F(UiRenderTest, WidgetsAreDrawnAtTheirScreenRectanglesWithGroupAlpha) {
    auto renderer = OffscreenRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen GL here";
    Ui::AttachRenderer(*renderer);
    // Let go of the renderer's textures before it is freed, on every way out of the test.
    struct Detach {
        ~Detach() { Ui::DetachRenderer(); }
    } detach;

    Object& red = Widget("red", 100, 100, 200, 100);
    red.AddComponent<UiImage>().color = {1, 0, 0, 1};
    Object& panel = Widget("panel", 600, 100, 200, 100);
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.AddComponent<UiImage>().color = {0, 1, 0, 1};
    Label& label = MakeLabel("IIIII", 1000, 500);
    label.fontSize = 120;
    label.color = {1, 1, 0, 1};

    renderer->Render(scene());
    Image shot;
    ASSERT_TRUE(renderer->Capture(0, 0, 1920, 1080, shot));
    // Capture rows run from the top; screen y from the bottom.
    auto at = [&](int x, int y) { return shot.Pixel(x, 1080 - 1 - y); };
    const std::uint8_t* inRed = at(200, 150);
    EXPECT_GT(inRed[0], 240);
    EXPECT_LT(inRed[1], 15);
    const std::uint8_t* outside = at(200, 250);
    EXPECT_LT(outside[0], 15);
    const std::uint8_t* half = at(700, 150);
    EXPECT_NEAR(half[1], 128, 12);
    EXPECT_LT(half[0], 15);

    int yellow = 0;
    for (int y = 500; y < 600; ++y)
        for (int x = 1000; x < 1400; ++x) {
            const std::uint8_t* p = at(x, y);
            if (p[0] > 230 && p[1] > 230 && p[2] < 30) ++yellow;
        }
    EXPECT_GT(yellow, 500);
}

// Glyphs that join a page after its texture was made are drawn exactly as if they had been on
// the page from the start.
TEST_F(UiRenderTest, GlyphsUploadedLaterDrawAsThoseUploadedFirst) {
    auto renderer = OffscreenRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen GL here";
    struct Detach {
        ~Detach() { Ui::DetachRenderer(); }
    } detach;
    Label& label = MakeLabel("IIIII", 1000, 500);
    label.fontSize = 120;
    label.outlineWidth = 0.3f;
    label.color = {1, 1, 0, 1};
    auto shoot = [&](Image& shot) {
        renderer->Render(scene());
        ASSERT_TRUE(renderer->Capture(900, 400, 700, 300, shot));
    };
    Ui::AttachRenderer(*renderer);
    Image first, later, fresh;
    shoot(first);
    label.text = "HOHOH";
    shoot(later);
    // From scratch: a new atlas and texture with the same glyphs.
    Ui::DetachRenderer();
    GlyphCache::Shutdown();
    Ui::AttachRenderer(*renderer);
    shoot(fresh);
    EXPECT_FALSE(first.rgba == later.rgba);
    int yellow = 0;
    for (int i = 0; i < 700 * 300; ++i)
        if (later.rgba[i * 4] > 230 && later.rgba[i * 4 + 1] > 230 && later.rgba[i * 4 + 2] < 30) ++yellow;
    EXPECT_GT(yellow, 2000);
    EXPECT_TRUE(later.rgba == fresh.rgba);
}

}  // namespace
}  // namespace platform
