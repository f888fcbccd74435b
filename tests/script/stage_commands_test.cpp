// The staging commands as script lines: each case runs its lines through the interpreter and
// checks the stage, effect and sound state they leave and the diagnostic lines they print.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/run_flags.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/stage_test.h"

using namespace stage_test;

namespace {

// One row of a command table. The check runs after the lines and reads the live stage, sound and
// flag state through references, so it can be written before the state exists. The printed text is
// looked for anywhere in the output of the whole row, so it may be one line, several consecutive
// lines or just the start of one.
struct CommandCase {
  const char* label;
  std::vector<std::string> lines;  // script lines; "#N" runs N stage frames at that point
  std::function<void()> check;
  const char* printed;  // a line the commands print (UTF-8), or nullptr
};

// Fixture for the command tests. Each test builds a table of rows and hands it to runCases, which
// resets the stage, runs the lines through the interpreter and then judges the state and the
// output. Rows share nothing but the reset, so a row has to set up its own background, characters
// or music.
class Commands : public StageTest {
 protected:
  // Runs the lines in order ("#N" runs N stage frames instead) and returns what they printed
  // (UTF-8).
  static std::string run(const std::vector<std::string>& lines) { return runLines(lines); }
  static const StageState& st() { return stageView(); }
  // Each case from a fresh stage: its lines run, then its check and its printed line.
  void runCases(const std::vector<CommandCase>& cases, const std::function<void()>& fresh) {
    // The checks use EXPECT macros, so a failing row is reported under its label and the rows
    // after it still run.
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(c.label);
      // The reset has to come before the lines: counts, ring positions and filters left by the
      // previous row would otherwise shift the exact values the checks expect.
      fresh();
      std::string out = run(c.lines);
      c.check();
      // A row with nullptr leaves its output unchecked; it does not claim that the commands print
      // nothing.
      if (c.printed != nullptr) {
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
      }
    }
  }
};

// A fresh stage between cases: no slots, no registry, no effects, no sounds (a new game).
void freshStage() { stage_test::StageTest::freshGame(); }

// These are std::string and not const char* so that a row can join them to a literal with +. The
// background tests use the two ./back/ pictures, the character tests the two ./chara/ ones.
const std::string kRoom = "./back/room.png";
const std::string kStreet = "./back/street.png";
const std::string kA = "./chara/a.png";
const std::string kB = "./chara/b.png";

TEST_F(Commands, CharactersAndPictures) {
  // The reference is taken once, before any reset, and captured by each check. This works because
  // the reset changes the stage object in place, so the same reference shows each row's result.
  const StageState& s = st();
  std::vector<CommandCase> cases = {
      {"@@chara registers and fades in",
       {"@@chara,600,300,3,4," + kA},
       [&] {
         // The fields are x, y, id, slot and file. Id 3 picks the entry in GraphNodes, which holds
         // the loaded image; slot 4 picks the entry in GraphViews, which holds what is shown and
         // names its image through nodeId. Using different numbers for the two catches a mix-up.
         EXPECT_EQ(s.GraphNodes[3].nodeId, 3);
         EXPECT_EQ(s.GraphViews[4].slot, 4);
         EXPECT_EQ(s.GraphViews[4].nodeId, 3);
         EXPECT_EQ(s.GraphViews[4].x, 600);
         EXPECT_EQ(s.GraphViews[4].y, 300);
         EXPECT_EQ(s.GraphViews[4].mode, kViewFadeIn);
         EXPECT_EQ(s.StageCharaCount, 1);
       },
       u8"立ち絵: ./chara/a.png を座標(600,300)に表示するよ\n"},
      {"@@chara bstop stops the music and shows nothing",
       {"@@bgm,./bgm/a.wav", "@@chara,0,0,3,3,bstop"},
       [&] {
         // The word bstop stands in the file field, so no image is registered and slot 3 stays
         // empty, while the character count still goes from 0 to 1.
         EXPECT_EQ(soundView().BgmHandle, -1);
         EXPECT_STREQ(soundView().BgmName, "NULL");
         EXPECT_EQ(s.GraphViews[3].slot, 0);
         EXPECT_EQ(s.StageCharaCount, 1);
       },
       nullptr},
      {"@@charaload shows a registered image in another slot",
       {"@@chara,0,0,3,3," + kA, "@@charaload,3,6,100,200"},
       [&] {
         // The fields here are id, slot, x and y. Slot 6 shares the image of id 3 with slot 3
         // instead of loading the file again, and the count covers shown slots, hence 2.
         EXPECT_EQ(s.GraphViews[6].nodeId, 3);
         EXPECT_EQ(s.GraphViews[6].x, 100);
         EXPECT_EQ(s.GraphViews[6].mode, kViewFadeIn);
         EXPECT_EQ(s.StageCharaCount, 2);
       },
       nullptr},
      {"@@changeface with a new file",
       {"@@chara,640,20,3,3," + kA, "@@changeface,3,5," + kB},
       [&] {
         // The fields are old slot, new slot and file. An unregistered file gets the new slot's
         // number as its id, here 5, and the new view takes over the old one's position, 640 and
         // 20. The old view fades with a mode that also releases its image at the end.
         EXPECT_EQ(s.GraphViews[3].mode, kViewFadeOutRelease);
         EXPECT_EQ(s.GraphNodes[5].nodeId, 5);
         EXPECT_EQ(s.GraphViews[5].nodeId, 5);
         EXPECT_EQ(s.GraphViews[5].x, 640);
         EXPECT_EQ(s.GraphViews[5].y, 20);
         EXPECT_EQ(s.GraphViews[5].mode, kViewQuickFadeIn);
       },
       u8"未登録の画像だったみたいだね\n"},
      {"@@changeface with a registered file uses its entry",
       {"@@chara,640,20,3,3," + kA, "@@chara,0,0,7,7," + kB, "@@changeface,3,5," + kB},
       [&] {
         // The file is already registered under id 7, so slot 5 points to that entry and no second
         // entry is made under id 5. The position still comes from slot 3, not from slot 7.
         EXPECT_EQ(s.GraphViews[5].nodeId, 7);
         EXPECT_EQ(s.GraphNodes[5].nodeId, 0);
         EXPECT_EQ(s.GraphViews[5].x, 640);
       },
       u8"登録済みの画像だったみたいだね\n"},
      {"@@changeface registering the new face under the old id keeps it after the fade",
       {"@@chara,0,0,3,4," + kA, "@@changeface,4,3," + kB, "#30"},
       [&] {
         // Id 3 belongs to the old face until the change, then to the new one, while slot 4 is
         // still fading out. When that fade ends, its release must not take entry 3 away, or slot
         // 3 would be left with a dead image. Thirty frames are enough for both fades to finish.
         EXPECT_EQ(s.GraphViews[4].slot, 0);
         EXPECT_EQ(s.GraphViews[3].slot, 3);
         EXPECT_GT(s.GraphViews[3].image, 0);
         EXPECT_EQ(s.GraphViews[3].image, s.GraphNodes[3].image);
         EXPECT_EQ(s.GraphNodes[3].graphName, kB);
         EXPECT_EQ(s.GraphViews[3].bright, 255);
       },
       nullptr},
      {"@@changeface moving the shown picture to another slot keeps it after the fade",
       {"@@chara,0,0,3,4," + kA, "@@changeface,4,5," + kA, "#30"},
       [&] {
         // Both slots show id 3 during the fade. The end of slot 4's fade empties that slot but
         // must leave the image, because slot 5 still draws it.
         EXPECT_EQ(s.GraphViews[4].slot, 0);
         EXPECT_EQ(s.GraphViews[5].nodeId, 3);
         EXPECT_GT(s.GraphViews[5].image, 0);
         EXPECT_EQ(s.GraphViews[5].image, s.GraphNodes[3].image);
       },
       u8"登録済みの画像だったみたいだね\n"},
      {"@@changeface releases the old face once its fade ends",
       {"@@chara,0,0,3,4," + kA, "@@changeface,4,5," + kB, "#30"},
       [&] {
         // Here no other slot uses id 3, so the end of the fade frees the entry. The expected line
         // is printed during the thirty frames, not by the command itself.
         EXPECT_EQ(s.GraphNodes[3].nodeId, 0);
         EXPECT_EQ(s.GraphViews[4].slot, 0);
         EXPECT_EQ(s.GraphViews[5].image, s.GraphNodes[5].image);
         EXPECT_GT(s.GraphViews[5].image, 0);
       },
       u8"ID 3 のキャラ ./chara/a.png は控え室からも退場したよ\n"},
      {"@@changeface of an empty slot places at 0, 0",
       {"@@changeface,9,5," + kB},
       [&] {
         // Slot 9 has no view to take a position from, so the new face falls back to the origin
         // and is registered under its slot number as usual.
         EXPECT_EQ(s.GraphViews[5].x, 0);
         EXPECT_EQ(s.GraphViews[5].nodeId, 5);
       },
       nullptr},
      {"@@hide fades out and lowers the count",
       {"@@chara,0,0,3,3," + kA, "@@hide,3", "@@hide,8"},
       [&] {
         // The count goes 1, 0, -1, since @@hide,8 lowers it even though slot 8 is empty. No
         // frames run, so slot 3 is still in its fade, and entry 3 stays registered because hiding
         // does not release the image.
         EXPECT_EQ(s.GraphViews[3].mode, kViewFadeOut);
         EXPECT_EQ(s.GraphNodes[3].nodeId, 3);
         EXPECT_EQ(s.StageCharaCount, -1);
       },
       u8"ID 3 のキャラを退場させるね\n"},
      {"@@delchara releases the image at once",
       {"@@chara,0,0,3,3," + kA, "@@delchara,3"},
       [&] {
         // Unlike @@hide, this frees the entry without waiting for a frame. The view is left in
         // its fade-out mode with image 0, so nothing may assume that a fading view still has an
         // image.
         EXPECT_EQ(s.GraphNodes[3].nodeId, 0);
         EXPECT_EQ(s.GraphViews[3].image, 0);
         EXPECT_EQ(s.GraphViews[3].mode, kViewFadeOut);
         EXPECT_EQ(s.StageCharaCount, 0);
       },
       u8"ID 3 のキャラ ./chara/a.png は控え室からも退場したよ\n"},
      {"@@delchara on an empty slot prints its line and lowers the count",
       {"@@delchara,7"},
       [&] { EXPECT_EQ(s.StageCharaCount, -1); },
       u8"1行目　もしかすると7の完全削除に失敗しているかもしれない\n"},
      {"@@alldel asks for the next frame",
       {"@@alldel"},
       [&] { EXPECT_TRUE(s.AllDeleteRequest); },
       u8"キャラを全員退場させるね\n"},
      {"@@move slides an occupied slot",
       {"@@chara,900,0,3,3," + kA, "@@move,3"},
       [&] { EXPECT_EQ(s.GraphViews[3].mode, kViewSlide); },
       u8"見つけた！\n"},
      {"@@fall drops the slot and waits for a click",
       {"@@chara,900,0,3,3," + kA, "@@fall,3"},
       [&] {
         // The command itself sets the wait for a click; no frame has to run first.
         EXPECT_EQ(s.GraphViews[3].mode, kViewFall);
         EXPECT_EQ(runFlags().AwaitClick, 1);
       },
       u8"3 が落下するみたいだね。大丈夫かな...？\n"},
      {"@@fall without a slot",
       {"@@fall"},
       [&] { EXPECT_EQ(runFlags().AwaitClick, 0); },
       u8"落下指定が失敗したみたいだね\n"},
  };
  // The failure line of @@delchara contains the script line's number, counted from 1 (1行目).
  // Starting from index 0 makes that number predictable, so this table needs its own reset that
  // also goes back to the first line.
  goToLine(0);
  auto fresh = [] {
    freshStage();
    goToLine(0);
  };
  runCases(cases, fresh);
}

// Each line has exactly one number outside 1 to 20 and is valid otherwise, so a missing check on
// any single field shows up. For example @@chara,0,0,21,3 tests the id, and @@chara,0,0,3,0 tests
// the slot.
TEST_F(Commands, SlotsAndIdsOutsideOneToTwentyAreIgnored) {
  const std::vector<std::string> lines = {
      "@@chara,0,0,21,3," + kA,
      "@@chara,0,0,3,0," + kA,
      "@@charaload,0,3,0,0",
      "@@charaload,3,25,0,0",
      "@@changeface,21,5," + kA,
      "@@changeface,3,0," + kA,
      "@@hide,21",
      "@@delchara,-1",
      "@@move,99",
      "@@fall,21",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    freshStage();
    std::string out = run({line});
    // The searched text starts after the number, so the same check fits all the refused values.
    EXPECT_NE(out.find(u8"は範囲外だから無視するね\n"), std::string::npos) << out;
    EXPECT_EQ(st().StageCharaCount, 0);
    // Entry 0 is not a usable slot, so the loop starts at 1. It also catches half-done work:
    // @@chara,0,0,3,0 has a valid id 3, which must not stay registered when the slot is refused.
    for (int i = 1; i <= 20; ++i) {
      EXPECT_EQ(st().GraphNodes[i].nodeId, 0);
      EXPECT_EQ(st().GraphViews[i].slot, 0);
    }
    // A successful @@fall sets this flag to 1. If the refused @@fall,21 set it too, the script
    // would wait for a fall that never started.
    EXPECT_EQ(runFlags().AwaitClick, 0);
  }
}

TEST_F(Commands, Background) {
  const StageState& s = st();
  std::vector<CommandCase> cases = {
      {"@@back fades the picture in as the background",
       {"@@back," + kRoom},
       [&] {
         // The background lives in the same two arrays as the characters, under id 1 and slot 1.
         // Commands that work on slots can therefore reach it.
         EXPECT_EQ(s.GraphNodes[1].nodeId, 1);
         EXPECT_EQ(s.GraphViews[1].mode, kViewFadeIn);
         EXPECT_EQ(s.GraphViews[1].x, 0);
       },
       nullptr},
      {"@@back with no fields while characters are on stage",
       {"@@back," + kRoom, "@@chara,0,0,3,3," + kA, "@@chara,0,0,4,4," + kB, "@@back"},
       [&] {
         // All slots empty at once, slot 1 included, with no fade frames needed. The printed
         // number is the count before the clearing: it says two, so the background is not counted
         // as a character.
         for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.GraphViews[i].slot, 0);
         EXPECT_EQ(s.StageCharaCount, 0);
       },
       u8"2人･･････誰かいるみたいだね、退場してもらおうか\n背景黒くしていいんだよね？\n"},
      {"past",
       {"@@back," + kRoom + ",past"},
       [&] {
         // The filter is kept as a flag as well as in EffectMode, because there is one effect mode
         // but both filters can be on together.
         EXPECT_TRUE(s.PastFilter);
         EXPECT_EQ(s.EffectMode, kEffectPast);
       },
       nullptr},
      {"past then now",
       {"@@back," + kRoom + ",past", "@@back," + kStreet + ",now"},
       [&] {
         EXPECT_FALSE(s.PastFilter);
         EXPECT_EQ(s.EffectMode, kEffectNone);
         EXPECT_STREQ(s.GraphNodes[1].graphName, kStreet.c_str());
       },
       nullptr},
      {"blue keeps another effect's mode",
       {"@@run", "@@back," + kRoom + ",blue"},
       [&] {
         // EffectMode holds a single effect, and the dash lines already have it. The blue filter
         // is therefore recorded in its flag alone, and the mode stays with the effect that is
         // running.
         EXPECT_TRUE(s.BlueFilter);
         EXPECT_EQ(s.EffectMode, kEffectDash);
       },
       nullptr},
      {"blue alone",
       {"@@back," + kRoom + ",blue"},
       [&] { EXPECT_EQ(s.EffectMode, kEffectBlue); },
       nullptr},
      {"pout shows the background out of focus",
       {"@@back," + kRoom + ",pout"},
       [&] { EXPECT_EQ(s.GraphViews[1].mode, kViewOutOfFocus); },
       nullptr},
      {"the last option field decides",
       {"@@back," + kRoom + ",pout,past"},
       [&] {
         // The two options act on different state, so both are visible afterwards: pout sets the
         // view's mode, past sets the filter flag.
         EXPECT_TRUE(s.PastFilter);
         EXPECT_EQ(s.GraphViews[1].mode, kViewOutOfFocus);
       },
       nullptr},
      {"black fades the background out",
       {"@@back," + kRoom, "@@back,null"},
       [&] {
         // The saved background name is cleared along with the fade, while the view itself remains
         // until the fade has run.
         EXPECT_EQ(s.GraphViews[1].mode, kViewFadeOut);
         EXPECT_STREQ(scriptState().SavedBackground, "");
       },
       u8"背景黒くしていいんだよね？\n"},
      {"黒 is black too",
       {"@@back," + kRoom, "@@back,黒"},
       [&] { EXPECT_EQ(s.GraphViews[1].mode, kViewFadeOut); },
       nullptr},
      {"bstop stops the playing music",
       {"@@bgm,./bgm/a.wav", "@@back," + kRoom + ",bstop"},
       [&] {
         // The handle is gone immediately, without the fade that @@bgm,NULL starts. The text NULL
         // in BgmName is how the sound state writes that no music is set.
         EXPECT_EQ(soundView().BgmHandle, -1);
         EXPECT_STREQ(soundView().BgmName, "NULL");
       },
       nullptr},
      {"pout then bstop stops it as well",
       {"@@bgm,./bgm/a.wav", "@@back," + kRoom + ",pout,bstop"},
       [&] { EXPECT_EQ(soundView().BgmHandle, -1); },
       nullptr},
      {"a running attack picture ends",
       {"@@attack,./back/attack.png,3,10", "@@back," + kRoom},
       [&] {
         // Changing the background also drops the attack picture: its handle goes to -1 and its
         // name is emptied, although the attack has run none of its frames.
         EXPECT_EQ(s.BackTransition, kAttackOff);
         EXPECT_EQ(s.AttackImage, -1);
         EXPECT_STREQ(s.AttackName, "");
         EXPECT_GT(s.AttackCover, 0);
       },
       nullptr},
      {"a background path that does not fit is refused",
       {"@@back,./back/" + std::string(200, 'r') + ".png"},
       [&] {
         // The path is 7 + 200 + 4 = 211 bytes, over the limit of 199. It is refused before
         // anything is registered, so a name is never cut short to fit.
         EXPECT_EQ(s.GraphNodes[1].nodeId, 0);
         EXPECT_EQ(s.GraphViews[1].slot, 0);
       },
       u8"ファイル名が長すぎて読み込めないよ(199 バイトまで)"},
  };
  runCases(cases, freshStage);
}

TEST_F(Commands, TheBackgroundReleasesARingEffectStillPlaying) {
  // With SeNext 1 the background releases ring position 0; with SeNext 2 or more position 9.
  struct Case {
    int loaded;    // effects loaded before the background (one second long: still playing)
    int released;  // the ring position the background releases
  };
  // In the second row the position to release is 9, which was never filled, so both effects play
  // on; -1 matches no position in the loop below. In the third row position 9 holds the tenth
  // effect and is the one that goes.
  const Case cases[] = {{1, 0}, {2, -1}, {10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    freshStage();
    for (int i = 0; i < c.loaded; ++i) run({"@@seload,./bgm/a.wav"});
    // After ten loads SeNext reads 10, not 0, so code that indexes the ring with it has to allow
    // for that value.
    ASSERT_EQ(soundView().SeNext, c.loaded);
    run({"@@back," + kRoom});
    for (int n = 0; n < c.loaded; ++n) {
      if (n == c.released) {
        EXPECT_EQ(soundView().SeSlots[n], -1) << n;
      } else {
        EXPECT_GT(soundView().SeSlots[n], 0) << n;
      }
    }
  }
}

TEST_F(Commands, BackgroundEffects) {
  const StageState& s = st();
  // The effects of this table work on the view in slot 1, so a background has to be set before the
  // command under test.
  auto withBack = [](const std::string& line) {
    return std::vector<std::string>{"@@back," + kRoom, line};
  };
  std::vector<CommandCase> cases = {
      {"@@quake,s", withBack("@@quake,s"),
       [&] {
         // The field picks the strength: s gives a limit of 2, while l or no field gives 6.
         EXPECT_EQ(s.QuakeLimit, 2);
         EXPECT_EQ(s.GraphViews[1].mode, kViewQuake);
       },
       u8"揺れは小さくて大丈夫？\n"},
      {"@@quake,l", withBack("@@quake,l"), [&] { EXPECT_EQ(s.QuakeLimit, 6); },
       u8"揺れは大きくてもいいのかな･･･？\n"},
      {"@@quake", withBack("@@quake"), [&] { EXPECT_EQ(s.QuakeLimit, 6); },
       u8"指定されてないみたいだけど大丈夫？\n"},
      {"@@pintout", withBack("@@pintout"),
       [&] { EXPECT_EQ(s.GraphViews[1].mode, kViewOutOfFocus); }, nullptr},
      {"@@zoom,11,2", withBack("@@zoom,11,2"),
       [&] {
         // The fields are the kind and z; with kind 11, z becomes the divisor.
         EXPECT_EQ(s.ZoomDivisor, 2);
         EXPECT_EQ(s.GraphViews[1].mode, kViewZoom);
       },
       nullptr},
      {"@@zoom of another kind ends the zoom",
       {"@@back," + kRoom, "@@zoom,11,3", "@@zoom,0"},
       [&] {
         // Kind 0 is not a zoom kind, so the divisor returns to 1 and the view goes idle.
         EXPECT_EQ(s.ZoomDivisor, 1);
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
       },
       nullptr},
      {"@@zoom with z 0 is refused",
       {"@@back," + kRoom, "@@zoom,11,0"},
       [&] {
         // The refusal leaves the view as @@back set it, still fading in, so a bad number does not
         // cut off a running fade.
         EXPECT_EQ(s.ZoomDivisor, 1);
         EXPECT_EQ(s.GraphViews[1].mode, kViewFadeIn);
       },
       u8"ズームの倍率 0 はおかしいから無視するね\n"},
      {"@@zoom with a negative z is refused",
       {"@@back," + kRoom, "@@zoom,11,-4"},
       [&] { EXPECT_EQ(s.ZoomDivisor, 1); },
       nullptr},
      {"@@blink,2,60,true", withBack("@@blink,2,60,true"),
       [&] {
         EXPECT_EQ(s.BlinkSpeed, 180.0);  // (540 / 60) x 100 / 5
         EXPECT_EQ(s.BlinkCount, 2);
         EXPECT_EQ(s.GraphViews[1].mode, kViewBlink);
         // The background had only begun to fade in, as no frame has run. The blink replaces that
         // mode, so it has to set full brightness itself or the picture would stay dark.
         EXPECT_EQ(s.GraphViews[1].bright, 255);
         EXPECT_TRUE(runFlags().StageHold);
       },
       nullptr},
      {"@@blink without wait does not hold", withBack("@@blink,1,60"),
       [&] { EXPECT_FALSE(runFlags().StageHold); }, nullptr},
      {"@@blink with 0 frames is refused", withBack("@@blink,1,0,true"),
       [&] {
         // The speed is 540 divided by the frame count, so a count of 0 has to be refused before
         // that division. The hold asked for by true must not be taken either.
         EXPECT_EQ(s.GraphViews[1].mode, kViewFadeIn);
         EXPECT_FALSE(runFlags().StageHold);
       },
       u8"瞬きのフレーム数 0 はおかしいから無視するね\n"},
      {"@@blink beyond 540 frames uses the slowest moving speed", withBack("@@blink,0,1000,true"),
       [&] { EXPECT_EQ(s.BlinkSpeed, 20.0); }, nullptr},
      {"a small quake ends without ending the blood's hold",
       {"@@back," + kRoom, "@@quake,s", "@@blood", "#20"},
       [&] {
         // StageHold is one flag shared by several effects. The quake did not take it, so its end
         // after fewer than twenty frames must leave it to the blood effect, which is still
         // running.
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
         EXPECT_EQ(s.EffectMode, kEffectBlood);
         EXPECT_TRUE(runFlags().StageHold);
       },
       nullptr},
      {"a large quake ends without releasing the clock wipe",
       {"@@back," + kRoom, "@@quake,l", "@@timePassed", "#40"},
       [&] {
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
         EXPECT_TRUE(s.TimePassedActive);
         EXPECT_TRUE(runFlags().StageHold);
       },
       nullptr},
      {"a blink without wait ends without releasing the blood's hold",
       {"@@back," + kRoom, "@@blink,0,60", "@@blood", "#15"},
       [&] {
         // At 180 rows a frame the lids close in 540 / 180 = 3 frames, and a count of 0 ends the
         // blink there. Fifteen frames are thus well past its end, and the hold still set belongs
         // to the blood.
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
         EXPECT_EQ(s.EffectMode, kEffectBlood);
         EXPECT_TRUE(runFlags().StageHold);
       },
       nullptr},
      {"the quake after a fall releases the fall's hold",
       {"@@back," + kRoom, "@@chara,600,100,3,3," + kA, "@@fall,3", "#120"},
       [&] {
         // The fall hands its hold on to the quake that follows it, and QuakeHoldsScript marks
         // that this quake has to release it. The 120 frames cover both the fall and the quake.
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
         EXPECT_FALSE(s.QuakeHoldsScript);
         EXPECT_FALSE(runFlags().StageHold);
       },
       nullptr},
      {"a new blink starts with the lids open",
       {"@@back," + kRoom, "@@blink,0,540", "#5", "@@blink,0,540"},
       [&] {
         // A 540-frame blink moves 20 rows a frame, so after 5 frames the lids are about 100 rows
         // in. The second command must not continue from there.
         EXPECT_EQ(s.BlinkLid, 0);
         EXPECT_EQ(s.GraphViews[1].mode, kViewBlink);
       },
       nullptr},
      {"a quake that @@zoom replaces puts the background back at its home",
       {"@@back," + kRoom, "@@quake,l", "#3", "@@zoom,11,2"},
       [&] {
         // After three frames the quake is still running and may have shifted the picture. Its
         // normal ending will not run once the mode changes, so the command that replaces it has
         // to restore x and clear the count.
         EXPECT_EQ(s.GraphViews[1].mode, kViewZoom);
         EXPECT_EQ(s.GraphViews[1].x, 0);
         EXPECT_EQ(s.QuakeCount, 0);
       },
       nullptr},
      {"a quake that @@blink replaces puts the background back at its home",
       {"@@back," + kRoom, "@@quake,l", "#3", "@@blink,1,60"},
       [&] {
         EXPECT_EQ(s.GraphViews[1].mode, kViewBlink);
         EXPECT_EQ(s.GraphViews[1].x, 0);
       },
       nullptr},
      {"a quake that @@pintout replaces puts the background back at its home",
       {"@@back," + kRoom, "@@quake,l", "#3", "@@pintout"},
       [&] { EXPECT_EQ(s.GraphViews[1].x, 0); },
       nullptr},
      {"@@blink without a background holds nothing",
       {"@@blink,1,60,true"},
       [&] {
         // With no view in slot 1 no blink would ever run to release the hold, and the script
         // would stay stopped.
         EXPECT_FALSE(runFlags().StageHold);
         EXPECT_EQ(s.GraphViews[1].slot, 0);
       },
       nullptr},
  };
  runCases(cases, freshStage);
}

// Numbers a script may give beyond what the stage can take: positions, durations and the counts
// and waits of holds are pinned with the out-of-range line, so nothing downstream overflows and
// no hold outlasts ten minutes.
TEST_F(Commands, NumbersBeyondTheStagesRangesArePinnedWithTheirLine) {
  // Numbers are first brought into the range of int and then into the range of the command:
  // 99999999999 is reported as 2147483647 and ends up as 600000. Most rows also check the printed
  // line, which names the command, the number read and the number used.
  const StageState& s = st();
  std::vector<CommandCase> cases = {
      {"@@chara at the largest position",
       {"@@chara,2147483647,2147483647,3,3," + kA, "#2"},
       [&] {
         // Two frames run after the command, so the pinned position also passes through the
         // per-frame code, where sums with the largest int would overflow.
         EXPECT_EQ(s.GraphViews[3].x, kStagePositionLimit);
         EXPECT_EQ(s.GraphViews[3].y, kStagePositionLimit);
       },
       u8"@@chara: 2147483647 は範囲外だから7680にするね\n"},
      {"@@charaload of the background at the largest x",
       {"@@back," + kRoom, "@@charaload,1,1,2147483647,0", "#2"},
       [&] { EXPECT_EQ(s.GraphViews[1].x, kStagePositionLimit); },
       u8"@@charaload: 2147483647 は範囲外だから7680にするね\n"},
      {"@@charaload at the smallest x, then a quake",
       {"@@back," + kRoom, "@@charaload,1,1,-2147483648,0", "@@quake,s", "#40"},
       [&] {
         // The quake puts the background back to the x it was given, which is -7680 here, not to
         // 0.
         EXPECT_EQ(s.GraphViews[1].x, -kStagePositionLimit);
         EXPECT_EQ(s.GraphViews[1].mode, kViewIdle);
       },
       u8"@@charaload: -2147483648 は範囲外だから-7680にするね\n"},
      {"a position inside the range is kept",
       {"@@chara,-7680,7680,3,3," + kA},
       [&] {
         // The limits themselves are allowed and are stored unchanged.
         EXPECT_EQ(s.GraphViews[3].x, -7680);
         EXPECT_EQ(s.GraphViews[3].y, 7680);
       },
       nullptr},
      {"@@blink with the largest count blinks for ten minutes at most",
       {"@@back," + kRoom, "@@blink,2147483647,60,true"},
       [&] {
         // 180 lid rows a frame: a turn every 3 frames of 5 ms, 40000 turns in ten minutes.
         EXPECT_EQ(s.BlinkCount, 40000);
         EXPECT_TRUE(runFlags().StageHold);
       },
       u8"@@blink: 2147483647 は範囲外だから40000にするね\n"},
      {"@@shoot with a wait of days waits ten minutes",
       {"@@shoot,3,1000000000"},
       [&] {
         // Waits are stored from the highest index down, so with a count of 3 the first wait lands
         // in entry 2. The waits that were not given are 0. The unit is a millisecond, which makes
         // 600000 ten minutes.
         EXPECT_EQ(s.ShootTimes[2], 600000);
         EXPECT_EQ(s.ShootTimes[1], 0);
       },
       u8"@@shoot: 1000000000 は範囲外だから600000にするね\n"},
      {"@@shoot with a wait beyond int",
       {"@@shoot,1,99999999999"},
       [&] { EXPECT_EQ(s.ShootTimes[0], 600000); },
       u8"@@shoot: 2147483647 は範囲外だから600000にするね\n"},
      {"@@shoot with waits of ten minutes keeps them",
       {"@@shoot,2,600000$1"},
       [&] {
         EXPECT_EQ(s.ShootTimes[1], 600000);
         EXPECT_EQ(s.ShootTimes[0], 1);
       },
       nullptr},
  };
  runCases(cases, freshStage);
}

TEST_F(Commands, ASlowBlinkEndsAndReleasesItsHold) {
  freshStage();
  // 540 / 1000 would give a speed of 0 as a whole number, and the lids would never move. The
  // smallest step of 1 is used instead, which gives 1 x 100 / 5 = 20 rows a frame.
  run({"@@back," + kRoom, "@@blink,0,1000,true"});
  ASSERT_TRUE(runFlags().StageHold);
  // 20 rows a frame: 27 frames to close; the count 0 ends the blink at the first turn.
  int n = 0;
  // The limit of 100 frames keeps a blink that never ends from hanging the test; it then fails on
  // the frame count below.
  while (n < 100 && slot(1).mode == kViewBlink) {
    frame();
    ++n;
  }
  EXPECT_EQ(n, 27);
  EXPECT_FALSE(runFlags().StageHold);
}

TEST_F(Commands, Filters) {
  const StageState& s = st();
  struct Case {
    // The modes are plain numbers here: 0 is no effect, 1 the past filter, 6 the dash lines and 8
    // the blue filter. The before fields describe the state to build, the others the state
    // expected after the line.
    const char* line;
    int modeBefore;
    bool pastBefore, blueBefore;
    int mode;
    bool past, blue;
    const char* printed;
  };
  // Turning a filter off resets the mode only where that filter owned it: UnBlue takes 8 to 0 but
  // leaves 6. The normal row clears the past filter and keeps the blue flag, and the unknown word
  // sepia changes nothing.
  const Case cases[] = {
      {"@@filter", 6, false, false, 6, false, false, u8"フィルター指定間違っていないかな？\n"},
      {"@@filter,past", 0, false, false, 1, true, false, u8"振り返ってみよう\n"},
      {"@@filter,blue", 0, false, false, 8, false, true, u8"鬱だ、シズメヨウ\n"},
      {"@@filter,UnBlue", 8, false, true, 0, false, false, u8"もう欝々とした雰囲気はごめんだね\n"},
      {"@@filter,UnBlue", 6, false, false, 6, false, false, u8"もう欝々とした雰囲気はごめんだね\n"},
      {"@@filter,normal", 1, true, true, 0, false, true, u8"現在かな\n"},
      {"@@filter,sepia", 6, true, false, 6, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    freshStage();
    // The filters and the effect mode before, as the commands leave them.
    if (c.blueBefore) blueFilterOn(false);
    // The order matters, because a later step can take over the mode. With both filters on, past
    // has to come after blue for mode 1, and the dash lines come last so that mode 6 wins over
    // past.
    if (c.pastBefore) pastFilterOn();
    if (c.modeBefore == kEffectDash) dashLinesOn();
    // These ASSERTs make sure the starting state was really reached; without them a row could pass
    // although its line changed nothing.
    ASSERT_EQ(s.EffectMode, c.modeBefore);
    ASSERT_EQ(s.PastFilter, c.pastBefore);
    ASSERT_EQ(s.BlueFilter, c.blueBefore);
    std::string out = run({c.line});
    EXPECT_EQ(s.EffectMode, c.mode);
    EXPECT_EQ(s.PastFilter, c.past);
    EXPECT_EQ(s.BlueFilter, c.blue);
    if (c.printed != nullptr) {
      EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    }
  }
}

TEST_F(Commands, ScreenEffects) {
  const StageState& s = st();
  std::vector<CommandCase> cases = {
      {"@@attack starts the picture",
       {"@@attack,./back/attack.png,3,10"},
       [&] {
         // The fields are picture, transition, duration and an optional sound. Durations count
         // tenths of a second and a frame lasts 5 ms, so 10 becomes 200 frames.
         EXPECT_EQ(s.BackTransition, kAttackSlideRight);
         EXPECT_EQ(s.AttackFrames, 200.0);  // 10 x 100 / 5
         EXPECT_GT(s.AttackImage, 0);
         EXPECT_STREQ(s.AttackName, "./back/attack.png");
       },
       u8"攻撃エフェクト上手くいくかな？\n"},
      {"@@attack with its sound",
       {"@@attack,./back/attack.png,2,10,./se/a.wav"},
       [&] {
         // The attack's sound uses the same ring as @@seload, so it takes position 0 and moves
         // SeNext on.
         EXPECT_GT(soundView().SeSlots[0], 0);
         EXPECT_EQ(soundView().SeNext, 1);
       },
       u8"se ./se/a.wav を再生してみるよ\n"},
      {"@@attack with transition 0 is refused",
       {"@@attack,./back/attack.png,0,10"},
       [&] {
         EXPECT_EQ(s.BackTransition, 1);
         EXPECT_EQ(s.AttackImage, -1);
       },
       u8"@@attack: 0 は範囲外だから無視するね\n"},
      {"@@attack with transition 6 is refused",
       {"@@attack,./back/attack.png,6,10,./se/a.wav"},
       [&] {
         // The transition is checked before anything is loaded, so the refused command leaves no
         // sound in the ring either.
         EXPECT_EQ(s.BackTransition, 1);
         EXPECT_EQ(soundView().SeSlots[0], -1);
       },
       u8"@@attack: 6 は範囲外だから無視するね\n"},
      {"@@attack with a negative transition is refused",
       {"@@attack,./back/attack.png,-2,10"},
       [&] { EXPECT_EQ(s.BackTransition, 1); },
       u8"@@attack: -2 は範囲外だから無視するね\n"},
      {"@@attack with the longest duration slides for ten minutes",
       {"@@attack,./back/attack.png,5,2147483647"},
       [&] {
         // Transition 5 is the highest one accepted. The duration is pinned to 6000 tenths of a
         // second, which is 120000 frames of 5 ms.
         EXPECT_EQ(s.BackTransition, 5);
         EXPECT_EQ(s.AttackFrames, 6000.0 * 100 / 5);
       },
       u8"@@attack: 2147483647 は範囲外だから6000にするね\n"},
      {"@@filter,normal during a clock wipe leaves the wipe running to its end",
       {"@@back," + kRoom, "@@timePassed," + kStreet, "@@filter,normal", "#205"},
       [&] {
         // The end of the wipe is what swaps in the new background and releases the hold. If the
         // filter command cut it off, neither would happen.
         EXPECT_FALSE(s.TimePassedActive);
         EXPECT_FALSE(runFlags().StageHold);
         EXPECT_EQ(s.GraphNodes[1].graphName, kStreet);
       },
       nullptr},
      {"@@attack with duration 0 takes one frame",
       {"@@attack,./back/attack.png,2,0"},
       [&] { EXPECT_EQ(s.AttackFrames, 1.0); },
       nullptr},
      {"@@attack with a negative duration takes one frame",
       {"@@attack,./back/attack.png,4,-3"},
       [&] { EXPECT_EQ(s.AttackFrames, 1.0); },
       nullptr},
      {"@@attack without a picture resets",
       {"@@attack,./back/attack.png,3,10", "@@attack"},
       [&] {
         // The reset empties the name, which differs from a fresh stage, where it reads black.
         EXPECT_EQ(s.BackTransition, kAttackOff);
         EXPECT_EQ(s.AttackImage, -1);
         EXPECT_STREQ(s.AttackName, "");
       },
       nullptr},
      {"@@attack with a name longer than AttackName is refused",
       {"@@attack,./back/" + std::string(45, 'a') + ".png,3,10"},
       [&] {
         // The path is 7 + 45 + 4 = 56 bytes, over the 51 that fit. The name keeps the value of a
         // fresh stage, which shows that nothing was written to it.
         EXPECT_EQ(s.AttackImage, -1);
         EXPECT_STREQ(s.AttackName, "black");
       },
       u8"ファイル名が長すぎて読み込めないよ(51 バイトまで)"},
      {"@@blood",
       {"@@blood"},
       [&] {
         EXPECT_EQ(s.EffectMode, kEffectBlood);
         EXPECT_EQ(s.BloodAlpha, 255);
         EXPECT_EQ(s.FlashStep, 10);
         EXPECT_TRUE(runFlags().StageHold);
       },
       u8"あはは、綺麗だね\n"},
      {"@@shoot stores the waits so they run in the order written",
       {"@@shoot,3,500$300$200,./se/shot.wav"},
       [&] {
         // The waits are used from the highest index down to 0, so the first one written goes to
         // entry 2. The printed lines number them as written, from 0, which is the opposite of the
         // storage order.
         EXPECT_EQ(s.ShootCount, 3);
         EXPECT_EQ(s.ShootTimes[2], 500);
         EXPECT_EQ(s.ShootTimes[1], 300);
         EXPECT_EQ(s.ShootTimes[0], 200);
         EXPECT_GT(s.ShootSound, 0);
         EXPECT_EQ(s.EffectMode, kEffectShoot);
         EXPECT_TRUE(runFlags().StageHold);
       },
       "StopTemer 0 = 500\nStopTemer 1 = 300\nStopTemer 2 = 200\n"},
      {"@@shoot count above 10 is clamped",
       {"@@shoot,12,1$2$3$4$5$6$7$8$9$10$11$12"},
       [&] {
         // The count is cut to the ten entries there are, and the waits 11 and 12 are dropped. The
         // first wait goes to entry 9 and the tenth to entry 0.
         EXPECT_EQ(s.ShootCount, 10);
         EXPECT_EQ(s.ShootTimes[9], 1);
         EXPECT_EQ(s.ShootTimes[0], 10);
         EXPECT_EQ(s.ShootSound, -1);
       },
       nullptr},
      {"@@shoot with a negative count flashes once",
       {"@@shoot,-2,100"},
       [&] { EXPECT_EQ(s.ShootCount, 0); },
       nullptr},
      {"@@timePassed without a picture",
       {"@@timePassed"},
       [&] {
         // The text null in NextBackground means that the wipe has no new picture to bring in; it
         // still takes the effect mode, the hold and its own drawing surface.
         EXPECT_TRUE(s.TimePassedActive);
         EXPECT_STREQ(s.NextBackground, "null");
         EXPECT_EQ(s.EffectMode, kEffectTimePassed);
         EXPECT_TRUE(runFlags().StageHold);
         EXPECT_GT(s.WipeSurface, 0);
       },
       u8"時間経過エフェクトをやってみよう\n"},
      {"@@timePassed with a picture",
       {"@@timePassed," + kStreet},
       [&] { EXPECT_STREQ(s.NextBackground, kStreet.c_str()); },
       nullptr},
      {"@@timePassed with a picture that does not fit keeps the background",
       {"@@timePassed,./" + std::string(220, 'p')},
       [&] {
         // At 2 + 220 = 222 bytes the path is over the limit of 199, so the command goes on as if
         // no picture had been given instead of being refused altogether.
         EXPECT_STREQ(s.NextBackground, "null");
         EXPECT_TRUE(s.TimePassedActive);
       },
       u8"ファイル名が長すぎて読み込めないよ(199 バイトまで)"},
      {"@@run starts the lines",
       {"@@run"},
       [&] {
         EXPECT_TRUE(s.DashLines);
         EXPECT_EQ(s.EffectMode, kEffectDash);
         EXPECT_EQ(s.DashFrame, 0);
         EXPECT_GT(s.DashImages[0], 0);
         EXPECT_GT(s.DashImages[1], 0);
       },
       nullptr},
      {"@@run,x stops them",
       {"@@run", "@@run,off"},
       [&] {
         EXPECT_FALSE(s.DashLines);
         EXPECT_EQ(s.EffectMode, kEffectNone);
#ifndef LANTERNFALL_DEV_BUILD
         EXPECT_EQ(s.DashImages[0], -1);
#endif
       },
       nullptr},
  };
  runCases(cases, freshStage);
}

TEST_F(Commands, Sound) {
  const SoundState& snd = soundView();
  std::vector<CommandCase> cases = {
      {"@@seload loads and plays the next ring position",
       {"@@seload,./se/a.wav"},
       [&] {
         EXPECT_GT(snd.SeSlots[0], 0);
         EXPECT_EQ(snd.SeNext, 1);
         EXPECT_EQ(sndIsPlaying(snd.SeSlots[0]), 1);
       },
       u8"se ./se/a.wav を再生してみるよ\n"},
      {"@@seplay outside 0..9 is ignored",
       {"@@seplay,10", "@@seplay,-1"},
       [] {},
       u8"@@seplay: 10 は範囲外だから無視するね\n"},
      {"@@sestop releases every effect",
       {"@@seload,./se/a.wav", "@@seload,./se/a.wav", "@@sestop"},
       [&] {
         // The loop covers the whole ring, so it also confirms that positions never loaded read
         // -1.
         for (SoundHandle h : snd.SeSlots) EXPECT_EQ(h, -1);
       },
       nullptr},
      {"@@bgm plays a looping track",
       {"@@bgm,./bgm/a.wav"},
       [&] {
         EXPECT_GT(snd.BgmHandle, 0);
         EXPECT_STREQ(snd.BgmName, "./bgm/a.wav");
         EXPECT_EQ(sndIsPlaying(snd.BgmHandle), 1);
       },
       u8"./bgm/a.wav をBGMとして流すよ、音量に気をつけてね\n"},
      {"@@bgm,NULL starts the fade",
       {"@@bgm,./bgm/a.wav", "@@bgm,NULL"},
       [&] {
         // The handle stays valid while the track fades, but the name already reads NULL. The name
         // alone therefore does not tell whether music can still be heard.
         EXPECT_TRUE(snd.BgmFading);
         EXPECT_STREQ(snd.BgmName, "NULL");
         EXPECT_GT(snd.BgmHandle, 0);
       },
       u8"BGMを止めるね\n"},
      {"@@bgm with a name longer than BgmName is refused",
       {"@@bgm,./bgm/a.wav", "@@bgm,./bgm/" + std::string(130, 'm') + ".mp3"},
       [&] {
         // The name is 6 + 130 + 4 = 140 bytes, over the 124 that fit. The new track is refused,
         // yet the one that was playing is stopped all the same.
         EXPECT_EQ(snd.BgmHandle, -1);
         EXPECT_STREQ(snd.BgmName, "NULL");
       },
       u8"ファイル名が長すぎて読み込めないよ(124 バイトまで)"},
  };
  runCases(cases, freshStage);
}

// Effects are loaded even while skipping so that ring positions stay the same as in normal play. A
// later @@seplay,0 then finds the effect it expects. During the skip itself both commands stay
// silent.
TEST_F(Commands, SkipModeLoadsEffectsWithoutPlayingThemAndSeplayPlaysThemLater) {
  freshStage();
  setSkipMode(true);
  std::string out = run({"@@seload,./se/a.wav", "@@seplay,0"});
  EXPECT_GT(soundView().SeSlots[0], 0);
  EXPECT_EQ(sndIsPlaying(soundView().SeSlots[0]), 0);
  EXPECT_NE(out.find(u8"スキップ中だからse ./se/a.wavはスルーしたよ\n"), std::string::npos);
  setSkipMode(false);
  run({"@@seplay,0"});
  EXPECT_EQ(sndIsPlaying(soundView().SeSlots[0]), 1);
}

TEST_F(Commands, ChViewSetsTheWindowVariantOrAlternatesTheFirstTwo) {
  // The field counts from 1 and the index from 0, so @@chView,3 gives 2. Values outside 1 to 4
  // leave the view alone. Without a field, an even index goes to 1 and an odd one to 0, which also
  // brings views 2 and 3 back to the first two.
  struct Case {
    int before;
    const char* line;
    int after;
  };
  const Case cases[] = {
      {0, "@@chView", 1},   {1, "@@chView", 0},   {2, "@@chView", 1},
      {3, "@@chView", 0},   {0, "@@chView,3", 2}, {2, "@@chView,1", 0},
      {0, "@@chView,4", 3}, {2, "@@chView,0", 2}, {2, "@@chView,5", 2},
  };
  for (const Case& c : cases) {
    // The same line appears with several starting views, so the trace needs both to identify a
    // row.
    SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(c.before));
    messageSetView(c.before);
    run({c.line});
    EXPECT_EQ(messageView().ViewIndex, c.after);
  }
}

}  // namespace
