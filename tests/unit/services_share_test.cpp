/*
 * Checks the desktop share sheet, which copies a file into a pictures folder and answers through a
 * callback, and the call that writes a whole file. A share is built up step by step and started
 * with Share(), but its answer comes in a later Services::Update, so the tests update before
 * reading it. One test changes environment variables, which belong to the whole process, and puts
 * them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/application.h"
#include "services_test_util.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ServicesShareTest : public servicestest::ServicesTest {
protected:
    // On success app holds the folder that received the copy; on failure it is empty.
    struct Answer {
        ShareResult result;
        std::string app;
    };
    void ShareFile(const std::string& path) {
        // The sheet is a temporary that is gone when this statement ends, so the callback has to
        // be held elsewhere until the update that runs it.
        ShareSheet()
            .AddFile(path)
            .SetSubject("Mr Zarvo HD")
            .SetText("Check this out!")
            .SetCallback([this](ShareResult r, const std::string& app) {
                answers.push_back({r, app});
            })
            .Share();
    }
    std::vector<fs::path> FilesIn(const fs::path& folder) {
        std::vector<fs::path> out;
        // Iterating a folder that does not exist throws, so a missing one is reported as holding
        // no files.
        if (fs::exists(folder))
            for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }
    std::vector<Answer> answers;
};

TEST_F(ServicesShareTest, ADesktopShareCopiesTheFileIntoThePicturesFolderAndAnswersOnALaterFrame) {
    fs::path pictures = dir / "Pictures";
    ShareSheet::SetPicturesFolder(pictures.string());
    fs::path picture = fs::path(Application::temporaryCachePath()) / "shared img.png";
    WriteFile(picture, "\x89PNG result card");

    ShareFile(picture.string());
    EXPECT_TRUE(answers.empty()) << "the answer must not come inside Share()";
    Services::Update();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, ShareResult::Shared);
    EXPECT_EQ(answers[0].app, pictures.string());
    auto copies = FilesIn(pictures);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(copies[0]), "\x89PNG result card");
    EXPECT_EQ(copies[0].extension(), ".png");
    // Searching backwards from position 0 can only match at the start, so 0 means that the name
    // begins with the share name and a space.
    EXPECT_EQ(copies[0].filename().string().rfind(Services::Identity().shareName + " ", 0), 0u)
        << "named after the app: " << copies[0];

    // A second share in the same second gets a name of its own; the first copy stays.
    ShareFile(picture.string());
    Services::Update();
    EXPECT_EQ(FilesIn(pictures).size(), 2u);
}

TEST_F(ServicesShareTest, AShareThatCannotCopyAnswersNotSharedAndLogsWhy) {
    // A regular file at this path means that the folder can neither be used nor created.
    fs::path blocked = dir / "not-a-folder";
    WriteFile(blocked, "a file where the pictures folder should be");
    ShareSheet::SetPicturesFolder(blocked.string());
    fs::path picture = dir / "card.png";
    WriteFile(picture, "png");
    Log::TakeRecent();

    ShareFile(picture.string());
    // This source does not exist either, and its log line must name the source rather than the
    // folder.
    ShareFile((dir / "missing.png").string());
    Services::Update();
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& a : answers) {
        EXPECT_EQ(a.result, ShareResult::NotShared);
        EXPECT_EQ(a.app, "");
    }
    auto lines = Log::TakeRecent();
    // Stops the test before the two lines are indexed.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("not-a-folder"), std::string::npos);
    EXPECT_NE(lines[1].find("missing.png"), std::string::npos);
}

TEST_F(ServicesShareTest, ThePicturesFolderComesFromTheUserDirsFileElseHomePictures) {
    fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    // The values are copied into strings because the calls to setenv below may invalidate what
    // getenv returned. Afterwards the old pointers are only compared with null, to tell an unset
    // variable from an empty one.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string savedConfig = oldConfig ? oldConfig : "";
    const char* oldPictures = std::getenv("ZARVO_PICTURES_DIR");
    std::string savedPictures = oldPictures ? oldPictures : "";
    setenv("HOME", home.c_str(), 1);
    // Without this variable the configuration folder is .config under HOME, which the test
    // controls.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("ZARVO_PICTURES_DIR");

    EXPECT_EQ(ShareSheet::PicturesFolder(), (home / "Pictures").string());
    // The reader has to pass over the comment and the desktop entry, and put the home folder in
    // place of $HOME inside the quotes.
    WriteFile(home / ".config" / "user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(ShareSheet::PicturesFolder(), (home / "Bilder").string());

    // The app's own variable, when its identity names one, comes first.
    Services::Init(dir.string(), {"ride", "Ride", "ZARVO_PICTURES_DIR"});
    EXPECT_EQ(ShareSheet::PicturesFolder(), (home / "Bilder").string()) << "unset";
    setenv("ZARVO_PICTURES_DIR", (dir / "shares").c_str(), 1);
    EXPECT_EQ(ShareSheet::PicturesFolder(), (dir / "shares").string());
    // The variable is still set here, but the identity no longer names it, so it must have no
    // effect.
    Services::Init(dir.string());
    EXPECT_EQ(ShareSheet::PicturesFolder(), (home / "Bilder").string()) << "no variable named";

    setenv("HOME", oldHome.c_str(), 1);
    // Nothing is needed when this was unset before, as the test left it unset. The pictures
    // variable was set above, so it needs the explicit unset.
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (oldPictures)
        setenv("ZARVO_PICTURES_DIR", savedPictures.c_str(), 1);
    else
        unsetenv("ZARVO_PICTURES_DIR");
}

TEST_F(ServicesShareTest, AnAnswerThatSharesAgainIsAnsweredOnTheFrameAfter) {
    ShareSheet::SetPicturesFolder((dir / "Pictures").string());
    fs::path picture = dir / "card.png";
    WriteFile(picture, "png");
    int calls = 0;
    ShareSheet()
        .AddFile(picture.string())
        .SetCallback([&](ShareResult, const std::string&) {
            ++calls;
            // The inner share starts while the update is still giving out answers. It must wait
            // for the next update, or a callback that always shares again would keep one update
            // running for ever.
            ShareSheet()
                .AddFile(picture.string())
                .SetCallback([&](ShareResult, const std::string&) { ++calls; })
                .Share();
        })
        .Share();
    Services::Update();
    EXPECT_EQ(calls, 1);
    Services::Update();
    EXPECT_EQ(calls, 2);
}

TEST_F(ServicesShareTest, WriteAllBytesReplacesAFileWholeAndReportsFailure) {
    fs::path file = fs::path(Application::temporaryCachePath()) / "shared img.png";
    EXPECT_EQ(file.parent_path(), dir / "cache");
    ASSERT_TRUE(Application::WriteAllBytes(file.string(), {1, 2, 3, 4, 5}));
    // Two bytes over five: if the file were not cut to the new length, the old 3, 4, 5 would
    // remain at its end.
    ASSERT_TRUE(Application::WriteAllBytes(file.string(), {9, 8}));
    EXPECT_EQ(testsupport::ReadFile(file), std::string("\x09\x08", 2));
    // Missing parent folders are not created; the call returns false.
    EXPECT_FALSE(Application::WriteAllBytes((dir / "no" / "such" / "folder" / "x.png").string(), {1}));
    EXPECT_STREQ(Application::platform(), "Linux");
}

}  // namespace
}  // namespace platform
