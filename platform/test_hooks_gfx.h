// More test-build hooks for the graphics and input side of the platform: real SDL events pushed
// into the queue (so the event path, key table and latching are what a test sees), the window
// size, and the render driver. Present only in lanternfall_platform_test.
#pragma once

#include <cstdint>
#include <vector>

// Pushes an SDL key event (sdlScancode: the USB usage number SDL uses, e.g. 4 = A, 40 = Return).
void testPushKey(int sdlScancode, bool down);
// Pushes an SDL key event with a given key symbol (for keys whose layout symbol matters, "@").
void testPushKeySym(int sdlScancode, int sdlKeySym, bool down);
// Pushes an SDL key event with Alt held (Alt+Enter toggles the screen mode).
void testPushKeyWithAlt(int sdlScancode, bool down);
// Pushes a mouse motion to window client coordinates.
void testPushMouseMotion(int windowX, int windowY);
// Pushes a mouse button event (MouseButton bit) at the last motion position.
void testPushMouseButton(int button, bool down);
// Pushes a wheel event (SDL y: > 0 away from the player).
void testPushWheel(int y);
// Game key code of an SDL scancode, 0 when the key has none.
int testKeyCodeOfScancode(int sdlScancode);
// Pushes the window event of a click on the maximise box.
void testPushWindowMaximized();
// Window client size (as a player's resize would make it) and the current one.
void testSetWindowSize(int width, int height);
void testWindowSize(int* width, int* height);
// Drawing backend for the next sysInit: "software", "opengl" (or another SDL render driver for the
// OpenGL backend), "" = chosen at start. The backend in use ("" when down).
void testForceRenderDriver(const char* name);
// Whether the software backend keeps the samples of scaled pictures between frames (on unless a
// test turns it off; off drops what it kept), so a test can compare frames drawn both ways.
// Returns how many samples it held.
int testKeepSamples(bool keep);
const char* testRendererNameForced();  // what testForceRenderDriver last set
const char* testRendererName();
// The pixels the window shows (0xAARRGGBB, alpha 255), read from the window's surface: the
// software backend only (false on the OpenGL backend, whose window cannot be read back).
bool testReadWindow(std::vector<uint32_t>& pixels, int& width, int& height);
