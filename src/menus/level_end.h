#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace platform {
class Object;
enum class ShareResult;
}  // namespace platform

namespace zarvo {

/// The level-end screen: the result picture of the run just played, its stars and money, and
/// the way on (replay, next level, quit, share); after the last level's success, the closing
/// strips. Sharing shows the share card, captures it into a PNG in the cache folder and hands
/// that to the share sheet. Its object also carries the closing sequence's audio source.
class LevelEnd : public platform::Cloneable<LevelEnd, platform::Behaviour> {
public:
    static constexpr int kLevels = 8;
    static constexpr int kLastLevel = 8;
    static constexpr int kAllLivesLost = 5;
    static constexpr int kHomeButtonStrip = 3;  // the home button comes with the fourth strip
    static constexpr int kStripOrderBase = 5;   // strips draw above the result picture
    static constexpr float kStripSeconds = 7;   // between one strip and the next
    static constexpr float kStripFadeSeconds = 0.5f;
    /// The district shown for a level outside 1 to 8.
    static constexpr const char* kUnknownDistrict = "Lagos";
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr const char* kShareSubject = "Mr Zarvo HD";
    static constexpr const char* kShareText = "Check this out!";

    int level = 1;
    int count = 0;
    int score = 0;
    int minScore = 0;
    bool success = false;
    std::array<std::string, kLevels> locations{"Oshodi Express", "Lagos Island", "Victoria Island", "Lekki",
                                               "Ikorodu",        "3rd Mainland", "Allen Avenue",    "Magodo"};
    platform::Vec2 bounds;
    platform::Object* bg = nullptr;
    platform::Object* homeBtn = nullptr;
    platform::Object* quitBtn = nullptr;
    platform::Object* replayBtn = nullptr;
    platform::Object* nextBtn = nullptr;
    platform::Object* continueBtn = nullptr;
    platform::Object* shareBtn = nullptr;
    std::vector<platform::Template*> strips;
    platform::Object* levelStars = nullptr;
    platform::Object* levelScore = nullptr;
    platform::Object* shareImage = nullptr;
    platform::Object* shareMessage = nullptr;

    void Start() override;
    /// On the desktop, back (Escape) returns to the title, as quit and home do.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// One step of the closing sequence: the next strip fades in over the ones before.
    void ShowNextStrip();
    /// Waits for the frame with the share card, captures the card and opens the share sheet.
    platform::Routine TakeScreenshotAndShare();

    /// The button handlers.
    void Replay();
    void NextLevel();
    void Quit();
    void Continue();
    void Share();
    void Home();

    /// The share sheet's answer: the result view comes back, whatever became of the share.
    void OnShareResult(platform::ShareResult result, const std::string& app);

    /// The district of a level; "Lagos" outside 1 to 8.
    std::string District() const;
    /// The share message with "XXX" as the money and "LXX" as the district.
    static std::string ShareMessageText(const std::string& layout, int money, const std::string& district);
    /// Where the share picture is written.
    static std::string SharePath();

    ZARVO_DESCRIBE(LevelEnd, level, count, score, minScore, success, locations, bounds, bg, homeBtn, quitBtn,
                   replayBtn, nextBtn, continueBtn, shareBtn, strips, levelStars, levelScore, shareImage,
                   shareMessage)

private:
    /// The next, quit, replay and continue buttons as the result view shows them.
    void ShowResultButtons();
    void ShowShareNotice(platform::ShareResult result, const std::string& app);
};

}  // namespace zarvo
