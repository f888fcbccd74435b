// The music room played frame by frame on the headless platform: locked and opened tracks, a
// short page, Play / Stop / Loop heard through SDL's disk driver, Play with nothing chosen, a
// track that does not load, and hover.
#include "extras/music_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "extras/extras_internal.h"
#include "script/unlocks.h"
#include "tests/extras/extras_scene.h"
#include "tests/support/media_test.h"

using namespace extrastest;

namespace {

Rect slotRect(int slot) {
  int l, t, r, b;
  musicSlotRect(slot, &l, &t, &r, &b);
  return layoutRect(l, t, r, b);
}
Rect playButton() { return layoutRect(830, 473, 918, 567); }
Rect stopButton() { return layoutRect(918, 473, 1000, 567); }
Rect replayButton() { return layoutRect(1000, 473, 1098, 567); }

// The texts of the last presented frame, in drawing order (Shift-JIS).
std::vector<std::string> textsDrawn() {
  std::vector<std::string> texts;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "text") texts.push_back(c.text);
  }
  return texts;
}

class MusicRoom : public ExtrasScene {};

// --- Locked and opened tracks --------------------------------------------------------------------

struct TrackCase {
  const char* name;
  bool routeEnded;
  const char* titleOfSlot2;  // Shift-JIS
  const char* pathAfterClick;
};
class MusicTracks : public MusicRoom, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(MusicTracks, ShowTheirTitlesOnlyOnceOpenedAndOnlyOpenedOnesCanBeChosen) {
  const TrackCase c = GetParam();
  if (c.routeEnded) openAllMusic();
  MusicRoomState& s = extrasState().music;
  std::vector<std::string> texts;
  ImageHandle slotImage = 0, slotExpected = -1;
  menutest::runScene(musicRoomRun, [&](int f) {
    if (f == 2) texts = textsDrawn();
    pressAt(f, 2, slotRect(2));
    if (f == 5) {
      slotImage = imageAt(slotRect(2));
      slotExpected = c.routeEnded ? s.Tracks[2].on : s.Tracks[2].over;
      testRequestClose();
    }
  });
  ASSERT_EQ(texts.size(), 10u) << "the shipped file has ten tracks";
  EXPECT_EQ(texts[2], c.titleOfSlot2);
  if (!c.routeEnded) {
    for (const std::string& t : texts) EXPECT_EQ(t, "??????????");
  }
  EXPECT_STREQ(s.MusicPath, c.pathAfterClick);
  EXPECT_EQ(s.MusicSelected, c.routeEnded ? 2 : kMusicNoSlot);
  EXPECT_EQ(slotImage, slotExpected)
      << "a chosen track shows its on look, a locked one stays hovered";
}

const TrackCase kTrackCases[] = {
    {"BeforeARouteEnd", false, "??????????", ""},
    {"AfterARouteEnd", true, "日常", "./bgm/Daily.mp3"},
};
INSTANTIATE_TEST_SUITE_P(Tracks, MusicTracks, ::testing::ValuesIn(kTrackCases),
                         [](const ::testing::TestParamInfo<TrackCase>& i) {
                           return std::string(i.param.name);
                         });

// --- Pages ---------------------------------------------------------------------------------------

struct PageCase {
  const char* name;
  int page;
  int rows;  // track rows the page shows
};
class MusicPages : public MusicRoom, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MusicPages, ShowOnlyTheRowsOfThePageRead) {
  const PageCase c = GetParam();
  // 25 tracks: page 1 full, page 2 with five, page 3 empty.
  std::string sql;
  for (int id = 11; id <= 25; ++id) {
    sql += "INSERT INTO t_music (id, name, dispName, loopMs, loopSp, opened) VALUES (" +
           std::to_string(id) + ", 'T" + std::to_string(id) + "', 'T" + std::to_string(id) +
           "', 0, 0, 1);";
  }
  execSql(sql);
  MusicRoomState& s = extrasState().music;
  ExtrasNav& n = extrasState().nav;
  size_t texts = 0;
  int tracksDrawn = 0;
  ImageHandle pageImage = 0, pageOn = -1;
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, pageButton(2));  // through the last page first: nothing of it may stay
    if (c.page != 2) pressAt(f, 5, pageButton(c.page));
    pressAt(f, 8, slotRect(12));  // an opened track on a full page, past the rows of a short one
    if (f == 10) {
      texts = textsDrawn().size();
      for (int i = 0; i < kMusicPerPage; ++i) tracksDrawn += imageAt(slotRect(i)) > 0;
      pageImage = imageAt(pageButton(c.page));
      pageOn = n.Pages[c.page].on;
      testRequestClose();
    }
  });
  EXPECT_EQ(s.MusicMaxIndex, c.rows);
  EXPECT_EQ(texts, static_cast<size_t>(c.rows));
  EXPECT_EQ(tracksDrawn, c.rows);
  EXPECT_EQ(pageImage, pageOn);
  EXPECT_EQ(s.MusicSelected, c.rows > 12 ? 12 : kMusicNoSlot);
}

const PageCase kPageCases[] = {
    {"First", 0, 20},
    {"SecondHoldsFive", 1, 5},
    {"ThirdIsEmpty", 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Pages, MusicPages, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) {
                           return std::string(i.param.name);
                         });

// --- Play, Stop and Loop on the disk driver ------------------------------------------------------

constexpr uintmax_t kBytesPerSecond = 44100 * 2 * sizeof(float);  // float stereo

using media_test::fileSize;
using media_test::peakBetween;

uintmax_t at(uintmax_t base, double seconds) {
  return base + static_cast<uintmax_t>(seconds * kBytesPerSecond);
}

class MusicRoomHeard : public MusicRoom {
 protected:
  void SetUp() override {
    outFolder = std::make_unique<TempDir>("lanternfall-disk");
    out = outFolder->path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    MusicRoom::SetUp();
  }
  void TearDown() override {
    MusicRoom::TearDown();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    outFolder.reset();
  }
  std::unique_ptr<TempDir> outFolder;
  std::string out;
};

TEST_F(MusicRoomHeard, PlayIsHeardTheLoopSwitchGoesOnWhereItStoppedAndStopSilencesIt) {
  // The track: half a second of tone, then a second and a half of silence.
  std::string tone = media_test::sineWav(0.5);
  const std::string silence(static_cast<size_t>(1.5 * 44100) * 2, '\0');
  std::string samples = tone.substr(44) + silence;
  ASSERT_TRUE(writeFile("bgm/tone.mp3", monoWav16(44100, samples)));
  execSql("UPDATE t_music SET name = 'tone', opened = 1 WHERE id = 1;");
  MusicRoomState& s = extrasState().music;
  uintmax_t started = 0, toggled = 0, stopped = 0;
  bool loopOn = false, heldHandle = false;
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, slotRect(0));
    pressAt(f, 5, inside(playButton()));
    if (f == 6) started = fileSize(out);
    if (f == 8) {
      // A second into the track (in its silence), the loop switch.
      ASSERT_TRUE(media_test::waitFor([&] { return fileSize(out) >= at(started, 1.0); }));
      toggled = fileSize(out);
    }
    pressAt(f, 8, inside(replayButton()));
    if (f == 10) {
      loopOn = s.MusicLoop;
      heldHandle = s.MusicHandle > 0;
    }
    if (f == 11) {
      ASSERT_TRUE(media_test::waitFor([&] { return fileSize(out) >= at(toggled, 2.0); }));
      stopped = fileSize(out);
    }
    pressAt(f, 11, inside(stopButton()));
    if (f == 14) {
      ASSERT_TRUE(media_test::waitFor([&] { return fileSize(out) >= at(stopped, 0.75); }));
      testRequestClose();
    }
  });
  EXPECT_FALSE(s.MusicPlaying);
  EXPECT_EQ(s.MusicHandle, -1);
  testResetPlatform();  // closes the device: the file is complete
  const std::string raw = readFile(out);

  EXPECT_GT(peakBetween(raw, started, at(started, 0.3)), 0.01f) << "Play is not heard";
  EXPECT_TRUE(loopOn);
  EXPECT_TRUE(heldHandle);
  // Going on where it stopped: the rest of the silence first, not the tone from the top.
  EXPECT_EQ(peakBetween(raw, at(toggled, 0.25), at(toggled, 0.6)), 0.0f)
      << "the loop switch started the track again from the top";
  // Looping: after the end of the track its tone comes round again.
  EXPECT_GT(peakBetween(raw, at(toggled, 0.6), at(toggled, 2.0)), 0.01f)
      << "the track does not loop after the switch";
  EXPECT_EQ(peakBetween(raw, at(stopped, 0.25), at(stopped, 0.75)), 0.0f)
      << "the track is heard after Stop";
}

// --- Play without a playable track ---------------------------------------------------------------

TEST_F(MusicRoom, PlayWithNoTrackChosenPlaysNothingAndChangesNothing) {
  MusicRoomState& s = extrasState().music;
  bool lockTaken = true, restsOff = false;
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, inside(playButton()));
    if (f == 3) {
      lockTaken = latchState().InputLock;
      restsOff = s.PlayRest == s.Play.off && s.StopRest == s.Stop.off;
      testRequestClose();
    }
  });
  EXPECT_FALSE(s.MusicPlaying);
  EXPECT_FALSE(lockTaken);
  EXPECT_TRUE(restsOff) << "Play or Stop changed its look";
}

TEST_F(MusicRoom, ATrackThatFailsToLoadSaysSoWithItsPath) {
  execSql("UPDATE t_music SET name = 'missing', opened = 1 WHERE id = 1;");
  auto capture = std::make_unique<StdoutCapture>();
  auto warnings = std::make_unique<StderrCapture>();
  MusicRoomState& s = extrasState().music;
  bool playing = false;
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, slotRect(0));
    pressAt(f, 5, inside(playButton()));
    if (f == 7) {
      playing = s.MusicPlaying;
      testRequestClose();
    }
  });
  const std::string printed = capture->text();
  const std::string warned = warnings->text();
  capture.reset();
  warnings.reset();
  EXPECT_NE(printed.find(u8"./bgm/missing.mp3 が読み込めなかったから、この曲は流せないね\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(warned.find("\"./bgm/missing.mp3\" not loaded"), std::string::npos)
      << "the warning channel does not name the track: " << warned;
  EXPECT_TRUE(playing) << "the Play state changes even when the track does not load";
}

// --- The console lines of Play, Loop and Stop ----------------------------------------------------

struct ConsoleCase {
  const char* name;
  bool fullScreen;
  const char* lines;  // what the presses print, in order (UTF-8)
};
class MusicRoomConsole : public MusicRoom, public ::testing::WithParamInterface<ConsoleCase> {};

// Loop on, Play, Loop off, Stop on an opened track: the track's path when chosen and played, the
// looped play's line, the loop switch's lines in full screen only, and Stop's line.
TEST_P(MusicRoomConsole, PrintsTheLinesOfEachPress) {
  const ConsoleCase c = GetParam();
  openAllMusic();
  setFullScreen(c.fullScreen);
  auto capture = std::make_unique<StdoutCapture>();
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, slotRect(2));
    pressAt(f, 5, inside(replayButton()));
    pressAt(f, 8, inside(playButton()));
    pressAt(f, 11, inside(replayButton()));
    pressAt(f, 14, inside(stopButton()));
    if (f == 16) testRequestClose();
  });
  std::string printed = capture->text();
  capture.reset();
  // Only the lines of the presses, in the order printed.
  std::vector<std::pair<size_t, std::string>> found;
  for (const char* line :
       {"./bgm/Daily.mp3\n", u8"ループさせるんだね？任せてよ\n",
        u8"僕もこの曲は気に入っているんだ\n", u8"ループやめてしまうんだね。わかったよ\n",
        u8"この曲好きなんだけどな...\n"}) {
    for (size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1)) {
      found.emplace_back(at, line);
    }
  }
  std::sort(found.begin(), found.end());
  std::string sequence;
  for (const auto& [at, line] : found) sequence += line;
  EXPECT_EQ(sequence, c.lines);
}

// The path is printed when the track is chosen and again when it plays.
const ConsoleCase kConsoleCases[] = {
    {"FullScreen", true,
     u8"./bgm/Daily.mp3\n"
     u8"ループさせるんだね？任せてよ\n"
     u8"./bgm/Daily.mp3\n"
     u8"僕もこの曲は気に入っているんだ\n"
     u8"ループやめてしまうんだね。わかったよ\n"
     u8"この曲好きなんだけどな...\n"},
    {"Window", false,
     u8"./bgm/Daily.mp3\n"
     u8"./bgm/Daily.mp3\n"
     u8"僕もこの曲は気に入っているんだ\n"
     u8"この曲好きなんだけどな...\n"},
};
INSTANTIATE_TEST_SUITE_P(Screens, MusicRoomConsole, ::testing::ValuesIn(kConsoleCases),
                         [](const ::testing::TestParamInfo<ConsoleCase>& i) {
                           return std::string(i.param.name);
                         });

// A track file name longer than the room keeps (99 bytes) would name another file: the track
// says so and cannot be chosen.
TEST_F(MusicRoom, ATrackNameLongerThanTheRoomKeepsCannotBeChosen) {
  execSql("UPDATE t_music SET name = '" + std::string(120, 'n') + "', opened = 1 WHERE id = 1;");
  auto capture = std::make_unique<StdoutCapture>();
  MusicRoomState& s = extrasState().music;
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, slotRect(0));
    if (f == 4) testRequestClose();
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_NE(printed.find(u8"ファイル名が長すぎて読み込めないよ(99 バイトまで): nnnn"),
            std::string::npos)
      << printed;
  EXPECT_STREQ(s.MusicPath, "");
  EXPECT_EQ(s.MusicSelected, kMusicNoSlot);
}

// --- Hover ---------------------------------------------------------------------------------------

class MusicHover : public MusicRoom, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(MusicHover, ShowsTheOverLookAndRestsAfterwards) {
  openAllMusic();
  expectHoverLook(musicRoomRun, GetParam(), 2);
}

MusicRoomState& room() { return extrasState().music; }
const HoverCase kHoverCases[] = {
    {"Track", [] { return slotRect(0); }, [] { return room().Tracks[0].over; }},
    {"Play", playButton, [] { return room().Play.over; }},
    {"Stop", stopButton, [] { return room().Stop.over; }},
    {"Loop", replayButton, [] { return room().Replay.over; }},
    {"SecondPage", [] { return pageButton(1); }, [] { return extrasState().nav.Pages[1].over; }},
    {"ThirdPage", [] { return pageButton(2); }, [] { return extrasState().nav.Pages[2].over; }},
    {"Exit", exitButton, [] { return extrasState().nav.Exit.over; }},
};
INSTANTIATE_TEST_SUITE_P(Buttons, MusicHover, ::testing::ValuesIn(kHoverCases),
                         [](const ::testing::TestParamInfo<HoverCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
