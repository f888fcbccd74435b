// The OpenGL drawing backend, for machines with a GPU: SDL's renderer (OpenGL, or another
// accelerated SDL render driver) with every texture on the GPU. Commands are rendered with the
// renderer's clip rectangle as the scissor, so a damaged rectangle costs what it covers; the
// window is always shown whole (the window's own back buffer is undefined after a swap).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/platform.h"

namespace {

// Draws recorded commands with SDL's renderer and shows the back buffer in the window, through one
// renderer state that every function here shares. gfxOpenGLBackend hands out the operations as
// function pointers: glOpen makes the renderer, glRender replays commands into a target texture
// rectangle by rectangle through renderCmd, and glShow copies that target to the window. Target
// changes go through setTarget, whose cached currentTarget must match the renderer's real one.
// Textures belong to the renderer that made them, and the generation counter tells GfxTexture's
// destructor whether its SDL handles still exist.
struct OpenGL {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* currentTarget = nullptr;
  SDL_BlendMode subBlend = SDL_BLENDMODE_INVALID;
  bool subSupported = false;
};

OpenGL& gl() {
  static OpenGL s;
  return s;
}

// glOpen raises this before any picture is allocated, so the first renderer is generation 2 and a
// GfxTexture that never got storage here, with generation 0, doesn't match it.
uint32_t gGeneration = 1;  // renderer generation: textures of an older renderer are gone with it
bool gRendererAlive = false;

// Skips the SDL call when t is already the target; null means the window. A direct
// SDL_SetRenderTarget elsewhere would leave currentTarget stale, and a later switch could be
// skipped wrongly.
void setTarget(SDL_Texture* t) {
  OpenGL& s = gl();
  if (s.currentTarget == t) return;
  SDL_SetRenderTarget(s.renderer, t);
  s.currentTarget = t;
}

// Reads a rectangle of a drawable texture.
bool readTarget(SDL_Texture* t, const SDL_Rect& rect, uint32_t* out) {
  OpenGL& s = gl();
  // SDL reads from the current target, so t has to be bound first. It stays bound afterwards with
  // the clip off; a caller in the middle of a render must put both back, as readStatic does.
  setTarget(t);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  return SDL_RenderReadPixels(s.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, out, rect.w * 4) == 0;
}

// A texture that cannot be drawn into is read by copying it into a drawable one first.
bool readStatic(GfxTexture& tex, const SDL_Rect& rect, uint32_t* out) {
  OpenGL& s = gl();
  SDL_Texture* t = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     rect.w, rect.h);
  // Nothing of the renderer's state has changed yet, so this return needs no restoring.
  if (!t) return false;
  SDL_Texture* before = s.currentTarget;  // a twin may be made in the middle of a render
  SDL_Rect beforeClip;
  SDL_RenderGetClipRect(s.renderer, &beforeClip);
  setTarget(t);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  // An earlier draw may have left a blend, tint or fade on the texture. All are neutralised so the
  // copy holds the stored values unchanged; prepareTexture sets them again before the next draw.
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(tex.texture, 255);
  SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
  SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeNearest);
  SDL_Rect whole{0, 0, rect.w, rect.h};
  SDL_RenderCopy(s.renderer, tex.texture, &rect, &whole);
  bool ok = readTarget(t, whole, out);
  // Back to the earlier target before t is destroyed, so that currentTarget doesn't point at a
  // dead texture.
  setTarget(before);
  // SDL reports an empty rectangle when clipping is off, so empty is restored as no clip rather
  // than as a clip that hides everything.
  SDL_RenderSetClipRect(s.renderer, SDL_RectEmpty(&beforeClip) ? nullptr : &beforeClip);
  SDL_DestroyTexture(t);
  return ok;
}

// The picture with alpha forced to 255, for draws without transparency; made from the GPU copy.
SDL_Texture* opaqueTwinOf(GfxTexture& tex) {
  if (tex.isTarget) return tex.texture;
  // The twin is kept until the picture's version changes, because making one costs a read back
  // from the GPU. Any upload that doesn't bump the version would leave the old twin in use.
  if (tex.opaqueTwin && tex.twinVersion == tex.version) return tex.opaqueTwin;
  OpenGL& s = gl();
  std::vector<uint32_t> px(static_cast<size_t>(tex.width) * tex.height);
  // When the read or the creation below fails, the picture's own texture is drawn instead, with
  // its alpha left as it is.
  if (!readStatic(tex, {0, 0, tex.width, tex.height}, px.data())) return tex.texture;
  for (uint32_t& p : px) p |= 0xFF000000u;
  // A stale twin is refilled rather than made anew; it has the picture's size already.
  if (!tex.opaqueTwin) {
    tex.opaqueTwin = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
    if (!tex.opaqueTwin) return tex.texture;
  }
  SDL_UpdateTexture(tex.opaqueTwin, nullptr, px.data(), tex.width * 4);
  tex.twinVersion = tex.version;
  return tex.opaqueTwin;
}

// useAlpha matters only in the default case: without it the source overwrites the target.
// Subtraction falls back to multiplying when findSubtractiveMode found no working mode.
SDL_BlendMode blendModeOf(int blend, bool useAlpha) {
  OpenGL& s = gl();
  switch (blend) {
    case kBlendAlpha:
      return SDL_BLENDMODE_BLEND;
    case kBlendAdd:
      return SDL_BLENDMODE_ADD;
    case kBlendSub:
      return s.subSupported ? s.subBlend : SDL_BLENDMODE_MOD;
    default:
      return useAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  }
}

// With kBlendNone the parameter is ignored and the draw is at full strength. Otherwise it is held
// to a byte: 300 gives 255, -5 gives 0.
uint8_t alphaOf(const GfxCmd& c) {
  if (c.blend == kBlendNone) return 255;
  return static_cast<uint8_t>(std::clamp(c.param, 0, 255));
}

// Brightness scales each channel: 0x80 at brightness 128 gives 128 * 128 / 255 = 64. The cast
// doesn't clamp, so r, g and b must lie in 0 to 255.
SDL_Color shapeColour(const GfxCmd& c) {
  SDL_Color col;
  col.r = static_cast<uint8_t>(((c.colour >> 16) & 0xFF) * c.r / 255);
  col.g = static_cast<uint8_t>(((c.colour >> 8) & 0xFF) * c.g / 255);
  col.b = static_cast<uint8_t>((c.colour & 0xFF) * c.b / 255);
  col.a = alphaOf(c);
  return col;
}

// Prepares the texture of a textured command; returns the SDL texture to draw.
SDL_Texture* prepareTexture(const GfxCmd& c) {
  GfxTexture& tex = *c.tex;
  SDL_Texture* t = tex.texture;
  bool useAlpha = c.transparent && tex.hasAlpha;
  // The twin comes before the modulation calls below, since making it resets those of the
  // picture's texture, which is also what comes back when no twin can be made.
  if (!c.transparent && tex.hasAlpha) t = opaqueTwinOf(tex);
  SDL_SetTextureBlendMode(t, blendModeOf(c.blend, useAlpha));
  SDL_SetTextureAlphaMod(t, alphaOf(c));
  SDL_SetTextureColorMod(t, static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                         static_cast<uint8_t>(c.b));
  SDL_SetTextureScaleMode(t, c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

// More segments for larger circles, within limits: radius 10 gives 24, radius 100 gives 75, radius
// 2000 gives 720.
int circleSegments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 24, 720); }

void renderCircle(const GfxCmd& c) {
  OpenGL& s = gl();
  SDL_Color col = shapeColour(c);
  int n = circleSegments(c.radius);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  const float twoPi = 6.28318530718f;
  if (c.fill) {
    // Vertex 0 is the centre and 1 to n are the rim. The modulo below joins the last triangle to
    // vertex 1, which closes the circle.
    v.push_back({{c.cx, c.cy}, col, {0, 0}});
    for (int i = 0; i < n; ++i) {
      float a = twoPi * i / n;
      v.push_back({{c.cx + c.radius * std::cos(a), c.cy + c.radius * std::sin(a)}, col, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
      idx.push_back(0);
      idx.push_back(1 + i);
      idx.push_back(1 + (i + 1) % n);
    }
  } else {
    float outer = c.radius;
    // A thickness below 1 counts as 1, and one larger than the radius gives an inner radius of 0,
    // a full disc. Radius 10 with thickness 3 makes a ring from 7 to 10.
    float inner = std::max(0.0f, c.radius - std::max(1.0f, c.thickness));
    for (int i = 0; i < n; ++i) {
      float a = twoPi * i / n;
      float ca = std::cos(a), sa = std::sin(a);
      // Outer and inner points alternate, so segment i owns vertices 2i and 2i + 1; two triangles
      // join them to the next pair.
      v.push_back({{c.cx + outer * ca, c.cy + outer * sa}, col, {0, 0}});
      v.push_back({{c.cx + inner * ca, c.cy + inner * sa}, col, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * j, 2 * j, 2 * i + 1, 2 * j + 1});
    }
  }
  SDL_SetRenderDrawBlendMode(s.renderer, blendModeOf(c.blend, true));
  SDL_RenderGeometry(s.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

// The pie of the picture from start to percent, clockwise from twelve o'clock, as a fan of
// triangles whose outer points run along the picture's edge (corners included).
void renderGauge(const GfxCmd& c) {
  OpenGL& s = gl();
  double startP = c.start, endP = c.percent;
  // At most one full turn, so no part of the picture is blended twice: start 10 and percent 130
  // end at 110.
  if (endP - startP > 100.0) endP = startP + 100.0;
  if (endP <= startP) return;
  const double twoPi = 6.283185307179586;
  const float hw = c.src.w / 2.0f, hh = c.src.h / 2.0f;
  const float texW = static_cast<float>(c.tex->width), texH = static_cast<float>(c.tex->height);
  const double a0 = startP / 100.0 * twoPi, a1 = endP / 100.0 * twoPi;
  // Angles (clockwise from up) of the four corners, repeated over the turns the range spans.
  const double cornerA = std::atan2(hw, hh);
  std::vector<double> angles{a0};
  // These turns cover angles from -100 to 300 percent. The strict comparison leaves out a corner
  // that coincides with either end, which is in the list anyway.
  for (int turn = -1; turn <= 2; ++turn) {
    for (double base : {cornerA, M_PI - cornerA, M_PI + cornerA, twoPi - cornerA}) {
      double a = base + turn * twoPi;
      if (a > a0 && a < a1) angles.push_back(a);
    }
  }
  angles.push_back(a1);
  std::sort(angles.begin(), angles.end());

  SDL_Texture* t = prepareTexture(c);
  SDL_Color col{255, 255, 255, 255};
  // SDL_RenderGeometry takes its colour from the vertices, so the tint and fade prepareTexture
  // worked out move into col, and the texture's own go back to neutral.
  SDL_GetTextureColorMod(t, &col.r, &col.g, &col.b);
  SDL_GetTextureAlphaMod(t, &col.a);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  // A point given relative to the centre, with its texture coordinate. The offset is the same in
  // both, so the picture is drawn unscaled with the middle of src at (cx, cy).
  auto vertexAt = [&](float ox, float oy) {
    float u = (c.src.x + hw + ox) / texW, w = (c.src.y + hh + oy) / texH;
    return SDL_Vertex{{c.cx + ox, c.cy + oy}, col, {u, w}};
  };
  std::vector<SDL_Vertex> v{vertexAt(0, 0)};
  for (double a : angles) {
    double dx = std::sin(a), dy = -std::cos(a);
    double t1 = std::fabs(dx) > 1e-9 ? hw / std::fabs(dx) : 1e30;
    double t2 = std::fabs(dy) > 1e-9 ? hh / std::fabs(dy) : 1e30;
    // The nearer of the vertical and horizontal edges is where the ray leaves the picture; 1e30
    // stands in for an edge it runs parallel to. For a 100 x 100 picture from 0 to 25 percent, the
    // angles 0, 45 and 90 degrees give (0, -50), (50, -50) and (50, 0): two triangles.
    double k = std::min(t1, t2);
    v.push_back(vertexAt(static_cast<float>(dx * k), static_cast<float>(dy * k)));
  }
  std::vector<int> idx;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  SDL_RenderGeometry(s.renderer, t, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

// Renders one command clipped to area (its own clip already folded in).
void renderCmd(const GfxCmd& c, const SDL_Rect& area, bool wholeTarget) {
  SDL_Renderer* r = gl().renderer;
  if (c.kind == kCmdClear) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    if (wholeTarget) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderClear(r);  // the renderer's clear ignores the clip rectangle
    } else {
      // Only the damaged rectangle may be emptied, so it is filled with transparent black,
      // unblended, and the pixels around it stay.
      SDL_RenderSetClipRect(r, &area);
      SDL_RenderFillRect(r, &area);
    }
    return;
  }
  // Set before prepareTexture, which may make a twin and switch targets on the way; readStatic
  // puts this clip back, so the draw still lands inside area.
  SDL_RenderSetClipRect(r, &area);
  switch (c.kind) {
    case kCmdImage:
    case kCmdStretch:
    case kCmdRotate:
    case kCmdText: {
      SDL_Texture* t = prepareTexture(c);
      SDL_RenderCopyExF(r, t, &c.src, &c.dst, c.angle, &c.centre,
                        static_cast<SDL_RendererFlip>(c.flip));
      break;
    }
    case kCmdBox: {
      SDL_Color col = shapeColour(c);
      SDL_SetRenderDrawBlendMode(r, blendModeOf(c.blend, true));
      SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
      if (c.fill) {
        SDL_RenderFillRectF(r, &c.dst);
      } else {
        SDL_RenderDrawRectF(r, &c.dst);
      }
      break;
    }
    case kCmdCircle:
      renderCircle(c);
      break;
    case kCmdGauge:
      renderGauge(c);
      break;
    default:
      break;
  }
}

// Subtractive blending (dst - src x alpha) as a custom blend mode, chosen by drawing one pixel:
// renderers differ in which operation means "dst - src".
void findSubtractiveMode() {
  OpenGL& s = gl();
  s.subSupported = false;
  SDL_Texture* probe =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  SDL_Texture* ink =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (probe && ink) {
    const uint32_t grey = 0xFF606060u;
    SDL_UpdateTexture(ink, nullptr, &grey, 4);
    for (SDL_BlendOperation op : {SDL_BLENDOPERATION_SUBTRACT, SDL_BLENDOPERATION_REV_SUBTRACT}) {
      SDL_BlendMode mode =
          SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, op,
                                     SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, op);
      // A renderer that doesn't support this custom mode refuses it here.
      if (SDL_SetTextureBlendMode(ink, mode) != 0) continue;
      setTarget(probe);
      SDL_RenderSetClipRect(s.renderer, nullptr);
      SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(s.renderer, 0xA0, 0xA0, 0xA0, 0xFF);
      SDL_RenderClear(s.renderer);
      SDL_RenderCopy(s.renderer, ink, nullptr, nullptr);
      uint32_t px = 0;
      if (!readTarget(probe, {0, 0, 1, 1}, &px)) continue;
      int red = (px >> 16) & 0xFF, alpha = px >> 24;
      if (red >= 0x3E && red <= 0x42 && alpha == 0xFF) {
        s.subBlend = mode;
        s.subSupported = true;
        break;
      }
    }
  }
  // The probe may still be the target, so the window is bound before it is destroyed.
  setTarget(nullptr);
  if (probe) SDL_DestroyTexture(probe);
  if (ink) SDL_DestroyTexture(ink);
}

// --- The backend's operations ---

bool glOpen(SDL_Window* window, const char* driver) {
  OpenGL& s = gl();
  // A second open keeps the present renderer and ignores both arguments.
  if (s.renderer) return true;
  const std::string want = driver && *driver ? driver : "opengl";
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || want != info.name) continue;
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_ACCELERATED;
#ifndef LANTERNFALL_TEST_BUILD
    flags |= SDL_RENDERER_PRESENTVSYNC;
#endif
    SDL_Renderer* r = SDL_CreateRenderer(window, i, flags);
    // The back buffer and surfaces are target textures, so a renderer without them is given up and
    // the search goes on.
    if (r && SDL_RenderTargetSupported(r)) {
      s.renderer = r;
      break;
    }
    if (r) SDL_DestroyRenderer(r);
  }
  if (!s.renderer) return false;
  // From here on, textures of an earlier renderer no longer match. This and the target reset come
  // before findSubtractiveMode, which already draws through setTarget.
  ++gGeneration;
  gRendererAlive = true;
  s.currentTarget = nullptr;
  findSubtractiveMode();
  return true;
}

// Destroying the renderer frees its textures too. GfxTexture objects may outlive it: with
// gRendererAlive false their destructors leave the dead handles alone.
void glClose() {
  OpenGL& s = gl();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s.renderer = nullptr;
  s.currentTarget = nullptr;
  gRendererAlive = false;
}

// Expects a GfxTexture without storage, since the handle is overwritten and not freed. An empty
// size or a closed renderer gives false.
bool glAllocate(GfxTexture& tex) {
  OpenGL& s = gl();
  if (!s.renderer || tex.width <= 0 || tex.height <= 0) return false;
  SDL_Texture* t = SDL_CreateTexture(
      s.renderer, SDL_PIXELFORMAT_ARGB8888,
      tex.isTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
  if (!t) return false;
  tex.texture = t;
  tex.generation = gGeneration;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (tex.isTarget) {
    // A drawable texture starts transparent; a static one is filled by its first upload.
    SDL_Texture* before = s.currentTarget;
    // The clear needs the new texture bound; the earlier target returns afterwards, so an
    // allocation doesn't redirect later draws.
    setTarget(t);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 0);
    SDL_RenderClear(s.renderer);
    setTarget(before);
  }
  return true;
}

void glUpload(GfxTexture& tex, const SDL_Rect& rect, const uint32_t* pixels, int pitch) {
  // SDL wants the pitch in bytes, four to a pixel.
  if (tex.texture) SDL_UpdateTexture(tex.texture, &rect, pixels, pitch * 4);
}

// The pixel count is checked before anything is made, because the upload reads width * height
// values. The pixels are copied to the GPU and the caller's vector is left as it was.
bool glAdopt(GfxTexture& tex, std::vector<uint32_t>& pixels) {
  if (pixels.size() != static_cast<size_t>(tex.width) * tex.height || !glAllocate(tex))
    return false;
  glUpload(tex, {0, 0, tex.width, tex.height}, pixels.data(), tex.width);
  return true;
}

// Drawable textures are read directly, static ones through a temporary copy. A direct read leaves
// tex as the current target.
bool glRead(GfxTexture& tex, const SDL_Rect& rect, uint32_t* out) {
  if (!gl().renderer || !tex.texture) return false;
  return tex.isTarget ? readTarget(tex.texture, rect, out) : readStatic(tex, rect, out);
}

void glFill(GfxTexture& tex, uint32_t argb) {
  OpenGL& s = gl();
  if (!s.renderer || !tex.texture) return;
  setTarget(tex.texture);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  // Without blending the clear stores argb as given, alpha included.
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                         uint8_t(argb >> 24));
  SDL_RenderClear(s.renderer);
}

// Each rectangle replays the list in order, so 3 rectangles and 200 commands mean up to 600 draws,
// less those whose bounds miss the rectangle. The rectangles must not overlap: a list without a
// clear would blend the shared pixels twice.
void glRender(GfxTexture& target, const GfxCmd* cmds, size_t count,
              const std::vector<SDL_Rect>& rects) {
  OpenGL& s = gl();
  if (!s.renderer || !target.texture) return;
  setTarget(target.texture);
  const SDL_Rect whole{0, 0, target.width, target.height};
  const bool all = rects.empty();
  const size_t areas = all ? 1 : rects.size();
  for (size_t k = 0; k < areas; ++k) {
    const SDL_Rect& area = all ? whole : rects[k];
    for (size_t i = 0; i < count; ++i) {
      const GfxCmd& c = cmds[i];
      SDL_Rect clipped;
      // The bounds must be filled in beforehand, as a command with empty bounds is skipped. They
      // already include the command's own clip, so this one intersection applies both.
      if (!SDL_IntersectRect(&c.bounds, &area, &clipped)) continue;
      renderCmd(c, c.kind == kCmdClear ? area : clipped, all);
    }
  }
}

// The changed rectangles are ignored. The copy has no destination rectangle, so it stretches over
// the window, and it is unblended, so the back buffer's alpha doesn't show.
void glShow(GfxTexture& screen, const std::vector<SDL_Rect>&) {
  OpenGL& s = gl();
  if (!s.renderer || !screen.texture) return;
  setTarget(nullptr);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_Texture* t = screen.texture;
  // The back buffer may itself have been drawn as a picture, so whatever blend, tint or scale mode
  // that left is overridden.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_RenderCopy(s.renderer, t, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}

}  // namespace

GfxTexture::~GfxTexture() {
  // A texture kept across a close and reopen has, say, generation 2 while the renderer is at 3;
  // its handles went with the old renderer, and destroying them again would be a double free.
  if (gRendererAlive && generation == gGeneration) {
    if (texture) SDL_DestroyTexture(texture);
    if (opaqueTwin) SDL_DestroyTexture(opaqueTwin);
  }
}

const GfxBackend& gfxOpenGLBackend() {
  // Filled by position, so the order must follow GfxBackend's fields.
  static const GfxBackend backend{"opengl", glOpen, glClose, glAllocate, glUpload,
                                  glAdopt,  glRead, glFill,  glRender,   glShow};
  return backend;
}

std::string gfxOpenGLRendererString() {
  if (!gl().renderer) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up through SDL at run time, so no OpenGL header or direct link is needed. A failed
  // lookup gives an empty string.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return "";
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  return name ? reinterpret_cast<const char*>(name) : "";
}
