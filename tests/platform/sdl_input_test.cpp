// Input: the key-code table, presses latched per frame, the wheel, scripted input through the
// test hooks, and mouse positions in back-buffer pixels when the window is stretched.
#include "tests/platform/gfx_test_support.h"

namespace {

// SDL scancodes (USB usage numbers) -> game key codes.
struct KeyCase {
  int scancode;
  int code;
};

TEST(PlatformKeys, ScancodesMapToGameKeyCodes) {
  // The scancode alone decides here. {0, 0} pins that a scancode with no game key gives code 0.
  const KeyCase cases[] = {
      {41, 1},    {30, 2},    {38, 10},  {39, 11},  {42, 14},  {43, 15},  {20, 16},  {26, 17},
      {8, 18},    {19, 25},   {40, 28},  {224, 29}, {4, 30},   {22, 31},  {15, 38},  {225, 42},
      {29, 44},   {16, 50},   {229, 54}, {226, 56}, {44, 57},  {58, 59},  {67, 68},  {88, 156},
      {228, 157}, {230, 184}, {74, 199}, {82, 200}, {75, 201}, {80, 203}, {79, 205}, {77, 207},
      {81, 208},  {78, 209},  {73, 210}, {76, 211}, {47, 26},  {0, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(testKeyCodeOfScancode(c.scancode), c.code) << "scancode " << c.scancode;
  }
}

class InputTest : public GfxTest {};

TEST_F(InputTest, PressInsideOnePumpReadsDownForThatFrame) {
  // Press and release are both queued before the one pump, so the key and the button are already
  // up again when it ends. Only a latch on the press can make them read as down.
  testPushKey(4, true);  // A
  testPushKey(4, false);
  testPushMouseMotion(10, 10);
  testPushMouseButton(kMouseRight, true);
  testPushMouseButton(kMouseRight, false);
  EXPECT_EQ(sysProcessMessages(), 0);
  EXPECT_EQ(inKeyDown(kKeyA), 1);
  EXPECT_EQ(inMouseButtons(), kMouseRight);
  uint8_t keys[256];
  inAllKeys(keys);
  // The entries are unsigned, so a sum of 1 together with keys[kKeyA] == 1 proves that the other
  // 255 codes read 0.
  int down = 0;
  for (uint8_t k : keys) down += k;
  EXPECT_EQ(down, 1);
  EXPECT_EQ(keys[kKeyA], 1);
  // With no new events, this pump has to drop the latch.
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyA), 0);
  EXPECT_EQ(inMouseButtons(), 0);
}

TEST_F(InputTest, HeldKeyStaysDownUntilReleased) {
  testPushKey(40, true);  // Return
  sysProcessMessages();
  // The second pump gets no event; the key must stay down because no release has come, not because
  // of a fresh press.
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyEnter), 1);
  testPushKey(40, false);
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyEnter), 0);
  // inAllKeys fills 256 entries, so 300 and -1 lie outside the table and have to read as up.
  EXPECT_EQ(inKeyDown(300), 0);
  EXPECT_EQ(inKeyDown(-1), 0);
}

TEST_F(InputTest, AtSignKeyReadsAs145) {
  // By scancode alone, 47 maps to 26, as in the table above. The '@' symbol sent with it takes
  // precedence, so 26 must stay up.
  testPushKeySym(47, '@', true);  // the key right of P on a JIS board
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyAt), 1);
  EXPECT_EQ(inKeyDown(26), 0);
  testPushKeySym(47, '@', false);
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyAt), 0);
}

TEST_F(InputTest, WheelAwayIsPositiveAndClearedOnRequest) {
  testPushWheel(1);
  testPushWheel(1);
  sysProcessMessages();
  // Argument 0 reads the sum and keeps it, 1 reads and then clears it: two notches read 2, 2, then
  // 0.
  EXPECT_EQ(inWheel(0), 2);
  EXPECT_EQ(inWheel(1), 2);
  EXPECT_EQ(inWheel(1), 0);
  testPushWheel(-1);
  sysProcessMessages();
  EXPECT_EQ(inWheel(1), -1);
}

TEST_F(InputTest, ScriptedInputIsLatchedByTheNextPump) {
  testSetMouse(100, -5);
  testSetMouseButtons(kMouseLeft | kMouseMiddle);
  testSetKey(kKeyEscape, true);
  testAddWheel(-3);
  int x = 0, y = 0;
  EXPECT_EQ(inKeyDown(kKeyEscape), 0) << "nothing before the pump";
  sysProcessMessages();
  inMousePos(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -5);
  EXPECT_EQ(inMouseButtons(), kMouseLeft | kMouseMiddle);
  EXPECT_EQ(inKeyDown(kKeyEscape), 1);
  EXPECT_EQ(inWheel(1), -3);
  testReleaseAllInput();
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), 0);
  EXPECT_EQ(inKeyDown(kKeyEscape), 0);
  // Unlike testSetMouse, this takes effect without a pump in between.
  inSetMousePos(7, 8);
  inMousePos(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST_F(InputTest, MousePositionIsInBackBufferPixelsWhenTheWindowIsStretched) {
  start(640, 360);
  testSetWindowSize(1280, 720);
  sysProcessMessages();
  int ww = 0, wh = 0;
  testWindowSize(&ww, &wh);
  ASSERT_EQ(ww, 1280);
  struct Case {
    int wx, wy, bx, by;
  } cases[] = {{640, 360, 320, 180}, {0, 0, 0, 0}, {1279, 719, 639, 359}, {100, -10, 50, -5}};
  for (const Case& c : cases) {
    testPushMouseMotion(c.wx, c.wy);
    sysProcessMessages();
    int x = 0, y = 0;
    inMousePos(&x, &y);
    EXPECT_EQ(x, c.bx) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.by) << c.wx << "," << c.wy;
  }
}

TEST_F(InputTest, CloseRequestIsStickyUntilTakenBack) {
  EXPECT_EQ(sysProcessMessages(), 0);
  testRequestClose();
  EXPECT_NE(sysProcessMessages(), 0);
  EXPECT_NE(sysProcessMessages(), 0);
  testCancelClose();
  EXPECT_EQ(sysProcessMessages(), 0);
  sysEnd();
  EXPECT_NE(sysProcessMessages(), 0) << "the platform has ended";
}

TEST_F(InputTest, FrameHookSeesEveryPumpInOrder) {
  std::vector<int> seen;
  testSetFrameHook([&](int frame) { seen.push_back(frame); });
  int first = testFrameCount();
  for (int i = 0; i < 3; ++i) sysProcessMessages();
  // Fatal, because the lines below index into seen. Each pump passes the count from before it is
  // raised: starting at 5, the hook gets 5, 6 and 7, and the count ends at 8.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], first);
  EXPECT_EQ(seen[2], first + 2);
  EXPECT_EQ(testFrameCount(), first + 3);
}

TEST_F(InputTest, EnterKeyStateBeforeAndAfterTheWindow) {
  // The platform is ended first, so the value set through the hook is all there is to answer from.
  sysEnd();
  testSetEnterKeyState(1);
  EXPECT_EQ(sysEnterKeyState(), 1);
  testSetEnterKeyState(0);
  EXPECT_EQ(sysEnterKeyState(), 0);
  start(320, 180);
  EXPECT_EQ(sysEnterKeyState(), 0);
  // No pump runs between these events and the poll: the call itself must notice the press, report
  // it once and then read 0.
  testPushKey(40, true);
  testPushKey(40, false);
  EXPECT_EQ(sysEnterKeyState(), 1) << "pressed since the last poll";
  EXPECT_EQ(sysEnterKeyState(), 0);
  testSetKey(kKeyEnter, true);
  EXPECT_EQ(sysEnterKeyState(), 1);
}

TEST_F(InputTest, WindowActiveFollowsTheHook) {
  EXPECT_NE(winIsActive(), 0);
  // Takes effect without a pump.
  testSetWindowActive(false);
  EXPECT_EQ(winIsActive(), 0);
}

}  // namespace
