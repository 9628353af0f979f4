/*
 * Fills in the level's instruction text, then steps through countdownArray on a repeating timer
 * and sets the rider going at its last entry. Start looks up the scene objects that Counter uses,
 * so it must run first; letsGo is not looked up and has to be set from outside. The field count
 * carries the position from tick to tick and decides when the timer cancels itself.
 */
#include "run/countdown.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "run/camera_controller.h"
#include "run/player_controller.h"

namespace zarvo {

namespace {
constexpr int kNairaPerK = 1000;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "6000" as "6", "6500" as "6.5": the race instruction counts in thousands of Naira.
std::string Thousands(int naira) {
    std::string whole = std::to_string(naira / kNairaPerK);
    int rest = naira % kNairaPerK;
    if (rest == 0) return whole;
    // Adding 1000 and dropping the first digit keeps leading zeros: 6050 leaves 50, then "1050",
    // "050" and "05", which gives "6.05".
    std::string frac = std::to_string(rest + kNairaPerK).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    return whole + "." + frac;
}
}  // namespace

// The bonus is tested first, so a road with both a bonus and a rival gets the bonus text. The race
// text ignores sceneText.
std::string Countdown::InstructionText(const LevelParameters& road, const std::string& sceneText) {
    const std::string m = std::to_string(road.minScore);
    if (road.completionBonus > 0)
        return ReplaceAll(sceneText, "XXX", m) + "\n N" + Thousands(road.completionBonus) +
               "K bonus on completion";
    if (road.racesRival) return "Race Dravik and make \n" + Thousands(road.minScore) + "K to complete level";
    return ReplaceAll(sceneText, "XXX", m);
}

void Countdown::Start() {
    count = 0;
    zarvo = platform::Find("zarvo")->GetComponent<PlayerController>();
    platform::Object* countdownObj = platform::Find("countdown");
    countdown = countdownObj->GetComponent<platform::Label>();
    instruction = platform::Find("instruction")->GetComponent<platform::Label>();
    overlay = platform::Find("overlay");
    beep = countdownObj->GetComponent<platform::AudioSource>();
    const CameraController& road = *platform::Camera::main()->object().GetComponent<CameraController>();

    // Zero scale keeps the label out of sight until the first tick.
    countdownObj->transform().SetLocalScale({0, 0, 0});
    const float width = static_cast<float>(platform::Screen::width());
    countdown->fontSize = kCountdownFontPerWidth * width;
    instruction->fontSize = kInstructionFontPerWidth * width;

    // The label's own text is the template and is overwritten here, so the placeholder is gone
    // afterwards.
    instruction->text = InstructionText(road, instruction->text);

    InvokeRepeating(&Countdown::Counter, kFirstTickSeconds, kTickSeconds);
}

void Countdown::Counter() {
    // With four entries the fifth tick lands here, leaving "GO!" up for one full interval before
    // it fades.
    if (count >= static_cast<int>(countdownArray.size())) {
        fadeText(*countdown);
        CancelInvoke(&Countdown::Counter);
        return;
    }
    countdown->text = countdownArray[count];
    platform::Object& label = countdown->object();
    // Back to zero, so that each entry grows in afresh.
    label.transform().SetLocalScale({0, 0, 0});
    platform::Tween::Scale(label, {1, 1, 1}, kPopSeconds);

    const bool last = count == static_cast<int>(countdownArray.size()) - 1;
    if (!last) beep->Play();
    if (last) {
        beep->PlayOneShot(letsGo, kLetsGoVolume);
        platform::Tween::Alpha(*overlay, 0, kFadeSeconds);
        fadeText(*instruction);
        zarvo->StartGame();
    }
    count += 1;
}

// Only the alpha changes, from 1 to 0 whatever it was before. The callback keeps a plain pointer,
// so the label must outlive the fade.
void Countdown::fadeText(platform::Label& obj) {
    const platform::Color c = obj.color;
    platform::Label* label = &obj;
    platform::Tween::Value(&obj.object(), 1, 0, kFadeSeconds).SetOnUpdate([label, c](float v) {
        label->color = {c.r, c.g, c.b, v};
    });
}

}  // namespace zarvo
