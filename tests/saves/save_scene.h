// Fixture for scene tests of the save and load screens on the running frame loop: a script
// scene, the pointer driven step by step through the toolbar, the slot pages and the title, and
// the rows of a slot read back from "Description".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "saves/save_load.h"
#include "saves/saves_internal.h"
#include "saves/slot_page.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/message_state.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/script_scene.h"
#include "usa/usa_state.h"

// Runs SQL of the test's own on "Description" (triggers, rows removed or added).
inline void execSql(const std::string& sql) {
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, sql.c_str()), kDbOk) << sql;
  dbClose(db);
}

class SaveScene : public ScriptScene {
 protected:
  // One step of a pointer script: act() runs once when the step starts, then the step waits
  // until done() holds (checked at the start of every later frame).
  struct Step {
    std::function<void()> act;
    std::function<bool()> done;
  };

  // Runs the steps in order on the frame loop. True when the last one was done within maxFrames.
  bool runSteps(const std::vector<Step>& steps, int maxFrames = 3000) {
    size_t i = 0;
    bool started = false;
    return runUntil([&] { return i >= steps.size(); }, maxFrames,
                    [&](int) {
                      while (i < steps.size()) {
                        if (!started) {
                          if (steps[i].act) steps[i].act();
                          started = true;
                          return;
                        }
                        if (steps[i].done && !steps[i].done()) return;
                        ++i;
                        started = false;
                      }
                    });
  }

  // Layout centres of the items of a slot page.
  static void slotCentre(int k, int* x, int* y) {
    const int r = (k - 1) % 5;
    *x = k <= 5 ? 504 : 1416;
    *y = 130 + 162 * r + 67;
  }
  static void pageButtonCentre(int p, int* x, int* y) {
    static const int kRowY[5] = {946, 952, 959, 970, 987};
    const int r = p <= 5 ? 5 - p : p - 6;
    *x = (p <= 5 ? 831 - 182 * r : 1013 + 182 * r) + 37;
    *y = kRowY[r] + 37;
  }

  static Step move(int layoutX, int layoutY) {
    return {[=] { mouseAt(layoutX, layoutY); }, [] { return true; }};
  }
  static Step press(int buttons) {
    return {[=] { testSetMouseButtons(buttons); }, [] { return true; }};
  }
  static Step release() {
    return {[] { testSetMouseButtons(0); }, [] { return true; }};
  }
  static Step waitFor(std::function<bool()> done) { return {{}, std::move(done)}; }
  // Waits one more frame (the look of this frame is drawn by the next present).
  static Step nextFrame() {
    auto seen = std::make_shared<int>(-1);
    return {[seen] { *seen = testFrameCount(); }, [seen] { return testFrameCount() > *seen + 1; }};
  }
  static Step unlatched() {
    return waitFor([] { return !latchState().InputLock; });
  }
  // A click of the left button: down one frame, up until the latch is free again.
  static void addClick(std::vector<Step>& steps, int layoutX, int layoutY) {
    steps.push_back(move(layoutX, layoutY));
    steps.push_back(unlatched());
    steps.push_back(press(kMouseLeft));
    steps.push_back(release());
  }

  // The steps that turn a slot page to page p (nothing when it shows p already).
  static void addPageTurn(std::vector<Step>& steps, int p) {
    int x = 0, y = 0;
    pageButtonCentre(p, &x, &y);
    steps.push_back({[=] {
                       if (saveState().CurrentSlotPage != p) mouseAt(x, y);
                     },
                     [] { return true; }});
    steps.push_back(unlatched());
    steps.push_back({[=] {
                       if (saveState().CurrentSlotPage != p) testSetMouseButtons(kMouseLeft);
                     },
                     [] { return true; }});
    steps.push_back(release());
    steps.push_back(waitFor([=] { return saveState().CurrentSlotPage == p; }));
  }

  // From the script scene: the toolbar's Save, slot id on its page, then a right click back.
  bool saveFromToolbar(int id) {
    std::vector<Step> steps;
    addClick(steps, 1550, 864);
    steps.push_back(waitFor([] { return currentScene() == Scene::Save; }));
    return saveOnTheScreen(steps, id);
  }
  // After the steps that open the save screen: slot id on its page, then a right click back.
  bool saveOnTheScreen(std::vector<Step> steps, int id) {
    addSlotClick(steps, id);
    steps.push_back(unlatched());
    steps.push_back(press(kMouseRight));
    steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
    steps.push_back(release());
    return runSteps(steps);
  }
  // The steps that open a screen as its opener does (the toolbar, the title).
  static Step open(Scene screen, Scene opener) {
    return {[=] { openScene(screen, opener); }, [=] { return currentScene() == screen; }};
  }

  // From the script scene: the steps that open the load screen with the toolbar's Load and
  // rest the pointer on slot k of its page, the latch free, the button up.
  static void addLoadScreenPointingAt(std::vector<Step>& steps, int k) {
    addClick(steps, 1550, 920);
    steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
    int x = 0, y = 0;
    slotCentre(k, &x, &y);
    steps.push_back(move(x, y));
    steps.push_back(unlatched());
  }

  // From the script scene: the toolbar's Load, slot id on its page; true once the script scene
  // runs the restored game.
  bool loadFromToolbar(int id) {
    std::vector<Step> steps;
    addClick(steps, 1550, 920);
    steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
    addSlotClick(steps, id);
    steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
    return runSteps(steps);
  }

  static void addSlotClick(std::vector<Step>& steps, int id) {
    addPageTurn(steps, (id - 1) / 10 + 1);
    int x = 0, y = 0;
    slotCentre((id - 1) % 10 + 1, &x, &y);
    addClick(steps, x, y);
  }

  // Runs until every stage slot is idle and the message is complete (fades and slides ended).
  void settleStage() {
    ASSERT_TRUE(runUntil(
        [] {
          for (int n = 1; n <= 20; ++n) {
            if (stageView().GraphViews[n].slot != 0 && stageView().GraphViews[n].mode != 0 &&
                stageView().GraphViews[n].mode != kViewZoom) {
              return false;
            }
          }
          const CgLayer& cg = stageView().CgLayers[stageView().CgIndex];
          if (stageView().CgLayerOn && cg.state != 0) return false;
          return messageView().TextComplete && !runFlags().StageHold;
        },
        600));
  }

  // Everything a save restores, field by field (texts as UTF-8, handles as whether one is held).
  static std::map<std::string, std::string> restorableState() {
    std::map<std::string, std::string> f;
    auto text = [](const char* sjis) { return sjisToUtf8(sjis); };
    auto num = [](long v) { return std::to_string(v); };
    f["script.path"] = text(scriptView().cursor.path);
    f["script.lineIndex"] = num(scriptView().cursor.lineIndex);
    f["script.lineCount"] = num(scriptView().cursor.lineCount);
    f["script.CurrentName"] = text(scriptView().CurrentName);
    f["script.HasRuby"] = num(messageView().HasRuby);
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      f["msg.MessageLines" + n] = text(messageView().MessageLines[i]);
      if (messageView().HasRuby) f["script.RubyLines" + n] = text(messageView().RubyLines[i]);
    }
    f["msg.SpeakerName"] = text(messageView().SpeakerName);
    f["msg.LastLine"] = num(messageView().LastLine);
    f["msg.LastLineLen"] = num(messageView().LastLineLen);
    f["msg.RevealLine"] = num(messageView().RevealLine);
    f["msg.RevealChar"] = num(messageView().RevealChar);
    f["msg.TextComplete"] = num(messageView().TextComplete);
    f["msg.CenterText"] = num(messageView().CenterText);
    f["msg.BlackText"] = num(messageView().BlackText);
    f["msg.ViewIndex"] = num(messageView().ViewIndex);
    // View 3 draws no window, so its picture is not part of what the player sees.
    if (messageView().ViewIndex != 3) f["msg.WindowCurrent"] = num(messageView().WindowCurrent);
    const BacklogState& b = backlogView();
    if (b.BacklogNewest >= 0) {
      const BacklogEntry& e = b.entries[b.BacklogNewest];
      f["backlog.newest"] = text(e.name) + "|" + text(e.lines[0]) + "|" + text(e.lines[1]) + "|" +
                            text(e.lines[2]) + "|" + num(e.lastLineLen) + "|" + num(e.lineCount);
    }
    const StageState& s = stageView();
    for (int n = 1; n <= 20; ++n) {
      const std::string k = std::to_string(n);
      const GraphNode& node = s.GraphNodes[n];
      if (node.nodeId != 0) {
        f["node" + k] = num(node.nodeId) + " " + text(node.graphName) + " " + num(node.image > 0);
      }
      const GraphView& v = s.GraphViews[n];
      if (v.slot != 0) {
        f["view" + k] = "node " + num(v.nodeId) + " slot " + num(v.slot) + " at " + num(v.x) + "," +
                        num(v.y) + " size " + num(v.width) + "x" + num(v.height) + " bright " +
                        num(v.bright) + " mode " + num(v.mode) + " image " + num(v.image > 0) +
                        " origin " + num(s.orgx[n]) + "," + num(s.orgy[n]);
      }
    }
    f["stage.blurred"] =
        num(s.GraphViews[1].image > 0 && s.GraphViews[1].image == s.BlurredImage[1]);
    if (s.GraphViews[1].mode == kViewZoom) f["stage.ZoomDivisor"] = num(s.ZoomDivisor);
    f["stage.EffectMode"] = num(s.EffectMode);
    f["stage.PastFilter"] = num(s.PastFilter);
    f["stage.BlueFilter"] = num(s.BlueFilter);
    f["stage.DashLines"] = num(s.DashLines);
    f["stage.DashImages"] = num(s.DashImages[0] > 0) + num(s.DashImages[1] > 0);
    f["stage.BackTransition"] = num(s.BackTransition);
    f["stage.AttackName"] = text(s.AttackName);
    f["stage.AttackImage"] = num(s.AttackImage > 0);
    f["stage.CgLayerOn"] = num(s.CgLayerOn);
    if (s.CgLayerOn) {
      const CgLayer& layer = s.CgLayers[s.CgIndex];
      f["stage.cg"] =
          text(layer.name) + " alpha " + num(layer.alpha) + " image " + num(layer.image > 0);
    }
    f["sound.BgmName"] = text(soundView().BgmName);
    f["sound.BgmHandle"] = num(soundView().BgmHandle > 0);
    // The overlay as the player sees it: on, booted, its switches and lamps, its windows and
    // what they show, the alert. (Opening widths and the alert's pulse are timing, the enemy
    // markers are not drawn.)
    const UsaState& u = usaView();
    f["usa.UsaActive"] = num(u.UsaActive);
    f["usa.booted"] = num(u.UsaMainMonitor) + num(u.UsaMessageUp) + num(u.UsaLampsUp) +
                      num(u.UsaRadarUp) + num(u.UsaBodyUp) + num(u.UsaArmsUp) + num(u.UsaBootDone);
    f["usa.modes"] = num(u.UsaEcm) + num(u.UsaSuppression) + num(u.UsaHighFration);
    std::string lamps;
    for (bool on : u.UsaLampOn) lamps += num(on);
    f["usa.lamps"] = lamps;
    f["usa.zoom"] = num(u.UsaZoomOn) + " " + text(u.UsaZoomTag) + " " + num(u.UsaZoomRect[0]) +
                    "," + num(u.UsaZoomRect[1]) + "," + num(u.UsaZoomRect[2]) + "," +
                    num(u.UsaZoomRect[3]) + " picture " + num(u.UsaZoomImage > 0);
    f["usa.com"] =
        num(u.UsaComOn) + " " + text(u.UsaComFace) + " picture " + num(u.UsaComFaceImage > 0);
    f["usa.UsaAlertOn"] = num(u.UsaAlertOn);
    f["shared.AwaitClick"] = num(runFlags().AwaitClick);
    f["shared.StageHold"] = num(runFlags().StageHold);
    f["shared.SceneId"] = num(static_cast<int>(currentScene()));
    return f;
  }

  // The fields where two states differ, one line each ("" when equal).
  static std::string differences(const std::map<std::string, std::string>& want,
                                 const std::map<std::string, std::string>& got) {
    std::string out;
    std::map<std::string, std::string> all = want;
    all.insert(got.begin(), got.end());
    for (const auto& [key, unused] : all) {
      auto a = want.find(key);
      auto b = got.find(key);
      const std::string va = a == want.end() ? "(none)" : a->second;
      const std::string vb = b == got.end() ? "(none)" : b->second;
      if (va != vb) out += key + ": saved [" + va + "] loaded [" + vb + "]\n";
    }
    return out;
  }

  // The save of slot id as its rows hold it.
  static DbSave rowsOf(int id) {
    DbSave save;
    DbConnection* db = dbOpen(kDescriptionFile);
    EXPECT_EQ(dbReadSave(db, id, &save), kDbRow);
    dbClose(db);
    return save;
  }
};
