// The text commands: message lines and their last line, skip mode, ruby, the name bound,
// continuation, and the centred-text mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "stage/backlog_state.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/game_test.h"
#include "tests/support/stage_test.h"

namespace {

// Feeds single script lines to executeLine and checks the state they leave in the message,
// backlog, script, sound and stage views. That state is global and carries over from one line to
// the next, so order matters within a test: @@ruby and @@name come before the @@message that picks
// them up, and @@mescat continues the message before it. The plain tests reset the state and need
// no pictures, the stage tests start the platform and fill slots first, and the last test boots
// the game to follow backgrounds through whole sequences of messages.
class TextCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    gameReset();
    settingsSetSpeed(2);  // typed reveal unless a test asks otherwise
  }
  void run(const std::string& line) { executeLine(line.c_str()); }
  // Returns a std::string, so EXPECT_EQ compares the text and not a pointer. Valid for i from 0 to
  // 2.
  static std::string line(int i) { return messageView().MessageLines[i]; }
  // The expected lengths count bytes: あ takes two in these plain literals, so 26 of them fill a
  // 52-byte line.
  static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
};

// The same on a started platform in a folder with pictures, so the stage holds what it shows.
class TextCommandsOnAStage : public stage_test::StageTest {
 protected:
  // The base SetUp goes first because the picture is written into the folder it prepares.
  void SetUp() override {
    StageTest::SetUp();
    writeFile("back/room.jpg", solidPng(1920, 1080, stage_test::kRoomColour));
    settingsSetSpeed(2);
  }
  static void run(const std::string& line) { executeLine(line.c_str()); }
  // Slot n shows a character (registered under id n).
  static void showACharacterIn(int n) {
    // A failed ASSERT leaves this helper only; the calling test carries on with the slot unfilled.
    ASSERT_EQ(stageRegisterImage(n, "./chara/a.png"), 0);
    stageShowImage(n, n, 0, 0, 1);
  }
};

// lastLine is the index of the last part that is not emp, or 0 when all three are emp, and
// lastLineLen is that line's length in bytes. "ab$cdef$emp" gives 1 and 4. "Hello" alone gives 2
// and 0, because a missing part counts as a real, empty line.
struct MessageCase {
  const char* label;
  std::string command;
  std::string lines[3];
  int lastLine;
  int lastLineLen;
};

// Commas separate the fields and $ the three lines. For the last case, x and 30 characters make 61
// bytes; a cut at 52 would halve the 26th character, so x and 25 characters remain, 51 bytes.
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
    // Clears what the case before left behind. With AwaitClick at 0 and TextComplete true
    // beforehand, the opposite values checked below must come from this case's command.
    setAwaitClick(0);
    messageRevealAll();  // the message before is complete: the window showed it whole
    messageWindowStep(false);
    ASSERT_TRUE(messageView().TextComplete);
    run(c.command);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line(i), c.lines[i]) << c.label << " line " << i;
    EXPECT_EQ(messageView().LastLine, c.lastLine) << c.label;
    EXPECT_EQ(messageView().LastLineLen, c.lastLineLen) << c.label;
    EXPECT_EQ(messageView().RevealLine, 0) << c.label;
    EXPECT_EQ(messageView().RevealChar, 0) << c.label;
    EXPECT_FALSE(messageView().TextComplete) << c.label;
    EXPECT_EQ(runFlags().AwaitClick, 1) << c.label;
  }
}

TEST_F(TextCommands, MessageGoesToTheBacklogWithTheSpeaker) {
  run("@@name,ami");
  run("@@message,one$two$emp");
  EXPECT_STREQ(messageView().SpeakerName, "ami");
  // Fatal on failure, because the next line uses the value as an index.
  ASSERT_GE(backlogView().BacklogNewest, 0);
  const BacklogEntry& e = backlogView().entries[backlogView().BacklogNewest];
  EXPECT_STREQ(e.name, "ami");
  EXPECT_STREQ(e.lines[0], "one");
  EXPECT_STREQ(e.lines[1], "two");
}

TEST_F(TextCommands, SpeedOneShowsTheWholeMessage) {
  settingsSetSpeed(1);
  run("@@message,ab$cdef$emp");
  EXPECT_EQ(messageView().RevealLine, 1);
  EXPECT_EQ(messageView().RevealChar, 4);
}

// @@ruby only marks its lines as pending; the next message takes them over. A message in skip mode
// discards them and does not ask for a click. The second half repeats the lines with skip off, and
// needs a new @@ruby since the first one is gone.
TEST_F(TextCommands, SkipDropsPendingRubyAndLeavesAwaitClick) {
  run("@@ruby,yomi");
  setSkipMode(true);
  setAwaitClick(0);
  run("@@message,text");
  EXPECT_FALSE(messageView().RubyPending);
  EXPECT_FALSE(messageView().HasRuby);
  EXPECT_EQ(runFlags().AwaitClick, 0);

  setSkipMode(false);
  run("@@ruby,yomi");
  run("@@message,text");
  EXPECT_TRUE(messageView().HasRuby);
  EXPECT_EQ(runFlags().AwaitClick, 1);
}

// Each part is bounded by itself: 110 characters are 220 bytes and shrink to 208, while the "z"
// after them arrives whole. The lines stay pending because no message has run yet.
TEST_F(TextCommands, RubyLinesAreBoundedAndEmpIsEmpty) {
  run("@@ruby,emp$" + repeat("あ", 110) + "$z");
  EXPECT_STREQ(messageView().RubyLines[0], "");
  EXPECT_EQ(std::string(messageView().RubyLines[1]), repeat("あ", 104));  // 208 bytes
  EXPECT_STREQ(messageView().RubyLines[2], "z");
  EXPECT_TRUE(messageView().RubyPending);
}

// The limit counts bytes but drops whole characters: eleven two-byte characters, 22 bytes, become
// ten.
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
    EXPECT_EQ(std::string(scriptState().CurrentName), c.expected);
  }
}

TEST_F(TextCommands, MescatAppendsFromTheLastLine) {
  run("@@message,ab$emp$emp");
  setAwaitClick(0);
  run("@@mescat,cd$ef");
  EXPECT_EQ(line(0), "abcd");
  EXPECT_EQ(line(1), "ef");
  EXPECT_EQ(messageView().LastLine, 1);
  EXPECT_EQ(messageView().LastLineLen, 2);
  EXPECT_EQ(runFlags().AwaitClick, 1);
  EXPECT_STREQ(backlogView().entries[backlogView().BacklogNewest].lines[0], "abcd");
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
  // Parts missing from @@mescat act like emp. If they counted as empty lines, as they do in
  // @@message, this would be 2.
  EXPECT_EQ(messageView().LastLine, 0);
}

TEST_F(TextCommands, MescatRuby) {
  run("@@message,ab$emp$emp");
  run("@@mescat,cd,r1");
  EXPECT_EQ(line(0), "abcd");
  EXPECT_STREQ(messageView().RubyLines[0], "r1");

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
    // Empties the ruby lines first. The first two cases expect the same 53 bytes, so a leftover
    // from one could pass for the result of the other.
    run("@@ruby,emp$emp$emp");
    run("@@message,ab$emp$emp");
    run("@@mescat,cd," + c.ruby);
    EXPECT_EQ(std::string(messageView().RubyLines[0]), c.expected) << c.ruby.size() << " bytes";
  }
}

TEST_F(TextCommands, MescatWithSoundEffectPlaysTheFile) {
  run("@@message,ab$emp$emp");
  StdoutCapture out;
  // The ruby field is a bare null here and the text is still appended, unlike "null$x" in
  // MescatRuby.
  run("@@mescat,more,null,SE,./se/pon.mp3");
  EXPECT_NE(out.text().find(u8"se ./se/pon.mp3 を再生してみるよ"), std::string::npos);
  EXPECT_EQ(soundView().SeNext, 1);
  EXPECT_EQ(line(0), "abmore");
}

TEST_F(TextCommandsOnAStage, CenterModeRemembersTheBackgroundAndNormalBlackRestoresIt) {
  ASSERT_EQ(stageRegisterImage(1, "./back/room.jpg"), 0);
  stageShowImage(1, 5, 0, 0, 1);
  // A count above 0, so that the reset to 0 by the centred message can be seen.
  stageCountCharacters(3);

  run("@@message,centre,center");
  EXPECT_TRUE(messageView().CenterText);
  EXPECT_TRUE(messageView().BlackText);
  EXPECT_STREQ(scriptState().SavedBackground, "./back/room.jpg");
  EXPECT_EQ(stageView().GraphViews[5].slot, 0);
  EXPECT_EQ(stageView().StageCharaCount, 0);

  // Capturing begins after the centred message, so the file name found below was printed by the
  // restoring one.
  StdoutCapture out;
  run("@@message,back,normal,black");
  EXPECT_FALSE(messageView().CenterText);
  EXPECT_FALSE(messageView().BlackText);
  EXPECT_STREQ(scriptState().SavedBackground, "");
  EXPECT_NE(out.text().find(u8"ファイル名は./back/room.jpgでいいかな"), std::string::npos);
}

TEST_F(TextCommandsOnAStage, CenterModeWithABackgroundShowsItAndRemembersNothing) {
  showACharacterIn(5);
  // Outlives the capture, so the checks after the block can still read and print the text.
  std::string printed;
  {
    StdoutCapture out;
    run("@@message,centre,center,./back/sky.jpg");
    printed = out.text();
  }
  EXPECT_TRUE(messageView().CenterText);
  EXPECT_FALSE(messageView().BlackText);
  EXPECT_STREQ(scriptState().SavedBackground, "");
  EXPECT_EQ(stageView().GraphViews[5].slot, 0);
  EXPECT_NE(printed.find(u8"ファイル名は./back/sky.jpgでいいかな"), std::string::npos) << printed;
  EXPECT_NE(printed.find(u8"センターだよ、せんたー！\n./back/sky.jpg\n"), std::string::npos)
      << printed;
}

TEST_F(TextCommandsOnAStage, NormalBlackWithoutRememberedBackgroundOnlyLeavesCentredMode) {
  // Sets the mode directly instead of through a centred message, which would have remembered a
  // background.
  messageSetCentered(true);
  showACharacterIn(1);
  StdoutCapture out;
  run("@@message,t,normal,black");
  EXPECT_FALSE(messageView().CenterText);
  EXPECT_EQ(stageView().GraphViews[1].slot, 1);  // the background stays
  EXPECT_EQ(out.text().find(u8"ファイル名は"), std::string::npos);
}

// Unlike "normal,black" with nothing remembered, a bare "normal" empties the slots and the
// character count.
TEST_F(TextCommandsOnAStage, NormalWithoutBackgroundClearsTheStage) {
  showACharacterIn(1);
  showACharacterIn(7);
  stageCountCharacters(2);
  run("@@message,t,normal");
  EXPECT_EQ(stageView().GraphViews[1].slot, 0);
  EXPECT_EQ(stageView().GraphViews[7].slot, 0);
  EXPECT_EQ(stageView().StageCharaCount, 0);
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
  // A centred message without a picture remembers the current background, and another one right
  // after it must not overwrite that. In the fourth case the first message shows sky and remembers
  // nothing, the second remembers sky, and the third restores it. In the last case the picture
  // given with "normal" replaces room, so the next centred message remembers park.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one booted game. Emptying the remembered path and showing room again gives
    // each the same start, whatever background the case before ended on.
    scriptState().SavedBackground[0] = '\0';
    executeLine("@@back,./back/room.jpg");
    for (const std::string& l : c.lines) executeLine(l.c_str());
    EXPECT_STREQ(stageImagePath(1), c.background);
    EXPECT_STREQ(scriptState().SavedBackground, "");
    EXPECT_FALSE(messageView().CenterText);
    EXPECT_FALSE(messageView().BlackText);
  }
}

}  // namespace
