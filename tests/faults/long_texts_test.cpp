// Texts from rows longer than their boxes: a slot's date, speaker and message of 1000 bytes and a
// track title of 1000 bytes are drawn within their boxes (the slot's text box before the end of
// its bar, the track's button), cut on a character boundary, in wide Latin and in full-width
// text alike.
#include <gtest/gtest.h>

#include <string>

#include "core/display.h"
#include "extras/extras_internal.h"
#include "extras/music_room.h"
#include "saves/slot_page.h"
#include "tests/extras/extras_scene.h"
#include "tests/support/db_test.h"

using namespace extrastest;

namespace {

struct LongTextCase {
  const char* name;
  const char* unit;  // repeated to 1000 bytes (Shift-JIS)
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

const LongTextCase kCases[] = {
    {"WideLatin", "W"},
    {"FullWidth", "漣"},
    {"Mixed", "W漣"},
};

std::string thousandBytes(const char* unit) {
  std::string s;
  while (s.size() + std::string(unit).size() <= 1000) s += unit;
  return s;
}

// The text commands of the last frame whose text starts as text does.
std::vector<TestDrawCommand> textsStartingAs(const std::string& text) {
  std::vector<TestDrawCommand> out;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "text" && !c.text.empty() && text.compare(0, c.text.size(), c.text) == 0)
      out.push_back(c);
  }
  return out;
}

class LongTexts : public ExtrasScene, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongTexts, ASlotsDateSpeakerAndMessageStayInTheirBox) {
  const std::string text = thousandBytes(GetParam().unit);
  ASSERT_EQ(execSqlWithText("UPDATE t_save SET name = ?1, message = ?1, savedYmd = ?1, line = 3, "
                            "scriptName = './script/usa.rvk5', Screen = '' WHERE id = 1;",
                            text),
            kDbDone);
  loadSlotPageImages();
  ASSERT_EQ(readSlotPage(0), 0);
  gfxClearScreen();
  drawSlotPage();
  gfxPresent();
  releaseSlotPageImages();
  const std::vector<TestDrawCommand> drawn = textsStartingAs(text);
  ASSERT_EQ(drawn.size(), 3u) << "the date, the speaker and the message";
  // Slot 1: the bar of the left column runs from 96 to 912, its texts start at 486.
  for (const TestDrawCommand& c : drawn) {
    EXPECT_GE(c.x1, px(486)) << c.text;
    EXPECT_LE(c.x2, px(912)) << c.text.size() << " bytes drawn to " << c.x2;
    EXPECT_GT(c.x2 - c.x1, px(200)) << "the box is filled, not emptied";
  }
}

TEST_P(LongTexts, ATrackTitleStaysInItsButton) {
  const std::string text = thousandBytes(GetParam().unit);
  ASSERT_EQ(execSqlWithText("UPDATE t_music SET dispName = ?1, opened = 1 WHERE id = 1;", text),
            kDbDone);
  std::vector<TestDrawCommand> drawn;
  menutest::runScene(musicRoomRun, [&](int f) {
    if (f == 3) {
      drawn = textsStartingAs(text);
      testRequestClose();
    }
  });
  int l, t, r, b;
  musicSlotRect(0, &l, &t, &r, &b);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_GE(drawn[0].x1, px(l));
  EXPECT_LE(drawn[0].x2, px(r)) << drawn[0].text.size() << " bytes drawn to " << drawn[0].x2;
  EXPECT_GT(drawn[0].x2 - drawn[0].x1, px((r - l) / 2)) << "the button is filled, not emptied";
}

INSTANTIATE_TEST_SUITE_P(Rows, LongTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LongTextCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
