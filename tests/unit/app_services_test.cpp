// The main loop delivers service answers: a share asked for in a frame is answered in a later one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/engine.h"
#include "platform/services/share_sheet.h"

namespace platform {
namespace {

TEST(EngineServices, ShareIsAnsweredOnALaterFrameNotInsideTheCall) {
    const auto dir = std::filesystem::temp_directory_path() / ("zarvo-share-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "pictures");
    const auto file = dir / "card.png";
    std::ofstream(file) << "png bytes";

    Engine engine;
    EngineOptions options;
    options.dataDir = (dir / "data").string();
    ASSERT_TRUE(engine.Init(options));
    ShareSheet::SetPicturesFolder((dir / "pictures").string());

    int answers = 0;
    std::string result, app;
    ShareSheet()
        .AddFile(file.string())
        .SetSubject("Zarvo")
        .SetText("My run")
        .SetCallback([&](ShareResult r, const std::string& chosen) {
            ++answers;
            result = ToString(r);
            app = chosen;
        })
        .Share();
    EXPECT_EQ(answers, 0);
    engine.Frame(engine.frameSeconds());
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(result, "Shared");
    EXPECT_EQ(app, (dir / "pictures").string());
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "pictures"))
        copies += entry.is_regular_file();
    EXPECT_EQ(copies, 1);

    engine.Shutdown();
    ShareSheet::SetPicturesFolder("");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
