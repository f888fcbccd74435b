// Fixture for the flow scene tests: the game booted headless, small scripts of the test's own
// written into the game folder copy, the script scene running one of them, and helpers that
// click in layout units and read the database file.
#pragma once

#include <string>

#include "persist/database.h"
#include "script/loader.h"
#include "tests/support/game_test.h"

class FlowScene : public GameTest {
 protected:
  // Writes a script (Shift-JIS text) as ./script/NAME.rvk5.
  void addScript(const std::string& name, const std::string& text) {
    ASSERT_TRUE(writeScript("./script/" + name + ".rvk5", text));
  }
  // Boots the game and starts the script text in scene 1 at speed 3 (typewriter, 15 ms frames),
  // with the mouse in the middle of the stage.
  void startScript(const std::string& text) {
    bootGame(kAnswerNo);
    GameState& g = game();
    addScript("flow_test", text);
    ASSERT_EQ(loadScript("./script/flow_test.rvk5", g.script.cursor), 0);
    g.settings.speed = 3;
    g.shared.FrameDelayMs = 15;
    g.settings.skip = false;
    g.shared.SceneId = 1;
    testReleaseAllInput();
    testSetWindowActive(true);
    mouseAt(960, 650);
  }

  // Layout position to back-buffer pixels.
  static int px(int x) { return static_cast<int>(x * game().shared.ScaleX); }
  static int py(int y) { return static_cast<int>(y * game().shared.ScaleY); }
  static void mouseAt(int layoutX, int layoutY) { testSetMouse(px(layoutX), py(layoutY)); }

  // Runs until the latch is free and an advance would be accepted, every button up.
  void settle() {
    GameState& g = game();
    testSetMouseButtons(0);
    testSetKey(kKeyEnter, false);
    ASSERT_TRUE(runUntil(
        [&] { return !g.shared.InputLock && sysNowMs() - g.shared.InputLockTime > 230; }, 200));
  }
  // Runs until the shown message is complete.
  void untilComplete() {
    ASSERT_TRUE(runUntil([] { return game().msg.TextComplete; }, 400));
  }
  // One frame with the left button down, then one with it up.
  void clickFrame() {
    testSetMouseButtons(kMouseLeft);
    runFrames(1);
    testSetMouseButtons(0);
    runFrames(1);
  }
  // Completes the shown message and advances with a click at the layout point.
  void advanceAt(int layoutX, int layoutY) {
    untilComplete();
    settle();
    mouseAt(layoutX, layoutY);
    clickFrame();
  }
  void advance() { advanceAt(960, 650); }
  // Runs until the first message line reads text (Shift-JIS). True when it did.
  bool untilMessage(const std::string& text, int maxFrames = 300) {
    return runUntil([&] { return std::string(game().msg.MessageLines[0]) == text; }, maxFrames);
  }
  // The title menu runs (its modal loop has loaded its background).
  static bool inTitle() { return game().shared.SceneId == 0 && game().menus.TitleBack > 0; }

  // Flag column n (1..20) of a t_cg row, -1 when it cannot be read.
  static int cgFlag(int cgId, int n) {
    DbConnection* db = dbOpen(kDescriptionFile);
    std::string sql = "SELECT flg" + std::to_string(n) + " FROM t_cg WHERE cg_id = ?;";
    DbStatement* st = dbPrepare(db, sql.c_str());
    dbBindInt(st, 1, cgId);
    int v = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
    dbFinalize(st);
    dbClose(db);
    return v;
  }
  // Number of t_music rows with opened = 1, and of all rows.
  static int musicOpened(bool all = false) {
    DbConnection* db = dbOpen(kDescriptionFile);
    DbStatement* st = dbPrepare(db, all ? "SELECT count(*) FROM t_music;"
                                        : "SELECT count(*) FROM t_music WHERE opened = 1;");
    int v = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
    dbFinalize(st);
    dbClose(db);
    return v;
  }
  static int execSql(const char* sql) {
    DbConnection* db = dbOpen(kDescriptionFile);
    int rc = dbExec(db, sql);
    dbClose(db);
    return rc;
  }
};
