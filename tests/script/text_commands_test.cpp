// The text commands: message lines and their last line, skip mode, ruby, the name bound,
// continuation, and the centred-text mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/game_state.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "script/interpreter.h"
#include "stage/graph.h"
#include "tests/support/game_test.h"

namespace {

class TextCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    gameReset();
    settingsSetSpeed(2);  // typed reveal unless a test asks otherwise
  }
  void run(const std::string& line) { executeLine(line.c_str(), game().script.cursor); }
  static std::string line(int i) { return game().msg.MessageLines[i]; }
  static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
};

struct MessageCase {
  const char* label;
  std::string command;
  std::string lines[3];
  int lastLine;
  int lastLineLen;
};

TEST_F(TextCommands, MessageSetsLinesAndItsLastLine) {
  const std::string a = "あ";
  const MessageCase cases[] = {
      {"one part: the two missing parts are empty lines, not emp",
       "@@message,Hello",
       {"Hello", "", ""},
       2,
       0},
      {"three emp parts complete at once", "@@message,emp$emp$emp", {"", "", ""}, 0, 0},
      {"last part emp", "@@message,ab$cdef$emp", {"ab", "cdef", ""}, 1, 4},
      {"emp before text", "@@message,emp$xy$emp", {"", "xy", ""}, 1, 2},
      {"doubled comma collapses", "@@message,,x$y$z", {"x", "y", "z"}, 2, 1},
      {"line cut to 52 bytes",
       "@@message," + repeat(a, 30) + "$emp$emp",
       {repeat(a, 26), "", ""},
       0,
       52},
      {"cut never splits a character",
       "@@message,emp$x" + repeat(a, 30) + "$emp",
       {"", "x" + repeat(a, 25), ""},
       1,
       51},
  };
  for (const MessageCase& c : cases) {
    GameState& g = game();
    setAwaitClick(0);
    g.msg.TextComplete = true;
    run(c.command);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line(i), c.lines[i]) << c.label << " line " << i;
    EXPECT_EQ(g.msg.LastLine, c.lastLine) << c.label;
    EXPECT_EQ(g.msg.LastLineLen, c.lastLineLen) << c.label;
    EXPECT_EQ(g.msg.RevealLine, 0) << c.label;
    EXPECT_EQ(g.msg.RevealChar, 0) << c.label;
    EXPECT_FALSE(g.msg.TextComplete) << c.label;
    EXPECT_EQ(runFlags().AwaitClick, 1) << c.label;
  }
}

TEST_F(TextCommands, MessageGoesToTheBacklogWithTheSpeaker) {
  GameState& g = game();
  run("@@name,ami");
  run("@@message,one$two$emp");
  EXPECT_STREQ(g.msg.SpeakerName, "ami");
  ASSERT_GE(g.backlog.BacklogNewest, 0);
  const BacklogEntry& e = g.backlog.entries[g.backlog.BacklogNewest];
  EXPECT_STREQ(e.name, "ami");
  EXPECT_STREQ(e.lines[0], "one");
  EXPECT_STREQ(e.lines[1], "two");
}

TEST_F(TextCommands, SpeedOneShowsTheWholeMessage) {
  GameState& g = game();
  settingsSetSpeed(1);
  run("@@message,ab$cdef$emp");
  EXPECT_EQ(g.msg.RevealLine, 1);
  EXPECT_EQ(g.msg.RevealChar, 4);
}

TEST_F(TextCommands, SkipDropsPendingRubyAndLeavesAwaitClick) {
  GameState& g = game();
  run("@@ruby,yomi");
  setSkipMode(true);
  setAwaitClick(0);
  run("@@message,text");
  EXPECT_FALSE(g.msg.RubyPending);
  EXPECT_FALSE(g.msg.HasRuby);
  EXPECT_EQ(runFlags().AwaitClick, 0);

  setSkipMode(false);
  run("@@ruby,yomi");
  run("@@message,text");
  EXPECT_TRUE(g.msg.HasRuby);
  EXPECT_EQ(runFlags().AwaitClick, 1);
}

TEST_F(TextCommands, RubyLinesAreBoundedAndEmpIsEmpty) {
  GameState& g = game();
  run("@@ruby,emp$" + repeat("あ", 110) + "$z");
  EXPECT_STREQ(g.msg.RubyLines[0], "");
  EXPECT_EQ(std::string(g.msg.RubyLines[1]), repeat("あ", 104));  // 208 bytes
  EXPECT_STREQ(g.msg.RubyLines[2], "z");
  EXPECT_TRUE(g.msg.RubyPending);
}

TEST_F(TextCommands, NameIsBoundedToTwentyBytes) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"ami", "ami"},
      {std::string(30, 'n'), std::string(20, 'n')},
      {repeat("あ", 11), repeat("あ", 10)},
      {"x" + repeat("あ", 10), "x" + repeat("あ", 9)},  // 21 bytes: the last character goes whole
  };
  for (const Case& c : cases) {
    run("@@name," + c.name);
    EXPECT_EQ(std::string(game().script.CurrentName), c.expected);
  }
}

TEST_F(TextCommands, MescatAppendsFromTheLastLine) {
  GameState& g = game();
  run("@@message,ab$emp$emp");
  setAwaitClick(0);
  run("@@mescat,cd$ef");
  EXPECT_EQ(line(0), "abcd");
  EXPECT_EQ(line(1), "ef");
  EXPECT_EQ(g.msg.LastLine, 1);
  EXPECT_EQ(g.msg.LastLineLen, 2);
  EXPECT_EQ(runFlags().AwaitClick, 1);
  EXPECT_STREQ(g.backlog.entries[g.backlog.BacklogNewest].lines[0], "abcd");
}

TEST_F(TextCommands, MescatMissingPartsEndTheContinuation) {
  // Parts of an earlier line's split must not leak into a shorter continuation.
  run("@@message,a$emp$emp");
  run("@@mescat,b$c$d");
  run("@@message,x$emp$emp");
  run("@@mescat,y");
  EXPECT_EQ(line(0), "xy");
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(game().msg.LastLine, 0);
}

TEST_F(TextCommands, MescatRuby) {
  GameState& g = game();
  run("@@message,ab$emp$emp");
  run("@@mescat,cd,r1");
  EXPECT_EQ(line(0), "abcd");
  EXPECT_STREQ(g.msg.RubyLines[0], "r1");

  run("@@message,ab$emp$emp");
  run("@@mescat,cd,null$x");  // a ruby field whose first part is null appends nothing
  EXPECT_EQ(line(0), "ab");
}

TEST_F(TextCommands, MescatRubyPartsAreCutTo53Bytes) {
  struct Case {
    std::string ruby, expected;
  } cases[] = {
      {std::string(60, 'r'), std::string(53, 'r')},
      {std::string(53, 'r'), std::string(53, 'r')},
      {repeat("あ", 30), repeat("あ", 26)},              // 52 bytes: a 27th character would not fit
      {"r" + repeat("あ", 30), "r" + repeat("あ", 26)},  // 53 bytes
  };
  for (const Case& c : cases) {
    run("@@ruby,emp$emp$emp");
    run("@@message,ab$emp$emp");
    run("@@mescat,cd," + c.ruby);
    EXPECT_EQ(std::string(game().msg.RubyLines[0]), c.expected) << c.ruby.size() << " bytes";
  }
}

TEST_F(TextCommands, MescatWithSoundEffectPlaysTheFile) {
  GameState& g = game();
  run("@@message,ab$emp$emp");
  StdoutCapture out;
  run("@@mescat,more,null,SE,./se/pon.mp3");
  EXPECT_NE(out.text().find(u8"se ./se/pon.mp3 を再生してみるよ"), std::string::npos);
  EXPECT_EQ(g.sound.SeNext, 1);
  EXPECT_EQ(line(0), "abmore");
}

TEST_F(TextCommands, CenterModeRemembersTheBackgroundAndNormalBlackRestoresIt) {
  GameState& g = game();
  g.stage.GraphNodes[1].nodeId = 1;
  std::strcpy(g.stage.GraphNodes[1].graphName, "./back/room.jpg");
  g.stage.GraphViews[5].slot = 5;
  g.stage.StageCharaCount = 3;

  run("@@message,centre,center");
  EXPECT_TRUE(g.msg.CenterText);
  EXPECT_TRUE(g.msg.BlackText);
  EXPECT_STREQ(g.script.SavedBackground, "./back/room.jpg");
  EXPECT_EQ(g.stage.GraphViews[5].slot, 0);
  EXPECT_EQ(g.stage.StageCharaCount, 0);

  StdoutCapture out;
  run("@@message,back,normal,black");
  EXPECT_FALSE(g.msg.CenterText);
  EXPECT_FALSE(g.msg.BlackText);
  EXPECT_STREQ(g.script.SavedBackground, "");
  EXPECT_NE(out.text().find(u8"ファイル名は./back/room.jpgでいいかな"), std::string::npos);
}

TEST_F(TextCommands, CenterModeWithABackgroundShowsItAndRemembersNothing) {
  GameState& g = game();
  g.stage.GraphViews[5].slot = 5;
  std::string printed;
  {
    StdoutCapture out;
    run("@@message,centre,center,./back/sky.jpg");
    printed = out.text();
  }
  EXPECT_TRUE(g.msg.CenterText);
  EXPECT_FALSE(g.msg.BlackText);
  EXPECT_STREQ(g.script.SavedBackground, "");
  EXPECT_EQ(g.stage.GraphViews[5].slot, 0);
  EXPECT_NE(printed.find(u8"ファイル名は./back/sky.jpgでいいかな"), std::string::npos) << printed;
  EXPECT_NE(printed.find(u8"センターだよ、せんたー！\n./back/sky.jpg\n"), std::string::npos)
      << printed;
}

TEST_F(TextCommands, NormalBlackWithoutRememberedBackgroundOnlyLeavesCentredMode) {
  GameState& g = game();
  g.msg.CenterText = true;
  g.stage.GraphViews[1].slot = 1;
  StdoutCapture out;
  run("@@message,t,normal,black");
  EXPECT_FALSE(g.msg.CenterText);
  EXPECT_EQ(g.stage.GraphViews[1].slot, 1);  // the background stays
  EXPECT_EQ(out.text().find(u8"ファイル名は"), std::string::npos);
}

TEST_F(TextCommands, NormalWithoutBackgroundClearsTheStage) {
  GameState& g = game();
  g.stage.GraphViews[1].slot = 1;
  g.stage.GraphViews[7].slot = 7;
  g.stage.StageCharaCount = 2;
  run("@@message,t,normal");
  EXPECT_EQ(g.stage.GraphViews[1].slot, 0);
  EXPECT_EQ(g.stage.GraphViews[7].slot, 0);
  EXPECT_EQ(g.stage.StageCharaCount, 0);
}

// Centred and normal messages in sequence on the running game (pictures load): the background
// a "normal,black" message brings back is the one shown before the first centred message.
class CentredSequences : public GameTest {};

TEST_F(CentredSequences, NormalBlackBringsBackTheBackgroundFromBeforeTheCentredText) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    const char* background;  // registry entry 1 afterwards
  };
  const Case cases[] = {
      {"one centred message",
       {"@@message,a,center", "@@message,b,normal,black"},
       "./back/room.jpg"},
      {"two centred messages in a row",
       {"@@message,a,center", "@@message,b,center", "@@message,c,normal,black"},
       "./back/room.jpg"},
      {"three centred messages in a row",
       {"@@message,a,center", "@@message,b,center", "@@message,c,center",
        "@@message,d,normal,black"},
       "./back/room.jpg"},
      {"a centred message on its own picture, then one on white",
       {"@@message,a,center,./back/sky.jpg", "@@message,b,center", "@@message,c,normal,black"},
       "./back/sky.jpg"},
      {"centred text twice, each time back",
       {"@@message,a,center", "@@message,b,normal,black", "@@message,c,center",
        "@@message,d,normal,black"},
       "./back/room.jpg"},
      {"normal with a picture ends the remembered one",
       {"@@message,a,center", "@@message,b,normal,./back/park.jpg", "@@message,c,center",
        "@@message,d,normal,black"},
       "./back/park.jpg"},
  };
  bootGame(kAnswerNo);
  GameState& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g.script.SavedBackground[0] = '\0';
    executeLine("@@back,./back/room.jpg", g.script.cursor);
    for (const std::string& l : c.lines) executeLine(l.c_str(), g.script.cursor);
    EXPECT_STREQ(stageImagePath(1), c.background);
    EXPECT_STREQ(g.script.SavedBackground, "");
    EXPECT_FALSE(g.msg.CenterText);
    EXPECT_FALSE(g.msg.BlackText);
  }
}

}  // namespace
