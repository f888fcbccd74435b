// The settings loader: what one stored row makes of the settings record, the display mode, the
// frame pacing and the fonts, and what stays when there is no row or no file.
#include "db/settings.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/lifecycle.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "db/database.h"
#include "menus/settings.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "tests/support/db_test.h"

namespace {

struct Expected {
  int dgm_vol, BgmVolume, se_vol, SeVolume, main_vol;
  int window_size, ScreenWidth, ScreenHeight;
  bool FullScreen;
  int window_pct, WindowAlpha;
  bool mouse_design, mouse_auto;
  int speed, FrameDelayMs;
  double BgmFadeStep;
  const char* font;  // Shift-JIS
  bool skip;
};

// The values before the first load.
constexpr Expected kStart = {5, 127, 5,     127,   10, 1,  1280, 720, false,
                             5, 122, false, false, 1,  30, 0.0,  "",  false};

// A row whose every value is NULL or empty: each column's default, the face and the display
// mode as they were.
constexpr Expected kReadAsDefaults = {5, 127, 5,    127,   10, 1,  1280,       720, false,
                                      5, 127, true, false, 3,  15, 127 / 10.0, "",  false};

struct SettingsCase {
  const char* name;
  const char* sql;  // UTF-8, run on the demo's Description before the load; nullptr: no file
  Expected want;
  const char* line;  // a diagnostic line (UTF-8) the load prints
};

const SettingsCase kCases[] = {
    {"InRange",
     u8"UPDATE t_parameter SET dgm_vol = 10, se_vol = 3, main_vol = 7, window_size = 2, "
     u8"window_pct = 10, mouse_design = 1, mouse_auto = 1, speed = 4, font = 'IPAゴシック', "
     u8"skip = 1",
     {10, 255, 3, 76, 7, 2, 960, 540, false, 10, 255, true, true, 4, 30, 255 / 5.0, "IPAゴシック",
      true},
     u8"読み込んだフォント名はIPAゴシックだけどあってるかな？\n"},
    {"FullScreenAndFastText",
     "UPDATE t_parameter SET dgm_vol = 0, se_vol = 10, window_size = 3, window_pct = 0, "
     "speed = 2",
     {0, 0, 10, 255, 10, 3, 1920, 1080, true, 0, 0, true, false, 2, 5, 0.0, "Noto Sans CJK JP",
      false},
     u8"設定を読み込んでおいたよ\n"},
    {"MiddleSpeedAndOpacity",
     "UPDATE t_parameter SET dgm_vol = 4, window_pct = 3, speed = 3",
     {4, 102, 5, 127, 10, 1, 1280, 720, false, 3, 76, true, false, 3, 15, 102 / 10.0,
      "Noto Sans CJK JP", false},
     u8"開けたら〆る……だね\n"},
    {"WindowPct11ReadsAs5",
     "UPDATE t_parameter SET window_pct = 11, speed = 1",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 5, 127, true, false, 1, 5, 127 / 30.0,
      "Noto Sans CJK JP", false},
     u8"実験は成功だね\n"},
    {"Speed0KeepsTheFrameDelay",
     "UPDATE t_parameter SET speed = 0",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 8, 204, true, false, 0, 30, 127 / 5.0,
      "Noto Sans CJK JP", false},
     nullptr},
    {"Speed5KeepsTheFrameDelay",
     "UPDATE t_parameter SET speed = 5",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 8, 204, true, false, 5, 30, 127 / 5.0,
      "Noto Sans CJK JP", false},
     nullptr},
    {"WindowSize4ChangesNoScreenValue",
     "UPDATE t_parameter SET window_size = 4",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 8, 204, true, false, 3, 15, 127 / 10.0,
      "Noto Sans CJK JP", false},
     nullptr},
    // Levels outside 0..10 (a damaged row) read as their defaults, never as a volume of 0.
    {"LevelsBeyondTenReadAsTheirDefaults",
     "UPDATE t_parameter SET dgm_vol = 2147483647, se_vol = 11, main_vol = 2147483647",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 8, 204, true, false, 3, 15, 127 / 10.0,
      "Noto Sans CJK JP", false},
     u8"BGMのレベルを5 音量を127に変えたよ\n"},
    {"NegativeLevelsReadAsTheirDefaults",
     "UPDATE t_parameter SET dgm_vol = -1, se_vol = -2147483648, main_vol = -3",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 8, 204, true, false, 3, 15, 127 / 10.0,
      "Noto Sans CJK JP", false},
     u8"SEのレベルを5 音量を127に変えたよ\n"},
    // A NULL, an empty text or a text that is no number reads as the column's default (the face
    // in force stays: the start value here), as out-of-range levels do; never as 0.
    {"NullValuesReadAsTheirDefaults",
     "UPDATE t_parameter SET dgm_vol = NULL, se_vol = NULL, main_vol = NULL, window_size = NULL, "
     "window_pct = NULL, mouse_design = NULL, mouse_auto = NULL, speed = NULL, font = NULL, "
     "skip = NULL",
     kReadAsDefaults, nullptr},
    {"EmptyTextsReadAsTheirDefaults",
     "UPDATE t_parameter SET dgm_vol = '', se_vol = '', main_vol = '', window_size = '', "
     "window_pct = '', mouse_design = '', mouse_auto = '', speed = '', font = '', skip = ''",
     kReadAsDefaults, nullptr},
    {"TextsThatAreNoNumbersReadAsTheirDefaults",
     "UPDATE t_parameter SET dgm_vol = 'loud', se_vol = '3 dB', main_vol = 'x', "
     "window_size = 'big', window_pct = ' ', mouse_design = 'yes', mouse_auto = 'on', "
     "speed = 'fast', skip = 'no'",
     {5, 127, 5, 127, 10, 1, 1280, 720, false, 5, 127, true, false, 3, 15, 127 / 10.0,
      "Noto Sans CJK JP", false},
     nullptr},
    {"RealNumbersAreCutTowardsZero",
     "UPDATE t_parameter SET main_vol = 7.9, dgm_vol = 1e3",
     {5, 127, 5, 127, 7, 1, 1280, 720, false, 8, 204, true, false, 3, 15, 127 / 10.0,
      "Noto Sans CJK JP", false},
     nullptr},
    {"NoRowKeepsTheStartValues", "DELETE FROM t_parameter", kStart, u8"設定を読み込んでおいたよ\n"},
    {"NoFileKeepsTheStartValues", nullptr, kStart, u8"失敗……？そんなはずは……\n"},
};

class SettingsLoad : public TempDirTest, public ::testing::WithParamInterface<SettingsCase> {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    gameReset();
  }
};

TEST_P(SettingsLoad, AppliesTheStoredRow) {
  const SettingsRow& s = settingsRow();
  const SettingsCase& c = GetParam();
  if (c.sql != nullptr) {
    ASSERT_TRUE(buildDemoDatabases());
    DbConnection* db = dbOpen(kDescriptionFile);
    ASSERT_EQ(dbExec(db, c.sql), kDbOk);
    dbClose(db);
  }
  std::string out;
  {
    StdoutCapture capture;
    settingsLoad();
    out = capture.text();
  }
  const Expected& w = c.want;
  EXPECT_EQ(s.dgm_vol, w.dgm_vol);
  EXPECT_EQ(bgmVolume(), w.BgmVolume);
  EXPECT_EQ(s.se_vol, w.se_vol);
  EXPECT_EQ(seVolume(), w.SeVolume);
  EXPECT_EQ(s.main_vol, w.main_vol);
  EXPECT_EQ(display().window_size, w.window_size);
  EXPECT_EQ(display().ScreenWidth, w.ScreenWidth);
  EXPECT_EQ(display().ScreenHeight, w.ScreenHeight);
  EXPECT_EQ(display().FullScreen, w.FullScreen);
  EXPECT_DOUBLE_EQ(display().ScaleX, w.ScreenWidth / 1920.0);
  EXPECT_DOUBLE_EQ(display().ScaleY, w.ScreenHeight / 1080.0);
  EXPECT_EQ(s.window_pct, w.window_pct);
  EXPECT_EQ(messageWindowAlpha(), w.WindowAlpha);
  EXPECT_EQ(s.mouse_design, w.mouse_design);
  EXPECT_EQ(s.mouse_auto, w.mouse_auto);
  EXPECT_EQ(s.speed, w.speed);
  EXPECT_EQ(runFlags().FrameDelayMs, w.FrameDelayMs);
  EXPECT_NEAR(bgmFadeStep(), w.BgmFadeStep, 1e-4);
  EXPECT_STREQ(s.font, w.font);
  EXPECT_EQ(s.skip, w.skip);
  // Before the platform is up no font is made.
  EXPECT_EQ(messageFontPlain(), -1);
  EXPECT_EQ(messageFontEdged(), -1);
  if (c.line) {
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
  if (c.sql == nullptr) {
    EXPECT_NE(out.find(u8"ごめんね失敗したみたいだ\n"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(kDescriptionFile)) << "a missing file is not created";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TempDirTest, SettingsLoadPrintsItsLinesInOrder) {
  gameReset();
  ASSERT_TRUE(buildDemoDatabases());
  std::string out;
  {
    StdoutCapture capture;
    settingsLoad();
    out = capture.text();
  }
  const char* lines[] = {
      u8"実験は成功だね\n",
      u8"読み込んだフォント名はNoto Sans CJK JPだけどあってるかな？\n",
      u8"font width is -1  16\n",  // before the platform is up no font is made
      u8"設定を読み込んでおいたよ\n読み込んだフォント名はNoto Sans CJK JPだけどあってるかな？\n",
      u8"開けたら〆る……だね\n",
  };
  size_t at = 0;
  for (const char* line : lines) {
    size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n---\n" << out;
    at = found + std::strlen(line);
  }
  EXPECT_EQ(out.find(u8"失敗"), std::string::npos) << out;
}

TEST_F(TempDirTest, AFaceNameLongerThanItsBufferIsCutOnACharacter) {
  gameReset();
  ASSERT_TRUE(buildDemoDatabases());
  // 40 double-byte characters: 80 Shift-JIS bytes for a 64-byte field.
  std::string face;
  for (int i = 0; i < 40; ++i) face += "漣";
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, "UPDATE t_parameter SET font = ?");
  dbBindText(st, 1, face.c_str());
  EXPECT_EQ(dbStep(st), kDbDone);
  dbFinalize(st);
  dbClose(db);
  settingsLoad();
  EXPECT_EQ(std::string(settingsRow().font), face.substr(0, 62));
}

TEST_F(TempDirTest, FontsAreMadeOnceThePlatformIsUp) {
  gameReset();
  ASSERT_TRUE(buildDemoDatabases());
  ASSERT_EQ(sysInit(), 0);
  std::string out;
  {
    StdoutCapture capture;
    settingsLoad();
    out = capture.text();
  }
  EXPECT_GT(messageFontPlain(), 0);
  EXPECT_GT(messageFontEdged(), 0);
  int width = fontTextWidth(messageFontEdged(), "漣");
  EXPECT_GT(width, 0);
  EXPECT_NE(out.find("font width is " + std::to_string(width) + "  16\n"), std::string::npos)
      << out;
  FontHandle before = messageFontPlain();
  settingsLoad();  // a second load replaces the fonts
  EXPECT_NE(messageFontPlain(), before);
  testResetPlatform();
}

// Whatever keeps the settings row from being read, the message fonts are made once the platform
// is up (from the values before the first load), so text still shows; standard error says so.
TEST_F(TempDirTest, FontsAreMadeWhenTheSettingsRowCannotBeRead) {
  struct Case {
    const char* label;
    std::function<void()> damage;
  } cases[] = {
      {"no file", [] { std::filesystem::remove(kDescriptionFile); }},
      {"an empty file", [] { ASSERT_TRUE(writeFile(kDescriptionFile, "")); }},
      {"random bytes", [] { ASSERT_TRUE(writeFile(kDescriptionFile, std::string(8192, 'x'))); }},
      {"no t_parameter table",
       [] {
         DbConnection* db = dbOpen(kDescriptionFile);
         ASSERT_EQ(dbExec(db, "DROP TABLE t_parameter"), kDbOk);
         dbClose(db);
       }},
      {"no row",
       [] {
         DbConnection* db = dbOpen(kDescriptionFile);
         ASSERT_EQ(dbExec(db, "DELETE FROM t_parameter"), kDbOk);
         dbClose(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testResetPlatform();
    gameReset();
    std::filesystem::remove(kDescriptionFile);
    ASSERT_TRUE(buildDemoDatabases());
    c.damage();
    settingsLoad();  // before the platform, as start-up's first read
    ASSERT_EQ(sysInit(), 0);
    StderrCapture err;
    settingsLoad();
    EXPECT_GT(messageFontPlain(), 0);
    EXPECT_GT(messageFontEdged(), 0);
    EXPECT_GT(fontTextWidth(messageFontPlain(), "漣"), 0);
    EXPECT_NE(err.text().find("the settings row of \"Description\" could not be read"),
              std::string::npos);
    const FontHandle made = messageFontPlain();
    settingsLoad();  // fonts in force are kept by a read that fails again
    EXPECT_EQ(messageFontPlain(), made);
  }
  testResetPlatform();
}

// A file locked by another program at start: the same, and the fonts come from the row once
// it can be read again.
TEST_F(TempDirTest, FontsAreMadeWhileTheSettingsFileIsLocked) {
  gameReset();
  ASSERT_TRUE(buildDemoDatabases());
  ASSERT_EQ(sysInit(), 0);
  DbConnection* holder = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(holder, "BEGIN EXCLUSIVE"), kDbOk);
  settingsLoad();
  EXPECT_GT(messageFontPlain(), 0);
  dbExec(holder, "ROLLBACK");
  dbClose(holder);
  settingsLoad();
  EXPECT_STREQ(settingsRow().font, "Noto Sans CJK JP");
  EXPECT_GT(messageFontPlain(), 0);
  testResetPlatform();
}

}  // namespace
