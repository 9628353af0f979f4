/*
 * Runs the leaderboard service on a real SQLite file in the test's folder, together with the
 * overlay that shows a board. Sign-ins and reports take a callback that is answered in
 * Services::Update, so the tests make their calls, run one update and then look at the collected
 * answers. BestScores reads the stored rows back as one entry for each player, highest first.
 * Where a test needs other players or a damaged file, it writes to the database directly, past the
 * service.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/services/leaderboard_overlay.h"
#include "platform/ui/label.h"
#include "services_test_util.h"

namespace platform {
namespace {

// The last test spells this id out inside an SQL string, so the two must change together.
constexpr const char* kBoard = "mr_zarvo_hd_leaderboard";

// Adds a way to insert rows for other players and a list of the answers given, in the order they
// came.
class ServicesGamesTest : public servicestest::ServicesTest {
protected:
    // Another player's report, written straight into the table as a second account would.
    void InsertOther(const std::string& id, const std::string& name, long long score) {
        sqlite3* db = nullptr;
        // The service must already have created the scores table, so call this only after a
        // report. A failed ASSERT here leaves this helper, not the test that called it.
        ASSERT_EQ(sqlite3_open(GamesService::DatabasePath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO scores (leaderboard, user_id, user_name, score, reported_at)"
                           " VALUES (?, ?, ?, ?, 0)",
                           -1, &st, nullptr);
        // The board id is a constant that lives as long as the program, so SQLite may keep the
        // pointer. For the other two strings SQLITE_TRANSIENT makes it take a copy.
        sqlite3_bind_text(st, 1, kBoard, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, score);
        // An INSERT yields no rows, so success is SQLITE_DONE rather than SQLITE_ROW or SQLITE_OK.
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        // The statement goes before the connection, because sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::vector<bool> answers;
    GamesService::Done Record() {
        // The callback holds a pointer to the fixture, so it has to be answered before the test
        // ends.
        return [this](bool ok) { answers.push_back(ok); };
    }
};

TEST_F(ServicesGamesTest, SignInIsTheSystemAccountAndAnswersOnALaterFrame) {
    GamesService::Activate();
    GamesService::Authenticate(Record());
    // The answer must not arrive inside Authenticate: a caller may still be setting itself up when
    // the call returns.
    EXPECT_TRUE(answers.empty());
    Services::Update();
    ASSERT_EQ(answers, std::vector<bool>{true});
    const auto& user = GamesService::localUser();
    EXPECT_TRUE(user.authenticated);
    EXPECT_FALSE(user.userName.empty());
    EXPECT_FALSE(user.id.empty());
    EXPECT_FALSE(user.underage);
}

TEST_F(ServicesGamesTest, WithNoAccountTheSignInFailsAndReportsFail) {
    GamesService::SetAvailable(false);
    GamesService::Authenticate(Record());
    GamesService::ReportScore(1200, kBoard, Record());
    Services::Update();
    // A report without an account is still answered, with false, so a caller waiting for it is not
    // left hanging.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(GamesService::localUser().authenticated);
    // The refused score must not be kept in the table either.
    EXPECT_TRUE(GamesService::BestScores(kBoard, 10).empty());
}

TEST_F(ServicesGamesTest, ReportsAreStoredAndTheBoardListsEachPlayersBestTotal) {
    // No sign-in first: the desktop account signs in by itself, as after a restart with the
    // sign-in remembered.
    GamesService::ReportScore(1500, kBoard, Record());
    // The best score comes second of three, so keeping the first report or the latest one would
    // both fail.
    GamesService::ReportScore(4200, kBoard, Record());
    GamesService::ReportScore(3000, kBoard, Record());
    GamesService::ReportScore(99999, "another_board", Record());
    EXPECT_TRUE(answers.empty());
    Services::Update();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
    InsertOther("local:other", "ada", 5000);
    InsertOther("local:third", "bola", 800);

    auto board = GamesService::BestScores(kBoard, 10);
    // Five rows on this board belong to three players, so three entries come back: 5000, 4200 and
    // 800. The 99999 belongs to another board and must not lead this one.
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].userName, "ada");
    EXPECT_EQ(board[0].score, 5000);
    EXPECT_EQ(board[1].userId, GamesService::localUser().id);
    EXPECT_EQ(board[1].score, 4200);
    EXPECT_EQ(board[2].score, 800);
    // Ranks count from 1, so the entry at index 2 has rank 3.
    EXPECT_EQ(board[2].rank, 3);
    EXPECT_EQ(GamesService::BestScores(kBoard, 1).size(), 1u);

    // The scores outlive the process.
    GamesService::Reset();
    // Shutting down and starting again on the same folder stands in for a restart, so what is read
    // next must come from the file.
    Services::Shutdown();
    Services::Init(dir.string());
    EXPECT_EQ(GamesService::BestScores(kBoard, 10).size(), 3u);
    EXPECT_EQ(GamesService::BestScores("another_board", 10)[0].score, 99999);
}

TEST_F(ServicesGamesTest, ALeaderboardIdWithQuotesIsStoredAsIs) {
    // The quote would end a string literal if the id were pasted into the SQL text. Bound as a
    // parameter it is plain data, so the table survives and the row is found under the full id.
    const std::string odd = "board'); DROP TABLE scores; --";
    GamesService::ReportScore(7, odd, Record());
    Services::Update();
    ASSERT_EQ(GamesService::BestScores(odd, 10).size(), 1u);
    EXPECT_TRUE(GamesService::BestScores(kBoard, 10).empty());
}

TEST_F(ServicesGamesTest, TheLeaderboardOverlayListsTheBestTotalsAndClosesOnAClick) {
    GamesService::ReportScore(4200, kBoard, Record());
    Services::Update();
    GamesService::ShowLeaderboard(kBoard);
    Object* overlay = LeaderboardOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    // Children are found by the names on the path, and rows are numbered from 1, so renaming a
    // part of the overlay breaks this lookup.
    Transform* score = overlay->transform().Find("Dim/Panel/Score 1");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->object().GetComponent<Label>()->text, "4200");
    EXPECT_EQ(overlay->transform().Find("Dim/Panel/Name 1")->object().GetComponent<Label>()->text,
              GamesService::localUser().userName);
    // The overlay covers the screen: presses anywhere land on it.
    EXPECT_TRUE(Ui::IsPointerOverUi({5, 5}));

    ASSERT_TRUE(Ui::Click("Dim"));
    // The click asks for the overlay to close; a frame is run before checking that it has gone.
    Frame();
    EXPECT_EQ(LeaderboardOverlay::Find(), nullptr);
}

TEST_F(ServicesGamesTest, TheBackKeyClosesTheOverlay) {
    // The title listens to back too (to quit); the overlay, opened later, hears it first and alone.
    int titleBacks = 0;
    // The address serves as the listener's key, and the same one removes it at the end.
    Input::OnBackPressed(&titleBacks, [&] { ++titleBacks; });
    GamesService::ShowLeaderboard(kBoard);
    // True means that a listener took the press. The overlay counts as closed at once, while its
    // object is looked for in the scene only after a frame.
    EXPECT_TRUE(Input::RaiseBackPressed());
    EXPECT_EQ(LeaderboardOverlay::Find(), nullptr);
    EXPECT_EQ(titleBacks, 0);
    Frame();
    EXPECT_EQ(scene().Find("Leaderboard Overlay"), nullptr);
    // Once gone it no longer listens: a later back press reaches the title.
    Input::RaiseBackPressed();
    EXPECT_EQ(titleBacks, 1);
    // The listener refers to a local variable, so it must be removed before the test returns.
    Input::RemoveBackPressed(&titleBacks);
}

TEST_F(ServicesGamesTest, AnEmptyBoardSaysSo) {
    GamesService::ShowLeaderboard(kBoard);
    Object* overlay = LeaderboardOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    // With no scores the panel holds an "Empty" object in place of a blank list.
    EXPECT_NE(overlay->transform().Find("Dim/Panel/Empty"), nullptr);
}

// The leaderboard opens like the settings store: a damaged file is set aside and play goes on
// with a fresh board; a board of ours with odd rows still lists without crashing.
TEST_F(ServicesGamesTest, ADamagedOrOddBoardIsRecoveredOrReadAsItIs) {
    // make is a plain function pointer, so the lambdas below cannot capture anything and get the
    // path as an argument.
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        bool setAside;
        std::size_t rowsAfterOneReport;
    };
    // The first two files are replaced by a fresh board, which leaves just the new report: 1 row.
    // The third is kept, and its row without a user counts as one player beside ours: 2 rows.
    const Case cases[] = {
        {"garbage bytes", [](const std::string& path) { WriteFile(path, std::string(5000, 'x')); }, true, 1},
        {"another program's database",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // The table has the right name but other columns, so checking the name alone would
             // not tell it from a board of ours.
             sqlite3_exec(db, "CREATE TABLE scores(player TEXT, points INT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true, 1},
        {"a board from before versions, with an empty name and user",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard TEXT, user_id TEXT,"
                          " user_name TEXT, score INTEGER, reported_at INTEGER);"
                          "INSERT INTO scores VALUES (1, 'mr_zarvo_hd_leaderboard', NULL, NULL, 900, 0);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service is reset before the folder is emptied, so that it opens the file made for
        // this row. Emptying also removes copies set aside by the row before, which would be found
        // again below.
        GamesService::Reset();
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        c.make(GamesService::DatabasePath());
        answers.clear();
        GamesService::ReportScore(4200, kBoard, Record());
        Services::Update();
        EXPECT_EQ(answers, std::vector<bool>{true});
        const auto board = GamesService::BestScores(kBoard, 10);
        EXPECT_EQ(board.size(), c.rowsAfterOneReport);
        if (!board.empty()) {
            // 4200 beats the old row's 900, so the new report leads in each of the cases.
            EXPECT_EQ(board[0].score, 4200);
        }
        bool copied = false;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            copied |= e.path().filename().string().rfind("leaderboard.db.corrupt-", 0) == 0;
        // Checked both ways: a damaged file must leave a copy, and a readable old board must not
        // be moved aside. The rfind from position 0 is a test for the prefix, since the rest of
        // the name varies.
        EXPECT_EQ(copied, c.setAside);
    }
}

}  // namespace
}  // namespace platform
