// Helpers of the armoured-suit overlay tests on the stage fixture: the overlay pictures as solid
// colours (the boot cut-in, a white-circle rule picture, lamps whose off and on looks differ),
// script lines run through the interpreter, and the overlay switched on and shown booted.
#pragma once

#include <string>
#include <vector>

#include "stage/message_window.h"
#include "tests/support/stage_test.h"
#include "usa/usa.h"

namespace usa_test {

// Colours of the generated overlay pictures.
constexpr uint32_t kCutInColour = 0xFF3080C0u;  // ./06/cutIn_boot.png, 1920 x 1080
constexpr uint32_t kLampOffColour[kUsaLampCount] = {0xFF202020u, 0xFF302010u, 0xFF301010u,
                                                    0xFF102030u, 0xFF101030u};
constexpr uint32_t kLampOnColour[kUsaLampCount] = {0xFF20E060u, 0xFFE0A020u, 0xFFE02020u,
                                                   0xFF20A0E0u, 0xFF4040F0u};
constexpr uint32_t kFaceColour = 0xFFC08040u;         // ./07/face.png, 338 x 314
constexpr uint32_t kNoDataColour = 0xFF505050u;       // ./back/NoData.jpg (PNG bytes), 236 x 129
constexpr uint32_t kZoomPictureColour = 0xFF80FF80u;  // ./06/zoom_target.png, 550 x 477
constexpr uint32_t kAlertColour = 0xFFFF0000u;        // ./06/alert_danger.png, 1920 x 1080

// A colour (0xRRGGBB) drawn at opacity alpha (0..255) over another.
inline uint32_t blendOver(uint32_t top, uint32_t under, int alpha) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const int t = (top >> s) & 0xFF, u = (under >> s) & 0xFF;
    out |= static_cast<uint32_t>((t * alpha + u * (255 - alpha) + 127) / 255) << s;
  }
  return out;
}

class UsaStage : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    writeOverlayPictures();
  }

  static void writeOverlayPictures() {
    writeFile("06/cutIn_boot.png", solidPng(1920, 1080, kCutInColour));
    // A white circle (a quarter of the height across) on black, as the rule picture is drawn.
    std::vector<uint32_t> circle(192 * 108, 0xFF000000u);
    for (int y = 0; y < 108; ++y) {
      for (int x = 0; x < 192; ++x) {
        const int dx = x - 96, dy = y - 54;
        if (dx * dx + dy * dy <= 14 * 14) circle[static_cast<size_t>(y) * 192 + x] = 0xFFFFFFFFu;
      }
    }
    writeFile("back/whiteCircle2.png", pngOf(192, 108, circle));
    const char* const lamps[kUsaLampCount][2] = {
        {"06/stndbyMode_off.png", "06/stndbyMode_on.png"},
        {"06/suppressionMode_off.png", "06/suppressionMode_on.png"},
        {"06/highFmode_off.png", "06/highFmode_on.png"},
        {"06/raderEoff.png", "06/raderEon.png"},
        {"06/ECM_off.png", "06/ECM_on.png"},
    };
    for (int lamp = 0; lamp < kUsaLampCount; ++lamp) {
      writeFile(lamps[lamp][0], solidPng(40, 20, kLampOffColour[lamp]));
      writeFile(lamps[lamp][1], solidPng(40, 20, kLampOnColour[lamp]));
    }
    writeFile("07/face.png", solidPng(338, 314, kFaceColour));
    writeFile("back/NoData.jpg", solidPng(236, 129, kNoDataColour));
    writeFile("06/zoom_target.png", solidPng(550, 477, kZoomPictureColour));
    writeFile("06/alert_danger.png", solidPng(64, 36, kAlertColour));
  }

  // The armour on (the window in its overlay variant) and the overlay shown booted at once.
  static void bootedOverlay() {
    usaStart(true);
    messageSetView(3);
    usaSetBooted();
  }
};

}  // namespace usa_test
