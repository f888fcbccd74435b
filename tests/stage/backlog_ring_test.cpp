// The backlog ring of twenty messages, its view fill and the slider arithmetic, on the state
// alone (no window).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/input.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "stage/backlog.h"
#include "stage/stage_internal.h"

namespace {

// Checks the message ring through its add, clear, fill and enter calls, then the slider arithmetic
// through plain mouse positions. The ring is game-wide state, so the fixture resets the game
// before and after each test, and loops over several cases reset it again between them. The
// helpers read the ring by following its links from the newest entry instead of by array index, so
// they hold wherever the ring has wrapped. The slider test stands outside the fixture and resets
// the game itself.
class BacklogRing : public ::testing::Test {
 protected:
  void SetUp() override { gameReset(); }
  void TearDown() override { gameReset(); }

  // Adds message k with one line "k:<k>" (names "n<k>").
  static void addNumbered(int k) {
    std::string name = "n" + std::to_string(k);
    std::string line = "k:" + std::to_string(k);
    // The last two arguments describe the last line in use: its length in bytes, and how many
    // lines the message has.
    backlogAdd(name.c_str(), line.c_str(), "", "", static_cast<int>(line.size()), 1);
  }

  // Names from the newest entry back along the older links.
  static std::vector<std::string> namesNewestFirst() {
    const BacklogState& b = backlogState();
    std::vector<std::string> names;
    // The limit ends the walk at 41 names, so links that form a circle give a failed comparison
    // instead of an endless loop.
    for (int e = b.BacklogNewest; e != kBacklogNone && names.size() <= 40; e = b.entries[e].older) {
      names.push_back(b.entries[e].name);
    }
    return names;
  }

  // Names from the oldest entry forward along the newer links.
  static std::vector<std::string> namesOldestFirst() {
    const BacklogState& b = backlogState();
    int e = b.BacklogNewest;
    int guard = 0;
    // There is no direct way to the oldest entry used here: the walk goes back along the older
    // links first, and the guard bounds it.
    while (e != kBacklogNone && b.entries[e].older != kBacklogNone && guard++ < 40)
      e = b.entries[e].older;
    std::vector<std::string> names;
    for (; e != kBacklogNone && names.size() <= 40; e = b.entries[e].newer) {
      names.push_back(b.entries[e].name);
    }
    return names;
  }

  static std::vector<std::string> view() {
    std::vector<std::string> lines;
    // Only empty lines at the end are dropped below, so a gap in the middle of the view still
    // shows as a mismatch.
    for (const auto& line : backlogState().LogView) lines.emplace_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
};

TEST_F(BacklogRing, KeepsTheLastTwentyMessagesLinkedBothWays) {
  // The counts lie just below, on and above one and two rounds of the ring, where a link to an
  // overwritten entry would show.
  for (int count : {1, 19, 20, 21, 39, 40, 41, 57}) {
    gameReset();
    for (int k = 0; k < count; ++k) addNumbered(k);
    int kept = count < kBacklogEntries ? count : kBacklogEntries;
    std::vector<std::string> expected;
    // With 21 messages, 20 are kept: k runs from 20 down to 1, and n0 is gone.
    for (int k = count - 1; k >= count - kept; --k) expected.push_back("n" + std::to_string(k));
    EXPECT_EQ(namesNewestFirst(), expected) << count << " messages";
    std::vector<std::string> forward(expected.rbegin(), expected.rend());
    EXPECT_EQ(namesOldestFirst(), forward) << count << " messages";
  }
}

TEST_F(BacklogRing, ClearThenAddStartsANewRing) {
  for (int before : {3, 19, 20, 21, 45}) {
    gameReset();
    for (int k = 0; k < before; ++k) addNumbered(k);
    backlogClear();
    EXPECT_TRUE(backlogEmpty());
    EXPECT_TRUE(namesNewestFirst().empty());
    addNumbered(100);
    addNumbered(101);
    // Just these two names: the first message after a clear must have no older link into the
    // entries left from before.
    EXPECT_EQ(namesNewestFirst(), (std::vector<std::string>{"n101", "n100"})) << before;
    EXPECT_EQ(namesOldestFirst(), (std::vector<std::string>{"n100", "n101"})) << before;
  }
}

TEST_F(BacklogRing, FieldsAreCutOnACharacterBoundary) {
  // 21 bytes of name: ten double-byte characters after one single byte; the last would split.
  std::string name = "x";
  for (int i = 0; i < 10; ++i) name += "あ";
  std::string line;
  for (int i = 0; i < 30; ++i) line += "い";  // 60 bytes
  backlogAdd(name.c_str(), line.c_str(), line.c_str(), "", 52, 2);
  const BacklogEntry& e = backlogState().entries[backlogState().BacklogNewest];
  // At two bytes a character, 1 + 9 x 2 = 19 bytes; the tenth character is dropped whole.
  EXPECT_EQ(std::string(e.name), name.substr(0, 19));
  // 52 bytes are 26 whole characters.
  EXPECT_EQ(std::string(e.lines[0]), line.substr(0, 52));
  EXPECT_EQ(std::string(e.lines[1]), line.substr(0, 52));
}

struct FillCase {
  const char* label;
  // Every message needs all three strings, empty or not, since the loop below indexes them without
  // a check.
  std::vector<std::vector<std::string>> messages;  // oldest first, three lines each
  int scroll;
  std::vector<std::string> expectedView;
  // True once the oldest line is in view or passed, which includes a ring too short to fill the
  // view.
  bool expectedAtEnd;
};

TEST_F(BacklogRing, FillViewShowsTheTwelveLinesEndingScrollLinesBack) {
  auto msg = [](const std::string& a, const std::string& b, const std::string& c) {
    return std::vector<std::string>{a, b, c};
  };
  // Fifteen lines in five messages of three: L0 (oldest) .. L14 (newest).
  std::vector<std::vector<std::string>> fifteen;
  for (int m = 0; m < 5; ++m) {
    fifteen.push_back(msg("L" + std::to_string(3 * m), "L" + std::to_string(3 * m + 1),
                          "L" + std::to_string(3 * m + 2)));
  }
  auto range = [](int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back("L" + std::to_string(i));
    return v;
  };
  // With fifteen lines and scroll s, the view ends at L(14 - s) and starts eleven lines earlier.
  // At scroll 5 it ends at L9 and would start before L0, so just ten lines are shown: the scroll
  // is not pulled back to fill the view.
  const FillCase cases[] = {
      {"empty ring", {}, 0, {}, true},
      {"fewer than twelve fill from the top",
       {msg("a", "b", ""), msg("c", "", "")},
       0,
       {"a", "b", "c"},
       true},
      {"empty lines are neither shown nor counted",
       {msg("", "a", ""), msg("", "", ""), msg("b", "", "c")},
       0,
       {"a", "b", "c"},
       true},
      {"newest twelve", fifteen, 0, range(3, 14), false},
      {"one back", fifteen, 1, range(2, 13), false},
      {"three back reaches line 0 of the oldest", fifteen, 3, range(0, 11), true},
      {"past the oldest shows the oldest lines", fifteen, 5, range(0, 9), true},
      {"scrolled past every line", {msg("a", "b", "")}, 4, {}, true},
  };
  for (const FillCase& c : cases) {
    gameReset();
    for (const auto& m : c.messages) {
      int count = 0;
      for (int i = 0; i < 3; ++i) {
        // Ends as the place of the last line with text, so {"", "a", ""} counts 2 and its empty
        // first line is passed on.
        if (!m[i].empty()) count = i + 1;
      }
      // A message without text goes in as one line of length 0.
      backlogAdd("mess", m[0].c_str(), m[1].c_str(), m[2].c_str(),
                 static_cast<int>(m[count > 0 ? count - 1 : 0].size()), count > 0 ? count : 1);
    }
    bool atEnd = backlogFillView(c.scroll);
    EXPECT_EQ(view(), c.expectedView) << c.label;
    EXPECT_EQ(atEnd, c.expectedAtEnd) << c.label;
    // Stored as given, even when it lies past the oldest line.
    EXPECT_EQ(backlogState().BacklogScroll, c.scroll) << c.label;
  }
}

TEST_F(BacklogRing, TheViewNeverReachesMessagesOlderThanTheLastTwenty) {
  for (int k = 0; k < 21; ++k) addNumbered(k);
  // 20 one-line messages kept: 12 shown at scroll 0, the oldest shown is k:1 at scroll 8.
  EXPECT_FALSE(backlogFillView(7));
  // Scroll 7 shows k:2 to k:13, with k:1 still to come; scroll 8 shows k:1 to k:12.
  EXPECT_TRUE(backlogFillView(8));
  std::vector<std::string> v = view();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v.front(), "k:1");
  EXPECT_TRUE(backlogFillView(9));
  // The view now ends at k:11 and holds eleven lines; k:0 must not come back to fill it.
  EXPECT_EQ(view().front(), "k:1");
}

TEST_F(BacklogRing, EnterViewSetsTheSliderFromTheLineCount) {
  struct Case {
    int messages;
    int linesEach;
    // One step for each scroll position: lines - 11, and at least 1. Five messages of three lines
    // give 15 - 11 = 4, twenty give 60 - 11 = 49.
    int divNum;
    // The 900 units of track divided by the steps, rounded down: 900 / 49 gives 18.
    int height;
  };
  const Case cases[] = {
      {1, 1, 1, 900}, {3, 3, 1, 900}, {4, 3, 1, 900}, {5, 3, 4, 225}, {20, 3, 49, 18}};
  for (const Case& c : cases) {
    gameReset();
    for (int k = 0; k < c.messages; ++k) {
      backlogAdd("mess", "a", c.linesEach > 1 ? "b" : "", c.linesEach > 2 ? "c" : "", 1,
                 c.linesEach);
    }
    backlogEnterView();
    const ListSlider& s = backlogState().BacklogSlider;
    EXPECT_EQ(s.divNum, c.divNum) << c.messages << "x" << c.linesEach;
    EXPECT_EQ(s.height, c.height) << c.messages << "x" << c.linesEach;
    // The thumb rests on the bottom of the track: position 1 is the newest end, matching scroll 0.
    EXPECT_EQ(s.y, 989 - c.height);
    EXPECT_EQ(s.position, 1);
    EXPECT_EQ(currentScene(), Scene::Backlog);
    EXPECT_EQ(backlogState().BacklogScroll, 0);
  }
}

TEST(ListSliderDrag, BandsTopPinAndPressesOutside) {
  gameReset();
  // The slider is laid out in 1920 x 1080 units, but the mouse comes in screen pixels, so each
  // call passes the factors between the two.
  const double sx = 1280 / 1920.0, sy = 720 / 1080.0;
  ListSlider s;
  sliderSetup(s, 1369, 38, 89, 989, 4, 1);  // bands of 225 layout units
  ASSERT_EQ(s.height, 225);
  int mx = static_cast<int>(1380 * sx);

  // A press on the lowest band: position 1; on the top band: position 4.
  EXPECT_EQ(sliderDrag(s, mx, static_cast<int>(900 * sy), true, sx, sy), 1);
  EXPECT_TRUE(s.moved);
  EXPECT_TRUE(latchState().InputLock);
  // The button is still down from the call before, so this continues the same drag.
  EXPECT_EQ(sliderDrag(s, mx, static_cast<int>(100 * sy), true, sx, sy), 4);
  EXPECT_EQ(s.position, 4);
  EXPECT_EQ(s.y, 989 - 4 * 225);

  // Dragging above the track pins the thumb at the top without changing the position.
  EXPECT_EQ(sliderDrag(s, mx, 10, true, sx, sy), 0);
  // Pixel 10 is layout 15, above the track's top at 89. The result 0 means that no new position
  // was chosen.
  EXPECT_EQ(s.y, 89);
  EXPECT_EQ(s.position, 4);
  EXPECT_TRUE(s.moved);
  // Below the track: pinned at the bottom.
  EXPECT_EQ(sliderDrag(s, mx, 719, true, sx, sy), 0);
  // The thumb is at the bottom while the position stays 4: outside the track, the two may differ
  // until the mouse returns to a band.
  EXPECT_EQ(s.y, 989 - 225);
  EXPECT_EQ(s.position, 4);

  // Releasing ends the drag; a fresh press beside the track does nothing.
  sliderDrag(s, mx, 300, false, sx, sy);
  EXPECT_FALSE(s.moved);
  // Pixel 10 is layout 15, left of the track that starts at 1369.
  EXPECT_EQ(sliderDrag(s, 10, static_cast<int>(500 * sy), true, sx, sy), 0);
  EXPECT_FALSE(s.moved);
  EXPECT_EQ(s.position, 4);

  // While dragging the mouse may leave the track sideways.
  EXPECT_EQ(sliderDrag(s, mx, static_cast<int>(600 * sy), true, sx, sy), 2);
  // The same x that was refused as a fresh press is accepted here, because the drag is already
  // running.
  EXPECT_EQ(sliderDrag(s, 10, static_cast<int>(900 * sy), true, sx, sy), 1);
}

}  // namespace
