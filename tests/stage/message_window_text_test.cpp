// The message text on the state alone: the typewriter over Shift-JIS, bounded copies,
// continuation, the window opacity rule and the toolbar's hit areas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "menus/settings.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/stage_internal.h"

namespace {

// The message state, flags and settings are global, so each test resets the game before and after
// itself. No frame loop runs here: the tests call the text functions directly and read the state
// back.
class MessageText : public ::testing::Test {
 protected:
  void SetUp() override { gameReset(); }
  void TearDown() override { gameReset(); }

  // Puts a message into the state as the interpreter does.
  static void setMessage(const std::string& a, const std::string& b, const std::string& c,
                         int lastLine) {
    MessageState& m = messageState();
    // The clear supplies the terminating zeros, as the copies below add none. The strlen that
    // follows needs one even after a line of 52 bytes.
    std::memset(m.MessageLines, 0, sizeof m.MessageLines);
    std::memcpy(m.MessageLines[0], a.data(), a.size() < 52 ? a.size() : 52);
    std::memcpy(m.MessageLines[1], b.data(), b.size() < 52 ? b.size() : 52);
    std::memcpy(m.MessageLines[2], c.data(), c.size() < 52 ? c.size() : 52);
    m.LastLine = lastLine;
    m.LastLineLen = static_cast<int>(std::strlen(m.MessageLines[lastLine]));
    // The reveal position goes back to the start together with the text. A position left over from
    // an earlier message could lie beyond the end of the new one.
    m.RevealChar = 0;
    m.RevealLine = 0;
  }
};

struct RevealCase {
  const char* label;
  std::string lines[3];
  int lastLine;
  std::vector<int> charsAfterEachStep;  // RevealChar after each step until complete
};

// Moving to the next line takes a step of its own, which sets RevealChar to 0. So "a" followed by
// a two-byte character gives 1, 0, 2, and an empty middle line adds one more 0. The step that
// finds everything shown returns true and is not recorded.
TEST_F(MessageText, TypewriterRevealsOneCharacterPerStepAndNeverSplitsOne) {
  // Two bytes holds for Shift-JIS string literals. In UTF-8 this character has three, so the
  // expected steps depend on the encoding the build gives plain literals.
  const std::string ka = "漢";  // two bytes
  std::string full;
  for (int i = 0; i < 26; ++i) full += ka;  // 52 bytes
  std::vector<int> fullSteps;
  for (int i = 1; i <= 26; ++i) fullSteps.push_back(2 * i);
  // A lead byte normally takes the next byte with it. In the last column there is no next byte, so
  // it must count as one and end at 52, not 53.
  std::string oddTail = std::string(51, 'a') + "\x82";  // a lead byte in the last column
  std::vector<int> oddSteps;
  for (int i = 1; i <= 52; ++i) oddSteps.push_back(i);
  const RevealCase cases[] = {
      {"single bytes", {"ab", "", ""}, 0, {1, 2}},
      {"double bytes", {ka + "a" + ka, "", ""}, 0, {2, 3, 5}},
      {"a lead byte last in the line", {"a\x82", "", ""}, 0, {1, 2}},
      {"26 full-width characters", {full, "", ""}, 0, fullSteps},
      {"a lead byte in column 52", {oddTail, "", ""}, 0, oddSteps},
      {"line end moves to the next line", {"a", ka, ""}, 1, {1, 0, 2}},
      {"an empty middle line", {"a", "", "b"}, 2, {1, 0, 0, 1}},
      {"three empty lines complete at once", {"", "", ""}, 0, {}},
      {"empty first line with text after it", {"", "xy", ""}, 1, {0, 1, 2}},
  };
  for (const RevealCase& c : cases) {
    setMessage(c.lines[0], c.lines[1], c.lines[2], c.lastLine);
    MessageState& m = messageState();
    std::vector<int> seen;
    int steps = 0;
    // The count of 200 ends the loop if the typewriter never completes. The longest case needs 52
    // recorded steps.
    while (!typewriterStep(m) && steps++ < 200) {
      seen.push_back(m.RevealChar);
      ASSERT_LE(m.RevealChar, 52) << c.label;
      ASSERT_LE(m.RevealLine, 2) << c.label;
    }
    EXPECT_EQ(seen, c.charsAfterEachStep) << c.label;
    EXPECT_TRUE(typewriterStep(m)) << c.label << ": stays complete";
  }
}

// One single byte and 25 double-byte characters make 51 bytes, and the next character would need
// bytes 52 and 53, so the cut falls at 51. The name is cut from 30 bytes to 20, which is ten whole
// characters. A missing third line becomes an empty one.
TEST_F(MessageText, SetTextCutsLongLinesOnACharacterBoundary) {
  std::string line = "x";
  for (int i = 0; i < 30; ++i) line += "あ";  // 61 bytes; byte 52 would split a character
  std::string name;
  for (int i = 0; i < 15; ++i) name += "名";  // 30 bytes
  // Any check of a reveal starting at 0 needs a speed other than 1, since speed 1 puts the reveal
  // at the end at once.
  settingsSetSpeed(3);
  messageSetText(name.c_str(), line.c_str(), "b", nullptr);
  const MessageState& m = messageState();
  EXPECT_EQ(std::string(m.MessageLines[0]), line.substr(0, 51));
  EXPECT_EQ(std::string(m.MessageLines[1]), "b");
  EXPECT_EQ(std::string(m.MessageLines[2]), "");
  EXPECT_EQ(std::string(m.SpeakerName), name.substr(0, 20));
  EXPECT_EQ(m.RevealChar, 0);
  EXPECT_EQ(m.RevealLine, 0);
}

TEST_F(MessageText, SpeedOneShowsTheMessageWholeAtOnce) {
  messageState().LastLine = 1;
  messageState().LastLineLen = 4;
  settingsSetSpeed(1);
  messageSetText("mess", "ab", "cdef", "");
  EXPECT_EQ(messageState().RevealLine, 1);
  EXPECT_EQ(messageState().RevealChar, 4);
  EXPECT_TRUE(typewriterStep(messageState()));
}

struct AppendCase {
  const char* label;
  std::string start[3];
  int lastLine;
  std::vector<const char*> more;  // three source lines (nullptr = missing)
  std::string expected[3];
  int expectedLastLine;
};

TEST_F(MessageText, ContinuationAppendsFromTheLastLineAndStaysInBounds) {
  const std::string a26 = [] {
    std::string s;
    for (int i = 0; i < 26; ++i) s += "あ";
    return s;
  }();
  const std::string a25 = a26.substr(0, 50);
  const AppendCase cases[] = {
      {"continues the last line",
       {"Hello", "", ""},
       0,
       {" world", "emp", "emp"},
       {"Hello world", "", ""},
       0},
      {"fills the next lines", {"a", "b", ""}, 1, {"c", "d", "e"}, {"a", "bc", "d"}, 2},
      {"a full last line drops what does not fit",
       {a26, "", ""},
       0,
       {"xx", "yy", "emp"},
       {a26, "yy", ""},
       1},
      {"cut on a character boundary",
       {"x", a25, ""},
       1,
       {"いう", "emp", "emp"},
       {"x", a25 + "い", ""},
       1},
      {"nothing past line 3", {"a", "b", "c"}, 2, {"d", "e", "f"}, {"a", "b", "cd"}, 2},
      {"missing parts stop", {"a", "", ""}, 0, {"b", nullptr, nullptr}, {"ab", "", ""}, 0},
  };
  for (const AppendCase& c : cases) {
    // Each case starts from a fresh state, so that TextComplete and AwaitClick show what this one
    // append did.
    gameReset();
    settingsSetSpeed(3);
    setMessage(c.start[0], c.start[1], c.start[2], c.lastLine);
    const char* more[3] = {c.more[0], c.more[1], c.more[2]};
    const char* noRuby[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(messageAppendLines(more, noRuby, false), 1);
    const MessageState& m = messageState();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::string(m.MessageLines[i]), c.expected[i]) << c.label << " line " << i;
    }
    EXPECT_EQ(m.LastLine, c.expectedLastLine) << c.label;
    EXPECT_EQ(m.LastLineLen, static_cast<int>(c.expected[c.expectedLastLine].size())) << c.label;
    EXPECT_FALSE(m.TextComplete);
    EXPECT_EQ(runFlags().AwaitClick, 1);
  }
}

TEST_F(MessageText, ContinuationRubyIsAppendedToItsLineWithin208Bytes) {
  settingsSetSpeed(3);
  setMessage("a", "", "", 0);
  const std::string start(199, 'r');  // 9 bytes of room left on line 0's ruby
  std::memcpy(messageState().RubyLines[0], start.c_str(), start.size() + 1);
  std::strcpy(messageState().RubyLines[1], "old");
  const char* more[3] = {"b", "c", "emp"};
  const char* ruby[3] = {"あああああ", "ふり", "unused"};  // 10 bytes, then 4
  EXPECT_EQ(messageAppendLines(more, ruby, true), 1);
  EXPECT_EQ(std::string(messageState().RubyLines[0]), start + "ああああ")
      << "cut on a character boundary";
  EXPECT_EQ(std::string(messageState().RubyLines[1]), "oldふり");
  EXPECT_EQ(std::string(messageState().RubyLines[2]), "") << "the line after \"emp\" gets nothing";

  // Without hasRuby the ruby text stays as it was.
  setMessage("a", "", "", 0);
  std::strcpy(messageState().RubyLines[0], "keep");
  messageAppendLines(more, ruby, false);
  EXPECT_EQ(std::string(messageState().RubyLines[0]), "keep");
}

// Columns are the level set, the level stored afterwards and the resulting alpha. The alpha is
// level x 255 / 10 with the fraction dropped, so 5 gives 127 and 9 gives 229. Levels outside 0 to
// 10 are replaced by 5 in the settings row itself, not just in the calculation.
TEST_F(MessageText, WindowAlphaFollowsTheOpacityLevel) {
  const int cases[][3] = {{0, 0, 0},     {1, 1, 25},   {5, 5, 127}, {9, 9, 229},
                          {10, 10, 255}, {11, 5, 127}, {-1, 5, 127}};
  for (const auto& c : cases) {
    settingsSetWindowLevel(c[0]);
    windowAlphaFromSetting();
    EXPECT_EQ(settingsRow().window_pct, c[1]) << c[0];
    EXPECT_EQ(messageWindowAlpha(), c[2]) << c[0];
  }
}

// Both limits belong to the zone: (1280, 72) is inside, while x 1281 and y 73 are outside.
// Negative positions are outside as well.
TEST(TopLeftZone, CoversTheTopRowsOfTheLeftPixelsOnly) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{0, 0, true},     {1280, 72, true},    {640, 30, true},
                        {1281, 0, false}, {0, 73, false},      {-1, 10, false},
                        {10, -1, false},  {1919, 1079, false}, {100, 400, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(inTopLeftZone(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

// The same layout points must hit the same buttons at scales 2/3, 1/2 and 1. The cast drops
// fractions, so layout y 892 becomes 594 at 1280 x 720, and the gap there still has to be a gap.
TEST_F(MessageText, ToolbarButtonsAndTheGapsBetweenThem) {
  struct Case {
    int lx, ly;  // layout position
    int button;
  };
  const Case cases[] = {
      {1500, 860, kToolbarSave},   {1500, 920, kToolbarLoad},   {1500, 980, kToolbarAuto},
      {1700, 860, kToolbarSkip},   {1700, 920, kToolbarConfig}, {1720, 980, kToolbarLog},
      {1850, 980, kToolbarReturn}, {1500, 892, kToolbarNone},   {1784, 980, kToolbarNone},
      {1660, 860, kToolbarNone},   {1500, 830, kToolbarNone},   {1500, 1000, kToolbarNone},
  };
  for (int screen : {0, 1, 2}) {
    const int widths[] = {1280, 960, 1920};
    const int heights[] = {720, 540, 1080};
    for (const Case& c : cases) {
      // The reset removes the hover left by the case before, and the screen size is set after it
      // so that the scale used below belongs to this round.
      gameReset();
      setScreenSize(widths[screen], heights[screen]);
      const int mx = static_cast<int>(c.lx * display().ScaleX);
      const int my = static_cast<int>(c.ly * display().ScaleY);
      // With no press passed in, the call returns 0 and changes only the hover, so no button acts
      // during the test.
      EXPECT_EQ(toolbarHandleMouse(mx, my, false), 0);
      EXPECT_EQ(messageState().ToolbarHoverButton, c.button)
          << widths[screen] << ": " << c.lx << "," << c.ly;
      EXPECT_EQ(messageState().ToolbarHover, c.button != kToolbarNone);
    }
  }
}

}  // namespace
