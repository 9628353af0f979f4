#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiLabelTest : public uitest::UiTest {
protected:
    Label& MakeLabel(const std::string& text) {
        Object& o = Widget("points", 100, 100, 600, 120);
        auto& l = o.AddComponent<Label>();
        l.text = text;
        l.fontSize = 48;
        return l;
    }
    // Draws the canvas once, the way the renderer's canvas pass asks for it.
    static void Draw() { (void)Ui::Quads(); }
};

TEST_F(UiLabelTest, ALabelIsRasterisedAgainOnlyWhenWhatItShowsChanges) {
    Label& label = MakeLabel("N300");
    long start = TextCache::rasterisations();
    // Presses look at rectangles only.
    Ui::IsPointerOverUi({400, 160});
    EXPECT_EQ(TextCache::rasterisations(), start);
    Draw();
    EXPECT_EQ(TextCache::rasterisations(), start + 1);

    // Frames that change nothing, or only the alpha (fades), reuse the picture.
    Draw();
    label.color.a = 0.25f;
    Draw();
    EXPECT_EQ(TextCache::rasterisations(), start + 1);

    struct Change {
        const char* what;
        void (*apply)(Label&);
    };
    const Change changes[] = {
        {"text", [](Label& l) { l.text = "N600"; }},
        {"font size", [](Label& l) { l.fontSize = 60; }},
        {"outline width", [](Label& l) { l.outlineWidth = 0.2f; }},
        {"colour", [](Label& l) { l.color.g = 0.5f; }},
        {"outline colour", [](Label& l) { l.outlineColor.r = 1; }},
        {"alignment", [](Label& l) { l.alignment = TextAlignment::Left; }},
    };
    long expected = start + 1;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(label);
        Draw();
        Draw();
        EXPECT_EQ(TextCache::rasterisations(), ++expected);
    }
}

TEST_F(UiLabelTest, ACopiedLabelSharesThePictureUntilOneChanges) {
    Label& label = MakeLabel("GO!");
    const TextImage* first = label.image();
    ASSERT_NE(first, nullptr);
    Object& copy = Instantiate(label.object(), canvas);
    long before = TextCache::rasterisations();
    EXPECT_EQ(copy.GetComponent<Label>()->image(), first);
    copy.GetComponent<Label>()->text = "1";
    EXPECT_NE(copy.GetComponent<Label>()->image(), first);
    EXPECT_EQ(label.image(), first);
    EXPECT_EQ(TextCache::rasterisations(), before + 1);
}

TEST_F(UiLabelTest, ThePictureShowsTheTextInItsColourOverItsOutline) {
    Label& label = MakeLabel("IIII");
    label.fontSize = 80;
    label.color = {1, 0, 0, 1};
    const TextImage* plain = label.image();
    ASSERT_NE(plain, nullptr);
    int plainW = plain->pixels.width, plainH = plain->pixels.height;
    EXPECT_GT(plainW, 0);
    EXPECT_GT(plainH, 0);

    label.outlineWidth = 0.5f;  // 4 pixels on an 80-pixel text
    label.outlineColor = {0, 0, 1, 1};
    const TextImage* rimmed = label.image();
    ASSERT_NE(rimmed, nullptr);
    int rim = TextCache::OutlinePixels(0.5f, 80);
    EXPECT_EQ(rim, 4);
    EXPECT_EQ(rimmed->pixels.width, plainW + 2 * rim);
    EXPECT_EQ(rimmed->pixels.height, plainH + 2 * rim);

    // Opaque red inside the strokes, opaque blue around them; where they meet, blends of the two.
    int red = 0, blue = 0, other = 0;
    const Image& img = rimmed->pixels;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.Pixel(x, y);
            if (p[3] < 250) continue;
            if (p[0] > 240 && p[1] < 15 && p[2] < 15)
                ++red;
            else if (p[2] > 240 && p[0] < 15 && p[1] < 15)
                ++blue;
            else if (p[1] > 15 || p[0] + p[2] < 235 || p[0] + p[2] > 275)
                ++other;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(blue, 200);
    EXPECT_EQ(other, 0);
}

TEST_F(UiLabelTest, LineBreaksAndTheWrapWidthMakeMoreLines) {
    Label& label = MakeLabel("Race Dravik");
    int oneLine = label.image()->pixels.height;
    label.text = "Race Dravik and make \n 5K to complete level";
    EXPECT_GE(label.image()->pixels.height, 2 * oneLine - 2);
    label.text = "one two three four five six seven eight nine ten eleven twelve";
    EXPECT_LE(label.image()->pixels.width, 600);
    EXPECT_GE(label.image()->pixels.height, 2 * oneLine - 2);
    label.wordWrap = false;
    EXPECT_GT(label.image()->pixels.width, 600);
    EXPECT_EQ(label.image()->pixels.height, oneLine);
}

TEST_F(UiLabelTest, TheTextIsCentredInItsRectangleAndFadesWithItsCanvasGroup) {
    Label& label = MakeLabel("N0");
    label.color.a = 0.5f;
    canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
    auto quads = Ui::Quads();
    ASSERT_EQ(quads.size(), 1u);
    const UiQuad& q = quads[0];
    ASSERT_NE(q.text, nullptr);
    EXPECT_NEAR(q.rect.x + q.rect.width / 2, 400, 1);
    EXPECT_NEAR(q.rect.y + q.rect.height / 2, 160, 1);
    EXPECT_FLOAT_EQ(q.color.a, 0.25f);
}

TEST_F(UiLabelTest, EmptyTextDrawsNothing) {
    MakeLabel("");
    EXPECT_TRUE(Ui::Quads().empty());
}

TEST_F(UiLabelTest, ALabelOutsideAnyCanvasIsDrawnInTheWorld) {
    Object& o = scene().CreateObject("worldText");
    o.transform().SetPosition({3, 1, 0});
    auto& l = o.AddComponent<Label>();
    l.text = "300";
    l.sortingOrder = 7;
    auto texts = Ui::WorldTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].sortingOrder, 7);
    EXPECT_FLOAT_EQ(texts[0].position.x, 3);
    EXPECT_TRUE(Ui::Quads().empty());
}

// A level card is a world sprite whose money label sits under a world-space "Canvas".
TEST_F(UiLabelTest, LabelsUnderAWorldSpaceCanvasAreDrawnInTheWorld) {
    Object& card = scene().CreateObject("1(Clone)");
    card.transform().SetPosition({-4, 2, 0});
    Object& cardCanvas = scene().CreateObject("Canvas", &card);
    cardCanvas.AddComponent<Canvas>().worldSpace = true;
    Object& points = scene().CreateObject("points", &cardCanvas);
    points.AddComponent<RectTransform>();
    points.AddComponent<Label>().text = "N1200";
    Ui::Layout();
    auto texts = Ui::WorldTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].position.x, -4);
    EXPECT_FLOAT_EQ(texts[0].position.y, 2);
    EXPECT_TRUE(Ui::Quads().empty());
}

}  // namespace
}  // namespace platform
