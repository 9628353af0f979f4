#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_data.h"
#include "data/settings_keys.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

const std::string kDefaultRecord =
    R"({"music":0,"levels":[{"locked":false,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0}]})";

const std::string kLocked = R"({"locked":true,"score":0,"stars":0,"difficulty":0})";

/// A record whose first entries are the given JSON objects, the rest locked.
std::string Record(const std::vector<std::string>& played, const std::string& music = "0") {
    std::string text = R"({"music":)" + music + R"(,"levels":[)";
    for (int i = 0; i < GameData::levelCount; ++i) {
        if (i) text += ",";
        text += i < static_cast<int>(played.size()) ? played[static_cast<std::size_t>(i)] : kLocked;
    }
    return text + "]}";
}

const std::vector<std::string> kPlayed{R"({"locked":false,"score":4200,"stars":3,"difficulty":0})",
                                       R"({"locked":false,"score":3100,"stars":1,"difficulty":1})",
                                       R"({"locked":false,"score":0,"stars":0,"difficulty":0})"};

class GameDataTest : public testsupport::EngineTest {
protected:
    static bool Logged(const std::string& part) {
        for (const auto& line : platform::Log::TakeRecent())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(GameDataTest, DefaultRecordIsStoredAtFirstStartAndSaved) {
    EXPECT_EQ(GameData::MakeDefault().ToJson(), kDefaultRecord);
    GameData::EnsureStored();
    EXPECT_EQ(platform::Settings::GetString("gameData"), kDefaultRecord);

    // A later start leaves an existing record as it is, even one with more levels open.
    const std::string played = Record(kPlayed);
    Write(keys::gameData, played);
    GameData::EnsureStored();
    EXPECT_EQ(Read(keys::gameData), played);
    EXPECT_FALSE(Has(keys::gameDataDamaged));
}

TEST_F(GameDataTest, StoredRecordRoundTripsUnchanged) {
    const std::string played = Record(kPlayed, "1");
    Write(keys::gameData, played);
    GameData data = GameData::Load();
    EXPECT_FALSE(Logged("repaired"));
    ASSERT_EQ(data.levels.size(), 8u);
    EXPECT_EQ(data.music, 1);
    EXPECT_EQ(data.levels[1].score, 3100);
    EXPECT_EQ(data.levels[1].difficulty, 1);
    EXPECT_FALSE(data.levels[2].locked);
    EXPECT_TRUE(data.levels[3].locked);
    data.Store();
    EXPECT_EQ(Read(keys::gameData), played);
}

TEST_F(GameDataTest, ChangedEntriesAreWrittenInPlace) {
    Write(keys::gameData, Record(kPlayed));
    GameData data = GameData::Load();
    data.levels[2].score = 5000;
    data.levels[2].stars = 2;
    data.levels[3].locked = false;
    data.Store();
    std::vector<std::string> expected = kPlayed;
    expected[2] = R"({"locked":false,"score":5000,"stars":2,"difficulty":0})";
    expected.push_back(R"({"locked":false,"score":0,"stars":0,"difficulty":0})");
    EXPECT_EQ(Read(keys::gameData), Record(expected));
}

// Inputs: records read with members this game does not know, their own members in another
// order. Expected: the title leaves them as stored; a store writes the record's own members
// only, in declaration order, at the top and within each entry.
TEST_F(GameDataTest, AStoreWritesOnlyTheRecordsOwnMembersInDeclarationOrder) {
    const std::string firstEntry = R"({"score":10,"locked":false,"stars":1,"difficulty":0})";
    const std::string firstWithNote = R"({"score":10,"locked":false,"note":"x","stars":1,"difficulty":0})";
    auto text = [](const std::string& top, const std::string& first) {
        std::string t = R"({)" + top + R"("levels":[)" + first;
        for (int i = 1; i < GameData::levelCount; ++i)
            t += R"(,{"difficulty":0,"stars":0,"score":0,"locked":true})";
        return t + R"(],"music":0})";
    };
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {
        {"an unknown member at the top", text(R"("v":2,"w":[1],)", firstEntry)},
        {"an unknown member in an entry", text("", firstWithNote)},
        {"unknown members at the top and in an entry", text(R"("v":2,)", firstWithNote)},
    };
    const std::string expected = Record({R"({"locked":false,"score":20,"stars":1,"difficulty":0})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(keys::gameData, c.stored);
        GameData::EnsureStored();
        EXPECT_EQ(Read(keys::gameData), c.stored);
        EXPECT_FALSE(Logged("repaired"));
        GameData data = GameData::Load();
        data.levels[0].score = 20;
        data.Store();
        EXPECT_EQ(Read(keys::gameData), expected);
    }
}

// Inputs: what "gameData" holds (absent: nullptr), when it cannot be read as the record.
// Expected: the record after repair, in its stored form. Readable entries stay, the rest comes
// from the default record; level 1 is open and no other level is opened by the repair.
struct DamageCase {
    const char* name;
    const char* stored;
    std::string repaired;
};

class GameDataDamage : public GameDataTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(GameDataDamage, RepairsAndLogs) {
    const DamageCase& c = GetParam();
    if (c.stored) Write(keys::gameData, c.stored);
    GameData data = GameData::Load();
    EXPECT_EQ(data.ToJson(), c.repaired);
    EXPECT_TRUE(Logged("gameData repaired"));
    ASSERT_EQ(data.levels.size(), 8u);

    // The title screen writes the repair back and keeps the damaged text.
    GameData::EnsureStored();
    EXPECT_EQ(Read(keys::gameData), c.repaired);
    EXPECT_EQ(Read(keys::gameDataDamaged), c.stored && *c.stored ? c.stored : "");
    // Repaired once, the record reads clean.
    platform::Log::TakeRecent();
    GameData::Load();
    EXPECT_FALSE(Logged("gameData repaired"));
}

INSTANTIATE_TEST_SUITE_P(
    Records, GameDataDamage,
    ::testing::Values(
        DamageCase{"Absent", nullptr, kDefaultRecord}, DamageCase{"Empty", "", kDefaultRecord},
        DamageCase{"NotJson", "{\"music\":0,\"levels\":[{\"locked\":fa", kDefaultRecord},
        DamageCase{"NotAnObject", "[1,2,3]", kDefaultRecord},
        DamageCase{"NoLevels", R"({"music":1})",
                   std::string(R"({"music":1,"levels":)") + kDefaultRecord.substr(kDefaultRecord.find('['))},
        DamageCase{"LevelsNotAList", R"({"music":0,"levels":{"1":{}}})", kDefaultRecord},
        // A short list keeps its entries and is filled with locked ones.
        DamageCase{"Short",
                   R"({"music":0,"levels":[{"locked":false,"score":4200,"stars":3,"difficulty":0},)"
                   R"({"locked":false,"score":3100,"stars":1,"difficulty":1}]})",
                   Record({kPlayed[0], kPlayed[1]})},
        DamageCase{"NoEntries", R"({"music":0,"levels":[]})", kDefaultRecord},
        // Unreadable members take the default record's values; readable ones stay.
        DamageCase{"WrongTypes",
                   R"({"music":"loud","levels":[{"locked":false,"score":4200,"stars":3,"difficulty":0},)"
                   R"({"locked":"no","score":"3100","stars":1,"difficulty":1.5}]})",
                   Record({kPlayed[0], R"({"locked":true,"score":0,"stars":1,"difficulty":0})"})},
        // A missing lock reads locked, even after a won level.
        DamageCase{"ShortWithAMissingLock",
                   R"({"music":0,"levels":[{"locked":false,"score":4200,"stars":3,"difficulty":0},)"
                   R"({"score":3100,"stars":1,"difficulty":1}]})",
                   Record({kPlayed[0], R"({"locked":true,"score":3100,"stars":1,"difficulty":1})"})},
        DamageCase{"EntryNotAnObject",
                   R"({"music":0,"levels":[{"locked":false,"score":4200,"stars":3,"difficulty":0},7]})",
                   Record({kPlayed[0]})},
        DamageCase{"OutOfRange",
                   R"({"music":0,"levels":[{"locked":false,"score":4294967296,"stars":3,"difficulty":0}]})",
                   Record({R"({"locked":false,"score":0,"stars":3,"difficulty":0})"})},
        // A record rebuilt anyway opens level 1, as every record the game writes has it.
        DamageCase{"ShortWithTheFirstLevelLocked",
                   R"({"music":0,"levels":[{"locked":true,"score":0,"stars":0,"difficulty":0}]})",
                   kDefaultRecord}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, LongerListsKeepEveryEntry) {
    std::vector<std::string> nine(9, kLocked);
    nine[0] = kPlayed[0];
    std::string text = R"({"music":0,"levels":[)";
    for (std::size_t i = 0; i < nine.size(); ++i) text += (i ? "," : "") + nine[i];
    text += "]}";
    std::vector<std::string> repairs;
    GameData data = GameData::Parse(text, repairs);
    EXPECT_TRUE(repairs.empty());
    EXPECT_EQ(data.levels.size(), 9u);
    EXPECT_EQ(data.ToJson(), text);
}

// Hostile records: nesting that would exhaust the stack, and lists that would fill memory and
// the log. The bounds drop the excess as the text is read, keep the entries the game reads,
// and the repair is one line in the log.
TEST_F(GameDataTest, HostileRecordsAreReadWithinBounds) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t entries;
        const char* repair;
    };
    const std::string played = Record(kPlayed);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string million = R"({"music":0,"levels":[)" + kPlayed[0];
    million.reserve(60 * 1000000);
    for (int i = 1; i < 1000000; ++i) million += "," + kLocked;
    million += "]}";
    std::string wide = played.substr(0, played.size() - 1) + R"(,"extra":{)";
    for (int i = 0; i < 100000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    wide += "}}";
    const Case cases[] = {
        {"a member nested 100000 deep", played.substr(0, played.size() - 1) + R"(,"x":)" + deep + "}", 8,
         "nested more than 32 deep"},
        {"an entry nested 100000 deep", R"({"music":0,"levels":[)" + kPlayed[0] + "," + deep + "]}", 8,
         "nested more than 32 deep"},
        {"a record that is nothing but nesting", deep, 8, "nested more than 32 deep"},
        {"a million level entries", million, 64, "1000000 entries, only the first 64 kept"},
        {"an unknown member with 100000 members", wide, 8, "members past 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(keys::gameData, c.text);
        platform::Log::TakeRecent();
        GameData data = GameData::Load();
        const auto lines = platform::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.repair), std::string::npos) << lines[0].substr(0, 300);
        ASSERT_EQ(data.levels.size(), c.entries);
        EXPECT_FALSE(data.levels[0].locked);
        if (c.text != deep) {
            EXPECT_EQ(data.levels[0].score, 4200);
        }
        // The record can be written back, and reads clean within the bounds afterwards.
        const std::string stored = data.ToJson();
        EXPECT_LT(stored.size(), 40000u);
        std::vector<std::string> repairs;
        GameData::Parse(stored, repairs);
        EXPECT_TRUE(repairs.empty()) << repairs.front();
    }
}

}  // namespace
}  // namespace zarvo
