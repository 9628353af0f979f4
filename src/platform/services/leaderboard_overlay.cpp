/*
 * Builds the leaderboard view anew on each Show: a canvas, a dimmed button over the whole screen,
 * a panel on that and a label for each text. A refresh removes the open view and builds another
 * instead of changing its labels. The dimmed button and the back handler both lead to Close, which
 * marks the component and asks for its object to be destroyed; OnDestroy then takes the back
 * handler off.
 */
#include "platform/services/leaderboard_overlay.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace platform {

namespace {

constexpr const char* kOverlayName = "Leaderboard Overlay";
// Above the game's canvases, below an open dropdown list.
constexpr int kOverlaySortingOrder = 20000;
constexpr float kPanelWidth = 1000;   // pixels
constexpr float kRowHeight = 56;      // pixels
constexpr float kHeaderHeight = 120;  // pixels
constexpr float kFooterHeight = 90;   // pixels
constexpr float kTitleFontSize = 64;
constexpr float kRowFontSize = 38;
constexpr float kHintFontSize = 28;
constexpr Color kDim{0, 0, 0, 0.65f};
constexpr Color kPanel{0.1f, 0.1f, 0.14f, 0.95f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kOwnRow{1, 0.8f, 0.25f, 1};
constexpr Color kHint{0.75f, 0.75f, 0.8f, 1};

RectTransform& Place(Object& obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& rt = obj.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

void Text(Scene& scene, Object& parent, const std::string& name, const std::string& text, float y,
          float height, float size, Color color, TextAlignment alignment, float x, float width) {
    Object& o = scene.CreateObject(name, &parent);
    // Anchors and pivot all sit at the top left corner, so x counts to the right and y runs from 0
    // into negative values going down.
    Place(o, {0, 1}, {0, 1}, {0, 1}, {x, y}, {width, height});
    auto& label = o.AddComponent<Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
}

}  // namespace

Object* LeaderboardOverlay::Find() {
    // Looking at root objects is enough, since Show creates the overlay without a parent. One that
    // Close has marked is passed over even while its object is still in the scene.
    for (Object* o : SceneManager::ActiveScene().RootObjects())
        if (auto* overlay = o->GetComponent<LeaderboardOverlay>();
            overlay && !overlay->closing_ && o->name == kOverlayName)
            return o;
    return nullptr;
}

void LeaderboardOverlay::Show(const std::vector<GamesService::Entry>& rows, const std::string& ownUserId) {
    if (Object* open = Find()) DestroyImmediate(*open);
    Scene& scene = SceneManager::ActiveScene();
    Object& root = scene.CreateObject(kOverlayName);
    root.AddComponent<Canvas>().sortingOrder = kOverlaySortingOrder;
    auto& overlay = root.AddComponent<LeaderboardOverlay>();
    // The handler refers to the component and is registered under its address, so it must not
    // outlive it; OnDestroy removes it by that same address.
    Input::OnBackPressed(&overlay, [&overlay] { overlay.Close(); });

    // The dimmed screen behind the panel takes every press: a click anywhere closes the view.
    Object& dim = scene.CreateObject("Dim", &root);
    Place(dim, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    dim.AddComponent<UiImage>().color = kDim;
    dim.AddComponent<Button>().AddListener([&overlay] { overlay.Close(); });

    int lines = rows.empty() ? 1 : static_cast<int>(rows.size());
    // Ten rows give 120 + 10 * 56 + 90 = 770 pixels; an empty list still needs one line for its
    // message.
    float panelHeight = kHeaderHeight + lines * kRowHeight + kFooterHeight;
    Object& panel = scene.CreateObject("Panel", &dim);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, panelHeight});
    panel.AddComponent<UiImage>().color = kPanel;

    Text(scene, panel, "Title", "Leaderboard", 0, kHeaderHeight, kTitleFontSize, kText, TextAlignment::Center,
         0, kPanelWidth);
    if (rows.empty())
        Text(scene, panel, "Empty", "No scores yet", -kHeaderHeight, kRowHeight, kRowFontSize, kText,
             TextAlignment::Center, 0, kPanelWidth);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float y = -kHeaderHeight - static_cast<float>(i) * kRowHeight;
        Color c = r.userId == ownUserId ? kOwnRow : kText;
        std::string n = std::to_string(r.rank);
        // Columns across the 1000 pixels: rank 40 to 130, name 170 to 650, score 650 to 960.
        Text(scene, panel, "Rank " + n, n + ".", y, kRowHeight, kRowFontSize, c, TextAlignment::Right, 40,
             90);
        Text(scene, panel, "Name " + n, r.userName, y, kRowHeight, kRowFontSize, c, TextAlignment::Left, 170,
             480);
        Text(scene, panel, "Score " + n, std::to_string(r.score), y, kRowHeight, kRowFontSize, c,
             TextAlignment::Right, 650, 310);
    }
    // The hint starts where the rows end: with ten rows at -(770 - 90) = -680.
    Text(scene, panel, "Hint", "Click or press Escape to close", -(panelHeight - kFooterHeight),
         kFooterHeight, kHintFontSize, kHint, TextAlignment::Center, 0, kPanelWidth);
}

void LeaderboardOverlay::OnDestroy() {
    Input::RemoveBackPressed(this);
}

void LeaderboardOverlay::Close() {
    // A second press before the object is gone must not ask for its destruction again.
    if (closing_) return;
    closing_ = true;
    Destroy(object());
}

}  // namespace platform
