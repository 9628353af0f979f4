#pragma once

#include <string>

#include "core_test_util.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace uitest {

/// A 1920x1080 logical screen with one root "Canvas"; widgets are placed in screen pixels.
class UiTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        // Labels use the bundled font of the built assets, where the reset engine looks.
        CoreTest::SetUp();
        canvas = &scene().CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
    }

    /// A widget with a fixed-size rectangle whose bottom-left corner sits at (x, y) on screen.
    platform::Object& Widget(const std::string& name, float x, float y, float w, float h,
                             platform::Object* parent = nullptr) {
        platform::Object& o = scene().CreateObject(name, parent ? parent : canvas);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        platform::Vec2 origin{0, 0};
        if (auto* prt = parent ? parent->GetComponent<platform::RectTransform>() : nullptr) {
            auto r = prt->ScreenRect();
            origin = {r.x, r.y};
        }
        rt.anchoredPosition = {x - origin.x, y - origin.y};
        rt.sizeDelta = {w, h};
        return o;
    }

    /// A press and a release with one finger.
    static void Tap(platform::Vec2 down, platform::Vec2 up) {
        platform::Ui::PointerDown(1, down);
        platform::Ui::PointerUp(1, up);
    }
    static void Tap(platform::Vec2 at) { Tap(at, at); }

    platform::Object* canvas = nullptr;
};

}  // namespace uitest
