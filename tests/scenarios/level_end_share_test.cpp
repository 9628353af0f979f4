// A share from the level-end screen drawn for real (headless GL): the picture in the cache
// folder is the share card as the player saw it, at the card's size on any screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/renderer.h"
#include "scenarios/runner_support.h"
#include "support/temp_folder.h"

namespace zarvo_test {
namespace {

namespace fs = std::filesystem;

const char* const kSuccessfulRun = R"(set-int level 3
set-int score 4520
set-int minScore 4000
set-int stars 2
set-int livesLost 1
load LevelEndScene
frames 3
click ShareButton
frames 6
dump
quit
)";

// Inputs: the same share on a 1920x1080 and a 1280x720 screen. Expected: a PNG of the card's
// rectangle (1000 x 560 design pixels, scaled with the screen's height), its copy in the
// pictures folder, and "Share result: Shared" in the log.
TEST(LevelEndShare, CapturesTheCardAtItsSize) {
    struct Case {
        const char* screen;
        int width, height;
    };
    const Case cases[] = {{"1920x1080", 1000, 560}, {"1280x720", 667, 373}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::TempFolder data("levelend-data"), pictures("levelend-pictures");
        const RunResult run =
            RunZarvo({"--headless", "--screen", c.screen, "--data-dir", data.path().string()}, kSuccessfulRun,
                     {"ZARVO_PICTURES_DIR=" + pictures.path().string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        platform::Image shared;
        ASSERT_TRUE(platform::LoadImageFile((data.path() / "cache" / "shared img.png").string(), shared));
        EXPECT_EQ(shared.width, c.width);
        EXPECT_EQ(shared.height, c.height);
        EXPECT_EQ(std::distance(fs::directory_iterator(pictures.path()), {}), 1);
        ASSERT_FALSE(run.dumps.empty());
        bool logged = false;
        for (const auto& line : run.dumps.back()["log"])
            logged = logged || line.get<std::string>().find("Share result: Shared, selected app: " +
                                                            pictures.path().string()) != std::string::npos;
        EXPECT_TRUE(logged) << run.dumps.back()["log"].dump();

        // Away from the message, the capture is the card's own art, texel for pixel at 1080.
        if (c.height != 560) continue;
        const fs::path atlas = fs::path(ZARVO_ASSET_DIR) / "atlas";
        const nlohmann::json manifest = nlohmann::json::parse(std::ifstream(atlas / "manifest.json"));
        nlohmann::json card;
        for (const auto& sprite : manifest["sprites"])
            if (sprite["name"] == "UI/share_card") card = sprite;
        ASSERT_FALSE(card.is_null());
        platform::Image page;
        const std::string file = manifest["pages"][card["page"].get<int>()]["file"];
        ASSERT_TRUE(platform::LoadImageFile((atlas / file).string(), page));
        const int cardX = card["x"], cardY = card["y"];
        int differing = 0, samples = 0;
        for (int y = 20; y < 280; y += 37)
            for (int x = 20; x < 980; x += 53) {
                const std::uint8_t* got = shared.Pixel(x, y);
                const std::uint8_t* art = page.Pixel(cardX + x, cardY + y);
                ++samples;
                for (int ch = 0; ch < 3; ++ch)
                    if (std::abs(got[ch] - art[ch]) > 24) {
                        ++differing;
                        break;
                    }
            }
        EXPECT_LE(differing, samples / 20) << differing << " of " << samples << " samples differ";
    }
}

}  // namespace
}  // namespace zarvo_test
