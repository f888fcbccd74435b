// Saving and loading on the running frame loop: every part of the game state a save holds comes
// back after the game was changed in between; the rows of a save; saves that fail anywhere;
// restores that cannot go on; read progress; leftovers of an interrupted save.
#include "saves/save_load.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

#include "app/lifecycle.h"
#include "app/title_return.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "saves/saves_internal.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/stage_state.h"
#include "tests/saves/save_scene.h"
#include "tests/support/db_test.h"
#include "usa/usa.h"
#include "usa/usa_save.h"
#include "usa/usa_state.h"

namespace {

// The game another save replaces: different in every field a save restores.
const char* const kOtherGame =
    "@@back,./back/street.jpg\n"
    "@@chara,300,40,5,3,./07/shion_normal.png\n"
    "@@chara,900,40,6,4,./07/kurou_normal.png\n"
    "@@bgm,./bgm/Night.mp3\n"
    "@@chView,3\n"
    "@@run\n"
    "@@filter,blue\n"
    "@@cg,com_a,2\n"
    "@@name,紫苑\n"
    "@@ruby,べつ$emp$emp\n"
    "@@message,別の場面の一行目。$別の場面の二行目。$三行目。,normal,./back/street.jpg\n"
    "@@message,別の場面のつづき。$emp$emp\n";

struct RoundTripCase {
  const char* name;
  const char* script;  // the state, ending with the message the save is made at, then "つづき。"
  int slot;            // slot id saved into and loaded from
  bool settleFirst;    // the save is made once every fade has ended (else while they run)
  bool fromCentre;     // the message is centred: the toolbar is hidden, the screen is opened
                       // as its Save button would
};

const RoundTripCase kRoundTrips[] = {
    {"OneLineWithSpeaker", "@@back,./back/room.jpg\n@@name,茜\n@@message,一行だけ。$emp$emp\n", 1,
     true, false},
    {"TwoLinesWithRubyNoSpeaker",
     "@@back,./back/room.jpg\n@@ruby,かざぐるま$ほしぞら$emp\n"
     "@@message,風車が回る。$星空の下で。$emp\n",
     12, true, false},
    {"ThreeLinesWithRubyAndSpeaker",
     "@@back,./back/park.jpg\n@@name,零\n@@ruby,とうろう$emp$よる\n"
     "@@message,灯籠の明かり。$二行目です。$夜の三行目。\n",
     23, true, false},
    {"CentredOnWhite",
     "@@back,./back/room.jpg\n@@message,まんなかの文字。$白い背景に黒い文字。$emp,center\n", 34,
     true, true},
    {"CentredOnBlack",
     "@@name,mess\n@@message,黒い背景の上に。$白い文字で。$emp,center,./back/black.jpg\n", 45, true,
     true},
    {"WindowVariant1", "@@back,./back/room.jpg\n@@chView,2\n@@message,窓の二番目。$emp$emp\n", 56,
     true, false},
    {"WindowVariant2", "@@back,./back/room.jpg\n@@chView,3\n@@message,窓の三番目。$emp$emp\n", 67,
     true, false},
    {"WindowVariant3", "@@back,./back/room.jpg\n@@chView,4\n@@message,窓のない形。$emp$emp\n", 78,
     true, false},
    {"ThreeCharactersSettled",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n"
     "@@chara,1100,60,7,5,./07/shion_normal.png\n@@chara,1200,70,12,20,./07/rei_normal.png\n"
     "@@move,5\n@@message,三人が並ぶ。$emp$emp\n",
     89, true, false},
    {"ThreeCharactersWhileFading",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n"
     "@@chara,700,60,7,5,./07/shion_normal.png\n@@chara,1200,70,12,20,./07/rei_normal.png\n"
     "@@changeface,20,13,./07/akane_smile.png\n@@message,まだ現れている途中。$emp$emp\n",
     100, false, false},
    {"NoEffect", "@@back,./back/park.jpg\n@@message,効果なし。$emp$emp\n", 2, true, false},
    {"PastAlone", "@@back,./back/park.jpg\n@@filter,past\n@@message,過去だけ。$emp$emp\n", 3, true,
     false},
    {"BlueAlone", "@@back,./back/park.jpg\n@@filter,blue\n@@message,青だけ。$emp$emp\n", 4, true,
     false},
    {"PastWithBlue",
     "@@back,./back/park.jpg\n@@filter,past\n@@filter,blue\n@@message,過去と青。$emp$emp\n", 5,
     true, false},
    {"DashAlone", "@@back,./back/park.jpg\n@@run\n@@message,集中線だけ。$emp$emp\n", 6, true,
     false},
    {"DashWithPast",
     "@@back,./back/park.jpg\n@@run\n@@filter,past\n@@message,集中線と過去。$emp$emp\n", 7, true,
     false},
    {"DashWithBlue",
     "@@back,./back/park.jpg\n@@run\n@@filter,blue\n@@message,集中線と青。$emp$emp\n", 8, true,
     false},
    {"DashPastAndBlue",
     "@@back,./back/park.jpg\n@@run\n@@filter,past\n@@filter,blue\n"
     "@@message,みっつとも。$emp$emp\n",
     9, true, false},
    {"AttackPicture",
     "@@back,./back/room.jpg\n@@attack,./back/attack_beam.jpg,3,2\n"
     "@@message,攻撃の絵。$emp$emp\n",
     10, true, false},
    {"CgOnTheLayer", "@@back,./back/room.jpg\n@@cg,usa_a,1\n@@message,CGが出ている。$emp$emp\n", 11,
     true, false},
    {"MusicPlaying", "@@back,./back/room.jpg\n@@bgm,./bgm/Daily.mp3\n@@message,音楽。$emp$emp\n",
     13, true, false},
    {"NoMusic", "@@back,./back/room.jpg\n@@message,音楽なし。$emp$emp\n", 14, true, false},
    {"LongMusicPath",
     "@@back,./back/room.jpg\n"
     "@@bgm,./bgm/a_very_long_name_for_a_music_file_that_is_longer_than_fifty_two_bytes.mp3\n"
     "@@message,長い名前の音楽。$emp$emp\n",
     15, true, false},
    {"ArmouredWithZoomAndCommunication",
     "@@back,./back/battlefield.jpg\n@@chara,560,80,3,3,./07/kurou_angry.png\n@@armerOn\n"
     "@@usaMode,standBy,off,supression,on,highFration,on\n@@ecm,on\n"
     "@@zoomWin,760,120,400,347\n@@comWindow,./07/face_shion.png\n@@usaAlart,on\n"
     "@@message,装甲の中から。$emp$emp\n",
     17, true, false},
    {"BlurredBackground",
     "@@back,./back/park.jpg\n@@chara,300,40,5,3,./07/shion_normal.png\n@@pintout\n"
     "@@message,ぼやけた背景。$emp$emp\n",
     18, true, false},
    {"ShiftJisTexts",
     "@@back,./back/room.jpg\n@@name,髙橋　①\n"
     "@@message,「\"引用\"と'単引用'」①$髙い　全角の空白。$～〜∥\n",
     16, true, false},
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public SaveScene, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // Opens the save screen as the toolbar's Save button does (the toolbar itself is hidden under
  // centred text; the screen opens before the frame that would take its picture, so the save has
  // none), then saves into slot id and leaves with a right click.
  bool saveAsTheToolbarWould(int id) {
    return saveOnTheScreen({open(Scene::Save, Scene::Script)}, id);
  }
};

// Saved, changed into another game, loaded: every field a save holds is back, and the next
// click goes on with the line after the saved message.
TEST_P(RoundTrip, EveryFieldComesBack) {
  const RoundTripCase& c = GetParam();
  std::filesystem::copy_file(
      "bgm/Daily.mp3",
      "bgm/a_very_long_name_for_a_music_file_that_is_longer_than_fifty_two_bytes.mp3");
  startScript(std::string(c.script) + "@@message,つづき。$emp$emp\n");
  addScript("other", kOtherGame);
  const std::string stateLine = [&] {
    std::string s = c.script;
    s.pop_back();
    return s.substr(s.rfind('\n') + 1);
  }();
  // Up to the saved message (its line has run).
  ASSERT_TRUE(
      runUntil([&] { return runFlags().AwaitClick == 1 && messageView().MessageLines[0][0]; }));
  if (c.settleFirst) settleStage();
  settle();
  if (c.fromCentre) {
    ASSERT_TRUE(saveAsTheToolbarWould(c.slot));
  } else {
    ASSERT_TRUE(saveFromToolbar(c.slot));
  }
  settleStage();
  runFrames(20);  // an attack's cover slides away
  const auto saved = restorableState();

  ASSERT_EQ(loadScript("./script/other.rvk5"), 0);
  setAwaitClick(0);
  ASSERT_TRUE(
      runUntil([&] { return scriptView().cursor.lineIndex >= 11 && messageView().TextComplete; }));
  settleStage();
  settle();
  ASSERT_NE(differences(saved, restorableState()), "") << "the other game changes the state";

  ASSERT_TRUE(loadFromToolbar(c.slot));
  settleStage();
  runFrames(20);
  EXPECT_EQ(differences(saved, restorableState()), "");

  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つづき。"; }, 100)) << line0();
}

INSTANTIATE_TEST_SUITE_P(States, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The rows of a save
// ---------------------------------------------------------------------------------------------

TEST(SaveDateStamp, YearMonthDayAndWeekday) {
  EXPECT_EQ(saveDateStamp(2019, 1, 9, 3), "2019/1/9  (WED)");
  EXPECT_EQ(saveDateStamp(2020, 3, 5, 4), "2020/3/5  (THU)");
  EXPECT_EQ(saveDateStamp(2024, 12, 29, 0), "2024/12/29  (SUN)");
  EXPECT_EQ(saveDateStamp(2025, 11, 1, 6), "2025/11/1  (SAT)");
}

uint64_t digestOf(int id) {
  DbConnection* db = dbOpen(kDescriptionFile);
  uint64_t d = dbSlotDigest(db, id);
  dbClose(db);
  return d;
}

// The files of "./save" (names), sorted.
std::vector<std::string> saveFolder() {
  std::vector<std::string> names = fileListDir("./save");
  std::sort(names.begin(), names.end());
  return names;
}

const char* const kStageScript =
    "@@back,./back/room.jpg\n"
    "@@chara,100,50,3,2,./07/akane_normal.png\n"
    "@@chara,1100,60,7,5,./07/shion_normal.png\n"
    "@@bgm,./bgm/Daily.mp3\n"
    "@@name,茜\n"
    "@@message,ここで保存する。$二行目。$emp\n"
    "@@message,つぎ。$emp$emp\n";

class SaveRows : public SaveScene {
 protected:
  void startStage(const std::function<void()>& afterBoot = {}) {
    startScript(kStageScript, 3, afterBoot);
    ASSERT_TRUE(runUntil([] { return runFlags().AwaitClick == 1; }));
    settleStage();
    ASSERT_EQ(gfxSaveScreenPng(0, 0, 1280, 720, "./save/kari.png", -1), 0);
  }
};

TEST_F(SaveRows, EveryColumnOfTheSlot) {
  // The overlay is off: its switches are stored as 0, its other values as they are. It holds
  // them from a save loaded before, the armour taken off since.
  startStage([] {
    DbSlotUsa overlay;
    overlay.flags[kUsaArm] = 1;
    overlay.flags[kUsaSp] = 1;
    overlay.flags[kUsaEum] = 1;
    overlay.flags[kUsaCw] = 1;
    overlay.flags[kUsaZw] = 1;
    overlay.enm_rot = 7;
    overlay.enmNum = 3;
    overlay.tag[4] = 9;
    overlay.com_char = "./07/face.png";
    overlay.zw = 10;
    overlay.zh = 40;
    overlayFromSave(overlay);
    overlayZoomFromSave(overlay);
    usaArmourOff();
  });
  ASSERT_TRUE(usaView().UsaSuppression);
  ASSERT_FALSE(usaActive());
  ASSERT_EQ(writeSave(37), 0);

  const DbSave save = rowsOf(37);
  EXPECT_EQ(sjisToUtf8(save.slot.name.c_str()), u8"茜");
  EXPECT_EQ(save.slot.line, 5);
  EXPECT_EQ(save.slot.scriptName, "./script/scene_test.rvk5");
  EXPECT_EQ(save.detail.message[0],
            save.slot.scriptName.empty() ? "" : messageView().MessageLines[0]);
  EXPECT_EQ(save.detail.message[1], messageView().MessageLines[1]);
  for (const std::string& ruby : save.detail.ruby) EXPECT_EQ(ruby, "null");
  EXPECT_EQ(save.detail.rubyFlg, 0);
  EXPECT_TRUE(save.detail.centerWhiteNull) << "no centred text: centerWhiteFlg is NULL";
  EXPECT_EQ(save.detail.BGM, "./bgm/Daily.mp3");
  EXPECT_EQ(save.detail.cg, "null");
  for (int flag : save.usa.flags) EXPECT_EQ(flag, 0);
  EXPECT_EQ(save.usa.enm_rot, 7);
  EXPECT_EQ(save.usa.enmNum, 3);
  EXPECT_EQ(save.usa.tag[4], 9);
  EXPECT_EQ(save.usa.com_char, "./07/face.png");
  EXPECT_EQ(save.usa.zh, 40);
  EXPECT_EQ(save.nodes[6].nodeId, 7);
  EXPECT_EQ(save.nodes[6].graphName, "./07/shion_normal.png");
  EXPECT_EQ(save.nodes[7].nodeId, 0);
  EXPECT_EQ(save.nodes[7].graphName, "");
  EXPECT_EQ(save.views[4].graphId, 5);
  EXPECT_EQ(save.views[4].nodeId, 7);
  EXPECT_EQ(save.views[4].x, 1100);
  EXPECT_EQ(save.views[4].orgx, 1100);
  EXPECT_EQ(save.views[4].bright, 255);
  EXPECT_EQ(save.views[5].graphId, 0);

  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, kSqlSelectSlotRow);
  dbBindInt(st, 1, 37);
  ASSERT_EQ(dbStep(st), kDbRow);
  EXPECT_EQ(dbColumnText(st, 7), "./save/save37.png");
  EXPECT_EQ(dbColumnInt(st, 3), 0);
  EXPECT_EQ(dbColumnInt(st, 4), 0);
  const std::string stamp = dbColumnText(st, 8);
  dbFinalize(st);
  dbClose(db);
  EXPECT_TRUE(
      std::regex_match(stamp, std::regex("20[0-9]{2}/[0-9]{1,2}/[0-9]{1,2}  \\([A-Z]{3}\\)")))
      << stamp;
  EXPECT_EQ(readFile("./save/save37.png"), readFile("./save/kari.png"));
  EXPECT_EQ(saveFolder(), (std::vector<std::string>{"kari.png", "save37.png"}));
}

TEST_F(SaveRows, ASaveWithoutAScreenPictureRemovesTheOldThumbnail) {
  startStage();
  ASSERT_EQ(writeSave(8), 0);
  ASSERT_TRUE(std::filesystem::exists("save/save8.png"));
  fileDelete("./save/kari.png");
  ASSERT_EQ(writeSave(8), 0);
  EXPECT_EQ(saveFolder(), std::vector<std::string>{}) << "no picture of an older save is left";
}

// The save screen's picture gives each save a small copy beside its picture, and a save without
// a picture leaves neither.
TEST_F(SaveRows, EachSaveKeepsASmallCopyOfItsPicture) {
  startStage();
  takeSaveScreenPicture();
  ASSERT_EQ(writeSave(5), 0);
  EXPECT_EQ(saveFolder(), (std::vector<std::string>{"kari.png", "kari.small.png", "save5.png",
                                                    "save5.small.png"}));
  EXPECT_EQ(readFile("./save/save5.small.png"), readFile("./save/kari.small.png"));
  const ImageHandle small = gfxLoadImage("./save/save5.small.png", 0);
  int w = 0, h = 0;
  ASSERT_EQ(gfxImageSize(small, &w, &h), 0);
  EXPECT_EQ(w, kSmallThumbWidth);
  EXPECT_EQ(h, kSmallThumbHeight);
  gfxDeleteImage(small);
  dropSaveScreenPicture();
  ASSERT_EQ(writeSave(5), 0);
  EXPECT_EQ(saveFolder(), std::vector<std::string>{}) << "no copy of the old picture is left";
}

// A save whose picture is replaced without a small copy (the copy could not be written, or an
// older build wrote it) never shows the small copy of the picture before: the page makes a new
// one from the picture it has (here at once: the slot is on the page shown).
TEST_F(SaveRows, ASmallCopyNeverOutlivesItsPicture) {
  startStage();
  takeSaveScreenPicture();
  ASSERT_EQ(writeSave(6), 0);
  const std::string oldSmall = readFile("./save/save6.small.png");
  fileDelete("./save/kari.small.png");
  gfxFillBox(0, 0, 1280, 720, colorOf(200, 10, 10));
  gfxPresent();
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 1280, 720, "./save/kari.png", -1), 0);
  ASSERT_EQ(writeSave(6), 0);
  ASSERT_EQ(readSlotPage(0), 0);
  ASSERT_TRUE(std::filesystem::exists("save/save6.small.png")) << "made once from the picture";
  EXPECT_NE(readFile("./save/save6.small.png"), oldSmall);
  int w = 0, h = 0;
  ASSERT_EQ(gfxImageSize(saveState().SlotThumbs[5], &w, &h), 0);
  EXPECT_EQ(w, kSmallThumbWidth);
}

TEST_F(SaveRows, SlotZeroFillsTheResumeMemoOnly) {
  startStage();
  std::vector<uint64_t> before;
  for (int id = 1; id <= 100; ++id) before.push_back(digestOf(id));
  const std::vector<std::string> files = saveFolder();
  ASSERT_EQ(writeSave(0), 0);
  for (int id = 1; id <= 100; ++id) EXPECT_EQ(digestOf(id), before[id - 1]) << id;
  EXPECT_EQ(saveFolder(), files);
  const SlotRecord& memo = saveState().ResumeMemo;
  EXPECT_EQ(memo.line, 5);
  EXPECT_EQ(std::string(memo.scriptName), "./script/scene_test.rvk5");
  EXPECT_EQ(sjisToUtf8(memo.name), u8"茜");
}

// The read progress of a script is only ever raised: by a save, and when the script is left.
TEST_F(SaveRows, ReadProgressNeverGoesBackwards) {
  startStage();
  execSql("INSERT INTO t_scenario VALUES ('./script/scene_test.rvk5', 0)");
  auto stored = [] {
    DbConnection* db = dbOpen(kDescriptionFile);
    int v = dbReadStoredProgress(db, "./script/scene_test.rvk5");
    dbClose(db);
    return v;
  };
  ASSERT_EQ(scriptView().cursor.lineIndex, 6);
  ASSERT_EQ(writeSave(1), 0);
  EXPECT_EQ(stored(), 6);
  goToLine(3);  // a jump back to a line read before
  ASSERT_EQ(writeSave(2), 0);
  EXPECT_EQ(stored(), 6);
  storeReadProgress();
  EXPECT_EQ(stored(), 6);
  goToLine(7);
  storeReadProgress();
  EXPECT_EQ(stored(), 7);
}

// ---------------------------------------------------------------------------------------------
// A save that fails anywhere leaves the slot as it was
// ---------------------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  const char* trigger;  // a trigger that fails one statement of the save of slot 12, or ""
  bool busyCommit;      // another connection reads, so the COMMIT cannot take its lock
  bool pictureFails;    // the copy of the screen picture cannot be written
};

const FaultCase kFaults[] = {
    {"SlotRow", "BEFORE UPDATE ON t_save WHEN NEW.id = 12", false, false},
    {"Detail", "BEFORE UPDATE ON t_save_detail WHEN NEW.id = 12", false, false},
    {"Overlay", "BEFORE UPDATE ON t_usa WHEN NEW.sv_id = 12", false, false},
    {"FirstRegistryRow", "BEFORE UPDATE ON t_gnode WHEN NEW.id = 221", false, false},
    {"LastRegistryRow", "BEFORE UPDATE ON t_gnode WHEN NEW.id = 240", false, false},
    {"FirstStageRow", "BEFORE UPDATE ON t_gvnode WHEN NEW.id = 221", false, false},
    {"LastStageRow", "BEFORE UPDATE ON t_gvnode WHEN NEW.id = 240", false, false},
    {"ReadProgress", "BEFORE UPDATE ON t_scenario", false, false},
    {"Effects", "BEFORE UPDATE ON t_effect WHEN NEW.svId = 12", false, false},
    {"Commit", "", true, false},
    {"Picture", "", false, true},
};

class SaveFault : public SaveRows, public ::testing::WithParamInterface<FaultCase> {};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SaveFault, LeavesTheSlotAsItWas) {
  const FaultCase& c = GetParam();
  startStage();
  execSql("INSERT INTO t_scenario VALUES ('./script/scene_test.rvk5', 0)");
  ASSERT_EQ(writeSave(12), 0);  // the old save, shown on page 2
  saveState().CurrentSlotPage = 2;
  ASSERT_EQ(readSlotPage(1), 0);
  const SlotRecord oldRecord = saveState().SlotRecords[1];
  const ImageHandle oldThumb = saveState().SlotThumbs[1];
  ASSERT_GT(oldThumb, 0);
  const uint64_t oldDigest = digestOf(12);
  const std::string oldPicture = readFile("./save/save12.png");
  execSql("UPDATE t_scenario SET currentLine = 0");

  // The new save differs in every table: another message and line, music, stage and effects.
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つぎ。" && messageView().TextComplete; }));
  pastFilterOn();
  comWindowOpen("./07/akane_normal.png");  // another partner
  stageFreeEntry(7);
  runFrames(2);
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 640, 360, "./save/kari.png", -1), 0);
  const std::vector<std::string> files = saveFolder();

  if (c.trigger[0] != '\0') {
    execSql(std::string("CREATE TRIGGER injected ") + c.trigger +
            " BEGIN SELECT RAISE(ABORT, 'injected'); END");
  }
  DbConnection* reader = nullptr;
  if (c.busyCommit) {
    reader = dbOpen(kDescriptionFile);
    ASSERT_EQ(dbExec(reader, "BEGIN"), kDbOk);
    DbStatement* st = dbPrepare(reader, "SELECT count(*) FROM t_save");
    ASSERT_EQ(dbStep(st), kDbRow);
    dbFinalize(st);
  }
  if (c.pictureFails) {
    ASSERT_TRUE(std::filesystem::create_directory("save/save12.tmp"));
  }

  std::string warning;
  {
    StderrCapture err;
    EXPECT_EQ(writeSave(12), -1);
    warning = err.text();
  }
  EXPECT_NE(warning.find("save of slot 12 not written, the slot keeps what it held: "),
            std::string::npos)
      << warning;
  EXPECT_EQ(digestOf(12), oldDigest) << "every row of the slot is the old save's";
  EXPECT_EQ(readFile("./save/save12.png"), oldPicture);
  EXPECT_EQ(std::string(saveState().SlotRecords[1].scriptName), oldRecord.scriptName);
  EXPECT_EQ(saveState().SlotRecords[1].line, oldRecord.line);
  EXPECT_EQ(saveState().SlotThumbs[1], oldThumb) << "the page shows the old save";
  if (c.pictureFails) std::filesystem::remove("save/save12.tmp");
  EXPECT_EQ(saveFolder(), files) << "nothing of the failed save is left in ./save";
  DbConnection* db = dbOpen(kDescriptionFile);
  if (c.busyCommit) {
    dbExec(reader, "COMMIT");
    dbClose(reader);
  }
  EXPECT_EQ(dbReadStoredProgress(db, "./script/scene_test.rvk5"), 0);
  dbClose(db);

  // Without the fault the same save goes through.
  if (c.trigger[0] != '\0') execSql("DROP TRIGGER injected");
  EXPECT_EQ(writeSave(12), 0);
  EXPECT_NE(digestOf(12), oldDigest);
  EXPECT_NE(readFile("./save/save12.png"), oldPicture);
}

INSTANTIATE_TEST_SUITE_P(EachStatement, SaveFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// What an interrupted save leaves behind
// ---------------------------------------------------------------------------------------------

struct LeftoverCase {
  const char* name;
  const char* suffix;    // "ready", "none", "small", "tmp" or "small.tmp"
  bool digestOfTheRows;  // named with the digest of the rows now stored (the save committed)
  bool pictureAfter;     // the slot has a picture afterwards
  bool newPictureAfter;  // ... and it is the leftover's
  int smallAfter;        // the small copy afterwards: 0 none, 1 made from the picture, 2 the
                         // leftover's
};

const LeftoverCase kLeftovers[] = {
    // The leftover picture is no real picture: no small copy can be made of it.
    {"CommittedPicture", "ready", true, true, true, 0},
    {"PictureOfASaveThatNeverCommitted", "ready", false, true, false, 1},
    {"CommittedWithoutPicture", "none", true, false, false, 0},
    {"NoPictureOfASaveThatNeverCommitted", "none", false, true, false, 1},
    {"CopyBeingMade", "tmp", false, true, false, 1},
    {"CommittedSmallCopy", "small", true, true, false, 2},
    {"SmallCopyOfASaveThatNeverCommitted", "small", false, true, false, 1},
    {"SmallCopyBeingMade", "small.tmp", false, true, false, 1},
};

class SaveLeftover : public SaveRows, public ::testing::WithParamInterface<LeftoverCase> {};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SaveLeftover, IsFinishedOrDroppedByTheNextPageRead) {
  const LeftoverCase& c = GetParam();
  startStage();
  ASSERT_EQ(writeSave(3), 0);
  const std::string oldPicture = readFile("./save/save3.png");
  char name[80];
  const uint64_t digest = c.digestOfTheRows ? digestOf(3) : digestOf(3) ^ 0x55;
  const std::string suffix = c.suffix;
  if (suffix == "tmp" || suffix == "small.tmp") {
    std::snprintf(name, sizeof name, "save/save3.%s", c.suffix);
  } else {
    std::snprintf(name, sizeof name, "save/save3.%016llx.%s",
                  static_cast<unsigned long long>(digest), c.suffix);
  }
  if (suffix == "small") {
    // A real small picture, told apart from one made of the slot's picture by its size.
    ASSERT_EQ(gfxSaveScreenPngScaled(4, 4, name), 0);
  } else {
    ASSERT_TRUE(writeFile(name, suffix == "none" ? "" : "NEW PICTURE"));
  }
  const std::string leftover = readFile(name);
  fileDelete("./save/kari.png");
  ASSERT_EQ(readSlotPage(0), 0);
  std::vector<std::string> expected;
  if (c.pictureAfter) expected.push_back("save3.png");
  if (c.smallAfter != 0) expected.push_back("save3.small.png");
  EXPECT_EQ(saveFolder(), expected);
  if (c.pictureAfter) {
    EXPECT_EQ(readFile("./save/save3.png"), c.newPictureAfter ? "NEW PICTURE" : oldPicture);
  }
  if (c.smallAfter != 0) {
    EXPECT_EQ(readFile("./save/save3.small.png") == leftover, c.smallAfter == 2);
    int w = 0, h = 0;
    EXPECT_EQ(gfxImageSize(saveState().SlotThumbs[2], &w, &h), 0);
    EXPECT_EQ(w, c.smallAfter == 2 ? 4 : kSmallThumbWidth) << "the slot shows the small copy";
    EXPECT_EQ(h, c.smallAfter == 2 ? 4 : kSmallThumbHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLeftover, ::testing::ValuesIn(kLeftovers),
                         [](const ::testing::TestParamInfo<LeftoverCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A save that cannot be restored
// ---------------------------------------------------------------------------------------------

TEST_F(SaveRows, ASlotWithoutItsRowChangesNothing) {
  startStage();
  ASSERT_EQ(writeSave(7), 0);
  execSql("DELETE FROM t_save_detail WHERE id = 7");
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つぎ。" && messageView().TextComplete; }));
  settle();
  const auto before = restorableState();
  std::string text;
  {
    StdoutCapture out;
    EXPECT_EQ(restoreSave(7), -1);
    text = out.text();
  }
  EXPECT_NE(text.find(u8"セーブテーブルの取得に失敗したね 101"), std::string::npos);
  EXPECT_EQ(differences(before, restorableState()), "");
}

// A saved line past the end of its script (the script was cut shorter): nothing changes.
TEST_F(SaveRows, ASavedLineOutsideItsScriptChangesNothing) {
  startStage();
  ASSERT_EQ(writeSave(9), 0);
  execSql("UPDATE t_save SET line = 400 WHERE id = 9");
  execSql("UPDATE t_save_detail SET message = 'どこにもない一行' WHERE id = 9");
  const auto before = restorableState();
  EXPECT_EQ(restoreSave(9), -1);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_EQ(differences(before, restorableState()), "");
}

// Registry and stage rows whose indexes lie outside 1..20 are skipped with a line; the others
// are restored.
TEST_F(SaveRows, RowsWithIndexesOutOfRangeAreSkipped) {
  startStage();
  ASSERT_EQ(writeSave(9), 0);
  execSql("UPDATE t_gnode SET nodeId = 25 WHERE id = 163");    // entry 3 of slot 9
  execSql("UPDATE t_gvnode SET graphId = 21 WHERE id = 162");  // stage slot 2
  execSql("UPDATE t_gvnode SET nodeId = 0 WHERE id = 165");    // stage slot 5 shows image 0
  std::string text;
  {
    StdoutCapture out;
    ASSERT_EQ(restoreSave(9), 0);
    text = out.text();
  }
  EXPECT_NE(text.find(u8"163 番の画像IDは 25 で範囲外だから読まないよ"), std::string::npos);
  EXPECT_NE(text.find(u8"162 番の枠番号は 21 で範囲外だから読まないよ"), std::string::npos);
  EXPECT_NE(text.find(u8"165 番の画像IDは 0 で範囲外だから読まないよ"), std::string::npos);
  const StageState& s = stageView();
  EXPECT_EQ(s.GraphNodes[3].nodeId, 0);
  EXPECT_EQ(s.GraphViews[2].slot, 0);
  EXPECT_EQ(s.GraphViews[5].slot, 0);
  EXPECT_EQ(s.GraphNodes[7].nodeId, 7);
  EXPECT_EQ(s.GraphViews[1].slot, 1) << "the background is restored";
}

// A registry entry the save holds free gives up the picture the game before the load held there.
TEST_F(SaveRows, EntriesFreeInTheSaveReleaseTheirPictures) {
  startStage();
  ASSERT_EQ(writeSave(9), 0);
  ASSERT_EQ(stageRegisterImage(11, "./07/rei_normal.png"), 0);
  const ImageHandle held = stageView().GraphNodes[11].image;
  ASSERT_GT(held, 0);
  ASSERT_EQ(restoreSave(9), 0);
  EXPECT_EQ(stageView().GraphNodes[11].nodeId, 0);
  EXPECT_EQ(stageView().GraphNodes[11].image, 0);
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(held, &w, &h), -1) << "the picture of the freed entry is still loaded";
  EXPECT_EQ(stageView().GraphNodes[7].nodeId, 7) << "the entries the save holds are restored";
}

// Stored texts longer than their fields come back converted and then cut on a character
// boundary: a name of 21 Shift-JIS bytes keeps 19, a message line of 53 bytes keeps 51.
TEST_F(SaveRows, LongStoredTextsAreCutOnACharacterBoundary) {
  startStage();
  ASSERT_EQ(writeSave(9), 0);
  std::string name = "a", line = "a";
  for (int i = 0; i < 10; ++i) name += u8"あ";
  for (int i = 0; i < 26; ++i) line += u8"あ";
  execSql("UPDATE t_save SET name = '" + name + "' WHERE id = 9");
  execSql("UPDATE t_save_detail SET message = '" + line + "' WHERE id = 9");
  ASSERT_EQ(restoreSave(9), 0);
  const MessageState& m = messageView();
  EXPECT_EQ(sjisToUtf8(m.SpeakerName), name.substr(0, name.size() - 3));
  EXPECT_EQ(sjisToUtf8(m.MessageLines[0]), line.substr(0, line.size() - 3));
}

// From the title's Load button to the restored scene.
TEST_F(SaveRows, LoadFromTheTitle) {
  startStage();
  ASSERT_EQ(writeSave(61), 0);
  const auto saved = restorableState();
  returnToTitle(TitleSounds::Released);
  ASSERT_EQ(currentScene(), Scene::Title);
  std::vector<Step> steps;
  steps.push_back(nextFrame());      // the title has placed the pointer on its first button
  steps.push_back(move(1498, 642));  // the title's Load button
  steps.push_back(unlatched());
  steps.push_back(press(kMouseLeft));
  steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
  steps.push_back(release());
  addSlotClick(steps, 61);
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  ASSERT_TRUE(runSteps(steps));
  settleStage();
  auto loaded = restorableState();
  EXPECT_EQ(differences(saved, loaded), "");
}

// Read progress is stored when the script is left without a save: the toolbar's Return, the
// route's end, the game's end, the next script of @@nescript, a load of another save.
enum LeaveBy {
  kByToolbarReturn,
  kByClickToTheEnd,         // a click on to the route's end
  kByEscape,                // the game's end
  kByClickToTheNextScript,  // a click on to @@nescript
  kByLoad,                  // a save of another script loaded
};

struct LeaveCase {
  const char* name;
  const char* lastLines;  // after the message read at line 2
  LeaveBy how;
  int stored;  // currentLine afterwards
};

const LeaveCase kLeaves[] = {
    {"ToolbarReturn", "@@message,つぎ。$emp$emp\n", kByToolbarReturn, 3},
    {"RouteEnd", "@@end\n", kByClickToTheEnd, 3},
    {"Escape", "@@message,つぎ。$emp$emp\n", kByEscape, 3},
    {"NextScript", "@@nescript,./script/next.rvk5\n", kByClickToTheNextScript, 3},
    {"Load", "@@message,つぎ。$emp$emp\n", kByLoad, 3},
};

class LeaveScript : public SaveScene, public ::testing::WithParamInterface<LeaveCase> {};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

TEST_P(LeaveScript, StoresTheReadProgress) {
  const LeaveCase& c = GetParam();
  startScript(std::string("@@back,./back/room.jpg\n@@name,茜\n@@message,読んだ。$emp$emp\n") +
              c.lastLines);
  addScript("next", "@@back,./back/room.jpg\n@@message,次の台本。$emp$emp\n");
  execSql("INSERT INTO t_scenario VALUES ('./script/scene_test.rvk5', 0)");
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1 && messageView().TextComplete; }));
  settle();
  if (c.how == kByLoad) {
    execSql("UPDATE t_save SET line = 1, scriptName = './script/next.rvk5' WHERE id = 50");
    execSql("UPDATE t_save_detail SET message = '次の台本。' WHERE id = 50");
    ASSERT_EQ(restoreSave(50), 0);
    EXPECT_EQ(std::string(scriptView().cursor.path), "./script/next.rvk5");
  } else if (c.how != kByEscape) {
    std::vector<Step> steps;
    const bool toolbar = c.how == kByToolbarReturn;
    addClick(steps, toolbar ? 1833 : 960, toolbar ? 976 : 500);
    if (c.how == kByClickToTheNextScript) {
      steps.push_back(waitFor([] { return line0() == "次の台本。"; }));
    } else {
      steps.push_back(waitFor([] { return currentScene() == Scene::Title; }));
    }
    ASSERT_TRUE(runSteps(steps));
  } else {
    testSetFrameHook([](int) { testSetKey(kKeyEscape, true); });
    runFrameLoop();
    testSetFrameHook({});
  }
  DbConnection* db = dbOpen(kDescriptionFile);
  EXPECT_EQ(dbReadStoredProgress(db, "./script/scene_test.rvk5"), c.stored);
  dbClose(db);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveScript, ::testing::ValuesIn(kLeaves),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) {
                           return std::string(i.param.name);
                         });

// A player's click lasts several frames: the press that chooses the slot is still down while the
// restored game runs its first frames, and it does not go past the restored message.
TEST_F(SaveRows, AClickHeldOnTheLoadScreenKeepsTheRestoredMessage) {
  startStage();
  ASSERT_EQ(writeSave(4), 0);
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つぎ。" && messageView().TextComplete; }));
  settle();
  std::vector<Step> steps;
  addLoadScreenPointingAt(steps, 4);
  steps.push_back(press(kMouseLeft));
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  for (int i = 0; i < 20; ++i) steps.push_back(nextFrame());  // still held
  steps.push_back(release());
  for (int i = 0; i < 20; ++i) steps.push_back(nextFrame());
  ASSERT_TRUE(runSteps(steps));
  EXPECT_EQ(line0(), "ここで保存する。");
  EXPECT_EQ(runFlags().AwaitClick, 1);
}

// Saves are files a player keeps: the game folder built again over them (the build runs mkdb,
// which keeps an existing "Description") loads them as they were.
TEST_F(SaveRows, ASaveLoadsAfterTheGameFolderIsBuiltAgain) {
  startStage();
  ASSERT_EQ(writeSave(5), 0);
  const auto saved = restorableState();
  std::string out;
  ASSERT_EQ(
      runTool("mkdb --data '" + demoDir() + "/db' --out . --scripts '" + demoDir() + "/scripts'",
              &out),
      0)
      << out;
  EXPECT_TRUE(std::filesystem::exists("save/save5.png"));
  ASSERT_EQ(restoreSave(5), 0);
  settleStage();
  EXPECT_EQ(differences(saved, restorableState()), "");
}

// A save made in one window size loads in another: the page draws its thumbnail into the slot's
// rectangle at the new scale, and the restored stage fills the new back buffer.
TEST_F(SaveRows, ASaveMadeInOneWindowSizeLoadsInAnother) {
  startStage();
  ASSERT_EQ(writeSave(2), 0);
  gfxSetScreenMode(960, 540, 32, 60);
  setScreenSize(960, 540);
  bool thumbnailScaled = false;
  std::vector<Step> steps;
  steps.push_back(open(Scene::Load, Scene::Script));
  steps.push_back(nextFrame());
  steps.push_back({[&] {
                     const ImageHandle thumb = saveState().SlotThumbs[1];
                     for (const TestDrawCommand& c : testLastDrawList()) {
                       if (c.handle == thumb && thumb > 0) {
                         // (235, 294)-(471, 423) at half the layout
                         thumbnailScaled = c.x1 == 117 && c.y1 == 147 && c.x2 == 235 && c.y2 == 211;
                       }
                     }
                   },
                   [] { return true; }});
  int x = 0, y = 0;
  slotCentre(2, &x, &y);
  addClick(steps, x, y);
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  ASSERT_TRUE(runSteps(steps));
  EXPECT_TRUE(thumbnailScaled);
  settleStage();
  runFrames(2);
  bool background = false;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == stageView().GraphViews[1].image) {
      background = c.x1 == 0 && c.y1 == 0 && c.x2 == 960 && c.y2 == 540;
    }
  }
  EXPECT_TRUE(background) << "the restored background fills 960 x 540";
}

// The developer build's "@" key: the resume memo of the script left, then the title.
class DeveloperQuickReturn : public SaveRows {};

TEST_F(DeveloperQuickReturn, FillsTheResumeMemo) {
#ifndef LANTERNFALL_DEV_BUILD
  GTEST_SKIP() << "the developer keys exist only in the developer build";
#else
  startStage();
  Scene after = Scene::Quit;
  std::vector<Step> steps;
  steps.push_back({[] { testSetKey(kKeyAt, true); },
                   [&] {
                     after = currentScene();
                     return after != Scene::Script;
                   }});
  steps.push_back({[] { testSetKey(kKeyAt, false); }, [] { return true; }});
  ASSERT_TRUE(runSteps(steps));
  EXPECT_EQ(after, Scene::Title);
  const SlotRecord& memo = saveState().ResumeMemo;
  EXPECT_EQ(memo.line, 5);
  EXPECT_EQ(std::string(memo.scriptName), "./script/scene_test.rvk5");
  EXPECT_EQ(sjisToUtf8(memo.name), u8"茜");
#endif
}

}  // namespace
