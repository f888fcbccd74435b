// What the graphics and system files of the platform layer share among themselves
// (sdl_system.cpp, sdl_gfx.cpp, gfx_damage.cpp, gfx_opengl.cpp, gfx_software.cpp, sdl_font.cpp,
// sdl_input.cpp, test_hooks.cpp): the window, textures with content versions, draw commands and
// their damage, the two drawing backends, input latching and the rendered-text cache.
// Only platform/*.cpp include this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// --- Textures (sdl_gfx.cpp, held by the backend in use) ---
// A picture, surface, movie frame or text: its size, a content version that changes whenever its
// pixels do, and the backend's storage: a GPU texture (OpenGL backend) or the pixels themselves
// (software backend). A picture loaded from a file keeps only the file's bytes until a draw or a
// filter first needs its pixels; it is decoded then (the frames' pictures in parallel) and the
// bytes are dropped. No CPU copy stays beside a GPU texture.
struct GfxTexture {
  int width = 0, height = 0;
  uint64_t version = 0;       // changes with every content change
  bool hasAlpha = false;      // some pixel is not opaque (or a surface with alpha)
  bool isTarget = false;      // a surface or the back buffer: drawable
  uint64_t pendingFrame = 0;  // frame serial of the last deferred draw that reads it
  // Every texel whose alpha is above 0 lies inside visible, while the version is still
  // visibleVersion (0: not known). Kept for pictures and text, whose pixels are set whole.
  SDL_Rect visible{0, 0, 0, 0};
  uint64_t visibleVersion = 0;
  // A picture not decoded yet: the file's bytes, and whether it becomes grey (a rule image).
  std::vector<uint8_t> encoded;
  bool greyOnDecode = false;
  // OpenGL backend
  SDL_Texture* texture = nullptr;
  SDL_Texture* opaqueTwin = nullptr;  // the picture with alpha forced to 255, made on demand
  uint64_t twinVersion = 0;           // version the twin was made from
  uint32_t generation = 0;            // renderer generation it was made with
  // Software backend: straight-alpha 0xAARRGGBB, width * height, row-major
  std::vector<uint32_t> pixels;
  ~GfxTexture();
};
using GfxTexturePtr = std::shared_ptr<GfxTexture>;

// A new texture of the backend in use, version set. nullptr when the platform is down or the
// backend refuses. target: a drawable surface.
GfxTexturePtr gfxNewTexture(int width, int height, bool target);
// A new texture holding a whole picture (width * height pixels, taken over), version set,
// hasAlpha and the visible rectangle computed. nullptr when the platform is down or the backend
// refuses.
GfxTexturePtr gfxTextureFromPixels(int width, int height, std::vector<uint32_t>&& pixels);
// Uploads 0xAARRGGBB pixels (width * height) into a texture and bumps its version.
void gfxUploadPixels(GfxTexture& tex, const uint32_t* pixels);
uint64_t gfxNextVersion();
// Records a drawn text texture at (x, y), scaled, with the blend and brightness in force.
int gfxDrawTextTexture(int x, int y, double scaleX, double scaleY, const GfxTexturePtr& tex,
                       int32_t font, const char* sjisText);
// Starts SDL's video subsystem once (no window). False when no video driver works.
bool sysVideoUp();

// --- Draw commands (recorded by sdl_gfx.cpp, rendered by a backend) ---
enum GfxCmdKind {
  kCmdClear,
  kCmdImage,
  kCmdStretch,
  kCmdRotate,
  kCmdBox,
  kCmdCircle,
  kCmdGauge,
  kCmdText
};

// One draw call with everything that decides its pixels.
struct GfxCmd {
  GfxCmdKind kind = kCmdClear;
  GfxTexturePtr tex;          // picture drawn (image, surface, movie frame, text)
  uint64_t version = 0;       // its content version when the call was made
  int32_t handle = -1;        // image or font handle (probe)
  SDL_Rect src{0, 0, 0, 0};   // source rectangle inside the texture
  SDL_FRect dst{0, 0, 0, 0};  // destination (box: the rectangle)
  double angle = 0;           // degrees, clockwise
  SDL_FPoint centre{0, 0};    // rotation centre inside dst
  int flip = SDL_FLIP_NONE;
  int blend = 0, param = 255;  // BlendMode and its parameter
  int r = 255, g = 255, b = 255;
  bool clip = false;
  SDL_Rect clipRect{0, 0, 0, 0};
  bool linear = true;
  bool transparent = true;
  uint32_t colour = 0;
  int fill = 1;
  float cx = 0, cy = 0, radius = 0, thickness = 1;
  double percent = 0, start = 0;
  std::string text;              // text commands: the Shift-JIS text (probe)
  SDL_Rect bounds{0, 0, 0, 0};   // the target pixels the command draws over (gfx_damage.cpp)
  SDL_Rect changes{0, 0, 0, 0};  // those of them it can change: less where its picture is clear
};

// --- Damage (gfx_damage.cpp) ---
// Sets hasAlpha, visible and visibleVersion (the texture's version) from a whole picture's pixels.
void gfxNoteVisible(GfxTexture& tex, const std::vector<uint32_t>& pixels);
// Pixels of a target of width x height that the command draws over, its own clip included.
SDL_Rect gfxCommandBounds(const GfxCmd& c, int width, int height);
// The part of its bounds that the command can change: for a draw with transparency of a picture
// whose visible rectangle is known, what that rectangle (one texel wider, for the filter) maps
// to; else the bounds. The damage of a frame is made of these.
SDL_Rect gfxCommandChanges(const GfxCmd& c, int width, int height);
// True when the two commands draw the same pixels (same picture and version, geometry, state).
bool gfxSameCommand(const GfxCmd& a, const GfxCmd& b);
// The part of a width x height screen that differs between two frames' command lists (each
// starting at a clear): the old and new bounds of every command added, removed or changed, as a
// few disjoint rectangles. Empty when the frames draw the same; the whole screen as one rectangle
// when the change covers most of it.
std::vector<SDL_Rect> gfxFrameDamage(const std::vector<GfxCmd>& before, size_t beforeStart,
                                     const std::vector<GfxCmd>& after, size_t afterStart, int width,
                                     int height);

// --- Backends (gfx_opengl.cpp, gfx_software.cpp) ---
// The drawing side of the platform: textures, rendering commands into a target, and showing the
// back buffer in the window. Colours are straight-alpha 0xAARRGGBB and every blend follows the
// same equations in both backends (a picture's alpha times the blend parameter; brightness
// multiplies the colour).
struct GfxBackend {
  const char* name;  // "opengl", "software"
  // Takes the window (and a render driver name for the OpenGL side). False when this backend
  // cannot draw into it.
  bool (*open)(SDL_Window* window, const char* driver);
  void (*close)();
  // Makes the storage of a texture of tex.width x tex.height (drawable when tex.isTarget), all
  // transparent black. False when the backend refuses.
  bool (*allocate)(GfxTexture& tex);
  // Pixels (pitch in pixels) into a rectangle of the texture. The caller bumps the version.
  void (*upload)(GfxTexture& tex, const SDL_Rect& rect, const uint32_t* pixels, int pitch);
  // Makes the storage of a texture from its whole picture (width x height pixels); the backend
  // may keep the vector itself. False when the backend refuses.
  bool (*adopt)(GfxTexture& tex, std::vector<uint32_t>& pixels);
  // A rectangle of the texture into out (rect.w * rect.h pixels). False when it cannot be read.
  bool (*read)(GfxTexture& tex, const SDL_Rect& rect, uint32_t* out);
  // Sets every pixel of a drawable texture to one colour, without blending.
  void (*fill)(GfxTexture& tex, uint32_t argb);
  // Renders commands into a drawable texture, each clipped to its own clip and to the
  // rectangles (which do not overlap); no rectangles: the whole target.
  void (*render)(GfxTexture& target, const GfxCmd* cmds, size_t count,
                 const std::vector<SDL_Rect>& rects);
  // Shows the back buffer stretched over the window. changed: the back-buffer rectangles that
  // changed since the last show (empty: all of it); a backend that cannot show a part shows all.
  void (*show)(GfxTexture& screen, const std::vector<SDL_Rect>& changed);
};
const GfxBackend& gfxOpenGLBackend();
const GfxBackend& gfxSoftwareBackend();
// Whether the software backend keeps the samples of pictures drawn scaled at the same place
// between frames (on by default; off drops what it kept). Returns how many it held sampled.
int gfxSoftwareKeepSamples(bool keep);
// The bytes of the samples it keeps; dropKeptSamples lets them all go (they are made again from
// the next renders).
size_t gfxSoftwareKeptBytes();
void gfxSoftwareDropKeptSamples();
// The OpenGL renderer's own name (GL_RENDERER) while the OpenGL backend is open, else "".
std::string gfxOpenGLRendererString();

// --- Window and renderer (sdl_gfx.cpp) ---
SDL_Window* gfxWindow();
// Opens the window, renderer and back buffer for the recorded mode. 0 ok, -1 failure.
int gfxOpen();
// Releases every texture, the renderer and the window.
void gfxClose();
// A window event that may need the picture shown again (exposed, resized, restored).
void gfxOnWindowEvent(const SDL_WindowEvent& event);
// Alt+Enter: switches between window and full screen when the toggle is allowed.
void gfxToggleFullScreen();
bool gfxModeToggleAllowed();
// Window client coordinates to back-buffer pixels.
void gfxWindowToBackBuffer(int wx, int wy, int* bx, int* by);
void gfxBackBufferToWindow(int bx, int by, int* wx, int* wy);
void gfxBackBufferSize(int* width, int* height);
bool gfxIsFullScreen();
// Resets the recorded mode and options to their start values (test reset).
void gfxResetSettings();
// Backend in use ("opengl", "software"); "" when down.
const char* gfxRendererName();
// Forces a backend for the next gfxOpen: "software", or the name of an SDL render driver for the
// OpenGL backend ("opengl"); "" = chosen at start (gfxChooseBackend).
void gfxForceRenderDriver(const char* name);
const char* gfxForcedRenderDriver();

// --- Fonts (sdl_font.cpp) ---
// The rendered texture of a text line in a font (0 = the default font): cached per (font, text,
// colour, edge colour). nullptr for an empty text or a bad font handle.
GfxTexturePtr fontTextTexture(int32_t font, const char* sjisText, uint32_t colour,
                              uint32_t edgeColour);
// Drops cached text textures not used for a while; called once per presented frame.
void fontCacheEndFrame();
// Opens the default Japanese face at a pixel size (for the platform's own question window).
TTF_Font* fontOpenDefaultFace(int pixelSize);
// Called by sysEnd after every handle is released: closes SDL_ttf.
void fontShutdown();

// --- Input (sdl_input.cpp) ---
// Game key code (DirectInput scan code) of an SDL scancode; 0 when the key has none.
int inputKeyCodeOf(SDL_Scancode scancode);
// The question window's keys (sdl_system.cpp): the answer a key gives (kAnswerYes, kAnswerNo,
// kAnswerCancel) or 0, with *focus (0 Yes, 1 No, 2 Cancel) moved by Tab (backwards with shift)
// and the arrows. code is a game key code (inputKeyCodeOf).
int questionKeyAnswer(int code, bool shift, int* focus);
// Takes one SDL event into the live input state (keys, buttons, wheel, motion).
void inputHandleEvent(const SDL_Event& event);
// Latches the live state for this frame (presses seen since the last latch read as down).
void inputLatch();
// Clears every input state (test reset, sysEnd).
void inputReset();
// Enter seen pressed by the event watch since the last sysEnterKeyState poll.
int inputEnterPolled();
void inputInstallEnterWatch();

// --- Game pads (sdl_pad.cpp) ---
// Starts SDL's game controller subsystem and opens the pads plugged in (sysInit).
void padInit();
// Closes every pad and the subsystem; forgets every pad state (sysEnd).
void padShutdown();
// Takes a pad event (plug, unplug, button, axis); false when the event is not a pad's.
bool padHandleEvent(const SDL_Event& event);
// Folds the pads into this frame's state: adds mouse bits to *buttons and sets key codes in keys
// (platform.h tells which), with the direction codes down only in the frames of a move.
void padLatch(int* buttons, uint8_t keys[256]);

#ifdef LANTERNFALL_TEST_BUILD
// --- Test build: scripted input and window state (test_hooks.cpp) ---
struct TestInputState {
  bool mouseScripted = false;
  int mouseX = 0, mouseY = 0;
  int buttons = 0;
  int wheel = 0;  // notches waiting for the next latch
  uint8_t keys[256] = {};
  bool windowActive = true;
  bool closeRequested = false;
  int enterKeyState = 0;
  int virtualWidth = 0, virtualHeight = 0;  // 0: the real desktop
  int primaryWidth = 0, primaryHeight = 0;  // 0: the real primary screen
  bool fontFamiliesSet = false;             // fontEnumerate lists fontFamilies, not fontconfig's
  std::vector<std::string> fontFamilies;    // UTF-8 family names
};
TestInputState& testInput();
// Called at the start of every sysProcessMessages; counts the pump.
void testOnPump();
// The next queued answer (Cancel when none) and the question recorded.
int testTakeAnswer(const char* caption, const char* text);
void testClockReset();
int64_t testClockNow();
void testClockAdvance64(int64_t ms);
// Reads the presented frame (gfx side of testReadFrame) and the probes of the last frame.
bool gfxReadPresented(std::vector<uint32_t>& pixels, int& width, int& height);
int gfxRenderedFrameCount();
void gfxResetCounters();
// Ends the platform and puts the system options back (sdl_system.cpp).
void sysTestReset();
#endif
