// Game pads: SDL's game controller API, opened at start and on every hot-plug, read together as
// one pad whose buttons, shoulder and directions join the frame's mouse buttons and keys
// (platform.h tells what each reads as). Events feed a live state; padLatch folds it into the
// frame as inputLatch does for the keyboard, so a press shorter than a frame still counts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// The left stick counts as pushed past half its travel and as let go below three eighths.
constexpr int kStickPush = 16384;
constexpr int kStickRelease = 12288;

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  uint32_t down = 0;     // SDL_GameControllerButton bits held now
  uint32_t pressed = 0;  // bits pressed since the last latch
  int stickX = 0, stickY = 0;
};

struct PadState {
  bool up = false;              // the game controller subsystem is started
  std::vector<Pad> pads;        // open pads
  int heldDirection = 0;        // key code of the direction held at the last latch, 0 none
  int stickDirection = 0;       // key code of the stick's direction (with its release margin)
  bool movedLastFrame = false;  // the last latch showed a move: this one shows none
  int64_t nextMoveMs = 0;       // when the held direction moves again
};

PadState& pads() {
  static PadState s;
  return s;
}

constexpr uint32_t bit(SDL_GameControllerButton b) { return 1u << b; }

Pad* findPad(SDL_JoystickID id) {
  for (Pad& p : pads().pads)
    if (p.id == id) return &p;
  return nullptr;
}

void openPad(int deviceIndex) {
  PadState& s = pads();
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || findPad(id)) return;  // the start-up scan and the added event name the same pad
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    warnPrint("game pad %d not opened: %s", deviceIndex, SDL_GetError());
    return;
  }
  Pad p;
  p.controller = c;
  p.id = id;
  s.pads.push_back(p);
}

void closePad(SDL_JoystickID id) {
  auto& list = pads().pads;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id != id) continue;
    SDL_GameControllerClose(it->controller);
    list.erase(it);
    return;
  }
}

// The stick's direction as a key code, with a margin so a stick resting near the threshold does
// not flicker: the direction held stays until the stick falls below kStickRelease.
int stickDirectionOf(int x, int y, int held) {
  const int ax = std::abs(x), ay = std::abs(y);
  const int reach = std::max(ax, ay);
  if (reach < kStickRelease || (held == 0 && reach < kStickPush)) return 0;
  if (ay >= ax) return y < 0 ? kKeyPadUp : kKeyPadDown;  // SDL's y grows downwards
  return x < 0 ? kKeyPadLeft : kKeyPadRight;
}

}  // namespace

void padInit() {
  PadState& s = pads();
  if (s.up) return;
#ifdef LANTERNFALL_TEST_BUILD
  // The offscreen window of the tests never has the keyboard focus, which SDL asks of a window
  // before it delivers pad events; the game's own activity check still applies.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
#endif
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    warnPrint("game pads not available: %s", SDL_GetError());
    return;
  }
  s.up = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

void padShutdown() {
  PadState& s = pads();
  for (Pad& p : s.pads) SDL_GameControllerClose(p.controller);
  if (s.up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s = PadState();
}

bool padHandleEvent(const SDL_Event& event) {
  PadState& s = pads();
  if (!s.up) return false;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      openPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = findPad(event.cbutton.which);
      if (!p || event.cbutton.button >= 32) return true;
      const uint32_t b = 1u << event.cbutton.button;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        p->down |= b;
        p->pressed |= b;
      } else {
        p->down &= ~b;
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = findPad(event.caxis.which);
      if (!p) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stickY = event.caxis.value;
      return true;
    }
    default:
      return false;
  }
}

void padLatch(int* buttons, uint8_t keys[256]) {
  PadState& s = pads();
  uint32_t held = 0;
  int stickX = 0, stickY = 0;
  for (Pad& p : s.pads) {
    held |= p.down | p.pressed;
    p.pressed = 0;
    if (std::max(std::abs(p.stickX), std::abs(p.stickY)) >
        std::max(std::abs(stickX), std::abs(stickY))) {
      stickX = p.stickX;
      stickY = p.stickY;
    }
  }
  if (held & bit(SDL_CONTROLLER_BUTTON_A)) *buttons |= kMouseLeft;
  if (held & bit(SDL_CONTROLLER_BUTTON_B)) *buttons |= kMouseRight;
  if (held & bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) keys[kKeyLCtrl] = 1;
  static const struct {
    SDL_GameControllerButton button;
    int code;
  } kFaceKeys[] = {
      {SDL_CONTROLLER_BUTTON_A, kKeyPadA},       {SDL_CONTROLLER_BUTTON_B, kKeyPadB},
      {SDL_CONTROLLER_BUTTON_X, kKeyPadX},       {SDL_CONTROLLER_BUTTON_Y, kKeyPadY},
      {SDL_CONTROLLER_BUTTON_BACK, kKeyPadBack}, {SDL_CONTROLLER_BUTTON_START, kKeyPadStart}};
  for (const auto& f : kFaceKeys)
    if (held & bit(f.button)) keys[f.code] = 1;

  // The direction held: the d-pad first, then the stick.
  static const struct {
    SDL_GameControllerButton button;
    int code;
  } kDpad[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyPadUp},
               {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyPadDown},
               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyPadLeft},
               {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyPadRight}};
  s.stickDirection = stickDirectionOf(stickX, stickY, s.stickDirection);
  int direction = 0;
  for (const auto& d : kDpad)
    if (direction == 0 && (held & bit(d.button))) direction = d.code;
  if (direction == 0) direction = s.stickDirection;

  const int64_t now = platformNowMs64();
  bool move = false;
  if (direction != s.heldDirection) {
    move = direction != 0;
    s.nextMoveMs = now + kPadRepeatDelayMs;
  } else if (direction != 0 && !s.movedLastFrame && now >= s.nextMoveMs) {
    move = true;
    s.nextMoveMs = now + kPadRepeatMs;
  }
  s.heldDirection = direction;
  s.movedLastFrame = move;
  if (move) keys[direction] = 1;
}

int inPadCount() { return static_cast<int>(pads().pads.size()); }
