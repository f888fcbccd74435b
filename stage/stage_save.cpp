// The stage folder's columns of a save, written from its records and restored through its own
// functions.
#include "stage/stage_save.h"

#include <cstring>
#include <string>

#include "db/database.h"
#include "platform/platform.h"
#include "stage/backlog.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "stage/stage_internal.h"

// Moves the message, stage and music state between the live records and a DbSave. The saving side
// fills the rows from the read-only views; the restoring side writes no record itself but replays
// the values through calls such as cgShow, stageRestoreSlot, messageShowRestored and bgmPlay.
// Pictures and music are saved by name, not by handle, so they are looked up again on the way
// back. A thing that is absent is saved as a marker the restore tests for, such as "null" for the
// CG picture.
void messageToSave(DbSave& save) {
  const MessageState& m = messageView();
  save.slot.name = m.SpeakerName;
  save.slot.message = m.MessageLines[0];
  DbSlotDetail& d = save.detail;
  const bool ruby = m.HasRuby;
  for (int i = 0; i < 3; ++i) {
    d.message[i] = m.MessageLines[i];
    d.ruby[i] = ruby ? m.RubyLines[i] : "null";
  }
  d.rubyFlg = ruby ? 1 : 0;
  d.centerFlg = m.CenterText ? 1 : 0;
  d.centerWhiteNull = !m.CenterText;
  d.centerWhiteFlg = m.CenterText && m.BlackText ? 1 : 0;
  d.cvd = m.ViewIndex;
}

// The path of the picture the CG layer shows now, or "null".
static std::string cgPictureName() {
  const StageState& s = stageView();
  const CgLayer& layer = s.CgLayers[s.CgIndex];
  // A layer in state 2 (kCgFadingOut) still has its image but is on its way out, so it is saved as
  // no picture; one still fading in is saved by its name.
  if (!s.CgLayerOn || layer.image < 1 || layer.state == 2) return "null";
  return layer.name;
}

void stageToSave(DbSave& save) {
  const StageState& st = stageView();
  DbSlotDetail& d = save.detail;
  d.EffectImage = st.AttackName;
  d.Effect = st.EffectMode;
  d.attack = st.BackTransition;
  d.zoom = st.ZoomDivisor;
  d.cg = cgPictureName();
  // Registry entries and slots are numbered from 1 while the save's arrays start at 0, so entry 20
  // goes to nodes[19] and slot 20 to views[19].
  for (int n = 1; n <= 20; ++n) {
    const GraphNode& node = st.GraphNodes[n];
    save.nodes[n - 1].nodeId = node.nodeId;
    save.nodes[n - 1].graphName = node.nodeId != 0 ? node.graphName : "";
    const GraphView& view = st.GraphViews[n];
    DbGraphViewRow& row = save.views[n - 1];
    row.graphId = view.slot;
    row.nodeId = view.nodeId;
    row.bright = view.bright;
    row.x = view.x;
    row.y = view.y;
    row.orgx = st.orgx[n];
    row.orgy = st.orgy[n];
    row.mode = stageSavedMode(n);
  }
  save.effects.dash = st.DashLines ? 1 : 0;
  save.effects.past = st.PastFilter ? 1 : 0;
  save.effects.blue = st.BlueFilter ? 1 : 0;
}

// bgmFadeOut sets BgmName to "NULL" as the fade starts, so a save made during a fade stores no
// music although the track is still audible.
void bgmToSave(DbSlotDetail& detail) { detail.BGM = soundView().BgmName; }

void cgFromSave(const DbSlotDetail& detail) {
  if (std::strncmp(detail.cg.c_str(), "null", 300) != 0) {
    cgShow(detail.cg.c_str());
    cgSetLayerOn(true);
  } else {
    cgSetLayerOn(false);
  }
}

void stageSlotsFromSave(int id, const DbSave& save) {
  debugPrint("reset Counter is %d now Exists is %d\n", stageView().StageCharaCount, 0);
  stageSetCharaCount(0);
  // The row number counts through the slots of all saves, 20 to each: id 3 with n 5 gives 45. It
  // serves only the log lines; the arrays are indexed by n - 1.
  for (int n = 1; n <= 20; ++n) {
    const int row = 20 * (id - 1) + n;
    const DbGraphNodeRow& node = save.nodes[n - 1];
    if (!node.present) {
      debugPrint("グラフィックが読み込めないなんて致命的だね！ %d\n", kDbDone);
    } else if (node.nodeId >= 1 && node.nodeId <= 20) {
      stageRegisterImage(node.nodeId, node.graphName.c_str());
    } else {
      // Free in the save (or not a valid id): the image of the game it replaces goes.
      if (node.nodeId != 0)
        debugPrint("%d 番の画像IDは %d で範囲外だから読まないよ\n", row, node.nodeId);
      stageFreeEntry(n);
    }
    debugPrint("\nID = %d\n", row);
  }
  int count = 0;
  // The slots come after the whole registry because each one names its image by id, and that image
  // has to be registered before the slot can show it.
  for (int n = 1; n <= 20; ++n) {
    const int row = 20 * (id - 1) + n;
    const DbGraphViewRow& view = save.views[n - 1];
    if (!view.present) debugPrint("グラフィックが致命的だね！ %d\n", kDbDone);
    const int s = view.graphId;
    if (s < 0 || s > 20) {
      debugPrint("%d 番の枠番号は %d で範囲外だから読まないよ\n", row, s);
      continue;
    }
    if (s >= 1) {
      if (view.nodeId >= 1 && view.nodeId <= 20) {
        stageRestoreSlot(view.nodeId, s, view.x, view.y, view.mode, view.bright, view.orgx,
                         view.orgy, save.detail.zoom);
      } else {
        debugPrint("%d 番の画像IDは %d で範囲外だから読まないよ\n", row, view.nodeId);
      }
    }
    if (s != 1) count += 1;
  }
  stageSetCharaCount(count);
  debugPrint("Load ended  now Exists is %d\n", count);
}

void messageFromSave(const DbSave& save) {
  const DbSlotDetail& d = save.detail;
  const char* lines[3] = {d.message[0].c_str(), d.message[1].c_str(), d.message[2].c_str()};
  const char* rubies[3] = {d.ruby[0].c_str(), d.ruby[1].c_str(), d.ruby[2].c_str()};
  messageShowRestored(save.slot.name.c_str(), lines, rubies, d.rubyFlg == 1, d.centerFlg == 1,
                      d.centerWhiteFlg == 1);
  // The view is read only after messageShowRestored has run, so the backlog entry takes its lines
  // and lengths from the window's record and not from the save. LastLine counts from 0, hence the
  // + 1: 2 is passed as 3.
  const MessageState& m = messageView();
  backlogAdd(m.SpeakerName, m.MessageLines[0], m.MessageLines[1], m.MessageLines[2], m.LastLineLen,
             m.LastLine + 1);
  debugPrint("line is %d len is %d\n", m.LastLine, m.LastLineLen);
}

void bgmFromSave(const DbSlotDetail& detail) {
  // A saved "NULL" is not empty and goes to bgmPlay, which releases the old track, loads nothing
  // and returns 0.
  if (!detail.BGM.empty()) {
    bgmPlay(detail.BGM.c_str(), nullptr);
  } else {
    bgmRelease();
  }
}
