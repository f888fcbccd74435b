// Shift + S in the script scene: the frame just presented goes to ./saved_screen as
// SS_0<n>.png, n the first free number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/display.h"
#include "menus/menus_internal.h"
#include "tests/support/script_scene.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotScene : public ScriptScene {
 protected:
  void pressShiftS() {
    testSetKey(kKeyLShift, true);
    testSetKey(kKeyS, true);
    runFrames(1);  // the shortcut reads the key states filled in the same frame
    testSetKey(kKeyLShift, false);
    testSetKey(kKeyS, false);
    runFrames(1);
  }
  static bool exists(const std::string& name) { return fs::exists("saved_screen/" + name); }
  // The key rule wants more than 350 ms since the last picture; the test clock starts at 0.
  void startScript(const std::string& text) {
    ScriptScene::startScript(text);
    testClockAdvance(1000);
  }
};

TEST_F(ScreenshotScene, ShiftSWritesTheFramesPixels) {
  startScript("@@back,./back/room.jpg\n@@message,picture$emp$emp\n");
  fs::remove_all("saved_screen");
  runFrames(20);
  testSetKey(kKeyLShift, true);
  testSetKey(kKeyS, true);
  runFrames(1);
  testSetKey(kKeyLShift, false);
  testSetKey(kKeyS, false);
  ASSERT_TRUE(exists("SS_01.png"));
  EXPECT_FALSE(menusState().ScreenshotPending);
  std::vector<uint32_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(testReadFrame(frame, w, h));
  ASSERT_EQ(w, display().ScreenWidth);
  ASSERT_EQ(h, display().ScreenHeight);

  // Draw the saved file alone and compare it with the frame it was taken from.
  ImageHandle shot = gfxLoadImage("./saved_screen/SS_01.png", 0);
  ASSERT_GT(shot, 0);
  int sw = 0, sh = 0;
  ASSERT_EQ(gfxImageSize(shot, &sw, &sh), 0);
  EXPECT_EQ(sw, w);
  EXPECT_EQ(sh, h);
  gfxSetBlend(kBlendNone, 0);
  gfxSetBrightness(255, 255, 255);
  gfxClearScreen();
  gfxDrawImage(0, 0, shot, 0);
  gfxPresent();
  std::vector<uint32_t> drawn;
  ASSERT_TRUE(testReadFrame(drawn, w, h));
  ASSERT_EQ(drawn.size(), frame.size());
  int differing = 0;
  for (size_t i = 0; i < frame.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      int a = static_cast<int>((frame[i] >> shift) & 0xFF);
      int b = static_cast<int>((drawn[i] >> shift) & 0xFF);
      if (std::abs(a - b) > 2) {
        ++differing;
        break;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  gfxDeleteImage(shot);
}

TEST_F(ScreenshotScene, NumberingContinuesAfterExistingFiles) {
  startScript("@@message,picture$emp$emp\n");
  fs::create_directories("saved_screen");
  for (const char* name : {"SS_01.png", "SS_03.png", "ss_02.png", "SS_2.png"}) {
    ASSERT_TRUE(writeFile(std::string("saved_screen/") + name, "not a picture"));
  }
  runFrames(5);
  pressShiftS();
  EXPECT_TRUE(exists("SS_02.png"));
  runFrames(30);  // past the 350 ms guard
  pressShiftS();
  EXPECT_TRUE(exists("SS_04.png"));
  EXPECT_EQ(readFile("saved_screen/SS_03.png"), "not a picture") << "taken numbers are kept";
}

TEST_F(ScreenshotScene, HoldingShiftSTakesOnePictureEvery350Ms) {
  startScript("@@message,picture$emp$emp\n");
  fs::remove_all("saved_screen");
  runFrames(5);
  testSetKey(kKeyLShift, true);
  testSetKey(kKeyS, true);
  runFrames(67);  // about one second at 15 ms a frame
  testSetKey(kKeyLShift, false);
  testSetKey(kKeyS, false);
  int files = 0;
  for (const auto& e : fs::directory_iterator("saved_screen")) {
    (void)e;
    ++files;
  }
  EXPECT_GE(files, 2);
  EXPECT_LE(files, 3);
}

// A picture that cannot be written is reported with its path, and nothing says it was saved.
TEST_F(ScreenshotScene, APictureThatCannotBeWrittenIsReportedWithItsPath) {
  struct Case {
    const char* label;
    bool folderIsAFile;  // a file stands where the folder should be: nothing can be written
    bool saved;
  };
  const Case cases[] = {
      {"a file in the folder's place", true, false},
      {"the folder itself", false, true},
  };
  startScript("@@message,picture$emp$emp\n");
  runFrames(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all("saved_screen");
    if (c.folderIsAFile) {
      ASSERT_TRUE(writeFile("saved_screen", "not a folder"));
    }
    runFrames(30);  // past the 350 ms guard
    StdoutCapture out;
    pressShiftS();
    const std::string printed = out.text();
    const bool failed =
        printed.find(u8"ごめんね、スクリーンショット ./saved_screen/SS_01.pngを保存できなかった") !=
        std::string::npos;
    const bool claimed =
        printed.find(u8"にスクリーンショット ./saved_screen/SS_01.pngを保存したよ") !=
        std::string::npos;
    EXPECT_EQ(failed, !c.saved) << printed;
    EXPECT_EQ(claimed, c.saved) << printed;
    EXPECT_EQ(fs::is_regular_file("saved_screen/SS_01.png"), c.saved);
  }
  fs::remove_all("saved_screen");
}

}  // namespace
