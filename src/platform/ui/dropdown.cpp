#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// The open list and the blocker under it draw above every ordinary canvas.
constexpr int kListSortingOrder = 30000;
constexpr int kBlockerSortingOrder = kListSortingOrder - 1;
constexpr Color kListColor{0.12f, 0.12f, 0.14f, 0.95f};
constexpr Color kItemColor{0.22f, 0.22f, 0.26f, 1};
constexpr Color kChosenItemColor{0.85f, 0.55f, 0.1f, 1};
constexpr float kItemGap = 4;  // pixels between option rows

void Stretch(Object& obj) {
    auto& rt = obj.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
}

void SetCaption(Object& dropdown, const std::string& text) {
    if (Transform* t = dropdown.transform().Find("Label"))
        if (auto* label = t->object().GetComponent<Label>()) label->text = text;
}

}  // namespace

Dropdown::Dropdown(const Dropdown& other)
    : Cloneable(other),
      options(other.options),
      itemHeight(other.itemHeight),
      fontSize(other.fontSize),
      value_(other.value_),
      listeners_(other.listeners_) {}

void Dropdown::Describe(FieldWriter& w) const {
    w.Field("options", options);
    w.Field("value", value_);
    w.Field("interactable", interactable);
    w.Field("expanded", IsExpanded());
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (!options.empty()) SetCaption(object(), options[value_]);
}

void Dropdown::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ == before) return;
    auto handlers = listeners_;
    for (auto& h : handlers)
        if (h) h(value_);
}

void Dropdown::OnClick() {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !object().scene()) return;
    Scene& scene = *object().scene();

    // A click anywhere outside the list closes it without a choice. The blocker lives under the
    // dropdown (so it goes with it) and is sized to cover the whole screen from there.
    UiFrame frame = UiLayout::FrameOf(object());
    Object& blocker = scene.CreateObject("Blocker", &object());
    auto& blockerRect = blocker.AddComponent<RectTransform>();
    blockerRect.anchorMin = blockerRect.anchorMax = blockerRect.pivot = {0, 0};
    if (frame.scale.x != 0 && frame.scale.y != 0) {
        blockerRect.anchoredPosition = {-frame.origin.x / frame.scale.x, -frame.origin.y / frame.scale.y};
        blockerRect.sizeDelta = {Screen::width() / frame.scale.x, Screen::height() / frame.scale.y};
    }
    auto& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.overrideSorting = true;
    blockerCanvas.sortingOrder = kBlockerSortingOrder;
    blocker.AddComponent<UiImage>().color = {0, 0, 0, 0};
    auto& blockerButton = blocker.AddComponent<Button>();
    blockerButton.AddListener([this] { Hide(); });
    blockerButton.navigable = false;
    blocker_ = &blocker;
    // Back closes the open list before it reaches the screen under it.
    Input::OnBackPressed(this, [this] { Hide(); });

    Object& list = scene.CreateObject("Dropdown List", &object());
    auto& listRect = list.AddComponent<RectTransform>();
    float rows = static_cast<float>(options.size());
    float listHeight = rows * itemHeight + (rows + 1) * kItemGap;
    // The list hangs below the dropdown, or stands above it when there is no room below.
    bool above = frame.origin.y - listHeight * frame.scale.y < 0;
    listRect.anchorMin = {0, above ? 1.0f : 0.0f};
    listRect.anchorMax = {1, above ? 1.0f : 0.0f};
    listRect.pivot = {0.5f, above ? 0.0f : 1.0f};
    listRect.sizeDelta = {0, listHeight};
    auto& listCanvas = list.AddComponent<Canvas>();
    listCanvas.overrideSorting = true;
    listCanvas.sortingOrder = kListSortingOrder;
    list.AddComponent<UiImage>().color = kListColor;
    list_ = &list;

    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        Object& item = scene.CreateObject("Item " + std::to_string(i) + ": " + options[i], &list);
        auto& rt = item.AddComponent<RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {-2 * kItemGap, itemHeight};
        rt.anchoredPosition = {0, -kItemGap - i * (itemHeight + kItemGap)};
        item.AddComponent<UiImage>().color = i == value_ ? kChosenItemColor : kItemColor;
        item.AddComponent<Button>().AddListener([this, i] { Choose(i); });
        Object& text = scene.CreateObject("Item Label", &item);
        Stretch(text);
        auto& label = text.AddComponent<Label>();
        label.text = options[i];
        label.fontSize = fontSize;
    }
}

void Dropdown::Hide() {
    // The objects go at the end of the frame, so a value-changed handler running now still
    // finds "Dropdown List". Only children still there are touched: game code may have
    // destroyed the list itself.
    for (Transform* child : transform().children()) {
        Object* o = &child->object();
        if (o == list_ || o == blocker_) Destroy(*o);
    }
    list_ = nullptr;
    blocker_ = nullptr;
    Input::RemoveBackPressed(this);
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

}  // namespace platform
