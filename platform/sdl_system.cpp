// System services: start and end of the platform, the event pump, time, the single-instance
// guard (an abstract Unix socket), the Yes / No / Cancel question, the desktop size, the Enter
// key state, the debug console and debugPrint.
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef LANTERNFALL_TEST_BUILD
#include "platform/test_hooks.h"
#endif

namespace {

struct System {
  bool videoUp = false;  // SDL video subsystem started by us
  bool up = false;       // between sysInit and sysEnd
  bool closed = false;   // the window was closed
  bool allowDoubleStart = false;
  bool alwaysRun = true;
  bool cursorShown = true;
  int doubleStartGuard = 0;
  std::string videoProblem;   // why the video subsystem did not start (SDL's reason)
  std::map<int, int> guards;  // guard handle -> socket
  int nextGuard = 0;
};

System& sys() {
  static System s;
  return s;
}

#ifndef LANTERNFALL_TEST_BUILD
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
#endif

}  // namespace

// =============================================================================================
// [SECTION] Time
// =============================================================================================

int64_t platformNowMs64() {
#ifdef LANTERNFALL_TEST_BUILD
  return testClockNow();
#else
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               kStart)
      .count();
#endif
}

int32_t sysNowMs() { return static_cast<int32_t>(platformNowMs64() & 0x7FFFFFFF); }

void sysReleaseFreeMemory() {
  gfxSoftwareDropKeptSamples();
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void sysWait(int ms) {
  if (ms <= 0) return;
#ifdef LANTERNFALL_TEST_BUILD
  testClockAdvance64(ms);
#else
  SDL_Delay(static_cast<Uint32>(ms));
#endif
}

// =============================================================================================
// [SECTION] Start and end
// =============================================================================================

// Drivers SDL falls back to when no display answers: they show nothing a player could see, so
// they serve only where SDL's own SDL_VIDEODRIVER asks for them by name (tests, benchmarks).
static bool invisibleDriver(const char* name) {
  return name != nullptr && (std::strcmp(name, "offscreen") == 0 ||
                             std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

bool sysVideoUp() {
  System& s = sys();
  if (s.videoUp) return true;
  ffmpegLoadInBackground();  // sounds, movies and fonts need it only after the question
  s.videoProblem.clear();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    s.videoProblem = SDL_GetError();
    return false;
  }
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((asked == nullptr || *asked == '\0') && invisibleDriver(driver)) {
    s.videoProblem = std::string("no display answered (SDL fell back to its \"") +
                     (driver ? driver : "") + "\" driver, which shows nothing)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s.videoUp = true;
#ifdef LANTERNFALL_TEST_BUILD
  // The test build keeps the OpenGL library loaded for the whole process: the video subsystem
  // then stays up across test resets, and LeakSanitizer can still name the driver's own
  // allocations at exit.
  SDL_GL_LoadLibrary(nullptr);
#endif
  return true;
}

int sysCheckDisplay(std::string* reason) {
  if (sysVideoUp()) return 0;
  if (reason) *reason = sys().videoProblem;
  return -1;
}

int sysInit() {
  System& s = sys();
  if (s.up) return 0;
#ifdef __GLIBC__
  // Pictures and text (large blocks) are mapped on their own and returned to the system when
  // released; a threshold that moved up with each release would keep them in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (!sysVideoUp()) return -1;
#ifndef LANTERNFALL_TEST_BUILD
  // A second copy of the platform's window is refused unless double start is allowed.
  if (!s.allowDoubleStart && s.doubleStartGuard <= 0) {
    s.doubleStartGuard = sysCreateInstanceGuard("lanternfall.window");
    if (s.doubleStartGuard == 0) return -1;
  }
#endif
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_WasInit() == 0) TTF_Init();
  if (gfxOpen() != 0) {
    fontShutdown();
    IMG_Quit();
    return -1;
  }
  s.up = true;
  s.closed = false;
  inputInstallEnterWatch();
  SDL_ShowCursor(s.cursorShown ? SDL_ENABLE : SDL_DISABLE);
  audioInit();
  padInit();
  return 0;
}

void sysEnd() {
  System& s = sys();
  if (!s.up) return;
  imageReleaseAll();
  fontReleaseAll();
  movieReleaseAll();
  audioShutdown();
  padShutdown();
  gfxClose();
  platformParallelStop();
  fontShutdown();
  IMG_Quit();
  inputReset();
  s.up = false;
  s.closed = false;
  if (s.doubleStartGuard > 0) {
    sysReleaseInstanceGuard(s.doubleStartGuard);
    s.doubleStartGuard = 0;
  }
}

bool sysIsUp() { return sys().up; }

int sysProcessMessages() {
#ifdef LANTERNFALL_TEST_BUILD
  testOnPump();
#endif
  System& s = sys();
  if (!s.up) return -1;
  // One pump a frame, then the queue as it stands: SDL_PollEvent would ask the display server
  // again before every event it returns.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (e.type == SDL_QUIT) {
      s.closed = true;
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
      gfxOnWindowEvent(e.window);
    }
    inputHandleEvent(e);
  }
  inputLatch();
#ifdef LANTERNFALL_TEST_BUILD
  if (testInput().closeRequested) return 1;
#endif
  return s.closed ? 1 : 0;
}

void sysEnableLogFile(int) {}  // the platform writes no log file
void sysAllowDoubleStart(int flag) { sys().allowDoubleStart = flag != 0; }
void sysSetAlwaysRun(int flag) { sys().alwaysRun = flag != 0; }

// =============================================================================================
// [SECTION] Single-instance guard
// =============================================================================================

int sysCreateInstanceGuard(const char* name) {
  if (!name || !*name) return -1;
#ifdef LANTERNFALL_TEST_BUILD
  // Test programs run side by side: each process has a guard namespace of its own, so the
  // guard still refuses a second holder inside one test without colliding with other tests.
  std::string scoped = "lanternfall-test-" + std::to_string(getpid()) + "-" + name;
  name = scoped.c_str();
#endif
  size_t len = std::strlen(name);
  sockaddr_un addr;
  std::memset(&addr, 0, sizeof(addr));
  if (len + 1 > sizeof(addr.sun_path)) return -1;
  addr.sun_family = AF_UNIX;
  addr.sun_path[0] = '\0';  // abstract name: no file, released by the kernel with the process
  std::memcpy(addr.sun_path + 1, name, len);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t addrLen = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), addrLen) != 0) {
    int err = errno;
    close(fd);
    return err == EADDRINUSE ? 0 : -1;
  }
  System& s = sys();
  int guard = ++s.nextGuard;
  s.guards[guard] = fd;
  return guard;
}

void sysReleaseInstanceGuard(int guard) {
  System& s = sys();
  auto it = s.guards.find(guard);
  if (it == s.guards.end()) return;
  close(it->second);
  s.guards.erase(it);
}

// =============================================================================================
// [SECTION] The Yes / No / Cancel question
// =============================================================================================

// Key codes the question window answers to beside the game's named ones.
static constexpr int kKeyTab = 15, kKeyY = 21, kKeyC = 46, kKeyN = 49, kKeySpace = 57,
                     kKeyPadEnter = 156;

int questionKeyAnswer(int code, bool shift, int* focus) {
  static const int kAnswers[3] = {kAnswerYes, kAnswerNo, kAnswerCancel};
  int f = *focus < 0 || *focus > 2 ? 0 : *focus;
  int answer = 0;
  switch (code) {
    case kKeyY:
      answer = kAnswerYes;
      break;
    case kKeyN:
      answer = kAnswerNo;
      break;
    case kKeyC:
    case kKeyEscape:
      answer = kAnswerCancel;
      break;
    case kKeyEnter:
    case kKeyPadEnter:
    case kKeySpace:
      answer = kAnswers[f];
      break;
    case kKeyTab:
      f = shift ? (f + 2) % 3 : (f + 1) % 3;
      break;
    case kKeyLeft:
    case kKeyUp:
      f = f > 0 ? f - 1 : 0;
      break;
    case kKeyRight:
    case kKeyDown:
      f = f < 2 ? f + 1 : 2;
      break;
    default:
      break;
  }
  *focus = f;
  return answer;
}

#ifndef LANTERNFALL_TEST_BUILD
namespace {

struct QuestionButton {
  SDL_Rect rect;
  int answer;
  const char* label;
};

SDL_Texture* textTexture(SDL_Renderer* r, TTF_Font* font, const std::string& utf8, int* w, int* h) {
  if (!font || utf8.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{0, 0, 0, 255});
  if (!s) return nullptr;
  *w = s->w;
  *h = s->h;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return t;
}

// The question in a small window of the platform's own, answered by the keys of
// questionKeyAnswer (Return the focused button, Yes at first; Escape Cancel; Y, N, C; Tab and the
// arrows move the focus), the close box (Cancel) or a click on one of the three buttons. Returns
// 0 when no window can be made.
int askInOwnWindow(const std::string& caption, const std::string& text) {
  const int W = 520, H = 200;
  SDL_Window* w = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   W, H, SDL_WINDOW_SHOWN);
  if (!w) return 0;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    SDL_DestroyWindow(w);
    return 0;
  }
  TTF_Font* font = fontOpenDefaultFace(18);
  QuestionButton buttons[3] = {{{85, 140, 110, 36}, kAnswerYes, u8"はい"},
                               {{205, 140, 110, 36}, kAnswerNo, u8"いいえ"},
                               {{325, 140, 110, 36}, kAnswerCancel, u8"キャンセル"}};
  int tw = 0, th = 0;
  SDL_Texture* message = textTexture(r, font, text, &tw, &th);
  SDL_Texture* labels[3] = {};
  int lw[3] = {}, lh[3] = {};
  for (int i = 0; i < 3; ++i) labels[i] = textTexture(r, font, buttons[i].label, &lw[i], &lh[i]);
  SDL_RaiseWindow(w);
  int answer = 0;
  int pressed = -1;
  int focus = 0;  // Yes, the answer of Return
  while (!answer) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        answer = kAnswerCancel;
      } else if (e.type == SDL_KEYDOWN) {
        answer = questionKeyAnswer(inputKeyCodeOf(e.key.keysym.scancode),
                                   (e.key.keysym.mod & KMOD_SHIFT) != 0, &focus);
      } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        SDL_Point p{e.button.x, e.button.y};
        for (int i = 0; i < 3; ++i) {
          if (SDL_PointInRect(&p, &buttons[i].rect)) pressed = i;
        }
      } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        SDL_Point p{e.button.x, e.button.y};
        if (pressed >= 0 && SDL_PointInRect(&p, &buttons[pressed].rect))
          answer = buttons[pressed].answer;
        pressed = -1;
      }
    }
    SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
    SDL_RenderClear(r);
    if (message) {
      SDL_Rect at{24, 50, tw, th};
      SDL_RenderCopy(r, message, nullptr, &at);
    }
    for (int i = 0; i < 3; ++i) {
      SDL_SetRenderDrawColor(r, pressed == i ? 180 : 220, pressed == i ? 200 : 220, 230, 255);
      SDL_RenderFillRect(r, &buttons[i].rect);
      SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
      SDL_RenderDrawRect(r, &buttons[i].rect);
      if (i == focus) {  // the focused button: a second frame inside the first
        SDL_Rect inner{buttons[i].rect.x + 2, buttons[i].rect.y + 2, buttons[i].rect.w - 4,
                       buttons[i].rect.h - 4};
        SDL_SetRenderDrawColor(r, 40, 90, 200, 255);
        SDL_RenderDrawRect(r, &inner);
      }
      if (labels[i]) {
        SDL_Rect at{buttons[i].rect.x + (buttons[i].rect.w - lw[i]) / 2,
                    buttons[i].rect.y + (buttons[i].rect.h - lh[i]) / 2, lw[i], lh[i]};
        SDL_RenderCopy(r, labels[i], nullptr, &at);
      }
    }
    SDL_RenderPresent(r);
    SDL_Delay(16);
  }
  for (SDL_Texture* t : labels) {
    if (t) SDL_DestroyTexture(t);
  }
  if (message) SDL_DestroyTexture(message);
  if (font) TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  return answer;
}

// The question on the terminal, where there is no display at all.
int askOnTerminal(const std::string& caption, const std::string& text) {
  if (!isatty(0)) return kAnswerCancel;
  for (;;) {
    std::printf("%s\n%s [y = Yes / n = No / c = Cancel] ", caption.c_str(), text.c_str());
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof(line), stdin)) return kAnswerCancel;
    if (line[0] == 'y' || line[0] == 'Y') return kAnswerYes;
    if (line[0] == 'n' || line[0] == 'N') return kAnswerNo;
    if (line[0] == 'c' || line[0] == 'C') return kAnswerCancel;
  }
}

}  // namespace
#endif

int sysAskYesNoCancel(const char* caption, const char* text) {
  std::string cap = sjisToUtf8(caption ? caption : "");
  std::string body = sjisToUtf8(text ? text : "");
#ifdef LANTERNFALL_TEST_BUILD
  return testTakeAnswer(cap.c_str(), body.c_str());
#else
  sysVideoUp();
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, u8"はい"},
      {0, kAnswerNo, u8"いいえ"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerCancel, u8"キャンセル"},
  };
  SDL_MessageBoxData data;
  std::memset(&data, 0, sizeof(data));
  data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = gfxWindow();
  data.title = cap.c_str();
  data.message = body.c_str();
  data.numbuttons = 3;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) == 0) {
    if (pressed == kAnswerYes || pressed == kAnswerNo) return pressed;
    return kAnswerCancel;  // Escape or the close box
  }
  int answer = sys().videoUp ? askInOwnWindow(cap, body) : 0;
  if (answer) return answer;
  return askOnTerminal(cap, body);
#endif
}

// =============================================================================================
// [SECTION] Desktop, Enter key, console, window state
// =============================================================================================

void sysVirtualScreenSize(int* width, int* height) {
  int w = 0, h = 0;
#ifdef LANTERNFALL_TEST_BUILD
  if (testInput().virtualWidth > 0) {
    if (width) *width = testInput().virtualWidth;
    if (height) *height = testInput().virtualHeight;
    return;
  }
#endif
  if (sysVideoUp()) {
    int n = SDL_GetNumVideoDisplays();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < n; ++i) {
      SDL_Rect b;
      if (SDL_GetDisplayBounds(i, &b) != 0) continue;
      if (i == 0 || b.x < x0) x0 = b.x;
      if (i == 0 || b.y < y0) y0 = b.y;
      if (i == 0 || b.x + b.w > x1) x1 = b.x + b.w;
      if (i == 0 || b.y + b.h > y1) y1 = b.y + b.h;
    }
    w = x1 - x0;
    h = y1 - y0;
  }
  if (width) *width = w;
  if (height) *height = h;
}

void sysPrimaryScreenSize(int* width, int* height) {
  int w = 0, h = 0;
#ifdef LANTERNFALL_TEST_BUILD
  if (testInput().primaryWidth > 0) {
    if (width) *width = testInput().primaryWidth;
    if (height) *height = testInput().primaryHeight;
    return;
  }
#endif
  SDL_DisplayMode mode;
  if (sysVideoUp() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    w = mode.w;
    h = mode.h;
  }
  if (width) *width = w;
  if (height) *height = h;
}

int sysEnterKeyState() {
#ifdef LANTERNFALL_TEST_BUILD
  if (!gfxWindow()) return testInput().enterKeyState;
  if (testInput().keys[kKeyEnter]) return 1;
#endif
  if (!gfxWindow()) return 0;
  SDL_PumpEvents();
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  int down = keys && (keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_KP_ENTER]);
  int pressed = inputEnterPolled();
  return down || pressed ? 1 : 0;
}

// Diagnostic lines always go to standard output; the console is the terminal the game runs in.
void sysOpenDebugConsole() { std::fflush(stdout); }
void sysCloseDebugConsole() { std::fflush(stdout); }

// The text of a printf-style format and its arguments.
static std::string formatted(const char* format, va_list ap) {
  char small[1024];
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(small, sizeof(small), format, ap);
  std::string text;
  if (n >= 0 && static_cast<size_t>(n) < sizeof(small)) {
    text.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&text[0], text.size(), format, copy);
    text.resize(static_cast<size_t>(n));
  }
  va_end(copy);
  return text;
}

void debugPrint(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  std::string text = formatted(format, ap);
  va_end(ap);
  std::string utf8 = sjisToUtf8(text);
  if (utf8.empty() && !text.empty()) utf8 = text;  // not Shift-JIS: written as it is
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

const char* const kNoSuchFile = "no such file, loose or in its folder's archive";

namespace {
// The warning channel's context and its last line (a load may warn from another thread).
struct WarningState {
  std::mutex lock;
  std::string context;  // Shift-JIS, "" for none
  int count = 0;
  std::string last;
  std::string lastContext;  // UTF-8, "" for none
  FILE* log = nullptr;      // the copy of the channel (warnLogStart), nullptr for none
};
WarningState& warnings() {
  static WarningState w;
  return w;
}
}  // namespace

void warnSetContext(const char* sjisContext) {
  WarningState& w = warnings();
  std::lock_guard<std::mutex> hold(w.lock);
  w.context = sjisContext != nullptr ? sjisContext : "";  // converted when a warning names it
}

int warnCount() {
  WarningState& w = warnings();
  std::lock_guard<std::mutex> hold(w.lock);
  return w.count;
}

std::string warnLastText() {
  WarningState& w = warnings();
  std::lock_guard<std::mutex> hold(w.lock);
  return w.last;
}

std::string warnLastContext() {
  WarningState& w = warnings();
  std::lock_guard<std::mutex> hold(w.lock);
  return w.lastContext;
}

int warnLogStart(const char* path) {
  WarningState& w = warnings();
  {
    std::lock_guard<std::mutex> hold(w.lock);
    if (w.log != nullptr) std::fclose(w.log);
    w.log = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (w.log != nullptr || path == nullptr) return 0;
  }
  const std::string line =
      std::string("lanternfall: ") + path + " not written: " + std::strerror(errno) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return -1;
}

void warnLogStop() {
  WarningState& w = warnings();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.log != nullptr) std::fclose(w.log);
  w.log = nullptr;
}

void warnPrint(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  std::string text = formatted(format, ap);
  va_end(ap);
  {
    WarningState& w = warnings();
    std::lock_guard<std::mutex> hold(w.lock);
    w.lastContext.clear();
    if (!w.context.empty()) {
      std::string context = sjisToUtf8(w.context);
      w.lastContext = context.empty() ? w.context : context;
      text = w.lastContext + ": " + text;
    }
    w.count += 1;
    w.last = text;
    if (w.log != nullptr) {
      const std::string line = "lanternfall: " + text + "\n";
      std::fwrite(line.data(), 1, line.size(), w.log);
      std::fflush(w.log);
    }
  }
  std::fflush(stdout);  // the diagnostic lines before it come first on a shared terminal
  std::string line = "lanternfall: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void warnNotLoaded(const char* what, const char* sjisPath, const char* reason) {
  std::string path = sjisToUtf8(sjisPath ? sjisPath : "");
  if (path.empty() && sjisPath && *sjisPath) path = sjisPath;
  warnPrint("%s \"%s\" not loaded: %s", what ? what : "file", path.c_str(),
            reason && *reason ? reason : "unknown reason");
}

int winIsActive() {
#ifdef LANTERNFALL_TEST_BUILD
  return sys().up && testInput().windowActive ? 1 : 0;
#else
  SDL_Window* w = gfxWindow();
  if (!w) return 0;
  return (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
#endif
}

int winShowCursor(int show) {
  System& s = sys();
  s.cursorShown = show != 0;
  if (s.videoUp) SDL_ShowCursor(s.cursorShown ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

#ifdef LANTERNFALL_TEST_BUILD
// Test reset: the platform down, the options at their start values.
void sysTestReset() {
  sysEnd();
  System& s = sys();
  // A fresh game holds no guard: the next start-up in the same process takes it again.
  for (const auto& guard : s.guards) close(guard.second);
  s.guards.clear();
  s.allowDoubleStart = false;
  s.alwaysRun = true;
  s.cursorShown = true;
}
#endif
