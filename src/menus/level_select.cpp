/*
 * Lays out the level cards under one holder and turns pages by sliding that holder sideways. Start
 * measures the view, places the header and breadcrumb, and then has MakeCard build each card from
 * the loaded GameData. The paging methods depend on what the cards leave behind, namely
 * cardHeight_ and the object "1(Clone)", so they can work only after Start. Buttons and swipes
 * both end in a tween of the holder, with the breadcrumb, the arrow buttons and page_ updated
 * alongside.
 */
#include "menus/level_select.h"

#include <string>

#include "anim/progress_vector_anim.h"
#include "data/game_data.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"

namespace zarvo {

using platform::Color;
using platform::Find;
using platform::Object;
using platform::Tween;
using platform::Vec3;

namespace {

platform::Button* ButtonNamed(const char* name) {
    Object* obj = Find(name);
    return obj ? obj->GetComponent<platform::Button>() : nullptr;
}

// This and ChildAt pass a missing object on as null, so a card without some of its parts can still
// be built.
platform::SpriteRenderer* RendererOf(Object* obj) {
    return obj ? obj->GetComponent<platform::SpriteRenderer>() : nullptr;
}

Object* ChildAt(Object& parent, const char* path) {
    platform::Transform* t = parent.transform().Find(path);
    return t ? &t->object() : nullptr;
}

// Works on a copy, so the colour on the renderer itself is left alone.
Color Transparent(Color c) {
    c.a = 0;
    return c;
}

// What one card's fade-in drives: the card's own parts and, as every card's fade does, the
// header and the breadcrumb.
struct CardFade {
    platform::SpriteRenderer* card;
    platform::SpriteRenderer* header;
    platform::SpriteRenderer* crumbs;
    platform::SpriteRenderer* disabled;
    platform::SpriteRenderer* lock;
    platform::SpriteRenderer* pointsBack;
    platform::Label* points;
    platform::SpriteRenderer* stars;
    Color color, hColor, cColor, dColor, lColor, pbColor, pColor, sColor;

    // v runs from 0 to 1 and replaces the alpha of each stored colour, while parts that are null
    // are skipped. The disabled overlay stops at kDisabledAlpha instead of 1, so at v 0.5 it has
    // half of that value.
    void Apply(float v) const {
        auto set = [](platform::SpriteRenderer* r, Color c, float a) {
            c.a = a;
            if (r) r->color = c;
        };
        set(card, color, v);
        set(header, hColor, v);
        set(crumbs, cColor, v);
        set(disabled, dColor, LevelSelect::kDisabledAlpha * v);
        set(lock, lColor, v);
        set(pointsBack, pbColor, v);
        if (points) points->color = Color{pColor.r, pColor.g, pColor.b, v};
        set(stars, sColor, v);
    }
};

}  // namespace

void LevelSelect::OnEnable() {
    // The handler captures this, so it is removed in OnDisable and OnDestroy under the same key.
    platform::Gestures::OnSwipe(this, [this](const platform::Finger& f) { HandleSwipe(f); });
    // Back (Escape) returns to the title, as the home button does.
    platform::Input::OnBackPressed(this, [] { platform::SceneManager::LoadScene("IntroScene"); });
}

void LevelSelect::OnDisable() {
    platform::Gestures::RemoveSwipe(this);
    platform::Input::RemoveBackPressed(this);
}

void LevelSelect::OnDestroy() {
    platform::Gestures::RemoveSwipe(this);
    platform::Input::RemoveBackPressed(this);
}

// Scales val by the world x of the screen's right edge over the screen's width in pixels: with the
// edge at 10 and a width of 2000, 100 gives 0.5. The result is a length, so callers that place
// something from the left edge subtract bounds.x themselves.
float LevelSelect::wX(float val) const {
    const platform::Camera* cam = platform::Camera::main();
    const float x = cam->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                             static_cast<float>(platform::Screen::height()), 0})
                        .x;
    return x * val / static_cast<float>(platform::Screen::width());
}

void LevelSelect::Start() {
    const float sh = static_cast<float>(platform::Screen::height());
    levelHolder = Find("LevelHolder");
    safeArea = platform::Screen::safeArea();
    bounds = platform::Camera::main()
                 ->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()), sh, 0})
                 .xy();

    // This is the first page's resting place, and PreviousPage slides back to the same x.
    levelHolder->transform().SetPosition({wX(safeArea.x), levelHolder->transform().position().y, 0});

    header = Find("header");
    Object* crumbs = Find("crumbs");
    crumbsAnim = crumbs->GetComponent<ProgressVectorAnim>();
    crumbs->transform().SetPosition({0, -kCrumbsDrop * bounds.y, 0});

    // Measured from the top-left corner of the view. With bounds.y at 5 and a screen 1000 pixels
    // high, an inset of 40 would put the header at y 4.8.
    header->transform().SetPosition(
        {wX(kHeaderInset) - bounds.x, bounds.y - kHeaderInset * bounds.y / sh, 0});

    nextButton = ButtonNamed("NextButton");
    prevButton = ButtonNamed("PrevButton");
    const Vec3 prev = prevButton->transform().position();
    prevButton->transform().SetPosition({prev.x + safeArea.x, prev.y, 0});

    auto* group = Find("Canvas")->GetComponent<platform::CanvasGroup>();
    Tween::Value(&object(), 0, 1, kFadeSeconds).SetOnUpdate([group](float v) { group->alpha = v; });

    const GameData data = GameData::Load();
    // MakeCard reads bounds, header, crumbsAnim and prevButton, so all of them have to be set
    // before this loop.
    for (int i = 0; i < GameData::levelCount; ++i) MakeCard(i, data);

    // Wired after the cards exist, because NextPage needs the first card to work out its distance.
    nextButton->AddListener([this] { NextPage(); });
    prevButton->AddListener([this] { PreviousPage(); });
    ButtonNamed("HomeButton")->AddListener([] { platform::SceneManager::LoadScene("IntroScene"); });
}

void LevelSelect::MakeCard(int i, const GameData& data) {
    const int n = i + 1;
    const float sh = static_cast<float>(platform::Screen::height());
    // Card names count from 1, so index 0 makes "1(Clone)", the object PageWidth looks for.
    Object& card =
        platform::Instantiate(*platform::Resources::LoadTemplate("Prefabs/UI/" + std::to_string(n)));
    auto* cardRenderer = card.GetComponent<platform::SpriteRenderer>();
    const platform::Vec2 size = cardRenderer->size();

    const float hd = header->GetComponent<platform::SpriteRenderer>()->size().y;
    const float hc = header->GetComponent<platform::BoxCollider2D>()->size.y;
    // The card height is what the upper half of the view leaves below the header: with bounds.y 5,
    // a header collider 1 high and an inset of 0.2, A is 3.8. It does not depend on i, so each
    // card stores the same value in cardHeight_.
    const float A = bounds.y - (hc + wX(kHeaderInset));
    cardHeight_ = A;

    // The parent is set first, because the position and scale below are relative to it.
    card.transform().SetParent(&levelHolder->transform());
    // Cards fill a column from top to bottom before the next begins: if kRows were 2, index 5
    // would land in column 2, row 1, both counted from 0.
    const int c = i / kRows;
    const int r = i % kRows;
    // A * size.x / size.y is the card's width once scaled, so art of 3 by 2 at a height of 4 takes
    // 6 units plus the gap for each column.
    card.transform().SetLocalPosition(
        {wX(kCardGap) - bounds.x + static_cast<float>(c) * (A * size.x / size.y + wX(kCardGap)),
         bounds.y - hd - kCardsDrop * bounds.y / sh - static_cast<float>(r) * (A + kCardGap * bounds.y / sh),
         0});
    // Dividing by the art's own height makes each card exactly A high, whatever size it was drawn
    // at, and keeps its proportions.
    card.transform().SetLocalScale({A / size.y, A / size.y, 0});

    Object* container = ChildAt(card, "container");
    Object* disabled = ChildAt(card, "disabled");
    Object* lock = disabled ? ChildAt(*disabled, "lock") : nullptr;
    Object* points = container ? ChildAt(*container, "Canvas/points") : nullptr;
    Object* pointsBack = container ? ChildAt(*container, "points-back") : nullptr;
    Object* stars = container ? ChildAt(*container, "level_stars") : nullptr;

    CardFade fade{cardRenderer,
                  RendererOf(header),
                  RendererOf(crumbsAnim ? &crumbsAnim->object() : nullptr),
                  RendererOf(disabled),
                  RendererOf(lock),
                  RendererOf(pointsBack),
                  points ? points->GetComponent<platform::Label>() : nullptr,
                  RendererOf(stars),
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  {}};
    // A missing part gets a default colour that is not used, since Apply skips null parts.
    auto colourOf = [](platform::SpriteRenderer* r) { return Transparent(r ? r->color : Color{}); };
    fade.color = colourOf(fade.card);
    fade.hColor = colourOf(fade.header);
    fade.cColor = colourOf(fade.crumbs);
    fade.dColor = colourOf(fade.disabled);
    fade.lColor = colourOf(fade.lock);
    fade.pbColor = colourOf(fade.pointsBack);
    fade.pColor = Transparent(fade.points ? fade.points->color : Color{});
    fade.sColor = colourOf(fade.stars);
    // fade is captured by value because the local one ends with this call while the tween runs on.
    Tween::Value(&card, 0, 1, kFadeSeconds).SetOnUpdate([fade](float v) { fade.Apply(v); });

    const LevelInfo& info = data.levels[static_cast<size_t>(i)];
    // Exactly one of the two faces shows. LevelButton later reads the container's state to decide
    // whether a tap counts.
    if (container) container->SetActive(!info.locked);
    if (disabled) disabled->SetActive(info.locked);
    // The screen opens on its first page, where there is nothing to go back to.
    ShowButton(prevButton, false);
    // On a locked card the container was just switched off, so neither stars nor score are filled
    // in.
    if (container && container->activeSelf()) {
        if (auto* starsAnim = stars ? stars->GetComponent<ProgressVectorAnim>() : nullptr)
            starsAnim->Play(info.stars);
        if (fade.points) fade.points->text = "N" + std::to_string(info.score);
    }
}

// Gives the scaled width of the first card, so a page turn moves the holder by about one column.
// Art of 3 by 2 with cardHeight_ at 4 gives 6. The card must already exist, as the lookup is not
// checked.
float LevelSelect::PageWidth() const {
    Object* first = Find("1(Clone)");
    const platform::Vec2 size = first->GetComponent<platform::SpriteRenderer>()->size();
    return cardHeight_ * size.x / size.y;
}

void LevelSelect::ShowButton(platform::Button* button, bool shown) {
    if (button) button->object().SetActive(shown);
}

void LevelSelect::NextPage() {
    // The target is an absolute x, so a repeated call does not slide further: a width of 6, a
    // safe-area inset of 0.5 and a gap of 0.3 give -6.8.
    Tween::MoveX(*levelHolder, -(PageWidth() + wX(safeArea.x) + wX(kCardGap)), kPageSeconds)
        .SetEase(platform::Ease::EaseOutSine);
    ShowButton(nextButton, false);
    ShowButton(prevButton, true);
    crumbsAnim->Play(1);
    page_ = 1;
}

void LevelSelect::PreviousPage() {
    Tween::MoveX(*levelHolder, wX(safeArea.x), kPageSeconds).SetEase(platform::Ease::EaseOutSine);
    ShowButton(nextButton, true);
    ShowButton(prevButton, false);
    crumbsAnim->Play(0);
    page_ = 0;
}

void LevelSelect::HandleSwipe(const platform::Finger& finger) {
    if (!finger.isActive) return;
    // Any sideways travel turns the page, however upward the swipe; only a straight one does not.
    const float dx = finger.swipeScaledDelta.x;
    // A negative dx, the finger moving left, brings the second page and a positive one the first;
    // at exactly 0 nothing changes. These targets are absolute too, so a second swipe the same way
    // ends in the same place.
    if (dx < 0) {
        Tween::MoveX(*levelHolder, -(PageWidth() + wX(kCardGap)), kPageSeconds)
            .SetEase(platform::Ease::EaseOutSine);
        ShowButton(prevButton, true);
        crumbsAnim->Play(1);
        page_ = 1;
    } else if (dx > 0) {
        Tween::MoveX(*levelHolder, 0, kPageSeconds).SetEase(platform::Ease::EaseOutSine);
        // Back on the first page the next button is there again, even after the next button
        // itself had turned the page and hidden it.
        ShowButton(nextButton, true);
        ShowButton(prevButton, false);
        crumbsAnim->Play(0);
        page_ = 0;
    }
}

}  // namespace zarvo
