// The atlas is packed by the screens that show each sprite, as the asset catalogue lists them:
// a screen that asks for a sprite the catalogue does not give it would pull in pages packed for
// other screens (a level loading another district's backdrop), or draw a sprite late.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "anim/vector_anim.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/resources/scene_pages.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using nlohmann::json;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return json::parse(in, nullptr, false);
}

class ScreenPages : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
        const json catalogue = ReadJson(std::string(ZARVO_SOURCE_DIR) + "/tools/asset_catalogue.json");
        const json manifest = ReadJson(std::string(ZARVO_ASSET_DIR) + "/atlas/manifest.json");
        std::map<std::string, int> pageOf;
        for (const auto& s : manifest["sprites"]) {
            pageOf[s["name"]] = s["page"];
            namesOn[s["page"].get<int>()].push_back(s["name"]);
        }
        auto give = [&](const json& scenes, const std::string& name) {
            for (const auto& scene : scenes) packedFor[scene].insert(pageOf.at(name));
        };
        for (const auto& set : catalogue["sets"])
            for (int n = 1; n <= set["frames"].get<int>(); ++n) {
                const std::string name =
                    "Sprites/" + set["stem"].get<std::string>() + "_" + std::to_string(n);
                give(set["scenes"], name);
                for (const auto& also : set.value("alsoShown", json::array()))
                    if (n >= also["first"].get<int>() && n <= also["last"].get<int>())
                        give(also["scenes"], name);
            }
        for (const auto& picture : catalogue["pictures"]) give(picture["scenes"], picture["name"]);
        for (const auto& set : catalogue["sets"])
            if (set["stem"] == "zarvo")
                for (const auto& also : set.value("alsoShown", json::array()))
                    for (const auto& scene : also["scenes"])
                        if (scene == "IntroScene") titleRider = {also["first"], also["last"]};
    }

    // What a page holds, for the failure message.
    std::string Holds(int page) {
        std::string out;
        for (size_t i = 0; i < namesOn[page].size() && i < 6; ++i) out += " " + namesOn[page][i];
        return out;
    }

    std::map<std::string, std::set<int>> packedFor;  // the pages the catalogue gives each screen
    std::map<int, std::vector<std::string>> namesOn;
    std::pair<int, int> titleRider{0, 0};  // the rider's images the catalogue packs for the title
};

// The title's rider loads the images of its riding-along state, and the catalogue packs those
// same images for the title: a longer ride would pull in the levels' pages, a shorter one waste room.
TEST_F(ScreenPages, TheTitlesRiderShowsTheImagesPackedForTheTitle) {
    platform::SceneManager::LoadScene("IntroScene");
    Frames(2, 1.0f / 60);
    const platform::Object* rider = platform::SceneManager::ActiveScene().Find("zarvo");
    ASSERT_NE(rider, nullptr);
    const auto* anim = rider->GetComponent<VectorAnim>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->trigger, "Move");
    EXPECT_EQ(std::make_pair(anim->firstFrame, anim->lastFrame), titleRider);
}

TEST_F(ScreenPages, EveryScreenAsksOnlyForSpritesOnThePagesPackedForIt) {
    std::vector<std::string> screens = {"IntroScene", "LevelSelectScene", "ComicScene", "LevelEndScene"};
    for (int level = 1; level <= 8; ++level) screens.push_back("Level" + std::to_string(level) + "Scene");
    for (const std::string& screen : screens) {
        platform::SceneManager::LoadScene(screen);
        Frames(3, 1.0f / 60);
        ASSERT_EQ(platform::SceneManager::ActiveScene().name(), screen);
        // The pages the screen asked for while it was built, as its loads have learnt them.
        const std::vector<int> asked = platform::ScenePages::FinishLoad(screen);
        EXPECT_FALSE(asked.empty()) << screen;
        for (int page : asked)
            EXPECT_TRUE(packedFor[screen].count(page)) << screen << " asks for a sprite on page " << page
                                                       << ", packed for other screens:" << Holds(page);
    }
}

}  // namespace
}  // namespace zarvo
