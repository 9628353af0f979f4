// The main loop delivers service answers: a share asked for in a frame is answered in a later one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/engine.h"
#include "platform/services/share_sheet.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

class EngineServices : public testsupport::EngineTest {
protected:
    testsupport::TempFolder folder{"share"};
};

TEST_F(EngineServices, ShareIsAnsweredOnALaterFrameNotInsideTheCall) {
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "pictures");
    const auto file = folder.Write("card.png", "png bytes");

    EngineOptions options;
    options.dataDir = (dir / "data").string();
    StartEngine(options);
    // The pictures folder acts as the share target here: the answer names it as the chosen app,
    // and the shared file is expected to land in it.
    ShareSheet::SetPicturesFolder((dir / "pictures").string());

    int answers = 0;
    std::string result, app;
    ShareSheet()
        .AddFile(file.string())
        .SetSubject("Zarvo")
        .SetText("My run")
        .SetCallback([&](ShareResult r, const std::string& chosen) {
            // The lambda captures the test's locals by reference, so the answer has to arrive
            // before the test body ends.
            ++answers;
            result = ToString(r);
            app = chosen;
        })
        .Share();
    EXPECT_EQ(answers, 0);
    // The exact count after two frames also catches an answer that is delivered twice.
    Frames(2, engine.frameSeconds());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(result, "Shared");
    EXPECT_EQ(app, (dir / "pictures").string());
    int copies = 0;
    // is_regular_file() adds 1 per file, so subfolders do not count, but a second copy under
    // another name would.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "pictures"))
        copies += entry.is_regular_file();
    EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace platform
