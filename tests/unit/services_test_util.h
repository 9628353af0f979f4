/*
 * Base fixture for service tests: the folder is built with the fixture object, so it already
 * exists when SetUp runs the UI setup and then starts the services on it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/games_service.h"
#include "platform/services/services.h"
#include "platform/services/share_sheet.h"
#include "support/temp_folder.h"
#include "ui_test_util.h"

namespace servicestest {

/// A fresh data folder per test, with the services pointed at it.
class ServicesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::Services::Init(folder.str());
    }
    // Replaces an existing file whole; binary mode keeps the bytes exact.
    static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    testsupport::TempFolder folder{"services"};
    // Initialised from folder, so it must stay declared after it.
    const std::filesystem::path& dir = folder.path();
};

}  // namespace servicestest
