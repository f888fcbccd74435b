// Drawing, the front end: the window and screen mode, images, surfaces, sub-images and movie
// pictures as textures with content versions, the draw state, and the per-frame list of draw
// commands. gfxPresent compares the list with the previous frame's, has the backend draw only the
// damaged rectangles into the persistent back buffer, and shows the result (or nothing when the
// frame equals the previous one). Also the handle counter, blur and the screen PNG writer.
#include <SDL_image.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef LANTERNFALL_TEST_BUILD
#include "platform/test_hooks.h"
#endif

// =============================================================================================
// [SECTION] State
// =============================================================================================

namespace {

struct Image {
  GfxTexturePtr tex;
  SDL_Rect src{0, 0, 0, 0};  // the part of the texture this handle shows
  bool surface = false;      // made by gfxMakeScreen: a draw target
};

struct MovieTexture {
  GfxTexturePtr tex;
  uint64_t frameVersion = 0;  // movie picture version uploaded
  bool uploaded = false;
};

struct Gfx {
  // Mode and options recorded before or after sysInit.
  int width = 1280, height = 720;  // back-buffer size
  bool windowed = true;
  std::string title;  // UTF-8
  bool resizable = false, fit = false;
  bool modeToggle = false;
  bool linear = true;  // gfxSetFilterMode
  std::string forcedDriver;

  // Live objects.
  SDL_Window* window = nullptr;
  const GfxBackend* backend = nullptr;
  std::string rendererName;
  GfxTexturePtr screen;  // the back buffer: the last presented frame, kept between frames

  // Draw state.
  int32_t target = kBackBuffer;
  GfxTexturePtr targetTex;
  int blend = kBlendNone, param = 255;
  int r = 255, g = 255, b = 255;
  bool clip = false;
  SDL_Rect clipRect{0, 0, 0, 0};

  // The frame's commands for the back buffer, and the last rendered frame's.
  std::vector<GfxCmd> frame, previous;
  size_t previousStart = 0;    // the previous list's last clear (its size when it has none)
  size_t flushed = 0;          // commands of frame already rendered into the screen
  bool drawingDirect = false;  // this frame is rendered into the screen as it goes
  uint64_t frameSerial = 1;
  bool forceRender = true;  // the next present renders the whole frame whatever the list
  bool windowDirty = true;  // the window needs the whole picture again
  bool haveFrame = false;
  int renderedFrames = 0;
  std::vector<SDL_Rect> lastDamage;  // what the last rendered frame drew again

  std::unordered_map<int32_t, Image> images;
  std::map<int32_t, MovieTexture> movies;
};

Gfx& gfx() {
  static Gfx s;
  return s;
}

uint64_t gVersion = 0;

}  // namespace

uint64_t gfxNextVersion() { return ++gVersion; }

int32_t platformNewHandle() {
  static int32_t next = 0;
  return ++next;
}

SDL_Window* gfxWindow() { return gfx().window; }
const char* gfxRendererName() { return gfx().rendererName.c_str(); }
void gfxForceRenderDriver(const char* name) { gfx().forcedDriver = name ? name : ""; }
const char* gfxForcedRenderDriver() { return gfx().forcedDriver.c_str(); }

// =============================================================================================
// [SECTION] Textures
// =============================================================================================

GfxTexturePtr gfxNewTexture(int width, int height, bool target) {
  Gfx& s = gfx();
  if (!s.backend || width <= 0 || height <= 0) return nullptr;
  auto tex = std::make_shared<GfxTexture>();
  tex->width = width;
  tex->height = height;
  tex->isTarget = target;
  if (!s.backend->allocate(*tex)) return nullptr;
  tex->version = gfxNextVersion();
  return tex;
}

GfxTexturePtr gfxTextureFromPixels(int width, int height, std::vector<uint32_t>&& pixels) {
  Gfx& s = gfx();
  if (!s.backend || width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * height)
    return nullptr;
  auto tex = std::make_shared<GfxTexture>();
  tex->width = width;
  tex->height = height;
  tex->version = gfxNextVersion();
  gfxNoteVisible(*tex, pixels);
  if (!s.backend->adopt(*tex, pixels)) return nullptr;
  return tex;
}

void gfxUploadPixels(GfxTexture& tex, const uint32_t* pixels) {
  Gfx& s = gfx();
  if (s.backend) s.backend->upload(tex, {0, 0, tex.width, tex.height}, pixels, tex.width);
  tex.version = gfxNextVersion();
}

static void fillTexture(GfxTexture& tex, uint32_t argb) {
  Gfx& s = gfx();
  if (s.backend) s.backend->fill(tex, argb);
  tex.version = gfxNextVersion();
}

static void decodeIfWaiting(GfxTexture& tex);
static void decodeFor(const GfxCmd* cmds, size_t count);

// Reads a rectangle of a texture (straight-alpha 0xAARRGGBB).
static bool readTexture(GfxTexture& tex, const SDL_Rect& rect, std::vector<uint32_t>& out) {
  Gfx& s = gfx();
  if (!s.backend) return false;
  decodeIfWaiting(tex);
  out.assign(static_cast<size_t>(rect.w) * rect.h, 0);
  return s.backend->read(tex, rect, out.data());
}

// =============================================================================================
// [SECTION] The frame list
// =============================================================================================

// The index of the frame's last clear: what comes before it cannot be seen. size() when the
// frame has no clear (it draws over the last picture).
static size_t lastClear(const std::vector<GfxCmd>& list) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].kind == kCmdClear) return i;
  }
  return list.size();
}

// Renders the commands of this frame not yet rendered straight into the screen.
static void flushPending() {
  Gfx& s = gfx();
  if (!s.backend || !s.screen || s.flushed >= s.frame.size()) return;
  s.drawingDirect = true;
  decodeFor(s.frame.data() + s.flushed, s.frame.size() - s.flushed);
  s.backend->render(*s.screen, s.frame.data() + s.flushed, s.frame.size() - s.flushed, {});
  s.flushed = s.frame.size();
}

// A texture is about to change: commands of this frame that read it are rendered first, so they
// show what it held when they were drawn. The frame is then rendered whole, as it goes.
static void beforeModify(GfxTexture& tex) {
  Gfx& s = gfx();
  if (tex.pendingFrame == s.frameSerial && s.flushed < s.frame.size()) flushPending();
}

// The current draw target's full rectangle.
static SDL_Rect targetRect() {
  Gfx& s = gfx();
  if (s.target != kBackBuffer && s.targetTex)
    return {0, 0, s.targetTex->width, s.targetTex->height};
  return {0, 0, s.width, s.height};
}

// Fills in the state in force and sends the command to the back-buffer list or, for a surface,
// renders it at once.
static int submit(GfxCmd&& c) {
  Gfx& s = gfx();
  if (!s.backend) return -1;
  if (c.kind != kCmdClear) {  // a clear does not depend on the draw state
    c.blend = s.blend;
    c.param = s.param;
    c.r = s.r;
    c.g = s.g;
    c.b = s.b;
    c.clip = s.clip;
    c.clipRect = s.clipRect;
    c.linear = s.linear;
  }
  if (c.tex) c.version = c.tex->version;
  SDL_Rect area = targetRect();
  c.bounds = gfxCommandBounds(c, area.w, area.h);
  c.changes = gfxCommandChanges(c, area.w, area.h);
  if (s.target == kBackBuffer || !s.targetTex) {
    if (c.tex) c.tex->pendingFrame = s.frameSerial;
    s.frame.push_back(std::move(c));
    return 0;
  }
  GfxTexture& target = *s.targetTex;
  if (c.tex.get() == &target) return -1;  // a surface cannot be drawn into itself
  beforeModify(target);
  if (c.tex) decodeIfWaiting(*c.tex);
  s.backend->render(target, &c, 1, {});
  target.version = gfxNextVersion();
  return 0;
}

// The texture and source rectangle of a drawable handle (image, surface, sub-image, movie).
static bool drawable(int32_t handle, GfxTexturePtr& tex, SDL_Rect& src) {
  Gfx& s = gfx();
  auto it = s.images.find(handle);
  if (it != s.images.end()) {
    tex = it->second.tex;
    src = it->second.src;
    return tex != nullptr;
  }
  if (!movieIsMovie(handle)) return false;
  const uint8_t* rgba = nullptr;
  int w = 0, h = 0;
  uint64_t version = 0;
  if (!movieCurrentFrame(handle, &rgba, &w, &h, &version) || !rgba || w <= 0 || h <= 0)
    return false;
  MovieTexture& m = s.movies[handle];
  if (!m.tex || m.tex->width != w || m.tex->height != h) {
    m.tex = gfxNewTexture(w, h, false);
    m.uploaded = false;
    if (!m.tex) return false;
  }
  if (!m.uploaded || m.frameVersion != version) {
    beforeModify(*m.tex);
    // RGBA bytes -> 0xAARRGGBB words.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) {
      const uint8_t* p = rgba + i * 4;
      px[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    gfxUploadPixels(*m.tex, px.data());
    m.tex->hasAlpha = false;
    m.frameVersion = version;
    m.uploaded = true;
  }
  tex = m.tex;
  src = {0, 0, w, h};
  return true;
}

// =============================================================================================
// [SECTION] Window, backend and back buffer
// =============================================================================================

// Makes (or remakes) the back buffer at the recorded size.
static bool makeBackBuffer() {
  Gfx& s = gfx();
  s.screen = gfxNewTexture(s.width, s.height, true);
  if (!s.screen) return false;
  fillTexture(*s.screen, 0xFF000000u);
  s.frame.clear();
  s.previous.clear();
  s.previousStart = 0;
  s.flushed = 0;
  s.drawingDirect = false;
  s.forceRender = true;
  s.windowDirty = true;
  s.haveFrame = false;
  return true;
}

static Uint32 windowFlags() {
  Gfx& s = gfx();
  Uint32 flags = 0;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!s.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

static SDL_Window* createWindow() {
  Gfx& s = gfx();
  return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                          s.height, windowFlags());
}

// Opens a backend on the window; the name it goes by is kept.
static bool openBackend(const GfxBackend& backend, const char* driver) {
  Gfx& s = gfx();
  if (!backend.open(s.window, driver)) return false;
  s.backend = &backend;
  s.rendererName = driver && *driver ? driver : backend.name;
  return true;
}

// The SDL render drivers the OpenGL backend tries, in order: OpenGL first, then the other
// accelerated ones.
static std::vector<std::string> acceleratedDrivers() {
  std::vector<std::string> order{"opengl"};
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    std::string d = info.name;
    if (d != "opengl" && d != "software") order.push_back(d);
  }
  return order;
}

// True when the machine has a device a GPU driver draws through. Without one, OpenGL can only be
// a software rasteriser.
static bool gpuDevicePresent() {
  std::error_code ec;
  for (const char* node :
       {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"}) {
    if (std::filesystem::exists(node, ec)) return true;
  }
  return false;
}

// True for the names Mesa's software rasterisers give themselves.
static bool softwareRasteriser(const std::string& renderer) {
  std::string r = renderer;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (r.find(name) != std::string::npos) return true;
  }
  return false;
}

// Opens the backend for this machine. Forced (test hook, else SDL's render-driver hint):
// "software", or an SDL render driver for the OpenGL backend. Otherwise the OpenGL backend on
// the first accelerated driver that works, unless there is no GPU device or its renderer is a
// software rasteriser: then the software backend.
static bool chooseBackend() {
  Gfx& s = gfx();
  std::string forced = s.forcedDriver;
  if (forced.empty()) {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (hint) forced = hint;
  }
  if (forced == "software") return openBackend(gfxSoftwareBackend(), nullptr);
  if (!forced.empty()) return openBackend(gfxOpenGLBackend(), forced.c_str());
  if (gpuDevicePresent()) {
    for (const std::string& d : acceleratedDrivers()) {
      if (!openBackend(gfxOpenGLBackend(), d.c_str())) continue;
      if (!softwareRasteriser(gfxOpenGLRendererString())) return true;
      // A software rasteriser behind OpenGL: the software backend, in a fresh window.
      s.backend->close();
      s.backend = nullptr;
      SDL_DestroyWindow(s.window);
      s.window = createWindow();
      if (!s.window) return false;
      break;
    }
  }
  return openBackend(gfxSoftwareBackend(), nullptr);
}

int gfxOpen() {
  Gfx& s = gfx();
  if (s.backend) return 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  s.window = createWindow();
  if (!s.window) return -1;
  if (!chooseBackend() || !makeBackBuffer()) {
    gfxClose();
    return -1;
  }
  s.target = kBackBuffer;
  s.targetTex.reset();
  return 0;
}

void gfxClose() {
  Gfx& s = gfx();
  s.frame.clear();
  s.previous.clear();
  s.images.clear();
  s.movies.clear();
  s.targetTex.reset();
  s.screen.reset();
  s.target = kBackBuffer;
  if (s.backend) s.backend->close();
  s.backend = nullptr;
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.rendererName.clear();
  s.haveFrame = false;
  s.lastDamage.clear();
}

void gfxResetSettings() {
  Gfx& s = gfx();
  std::string forced = s.forcedDriver;
  s.width = 1280;
  s.height = 720;
  s.windowed = true;
  s.title.clear();
  s.resizable = s.fit = s.modeToggle = false;
  s.linear = true;
  s.blend = kBlendNone;
  s.param = 255;
  s.r = s.g = s.b = 255;
  s.clip = false;
  s.renderedFrames = 0;
  s.forcedDriver = forced;
}

static void applyWindowMode() {
  Gfx& s = gfx();
  if (!s.window) return;
  if (s.windowed) {
    SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowSize(s.window, s.width, s.height);
    SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  s.windowDirty = true;
}
void gfxOnWindowEvent(const SDL_WindowEvent& e) {
  Gfx& s = gfx();
  if (e.event == SDL_WINDOWEVENT_MAXIMIZED && s.modeToggle && s.windowed && s.window) {
    // With the mode toggle allowed, the maximise box switches to full screen.
    SDL_RestoreWindow(s.window);
    s.windowed = false;
    applyWindowMode();
    return;
  }
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      gfx().windowDirty = true;
      break;
    default:
      break;
  }
}

void gfxToggleFullScreen() {
  Gfx& s = gfx();
  s.windowed = !s.windowed;
  applyWindowMode();
}

bool gfxModeToggleAllowed() { return gfx().modeToggle; }
bool gfxIsFullScreen() { return !gfx().windowed; }

void gfxBackBufferSize(int* width, int* height) {
  if (width) *width = gfx().width;
  if (height) *height = gfx().height;
}

static void windowClientSize(int* w, int* h) {
  Gfx& s = gfx();
  *w = s.width;
  *h = s.height;
  if (s.window) SDL_GetWindowSize(s.window, w, h);
  if (*w <= 0) *w = s.width;
  if (*h <= 0) *h = s.height;
}

void gfxWindowToBackBuffer(int wx, int wy, int* bx, int* by) {
  Gfx& s = gfx();
  int cw = 0, ch = 0;
  windowClientSize(&cw, &ch);
  // Floor division keeps positions above or left of the client area negative.
  auto scale = [](int v, int to, int from) {
    long long n = static_cast<long long>(v) * to;
    long long q = n / from;
    if (n % from != 0 && n < 0) --q;
    return static_cast<int>(q);
  };
  *bx = scale(wx, s.width, cw);
  *by = scale(wy, s.height, ch);
}

void gfxBackBufferToWindow(int bx, int by, int* wx, int* wy) {
  Gfx& s = gfx();
  int cw = 0, ch = 0;
  windowClientSize(&cw, &ch);
  *wx = static_cast<int>(static_cast<long long>(bx) * cw / s.width);
  *wy = static_cast<int>(static_cast<long long>(by) * ch / s.height);
}

int gfxSetScreenMode(int width, int height, int, int) {
  Gfx& s = gfx();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
  if (s.width == width && s.height == height && s.backend) return 0;
  int oldW = s.width, oldH = s.height;
  s.width = width;
  s.height = height;
  if (!s.backend) return 0;
  if (!makeBackBuffer()) {
    s.width = oldW;
    s.height = oldH;
    makeBackBuffer();
    return -1;
  }
  if (s.target == kBackBuffer) s.clip = false;
  if (s.windowed) applyWindowMode();
  return 0;
}

int ChangeWindowMode(int windowed) {
  Gfx& s = gfx();
  bool w = windowed != 0;
  if (s.windowed == w) return 0;
  s.windowed = w;
  applyWindowMode();
  return 0;
}

int winIsFullScreen() { return gfx().windowed ? 0 : 1; }

int winSetTitle(const char* text) {
  Gfx& s = gfx();
  s.title = sjisToUtf8(text ? text : "");
  if (s.window) SDL_SetWindowTitle(s.window, s.title.c_str());
  return 0;
}

int winAllowResize(int enable, int fit) {
  Gfx& s = gfx();
  s.resizable = enable != 0;
  s.fit = fit != 0;
  if (s.window) SDL_SetWindowResizable(s.window, s.resizable ? SDL_TRUE : SDL_FALSE);
  return 0;
}

int winAllowModeToggle(int enable) {
  gfx().modeToggle = enable != 0;
  return 0;
}

// =============================================================================================
// [SECTION] Draw state
// =============================================================================================

int gfxSetDrawTarget(ImageHandle target) {
  Gfx& s = gfx();
  if (target == kBackBuffer) {
    s.target = kBackBuffer;
    s.targetTex.reset();
    s.clip = false;
    return 0;
  }
  auto it = s.images.find(target);
  if (it == s.images.end() || !it->second.surface) return -1;
  s.target = target;
  s.targetTex = it->second.tex;
  s.clip = false;
  return 0;
}

int gfxClearScreen() {
  Gfx& s = gfx();
  if (!s.backend) return -1;
  GfxCmd c;
  c.kind = kCmdClear;
  return submit(std::move(c));
}

int gfxSetFilterMode(int mode) {
  gfx().linear = mode != 0;
  return 0;
}
int gfxSetResetOnModeChange(int) { return 0; }  // images always survive a mode change
int gfxKeepRestoreData(int) { return 0; }       // textures are kept by the backend

int gfxSetBlend(int mode, int param) {
  Gfx& s = gfx();
  if (mode < kBlendNone || mode > kBlendSub) return -1;
  s.blend = mode;
  s.param = std::clamp(param, 0, 255);
  return 0;
}

int gfxSetBrightness(int r, int g, int b) {
  Gfx& s = gfx();
  s.r = std::clamp(r, 0, 255);
  s.g = std::clamp(g, 0, 255);
  s.b = std::clamp(b, 0, 255);
  return 0;
}

// Coordinates the game passes are pinned to a range far outside any screen, so that the sizes and
// ends computed from them (x2 - x1, x + w) always fit an int.
static int pinned(int v) { return std::clamp(v, -(1 << 28), 1 << 28); }

int gfxSetClipRect(int x1, int y1, int x2, int y2) {
  x1 = pinned(x1), y1 = pinned(y1), x2 = pinned(x2), y2 = pinned(y2);
  Gfx& s = gfx();
  SDL_Rect full = targetRect();
  SDL_Rect want{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&full, &want, &out)) out = {0, 0, 0, 0};
  s.clip = true;
  s.clipRect = out;
  return 0;
}

int gfxResetClipRect() {
  gfx().clip = false;
  return 0;
}

uint32_t colorOf(int r, int g, int b) {
  return (uint32_t(std::clamp(r, 0, 255)) << 16) | (uint32_t(std::clamp(g, 0, 255)) << 8) |
         uint32_t(std::clamp(b, 0, 255));
}

// =============================================================================================
// [SECTION] Images, surfaces, sub-images
// =============================================================================================

static bool endsWithMp4(const char* path) {
  size_t n = std::strlen(path);
  if (n < 4) return false;
  const char* e = path + n - 4;
  return e[0] == '.' && (e[1] | 0x20) == 'm' && (e[2] | 0x20) == 'p' && e[3] == '4';
}

// What a picture file's header says about its size.
enum class PictureHeader {
  Sized,    // a PNG or JPEG whose size is within the limit: w and h hold it
  Refused,  // a PNG or JPEG claiming more than the limit, or whose size cannot be read
  Unsized,  // another kind of file: its size is known only once decoded
};

// The size a PNG or JPEG file gives in its header, checked against kPictureSideMax before any
// decoding, so that a few bytes cannot claim gigabytes of pixels. reason says why a header is
// refused.
static PictureHeader pictureSize(const std::vector<uint8_t>& b, int& w, int& h,
                                 std::string* reason) {
  auto be16 = [&](size_t at) { return (b[at] << 8) | b[at + 1]; };
  auto be32 = [&](size_t at) {
    return static_cast<int64_t>(be16(at)) << 16 | static_cast<int64_t>(be16(at + 2));
  };
  auto sized = [&](int64_t pw, int64_t ph) {
    if (pw <= 0 || ph <= 0 || pw > kPictureSideMax || ph > kPictureSideMax) {
      if (reason)
        *reason = "its header claims " + std::to_string(pw) + " x " + std::to_string(ph) +
                  " pixels; a picture has 1 to " + std::to_string(kPictureSideMax) +
                  " pixels a side";
      return PictureHeader::Refused;
    }
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return PictureHeader::Sized;
  };
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
      if (reason) *reason = "a PNG without its IHDR header";
      return PictureHeader::Refused;
    }
    // Every chunk up to IEND must lie inside the file: the decoder reads what lies past the
    // end as stale bytes and can go round the same chunk for ever.
    bool ended = false;
    for (size_t at = 8; !ended;) {
      if (at + 12 > b.size()) {
        if (reason) *reason = "a PNG cut short (its chunks end before IEND)";
        return PictureHeader::Refused;
      }
      const int64_t length = be32(at);
      if (length > static_cast<int64_t>(b.size() - at - 12)) {
        if (reason) *reason = "a PNG chunk runs past the end of the file";
        return PictureHeader::Refused;
      }
      ended = std::memcmp(b.data() + at + 4, "IEND", 4) == 0;
      at += 12 + static_cast<size_t>(length);
    }
    return sized(be32(16), be32(20));
  }
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return PictureHeader::Unsized;
  // JPEG: the segments up to the frame header (SOF0..SOF15 but DHT, JPG and DAC).
  for (size_t at = 2; at + 9 < b.size();) {
    if (b[at] != 0xFF) break;
    uint8_t marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return sized(be16(at + 7), be16(at + 5));
    if (marker == 0xD9 || marker == 0xDA) break;
    at += 2 + static_cast<size_t>(be16(at + 2));
  }
  if (reason) *reason = "a JPEG whose frame header (its size) cannot be found";
  return PictureHeader::Refused;
}

// Decodes picture bytes into 0xAARRGGBB pixels (grey: a rule image's luminance). On failure
// *reason, when given, receives SDL's reason.
static bool decodePicture(const std::vector<uint8_t>& bytes, bool grey,
                          std::vector<uint32_t>& pixels, int& w, int& h,
                          std::string* reason = nullptr) {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (bytes.empty()) return fail("the file is empty");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The decoder of the kind the header named (a PNG or a JPEG), never one guessed from the bytes.
  const bool png = bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P';
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
  if (!loaded) return fail(IMG_GetError());
  w = loaded->w;
  h = loaded->h;
  pixels.resize(static_cast<size_t>(w) * h);
  // The decoded rows go straight into the pixels in one conversion; a picture with a palette or
  // a colour key (which that conversion does not read) is converted as a surface first.
  SDL_LockSurface(loaded);
  const bool converted =
      !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded) &&
      SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch,
                        SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  SDL_UnlockSurface(loaded);
  if (!converted) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) {
      SDL_FreeSurface(loaded);
      return fail(SDL_GetError());
    }
    SDL_LockSurface(conv);
    for (int y = 0; y < h; ++y) {
      std::memcpy(&pixels[static_cast<size_t>(y) * w],
                  static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                  static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
  }
  SDL_FreeSurface(loaded);
  if (grey) {
    for (uint32_t& p : pixels) {
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
      p = (p & 0xFF000000u) | (y << 16) | (y << 8) | y;
    }
  }
  return w > 0 && h > 0;
}

// Gives a decoded picture's pixels to its texture. Pixels of another size than the header said
// (a damaged file) leave the picture transparent.
static void storeDecoded(GfxTexture& tex, std::vector<uint32_t>& pixels, int w, int h) {
  tex.encoded.clear();
  tex.encoded.shrink_to_fit();
  if (w != tex.width || h != tex.height)
    pixels.assign(static_cast<size_t>(tex.width) * tex.height, 0u);
  gfxNoteVisible(tex, pixels);
  gfx().backend->adopt(tex, pixels);
}

// Decodes the pictures that are still only their files' bytes, several at once.
static void decodeWaiting(const std::vector<GfxTexture*>& waiting) {
  if (waiting.empty()) return;
  struct Decoded {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
  };
  std::vector<Decoded> out(waiting.size());
  platformParallel(static_cast<int>(waiting.size()), [&](int i) {
    GfxTexture& t = *waiting[static_cast<size_t>(i)];
    Decoded& d = out[static_cast<size_t>(i)];
    if (!decodePicture(t.encoded, t.greyOnDecode, d.pixels, d.w, d.h)) d.pixels.clear();
  });
  for (size_t i = 0; i < waiting.size(); ++i)
    storeDecoded(*waiting[i], out[i].pixels, out[i].w, out[i].h);
}

static void decodeIfWaiting(GfxTexture& tex) {
  if (!tex.encoded.empty()) decodeWaiting({&tex});
}

// Decodes the pictures the commands read that have not been decoded yet.
static void decodeFor(const GfxCmd* cmds, size_t count) {
  std::vector<GfxTexture*> waiting;
  for (size_t i = 0; i < count; ++i) {
    GfxTexture* t = cmds[i].tex.get();
    if (t && !t->encoded.empty() && std::find(waiting.begin(), waiting.end(), t) == waiting.end())
      waiting.push_back(t);
  }
  decodeWaiting(waiting);
}

// A picture handle: the file read now, its pixels decoded at their first use. Only a PNG or a
// JPEG whose header gives a size within the limit is taken; a refusal names the path and the
// reason on the warning channel.
static ImageHandle loadPicture(const char* path, bool grey) {
  Gfx& s = gfx();
  if (!path || !*path) return -1;
  if (!sysIsUp()) return -1;  // before sysInit every load fails by design, without a warning
  if (!s.backend) {
    warnNotLoaded("picture", path, "no drawing backend is running");
    return -1;
  }
  std::vector<uint8_t> bytes;
  std::string readReason;
  if (platformReadFile(path, bytes, kPictureFileLimit, &readReason) != 0) {
    warnNotLoaded("picture", path, readReason.empty() ? kNoSuchFile : readReason.c_str());
    return -1;
  }
  if (bytes.empty()) {
    warnNotLoaded("picture", path, "the file is empty");
    return -1;
  }
  auto tex = std::make_shared<GfxTexture>();
  tex->version = gfxNextVersion();
  tex->greyOnDecode = grey;
  int w = 0, h = 0;
  std::string headerReason;
  PictureHeader header = pictureSize(bytes, w, h, &headerReason);
  if (header == PictureHeader::Unsized) {
    // The game's pictures are PNG and JPEG files. The other decoders of the picture library
    // (XCF, BMP, TGA, ...) would believe whatever size their header claims, terabytes included.
    headerReason = "not a PNG or JPEG picture";
    header = PictureHeader::Refused;
  }
  if (header == PictureHeader::Refused) {
    warnNotLoaded("picture", path, headerReason.c_str());
    return -1;
  }
  tex->width = w;
  tex->height = h;
  tex->encoded = std::move(bytes);
  ImageHandle handle = platformNewHandle();
  Image img;
  img.tex = tex;
  img.src = {0, 0, w, h};
  s.images[handle] = img;
  return handle;
}

ImageHandle gfxLoadImage(const char* path, int) {
  if (!path || !*path) return -1;
  if (endsWithMp4(path)) {
    if (sysIsUp() && !gfx().backend) {
      warnNotLoaded("movie", path, "no drawing backend is running");
      return -1;
    }
    return movieOpen(path);  // movieOpen names what keeps a movie from opening
  }
  return loadPicture(path, false);
}

ImageHandle gfxLoadBlendImage(const char* path) { return loadPicture(path, true); }

ImageHandle gfxMakeScreen(int width, int height, int alpha) {
  Gfx& s = gfx();
  if (!sysIsUp() || !s.backend) return -1;
  GfxTexturePtr tex = gfxNewTexture(width, height, true);
  if (!tex) return -1;
  tex->hasAlpha = alpha != 0;
  fillTexture(*tex, alpha ? 0 : 0xFF000000u);
  ImageHandle handle = platformNewHandle();
  Image img;
  img.tex = tex;
  img.src = {0, 0, width, height};
  img.surface = true;
  s.images[handle] = img;
  return handle;
}

ImageHandle gfxSubImage(int x, int y, int width, int height, ImageHandle source) {
  Gfx& s = gfx();
  auto it = s.images.find(source);
  if (it == s.images.end() || width <= 0 || height <= 0 || x < 0 || y < 0) return -1;
  const Image& src = it->second;
  if (x + width > src.src.w || y + height > src.src.h) return -1;
  Image img;
  img.tex = src.tex;
  img.src = {src.src.x + x, src.src.y + y, width, height};
  ImageHandle handle = platformNewHandle();
  s.images[handle] = img;
  return handle;
}

int gfxImageSize(ImageHandle image, int* width, int* height) {
  Gfx& s = gfx();
  int w = 0, h = 0;
  auto it = s.images.find(image);
  if (it != s.images.end()) {
    w = it->second.src.w;
    h = it->second.src.h;
  } else if (movieIsMovie(image)) {
    const uint8_t* rgba = nullptr;
    uint64_t version = 0;
    if (!movieCurrentFrame(image, &rgba, &w, &h, &version)) return -1;
  } else {
    return -1;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

bool imageReleaseHandle(int32_t handle) {
  Gfx& s = gfx();
  auto it = s.images.find(handle);
  if (it == s.images.end()) return false;
  if (s.target == handle) {
    s.target = kBackBuffer;
    s.targetTex.reset();
    s.clip = false;
  }
  s.images.erase(it);
  return true;
}

void imageReleaseAll() {
  Gfx& s = gfx();
  s.images.clear();
  s.movies.clear();
  s.target = kBackBuffer;
  s.targetTex.reset();
}

int imageLiveHandleCount() { return static_cast<int>(gfx().images.size()); }

bool imageIsDecoded(int32_t handle) {
  auto it = gfx().images.find(handle);
  return it != gfx().images.end() && it->second.tex && it->second.tex->encoded.empty();
}

static size_t textureBytes(const GfxTexture& t) {
  return t.encoded.empty() ? static_cast<size_t>(t.width) * t.height * 4 : t.encoded.size();
}

size_t imageBytes(int32_t handle) {
  auto it = gfx().images.find(handle);
  return it != gfx().images.end() && it->second.tex ? textureBytes(*it->second.tex) : 0;
}

void imageByteTotals(size_t* pictures, size_t* surfaces) {
  std::unordered_set<const GfxTexture*> seen;
  size_t p = 0, sf = 0;
  for (const auto& [handle, img] : gfx().images) {
    if (!img.tex || !seen.insert(img.tex.get()).second) continue;
    (img.surface ? sf : p) += textureBytes(*img.tex);
  }
  if (pictures) *pictures = p;
  if (surfaces) *surfaces = sf;
}

int gfxDeleteImage(int32_t handle) {
  if (handle < 1) return -1;
  if (imageReleaseHandle(handle)) return 0;
  if (movieReleaseHandle(handle)) {
    gfx().movies.erase(handle);
    return 0;
  }
  if (audioReleaseHandle(handle)) return 0;
  if (fontReleaseHandle(handle)) return 0;
  return -1;
}

// =============================================================================================
// [SECTION] Draws
// =============================================================================================

int gfxDrawImage(int x, int y, ImageHandle image, int transparent) {
  x = pinned(x), y = pinned(y);
  GfxCmd c;
  if (!drawable(image, c.tex, c.src)) return -1;
  c.kind = kCmdImage;
  c.handle = image;
  c.transparent = transparent != 0;
  c.dst = {float(x), float(y), float(c.src.w), float(c.src.h)};
  return submit(std::move(c));
}

int gfxDrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  x1 = pinned(x1), y1 = pinned(y1), x2 = pinned(x2), y2 = pinned(y2);
  GfxCmd c;
  if (!drawable(image, c.tex, c.src)) return -1;
  c.kind = kCmdStretch;
  c.handle = image;
  c.transparent = transparent != 0;
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) {
    std::swap(x1, x2);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y2 < y1) {
    std::swap(y1, y2);
    flip |= SDL_FLIP_VERTICAL;
  }
  if (x2 == x1 || y2 == y1) return 0;
  c.flip = flip;
  c.dst = {float(x1), float(y1), float(x2 - x1), float(y2 - y1)};
  c.centre = {c.dst.w / 2, c.dst.h / 2};
  return submit(std::move(c));
}

int gfxDrawImageRotated(int x, int y, int centreX, int centreY, double scale, double angle,
                        ImageHandle image, int transparent, int flipX, int flipY) {
  x = pinned(x), y = pinned(y), centreX = pinned(centreX), centreY = pinned(centreY);
  GfxCmd c;
  if (!drawable(image, c.tex, c.src)) return -1;
  c.kind = kCmdRotate;
  c.handle = image;
  c.transparent = transparent != 0;
  float w = static_cast<float>(c.src.w * scale), h = static_cast<float>(c.src.h * scale);
  // A flipped picture is mirrored about the centre point, which still lands on (x, y).
  float px = static_cast<float>((flipX ? c.src.w - centreX : centreX) * scale);
  float py = static_cast<float>((flipY ? c.src.h - centreY : centreY) * scale);
  c.dst = {x - px, y - py, w, h};
  c.centre = {px, py};
  c.angle = angle * 180.0 / M_PI;
  c.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  return submit(std::move(c));
}

int gfxDrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int fill) {
  x1 = pinned(x1), y1 = pinned(y1), x2 = pinned(x2), y2 = pinned(y2);
  if (!gfx().backend) return -1;
  GfxCmd c;
  c.kind = kCmdBox;
  c.colour = colour;
  c.fill = fill ? 1 : 0;
  int lx = std::min(x1, x2), ly = std::min(y1, y2);
  c.dst = {float(lx), float(ly), float(std::abs(x2 - x1)), float(std::abs(y2 - y1))};
  if (c.dst.w <= 0 || c.dst.h <= 0) return 0;
  return submit(std::move(c));
}

int gfxFillBox(int x1, int y1, int x2, int y2, uint32_t colour) {
  return gfxDrawBox(x1, y1, x2, y2, colour, 1);
}

int gfxDrawCircle(int centreX, int centreY, int radius, uint32_t colour, int fill, int thickness) {
  centreX = pinned(centreX), centreY = pinned(centreY), radius = pinned(radius);
  if (!gfx().backend) return -1;
  if (radius <= 0) return 0;
  GfxCmd c;
  c.kind = kCmdCircle;
  c.colour = colour;
  c.fill = fill ? 1 : 0;
  c.cx = float(centreX);
  c.cy = float(centreY);
  c.radius = float(radius);
  c.thickness = float(std::max(1, thickness));
  c.dst = {float(centreX - radius), float(centreY - radius), float(2 * radius), float(2 * radius)};
  return submit(std::move(c));
}

int gfxDrawCircleGauge(int centreX, int centreY, double percent, ImageHandle image,
                       double startPercent) {
  centreX = pinned(centreX), centreY = pinned(centreY);
  GfxCmd c;
  if (!drawable(image, c.tex, c.src)) return -1;
  c.kind = kCmdGauge;
  c.handle = image;
  c.cx = float(centreX);
  c.cy = float(centreY);
  c.percent = percent;
  c.start = startPercent;
  c.dst = {centreX - c.src.w / 2.0f, centreY - c.src.h / 2.0f, float(c.src.w), float(c.src.h)};
  return submit(std::move(c));
}

int gfxDrawTextTexture(int x, int y, double scaleX, double scaleY, const GfxTexturePtr& tex,
                       int32_t font, const char* sjisText) {
  if (!tex || !gfx().backend) return -1;
  GfxCmd c;
  c.kind = kCmdText;
  c.tex = tex;
  c.handle = font;
  c.src = {0, 0, tex->width, tex->height};
  c.dst = {float(x), float(y), static_cast<float>(tex->width * scaleX),
           static_cast<float>(tex->height * scaleY)};
  c.text = sjisText ? sjisText : "";
  return submit(std::move(c));
}

// =============================================================================================
// [SECTION] Present
// =============================================================================================

// The back buffer's commands whose pictures were decoded after the draw was recorded: the pixels
// they can change again, now that the pictures' visible rectangles are known.
static void narrowBounds(GfxCmd* cmds, size_t count) {
  Gfx& s = gfx();
  for (size_t i = 0; i < count; ++i) {
    GfxCmd& c = cmds[i];
    if (c.tex && c.tex->visibleVersion == c.version)
      c.changes = gfxCommandChanges(c, s.width, s.height);
  }
}

// Renders this frame into the screen: only the damage when the frame and the previous one both
// start at a clear, the whole list otherwise. Returns false when nothing needs drawing; damage
// is then what changed (empty: the whole screen).
static bool renderFrame(std::vector<SDL_Rect>& damage) {
  Gfx& s = gfx();
  const SDL_Rect whole{0, 0, s.width, s.height};
  damage.clear();
  size_t start = lastClear(s.frame);
  if (s.drawingDirect) {
    flushPending();
    return true;
  }
  if (start == s.frame.size() || s.forceRender || s.previousStart == s.previous.size()) {
    // A frame without a clear draws over the last picture; a forced frame is drawn whole.
    size_t from = start == s.frame.size() ? 0 : start;
    decodeFor(s.frame.data() + from, s.frame.size() - from);
    narrowBounds(s.frame.data() + from, s.frame.size() - from);
    s.backend->render(*s.screen, s.frame.data() + from, s.frame.size() - from, {});
    return true;
  }
  decodeFor(s.frame.data() + start, s.frame.size() - start);
  narrowBounds(s.frame.data() + start, s.frame.size() - start);
  damage = gfxFrameDamage(s.previous, s.previousStart, s.frame, start, s.width, s.height);
  if (damage.empty()) return false;
  bool all = damage.size() == 1 && SDL_RectEquals(&damage[0], &whole);
  if (all) damage.clear();
  s.backend->render(*s.screen, s.frame.data() + start, s.frame.size() - start, damage);
  return true;
}

int gfxPresent() {
  Gfx& s = gfx();
  if (!s.backend || !s.screen) return -1;
  std::vector<SDL_Rect> damage;
  bool rendered = renderFrame(damage);
  if (rendered) {
    s.previous.swap(s.frame);
    s.previousStart = lastClear(s.previous);
    s.forceRender = false;
    s.haveFrame = true;
    ++s.renderedFrames;
    s.lastDamage = damage.empty() ? std::vector<SDL_Rect>{{0, 0, s.width, s.height}} : damage;
  } else {
    s.lastDamage.clear();
  }
  s.frame.clear();
  s.flushed = 0;
  s.drawingDirect = false;
  ++s.frameSerial;
  if (rendered || s.windowDirty) {
    s.backend->show(*s.screen, s.windowDirty ? std::vector<SDL_Rect>{} : damage);
    s.windowDirty = false;
  }
  fontCacheEndFrame();
  return 0;
}

// =============================================================================================
// [SECTION] Blur
// =============================================================================================

// Separable Gaussian blur of premultiplied pixels: taps = pixelWidth (odd), sigma = strength / 100.
static void gaussianBlur(std::vector<uint32_t>& px, int w, int h, int pixelWidth, int strength) {
  int radius = std::clamp(pixelWidth / 2, 1, 64);
  double sigma = std::max(0.3, strength / 100.0);
  std::vector<int> weights(radius * 2 + 1);
  {
    std::vector<double> wd(radius * 2 + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
      sum += wd[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    int total = 0;
    for (int i = 0; i <= 2 * radius; ++i)
      total += weights[i] = static_cast<int>(wd[i] / sum * 65536.0 + 0.5);
    weights[radius] += 65536 - total;
  }
  // Premultiply into four planes.
  size_t n = static_cast<size_t>(w) * h;
  std::vector<uint32_t> a(n), r(n), g(n), b(n), ta(n), tr(n), tg(n), tb(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t p = px[i], al = p >> 24;
    a[i] = al;
    r[i] = ((p >> 16) & 0xFF) * al / 255;
    g[i] = ((p >> 8) & 0xFF) * al / 255;
    b[i] = (p & 0xFF) * al / 255;
  }
  auto pass = [&](const std::vector<uint32_t>* in[4], std::vector<uint32_t>* out[4],
                  bool horizontal) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint64_t acc[4] = {0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
          int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
          int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
          size_t si = static_cast<size_t>(sy) * w + sx;
          uint32_t wt = static_cast<uint32_t>(weights[k + radius]);
          for (int c = 0; c < 4; ++c) acc[c] += uint64_t((*in[c])[si]) * wt;
        }
        size_t di = static_cast<size_t>(y) * w + x;
        for (int c = 0; c < 4; ++c) (*out[c])[di] = static_cast<uint32_t>((acc[c] + 32768) >> 16);
      }
    }
  };
  const std::vector<uint32_t>* in1[4] = {&a, &r, &g, &b};
  std::vector<uint32_t>* out1[4] = {&ta, &tr, &tg, &tb};
  pass(in1, out1, true);
  const std::vector<uint32_t>* in2[4] = {&ta, &tr, &tg, &tb};
  std::vector<uint32_t>* out2[4] = {&a, &r, &g, &b};
  pass(in2, out2, false);
  for (size_t i = 0; i < n; ++i) {
    uint32_t al = std::min<uint32_t>(a[i], 255);
    uint32_t rr = 0, gg = 0, bb = 0;
    if (al > 0) {
      rr = std::min<uint32_t>(r[i] * 255 / al, 255);
      gg = std::min<uint32_t>(g[i] * 255 / al, 255);
      bb = std::min<uint32_t>(b[i] * 255 / al, 255);
    }
    px[i] = (al << 24) | (rr << 16) | (gg << 8) | bb;
  }
}

// The pixels an image handle shows.
static bool readImage(const Image& img, std::vector<uint32_t>& out) {
  return readTexture(*img.tex, img.src, out);
}

static void writeImage(const Image& img, const std::vector<uint32_t>& px) {
  Gfx& s = gfx();
  GfxTexture& tex = *img.tex;
  beforeModify(tex);
  decodeIfWaiting(tex);
  s.backend->upload(tex, img.src, px.data(), img.src.w);
  if (!tex.isTarget) {
    bool whole = img.src.w == tex.width && img.src.h == tex.height;
    bool alpha = std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) != 0xFF; });
    tex.hasAlpha = alpha || (!whole && tex.hasAlpha);
  }
  tex.version = gfxNextVersion();
}

int gfxFilter(ImageHandle source, ImageHandle destination, int type, int p1, int p2) {
  Gfx& s = gfx();
  if (type != 1 || !s.backend) return -1;
  auto si = s.images.find(source);
  auto di = s.images.find(destination);
  if (si == s.images.end() || di == s.images.end()) return -1;
  const Image& src = si->second;
  const Image& dst = di->second;
  if (src.src.w != dst.src.w || src.src.h != dst.src.h) return -1;
  std::vector<uint32_t> px;
  if (!readImage(src, px)) return -1;
  gaussianBlur(px, src.src.w, src.src.h, p1, p2);
  writeImage(dst, px);
  return 0;
}

// =============================================================================================
// [SECTION] Screen PNG
// =============================================================================================

static void putBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

static void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t len) {
  putBE32(out, static_cast<uint32_t>(len));
  size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (len) out.insert(out.end(), data, data + len);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + at, static_cast<uInt>(len + 4));
  putBE32(out, static_cast<uint32_t>(crc));
}

// An RGB PNG of 0xAARRGGBB pixels: each row filtered with "Up", deflated at the given zlib level.
static bool encodePng(const std::vector<uint32_t>& px, int w, int h, int level,
                      std::vector<uint8_t>& out) {
  size_t rowBytes = static_cast<size_t>(w) * 3 + 1;
  std::vector<uint8_t> raw(rowBytes * h);
  std::vector<uint8_t> prev(static_cast<size_t>(w) * 3, 0), cur(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = &px[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      cur[x * 3] = uint8_t(row[x] >> 16);
      cur[x * 3 + 1] = uint8_t(row[x] >> 8);
      cur[x * 3 + 2] = uint8_t(row[x]);
    }
    uint8_t* dst = &raw[rowBytes * y];
    dst[0] = 2;  // Up
    for (size_t i = 0; i < cur.size(); ++i) dst[1 + i] = uint8_t(cur[i] - prev[i]);
    prev.swap(cur);
  }
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(bound);
  if (compress2(z.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
    return false;
  z.resize(bound);
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  out.assign(sig, sig + 8);
  std::vector<uint8_t> ihdr;
  putBE32(ihdr, static_cast<uint32_t>(w));
  putBE32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  putChunk(out, "IHDR", ihdr.data(), ihdr.size());
  putChunk(out, "IDAT", z.data(), z.size());
  putChunk(out, "IEND", nullptr, 0);
  return true;
}

// Writes the pixels as a PNG file; a part written (a full disk) is removed again.
static int writePngFile(const std::vector<uint32_t>& px, int w, int h, int level,
                        const char* path) {
  std::vector<uint8_t> png;
  if (!encodePng(px, w, h, level, png)) return -1;
  std::string native = filePathToNative(path);
  FILE* f = std::fopen(native.c_str(), "wb");
  if (!f) {
    warnPrint("picture \"%s\" not written: %s", native.c_str(), std::strerror(errno));
    return -1;
  }
  struct stat st;
  const bool regular = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  int error = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return 0;
  // A full disk or a failing device: the part written is no picture, and it would take up the
  // file's name (a screenshot's number). A device named as the path is left as it is.
  if (regular) std::remove(native.c_str());
  warnPrint("picture \"%s\" not written: %s", native.c_str(), std::strerror(error));
  return -1;
}

int gfxSaveScreenPng(int x1, int y1, int x2, int y2, const char* path, int compression) {
  x1 = pinned(x1), y1 = pinned(y1), x2 = pinned(x2), y2 = pinned(y2);
  Gfx& s = gfx();
  if (!s.backend || !s.screen || !path || !*path) return -1;
  SDL_Rect full{0, 0, s.width, s.height};
  SDL_Rect want{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  SDL_Rect rect;
  if (!SDL_IntersectRect(&full, &want, &rect)) return -1;
  std::vector<uint32_t> px;
  if (!readTexture(*s.screen, rect, px)) return -1;
  return writePngFile(px, rect.w, rect.h, compression < 0 ? 1 : std::clamp(compression, 0, 9),
                      path);
}

// src (sw x sh) scaled to dw x dh: each pixel the average of the source pixels it covers (at
// least one), every channel alone.
static std::vector<uint32_t> scaledByArea(const std::vector<uint32_t>& src, int sw, int sh, int dw,
                                          int dh) {
  std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
  std::vector<int> x0(static_cast<size_t>(dw) + 1);
  for (int x = 0; x <= dw; ++x) x0[static_cast<size_t>(x)] = static_cast<int>(int64_t(x) * sw / dw);
  for (int y = 0; y < dh; ++y) {
    const int ya = static_cast<int>(int64_t(y) * sh / dh);
    const int yb = std::max(ya + 1, static_cast<int>(int64_t(y + 1) * sh / dh));
    for (int x = 0; x < dw; ++x) {
      const int xa = x0[static_cast<size_t>(x)];
      const int xb = std::max(xa + 1, x0[static_cast<size_t>(x) + 1]);
      uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = ya; sy < yb; ++sy) {
        const uint32_t* row = &src[static_cast<size_t>(sy) * sw];
        for (int sx = xa; sx < xb; ++sx) {
          const uint32_t p = row[sx];
          a += p >> 24;
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      const uint64_t n = static_cast<uint64_t>(yb - ya) * static_cast<uint64_t>(xb - xa);
      out[static_cast<size_t>(y) * dw + x] =
          static_cast<uint32_t>(((a + n / 2) / n) << 24 | ((r + n / 2) / n) << 16 |
                                ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
    }
  }
  return out;
}

static int savePngScaled(const std::vector<uint32_t>& px, int sw, int sh, int width, int height,
                         const char* path) {
  if (!path || !*path || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return -1;
  if (px.size() != static_cast<size_t>(sw) * sh) return -1;
  return writePngFile(scaledByArea(px, sw, sh, width, height), width, height, 6, path);
}

int gfxSaveScreenPngScaled(int width, int height, const char* path) {
  Gfx& s = gfx();
  if (!s.backend || !s.screen) return -1;
  SDL_Rect rect{0, 0, s.width, s.height};
  std::vector<uint32_t> px;
  if (!readTexture(*s.screen, rect, px)) return -1;
  return savePngScaled(px, rect.w, rect.h, width, height, path);
}

int gfxSaveImagePngScaled(ImageHandle image, int width, int height, const char* path) {
  Gfx& s = gfx();
  auto it = s.images.find(image);
  if (it == s.images.end() || !it->second.tex) return -1;
  std::vector<uint32_t> px;
  if (!readImage(it->second, px)) return -1;
  return savePngScaled(px, it->second.src.w, it->second.src.h, width, height, path);
}

// =============================================================================================
// [SECTION] Test probes
// =============================================================================================

#ifdef LANTERNFALL_TEST_BUILD

bool gfxReadPresented(std::vector<uint32_t>& pixels, int& width, int& height) {
  Gfx& s = gfx();
  if (!s.backend || !s.screen || !s.haveFrame) return false;
  SDL_Rect rect{0, 0, s.width, s.height};
  if (!readTexture(*s.screen, rect, pixels)) return false;
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  width = s.width;
  height = s.height;
  return true;
}

int gfxRenderedFrameCount() { return gfx().renderedFrames; }
void gfxResetCounters() { gfx().renderedFrames = 0; }

bool testReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
  return gfxReadPresented(pixels, width, height);
}

const std::vector<TestDrawCommand>& testLastDrawList() {
  static std::vector<TestDrawCommand> list;
  list.clear();
  static const char* kNames[] = {"clear", "image",  "stretch", "rotate",
                                 "box",   "circle", "gauge",   "text"};
  for (const GfxCmd& c : gfx().previous) {
    if (c.kind == kCmdClear) continue;
    TestDrawCommand t;
    t.kind = kNames[c.kind];
    t.handle = c.handle;
    t.x1 = static_cast<int>(std::lround(c.dst.x));
    t.y1 = static_cast<int>(std::lround(c.dst.y));
    t.x2 = static_cast<int>(std::lround(c.dst.x + c.dst.w));
    t.y2 = static_cast<int>(std::lround(c.dst.y + c.dst.h));
    t.blend = c.blend;
    t.param = c.param;
    t.r = c.r;
    t.g = c.g;
    t.b = c.b;
    t.text = c.text;
    list.push_back(t);
  }
  return list;
}

int testRenderedFrameCount() { return gfxRenderedFrameCount(); }

const std::vector<TestRect>& testLastDamage() {
  static std::vector<TestRect> rects;
  rects.clear();
  for (const SDL_Rect& r : gfx().lastDamage) rects.push_back({r.x, r.y, r.w, r.h});
  return rects;
}

void testForceFullRedraw() { gfx().forceRender = true; }

void testScreenMode(int* width, int* height, bool* fullScreen) {
  Gfx& s = gfx();
  if (width) *width = s.width;
  if (height) *height = s.height;
  if (fullScreen) *fullScreen = !s.windowed;
}

#endif
