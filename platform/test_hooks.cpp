// Test hooks of the platform (test build only): the test clock, scripted input, queued answers
// for the question, the frame hook, pushed SDL events and the reset.
#include "platform/test_hooks.h"

#include <deque>
#include <map>

#include "platform/gfx_internal.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks_gfx.h"

namespace {

// State behind the hooks, held in one instance. testResetPlatform puts back its fields one by one
// and leaves out nextPad, so a field added here needs its own line there.
struct Hooks {
  int64_t clock = 0;
  std::deque<int> answers;
  std::vector<std::string> questions;
  std::function<void(int)> frameHook;
  int frames = 0;
  TestInputState input;
  // Window coordinates of the last testPushMouseMotion; testPushMouseButton stamps them on its
  // events.
  int lastMotionX = 0, lastMotionY = 0;
  std::map<int, SDL_Joystick*> pads;  // virtual pads plugged in by testPadAttach, by id
  // Last id handed out. It keeps counting across testResetPlatform, so an id from before a reset
  // finds no pad instead of a newer one.
  int nextPad = 0;
};

// Built at the first call, so a hook called while other globals are still being initialised finds
// it ready.
Hooks& hooks() {
  static Hooks s;
  return s;
}

}  // namespace

// A reference to the live state, not a copy. The reset assigns over it in place, so a kept
// reference stays valid.
TestInputState& testInput() { return hooks().input; }

// --- Clock ---

void testClockSet(int32_t ms) { hooks().clock = ms; }
void testClockAdvance(int32_t ms) { hooks().clock += ms; }
void testClockAdvance64(int64_t ms) { hooks().clock += ms; }
void testClockReset() { hooks().clock = 0; }
int64_t testClockNow() { return hooks().clock; }

// --- Scripted input ---

void testSetMouse(int x, int y) {
  TestInputState& t = testInput();
  t.mouseScripted = true;
  t.mouseX = x;
  t.mouseY = y;
}

void testSetMouseButtons(int buttons) { testInput().buttons = buttons; }
// Notches add up: 2 and then -1 leave 1.
void testAddWheel(int notches) { testInput().wheel += notches; }

void testSetKey(int code, bool down) {
  if (code < 0 || code > 255) return;
  testInput().keys[code] = down ? 1 : 0;
}

void testLatchInput() { inputLatch(); }

// The pointer position, window activity and a close request are left as they are;
// testResetPlatform clears those too.
void testReleaseAllInput() {
  TestInputState& t = testInput();
  t.buttons = 0;
  t.wheel = 0;
  for (uint8_t& k : t.keys) k = 0;
}

void testSetWindowActive(bool active) { testInput().windowActive = active; }
void testRequestClose() { testInput().closeRequested = true; }
void testCancelClose() { testInput().closeRequested = false; }
void testSetEnterKeyState(int state) { testInput().enterKeyState = state; }

void testSetVirtualScreen(int width, int height) {
  testInput().virtualWidth = width;
  testInput().virtualHeight = height;
}

void testSetPrimaryScreen(int width, int height) {
  testInput().primaryWidth = width;
  testInput().primaryHeight = height;
}

void testSetFontFamilies(const std::vector<std::string>& utf8Names) {
  testInput().fontFamiliesSet = true;
  testInput().fontFamilies = utf8Names;
}

// --- Question ---

void testQueueAnswer(int answer) { hooks().answers.push_back(answer); }

const std::vector<std::string>& testQuestionsAsked() { return hooks().questions; }

int testQuestionWindowAnswer(const std::vector<int>& keys) {
  // Passed by address to questionKeyAnswer, so a focus change made by one key carries over to the
  // next.
  int focus = 0;
  bool shift = false;
  for (int code : keys) {
    if (code == kKeyLShift || code == kKeyRShift) {
      shift = true;
      continue;
    }
    int answer = questionKeyAnswer(code, shift, &focus);
    // One Shift code covers one key: in Shift, X, Y only X is judged with shift held.
    shift = false;
    if (answer != 0) return answer;
  }
  return 0;
}

// Each question is recorded as one entry: the caption, a line feed, the text.
int testTakeAnswer(const char* caption, const char* text) {
  Hooks& h = hooks();
  // Recorded before the queue is looked at, so a question that falls back to Cancel is listed too.
  // Both strings must be non-null.
  h.questions.push_back(std::string(caption) + "\n" + text);
  if (h.answers.empty()) return kAnswerCancel;
  int a = h.answers.front();
  h.answers.pop_front();
  return a;
}

// --- Frames ---

void testSetFrameHook(std::function<void(int frame)> hook) { hooks().frameHook = std::move(hook); }
int testFrameCount() { return hooks().frames; }

void testOnPump() {
  Hooks& h = hooks();
  // The hook gets the count from before this pump, while testFrameCount already includes it: in
  // the first call frame is 0 and testFrameCount returns 1.
  int frame = h.frames++;
  if (h.frameHook) {
    // The hook may replace itself; keep the running one alive until it returns.
    std::function<void(int)> hook = h.frameHook;
    hook(frame);
  }
}

int testLiveHandleCount() {
  return imageLiveHandleCount() + audioLiveHandleCount() + fontLiveHandleCount() +
         movieLiveHandleCount();
}

bool testImageDecoded(int32_t image) { return imageIsDecoded(image); }

size_t testImageBytes(int32_t image) { return imageBytes(image); }
void testImageByteTotals(size_t* pictures, size_t* surfaces) {
  imageByteTotals(pictures, surfaces);
}
size_t testFontCacheBytes() { return fontCacheBytes(); }
size_t testKeptSampleBytes() { return gfxSoftwareKeptBytes(); }

// --- Game pads ---

int testPadAttach() {
  // The result is a device index, which can shift as devices come and go, so it is used just to
  // open the pad and is not stored. The last argument asks for no hats; the d-pad is sent as
  // buttons.
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return -1;
  SDL_Joystick* j = SDL_JoystickOpen(index);  // the handle the virtual state is set through
  if (!j) {
    // Without this a pad that could not be opened would stay plugged in with no id to detach it
    // by.
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  Hooks& h = hooks();
  // Counted up before use, so ids start at 1 and cannot be confused with the -1 of a failure.
  const int pad = ++h.nextPad;
  h.pads[pad] = j;
  return pad;
}

void testPadDetach(int pad) {
  Hooks& h = hooks();
  auto it = h.pads.find(pad);
  if (it == h.pads.end()) return;
  // Read before the close, since the handle cannot be used afterwards. The instance id stays with
  // the device, so the loop below can find its present index.
  const SDL_JoystickID id = SDL_JoystickInstanceID(it->second);
  SDL_JoystickClose(it->second);
  h.pads.erase(it);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

void testPadSetButton(int pad, int control, bool down) {
  // Indexed by TestPadControl, so both must keep the same order: kTestPadUp is 7, and entry 7 is
  // SDL_CONTROLLER_BUTTON_DPAD_UP.
  static const SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                      SDL_CONTROLLER_BUTTON_B,
                                                      SDL_CONTROLLER_BUTTON_X,
                                                      SDL_CONTROLLER_BUTTON_Y,
                                                      SDL_CONTROLLER_BUTTON_BACK,
                                                      SDL_CONTROLLER_BUTTON_START,
                                                      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                      SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                      SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                      SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                      SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  auto it = hooks().pads.find(pad);
  if (it == hooks().pads.end() || control < 0 ||
      control >= static_cast<int>(sizeof kButtons / sizeof kButtons[0]))
    return;
  // SDL's virtual pad of the game-controller type numbers its buttons as SDL_GameControllerButton.
  SDL_JoystickSetVirtualButton(it->second, kButtons[control], down ? SDL_PRESSED : SDL_RELEASED);
}

void testPadSetStick(int pad, int x, int y) {
  auto it = hooks().pads.find(pad);
  if (it == hooks().pads.end()) return;
  // Clamps before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536 and push
  // the stick the other way.
  auto axis = [](int v) {
    return static_cast<Sint16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  };
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX, axis(x));
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY, axis(y));
}

// --- Reset ---

void testResetPlatform() {
  warnSetContext(nullptr);
  warnLogStop();
  // The virtual pads go with the game controller subsystem as the platform ends.
  for (auto& [pad, joystick] : hooks().pads) SDL_JoystickClose(joystick);
  // The handles are closed now, so the ids must go too, or testPadDetach would close one a second
  // time.
  hooks().pads.clear();
  sysTestReset();
  imageReleaseAll();
  fontReleaseAll();
  movieReleaseAll();
  // Turning it off drops the samples kept so far; turning it on again restores the default for the
  // next test.
  gfxSoftwareKeepSamples(false);
  gfxSoftwareKeepSamples(true);
  audioShutdown();
  inputReset();
  gfxResetSettings();
  gfxResetCounters();
  Hooks& h = hooks();
  h.clock = 0;
  h.answers.clear();
  h.questions.clear();
  h.frameHook = nullptr;
  h.frames = 0;
  // Replacing the whole struct also covers input fields added later.
  h.input = TestInputState();
  h.lastMotionX = h.lastMotionY = 0;
}

// --- Pushed SDL events ---

static void pushKey(int sdlScancode, int sdlKeySym, Uint16 mod, bool down) {
  SDL_Event e;
  // Fields not set below, such as the key repeat count, must be zero rather than stack contents.
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
  e.key.keysym.sym = sdlKeySym;
  e.key.keysym.mod = mod;
  // Without a window the event carries window id 0.
  e.key.windowID = gfxWindow() ? SDL_GetWindowID(gfxWindow()) : 0;
  // SDL copies the event into its queue, so a local one is enough.
  SDL_PushEvent(&e);
}

void testPushKeySym(int sdlScancode, int sdlKeySym, bool down) {
  pushKey(sdlScancode, sdlKeySym, KMOD_NONE, down);
}

// The symbol comes from the current keyboard layout; only the modifier differs from testPushKey.
void testPushKeyWithAlt(int sdlScancode, bool down) {
  pushKey(sdlScancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdlScancode)), KMOD_LALT,
          down);
}

void testPushKey(int sdlScancode, bool down) {
  testPushKeySym(sdlScancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdlScancode)), down);
}

void testPushMouseMotion(int windowX, int windowY) {
  Hooks& h = hooks();
  h.lastMotionX = windowX;
  h.lastMotionY = windowY;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = windowX;
  e.motion.y = windowY;
  e.motion.windowID = gfxWindow() ? SDL_GetWindowID(gfxWindow()) : 0;
  SDL_PushEvent(&e);
}

void testPushMouseButton(int button, bool down) {
  Hooks& h = hooks();
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Compared for equality, so pass one button at a time: two bits combined match neither test and
  // come out as the left button.
  e.button.button = button == kMouseRight    ? SDL_BUTTON_RIGHT
                    : button == kMouseMiddle ? SDL_BUTTON_MIDDLE
                                             : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = h.lastMotionX;
  e.button.y = h.lastMotionY;
  e.button.windowID = gfxWindow() ? SDL_GetWindowID(gfxWindow()) : 0;
  SDL_PushEvent(&e);
}

void testPushWheel(int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.windowID = gfxWindow() ? SDL_GetWindowID(gfxWindow()) : 0;
  SDL_PushEvent(&e);
}

// Pushes the notification alone; the window itself keeps its size.
void testPushWindowMaximized() {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
  e.window.windowID = gfxWindow() ? SDL_GetWindowID(gfxWindow()) : 0;
  SDL_PushEvent(&e);
}

int testKeyCodeOfScancode(int sdlScancode) {
  return inputKeyCodeOf(static_cast<SDL_Scancode>(sdlScancode));
}

void testSetWindowSize(int width, int height) {
  SDL_Window* w = gfxWindow();
  if (w) SDL_SetWindowSize(w, width, height);
}

void testWindowSize(int* width, int* height) {
  // Without a window the size reads 0 by 0. Either pointer may be null.
  int w = 0, h = 0;
  if (gfxWindow()) SDL_GetWindowSize(gfxWindow(), &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void testForceRenderDriver(const char* name) { gfxForceRenderDriver(name); }

int testKeepSamples(bool keep) { return gfxSoftwareKeepSamples(keep); }
const char* testRendererName() { return gfxRendererName(); }
const char* testRendererNameForced() { return gfxForcedRenderDriver(); }

bool testReadWindow(std::vector<uint32_t>& pixels, int& width, int& height) {
  SDL_Window* w = gfxWindow();
  // All checks come before the first write, so a false return leaves pixels, width and height
  // untouched.
  if (!w || std::string(gfxRendererName()) != "software") return false;
  // The surface belongs to the window and must not be freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  // The rows are read as 32-bit values below, which needs four bytes a pixel.
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  width = surface->w;
  height = surface->h;
  pixels.resize(static_cast<size_t>(width) * height);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded: with a width of 3 and a
    // pitch of 16, row 2 starts at byte 32, not 24.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    // The top byte is forced to 255 whatever the surface holds there: 0x00123456 is returned as
    // 0xFF123456.
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = row[x] | 0xFF000000u;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}
