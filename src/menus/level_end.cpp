/*
 * Judges the finished run from the stored settings and lets the player move on from it. Start
 * reads the values, sets success, builds the result picture and wires the buttons; success and
 * level then decide which buttons ShowResultButtons offers. After the last level, Continue starts
 * a repeating call to ShowNextStrip, with count as its place in strips. Share swaps the result
 * view for the card, a coroutine captures it, and OnShareResult brings the view back on success
 * and failure alike.
 */
#include "menus/level_end.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "anim/progress_vector_anim.h"
#include "data/settings_keys.h"
#include "menus/full_screen_picture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/gfx/texture2d.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/services/application.h"
#include "platform/services/services.h"
#include "platform/services/share_sheet.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace zarvo {

namespace {

constexpr float kNoticeSeconds = 4;  // the desktop's "saved in" line stays this long
constexpr float kNoticeFadeSeconds = 0.5f;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void Show(platform::Object* obj, bool shown) {
    obj->SetActive(shown);
}

// Finds a button by name, which must exist in the scene, and binds it to a member function. The
// listener keeps the plain screen pointer, so the screen has to live as long as the button can be
// pressed. The object is returned so that the caller can show and hide it.
platform::Object* Button(const char* name, void (LevelEnd::*handler)(), LevelEnd* screen) {
    platform::Object* obj = platform::Find(name);
    obj->GetComponent<platform::Button>()->AddListener([screen, handler] { (screen->*handler)(); });
    return obj;
}

// Guards both the index into locations and the picture path, since the level comes from the
// settings.
bool InRange(int level) {
    return level >= 1 && level <= LevelEnd::kLevels;
}

}  // namespace

std::string LevelEnd::District() const {
    // Levels count from 1 and the array from 0: level 4 gives locations[3], "Lekki".
    return InRange(level) ? locations[static_cast<size_t>(level - 1)] : kUnknownDistrict;
}

std::string LevelEnd::ShareMessageText(const std::string& layout, int money, const std::string& district) {
    // The money goes in first; "LXX" survives that pass because it holds only two X's. "NXXX in
    // LXX" with 250 and "Lekki" becomes "N250 in Lekki".
    return ReplaceAll(ReplaceAll(layout, "XXX", std::to_string(money)), "LXX", district);
}

std::string LevelEnd::SharePath() {
    return platform::Application::temporaryCachePath() + "/" + kShareFileName;
}

void LevelEnd::Start() {
    level = Read(keys::level, 1);
    score = Read(keys::score, 0);
    minScore = Read(keys::minScore, 0);
    const int stars = Read(keys::stars, 0);
    // With nothing stored, all lives count as lost, so the run is taken as a failure.
    const int livesLost = Read(keys::livesLost, kAllLivesLost);

    // Both conditions are needed: four lives lost with a score equal to minScore is a success,
    // five lives lost is a failure at any score.
    success = livesLost < kAllLivesLost && score >= minScore;
    const std::string outcome = success ? "Success" : "Fail";

    const platform::Vec3 corner = platform::Camera::main()->ScreenToWorldPoint(
        {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height()), 0});
    // The top-right corner of the view. Its y serves as the half height for FitToViewHeight, which
    // holds for a camera centred on world y 0.
    bounds = {corner.x, corner.y};

    levelStars = platform::Find("level_stars");
    levelScore = platform::Find("score");
    shareImage = platform::Find("shareImage");
    shareMessage = platform::Find("shareMessage");

    levelStars->GetComponent<ProgressVectorAnim>()->Play(stars);
    levelScore->GetComponent<platform::Label>()->text = "N" + std::to_string(score);
    Show(shareImage, false);

    auto* message = shareMessage->GetComponent<platform::Label>();
    // The label's own text is the layout. It is overwritten here, placeholders included, so the
    // filling can be done just once for each loaded scene.
    message->text = ShareMessageText(message->text, score, District());
    Show(shareMessage, false);

    // A level with no picture of its own shows the first road's failure.
    const std::string picture =
        InRange(level) ? "LevelEnd/" + std::to_string(level) + "/" + outcome + "/1" : "LevelEnd/1/Fail/1";
    // A success on level 3 loads "LevelEnd/3/Success/1".
    bg = &platform::Instantiate(*platform::Resources::LoadTemplate(picture));
    FitToViewHeight(*bg, bounds.y);

    quitBtn = Button("QuitButton", &LevelEnd::Quit, this);
    replayBtn = Button("ReplayButton", &LevelEnd::Replay, this);
    nextBtn = Button("NextButton", &LevelEnd::NextLevel, this);
    continueBtn = Button("ContinueButton", &LevelEnd::Continue, this);
    shareBtn = Button("ShareButton", &LevelEnd::Share, this);
    homeBtn = Button("HomeButton", &LevelEnd::Home, this);

    ShowResultButtons();
    Show(shareBtn, success);
    Show(homeBtn, false);

    // On other levels strips stays empty. The folder name has the 8 written out, so it has to
    // change together with kLastLevel.
    if (level == kLastLevel) strips = platform::Resources::LoadTemplateFolder("LevelEnd/8/End");
}

void LevelEnd::OnEnable() {
    platform::Input::OnBackPressed(this, [] { platform::SceneManager::LoadScene("IntroScene"); });
}

void LevelEnd::OnDisable() {
    platform::Input::RemoveBackPressed(this);
}

void LevelEnd::OnDestroy() {
    platform::Input::RemoveBackPressed(this);
}

// A failure offers replay and quit, a success on levels 1 to 7 next and quit, and a success on
// level 8 only continue. OnShareResult calls this again, so the choice rests on level and success
// alone.
void LevelEnd::ShowResultButtons() {
    Show(replayBtn, !success);
    Show(nextBtn, success && level != kLastLevel);
    Show(quitBtn, level != kLastLevel || !success);
    Show(continueBtn, success && level == kLastLevel);
}

void LevelEnd::Replay() {
    platform::SceneManager::LoadScene("Level" + std::to_string(level) + "Scene");
}

void LevelEnd::NextLevel() {
    // The next button is hidden on level 8, so what is stored here runs from 2 to 8 for the levels
    // 1 to 7.
    Write(keys::level, level + 1);
    platform::SceneManager::LoadScene("ComicScene");
}

void LevelEnd::Quit() {
    platform::SceneManager::LoadScene("IntroScene");
}

void LevelEnd::Home() {
    platform::SceneManager::LoadScene("IntroScene");
}

void LevelEnd::Continue() {
    Show(levelStars, false);
    Show(levelScore, false);
    Show(continueBtn, false);
    // A share brings the button back over the strips; pressing it again carries on with them
    // at their own pace and the music where it is.
    if (IsInvoking(&LevelEnd::ShowNextStrip)) return;
    object().GetComponent<platform::AudioSource>()->Play();
    // The first strip comes without delay. count is not reset, so the sequence goes on from
    // wherever it stands.
    InvokeRepeating(&LevelEnd::ShowNextStrip, 0, kStripSeconds);
}

void LevelEnd::ShowNextStrip() {
    // The repetition ends one call after the last strip: four strips come at 0, 7, 14 and 21
    // seconds, and the call at 28 cancels it. The last strip stays on view.
    if (count >= static_cast<int>(strips.size())) {
        CancelInvoke();
        return;
    }
    // count is still the index, from 0, of the strip about to appear, so 3 means the fourth.
    Show(homeBtn, count == kHomeButtonStrip);
    if (count >= 2) {
        // Strips are named by their place (1, 2, ...): this hides the one the last call showed,
        // while the first stays under the others.
        if (platform::Object* shown = platform::Find(std::to_string(count) + "(Clone)"))
            shown->GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
    }
    platform::Object& strip = platform::Instantiate(*strips[static_cast<size_t>(count)]);
    auto* renderer = strip.GetComponent<platform::SpriteRenderer>();
    const platform::Color c = renderer->material().color;
    // Made transparent at once, so that the strip does not show at full strength before the
    // tween's first update.
    renderer->material().color = {c.r, c.g, c.b, 0};
    FitToViewHeight(strip, bounds.y);
    // The first strip gets order 5 and the second 6, so each new one draws over those before it.
    renderer->sortingOrder = count + kStripOrderBase;
    platform::Tween::Value(&strip, 0, 1, kStripFadeSeconds).SetOnUpdate([renderer](float v) {
        platform::Color now = renderer->material().color;
        now.a = v;
        renderer->material().color = now;
    });
    // Raised last, because the lines above use it as the index of the current strip.
    count += 1;
}

void LevelEnd::Share() {
    // Everything that could cover the card or show up beside it is hidden before the coroutine
    // waits for the frame to be drawn.
    for (platform::Object* o :
         {bg, shareBtn, levelStars, levelScore, nextBtn, quitBtn, replayBtn, continueBtn})
        Show(o, false);
    Show(shareImage, true);
    Show(shareMessage, true);
    StartCoroutine(TakeScreenshotAndShare());
}

platform::Routine LevelEnd::TakeScreenshotAndShare() {
    // The pixels are read from the drawn frame, so reading earlier would catch the view from
    // before the card appeared.
    co_await platform::WaitForEndOfFrame{};

    auto* rect = shareImage->GetComponent<platform::RectTransform>();
    const platform::Vec2 size = rect->size();
    // Halves go to the even neighbour under the default rounding mode.
    const int width = static_cast<int>(std::nearbyint(size.x));
    const int height = static_cast<int>(std::nearbyint(size.y));
    const platform::Vec3 centre = shareImage->transform().position();

    platform::Texture2D texture(width, height);
    // ReadPixels gets the lower corner, not the centre: a card of 600 by 400 centred at 960, 540
    // is read from 660, 340. The halves are integer divisions, so a width of 601 also takes off
    // 300.
    texture.ReadPixels({centre.x - static_cast<float>(width / 2), centre.y - static_cast<float>(height / 2),
                        static_cast<float>(width), static_cast<float>(height)},
                       0, 0);
    const std::string path = SharePath();
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    // A picture that could not be written is not shared: an older one may still lie there.
    // The answer comes on a later frame, as the share sheet's does, and only to a screen that is
    // still there (back may have left it meanwhile).
    auto answer = [this, owner = &object()](platform::ShareResult result, const std::string& app) {
        if (platform::Object::IsAlive(owner)) OnShareResult(result, app);
    };
    if (png.empty() || !platform::Application::WriteAllBytes(path, png)) {
        // The posted call holds its own copy of answer, since the coroutine's locals end at
        // co_return.
        platform::Services::Post([answer] { answer(platform::ShareResult::NotShared, ""); });
        co_return;
    }

    platform::ShareSheet()
        .AddFile(path)
        .SetSubject(kShareSubject)
        .SetText(kShareText)
        .SetCallback(answer)
        .Share();
}

void LevelEnd::OnShareResult(platform::ShareResult result, const std::string& app) {
    // The share button can come back unconditionally, as Start shows it only after a success and a
    // share begins from it.
    for (platform::Object* o : {bg, shareBtn, levelStars, levelScore}) Show(o, true);
    ShowResultButtons();
    Show(shareImage, false);
    Show(shareMessage, false);
    platform::Log::Info(std::string("Share result: ") + platform::ToString(result) +
                        ", selected app: " + app);
    if (!platform::Application::isAndroid()) ShowShareNotice(result, app);
}

void LevelEnd::ShowShareNotice(platform::ShareResult result, const std::string& app) {
    // On the desktop the "share" is a copy into the pictures folder: say where it went.
    platform::Object* notice = platform::Find("shareNotice");
    // The notice is optional: a scene without that object simply shows none.
    if (!notice) return;
    auto* label = notice->GetComponent<platform::Label>();
    label->text = result == platform::ShareResult::Shared ? "Picture saved in " + app
                                                          : "The picture could not be saved";
    // An earlier notice may be partly or wholly faded, so the alpha is restored and the old tween
    // cancelled; otherwise that tween would go on to hide the new text. The line stays for 4
    // seconds and is gone after 4.5.
    platform::Color c = label->color;
    c.a = 1;
    label->color = c;
    platform::Tween::Cancel(*notice);
    platform::Tween::Alpha(*notice, 0, kNoticeFadeSeconds).SetDelay(kNoticeSeconds);
}

}  // namespace zarvo
