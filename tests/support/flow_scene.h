// Fixture for the flow scene tests: the script scene fixture with the mouse in the middle of the
// stage, helpers that advance with a click in layout units, wait for a message or the title, and
// read the database file.
#pragma once

#include <string>

#include "core/scene.h"
#include "db/database.h"
#include "menus/menus_state.h"
#include "stage/message_state.h"
#include "tests/support/script_scene.h"

class FlowScene : public ScriptScene {
 protected:
  // Starts the script text as ScriptScene does, at speed 3, with the mouse in the middle of the
  // stage (layout point 960, 650).
  void startScript(const std::string& text) {
    ScriptScene::startScript(text);
    mouseAt(960, 650);
  }
  // Completes the shown message and advances with a click at the layout point.
  void advanceAt(int layoutX, int layoutY) {
    untilComplete();
    settle();
    mouseAt(layoutX, layoutY);
    clickFrameAndRelease();
  }
  void advance() { advanceAt(960, 650); }
  // Runs until the first message line reads text (Shift-JIS). True when it did.
  bool untilMessage(const std::string& text, int maxFrames = 300) {
    return runUntil([&] { return std::string(messageView().MessageLines[0]) == text; }, maxFrames);
  }
  // The title menu runs (its modal loop has loaded its background).
  static bool inTitle() { return currentScene() == Scene::Title && menusView().TitleBack > 0; }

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
