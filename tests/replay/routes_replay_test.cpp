// Every route of the demo played from the title to its end with scripted input: Start, the
// route's answer, clicks on the stage and one answer per choice; each reaches the title again,
// passes the scripts, choices and movies it should, and leaves its unlocks in the database file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/scene.h"
#include "script/script_state.h"
#include "stage/message_state.h"
#include "tests/support/flow_scene.h"
#include "tests/support/scripted_player.h"

namespace {

struct RouteReplay {
  const char* name;
  int answerX, answerY;              // layout point of the route's answer
  std::vector<int> answers;          // row chosen at each choice
  std::vector<const char*> scripts;  // script paths passed, in order
  std::vector<Scene> movieScenes;    // movie scenes the route passes
  const char* lastMessage;           // UTF-8 text of the route's last message
  int firstCg, lastCg;               // cg_id range unlocked with rows 1 and 2
  int shownCg, shownFlag;            // the picture the route shows with @@cg
};

// Test names show the case name only.
void PrintTo(const RouteReplay& c, std::ostream* os) { *os << c.name; }

const RouteReplay kReplays[] = {
    {"Usa",
     480,
     380,
     {3, 2},
     {"./script/usa.rvk5", "./script/usa_battle.rvk5", "./script/usa2.rvk5"},
     {Scene::EndingMovie},
     u8"……間に合ったね。",
     3,
     15,
     3,
     1},
    // The usa route's other two answers lead through the showcases and on into the battle:
    // no branch ends early at the title.
    {"UsaThroughTheStageShowcase",
     480,
     380,
     {1, 2},
     {"./script/usa.rvk5", "./script/stage_showcase.rvk5", "./script/usa_battle.rvk5",
      "./script/usa2.rvk5"},
     {Scene::EndingMovie},
     u8"……間に合ったね。",
     3,
     15,
     3,
     1},
    {"UsaThroughTheTextShowcase",
     480,
     380,
     {2, 1},
     {"./script/usa.rvk5", "./script/text_showcase.rvk5", "./script/usa_battle.rvk5",
      "./script/usa2.rvk5"},
     {Scene::EndingMovie},
     u8"……間に合ったね。",
     3,
     15,
     3,
     1},
    {"Wav",
     1285,
     380,
     {2},
     {"./script/wav.rvk5"},
     {},
     u8"――これは、見届けると決めた者の物語。",
     16,
     19,
     16,
     1},
    {"Maf",
     480,
     510,
     {1},
     {"./script/maf.rvk5", "./script/maf2.rvk5"},
     {Scene::OpeningMovie, Scene::Movie},
     u8"――これは、夜を越えると決めた者の物語。",
     20,
     23,
     20,
     1},
    {"Bst",
     1285,
     510,
     {3},
     {"./script/bst.rvk5"},
     {Scene::EndingMovie},
     u8"――これは、引き金の前で立ち止まった者の物語。",
     24,
     26,
     24,
     1},
};

class Replay : public FlowScene, public ::testing::WithParamInterface<RouteReplay> {};

TEST_P(Replay, FromTheTitleToTheEndAndBack) {
  const RouteReplay& r = GetParam();
  // Flags 1..3 locked and flag 4 kept at 2, no track open; whole messages at once keep the play
  // short.
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  ASSERT_EQ(execSql("UPDATE t_cg SET flg1 = 0, flg2 = 0, flg3 = 0, flg4 = 2;"), kDbOk);
  ASSERT_EQ(execSql("UPDATE t_music SET opened = 0;"), kDbOk);
  ASSERT_EQ(cgFlag(r.shownCg, r.shownFlag), 0);
  ASSERT_EQ(musicOpened(), 0);
  bootGame(kAnswerNo);
  testSetWindowActive(true);

  ScriptedPlayer player(r.answerX, r.answerY, r.answers);
  const int startFrame = testFrameCount();
  const bool back =
      runUntil([&] { return player.backAtTitle(); }, 5000, [&](int) { player.frame(); });
  ASSERT_TRUE(back) << "scene " << currentScene() << ", line " << scriptView().cursor.lineIndex
                    << " of " << scriptView().cursor.path;

  RecordProperty("frames", testFrameCount() - startFrame);
  EXPECT_EQ(player.scripts(), std::vector<std::string>(r.scripts.begin(), r.scripts.end()));
  EXPECT_EQ(player.choicesMade(), static_cast<int>(r.answers.size()));
  for (Scene scene : {Scene::EndingMovie, Scene::OpeningMovie, Scene::Movie}) {
    const bool expected =
        std::find(r.movieScenes.begin(), r.movieScenes.end(), scene) != r.movieScenes.end();
    EXPECT_EQ(player.scenes().count(scene) == 1, expected) << "movie scene " << scene;
  }
  ASSERT_FALSE(player.messages().empty());
  EXPECT_EQ(sjisToUtf8(player.messages().back()), r.lastMessage);

  for (int id = 1; id <= 26; ++id) {
    const bool unlocked = id <= 2 || (id >= r.firstCg && id <= r.lastCg);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(cgFlag(id, n), unlocked ? 1 : 0) << "cg_id " << id << " flg" << n;
    }
    EXPECT_EQ(cgFlag(id, 4), 2) << "cg_id " << id << " keeps its 2";
  }
  EXPECT_EQ(musicOpened(), musicOpened(true));
}

INSTANTIATE_TEST_SUITE_P(Routes, Replay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<RouteReplay>& i) {
                           return std::string(i.param.name);
                         });

// The first answer of the usa route's choice leads into the stage showcase, the second into the
// text showcase: each starts at its first line.
struct ShowcaseCase {
  const char* name;
  int row;
  const char* script;
};

// Test names show the case name only.
void PrintTo(const ShowcaseCase& c, std::ostream* os) { *os << c.name; }

class ShowcaseReplay : public FlowScene, public ::testing::WithParamInterface<ShowcaseCase> {};

TEST_P(ShowcaseReplay, ReachedThroughAChoice) {
  const ShowcaseCase& c = GetParam();
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  bootGame(kAnswerNo);
  testSetWindowActive(true);
  ScriptedPlayer player(480, 380, {c.row});
  ASSERT_TRUE(runUntil(
      [&] {
        return std::string(scriptView().cursor.path) == c.script &&
               messageView().MessageLines[0][0] != '\0' && scriptView().cursor.lineIndex > 2;
      },
      600, [&](int) { player.frame(); }));
  EXPECT_EQ(player.choicesMade(), 1);
}

const ShowcaseCase kShowcases[] = {
    {"Stage", 1, "./script/stage_showcase.rvk5"},
    {"Text", 2, "./script/text_showcase.rvk5"},
};
INSTANTIATE_TEST_SUITE_P(Answers, ShowcaseReplay, ::testing::ValuesIn(kShowcases),
                         [](const ::testing::TestParamInfo<ShowcaseCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
