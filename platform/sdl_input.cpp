// Mouse and keyboard: SDL events gathered into a live state, latched once per frame by
// sysProcessMessages, with the game's key codes (DirectInput scan codes) mapped from SDL scancodes.
// The game pads (sdl_pad.cpp) join the same frame state.
#include <cstring>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef LANTERNFALL_TEST_BUILD
#include "platform/test_hooks.h"
#endif

namespace {

struct InputState {
  uint8_t liveKeys[256] = {};     // keys down now, from events
  uint8_t pressedKeys[256] = {};  // keys pressed since the last latch
  uint8_t keys[256] = {};         // this frame's keys
  int liveButtons = 0;            // MouseButton bits down now
  int pressedButtons = 0;         // pressed since the last latch
  int buttons = 0;                // this frame's buttons
  int pendingWheel = 0;           // notches since the last latch
  int wheel = 0;                  // notches since the last clearing inWheel
  bool haveMotion = false;        // a motion event gave a window position
  bool motionSinceLatch = false;  // an event (or a warp) gave it since the last latch
  int motionX = 0, motionY = 0;   // last window position from events
  bool haveGlobal = false;        // the global position was read at a latch
  int globalX = 0, globalY = 0;   // the global position read at the last latch
  int mouseX = 0, mouseY = 0;     // this frame's position in back-buffer pixels
  volatile int enterPressed = 0;  // Enter pressed since the last sysEnterKeyState poll
};

InputState& input() {
  static InputState s;
  return s;
}

struct KeyPair {
  SDL_Scancode scancode;
  int code;
};

// SDL scancode -> DirectInput scan code.
const KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_LANG2, 112},           // kana
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // the "\ _" key of JIS boards
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // convert
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // yen
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
};

int keyCodeOfScancode(SDL_Scancode scancode) {
  for (const KeyPair& k : kKeyTable) {
    if (k.scancode == scancode) return k.code;
  }
  return 0;
}

// The key that types "@": on a JIS board the key right of P, whose layout symbol is '@'.
int keyCodeOfEvent(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_AT) return kKeyAt;
  return keyCodeOfScancode(key.keysym.scancode);
}

int mouseBitOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kMouseLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return 0;
  }
}

bool isEnterScancode(SDL_Scancode s) {
  return s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER;
}

// Sees key presses as they enter the queue, so sysEnterKeyState notices a press that began and
// ended between two polls.
int SDLCALL enterWatch(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN && isEnterScancode(event->key.keysym.scancode)) {
    input().enterPressed = 1;
  }
  return 0;
}

}  // namespace

int inputKeyCodeOf(SDL_Scancode scancode) { return keyCodeOfScancode(scancode); }

void inputHandleEvent(const SDL_Event& event) {
  if (padHandleEvent(event)) return;
  InputState& s = input();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      if (down && !event.key.repeat && isEnterScancode(event.key.keysym.scancode) &&
          (event.key.keysym.mod & KMOD_ALT) && gfxModeToggleAllowed()) {
        gfxToggleFullScreen();
        return;  // Alt+Enter belongs to the window, not to the game
      }
      int code = keyCodeOfEvent(event.key);
      if (code <= 0 || code > 255) return;
      if (down) {
        s.liveKeys[code] = 1;
        if (!event.key.repeat) s.pressedKeys[code] = 1;
      } else {
        s.liveKeys[code] = 0;
        int plain = keyCodeOfScancode(event.key.keysym.scancode);
        if (plain > 0 && plain < 256) s.liveKeys[plain] = 0;
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Layouts where "@" is a shifted key (Shift+2): the typed "@" reads as a press of 145.
      if (std::strcmp(event.text.text, "@") == 0) s.pressedKeys[kKeyAt] = 1;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = mouseBitOf(event.button.button);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        s.liveButtons |= bit;
        s.pressedButtons |= bit;
      } else {
        s.liveButtons &= ~bit;
      }
      s.haveMotion = true;
      s.motionSinceLatch = true;
      s.motionX = event.button.x;
      s.motionY = event.button.y;
      break;
    }
    case SDL_MOUSEMOTION:
      s.haveMotion = true;
      s.motionSinceLatch = true;
      s.motionX = event.motion.x;
      s.motionY = event.motion.y;
      break;
    case SDL_MOUSEWHEEL: {
      int y = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      s.pendingWheel += y;  // SDL y > 0: away from the player
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has the focus never reach us.
        std::memset(s.liveKeys, 0, sizeof(s.liveKeys));
      }
      break;
    default:
      break;
  }
}

// The pointer in window client coordinates. Every motion event moves it. Between events, where
// the video driver knows the global position, that position minus the window position (so the
// pointer over the title bar, where the window gets no events, gives y < 0) once it has news:
// on X11 it is refreshed only by a device's raw motion, so moves that arrive as absolute
// positions (XTest, remote desktops, input-sharing tools) leave it behind the events.
static bool windowMousePosition(int* wx, int* wy) {
  InputState& s = input();
  SDL_Window* window = gfxWindow();
  if (!window) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool global = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0 ||
                           std::strcmp(driver, "cocoa") == 0);
  if (global) {
    int gx = 0, gy = 0, px = 0, py = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &px, &py);
    const bool news = !s.haveGlobal || gx != s.globalX || gy != s.globalY;
    s.haveGlobal = true;
    s.globalX = gx;
    s.globalY = gy;
    if ((news && !s.motionSinceLatch) || !s.haveMotion) {
      *wx = gx - px;
      *wy = gy - py;
      return true;
    }
  } else if (!s.haveMotion) {
    return false;
  }
  *wx = s.motionX;
  *wy = s.motionY;
  return true;
}

void inputLatch() {
  InputState& s = input();
  for (int i = 0; i < 256; ++i) s.keys[i] = (s.liveKeys[i] || s.pressedKeys[i]) ? 1 : 0;
  std::memset(s.pressedKeys, 0, sizeof(s.pressedKeys));
  s.buttons = s.liveButtons | s.pressedButtons;
  s.pressedButtons = 0;
  padLatch(&s.buttons, s.keys);
  s.wheel += s.pendingWheel;
  s.pendingWheel = 0;
  int wx = 0, wy = 0;
  if (windowMousePosition(&wx, &wy)) gfxWindowToBackBuffer(wx, wy, &s.mouseX, &s.mouseY);
  s.motionSinceLatch = false;
#ifdef LANTERNFALL_TEST_BUILD
  TestInputState& t = testInput();
  for (int i = 0; i < 256; ++i) s.keys[i] |= t.keys[i];
  s.buttons |= t.buttons;
  s.wheel += t.wheel;
  t.wheel = 0;
  if (t.mouseScripted) {
    s.mouseX = t.mouseX;
    s.mouseY = t.mouseY;
  }
#endif
}

void inputReset() { input() = InputState(); }

int inputEnterPolled() {
  InputState& s = input();
  int pressed = s.enterPressed;
  s.enterPressed = 0;
  return pressed;
}

// Installed at every sysInit: the event loop drops its watches when the video subsystem ends.
void inputInstallEnterWatch() {
  SDL_DelEventWatch(enterWatch, nullptr);
  SDL_AddEventWatch(enterWatch, nullptr);
}

int inMouseButtons() { return input().buttons; }

int inMousePos(int* x, int* y) {
  if (x) *x = input().mouseX;
  if (y) *y = input().mouseY;
  return 0;
}

int inSetMousePos(int x, int y) {
  InputState& s = input();
  s.mouseX = x;
  s.mouseY = y;
#ifdef LANTERNFALL_TEST_BUILD
  TestInputState& t = testInput();
  if (t.mouseScripted) {
    t.mouseX = x;
    t.mouseY = y;
  }
#endif
  SDL_Window* window = gfxWindow();
  if (!window) return -1;
  int wx = 0, wy = 0;
  gfxBackBufferToWindow(x, y, &wx, &wy);
  s.haveMotion = true;
  s.motionSinceLatch = true;  // the warp is the position until the pointer moves again
  s.motionX = wx;
  s.motionY = wy;
  SDL_WarpMouseInWindow(window, wx, wy);
  return 0;
}

int inWheel(int clear) {
  InputState& s = input();
  int notches = s.wheel;
  if (clear) s.wheel = 0;
  return notches;
}

int inKeyDown(int code) {
  if (code < 0 || code > 255) return 0;
  return input().keys[code];
}

int inAllKeys(uint8_t keys[256]) {
  if (!keys) return -1;
  std::memcpy(keys, input().keys, 256);
  return 0;
}
