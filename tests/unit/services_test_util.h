#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/games_service.h"
#include "platform/services/services.h"
#include "platform/services/share_sheet.h"
#include "ui_test_util.h"

namespace servicestest {

/// A fresh data folder per test, with the services pointed at it.
class ServicesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("zarvo-services-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::Services::Shutdown();
        platform::GamesService::Reset();
        platform::Services::Init(dir.string());
    }
    void TearDown() override {
        platform::Services::Shutdown();
        platform::GamesService::Reset();
        platform::Services::Init("");
        platform::ShareSheet::SetPicturesFolder("");
        std::filesystem::remove_all(dir);
        UiTest::TearDown();
    }
    static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir;
};

}  // namespace servicestest
