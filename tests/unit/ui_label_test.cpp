/*
 * Checks how a label turns its text into glyph quads, and when the layout behind them is reused.
 * Most tests make one label in a fixed rectangle on the canvas, change its fields, then read back
 * its layout, the quads of the canvas or the count of layouts made so far. No renderer is
 * attached: asking for the quads does the work of a draw. The last two tests follow labels that go
 * to the list of world texts instead, and check that they leave no quads on the canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiLabelTest : public uitest::UiTest {
protected:
    // The rectangle spans x 100 to 700 and y 100 to 220, so the tests below expect a centre of
    // (400, 160) and wrapping at 600 pixels.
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

TEST_F(UiLabelTest, ALabelIsLaidOutAgainOnlyWhenWhatItShowsChanges) {
    Label& label = MakeLabel("N300");
    // The count is static and not reset here, so the checks compare against this starting value,
    // not against zero.
    long start = TextCache::layouts();
    // Presses look at rectangles only.
    Ui::IsPointerOverUi({400, 160});
    EXPECT_EQ(TextCache::layouts(), start);
    Draw();
    EXPECT_EQ(TextCache::layouts(), start + 1);

    // Frames that change nothing, or only colours (tints of the glyphs) and alpha (fades), reuse
    // the layout.
    Draw();
    label.color = {0.5f, 0.2f, 1, 0.25f};
    label.outlineColor.r = 1;
    Draw();
    EXPECT_EQ(TextCache::layouts(), start + 1);

    struct Change {
        const char* what;
        void (*apply)(Label&);
    };
    // The changes pile up on one label, so each entry must differ from what the label holds by
    // then, or no new layout would be due.
    const Change changes[] = {
        {"text", [](Label& l) { l.text = "N600"; }},
        {"font size", [](Label& l) { l.fontSize = 60; }},
        {"outline width", [](Label& l) { l.outlineWidth = 0.2f; }},
        {"alignment", [](Label& l) { l.alignment = TextAlignment::Left; }},
        {"wrap width", [](Label& l) { l.object().GetComponent<RectTransform>()->sizeDelta.x = 300; }},
    };
    long expected = start + 1;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(label);
        // The first draw may lay the text out once; the second must reuse that. Five changes
        // therefore end at start + 6.
        Draw();
        Draw();
        EXPECT_EQ(TextCache::layouts(), ++expected);
    }
}

TEST_F(UiLabelTest, ACopiedLabelSharesTheLayoutUntilOneChanges) {
    Label& label = MakeLabel("GO!");
    const TextLayout* first = label.layout();
    ASSERT_NE(first, nullptr);
    Object& copy = Instantiate(label.object(), canvas);
    long before = TextCache::layouts();
    // Equal pointers show that the copy uses the very same layout, not an equal one. Only the new
    // text "1" adds to the count, hence before + 1 at the end.
    EXPECT_EQ(copy.GetComponent<Label>()->layout(), first);
    copy.GetComponent<Label>()->text = "1";
    EXPECT_NE(copy.GetComponent<Label>()->layout(), first);
    EXPECT_EQ(label.layout(), first);
    EXPECT_EQ(TextCache::layouts(), before + 1);
}

// The glyphs are drawn in the label's colour over rims in its outline colour, all rims first;
// the label's alpha and its canvas group's fade both.
TEST_F(UiLabelTest, GlyphsShowTheTextInItsColourOverItsOutline) {
    Label& label = MakeLabel("IIII");
    label.fontSize = 80;
    label.color = {1, 0, 0, 0.5f};
    const TextLayout* plain = label.layout();
    ASSERT_NE(plain, nullptr);
    // The sizes are copied out before the outline changes, as the label is laid out anew for it.
    const int plainW = plain->width, plainH = plain->height;
    EXPECT_GT(plainW, 0);
    EXPECT_GT(plainH, 0);
    EXPECT_EQ(Ui::Quads().size(), 4u);

    label.outlineWidth = 0.5f;  // 4 pixels on an 80-pixel text
    label.outlineColor = {0, 0, 1, 1};
    canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
    const TextLayout* rimmed = label.layout();
    ASSERT_NE(rimmed, nullptr);
    const int rim = TextCache::OutlinePixels(0.5f, 80);
    EXPECT_EQ(rim, 4);
    EXPECT_EQ(rimmed->width, plainW + 2 * rim);
    EXPECT_EQ(rimmed->height, plainH + 2 * rim);

    auto quads = Ui::Quads();
    // Four glyphs give four rims and four fills. The test stops here on another count, because
    // quads[4] is read below.
    ASSERT_EQ(quads.size(), 8u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        // Both alphas come to 0.25: a rim has outline 1 x label 0.5 x group 0.5, a fill has label
        // 0.5 x group 0.5.
        const Color want = i < 4 ? Color{0, 0, 1, 0.25f} : Color{1, 0, 0, 0.25f};
        EXPECT_FLOAT_EQ(quads[i].color.r, want.r);
        EXPECT_FLOAT_EQ(quads[i].color.b, want.b);
        EXPECT_FLOAT_EQ(quads[i].color.a, want.a);
        EXPECT_GE(quads[i].glyphPage, 0);
    }
    // A rim stands round its stroke: wider and taller than the fill by the rim on each side.
    EXPECT_NEAR(quads[0].rect.width, quads[4].rect.width + 2 * rim, 1);
    // Quad 0 is the rim of the first glyph and quad 4 its fill, so the rim is 8 pixels larger and
    // starts 4 further left, give or take a pixel.
    EXPECT_NEAR(quads[0].rect.height, quads[4].rect.height + 2 * rim, 1);
    EXPECT_NEAR(quads[0].rect.x, quads[4].rect.x - rim, 1);
}

TEST_F(UiLabelTest, LineBreaksAndTheWrapWidthMakeMoreLines) {
    Label& label = MakeLabel("Race Dravik");
    int oneLine = label.layout()->height;
    label.text = "Race Dravik and make \n 5K to complete level";
    EXPECT_GE(label.layout()->height, 2 * oneLine);
    // This text has no line break, so its extra lines can come only from wrapping at 600.
    label.text = "one two three four five six seven eight nine ten eleven twelve";
    EXPECT_LE(label.layout()->width, 600);
    EXPECT_GE(label.layout()->height, 2 * oneLine);
    label.wordWrap = false;
    EXPECT_GT(label.layout()->width, 600);
    EXPECT_EQ(label.layout()->height, oneLine);
}

TEST_F(UiLabelTest, TheTextIsCentredInItsRectangleAndFadesWithItsCanvasGroup) {
    Label& label = MakeLabel("N0");
    label.color.a = 0.5f;
    canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
    auto quads = Ui::Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The bounds start inside out, so the first quad sets all four of them.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const UiQuad& q : quads) {
        EXPECT_GE(q.glyphPage, 0);
        EXPECT_FLOAT_EQ(q.color.a, 0.25f);
        x0 = std::min(x0, q.rect.x), x1 = std::max(x1, q.rect.x + q.rect.width);
        y0 = std::min(y0, q.rect.y), y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    // The ink sits in the middle of the rectangle (digits stand on the baseline, a little high).
    EXPECT_NEAR((x0 + x1) / 2, 400, 3);
    EXPECT_NEAR((y0 + y1) / 2, 160, 8);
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
    // A value other than zero shows that the order is carried over to the world text.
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
    // Neither the canvas nor the label is given an offset, so the text is expected at the card's
    // own position.
    auto texts = Ui::WorldTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].position.x, -4);
    EXPECT_FLOAT_EQ(texts[0].position.y, 2);
    EXPECT_TRUE(Ui::Quads().empty());
}

}  // namespace
}  // namespace platform
