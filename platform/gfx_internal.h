// What the graphics and system files of the platform layer share among themselves
// (sdl_system.cpp, sdl_gfx.cpp, sdl_font.cpp, sdl_input.cpp, test_hooks.cpp): the window and
// renderer, GPU textures with content versions, input latching and the rendered-text cache.
// Only platform/*.cpp include this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// --- Textures (sdl_gfx.cpp) ---
// A GPU texture with its size, a content version that changes whenever its pixels do, and (for
// pictures loaded from files) a CPU copy of the pixels. Destroyed with the renderer it belongs to.
struct GfxTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  uint64_t version = 0;               // changes with every content change
  bool hasAlpha = false;              // some pixel is not opaque (or a surface with alpha)
  bool isTarget = false;              // a surface: drawable, read back through the renderer
  std::vector<uint32_t> pixels;       // 0xAARRGGBB copy of a loaded picture (empty for surfaces)
  SDL_Texture* opaqueTwin = nullptr;  // the picture with alpha forced to 255, made on demand
  uint64_t twinVersion = 0;           // version the twin was made from
  uint64_t pendingFrame = 0;          // frame serial of the last deferred draw that reads it
  uint32_t generation = 0;            // renderer generation it was made with
  ~GfxTexture();
};
using GfxTexturePtr = std::shared_ptr<GfxTexture>;

// A new texture of the current renderer (ARGB8888), version set. nullptr when the platform is
// down or SDL refuses. target: a drawable surface.
GfxTexturePtr gfxNewTexture(int width, int height, bool target);
// Uploads 0xAARRGGBB pixels (width * height) into a texture and bumps its version.
void gfxUploadPixels(GfxTexture& tex, const uint32_t* pixels);
uint64_t gfxNextVersion();
// Records a drawn text texture at (x, y), scaled, with the blend and brightness in force.
int gfxDrawTextTexture(int x, int y, double scaleX, double scaleY, const GfxTexturePtr& tex,
                       int32_t font, const char* sjisText);
// Starts SDL's video subsystem once (no window). False when no video driver works.
bool sysVideoUp();

// --- Window and renderer (sdl_gfx.cpp) ---
SDL_Window* gfxWindow();
SDL_Renderer* gfxRenderer();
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
// Renderer name in use ("opengl", "software", ...); "" when down.
const char* gfxRendererName();
// Forces a render driver for the next gfxOpen ("" = the usual order: OpenGL, others, software).
void gfxForceRenderDriver(const char* name);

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
// Takes one SDL event into the live input state (keys, buttons, wheel, motion).
void inputHandleEvent(const SDL_Event& event);
// Latches the live state for this frame (presses seen since the last latch read as down).
void inputLatch();
// Clears every input state (test reset, sysEnd).
void inputReset();
// Enter seen pressed by the event watch since the last sysEnterKeyState poll.
int inputEnterPolled();
void inputInstallEnterWatch();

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
