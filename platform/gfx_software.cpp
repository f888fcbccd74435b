// The software drawing backend, for machines without a GPU (or whose OpenGL is a software
// rasteriser): every texture is its pixels in memory, commands are composed on the CPU, and only
// the changed rectangles of the back buffer are copied into the window's surface and shown
// (SDL_UpdateWindowSurfaceRects).
//
// Pixels are straight-alpha 0xAARRGGBB, as the game's pictures are: a draw without transparency
// shows a picture's colour where its alpha is 0. Blends follow the same equations as the OpenGL
// backend (SDL's blend modes): the source colour times the brightness, its alpha times the blend
// parameter, then none (copy), alpha (src x a + dst x (1 - a)), additive (dst + src x a) or
// subtractive (dst - src x a). pixman samples scaled, mirrored and turned pictures (bilinear or
// nearest, edges clamped); the coverage of quads, circles and the gauge's pie is computed per
// row, and the blends are loops of our own. Large damage is split into bands of rows drawn by a
// few threads (platform/parallel.cpp).
//
// [SECTION] Blending rows
// [SECTION] Coverage and sampling
// [SECTION] Drawing one command
// [SECTION] Bands
// [SECTION] The backend's operations
#include <pixman.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// =============================================================================================
// [SECTION] Blending rows
// =============================================================================================

// round(x / 255) for x in 0..65025, exactly as the vector loops compute it: (x + 128) x 257 / 2^16
// (the same as ((x + 128) + ((x + 128) >> 8)) >> 8 over that range).
inline uint32_t div255(uint32_t x) { return ((x + 128) * 257) >> 16; }
inline uint32_t mul255(uint32_t a, uint32_t b) { return div255(a * b); }

enum Op { kOpCopy, kOpBlend, kOpAdd, kOpSub };

// How a command mixes its source into the target.
struct Mix {
  Op op = kOpBlend;
  uint32_t cr = 255, cg = 255, cb = 255;  // brightness per channel
  uint32_t alphaMod = 255;                // blend parameter (255 without blending)
  bool opaque = false;                    // the source's alpha is taken as 255
  bool plain() const { return cr == 255 && cg == 255 && cb == 255 && alphaMod == 255; }
};

// One source pixel after brightness and blend parameter: colour and alpha.
inline void modulate(uint32_t s, const Mix& m, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
  a = mul255(m.opaque ? 255u : s >> 24, m.alphaMod);
  r = mul255((s >> 16) & 0xFF, m.cr);
  g = mul255((s >> 8) & 0xFF, m.cg);
  b = mul255(s & 0xFF, m.cb);
}

// A modulated source pixel (r, g, b, a) over the target pixel d. The alpha of a blend is
// a + d.a x (1 - a); additive and subtractive blends keep the target's alpha.
inline uint32_t blendPixel(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, Op op) {
  uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  switch (op) {
    case kOpCopy:
      return (a << 24) | (r << 16) | (g << 8) | b;
    case kOpBlend: {
      uint32_t ia = 255 - a;
      dr = div255(r * a + dr * ia);
      dg = div255(g * a + dg * ia);
      db = div255(b * a + db * ia);
      da = div255(255 * a + da * ia);
      break;
    }
    case kOpAdd:
      dr = std::min(255u, dr + mul255(r, a));
      dg = std::min(255u, dg + mul255(g, a));
      db = std::min(255u, db + mul255(b, a));
      break;
    case kOpSub: {
      uint32_t sr = mul255(r, a), sg = mul255(g, a), sb = mul255(b, a);
      dr = dr > sr ? dr - sr : 0;
      dg = dg > sg ? dg - sg : 0;
      db = db > sb ? db - sb : 0;
      break;
    }
  }
  return (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__x86_64__)
// Four pixels at a time in 16-bit lanes (b, g, r, a per pixel): the same arithmetic as
// blendPixel, lane for lane.
inline __m128i div255x8(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels (8 lanes): source s modulated by mod, blended over target d.
inline __m128i blendLanes(__m128i s, __m128i d, __m128i mod, __m128i alphaLanes, bool opaque,
                          Op op) {
  const __m128i c255 = _mm_set1_epi16(255);
  if (opaque) s = _mm_or_si128(s, _mm_and_si128(alphaLanes, c255));
  __m128i sm = div255x8(_mm_mullo_epi16(s, mod));
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sm, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
  switch (op) {
    case kOpCopy:
      return sm;
    case kOpBlend: {
      // The alpha lanes blend 255 x a, so they end as a + d.a x (1 - a).
      __m128i sc = _mm_or_si128(_mm_andnot_si128(alphaLanes, sm), _mm_and_si128(alphaLanes, c255));
      __m128i ia = _mm_sub_epi16(c255, a);
      return div255x8(_mm_add_epi16(_mm_mullo_epi16(sc, a), _mm_mullo_epi16(d, ia)));
    }
    case kOpAdd: {
      __m128i add = _mm_andnot_si128(alphaLanes, div255x8(_mm_mullo_epi16(sm, a)));
      return _mm_min_epi16(_mm_add_epi16(d, add), c255);
    }
    case kOpSub: {
      __m128i sub = _mm_andnot_si128(alphaLanes, div255x8(_mm_mullo_epi16(sm, a)));
      return _mm_subs_epu16(d, sub);
    }
  }
  return d;
}

// The loop over a row, for one vector width: V the vector type, with its operations. Source
// pixels whose alpha is 0 change nothing in any blend but a copy (whatever the blend parameter
// and brightness: the equations give the target back exactly), so a run of them is passed over;
// an unmodulated blend of opaque pixels is a copy.
#define LANTERNFALL_BLEND_LOOP(V, STEP, ZERO, LOAD, STORE, SET16, SET32, AND, OR, ANDNOT, CMPEQ32, \
                               MOVEMASK, FULLMASK, UNPACKLO, UNPACKHI, PACKUS, LANES)              \
  const V zero = ZERO();                                                                           \
  const V mod = SET16(m);                                                                          \
  const V alphaLanes = LANES();                                                                    \
  const bool skipClear = m.op != kOpCopy && !m.opaque;                                             \
  const bool plainBlend = m.plain() && m.op == kOpBlend && !m.opaque;                              \
  const V alphaBytes = SET32(static_cast<int>(0xFF000000u));                                       \
  int i = 0;                                                                                       \
  for (; i + STEP <= n; i += STEP) {                                                               \
    V s = LOAD(src + i);                                                                           \
    if (skipClear) {                                                                               \
      V alpha = AND(s, alphaBytes);                                                                \
      if (MOVEMASK(CMPEQ32(alpha, zero)) == FULLMASK) continue;                                    \
      if (plainBlend && MOVEMASK(CMPEQ32(alpha, alphaBytes)) == FULLMASK) {                        \
        STORE(dst + i, s);                                                                         \
        continue;                                                                                  \
      }                                                                                            \
    }                                                                                              \
    V d = LOAD(dst + i);                                                                           \
    V lo = blendLanes(UNPACKLO(s, zero), UNPACKLO(d, zero), mod, alphaLanes, m.opaque, m.op);      \
    V hi = blendLanes(UNPACKHI(s, zero), UNPACKHI(d, zero), mod, alphaLanes, m.opaque, m.op);      \
    STORE(dst + i, PACKUS(lo, hi));                                                                \
  }                                                                                                \
  return i;

inline __m128i modLanes128(const Mix& m) {
  return _mm_set_epi16(static_cast<short>(m.alphaMod), static_cast<short>(m.cr),
                       static_cast<short>(m.cg), static_cast<short>(m.cb),
                       static_cast<short>(m.alphaMod), static_cast<short>(m.cr),
                       static_cast<short>(m.cg), static_cast<short>(m.cb));
}
inline __m128i alphaLanes128() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }
inline __m128i load128(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store128(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Blends n pixels four at a time; returns how many it did.
int blendRowSse2(uint32_t* dst, const uint32_t* src, int n, const Mix& m) {
  LANTERNFALL_BLEND_LOOP(__m128i, 4, _mm_setzero_si128, load128, store128, modLanes128,
                         _mm_set1_epi32, _mm_and_si128, _mm_or_si128, _mm_andnot_si128,
                         _mm_cmpeq_epi32, _mm_movemask_epi8, 0xFFFF, _mm_unpacklo_epi8,
                         _mm_unpackhi_epi8, _mm_packus_epi16, alphaLanes128)
}
#endif

#if defined(__x86_64__)
// The same eight pixels at a time on processors with AVX2.
#define LANTERNFALL_AVX2 __attribute__((target("avx2")))

LANTERNFALL_AVX2 inline __m256i div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

LANTERNFALL_AVX2 inline __m256i blendLanes(__m256i s, __m256i d, __m256i mod, __m256i alphaLanes,
                                           bool opaque, Op op) {
  const __m256i c255 = _mm256_set1_epi16(255);
  if (opaque) s = _mm256_or_si256(s, _mm256_and_si256(alphaLanes, c255));
  __m256i sm = div255x16(_mm256_mullo_epi16(s, mod));
  // Each pixel's alpha (lanes 3 and 7 of each half) into its four lanes.
  const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                          7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  __m256i a = _mm256_shuffle_epi8(sm, spread);
  switch (op) {
    case kOpCopy:
      return sm;
    case kOpBlend: {
      __m256i sc =
          _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sm), _mm256_and_si256(alphaLanes, c255));
      __m256i ia = _mm256_sub_epi16(c255, a);
      return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sc, a), _mm256_mullo_epi16(d, ia)));
    }
    case kOpAdd: {
      __m256i add = _mm256_andnot_si256(alphaLanes, div255x16(_mm256_mullo_epi16(sm, a)));
      return _mm256_min_epi16(_mm256_add_epi16(d, add), c255);
    }
    case kOpSub: {
      __m256i sub = _mm256_andnot_si256(alphaLanes, div255x16(_mm256_mullo_epi16(sm, a)));
      return _mm256_subs_epu16(d, sub);
    }
  }
  return d;
}

LANTERNFALL_AVX2 inline __m256i modLanes256(const Mix& m) {
  return _mm256_broadcastsi128_si256(modLanes128(m));
}
LANTERNFALL_AVX2 inline __m256i alphaLanes256() {
  return _mm256_broadcastsi128_si256(alphaLanes128());
}
LANTERNFALL_AVX2 inline __m256i load256(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
LANTERNFALL_AVX2 inline void store256(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

LANTERNFALL_AVX2 int blendRowAvx2(uint32_t* dst, const uint32_t* src, int n, const Mix& m) {
  LANTERNFALL_BLEND_LOOP(__m256i, 8, _mm256_setzero_si256, load256, store256, modLanes256,
                         _mm256_set1_epi32, _mm256_and_si256, _mm256_or_si256, _mm256_andnot_si256,
                         _mm256_cmpeq_epi32, _mm256_movemask_epi8, static_cast<int>(0xFFFFFFFF),
                         _mm256_unpacklo_epi8, _mm256_unpackhi_epi8, _mm256_packus_epi16,
                         alphaLanes256)
}

const bool kHaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// Blends n source pixels (src; or the single colour solid when src is null) into dst.
void blendRow(uint32_t* dst, const uint32_t* src, uint32_t solid, int n, const Mix& m) {
  if (n <= 0) return;
  uint32_t r, g, b, a;
  if (!src) {
    // One colour: modulated once; an opaque colour that replaces is a fill, any other is
    // blended as a plain source of that colour.
    modulate(solid, m, r, g, b, a);
    const uint32_t colour = (a << 24) | (r << 16) | (g << 8) | b;
    if (m.op == kOpCopy || (m.op == kOpBlend && a == 255)) {
      std::fill(dst, dst + n, colour);
      return;
    }
    Mix plain = m;
    plain.cr = plain.cg = plain.cb = plain.alphaMod = 255;
    plain.opaque = false;
    uint32_t run[64];
    std::fill(run, run + 64, colour);
    for (int i = 0; i < n; i += 64) blendRow(dst + i, run, 0, std::min(64, n - i), plain);
    return;
  }
  if (m.plain() && m.op == kOpCopy) {
    if (m.opaque) {
      for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
    } else {
      std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    }
    return;
  }
  int i = 0;
#if defined(__x86_64__)
  i = kHaveAvx2 ? blendRowAvx2(dst, src, n, m) : blendRowSse2(dst, src, n, m);
#endif
  for (; i < n; ++i) {
    modulate(src[i], m, r, g, b, a);
    if (m.op == kOpBlend && a == 0) continue;
    dst[i] = blendPixel(dst[i], r, g, b, a, m.op);
  }
}

// The mix of a command, as the OpenGL backend sets SDL's blend mode and modulation for it.
Mix mixOf(const GfxCmd& c, bool textured) {
  Mix m;
  m.cr = static_cast<uint32_t>(std::clamp(c.r, 0, 255));
  m.cg = static_cast<uint32_t>(std::clamp(c.g, 0, 255));
  m.cb = static_cast<uint32_t>(std::clamp(c.b, 0, 255));
  m.alphaMod = c.blend == kBlendNone ? 255u : static_cast<uint32_t>(std::clamp(c.param, 0, 255));
  bool useAlpha = true;
  if (textured) {
    useAlpha = c.transparent && c.tex->hasAlpha;
    m.opaque = !c.transparent && c.tex->hasAlpha && !c.tex->isTarget;
  }
  switch (c.blend) {
    case kBlendAlpha:
      m.op = kOpBlend;
      break;
    case kBlendAdd:
      m.op = kOpAdd;
      break;
    case kBlendSub:
      m.op = kOpSub;
      break;
    default:
      m.op = useAlpha ? kOpBlend : kOpCopy;
      break;
  }
  return m;
}

// =============================================================================================
// [SECTION] Coverage and sampling
// =============================================================================================

// A run of pixels [x0, x1) of one row.
struct Span {
  int x0, x1;
};

// The integer x of a row for which lo <= k * x + base < hi (pixel x sampled at x + 0.5 already
// folded into base), intersected with [x0, x1).
void solveLinear(double k, double base, double lo, double hi, int& x0, int& x1) {
  if (std::fabs(k) < 1e-12) {
    if (!(base >= lo && base < hi)) x1 = x0;
    return;
  }
  double a = std::clamp((lo - base) / k, -1e9, 1e9), b = std::clamp((hi - base) / k, -1e9, 1e9);
  int from, to;  // inclusive from, exclusive to
  if (k > 0) {
    from = static_cast<int>(std::ceil(a));
    to = static_cast<int>(std::ceil(b));
  } else {
    from = static_cast<int>(std::floor(b)) + 1;
    to = static_cast<int>(std::floor(a)) + 1;
  }
  x0 = std::max(x0, from);
  x1 = std::min(x1, to);
}

// Maps a target pixel centre to texture coordinates (texels, texel centres at +0.5):
// u = a x + b y + c, v = d x + e y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
};

// The map of a textured command: its destination rectangle onto its source rectangle, mirrored
// by its flips and turned about its centre point.
Affine mapOf(const GfxCmd& c) {
  const double sx = c.src.w / static_cast<double>(c.dst.w);
  const double sy = c.src.h / static_cast<double>(c.dst.h);
  // Without the turn: u = src.x + (x - dst.x) sx, mirrored within the source when flipped.
  Affine m;
  m.a = sx;
  m.c = c.src.x - c.dst.x * sx;
  m.e = sy;
  m.f = c.src.y - c.dst.y * sy;
  if (c.flip & SDL_FLIP_HORIZONTAL) {
    m.a = -sx;
    m.c = c.src.x + c.src.w + c.dst.x * sx;
  }
  if (c.flip & SDL_FLIP_VERTICAL) {
    m.e = -sy;
    m.f = c.src.y + c.src.h + c.dst.y * sy;
  }
  if (c.kind == kCmdRotate && c.angle != 0) {
    // Undo the clockwise turn about the centre point first: p' = o + R(-angle)(p - o).
    const double t = c.angle * M_PI / 180.0, ct = std::cos(t), st = std::sin(t);
    const double ox = c.dst.x + c.centre.x, oy = c.dst.y + c.centre.y;
    // p'x = ox + (x - ox) ct + (y - oy) st ; p'y = oy - (x - ox) st + (y - oy) ct
    const double px_x = ct, px_y = st, px_c = ox - ox * ct - oy * st;
    const double py_x = -st, py_y = ct, py_c = oy + ox * st - oy * ct;
    Affine r;
    r.a = m.a * px_x;
    r.b = m.a * px_y;
    r.c = m.a * px_c + m.c;
    r.d = m.e * py_x;
    r.e = m.e * py_y;
    r.f = m.e * py_c + m.f;
    m = r;
  }
  return m;
}

// The pixels of row y whose centres map inside the source rectangle.
int quadSpans(const GfxCmd& c, const Affine& m, int y, int x0, int x1, Span* out) {
  const double yc = y + 0.5;
  int lo = x0, hi = x1;
  solveLinear(m.a, m.a * 0.5 + m.b * yc + m.c, c.src.x, c.src.x + c.src.w, lo, hi);
  solveLinear(m.d, m.d * 0.5 + m.e * yc + m.f, c.src.y, c.src.y + c.src.h, lo, hi);
  if (hi <= lo) return 0;
  out[0] = {lo, hi};
  return 1;
}

// The pixels of row y whose centres lie within radius of (cx, cy).
bool diskSpan(double cx, double cy, double radius, int y, Span& out) {
  double dy = y + 0.5 - cy;
  if (radius <= 0 || std::fabs(dy) > radius) return false;
  double half = std::sqrt(radius * radius - dy * dy);
  out.x0 = static_cast<int>(std::ceil(cx - half - 0.5));
  out.x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
  return out.x1 > out.x0;
}

int circleSpans(const GfxCmd& c, int y, int x0, int x1, Span* out) {
  Span outer;
  if (!diskSpan(c.cx, c.cy, c.radius, y, outer)) return 0;
  int n = 0;
  auto add = [&](int a, int b) {
    a = std::max(a, x0);
    b = std::min(b, x1);
    if (b > a) out[n++] = {a, b};
  };
  Span inner;
  float innerRadius = std::max(0.0f, c.radius - std::max(1.0f, c.thickness));
  if (c.fill || !diskSpan(c.cx, c.cy, innerRadius, y, inner)) {
    add(outer.x0, outer.x1);
  } else {
    add(outer.x0, inner.x0);
    add(inner.x1, outer.x1);
  }
  return n;
}

// The gauge's pie: the picture's rectangle centred on (cx, cy), cut to the directions from start
// to percent, clockwise from twelve o'clock.
int gaugeSpans(const GfxCmd& c, int y, int x0, int x1, Span* out) {
  double startP = c.start, endP = c.percent;
  if (endP - startP > 100.0) endP = startP + 100.0;
  if (endP <= startP) return 0;
  const double hw = c.src.w / 2.0, hh = c.src.h / 2.0;
  const double dy = y + 0.5 - c.cy;
  if (dy < -hh || dy >= hh) return 0;
  int lo = x0, hi = x1;
  solveLinear(1.0, 0.5 - c.cx, -hw, hw, lo, hi);  // inside the picture
  if (hi <= lo) return 0;
  const double twoPi = 2 * M_PI;
  const double a0 = startP / 100.0 * twoPi, a1 = endP / 100.0 * twoPi;
  // Direction of angle t: (sin t, -cos t). p lies clockwise of direction u (within a half turn)
  // when cross(u, p) = ux py - uy px >= 0, which is linear in the pixel's x.
  auto halfLine = [&](double t, bool clockwiseOf, int& from, int& to) {
    double ux = std::sin(t), uy = -std::cos(t);
    // cross(u, p) = ux dy - uy (x + 0.5 - cx); cross(p, u) = -cross(u, p).
    double k = -uy, base = ux * dy - uy * (0.5 - c.cx);
    if (!clockwiseOf) {
      k = -k;
      base = -base;
    }
    solveLinear(k, base, 0.0, 1e30, from, to);
  };
  if (a1 - a0 >= twoPi - 1e-12) {
    out[0] = {lo, hi};
    return 1;
  }
  if (a1 - a0 <= M_PI) {
    int from = lo, to = hi;
    halfLine(a0, true, from, to);   // clockwise of the start
    halfLine(a1, false, from, to);  // not past the end
    if (to <= from) return 0;
    out[0] = {from, to};
    return 1;
  }
  // More than a half turn: the row without the pie's complement (end to start).
  int from = lo, to = hi;
  halfLine(a1, true, from, to);
  halfLine(a0, false, from, to);
  int n = 0;
  if (to <= from) {
    out[n++] = {lo, hi};
    return n;
  }
  if (from > lo) out[n++] = {lo, from};
  if (hi > to) out[n++] = {to, hi};
  return n;
}

// pixman's transforms are 16.16 fixed point: every entry must lie within +-32768.
constexpr double kFixedLimit = 32767.0;

// The map in fixed point at the target's origin (kept in 64 bits: the translation there may lie
// outside pixman's range while an area's does not).
struct FixedMap {
  int64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  bool operator==(const FixedMap& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
  }
};

FixedMap fixedOf(const Affine& m) {
  FixedMap f;
  f.a = pixman_double_to_fixed(m.a);
  f.b = pixman_double_to_fixed(m.b);
  f.d = pixman_double_to_fixed(m.d);
  f.e = pixman_double_to_fixed(m.e);
  f.c = static_cast<int64_t>(std::llround(m.c * 65536.0));
  f.f = static_cast<int64_t>(std::llround(m.f * 65536.0));
  return f;
}

// True when pixman can sample the area with the map: its steps and the texture positions over
// the area lie inside the fixed-point range.
bool sampleFits(const Affine& m, const SDL_Rect& area) {
  bool fits = true;
  for (double v : {m.a, m.b, m.d, m.e}) fits = fits && std::fabs(v) < kFixedLimit;
  // The texture position at the area's four corners bounds every position inside it.
  for (double x : {0.0, static_cast<double>(area.w)}) {
    for (double y : {0.0, static_cast<double>(area.h)}) {
      const double gx = area.x + x, gy = area.y + y;
      fits = fits && std::fabs(m.a * gx + m.b * gy + m.c) < kFixedLimit &&
             std::fabs(m.d * gx + m.e * gy + m.f) < kFixedLimit;
    }
  }
  if (!fits) return false;
  const FixedMap f = fixedOf(m);
  const int64_t lc = f.c + f.a * area.x + f.b * area.y, lf = f.f + f.d * area.x + f.e * area.y;
  constexpr int64_t kFixedMax = static_cast<int64_t>(kFixedLimit) << 16;
  return std::llabs(lc) < kFixedMax && std::llabs(lf) < kFixedMax;
}

// Samples the texture through the map into out (area.w x area.h), edges clamped: with pixman
// (bilinear or nearest) when the map fits its fixed point; else texel by texel at each pixel's
// centre (a picture squeezed so far that a pixel spans thousands of texels, where one texel is
// as good as a filtered pair).
//
// A pixel's sample does not depend on the area it is drawn in: the map is put in fixed point once,
// for the target's origin, and the area's own translation is derived from it in whole fixed-point
// steps (pixman then steps by the same fixed-point increments from there). A frame drawn from its
// damage, in bands or in strips therefore equals the same frame drawn whole, pixel for pixel.
void sample(const GfxTexture& tex, const Affine& m, bool linear, const SDL_Rect& area,
            uint32_t* out) {
  if (!sampleFits(m, area)) {
    for (int y = 0; y < area.h; ++y) {
      for (int x = 0; x < area.w; ++x) {
        const double px = area.x + x + 0.5, py = area.y + y + 0.5;
        const double u = m.a * px + m.b * py + m.c;
        const double v = m.d * px + m.e * py + m.f;
        const int tu = static_cast<int>(std::clamp(std::floor(u), 0.0, tex.width - 1.0));
        const int tv = static_cast<int>(std::clamp(std::floor(v), 0.0, tex.height - 1.0));
        out[static_cast<size_t>(y) * area.w + x] =
            tex.pixels[static_cast<size_t>(tv) * tex.width + tu];
      }
    }
    return;
  }
  const FixedMap f = fixedOf(m);
  const int64_t fa = f.a, fb = f.b, fd = f.d, fe = f.e;
  const int64_t lc = f.c + fa * area.x + fb * area.y, lf = f.f + fd * area.x + fe * area.y;
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, tex.width, tex.height,
                               const_cast<uint32_t*>(tex.pixels.data()), tex.width * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, area.w, area.h, out, area.w * 4);
  if (src && dst) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = static_cast<pixman_fixed_t>(fa);
    t.matrix[0][1] = static_cast<pixman_fixed_t>(fb);
    t.matrix[0][2] = static_cast<pixman_fixed_t>(lc);
    t.matrix[1][0] = static_cast<pixman_fixed_t>(fd);
    t.matrix[1][1] = static_cast<pixman_fixed_t>(fe);
    t.matrix[1][2] = static_cast<pixman_fixed_t>(lf);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                            0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, area.w, area.h);
  }
  if (src) pixman_image_unref(src);
  if (dst) pixman_image_unref(dst);
}

// =============================================================================================
// [SECTION] Drawing one command
// =============================================================================================

// Work memory of one drawing thread.
thread_local std::vector<uint32_t> tScratch;

constexpr int kStripRows = 32;  // rows sampled at a time

// A picture sampled through a map over a whole rectangle of the target, kept between frames: a
// picture drawn scaled at the same place frame after frame (a stage at 1280 x 720, whose pictures
// are made for 1920 x 1080) is sampled once, and its frames blend the kept pixels. A pixel's
// sample does not depend on the area it is sampled in (see sample), so the kept pixels are the
// ones a fresh sample would give.
struct KeptSample {
  std::weak_ptr<GfxTexture> tex;  // the picture (a sample goes with it)
  uint64_t version = 0;           // its content version (never shared by two pictures)
  FixedMap map;
  bool linear = true;
  SDL_Rect box{0, 0, 0, 0};      // the target pixels kept: the command's bounds without its clip
  std::vector<uint32_t> pixels;  // box.w x box.h once sampled; empty until then
  uint64_t lastRender = 0;       // the render that last drew it
  int renders = 0;               // renders that drew it (a sample is kept from the third)
};

struct KeptSamples {
  std::vector<std::unique_ptr<KeptSample>> kept;
  uint64_t render = 0;
  size_t bytes = 0;
  bool enabled = true;
};

KeptSamples& keptSamples() {
  static KeptSamples k;
  return k;
}

// Samples stop being kept with their picture, once they have not been drawn for this many
// renders, or beyond this many bytes (the least recently drawn go first).
constexpr uint64_t kKeptRenders = 120;
constexpr size_t kKeptBytes = 24u << 20;

void dropKept(KeptSamples& k, size_t i) {
  k.bytes -= k.kept[i]->pixels.size() * 4;
  k.kept.erase(k.kept.begin() + static_cast<long>(i));
}

// Whether the command is drawn through a scaled or turned map (not read texel for texel).
bool sampledMap(const GfxCmd& c, Affine& m) {
  if (c.kind != kCmdImage && c.kind != kCmdStretch && c.kind != kCmdRotate && c.kind != kCmdText &&
      c.kind != kCmdGauge)
    return false;
  if (!c.tex || c.tex->pixels.empty() || c.dst.w == 0 || c.dst.h == 0) return false;
  m = mapOf(c);
  for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
    if (!std::isfinite(v)) return false;
  }
  const bool direct = m.a == 1 && m.b == 0 && m.d == 0 && m.e == 1 && m.c == std::floor(m.c) &&
                      m.f == std::floor(m.f) && std::fabs(m.c) < 1e9 && std::fabs(m.f) < 1e9;
  return !direct;
}

// For each command of a render into target over areas: the kept sample it blends, or nullptr
// (sampled as it is drawn). A sample is made once the same picture has been drawn through the
// same map in two earlier renders (a moving or changing picture is never kept).
std::vector<const KeptSample*> keptFor(const GfxTexture& target, const GfxCmd* cmds, size_t count,
                                       const std::vector<SDL_Rect>& areas) {
  std::vector<const KeptSample*> out(count, nullptr);
  KeptSamples& k = keptSamples();
  if (!k.enabled) return out;
  const uint64_t render = ++k.render;
  for (size_t i = k.kept.size(); i-- > 0;) {
    const KeptSample& e = *k.kept[i];
    if (e.lastRender + kKeptRenders < render || e.tex.expired()) dropKept(k, i);
  }
  for (size_t i = 0; i < count; ++i) {
    const GfxCmd& c = cmds[i];
    Affine m;
    if (!sampledMap(c, m)) continue;
    bool drawn = false;
    for (const SDL_Rect& a : areas) {
      SDL_Rect r;
      drawn = drawn || SDL_IntersectRect(&c.bounds, &a, &r);
    }
    if (!drawn) continue;
    GfxCmd unclipped = c;
    unclipped.clip = false;
    const SDL_Rect box = gfxCommandBounds(unclipped, target.width, target.height);
    if (box.w <= 0 || box.h <= 0 || !sampleFits(m, box)) continue;
    const FixedMap map = fixedOf(m);
    KeptSample* hit = nullptr;
    for (auto& e : k.kept) {
      if (e->version == c.tex->version && e->linear == c.linear && e->map == map &&
          SDL_RectEquals(&e->box, &box)) {
        hit = e.get();
        break;
      }
    }
    if (!hit) {
      auto e = std::make_unique<KeptSample>();
      e->tex = c.tex;
      e->version = c.tex->version;
      e->map = map;
      e->linear = c.linear;
      e->box = box;
      e->lastRender = render;
      e->renders = 1;
      k.kept.push_back(std::move(e));
      continue;
    }
    if (hit->lastRender != render) {
      hit->lastRender = render;
      hit->renders += 1;
    }
    if (hit->pixels.empty() && hit->renders >= 3) {
      const size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
      // Room is made by dropping the least recently drawn kept samples.
      while (k.bytes + bytes > kKeptBytes) {
        size_t oldest = k.kept.size();
        for (size_t j = 0; j < k.kept.size(); ++j) {
          if (!k.kept[j]->pixels.empty() && k.kept[j]->lastRender < render &&
              (oldest == k.kept.size() || k.kept[j]->lastRender < k.kept[oldest]->lastRender))
            oldest = j;
        }
        if (oldest == k.kept.size()) break;
        dropKept(k, oldest);
      }
      if (k.bytes + bytes > kKeptBytes) continue;
      hit->pixels.resize(static_cast<size_t>(box.w) * box.h);
      // Sampled in bands of rows on the drawing threads, as a render's bands are.
      const int rows = std::max(16, box.h / std::max(1, platformParallelThreads() * 2));
      const int bands = (box.h + rows - 1) / rows;
      platformParallel(bands, [&](int b) {
        const int y0 = box.y + b * rows;
        const SDL_Rect band{box.x, y0, box.w, std::min(rows, box.y + box.h - y0)};
        sample(*c.tex, m, c.linear, band,
               hit->pixels.data() + static_cast<size_t>(y0 - box.y) * box.w);
      });
      k.bytes += bytes;
    }
    if (!hit->pixels.empty()) out[i] = hit;
  }
  return out;
}

// A textured command inside area: coverage per row, the texture read directly when the map is
// a whole-texel shift, else the kept sample's pixels (when given), else sampled strip by strip.
void drawTextured(const GfxCmd& c, GfxTexture& target, const SDL_Rect& area,
                  const KeptSample* kept) {
  const GfxTexture& tex = *c.tex;
  if (tex.pixels.empty()) return;
  const Affine m = mapOf(c);
  // A draw of no size, or of a size or turn that is not a number, covers no pixel.
  for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
    if (!std::isfinite(v)) return;
  }
  const Mix mix = mixOf(c, true);
  // A shift by whole texels with no scale reads texels as they are.
  const bool direct = m.a == 1 && m.b == 0 && m.d == 0 && m.e == 1 && m.c == std::floor(m.c) &&
                      m.f == std::floor(m.f) && std::fabs(m.c) < 1e9 && std::fabs(m.f) < 1e9;
  const int tx = direct ? static_cast<int>(m.c) : 0, ty = direct ? static_cast<int>(m.f) : 0;
  SDL_Rect inside;
  if (kept && !(SDL_IntersectRect(&kept->box, &area, &inside) && SDL_RectEquals(&inside, &area)))
    kept = nullptr;
  for (int y0 = area.y; y0 < area.y + area.h; y0 += kStripRows) {
    const int rows = std::min(kStripRows, area.y + area.h - y0);
    const SDL_Rect strip{area.x, y0, area.w, rows};
    if (!direct && !kept) {
      tScratch.resize(static_cast<size_t>(strip.w) * rows);
      sample(tex, m, c.linear, strip, tScratch.data());
    }
    for (int y = y0; y < y0 + rows; ++y) {
      Span spans[2];
      int n = c.kind == kCmdGauge ? gaugeSpans(c, y, area.x, area.x + area.w, spans)
                                  : quadSpans(c, m, y, area.x, area.x + area.w, spans);
      uint32_t* row = target.pixels.data() + static_cast<size_t>(y) * target.width;
      for (int k = 0; k < n; ++k) {
        const Span& s = spans[k];
        const uint32_t* from =
            direct ? tex.pixels.data() + static_cast<size_t>(y + ty) * tex.width + (s.x0 + tx)
            : kept ? kept->pixels.data() + static_cast<size_t>(y - kept->box.y) * kept->box.w +
                         (s.x0 - kept->box.x)
                   : tScratch.data() + static_cast<size_t>(y - y0) * strip.w + (s.x0 - area.x);
        if (direct &&
            (y + ty < 0 || y + ty >= tex.height || s.x0 + tx < 0 || s.x1 + tx > tex.width))
          continue;  // the coverage keeps inside the source; a guard against rounding
        blendRow(row + s.x0, from, 0, s.x1 - s.x0, mix);
      }
    }
  }
}

// The colour of a box or circle after brightness, as a source pixel.
uint32_t shapeColour(const GfxCmd& c) {
  uint32_t r = ((c.colour >> 16) & 0xFF) * static_cast<uint32_t>(std::clamp(c.r, 0, 255)) / 255;
  uint32_t g = ((c.colour >> 8) & 0xFF) * static_cast<uint32_t>(std::clamp(c.g, 0, 255)) / 255;
  uint32_t b = (c.colour & 0xFF) * static_cast<uint32_t>(std::clamp(c.b, 0, 255)) / 255;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void fillSpan(GfxTexture& target, int y, int x0, int x1, uint32_t colour, const Mix& mix) {
  if (x1 <= x0) return;
  blendRow(target.pixels.data() + static_cast<size_t>(y) * target.width + x0, nullptr, colour,
           x1 - x0, mix);
}

void drawShape(const GfxCmd& c, GfxTexture& target, const SDL_Rect& area) {
  Mix mix = mixOf(c, false);
  // The colour already carries the brightness.
  mix.cr = mix.cg = mix.cb = 255;
  const uint32_t colour = shapeColour(c);
  const int ax0 = area.x, ax1 = area.x + area.w;
  if (c.kind == kCmdCircle) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      Span spans[2];
      int n = circleSpans(c, y, ax0, ax1, spans);
      for (int k = 0; k < n; ++k) fillSpan(target, y, spans[k].x0, spans[k].x1, colour, mix);
    }
    return;
  }
  // Boxes: the pixels whose centres lie inside; an outline is the rectangle's edge pixels.
  const int bx0 = static_cast<int>(std::ceil(c.dst.x - 0.5));
  const int by0 = static_cast<int>(std::ceil(c.dst.y - 0.5));
  const int bx1 = static_cast<int>(std::ceil(c.dst.x + c.dst.w - 0.5));
  const int by1 = static_cast<int>(std::ceil(c.dst.y + c.dst.h - 0.5));
  for (int y = std::max(area.y, by0); y < std::min(area.y + area.h, by1); ++y) {
    if (c.fill || y == by0 || y == by1 - 1) {
      fillSpan(target, y, std::max(ax0, bx0), std::min(ax1, bx1), colour, mix);
    } else {
      if (bx0 >= ax0 && bx0 < ax1) fillSpan(target, y, bx0, bx0 + 1, colour, mix);
      if (bx1 - 1 >= ax0 && bx1 - 1 < ax1 && bx1 - 1 != bx0)
        fillSpan(target, y, bx1 - 1, bx1, colour, mix);
    }
  }
}

void drawCommand(const GfxCmd& c, GfxTexture& target, const SDL_Rect& area,
                 const KeptSample* kept) {
  switch (c.kind) {
    case kCmdClear:
      for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = target.pixels.data() + static_cast<size_t>(y) * target.width + area.x;
        std::fill(row, row + area.w, 0u);
      }
      break;
    case kCmdImage:
    case kCmdStretch:
    case kCmdRotate:
    case kCmdText:
    case kCmdGauge:
      if (c.tex && c.dst.w != 0 && c.dst.h != 0) drawTextured(c, target, area, kept);
      break;
    case kCmdBox:
    case kCmdCircle:
      drawShape(c, target, area);
      break;
  }
}

// True when a pixel-centre rectangle (x0, y0)-(x1, y1) holds the whole area.
bool holds(double x0, double y0, double x1, double y1, const SDL_Rect& area) {
  return std::ceil(x0 - 0.5) <= area.x && std::ceil(y0 - 0.5) <= area.y &&
         std::ceil(x1 - 0.5) >= area.x + area.w && std::ceil(y1 - 0.5) >= area.y + area.h;
}

// True when the command sets every pixel of the area to a value that does not depend on what
// was there: a clear, an opaque box, or a picture copied or drawn opaque and unblended over all
// of it. What was drawn before it there cannot be seen.
bool replacesArea(const GfxCmd& c, const SDL_Rect& area) {
  if (c.kind == kCmdClear) return true;
  if (c.clip && !holds(c.clipRect.x + 0.5, c.clipRect.y + 0.5, c.clipRect.x + c.clipRect.w + 0.5,
                       c.clipRect.y + c.clipRect.h + 0.5, area))
    return false;
  const double x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
  if (c.kind == kCmdBox) {
    if (!c.fill) return false;
    Mix m = mixOf(c, false);
    return (m.op == kOpCopy || (m.op == kOpBlend && m.alphaMod == 255)) &&
           holds(x0, y0, x1, y1, area);
  }
  if (c.kind != kCmdImage && c.kind != kCmdStretch && c.kind != kCmdText) return false;
  if (!c.tex || c.tex->pixels.empty()) return false;
  Mix m = mixOf(c, true);
  const bool opaqueSource = !c.tex->hasAlpha || m.opaque;
  return (m.op == kOpCopy || (m.op == kOpBlend && m.alphaMod == 255 && opaqueSource)) &&
         holds(x0, y0, x1, y1, area);
}

void drawArea(GfxTexture& target, const GfxCmd* cmds, size_t count, const SDL_Rect& area,
              const std::vector<const KeptSample*>& kept) {
  size_t first = 0;
  for (size_t i = count; i-- > 0;) {
    SDL_Rect r;
    if (SDL_IntersectRect(&cmds[i].bounds, &area, &r) && SDL_RectEquals(&r, &area) &&
        replacesArea(cmds[i], area)) {
      first = i;
      break;
    }
  }
  for (size_t i = first; i < count; ++i) {
    SDL_Rect r;
    if (SDL_IntersectRect(&cmds[i].bounds, &area, &r)) drawCommand(cmds[i], target, r, kept[i]);
  }
}

// =============================================================================================
// [SECTION] Bands
// =============================================================================================

// Damage at least this large (pixels) is split into bands drawn in parallel.
constexpr int64_t kParallelPixels = 192 * 1024;

// =============================================================================================
// [SECTION] The backend's operations
// =============================================================================================

struct Software {
  SDL_Window* window = nullptr;
  bool open = false;
};

Software& sw() {
  static Software s;
  return s;
}

bool swOpen(SDL_Window* window, const char*) {
  Software& s = sw();
  // The window's surface stays in memory (no renderer of SDL's own behind it).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) return false;
  s.window = window;
  s.open = true;
  return true;
}

void swClose() {
  gfxSoftwareDropKeptSamples();
  Software& s = sw();
  s.window = nullptr;
  s.open = false;
}

bool swAllocate(GfxTexture& tex) {
  if (!sw().open || tex.width <= 0 || tex.height <= 0) return false;
  tex.pixels.assign(static_cast<size_t>(tex.width) * tex.height, 0u);
  return true;
}

bool swAdopt(GfxTexture& tex, std::vector<uint32_t>& pixels) {
  if (!sw().open || pixels.size() != static_cast<size_t>(tex.width) * tex.height) return false;
  tex.pixels = std::move(pixels);
  return true;
}

void swUpload(GfxTexture& tex, const SDL_Rect& rect, const uint32_t* pixels, int pitch) {
  for (int y = 0; y < rect.h; ++y) {
    std::memcpy(tex.pixels.data() + static_cast<size_t>(rect.y + y) * tex.width + rect.x,
                pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(rect.w) * 4);
  }
}

bool swRead(GfxTexture& tex, const SDL_Rect& rect, uint32_t* out) {
  if (tex.pixels.empty()) return false;
  for (int y = 0; y < rect.h; ++y) {
    std::memcpy(out + static_cast<size_t>(y) * rect.w,
                tex.pixels.data() + static_cast<size_t>(rect.y + y) * tex.width + rect.x,
                static_cast<size_t>(rect.w) * 4);
  }
  return true;
}

void swFill(GfxTexture& tex, uint32_t argb) {
  std::fill(tex.pixels.begin(), tex.pixels.end(), argb);
}

void swRender(GfxTexture& target, const GfxCmd* cmds, size_t count,
              const std::vector<SDL_Rect>& rects) {
  if (target.pixels.empty() || count == 0) return;
  const SDL_Rect whole{0, 0, target.width, target.height};
  std::vector<SDL_Rect> areas = rects.empty() ? std::vector<SDL_Rect>{whole} : rects;
  const std::vector<const KeptSample*> kept = keptFor(target, cmds, count, areas);
  int64_t total = 0;
  for (const SDL_Rect& a : areas) total += static_cast<int64_t>(a.w) * a.h;
  const int threads = platformParallelThreads();
  if (total < kParallelPixels || threads < 2) {
    for (const SDL_Rect& a : areas) drawArea(target, cmds, count, a, kept);
    return;
  }
  // Bands of about equal size, a few per thread, so an uneven band does not hold the rest.
  const int64_t bandPixels = std::max<int64_t>(total / (threads * 3), 16 * 1024);
  std::vector<SDL_Rect> bands;
  for (const SDL_Rect& a : areas) {
    int rows = static_cast<int>(std::max<int64_t>(1, bandPixels / std::max(1, a.w)));
    for (int y = a.y; y < a.y + a.h; y += rows)
      bands.push_back({a.x, y, a.w, std::min(rows, a.y + a.h - y)});
  }
  platformParallel(static_cast<int>(bands.size()), [&](int i) {
    drawArea(target, cmds, count, bands[static_cast<size_t>(i)], kept);
  });
}

// Copies back-buffer rectangles into the window surface, scaled when the window's size differs.
void swShow(GfxTexture& screen, const std::vector<SDL_Rect>& changed) {
  Software& s = sw();
  if (!s.window || screen.pixels.empty()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface) return;
  const SDL_Rect whole{0, 0, screen.width, screen.height};
  std::vector<SDL_Rect> rects = changed.empty() ? std::vector<SDL_Rect>{whole} : changed;
  const bool sameSize = surface->w == screen.width && surface->h == screen.height;
  const bool words = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                     surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
  std::vector<SDL_Rect> shown;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (sameSize && words) {
    // The back buffer's alpha means nothing on the screen: it goes out opaque.
    const bool alpha = surface->format->Amask != 0;
    for (const SDL_Rect& r : rects) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* from = screen.pixels.data() + static_cast<size_t>(y) * screen.width + r.x;
        uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                   static_cast<size_t>(y) * surface->pitch) +
                       r.x;
        if (alpha) {
          for (int x = 0; x < r.w; ++x) to[x] = from[x] | 0xFF000000u;
        } else {
          std::memcpy(to, from, static_cast<size_t>(r.w) * 4);
        }
      }
    }
    shown = rects;
  } else if (words) {
    // Stretched: each rectangle maps to the window, one pixel wider for the bilinear filter.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, screen.width, screen.height,
                                                   screen.pixels.data(), screen.width * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, surface->w, surface->h,
                                 static_cast<uint32_t*>(surface->pixels), surface->pitch);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(screen.width / double(surface->w)),
                                pixman_double_to_fixed(screen.height / double(surface->h)));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    const double kx = surface->w / double(screen.width), ky = surface->h / double(screen.height);
    const SDL_Rect window{0, 0, surface->w, surface->h};
    for (const SDL_Rect& r : rects) {
      SDL_Rect w{static_cast<int>(std::floor((r.x - 1) * kx)),
                 static_cast<int>(std::floor((r.y - 1) * ky)), 0, 0};
      w.w = static_cast<int>(std::ceil((r.x + r.w + 1) * kx)) - w.x;
      w.h = static_cast<int>(std::ceil((r.y + r.h + 1) * ky)) - w.y;
      SDL_Rect in;
      if (!SDL_IntersectRect(&w, &window, &in)) continue;
      pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, in.x, in.y, 0, 0, in.x, in.y, in.w,
                               in.h);
      shown.push_back(in);
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
  } else {
    // Another pixel format: SDL converts (and stretches) the whole picture.
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels.data(), screen.width, screen.height, 32,
                                           screen.width * 4, SDL_PIXELFORMAT_XRGB8888);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (from) {
      SDL_BlitScaled(from, nullptr, surface, nullptr);
      SDL_FreeSurface(from);
    }
    SDL_UpdateWindowSurface(s.window);
    return;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(s.window, shown.data(), static_cast<int>(shown.size()));
}

}  // namespace

int gfxSoftwareKeepSamples(bool keep) {
  KeptSamples& k = keptSamples();
  int held = 0;
  for (const auto& e : k.kept) held += e->pixels.empty() ? 0 : 1;
  k.enabled = keep;
  if (!keep) gfxSoftwareDropKeptSamples();
  return held;
}

size_t gfxSoftwareKeptBytes() { return keptSamples().bytes; }

void gfxSoftwareDropKeptSamples() {
  KeptSamples& k = keptSamples();
  k.kept.clear();
  k.bytes = 0;
}

const GfxBackend& gfxSoftwareBackend() {
  static const GfxBackend backend{"software", swOpen, swClose, swAllocate, swUpload,
                                  swAdopt,    swRead, swFill,  swRender,   swShow};
  return backend;
}
