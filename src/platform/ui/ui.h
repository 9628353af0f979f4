#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/texture.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Object;
class Renderer;
class Selectable;
struct Sprite;
struct TextLayout;

/// One textured quad of the user interface, in screen pixels from the bottom-left.
struct UiQuad {
    RectTransform::Rect rect;
    /// What to draw: a sprite's atlas region, one glyph (glyphUv on glyph atlas page glyphPage),
    /// or plain colour.
    const Sprite* sprite = nullptr;
    int glyphPage = -1;
    UvRect glyphUv;
    /// Tint with the alpha of the widget and its canvas groups multiplied in.
    Color color;
    /// Horizontal and vertical mirroring (negative scale).
    bool flipX = false;
    bool flipY = false;
};

/// A label that lives in the world rather than on a canvas: its glyphs drawn among the world
/// sprites at its sorting order (100 texels to the world unit, the text centred on its transform).
struct WorldText {
    const TextLayout* text = nullptr;
    Vec3 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    /// Tints of the glyphs and of their outline rims.
    Color color;
    Color outlineColor;
    int sortingOrder = 0;
    std::uint64_t order = 0;
};

/// The screen-space user interface of the active scene: layout, drawing order, presses.
/// Main thread only.
class Ui {
public:
    /// Lays every canvas out and writes the widgets' transforms (their world position becomes
    /// the pivot in screen pixels). The main loop calls it once a frame before drawing.
    static void Layout();
    /// The canvases' quads in drawing order (back to front), a label's as one quad a glyph (its
    /// rims first). Lays out changed labels; without withText labels are left out (a renderer
    /// that draws no pixels needs no text).
    static std::vector<UiQuad> Quads(bool withText = true);
    /// Labels outside any canvas, for the world pass.
    static std::vector<WorldText> WorldTexts();
    /// Adds the world-label pass and the canvas pass to a renderer, which must outlive its use
    /// here (DetachRenderer before freeing it). Glyph atlas pages become textures on first draw,
    /// uploaded again after new glyphs join them. Also installs the input hooks below, and
    /// lays every scene out as soon as it is built, so set-up code (Start) reads laid-out places.
    static void AttachRenderer(Renderer& renderer);
    static void DetachRenderer();

    /// The widget that takes a press at a screen point: the topmost raycast target whose
    /// canvas groups let presses through; nullptr when the point is over no widget.
    static Object* Raycast(Vec2 screen);
    /// Whether a press at the point would land on the user interface (input's over-UI query).
    static bool IsPointerOverUi(Vec2 screen);
    /// The button or dropdown a press at the point would click (enabled, interactable or not);
    /// nullptr when the press lands on no such widget.
    static Selectable* SelectableAt(Vec2 screen);

    /// A finger (or the mouse) went down / up at a screen point. A release over the same
    /// button (or dropdown) the press landed on clicks it, if it is interactable then.
    /// PointerDown returns whether the press landed on the user interface.
    static bool PointerDown(int fingerId, Vec2 screen);
    static void PointerUp(int fingerId, Vec2 screen);
    /// Gives the input system the over-UI query, the press and release entry points above and
    /// the keyboard focus's keys (KeyboardFocus::HandleAction); lays the canvases out after every
    /// scene load from then on.
    static void InstallInputHooks();
    /// Forgets presses in progress (scene loads, tests).
    static void CancelPresses();

    /// The centre in screen pixels of the active button or dropdown named name (the scenario
    /// runner presses and releases there); nullopt when there is none.
    static std::optional<Vec2> ClickPoint(const std::string& name);
    /// Presses and releases at ClickPoint(name) with a touch; false when there is no such widget.
    static bool Click(const std::string& name);
};

}  // namespace platform
