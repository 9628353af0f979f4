#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/null_renderer.h"
#include "platform/ui/rect_transform.h"
#include "ui_test_util.h"

namespace platform {
namespace {

using Rect = RectTransform::Rect;

class UiLayoutTest : public uitest::UiTest {};

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 scale;
    Rect expected;  // on a 1920x1080 screen, inside a parent panel at (100, 50) of 800x400
};

// Inputs: anchors, pivot, offset, size and scale of a child of an 800x400 panel whose
// bottom-left is at (100, 50). Expected: the child's rectangle on screen.
TEST_F(UiLayoutTest, ChildRectanglesFollowAnchorsPivotAndScale) {
    const std::vector<LayoutCase> cases = {
        {"centred, centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {450, 225, 100, 50}},
        {"offset from the centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {30, -20},
         {100, 50},
         {1, 1, 1},
         {480, 205, 100, 50}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1, 1, 1},
         {110, 70, 100, 50}},
        {"top-right anchor, top-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1, 1, 1},
         {790, 390, 100, 50}},
        {"top-left pivot on the centre",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {500, 200, 100, 50}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {1, 1, 1},
         {100, 50, 800, 400}},
        {"stretched with a margin of 20",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -40},
         {1, 1, 1},
         {120, 70, 760, 360}},
        {"stretched across the top strip",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 0},
         {0, 80},
         {1, 1, 1},
         {100, 370, 800, 80}},
        {"scaled twice about a centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {2, 2, 1},
         {400, 200, 200, 100}},
        {"scaled about a bottom-left pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {0.5f, 0.5f, 1},
         {100, 50, 50, 25}},
        {"mirrored covers the same rectangle",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {-1, 1, 1},
         {450, 225, 100, 50}},
    };
    Object& panel = Widget("panel", 100, 50, 800, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object& child = scene().CreateObject(c.what, &panel);
        auto& rt = child.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        child.transform().SetLocalScale(c.scale);
        Rect r = rt.ScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST_F(UiLayoutTest, ParentScaleCarriesIntoChildren) {
    Object& panel = Widget("panel", 100, 50, 800, 400);
    panel.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.GetComponent<RectTransform>()->anchoredPosition = {500, 250};
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    Object& child = Widget("child", 0, 0, 100, 100, &panel);
    auto* rt = child.GetComponent<RectTransform>();
    rt->anchoredPosition = {0, 0};
    // The panel shrinks about its centre (500, 250) to 400x200; the child's corner stays on the panel's.
    Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 300);
    EXPECT_FLOAT_EQ(r.y, 150);
    EXPECT_FLOAT_EQ(r.width, 50);
    EXPECT_FLOAT_EQ(r.height, 50);
    EXPECT_FLOAT_EQ(rt->size().x, 100);
}

// After layout a widget's world position is its pivot in screen pixels, so code that treats
// a user-interface position as a screen point (the share capture) reads the right place.
TEST_F(UiLayoutTest, LayoutPutsTheTransformOnThePivotInScreenPixels) {
    Object& card = Widget("card", 0, 0, 600, 300);
    auto* rt = card.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {100, -40};
    Object& inner = Widget("inner", 0, 0, 10, 10, &card);
    auto* irt = inner.GetComponent<RectTransform>();
    irt->anchorMin = irt->anchorMax = {1, 1};
    irt->pivot = {1, 1};
    irt->anchoredPosition = {0, 0};
    Ui::Layout();
    EXPECT_FLOAT_EQ(canvas->transform().position().x, 960);
    EXPECT_FLOAT_EQ(canvas->transform().position().y, 540);
    EXPECT_FLOAT_EQ(card.transform().position().x, 1060);
    EXPECT_FLOAT_EQ(card.transform().position().y, 500);
    // The inner widget's pivot is the card's top-right corner.
    EXPECT_FLOAT_EQ(inner.transform().position().x, 1360);
    EXPECT_FLOAT_EQ(inner.transform().position().y, 650);
}

// Game code moves widgets both ways: position tweens through the transform, slide tweens
// through the anchored position. Each move must show in the layout.
TEST_F(UiLayoutTest, MovesThroughTheTransformOrTheAnchoredPositionBothTakeEffect) {
    Object& label = Widget("points", 0, 0, 200, 80);
    auto* rt = label.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    Ui::Layout();

    label.transform().SetPosition({300, 700, 0});
    Rect moved = rt->ScreenRect();
    EXPECT_FLOAT_EQ(moved.center().x, 300);
    EXPECT_FLOAT_EQ(moved.center().y, 700);
    Ui::Layout();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 300 - 960);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 700 - 540);

    rt->anchoredPosition.y = 0;
    Ui::Layout();
    EXPECT_FLOAT_EQ(label.transform().position().y, 540);
    EXPECT_FLOAT_EQ(label.transform().position().x, 300);
}

// A widget made from a template and put under the canvas keeping its world position, then
// placed by world position (the floating reward text), lands where it was placed.
TEST_F(UiLayoutTest, AWidgetReparentedAndPlacedByWorldPositionKeepsThatPlace) {
    Object& floating = scene().CreateObject("reward");
    auto& rt = floating.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 90};
    Ui::Layout();
    floating.transform().SetParent(&canvas->transform(), true);
    floating.transform().SetPosition({480, 300, 0});
    Ui::Layout();
    Rect r = rt.ScreenRect();
    EXPECT_FLOAT_EQ(r.center().x, 480);
    EXPECT_FLOAT_EQ(r.center().y, 300);
    EXPECT_FLOAT_EQ(floating.transform().position().x, 480);
}

// Set-up code of a screen reads widget places when it starts, before anything is drawn.
TEST_F(UiLayoutTest, ASceneIsLaidOutAsSoonAsItIsBuilt) {
    NullRenderer renderer;
    Ui::AttachRenderer(renderer);
    SceneManager::Register("Menu", [](Scene& s) {
        Object& c = s.CreateObject("Canvas");
        c.AddComponent<Canvas>();
        Object& b = s.CreateObject("CloseButton", &c);
        b.AddComponent<RectTransform>().anchoredPosition = {-400, 200};
    });
    SceneManager::LoadScene("Menu");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    Object* button = Find("CloseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->transform().position().x, 560);
    EXPECT_FLOAT_EQ(button->transform().position().y, 740);
    Ui::DetachRenderer();
}

TEST_F(UiLayoutTest, TheCanvasCoversTheWholeLogicalScreen) {
    Screen::Configure(1280, 720, 1);
    Object& full = scene().CreateObject("full", canvas);
    auto& rt = full.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    Rect r = rt.ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 1280);
    EXPECT_FLOAT_EQ(r.height, 720);
    Screen::Rect safe = Screen::safeArea();
    EXPECT_FLOAT_EQ(safe.width, 1280);
    EXPECT_FLOAT_EQ(safe.height, 720);
}

}  // namespace
}  // namespace platform
