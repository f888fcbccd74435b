// Hooks into the platform for tests: a test clock, a scripted input source, answers for the
// start-up question, and probes of what was drawn. Present only in the test build of the
// platform (the lanternfall_platform_test library, LANTERNFALL_TEST_BUILD); the shipped game
// has none of this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

// --- Test clock: sysNowMs, sysWait, the frame sleep and movie time follow it. ---
void testClockSet(int32_t ms);
void testClockAdvance(int32_t ms);

// --- Scripted input. The state set here is what the next sysProcessMessages latches. ---
void testSetMouse(int x, int y);        // back-buffer pixels
void testSetMouseButtons(int buttons);  // MouseButton bits
void testAddWheel(int notches);         // > 0 away from the player
void testSetKey(int code, bool down);   // game key code
void testLatchInput();                  // latches the scripted input now, as a pump would
void testReleaseAllInput();
void testSetWindowActive(bool active);
void testRequestClose();               // as if the window's close box was clicked; sticky:
                                       // every sysProcessMessages reports it until
void testCancelClose();                // takes the close request back (the window stays)
void testSetEnterKeyState(int state);  // what sysEnterKeyState reports before a window exists
void testSetVirtualScreen(int width, int height);
void testSetPrimaryScreen(int width, int height);  // what sysPrimaryScreenSize reports
// The installed family names fontEnumerate lists (UTF-8, in this order) instead of the machine's.
void testSetFontFamilies(const std::vector<std::string>& utf8Names);

// --- Game pads: virtual pads of SDL's (standard layout), so a test takes the real event path:
// plugging in, the game controller mapping, button and axis events, unplugging. After sysInit;
// a change is seen at the next sysProcessMessages.
enum TestPadControl {
  kTestPadA,
  kTestPadB,
  kTestPadX,
  kTestPadY,
  kTestPadBack,
  kTestPadStart,
  kTestPadRightShoulder,
  kTestPadUp,  // the d-pad
  kTestPadDown,
  kTestPadLeft,
  kTestPadRight,
};
// Plugs in a virtual pad; its id (> 0), -1 when SDL refuses.
int testPadAttach();
// Unplugs it (its buttons read as up from then on).
void testPadDetach(int pad);
void testPadSetButton(int pad, int control, bool down);
// The left stick, -32768 .. 32767 each way (y grows downwards).
void testPadSetStick(int pad, int x, int y);

// Answers for sysAskYesNoCancel, taken in order; with none queued the question returns Cancel.
void testQueueAnswer(int answer);
// Caption and text (UTF-8) of every question asked since the last testResetPlatform.
const std::vector<std::string>& testQuestionsAsked();
// The answer the platform's own question window gives to a sequence of key presses (game key
// codes; a Shift code holds shift for the next key), 0 when none answers. The window starts
// with the focus on Yes.
int testQuestionWindowAnswer(const std::vector<int>& keys);

// Called at the start of every sysProcessMessages with the number of pumps so far (0 first).
// Scene tests feed input frame by frame and stop the game (testRequestClose) from here.
void testSetFrameHook(std::function<void(int frame)> hook);
int testFrameCount();

// --- Probes ---
// Pixels of the last presented frame, 0xAARRGGBB, row-major; false before the first present.
bool testReadFrame(std::vector<uint32_t>& pixels, int& width, int& height);
// One drawn command of the last presented frame.
struct TestDrawCommand {
  std::string kind;    // "image", "stretch", "rotate", "box", "circle", "gauge", "text"
  int32_t handle;      // image or font handle, -1 for none
  int x1, y1, x2, y2;  // destination rectangle in back-buffer pixels
  int blend, param;    // blend mode and parameter in force
  int r, g, b;         // brightness in force
  std::string text;    // text commands: the Shift-JIS text
};
const std::vector<TestDrawCommand>& testLastDrawList();
// How many frames gfxPresent actually rendered (frames equal to the previous one are skipped).
int testRenderedFrameCount();
// A rectangle of back-buffer pixels.
struct TestRect {
  int x, y, w, h;
};
// What the last present drew again: the damaged rectangles, the whole screen as one rectangle
// for a frame drawn whole, nothing when the frame equalled the previous one.
const std::vector<TestRect>& testLastDamage();
// The next present draws the whole frame whatever it changed (a full redraw, to compare a frame
// drawn from its damage with).
void testForceFullRedraw();
// Number of live handles of every kind (images, sounds, fonts, movies).
int testLiveHandleCount();
// True when a live image's picture has been decoded; a picture is decoded at its first draw and
// holds its pixels from then on.
bool testImageDecoded(int32_t image);
// Bytes held by an image's picture, by all pictures and all surfaces (each counted once), and by
// the font cache's rendered texts: the holders a memory benchmark names.
size_t testImageBytes(int32_t image);
void testImageByteTotals(size_t* pictures, size_t* surfaces);
size_t testFontCacheBytes();
// Bytes of the samples of scaled pictures the software backend keeps between frames.
size_t testKeptSampleBytes();
// Window size in use (back-buffer size and whether full screen).
void testScreenMode(int* width, int* height, bool* fullScreen);

// Ends the platform if it is up and puts every platform state back to its start values
// (handles released, input cleared, clock 0, questions and hooks cleared).
void testResetPlatform();
