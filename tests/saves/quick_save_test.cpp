// The quick slot: F6 saves the game there at once, F9 (in the script scene or at the title)
// brings it back; the load screen's quick-slot button loads it with the mouse. Its rows stand
// beside the hundred slots and are added to a file that lacks them.
#include <filesystem>
#include <string>
#include <vector>

#include "app/title_return.h"
#include "db/additions.h"
#include "stage/notice.h"
#include "tests/saves/save_scene.h"

namespace {

const char* const kFiveMessages =
    "@@back,./back/room.jpg\n"
    "@@name,茜\n"
    "@@message,一つ目。$emp$emp\n"
    "@@message,二つ目。$emp$emp\n"
    "@@message,三つ目。$emp$emp\n"
    "@@message,四つ目。$emp$emp\n"
    "@@message,五つ目。$emp$emp\n";

class QuickSlot : public SaveScene {
 protected:
  // A key pressed for one frame, then let go for one.
  void tap(int key) {
    testSetKey(key, true);
    runFrames(1);
    testSetKey(key, false);
    runFrames(1);
  }
  void nextMessage(const std::string& text) {
    settle();
    clickFrameAndRelease();
    ASSERT_TRUE(runUntil([&] { return line0() == text && messageView().TextComplete; }, 200))
        << line0();
  }
  void startFiveMessages() {
    startScript(kFiveMessages, 1);
    ASSERT_TRUE(runUntil([] { return line0() == "一つ目。" && messageView().TextComplete; }));
    settleStage();
    settle();
  }
};

TEST_F(QuickSlot, F6ThenThreeLinesThenF9BringsBackTheFirstScreen) {
  startFiveMessages();
  const auto saved = restorableState();
  tap(kKeyF6);
  EXPECT_EQ(std::string(noticeText()), "Quick saved.");
  EXPECT_TRUE(dbSlotHoldsSave(kQuickSlot));
  EXPECT_TRUE(std::filesystem::exists(slotThumbnailPath(kQuickSlot)));
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(dbSlotHoldsSave(n)) << "slot " << n;

  nextMessage("二つ目。");
  nextMessage("三つ目。");
  nextMessage("四つ目。");
  tap(kKeyF9);
  ASSERT_TRUE(
      runUntil([] { return currentScene() == Scene::Script && line0() == "一つ目。"; }, 50));
  settleStage();
  EXPECT_EQ(differences(saved, restorableState()), "");
  nextMessage("二つ目。");  // and the game goes on after it
}

TEST_F(QuickSlot, F9WithoutAQuickSaveSaysSoAndChangesNothing) {
  startFiveMessages();
  nextMessage("二つ目。");
  tap(kKeyF9);
  runFrames(2);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_EQ(line0(), "二つ目。");
  EXPECT_EQ(std::string(noticeText()), "No quick save yet.");
}

TEST_F(QuickSlot, F9AtTheTitleLoadsIt) {
  startFiveMessages();
  nextMessage("二つ目。");
  tap(kKeyF6);
  const auto saved = restorableState();
  returnToTitle(TitleSounds::Released);
  ASSERT_EQ(currentScene(), Scene::Title);
  // One run of frames: the title runs its own, which a run's end would close.
  std::vector<Step> steps;
  steps.push_back(nextFrame());
  steps.push_back(unlatched());
  steps.push_back({[] { testSetKey(kKeyF9, true); }, [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back({[] { testSetKey(kKeyF9, false); }, [] { return true; }});
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  ASSERT_TRUE(runSteps(steps, 400));
  settleStage();
  EXPECT_EQ(differences(saved, restorableState()), "");
}

TEST_F(QuickSlot, TheLoadScreensQuickButtonLoadsIt) {
  startFiveMessages();
  tap(kKeyF6);
  const auto saved = restorableState();
  nextMessage("二つ目。");
  std::vector<Step> steps;
  addClick(steps, 1550, 920);  // the toolbar's Load
  steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
  steps.push_back(nextFrame());
  steps.push_back(waitFor([] { return saveView().QuickHasData; }));
  addClick(steps, 53, 1024);  // the quick-slot button, left of page 1
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  ASSERT_TRUE(runSteps(steps));
  settleStage();
  EXPECT_EQ(differences(saved, restorableState()), "");
}

// Every row of a table as text, in rowid order.
std::string tableRows(const char* table) {
  std::string rows;
  DbConnection* db = dbOpen(kDescriptionFile);
  dbExecRows(
      db, (std::string("SELECT * FROM ") + table + " ORDER BY rowid").c_str(),
      [](void* user, const DbRow& row) {
        std::string& out = *static_cast<std::string*>(user);
        for (int i = 0; i < row.count; ++i) out += std::string(row.values[i]) + "|";
        out += "\n";
        return 0;
      },
      &rows);
  dbClose(db);
  return rows;
}

// A file from before the quick slot, the read marks and the voice setting: it gains the slot's
// rows, the marks' table and the voice's table with its row (the voice off) at the start, and its
// saves, settings, read progress and unlocks stay as they were.
TEST_F(QuickSlot, AnOlderFileGainsTheGamesOwnTablesAndKeepsItsRows) {
  std::filesystem::copy_file(
      std::string(LANTERNFALL_SOURCE_DIR) + "/tests/saves/fixtures/older_build.Description",
      kDescriptionFile, std::filesystem::copy_options::overwrite_existing);
  const char* const kKept[] = {"t_parameter", "t_scenario", "t_save",   "t_save_detail", "t_usa",
                               "t_gnode",     "t_gvnode",   "t_effect", "t_cg",          "t_music"};
  std::vector<std::string> before;
  for (const char* table : kKept) before.push_back(tableRows(table));
  DbConnection* db = dbOpen(kDescriptionFile);
  DbSave quick;
  EXPECT_EQ(dbReadSave(db, kQuickSlot, &quick), kDbDone);
  EXPECT_EQ(dbReadVoice(db), -1);
  dbClose(db);

  bootGame(kAnswerYes);  // the start adds what the file lacks (full screen, as the file holds)
  db = dbOpen(kDescriptionFile);
  EXPECT_EQ(dbReadSave(db, kQuickSlot, &quick), kDbRow);
  EXPECT_EQ(quick.slot.line, 0);
  EXPECT_EQ(dbExec(db, "SELECT marks, hashes FROM t_readmark"), kDbOk);
  EXPECT_EQ(dbReadVoice(db), 0);
  dbClose(db);
  EXPECT_FALSE(settingsRow().voice);
  for (size_t i = 0; i < before.size(); ++i) {
    std::string now = tableRows(kKept[i]);
    if (std::string(kKept[i]) != "t_parameter") {
      // Only the quick slot's rows are new (the last rows by id).
      now = now.substr(0, before[i].size());
    }
    EXPECT_EQ(now, before[i]) << kKept[i];
  }
  EXPECT_NE(before[2].find("|"), std::string::npos);
  EXPECT_EQ(dbAddGameRows(kDescriptionFile), 0);  // a second start adds nothing
}

}  // namespace
