// The save and load screens, writing a save (one transaction, the thumbnail put in place after
// its COMMIT) and restoring one (everything read before anything is reset).
//
// [SECTION] Thumbnails
// [SECTION] Writing a save
// [SECTION] The save screen
// [SECTION] Restoring a save
// [SECTION] The load screen
#include "saves/save_load.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/paths.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "db/settings.h"
#include "saves/saves_internal.h"
#include "saves/slot_page.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/script_save.h"
#include "script/script_state.h"
#include "script/text_commands.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/modal_loop.h"
#include "stage/notice.h"
#include "stage/stage_save.h"
#include "text/sjis.h"
#include "usa/usa.h"
#include "usa/usa_save.h"

static const char* const kScreenPicture = "./save/kari.png";      // made by takeSaveScreenPicture
static const char* const kScreenSmall = "./save/kari.small.png";  // its small copy
static const char* const kSaveFolder = "./save";
// How long a save, or a load's reads, wait for a lock that another program holds on
// "Description" before they give up.
constexpr int kSaveBusyMs = 1000;
// After a load the restored game takes no click for this long (as long as the exit's wait), so a
// second press of a double click does not go past the restored message.
constexpr int32_t kLoadLatchMs = 600;

// ---------------------------------------------------------------------------------------------
// [SECTION] Thumbnails
// ---------------------------------------------------------------------------------------------
//
// "./save/save<id>.tmp"              a copy being made (never used)
// "./save/save<id>.small.tmp"        a small copy being made (never used)
// "./save/save<id>.<digest>.ready"   the picture of the save whose rows have that digest
// "./save/save<id>.<digest>.none"    that save has no picture (the screen picture was missing)
// "./save/save<id>.<digest>.small"   the small copy of that save's picture

std::string slotThumbnailPath(int id) { return "./save/save" + std::to_string(id) + ".png"; }

std::string slotSmallThumbnailPath(int id) {
  return "./save/save" + std::to_string(id) + ".small.png";
}

static std::string slotTempPath(int id) { return "./save/save" + std::to_string(id) + ".tmp"; }

static std::string slotSmallTempPath(int id) {
  return "./save/save" + std::to_string(id) + ".small.tmp";
}

enum class Pending { Picture, None, Small };

static std::string slotPendingPath(int id, uint64_t digest, Pending kind) {
  static const char* const kSuffix[] = {".ready", ".none", ".small"};
  char name[80];
  std::snprintf(name, sizeof name, "./save/save%d.%016" PRIx64 "%s", id, digest,
                kSuffix[static_cast<int>(kind)]);
  return name;
}

// Puts a pending picture of slot id in place (or removes the slot's picture for ".none"). The
// slot's small copy goes first: it belongs to the picture replaced.
static int promotePending(int id, const std::string& pending, bool picture) {
  fileDelete(slotSmallThumbnailPath(id).c_str());
  const std::string final = slotThumbnailPath(id);
  if (picture) return fileRename(pending.c_str(), final.c_str());
  fileDelete(final.c_str());
  return fileDelete(pending.c_str());
}

// Puts a pending small copy in place, after its picture.
static int promoteSmall(int id, const std::string& pending) {
  return fileRename(pending.c_str(), slotSmallThumbnailPath(id).c_str());
}

void settleSlotThumbnail(int id) {
  const std::string prefix = "save" + std::to_string(id) + ".";
  DbConnection* db = nullptr;
  uint64_t digest = 0;
  // The pictures (or their markers) are put in place before the small copies.
  std::vector<std::pair<std::string, Pending>> committed;
  for (const std::string& name : fileListDir("./save")) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const std::string path = "./save/" + name;
    if (rest == "tmp" || rest == "small.tmp") {
      fileDelete(path.c_str());
      continue;
    }
    auto endsAfterDigest = [&rest](const char* suffix) {
      const size_t n = std::strlen(suffix);
      return rest.size() == 16 + n && rest.compare(16, n, suffix) == 0;
    };
    Pending kind;
    if (endsAfterDigest(".ready")) {
      kind = Pending::Picture;
    } else if (endsAfterDigest(".none")) {
      kind = Pending::None;
    } else if (endsAfterDigest(".small")) {
      kind = Pending::Small;
    } else {
      continue;
    }
    if (db == nullptr) {
      db = dbOpen(kDescriptionFile);
      if (db == nullptr) return;  // nothing can be decided without the rows
      dbSetBusyTimeout(db, kSaveBusyMs);
      digest = dbSlotDigest(db, id);
      if (digest == 0) {
        // The rows could not be read (another program holds the file): the leftover stays for
        // the next look, which can tell whether its save committed.
        dbClose(db);
        return;
      }
    }
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016" PRIx64, digest);
    if (rest.compare(0, 16, expected) == 0) {
      committed.emplace_back(path, kind);  // the rows it belongs to were committed
    } else {
      fileDelete(path.c_str());  // the save it belonged to never committed
    }
  }
  dbClose(db);
  for (const auto& [path, kind] : committed) {
    if (kind != Pending::Small) promotePending(id, path, kind == Pending::Picture);
  }
  for (const auto& [path, kind] : committed) {
    if (kind == Pending::Small) promoteSmall(id, path);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Writing a save
// ---------------------------------------------------------------------------------------------

std::string saveDateStamp(int year, int month, int day, int weekday) {
  static const char* const kWeekdays[7] = {"(SUN)", "(MON)", "(TUE)", "(WED)",
                                           "(THU)", "(FRI)", "(SAT)"};
  char text[kSlotStampBytes];
  std::snprintf(text, sizeof text, "%d/%d/%d  %s", year, month, day,
                kWeekdays[weekday >= 0 && weekday < 7 ? weekday : 0]);
  return text;
}

static std::string saveDateStampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return saveDateStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday);
}

// A slot a save can be written to: 1..100 and the quick slot.
static bool savableSlot(int id) { return (id >= 1 && id <= kSlotCount) || id == kQuickSlot; }

// The slot record a save shows on its page.
static SlotRecord recordOf(int id, const DbSlotRow& row) {
  SlotRecord rec;
  rec.line = row.line;
  sjisCopyBounded(rec.scriptName, sizeof rec.scriptName, row.scriptName.c_str());
  sjisCopyBounded(rec.name, sizeof rec.name, row.name.c_str());
  sjisCopyBounded(rec.message, kSlotMessageShown + 1, row.message.c_str());
  sjisCopyBounded(rec.Screen, sizeof rec.Screen, row.Screen.c_str());
  rec.month = row.month;
  rec.day = row.day;
  sjisCopyBounded(rec.savedYmd, sizeof rec.savedYmd, row.savedYmd.c_str());
  std::snprintf(rec.idText, sizeof rec.idText, "%03d", id);
  return rec;
}

// Everything a save of slot id stores, from the game state, dated stamp: each owner's columns,
// and the slot's own (its picture, its date).
static void captureSaveAt(int id, const std::string& stamp, DbSave& save) {
  messageToSave(save);
  DbSlotRow& slot = save.slot;
  slot.month = 0;
  slot.day = 0;
  scriptToSave(slot);
  slot.Screen = slotThumbnailPath(id);
  slot.savedYmd = stamp;
  stageToSave(save);
  bgmToSave(save.detail);
  overlayToSave(save.usa);
}

static void fillResumeMemo(const std::string& stamp) {
  SlotRecord& memo = saveState().ResumeMemo;
  memo = SlotRecord{};
  memo.line = scriptSavedLine();
  debugPrint("%d ", memo.line);
  sjisCopyBounded(memo.scriptName, sizeof memo.scriptName, scriptView().cursor.path);
  sjisCopyBounded(memo.name, sizeof memo.name, messageView().SpeakerName);
  sjisCopyBounded(memo.message, kSlotMessageShown + 1, messageView().MessageLines[0]);
  sjisCopyBounded(memo.savedYmd, sizeof memo.savedYmd, stamp.c_str());
  debugPrint("%s %d %d\n%s %s\n", memo.scriptName, memo.month, memo.day, memo.name, memo.message);
}

// What stopped a save, for the warning channel ("" while nothing did).
static std::string gSaveFailure;

// Prints the statement's failure line and keeps what failed; true when the step did what it had
// to (a row of the slot that is missing stops the save as a failed step does).
// The failing step's result code.
static int gSaveFailureRc = 0;

static bool stepDone(int rc, const char* failureLine, const char* what) {
  if (rc == kDbDone) return true;
  debugPrint("%s", failureLine);
  gSaveFailure = std::string(what) + (rc == kDbNotFound ? ": the slot has no such row" : "");
  gSaveFailureRc = rc;
  return false;
}

// The rows of the save, all inside the caller's transaction. Returns true when every one was
// written (else gSaveFailure and gSaveFailureRc name the failing step).
static bool writeRows(DbConnection* db, int id, const DbSave& save) {
  const ScriptCursor& c = scriptView().cursor;
  const DbSlotRow& slot = save.slot;
  int rc = dbWriteSlotRow(db, id, slot);
  debugPrint("%s %s %d %d %d %s %s %s\n", slot.name.c_str(), slot.message.c_str(), slot.month,
             slot.day, slot.line, slot.scriptName.c_str(), slot.Screen.c_str(),
             slot.savedYmd.c_str());
  if (!stepDone(rc, "", "the t_save update")) {
    debugPrint("セーブ失敗したみたいだ    %d\n\n", rc);
    return false;
  }
  const DbSlotDetail& d = save.detail;
  for (const std::string& line : d.message) debugPrint("%s\n", line.c_str());
  if (d.rubyFlg) {
    for (const std::string& line : d.ruby) debugPrint("%s\n", line.c_str());
  } else {
    debugPrint("notRuby\n");
  }
  debugPrint("detail の保存は");
  if (!stepDone(dbWriteSlotDetail(db, id, d), "失敗したみたいだ\n\n", "the t_save_detail update"))
    return false;
  debugPrint("\n");
  for (int i = 0; i < 10; ++i) debugPrint("usTest %d : %d\n", i + 1, save.usa.flags[i]);
  debugPrint("usaArmer の保存は");
  if (!stepDone(dbWriteSlotUsa(db, id, save.usa), "失敗したみたいだ\n\n", "the t_usa update"))
    return false;
  debugPrint("\n");
  if (!stepDone(dbWriteGraphNodes(db, id, save.nodes), "Graphicの保存に失敗したみたいだ\n\n",
                "the t_gnode updates")) {
    return false;
  }
  if (!stepDone(dbWriteGraphViews(db, id, save.views), "Visibleの保存に失敗したみたいだ\n\n",
                "the t_gvnode updates")) {
    return false;
  }
  debugPrint("成功したよ\n\n");

  // Read progress: only ever raised (a script without a progress row stores none).
  const int stored = dbReadStoredProgress(db, c.path);
  if (stored >= 0 && c.lineIndex > stored) {
    if (!stepDone(dbWriteReadProgress(db, c.path, c.lineIndex),
                  "そもそもの原因はここだったんだね\n", "the t_scenario update")) {
      return false;
    }
    debugPrint("%sに%dを保存......なんだかうまくいったみたいだね……別の所を調べようか\n", c.path,
               c.lineIndex);
  }
  if (!stepDone(dbWriteSlotEffects(db, id, save.effects), "急ぎで作るからこんなことになるんだ\n",
                "the t_effect update")) {
    return false;
  }
  debugPrint("エフェクトのフラグ関連を保存......なんだかうまくいったみたいだね\n");
  return true;
}

// The picture of a save waiting for its COMMIT.
struct PendingPicture {
  std::string path;      // "" when it could not be made
  bool picture = false;  // a copy of the screen picture; else a marker that there is none
  std::string small;     // the copy of the screen picture's small copy, "" when there is none
};

// A copy of from named pending, made through temp. 0, or -1 with neither left.
static int copyAs(const char* from, const std::string& temp, const std::string& pending) {
  if (fileCopy(from, temp.c_str()) == 0 && fileRename(temp.c_str(), pending.c_str()) == 0) {
    return 0;
  }
  fileDelete(temp.c_str());
  return -1;
}

// The picture of the save whose rows have that digest, ready to be put in place: a copy of the
// screen picture (and of its small copy when there is one), or a marker that the save has none
// (no screen picture was taken).
static PendingPicture preparePicture(int id, uint64_t digest) {
  PendingPicture p;
  const std::string ready = slotPendingPath(id, digest, Pending::Picture);
  if (copyAs(kScreenPicture, slotTempPath(id), ready) == 0) {
    p = {ready, true, ""};
    const std::string small = slotPendingPath(id, digest, Pending::Small);
    // Without it the slot page makes the small copy from the picture.
    if (fileExists(kScreenSmall) && copyAs(kScreenSmall, slotSmallTempPath(id), small) == 0) {
      p.small = small;
    }
    return p;
  }
  if (fileExists(kScreenPicture)) return p;  // the picture is there but could not be copied
  const std::string none = slotPendingPath(id, digest, Pending::None);
  if (fileAppendText(none.c_str(), "") == 0) p = {none, false, ""};
  return p;
}

// What a player is told of a failed step of the save (the statement's result code rc).
static const char* failureForThePlayer(int rc) {
  if (rc == kDbBusy || rc == kDbLocked) return "another program is using the save file";
  if (rc == kDbFull) return "the disk is full";
  return "the save file could not be written";
}

// A save that was not written: the warning channel names what failed, a notice tells the player.
static int saveNotWritten(int id, const char* forThePlayer) {
  warnPrint("save of slot %d not written, the slot keeps what it held: %s failed", id,
            gSaveFailure.c_str());
  noticeShowf("Not saved: %s.", forThePlayer);
  return -1;
}

void takeSaveScreenPicture() {
  fileMakeDir(kSaveFolder);
  fileDelete(kScreenSmall);  // it belongs to the picture replaced
  const int rc =
      gfxSaveScreenPng(0, 0, display().ScreenWidth, display().ScreenHeight, kScreenPicture, -1);
  saveState().ScreenPictureFailed = rc != 0;
  if (rc == 0) gfxSaveScreenPngScaled(kSmallThumbWidth, kSmallThumbHeight, kScreenSmall);
}

void dropSaveScreenPicture() {
  fileDelete(kScreenPicture);
  fileDelete(kScreenSmall);
  saveState().ScreenPictureFailed = false;
}

int writeSave(int id) {
  const std::string stamp = saveDateStampNow();
  debugPrint("日付の感覚もなくなったのかい……？\nまぁ、いいや。今日の日付は%sだよ……記憶した？\n",
             stamp.c_str());
  if (id == 0) {
    fillResumeMemo(stamp);
    return 0;
  }
  if (!savableSlot(id)) return -1;
  DbSave save;
  captureSaveAt(id, stamp, save);
  return writeSaveRows(id, save);
}

int quickSave() {
  takeSaveScreenPicture();
  const int rc = writeSave(kQuickSlot);
  dropSaveScreenPicture();
  if (rc == 0) noticeShow("Quick saved.");
  return rc;
}

void captureSave(int id, DbSave& save) { captureSaveAt(id, saveDateStampNow(), save); }

int writeSaveRows(int id, const DbSave& save) {
  if (!savableSlot(id)) return -1;
  fileMakeDir(kSaveFolder);  // a folder someone removed is made again
  settleSlotThumbnail(id);   // what an interrupted save of this slot left goes first
  debugPrint("%d ", save.slot.line);
  if (saveState().ScreenPictureFailed) {
    // The picture of this screen could not be written (a full disk): a save without it would
    // drop the slot's old picture for none.
    gSaveFailure = std::string("the screen picture ") + kScreenPicture;
    return saveNotWritten(id, "the screen picture could not be written");
  }

  gSaveFailure = "BEGIN";
  int failedRc = kDbError;
  DbConnection* db = dbOpen(kDescriptionFile);
  dbSetBusyTimeout(db, kSaveBusyMs);
  int rc = db != nullptr ? dbBegin(db) : kDbMisuse;
  bool ok = rc == kDbOk;
  if (!ok) failedRc = rc;
  if (ok && !writeRows(db, id, save)) {
    ok = false;
    failedRc = gSaveFailureRc;
  }
  PendingPicture pending;
  const char* forThePlayer = nullptr;
  if (ok) {
    const uint64_t digest = dbSlotDigest(db, id);
    if (digest == 0) {
      gSaveFailure = "the read of the rows written";
      ok = false;
    } else {
      pending = preparePicture(id, digest);
      ok = !pending.path.empty();
      if (!ok) {
        gSaveFailure = std::string("the copy of ") + kScreenPicture + " to " + slotTempPath(id);
        forThePlayer = "the slot's picture could not be written";
      }
    }
  }
  if (ok) {
    rc = dbCommit(db);
    if (rc != kDbOk) {
      debugPrint("セーブ失敗したみたいだ    %d\n\n", rc);
      gSaveFailure = "COMMIT";
      failedRc = rc;
      ok = false;
    }
  }
  if (!ok) {
    dbRollback(db);
    dbClose(db);
    if (!pending.path.empty()) fileDelete(pending.path.c_str());
    if (!pending.small.empty()) fileDelete(pending.small.c_str());
    if (db == nullptr) forThePlayer = "the save file could not be opened";
    return saveNotWritten(id,
                          forThePlayer != nullptr ? forThePlayer : failureForThePlayer(failedRc));
  }
  dbClose(db);
  promotePending(id, pending.path, pending.picture);
  if (!pending.small.empty()) promoteSmall(id, pending.small);
  storeReadMarks();  // what was read counts from a save on, as the read progress does

  SaveState& s = saveState();
  const int k = id - 10 * (s.CurrentSlotPage - 1);
  if (id <= kSlotCount && k >= 1 && k <= kSlotsPerPage) {
    // The save screen holds its picture decoded already: the slot shows a view of it.
    ImageHandle thumbnail = -1;
    int w = 0, h = 0;
    if (pending.picture && gfxImageSize(s.ScreenPicture, &w, &h) == 0) {
      thumbnail = gfxSubImage(0, 0, w, h, s.ScreenPicture);
    }
    slotPageShowSaved(k, recordOf(id, save.slot), thumbnail);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The save screen
// ---------------------------------------------------------------------------------------------

// The latch taken when a screen is entered is released once Enter and the left button are up.
static void releaseScreenLatch() {
  if (frameKeys()[kKeyEnter] != 1 && (inMouseButtons() & kMouseLeft) == 0) {
    releaseInputLock();
    debugPrint("ロックを解除したよ\n");
  }
}

static void enterSlotScreen() {
  SaveState& s = saveState();
  loadSlotPageImages();
  holdInputLock();
  s.HoverItem = kSlotItemNone;
  s.HoverPending = false;
  s.ExitLook = kSlotLookOff;
  if (!display().FullScreen) debugPrint("ここからしばらくは僕はサポートから離れるよ\n");
  readSlotPage(s.CurrentSlotPage - 1);
}

// A slot screen in the one loop of the screens: input, the hit test, the page drawn. A right
// click leaves (the save screen for the script, the load screen for its opener), and so does
// Escape once it is let go, in the frame of its release: a key still down would also end the
// frame loop behind the screen. goesOn is the screen's.
static ModalScreen slotScreen(SlotPageVariant variant, std::function<bool()> goesOn) {
  ModalScreen screen;
  screen.escape = EscapeRule::kReleaseInFrame;
  screen.sleepMs = kModalFrameDelay;
  screen.goesOn = std::move(goesOn);
  screen.step = [variant](const ModalFrame& frame) {
    SaveState& s = saveState();
    int mx = 0, my = 0;
    inMousePos(&mx, &my);
    systemCursorUpkeep(my, settingsRow().mouse_design, s.SystemCursorShown);
    const bool leave = frame.escapeReleased || (!frame.escaping && !latchState().InputLock &&
                                                (inMouseButtons() & kMouseRight) != 0);
    if (leave) {
      if (variant == SlotPageVariant::Save) {
        changeScene(Scene::Script);
      } else {
        s.LeaveRequested = true;
      }
    } else if (frame.escaping) {
      // Escape is held: nothing else is taken until it is let go.
    } else if (latchState().InputLock) {
      releaseScreenLatch();
    } else {
      slotPageHandleMouse(variant);
    }
  };
  screen.draw = [] {
    drawSlotPage();
    int mx = 0, my = 0;
    inMousePos(&mx, &my);  // the frame's pointer, as its step read it
    slotPageDrawCursor(mx, my);
  };
  screen.afterPresent = [] {
    if (saveView().HoverPending) endHoverFrame();
  };
  screen.focus = slotPageFocusRects;
  return screen;
}

// Leaving a slot screen by its exit or a right click: the latch held through a short wait, so
// the releasing click does not reach the scene behind.
static void leaveSlotScreen() {
  holdInputLock();
  sysWait(600);
  setInputLockTime(sysNowMs());
  winShowCursor(settingsRow().mouse_design ? 0 : 1);
}

void saveScreenRun() {
  SaveState& s = saveState();
  enterSlotScreen();
  s.ScreenPicture = gfxLoadImage(kScreenPicture, 0);  // each save's thumbnail shows it
  runModalLoop(slotScreen(SlotPageVariant::Save, [] { return currentScene() == Scene::Save; }));
  if (currentScene() == Scene::Script) {
    leaveSlotScreen();
    for (SlotRecord& rec : s.SlotRecords) rec = SlotRecord{};
    debugPrint("やあ、ただいま\n");
    gfxClearScreen();
    return;
  }
  gfxClearScreen();  // the window was closed
  changeScene(Scene::Script);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Restoring a save
// ---------------------------------------------------------------------------------------------
//
// A load is decided before anything changes: the slot's rows are read, checked and its script
// read into a buffer of its own; only a slot that can be resumed replaces the running game.

bool slotRowLoadable(int line, const char* scriptName, std::string* reason) {
  std::string why;
  if (line < 1) {
    why = line == 0 ? "it holds no save" : "its line " + std::to_string(line) + " is negative";
  } else if (line >= kScriptMaxLines) {
    why = "its line " + std::to_string(line) + " lies beyond the longest script";
  } else if (!pathInsideFolder(scriptName, "./script")) {
    why = "its script \"" + sjisToUtf8(scriptName != nullptr ? scriptName : "") +
          "\" is not a file of ./script/";
  } else if (std::FILE* f = fileOpenRegular(scriptName)) {
    std::fclose(f);
  } else {
    why = "its script \"" + sjisToUtf8(scriptName) + "\" cannot be opened";
  }
  if (reason != nullptr) *reason = why;
  return why.empty();
}

// The rows of slot id. 0 when its rows are there, -1 (with its lines) when one is missing.
static int readSaveRows(int id, DbSave* save) {
  DbConnection* db = dbOpen(kDescriptionFile);
  if (db == nullptr) debugPrint("error\n\n");
  dbSetBusyTimeout(db, kSaveBusyMs);
  const int rc = dbReadSave(db, id, save);
  dbClose(db);
  if (rc != kDbRow) {
    debugPrint("セーブテーブルの取得に失敗したね %d\n", rc);
    warnPrint("slot %d cannot be loaded: its row in t_save, t_save_detail or t_usa is missing", id);
    return -1;
  }
  return 0;
}

int readSave(int id, DbSave* save) {
  if (readSaveRows(id, save) != 0) return -1;
  if (save->slot.line < 1) {
    debugPrint("スロット %d にはセーブがないから読み込まないよ\n", id);
    return -1;
  }
  return 0;
}

namespace {

// A save that was checked and can be resumed, with its script read.
struct LoadPlan {
  int id = 0;             // the slot; 0 = no plan
  DbSave save;            // its rows
  ScriptLines lines;      // its script, read
  int lineCount = 0;      // counted lines of the script
  ScriptKeys keys;        // the values it was read with
  int line = 0;           // the line the save resumes after
  bool atChoice = false;  // the line it resumes at is a @@select: it runs at once
};

LoadPlan gPlan;

// Whether the message a save shows is the one its script shows at the saved line: the last
// @@message at or before that line has the saved first line. A save without a message text (or
// with none before its line) cannot be compared and counts as matching.
bool messageMatches(const LoadPlan& plan, const std::string& first) {
  if (first.empty()) return true;
  const ScriptLines& lines = plan.lines;
  int i = plan.line < plan.lineCount ? plan.line : plan.lineCount - 1;
  for (; i >= 0; --i) {
    const char* text = lines.text.data() + lines.starts[static_cast<size_t>(i)];
    if (scriptLineCommand(text) == "@@message") return scriptMessageFirstLine(text) == first;
  }
  return true;
}

// Decides whether slot id, whose rows are save, can be resumed and where. 0 with the plan filled;
// -1 when it cannot, the reason shown as a notice and named on the warning channel.
int planLoad(int id, const DbSave& save, LoadPlan& plan) {
  plan = LoadPlan{};
  std::string reason;
  if (!slotRowLoadable(save.slot.line, save.slot.scriptName.c_str(), &reason)) {
    warnPrint("slot %d cannot be loaded: %s", id, reason.c_str());
    noticeShowf("Slot %d cannot be loaded: its save is damaged.", id);
    return -1;
  }
  const char* path = save.slot.scriptName.c_str();
  plan.lineCount = readScriptFile(path, plan.lines, &plan.keys);
  if (plan.lineCount < 0) {
    debugPrint("あれ？スクリプト%sを読み込めなかったよ\n", path);
    warnPrint("slot %d cannot be loaded: its script cannot be read", id);
    noticeShowf("Slot %d cannot be loaded: its script cannot be read.", id);
    return -1;
  }
  plan.id = id;
  plan.save = save;
  plan.line = save.slot.line;
  const int lines = static_cast<int>(plan.lines.starts.size());
  // The script may have changed since the save: lines added or removed above the saved message
  // move it. It is looked for by its text, nearest to the saved line, and the game resumes
  // after the line that shows it.
  char first[kMessageLineBytes];
  sjisCopyBounded(first, sizeof first, save.detail.message[0].c_str());
  if (!messageMatches(plan, first)) {
    const int found = scriptFindMessageLine(plan.lines, lines, plan.line, first);
    if (found >= 0) {
      warnPrint(
          "slot %d: its script has changed; the saved message is now at %s:%d, the game "
          "resumes there",
          id, sjisToUtf8(path).c_str(), plan.lines.fileLines[static_cast<size_t>(found)]);
      plan.line = found;
    } else {
      warnPrint(
          "slot %d: its script has changed and no longer shows the saved message; the "
          "game resumes at the saved line",
          id);
    }
  }
  const int next = plan.line + 1;
  if (next > lines) {
    warnPrint("slot %d cannot be loaded: its line %d lies outside %s (%d lines)", id, plan.line,
              sjisToUtf8(path).c_str(), lines);
    debugPrint("セーブの行 %d は %s の %d 行に収まらないから読み込めないよ\n", plan.line, path,
               lines);
    noticeShowf("Slot %d cannot be loaded: its script is shorter than the save.", id);
    plan = LoadPlan{};
    return -1;
  }
  auto isSelect = [&](int i) {
    return i >= 0 && i < lines &&
           scriptLineCommand(plan.lines.text.data() + plan.lines.starts[static_cast<size_t>(i)]) ==
               "@@select";
  };
  if (isSelect(plan.line)) {
    // Stored at the @@select itself (a save at a choice on a script's first lines, or one
    // written by an older build): its choice is shown again rather than passed.
    plan.line -= 1;
    plan.atChoice = true;
  } else {
    plan.atChoice = isSelect(next);
  }
  return 0;
}

}  // namespace

// The stage and the message window emptied for the save that replaces them.
static void resetForRestore() {
  messageWindowReset();
  effectsReset();
  stageReset();
}

// Replaces the running game with the planned save.
static void restorePlanned(LoadPlan& plan) {
  const int id = plan.id;
  const DbSave& save = plan.save;
  const DbSlotDetail& d = save.detail;
  storeReadProgress();  // what was read of the script the load replaces counts
  resetForRestore();

  overlayFromSave(save.usa);

  messageSetView(d.cvd);
  setStageHold(false);
  cgFromSave(d);
  installScript(save.slot.scriptName.c_str(), std::move(plan.lines), plan.lineCount, plan.keys);
  goToLine(plan.line + 1);
  scriptMarkLineRun(plan.line);  // the saved message shows again, in the read colour
  for (int i = 0; i < 3; ++i) debugPrint("%d行目！:%s\n", i, d.message[i].c_str());
  attackStart(d.EffectImage.c_str(), d.attack, 2);
  debugPrint("読み込んだBGM名は%sだね　あってるかな？\n", d.BGM.c_str());
  stageSlotsFromSave(id, save);
  overlayZoomFromSave(save.usa);
  messageFromSave(save);
  setCurrentName(messageView().SpeakerName);
  bgmFromSave(d);
  effectsRestore(d.Effect, save.effects.dash == 1, save.effects.past == 1, save.effects.blue == 1,
                 usaActive());
  // Saved at a choice: its @@select runs again at once, so the same choice shows.
  setAwaitClick(plan.atChoice ? 0 : 1);
  takeInputLockFor(kLoadLatchMs);
  plan = LoadPlan{};
}

int prepareLoad(int id) {
  DbSave save;
  if (readSaveRows(id, &save) != 0) {
    noticeShowf("Slot %d cannot be loaded: its save is incomplete.", id);
    gPlan = LoadPlan{};
    return -1;
  }
  return planLoad(id, save, gPlan);
}

bool loadPrepared(int id) { return id >= 1 && gPlan.id == id; }

int restoreSavedGame(int id, const DbSave& save) {
  if (planLoad(id, save, gPlan) != 0) return -1;
  restorePlanned(gPlan);
  return 0;
}

int restoreSave(int id) {
  if (gPlan.id != id && prepareLoad(id) != 0) return -1;
  restorePlanned(gPlan);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The load screen
// ---------------------------------------------------------------------------------------------

Scene loadScreenRun() {
  SaveState& s = saveState();
  const Scene prev = previousScene();
  s.LoadRequested = false;
  s.LeaveRequested = false;
  gPlan = LoadPlan{};
  enterSlotScreen();
  settleSlotThumbnail(kQuickSlot);
  s.QuickShown = true;
  s.QuickHasData = dbSlotHoldsSave(kQuickSlot);
  runModalLoop(slotScreen(SlotPageVariant::Load,
                          [&s] { return currentScene() == Scene::Load && !s.LeaveRequested; }));
  s.QuickShown = false;
  if (s.LeaveRequested) {
    leaveSlotScreen();
    debugPrint("やあ、ただいま\n");
    s.LoadSlotChoice = kNoSlotChosen;
    return prev;
  }
  gfxClearScreen();
  if (s.LoadRequested) {
    changeScene(Scene::Script);
    return Scene::Script;
  }
  s.LoadSlotChoice = kNoSlotChosen;
  changeScene(prev);
  return prev;
}
