#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core_test_util.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class DescribeTest : public coretest::CoreTest {};

class Rider : public Cloneable<Rider, Behaviour> {
public:
    float speed = 0.1f;
    double third = 1.0 / 3;
    int laneIndex = 2;
    bool turbo = true;
    std::string state = "ride";
    Vec2 lanesPos{-1.25f, 0};
    std::vector<float> lanesScale{1, 0.9f};
    Object* target = nullptr;
    Rider* peer = nullptr;
    float negativeZero = -0.0f;
    ZARVO_DESCRIBE(Rider, speed, third, laneIndex, turbo, state, lanesPos, lanesScale, target, peer,
                   negativeZero)
};

TEST_F(DescribeTest, FieldsUnderTheirNamesWithStableNumbers) {
    Object& zarvo = scene().CreateObject("zarvo");
    Rider& r = zarvo.AddComponent<Rider>();
    Object& bus = scene().CreateObject("bus");
    r.target = &bus;
    r.peer = &bus.AddComponent<Rider>();

    nlohmann::ordered_json out;
    FieldWriter w(out);
    r.Describe(w);
    EXPECT_STREQ(r.TypeName(), "Rider");
    EXPECT_EQ(
        out.dump(),
        R"({"speed":0.1,"third":0.333333,"laneIndex":2,"turbo":true,"state":"ride","lanesPos":[-1.25,0.0],)"
        R"("lanesScale":[1.0,0.9],"target":"bus","peer":"bus","negativeZero":0.0})");

    // A reference to an object that is gone reads null rather than whatever the memory holds.
    DestroyImmediate(bus);
    nlohmann::ordered_json after;
    FieldWriter w2(after);
    r.Describe(w2);
    EXPECT_TRUE(after["target"].is_null());
    EXPECT_TRUE(after["peer"].is_null());
}

TEST(LogTest, RecentLinesDrainInOrderAndErrorOnceLogsOnce) {
    Log::SetEcho(false);
    Log::TakeRecent();
    Log::Info("ready");
    Log::ErrorOnce("missing sprite Sprites/x_1");
    Log::ErrorOnce("missing sprite Sprites/x_1");
    Log::Warning("slow");
    EXPECT_THAT(Log::TakeRecent(),
                ElementsAre("info: ready", "error: missing sprite Sprites/x_1", "warning: slow"));
    EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST(LogTest, LinesAlsoGoToTheLogFile) {
    Log::SetEcho(false);
    const std::string path = ::testing::TempDir() + "core_log_test.log";
    std::remove(path.c_str());
    Log::OpenFile(path);
    Log::Info("to the file");
    Log::OpenFile(::testing::TempDir() + "core_log_test_other.log");
    Log::TakeRecent();
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(line, "info: to the file\n");
}

// A long soak or a loop of errors must not fill the player's disk: the log rolls over at its
// size, keeping one older log, and a log already at its size rolls over on the next line.
TEST(LogTest, TheLogFileRollsOverAtItsSizeKeepingOneOlderLog) {
    namespace fs = std::filesystem;
    Log::SetEcho(false);
    const fs::path dir = fs::path(::testing::TempDir()) / "core_log_roll";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "zarvo.log").string();
    constexpr long long kMax = 1000;
    Log::OpenFile(path, kMax);
    for (int i = 0; i < 500; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    Log::OpenFile(path, kMax);  // a restart appends to the current log
    Log::Info("after the restart");
    Log::OpenFile((dir / "other.log").string());
    Log::TakeRecent();
    EXPECT_LE(fs::file_size(path), static_cast<std::uintmax_t>(kMax));
    EXPECT_LE(fs::file_size(path + ".1"), static_cast<std::uintmax_t>(kMax));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"other.log", "zarvo.log", "zarvo.log.1"}));
    std::ifstream in(path);
    const std::string current(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(current.find("line 499"), std::string::npos);
    EXPECT_NE(current.find("after the restart"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A widget that writes some of its fields as JSON of its own, as pictures write their sprite.
TEST_F(DescribeTest, FieldsAlreadyInJsonAreWrittenAsTheyAre) {
    nlohmann::ordered_json out;
    FieldWriter w(out);
    w.Field("sprite", nlohmann::ordered_json("UI/home"));
    w.Field("none", nlohmann::ordered_json());
    w.Field("list", nlohmann::ordered_json::array({1, "two"}));
    EXPECT_EQ(out.dump(), R"({"sprite":"UI/home","none":null,"list":[1,"two"]})");
}

// A plain record that says how it reads as JSON, as the level definitions do.
struct Lane {
    int index = 0;
};
void to_json(nlohmann::ordered_json& j, const Lane& lane) {
    j = {{"index", lane.index}};
}

// Templates, callbacks and records read as what they are, not as an opaque "<set>".
TEST_F(DescribeTest, TemplatesCallbacksAndRecordsReadAsWhatTheyAre) {
    Template bus("danfo");
    std::function<void()> none;
    std::function<void()> some = [] {};
    nlohmann::ordered_json out;
    FieldWriter w(out);
    w.Field("prefab", &bus);
    w.Field("prefabs", std::vector<Template*>{&bus, nullptr});
    w.Field("none", none);
    w.Field("some", some);
    w.Field("lanes", std::vector<Lane>{{0}, {2}});
    EXPECT_EQ(out.dump(), R"({"prefab":"danfo","prefabs":["danfo",null],"none":null,"some":"<set>",)"
                          R"("lanes":[{"index":0},{"index":2}]})");
}

}  // namespace
