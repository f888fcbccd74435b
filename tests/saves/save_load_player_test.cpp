// What a player meets on the slot screens beyond a plain save and load: a save made at a choice,
// Escape on each screen, a slot that cannot be loaded (the running game stays), a script changed
// since the save, a double click on a slot, another program holding "Description", a missing
// save folder, a blurred or zoomed background, and a save written by an older build.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/title_return.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "saves/save_load.h"
#include "saves/saves_internal.h"
#include "script/script_state.h"
#include "stage/choice_state.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/notice.h"
#include "stage/sound_state.h"
#include "tests/saves/save_scene.h"
#include "tests/support/db_test.h"

namespace fs = std::filesystem;

namespace {

// A question, a choice of three, three branches that each show their own message.
const char* const kChoiceScript =
    "@@back,./back/room.jpg\n"
    "@@name,茜\n"
    "@@message,どれにする？$emp$emp\n"
    "@@bgm,./bgm/Daily.mp3\n"
    "@@select,一つ目@@first,二つ目@@second,三つ目@@third\n"
    "@@label first\n"
    "@@message,一つ目を選んだ。$emp$emp\n"
    "@@end\n"
    "@@label second\n"
    "@@message,二つ目を選んだ。$emp$emp\n"
    "@@end\n"
    "@@label third\n"
    "@@message,三つ目を選んだ。$emp$emp\n"
    "@@end\n";

class SlotScreens : public SaveScene {
 protected:
  // Clicks choice row (1..3) of the panel shown.
  void pickChoice(int row) {
    std::vector<Step> steps;
    addClick(steps, 900, 250 + 100 * (row - 1));
    steps.push_back(waitFor([] { return !runFlags().ChoicePending; }));
    ASSERT_TRUE(runSteps(steps));
  }
  void untilChoice() {
    ASSERT_TRUE(runUntil([] { return runFlags().ChoicePending; }, 600));
    settle();
  }
};

// ---------------------------------------------------------------------------------------------
// A save made at a choice
// ---------------------------------------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  int answer;            // the row picked after the load
  const char* expected;  // the message its branch shows
};

const ChoiceCase kChoices[] = {
    {"FirstAnswer", 1, "一つ目を選んだ。"},
    {"SecondAnswer", 2, "二つ目を選んだ。"},
    {"ThirdAnswer", 3, "三つ目を選んだ。"},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class SaveAtAChoice : public SlotScreens, public ::testing::WithParamInterface<ChoiceCase> {};

// Saved while the choice is on screen, played on into a branch, loaded: the same choice shows
// with its question, and every answer can be picked.
TEST_P(SaveAtAChoice, LoadsWithTheSameChoiceOnScreen) {
  const ChoiceCase& c = GetParam();
  startScript(kChoiceScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  untilComplete();
  settle();
  clickFrameAndRelease();
  untilChoice();
  ASSERT_TRUE(saveFromToolbar(24));
  EXPECT_EQ(rowsOf(24).slot.line, 3) << "the line before the @@select is stored";
  pickChoice(1);
  ASSERT_TRUE(runUntil([] { return line0() == "一つ目を選んだ。"; }));
  settle();

  ASSERT_TRUE(loadFromToolbar(24));
  ASSERT_TRUE(
      runUntil([&] { return runFlags().ChoicePending && choiceView().ChoicePanelActive; }, 20));
  EXPECT_EQ(line0(), "どれにする？");
  EXPECT_EQ(choiceView().ChoiceRowCount, 3);
  EXPECT_EQ(sjisToUtf8(soundView().BgmName), "./bgm/Daily.mp3");
  settle();
  pickChoice(c.answer);
  ASSERT_TRUE(runUntil([&] { return line0() == c.expected; })) << line0();
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveAtAChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& i) {
                           return std::string(i.param.name);
                         });

// Saves written by the build before a save at a choice kept its choice (the fixture's
// "Description", saved in the usa route): one at a message, one at the route's first choice,
// which stored the @@select's own line. Both load to the screen they were saved at.
TEST_F(SlotScreens, SavesOfAnOlderBuildLoadToTheirScreens) {
  startScript("@@back,./back/room.jpg\n@@message,いまの場面。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  fs::copy_file(
      std::string(LANTERNFALL_SOURCE_DIR) + "/tests/saves/fixtures/older_build.Description",
      "Description", fs::copy_options::overwrite_existing);

  ASSERT_EQ(restoreSave(2), 0);
  EXPECT_EQ(std::string(scriptView().cursor.path), "./script/usa.rvk5");
  EXPECT_EQ(sjisToUtf8(messageView().MessageLines[0]), u8"胸の奥で、古い装置が低く唸りはじめる。");
  EXPECT_FALSE(runFlags().ChoicePending);
  settleStage();
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(
      runUntil([] { return sjisToUtf8(messageView().MessageLines[0]) == u8"ＵＳＡ、起動準備。"; }));

  ASSERT_EQ(restoreSave(1), 0);
  EXPECT_EQ(sjisToUtf8(messageView().MessageLines[0]), u8"その前に、見ておきたいものはある？");
  EXPECT_EQ(sjisToUtf8(messageView().SpeakerName), u8"ヴェサリン");
  ASSERT_TRUE(
      runUntil([&] { return runFlags().ChoicePending && choiceView().ChoicePanelActive; }, 20));
  EXPECT_EQ(choiceView().ChoiceRowCount, 3);
}

// ---------------------------------------------------------------------------------------------
// Escape on a slot screen
// ---------------------------------------------------------------------------------------------

struct EscapeCase {
  const char* name;
  Scene screen;  // the screen Escape is pressed on
  Scene opener;  // where it was opened from, and where Escape leads back
};

const EscapeCase kEscapes[] = {
    {"SaveScreen", Scene::Save, Scene::Script},
    {"LoadScreenFromTheScript", Scene::Load, Scene::Script},
    {"LoadScreenFromTheTitle", Scene::Load, Scene::Title},
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeOnASlotScreen : public SlotScreens, public ::testing::WithParamInterface<EscapeCase> {};

// Escape held for half a second, then let go: the screen returns to its opener and the game goes
// on (the frame loop does not take the same press as the end of the program).
TEST_P(EscapeOnASlotScreen, ReturnsToItsOpenerWhenLetGo) {
  const EscapeCase& c = GetParam();
  startScript("@@back,./back/room.jpg\n@@message,ここで。$emp$emp\n@@message,つぎ。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settle();
  std::vector<Step> steps;
  if (c.opener == Scene::Title) {
    returnToTitle(TitleSounds::Released);
    steps.push_back(nextFrame());      // the title has placed the pointer on its first button
    steps.push_back(move(1498, 642));  // the title's Load button
    steps.push_back(unlatched());
    steps.push_back(press(kMouseLeft));
    steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
    steps.push_back(release());
  } else {
    steps.push_back(open(c.screen, c.opener));
  }
  steps.push_back(nextFrame());
  steps.push_back({[] { testSetKey(kKeyEscape, true); }, [] { return true; }});
  for (int i = 0; i < 30; ++i) steps.push_back(nextFrame());
  steps.push_back(
      {[] { testSetKey(kKeyEscape, false); }, [=] { return currentScene() == c.opener; }});
  // The opener runs on for thirty frames (a modal title counts each of its own).
  bool stayed = true;
  for (int i = 0; i < 30; ++i) {
    steps.push_back(nextFrame());
    steps.push_back({[&] { stayed = stayed && currentScene() == c.opener; }, [] { return true; }});
  }
  ASSERT_TRUE(runSteps(steps, 600)) << "the game ended or the screen stayed";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(frameKeys()[kKeyEscape], 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeOnASlotScreen, ::testing::ValuesIn(kEscapes),
                         [](const ::testing::TestParamInfo<EscapeCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A slot that cannot be loaded
// ---------------------------------------------------------------------------------------------

const char* const kSavedScript =
    "@@back,./back/room.jpg\n"
    "@@chara,100,50,3,2,./07/akane_normal.png\n"
    "@@bgm,./bgm/Daily.mp3\n"
    "@@name,茜\n"
    "@@message,ここで保存する。$emp$emp\n"
    "@@message,保存のあと。$emp$emp\n";

// The game running when the load is tried: another script, another stage.
const char* const kRunningScript =
    "@@back,./back/street.jpg\n"
    "@@chara,900,40,6,4,./07/kurou_normal.png\n"
    "@@bgm,./bgm/Night.mp3\n"
    "@@name,紫苑\n"
    "@@message,いま遊んでいる場面。$emp$emp\n"
    "@@message,そのつづき。$emp$emp\n";

struct UnloadableCase {
  const char* name;
  const char* damage;   // SQL run on the saved slot 6, or "" (then cutScript / dropScript)
  bool cutScript;       // the saved script rewritten shorter than the saved line
  bool dropScript;      // the saved script removed
  bool showsDamaged;    // the page shows the slot as damaged
  const char* warning;  // what the warning channel says
};

const UnloadableCase kUnloadables[] = {
    {"ScriptCutShorter", "", true, false, false, "its line 4 lies outside"},
    {"ScriptMissing", "", false, true, true, "cannot be opened"},
    {"LineAtTheLargestInteger", "UPDATE t_save SET line = 2147483647 WHERE id = 6", false, false,
     true, "lies beyond the longest script"},
    {"NegativeLine", "UPDATE t_save SET line = -3 WHERE id = 6", false, false, true, "is negative"},
    {"ScriptOutsideTheGameFolder",
     "UPDATE t_save SET scriptName = './script/../../../../etc/passwd' WHERE id = 6", false, false,
     true, "is not a file of ./script/"},
    {"ScriptWithoutItsFolder", "UPDATE t_save SET scriptName = '/etc/passwd' WHERE id = 6", false,
     false, true, "is not a file of ./script/"},
    {"DetailRowMissing", "DELETE FROM t_save_detail WHERE id = 6", false, false, false,
     "its row in t_save, t_save_detail or t_usa is missing"},
};

void PrintTo(const UnloadableCase& c, std::ostream* os) { *os << c.name; }

class UnloadableSlot : public SlotScreens, public ::testing::WithParamInterface<UnloadableCase> {};

// The slot's click changes nothing: the load screen stays with a notice that says why, the
// warning channel names the fault, and leaving the screen finds the running game as it was.
TEST_P(UnloadableSlot, ChangesNothingAndSaysWhy) {
  const UnloadableCase& c = GetParam();
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 1280, 720, "./save/kari.png", -1), 0);
  ASSERT_EQ(writeSave(6), 0);
  if (c.damage[0] != '\0') execSql(c.damage);
  if (c.cutScript) addScript("scene_test", "@@back,./back/room.jpg\n@@message,短い。$emp$emp\n");
  if (c.dropScript) fs::remove("script/scene_test.rvk5");

  addScript("running", kRunningScript);
  ASSERT_EQ(loadScript("./script/running.rvk5"), 0);
  setAwaitClick(0);
  ASSERT_TRUE(runUntil([] { return line0() == "いま遊んでいる場面。"; }));
  settleStage();
  settle();
  const auto before = restorableState();

  std::string warning, notice;
  Scene scene = Scene::Quit;
  bool damagedDrawn = false;
  {
    StderrCapture err;
    std::vector<Step> steps;
    addClick(steps, 1550, 920);  // the toolbar's Load
    steps.push_back(waitFor([] { return currentScene() == Scene::Load; }));
    addSlotClick(steps, 6);
    steps.push_back(nextFrame());
    steps.push_back(nextFrame());
    steps.push_back({[&] {
                       scene = currentScene();
                       notice = noticeText();
                       for (const TestDrawCommand& d : testLastDrawList()) {
                         if (d.kind == "text" && d.text == "Damaged save") damagedDrawn = true;
                       }
                     },
                     [] { return true; }});
    steps.push_back(unlatched());
    steps.push_back(press(kMouseRight));
    steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
    steps.push_back(release());
    ASSERT_TRUE(runSteps(steps));
    warning = err.text();
  }
  EXPECT_EQ(scene, Scene::Load) << "the screen stays";
  EXPECT_NE(notice.find("Slot 6 cannot be loaded"), std::string::npos) << notice;
  EXPECT_NE(warning.find("slot 6 cannot be loaded"), std::string::npos) << warning;
  EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  EXPECT_EQ(saveState().SlotDamaged[5], c.showsDamaged ? 1 : 0);
  EXPECT_EQ(damagedDrawn, c.showsDamaged);
  runFrames(2);
  EXPECT_EQ(differences(before, restorableState()), "");

  // Asked for directly, the restore refuses it the same way.
  EXPECT_EQ(restoreSave(6), -1);
  EXPECT_EQ(differences(before, restorableState()), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, UnloadableSlot, ::testing::ValuesIn(kUnloadables),
                         [](const ::testing::TestParamInfo<UnloadableCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A script changed since the save
// ---------------------------------------------------------------------------------------------

struct ChangedScriptCase {
  const char* name;
  const char* script;    // the script as it is at the load
  const char* nextLine;  // the message a click after the load shows
  bool foundElsewhere;   // the warning says the message moved
  bool notFound;         // the warning says the message is gone
};

const ChangedScriptCase kChangedScripts[] = {
    {"Unchanged", kSavedScript, "保存のあと。", false, false},
    {"LinesAddedAbove",
     "@@back,./back/room.jpg\n@@name,零\n@@message,前に足した一行。$emp$emp\n"
     "@@message,前に足した二行。$emp$emp\n@@chara,100,50,3,2,./07/akane_normal.png\n"
     "@@bgm,./bgm/Daily.mp3\n@@name,茜\n@@message,ここで保存する。$emp$emp\n"
     "@@message,保存のあと。$emp$emp\n",
     "保存のあと。", true, false},
    {"TwoLinesRemovedAbove",
     "@@back,./back/room.jpg\n@@name,茜\n@@message,ここで保存する。$emp$emp\n"
     "@@message,保存のあと。$emp$emp\n",
     "保存のあと。", true, false},
    {"LinesAddedAfter",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n@@bgm,./bgm/Daily.mp3\n"
     "@@name,茜\n@@message,ここで保存する。$emp$emp\n@@message,足したつづき。$emp$emp\n"
     "@@message,保存のあと。$emp$emp\n",
     "足したつづき。", false, false},
    {"MessageRewritten",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n@@bgm,./bgm/Daily.mp3\n"
     "@@name,茜\n@@message,書き直した。$emp$emp\n@@message,保存のあと。$emp$emp\n",
     "保存のあと。", false, true},
};

void PrintTo(const ChangedScriptCase& c, std::ostream* os) { *os << c.name; }

class ChangedScript : public SlotScreens,
                      public ::testing::WithParamInterface<ChangedScriptCase> {};

// The save resumes after the line that shows its message in the script as it is now; the next
// click shows the message that follows it.
TEST_P(ChangedScript, ResumesAfterTheSavedMessage) {
  const ChangedScriptCase& c = GetParam();
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  ASSERT_EQ(writeSave(8), 0);
  addScript("scene_test", c.script);
  std::string warning;
  {
    StderrCapture err;
    ASSERT_EQ(restoreSave(8), 0);
    warning = err.text();
  }
  EXPECT_EQ(line0(), "ここで保存する。");
  EXPECT_EQ(warning.find("now at") != std::string::npos, c.foundElsewhere) << warning;
  EXPECT_EQ(warning.find("no longer shows") != std::string::npos, c.notFound) << warning;
  settleStage();
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([&] { return line0() == c.nextLine; }, 100)) << line0();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChangedScript, ::testing::ValuesIn(kChangedScripts),
                         [](const ::testing::TestParamInfo<ChangedScriptCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The restored message after a load
// ---------------------------------------------------------------------------------------------

// Two presses on the slot 350 ms apart (a double click): the second does not go past the
// restored message; a click after the game settled does.
TEST_F(SlotScreens, ADoubleClickOnASlotKeepsTheRestoredMessage) {
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  ASSERT_EQ(writeSave(4), 0);
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "保存のあと。" && messageView().TextComplete; }));
  settle();
  std::vector<Step> steps;
  addLoadScreenPointingAt(steps, 4);
  int32_t pressed = 0;
  steps.push_back({[&] {
                     testSetMouseButtons(kMouseLeft);
                     pressed = sysNowMs();
                   },
                   [] { return currentScene() == Scene::Script; }});
  steps.push_back(waitFor([&] { return sysNowMs() - pressed >= 100; }));
  steps.push_back(release());
  steps.push_back(waitFor([&] { return sysNowMs() - pressed >= 350; }));
  steps.push_back(press(kMouseLeft));
  steps.push_back(waitFor([&] { return sysNowMs() - pressed >= 450; }));
  steps.push_back(release());
  for (int i = 0; i < 30; ++i) steps.push_back(nextFrame());
  ASSERT_TRUE(runSteps(steps));
  EXPECT_EQ(line0(), "ここで保存する。");
  EXPECT_EQ(runFlags().AwaitClick, 1);
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "保存のあと。"; }, 100));
}

// The loaded screen is the slot's picture: a background blurred out of focus or zoomed comes
// back as the thumbnail shows it, pixel for pixel above the message window.
struct LookCase {
  const char* name;
  const char* script;
};

// Each script shows its background, waits for a click, then changes its look.
const LookCase kLooks[] = {
    {"Blurred",
     "@@back,./back/park.jpg\n@@chara,300,40,5,3,./07/shion_normal.png\n"
     "@@message,まず背景。$emp$emp\n@@pintout\n@@message,ぼやけた背景。$emp$emp\n"
     "@@message,つぎ。$emp$emp\n"},
    {"Zoomed",
     "@@back,./back/park.jpg\n@@message,まず背景。$emp$emp\n@@zoom,11,4\n"
     "@@message,寄った背景。$emp$emp\n@@message,つぎ。$emp$emp\n"},
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LoadedLook : public SlotScreens, public ::testing::WithParamInterface<LookCase> {};

// The frame's pixels in rows [0, rows) of the back buffer.
std::vector<uint32_t> topRows(int rows) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_TRUE(testReadFrame(pixels, w, h));
  pixels.resize(static_cast<size_t>(w) * rows);
  return pixels;
}

TEST_P(LoadedLook, MatchesTheSlotPicture) {
  startScript(GetParam().script);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() != "まず背景。" && runFlags().AwaitClick == 1; }));
  settleStage();
  testSetMouse(1270, 710);
  ASSERT_TRUE(saveFromToolbar(31));
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つぎ。"; }));
  stageRegisterImage(1, "./back/room.jpg");  // the stage changed before the load
  stageShowImage(1, 1, 0, 0, 0);
  settle();
  ASSERT_TRUE(loadFromToolbar(31));
  settleStage();
  testSetMouse(1270, 710);
  runFrames(3);
  // The frame as its damage drew it: the same pixels as the whole frame the thumbnail shows.
  const std::vector<uint32_t> loaded = topRows(400);

  // The thumbnail drawn alone over the whole back buffer.
  const ImageHandle thumb = gfxLoadImage("./save/save31.png", 0);
  ASSERT_GT(thumb, 0);
  gfxClearScreen();
  gfxDrawImageStretched(0, 0, 1280, 720, thumb, 0);
  gfxPresent();
  const std::vector<uint32_t> picture = topRows(400);
  size_t differing = 0;
  for (size_t i = 0; i < loaded.size(); ++i) differing += loaded[i] != picture[i];
  EXPECT_EQ(differing, 0u) << "of " << loaded.size() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, LoadedLook, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& i) {
                           return std::string(i.param.name);
                         });

// Placeholder names a save stores for "no picture" and "no music" load nothing and warn of
// nothing.
TEST_F(SlotScreens, PlaceholderNamesLoadNothing) {
  startScript(
      "@@back,./back/room.jpg\n@@bgm,./bgm/Daily.mp3\n@@bgm,NULL\n@@filter,past\n"
      "@@message,名前だけ。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  runFrames(200);  // the fade-out ends with the name of no music
  ASSERT_EQ(writeSave(9), 0);
  execSql("UPDATE t_save_detail SET EffectImage = 'black' WHERE id = 9");
  std::string warning;
  {
    StderrCapture err;
    ASSERT_EQ(restoreSave(9), 0);
    runFrames(2);
    execSql("UPDATE t_save_detail SET EffectImage = 'null', BGM = 'NULL' WHERE id = 9");
    ASSERT_EQ(restoreSave(9), 0);
    runFrames(2);
    warning = err.text();
  }
  EXPECT_EQ(warning.find("not loaded"), std::string::npos) << warning;
  EXPECT_EQ(soundView().BgmHandle, -1);
}

// ---------------------------------------------------------------------------------------------
// Saves the player must hear of
// ---------------------------------------------------------------------------------------------

// Another program holds "Description" (an exclusive transaction): the save waits up to a second,
// then gives up with a notice over the page and the slot as it was. A lock let go within that
// second lets the save through.
TEST_F(SlotScreens, ASaveWhileAnotherProgramHoldsTheFileSaysSo) {
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 1280, 720, "./save/kari.png", -1), 0);
  ASSERT_EQ(writeSave(14), 0);
  const DbSave old = rowsOf(14);
  const std::string oldPicture = readFile("./save/save14.png");
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "保存のあと。" && messageView().TextComplete; }));

  DbConnection* other = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(other, "BEGIN EXCLUSIVE"), kDbOk);
  EXPECT_EQ(writeSave(14), -1);
  EXPECT_EQ(std::string(noticeText()), "Not saved: another program is using the save file.");
  dbExec(other, "ROLLBACK");
  EXPECT_EQ(rowsOf(14).slot.line, old.slot.line);
  EXPECT_EQ(readFile("./save/save14.png"), oldPicture);

  ASSERT_EQ(dbExec(other, "BEGIN EXCLUSIVE"), kDbOk);
  std::thread letGo([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    dbExec(other, "ROLLBACK");
  });
  EXPECT_EQ(writeSave(14), 0) << "the save waited for the lock";
  letGo.join();
  dbClose(other);
  EXPECT_EQ(rowsOf(14).slot.line, 5);
}

// The save folder removed while the game runs is made again by the next save, which keeps its
// picture.
TEST_F(SlotScreens, ASaveMakesAMissingSaveFolder) {
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  fs::remove_all("save");
  ASSERT_TRUE(saveFromToolbar(3));
  EXPECT_TRUE(fs::is_directory("save"));
  EXPECT_TRUE(fs::exists("save/save3.png"));
  EXPECT_EQ(rowsOf(3).slot.line, 4);
}

// A screen picture that could not be written (a full disk) fails the save: the slot keeps its
// old rows and picture, and the page says so.
TEST_F(SlotScreens, AScreenPictureThatCouldNotBeWrittenFailsTheSave) {
  startScript(kSavedScript);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  settleStage();
  ASSERT_TRUE(saveFromToolbar(2));
  settle();
  const std::string oldPicture = readFile("./save/save2.png");
  const int oldLine = rowsOf(2).slot.line;
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "保存のあと。" && messageView().TextComplete; }));
  settle();
  // The picture's path taken by a folder: the write fails as on a full disk.
  fs::remove("save/kari.png");
  ASSERT_TRUE(fs::create_directory("save/kari.png"));
  std::vector<Step> steps;
  addClick(steps, 1550, 864);
  steps.push_back(waitFor([] { return currentScene() == Scene::Save; }));
  addSlotClick(steps, 2);
  std::string notice;
  steps.push_back(waitFor([&] {
    notice = noticeText();
    return !notice.empty();
  }));
  steps.push_back(unlatched());
  steps.push_back(press(kMouseRight));
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  steps.push_back(release());
  ASSERT_TRUE(runSteps(steps));
  EXPECT_EQ(notice, "Not saved: the screen picture could not be written.");
  EXPECT_EQ(rowsOf(2).slot.line, oldLine);
  EXPECT_EQ(readFile("./save/save2.png"), oldPicture);
  fs::remove("save/kari.png");
}

}  // namespace
