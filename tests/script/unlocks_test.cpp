// The unlocks in the database file: @@end with a route name sets every flag of the route's rows
// and of the common rows to 1 (flags holding 2 kept), nothing else, and opens every track; an
// unknown route opens the tracks only. @@cg shows its picture and unlocks its one flag.
#include "script/unlocks.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "core/run_flags.h"
#include "core/scene.h"
#include "script/script_internal.h"
#include "stage/message_state.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

constexpr int kCgRows = 26;

class Unlocks : public FlowScene {
 protected:
  // Every flag of every row, keyed by cg_id * 100 + flag.
  static std::map<int, int> allFlags() {
    std::map<int, int> flags;
    for (int id = 1; id <= kCgRows; ++id) {
      for (int n = 1; n <= 20; ++n) flags[id * 100 + n] = cgFlag(id, n);
    }
    return flags;
  }
  // Marks the rows so that a kept 2, locked flags and an odd value are seen: flag 1 of every row
  // holds 2, flags 2 and 3 hold 0, flag 4 holds 7 (the shipped rows hold 2 in flags 4..20); no
  // track is open.
  static void markRows() {
    ASSERT_EQ(execSql("UPDATE t_cg SET flg1 = 2, flg2 = 0, flg3 = 0, flg4 = 7;"), kDbOk);
    ASSERT_EQ(execSql("UPDATE t_music SET opened = 0;"), kDbOk);
  }
};

struct RouteCase {
  const char* route;
  int first, last;  // cg_id range unlocked besides rows 1 and 2; first 0 for none
};

// Test names show the case name only.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.route; }

class RouteEnd : public Unlocks, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteEnd, UnlocksExactlyTheRouteAndTheCommonRows) {
  const RouteCase& c = GetParam();
  markRows();
  const std::map<int, int> before = allFlags();
  ASSERT_EQ(before.at(101), 2);
  ASSERT_EQ(before.at(102), 0);
  ASSERT_EQ(before.at(104), 7);
  ASSERT_GT(musicOpened(true), 0);
  ASSERT_EQ(musicOpened(), 0);

  StdoutCapture out;
  startScript("@@end," + std::string(c.route) + "\n@@message,never$emp$emp\n");
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Title) << "back to the title at once";
  EXPECT_EQ(scriptState().cursor.lineIndex, 0);

  const std::map<int, int> after = allFlags();
  for (int id = 1; id <= kCgRows; ++id) {
    const bool unlocked = c.first > 0 && (id <= 2 || (id >= c.first && id <= c.last));
    for (int n = 1; n <= 20; ++n) {
      const int key = id * 100 + n;
      const int expected = !unlocked ? before.at(key) : (before.at(key) == 2 ? 2 : 1);
      EXPECT_EQ(after.at(key), expected) << "cg_id " << id << " flg" << n;
    }
  }
  EXPECT_EQ(musicOpened(), musicOpened(true)) << "every track opened";
  const std::string log = out.text();
  EXPECT_NE(log.find(u8"このルートはここで終わりだよ\n"), std::string::npos);
  EXPECT_NE(log.find("updated result is 0\n"), std::string::npos) << log;
  if (c.first > 0) {
    EXPECT_NE(log.find("ID is " + std::to_string(c.first) + " FLG1 is 2 FLG2 is 1 "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(u8"\nCGの開放に成功したね\n"), std::string::npos);
    EXPECT_NE(log.find(u8"UNI ID is 2 FLG1 is 2 FLG5 is 2 "), std::string::npos) << log;
    EXPECT_NE(log.find(u8"\n共通CGの開放に成功したね\n"), std::string::npos);
    EXPECT_EQ(log.find(u8"知らないルートだね"), std::string::npos);
  } else {
    EXPECT_NE(log.find(u8"知らないルートだね\n"), std::string::npos);
  }
}

const RouteCase kRoutes[] = {
    {"usa", 3, 15}, {"wav", 16, 19}, {"maf", 20, 23}, {"bst", 24, 26}, {"gpv", 0, 0}, {"USA", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Routes, RouteEnd, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& i) {
                           return std::string(i.param.route) +
                                  (i.param.first == 0 ? "_Unknown" : "");
                         });

TEST_F(Unlocks, EndWithoutARouteUnlocksNothing) {
  markRows();
  const std::map<int, int> before = allFlags();
  startScript("@@end\n");
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_EQ(allFlags(), before);
  EXPECT_EQ(musicOpened(), 0);
}

TEST_F(Unlocks, EndEmptiesTheMessageAndReleasesTheMusic) {
  startScript("@@bgm,./bgm/Daily.mp3\n@@name,茜\n@@message,words$emp$emp\n@@end,maf\n");
  ASSERT_TRUE(untilMessage("words"));
  ASSERT_GT(soundView().BgmHandle, 0);
  untilComplete();
  settle();
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_STREQ(messageView().MessageLines[0], "");
  EXPECT_STREQ(messageView().SpeakerName, "mess");
  EXPECT_LT(soundView().BgmHandle, 1);
  EXPECT_STREQ(soundView().BgmName, "NULL");
  EXPECT_FALSE(runFlags().StageHold);
}

// @@cg: the picture cross-fades in on the CG layer and its one flag is set.
struct CgCase {
  const char* name;
  const char* line;
  const char* picture;  // path of the layer's picture, "" when nothing loads
  int cgId, flag;       // the flag set to 1, cgId 0 for none
  bool missingLine;
};

// Test names show the case name only.
void PrintTo(const CgCase& c, std::ostream* os) { *os << c.name; }

class CgCommand : public Unlocks, public ::testing::WithParamInterface<CgCase> {};

TEST_P(CgCommand, ShowsAndUnlocks) {
  const CgCase& c = GetParam();
  const std::map<int, int> before = allFlags();
  StdoutCapture out;
  startScript(std::string(c.line) + "\n@@message,over the picture$emp$emp\n");
  ASSERT_TRUE(untilMessage("over the picture", 10));
  const CgLayer& layer = stageView().CgLayers[stageView().CgIndex];
  EXPECT_STREQ(layer.name, c.picture);
  if (c.picture[0] != '\0') {
    EXPECT_GT(layer.image, 0);
    EXPECT_TRUE(stageView().CgLayerOn);
    runFrames(10);
    EXPECT_GT(stageView().CgLayers[stageView().CgIndex].alpha, 0) << "fading in";
  }
  std::map<int, int> expected = before;
  if (c.cgId > 0) expected[c.cgId * 100 + c.flag] = 1;
  EXPECT_EQ(allFlags(), expected);
  const bool printed =
      out.text().find(u8"行目 CGの指定にしては指定部が少なくないかい？") != std::string::npos;
  EXPECT_EQ(printed, c.missingLine);
}

const CgCase kCgs[] = {
    {"Unlocks", "@@cg,usa_a,2", "./08/usa_a2.png", 3, 2, false},
    {"CommonPicture", "@@cg,com_b,1", "./08/com_b1.png", 2, 1, false},
    {"VariantThatDoesNotExistKeepsItsTwo", "@@cg,usa_a,4", "", 0, 0, false},
    {"NumberWithoutColumn", "@@cg,usa_a,25", "", 0, 0, false},
    {"NameWithoutRow", "@@cg,nobody,1", "", 0, 0, false},
    {"MissingNumber", "@@cg,usa_a", "", 0, 0, true},
    {"MissingBoth", "@@cg", "", 0, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Lines, CgCommand, ::testing::ValuesIn(kCgs),
                         [](const ::testing::TestParamInfo<CgCase>& i) {
                           return std::string(i.param.name);
                         });

// Without a game running: an unknown route prints its line and touches no row.
TEST_F(Unlocks, UnknownRouteLeavesTheRows) {
  const std::map<int, int> before = allFlags();
  EXPECT_EQ(unlockRouteCgs("nobody"), 0);
  EXPECT_EQ(allFlags(), before);
  int first = 0, last = 0;
  EXPECT_TRUE(routeCgRange("bst", &first, &last));
  EXPECT_EQ(first, 24);
  EXPECT_EQ(last, 26);
  EXPECT_FALSE(routeCgRange("bs", &first, &last));
  EXPECT_FALSE(routeCgRange(nullptr, &first, &last));
}

}  // namespace
