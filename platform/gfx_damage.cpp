// Damage: which pixels of the back buffer a frame changes. Each command knows the pixels it may
// touch; two frames' command lists are matched in order (a longest common subsequence of equal
// commands), and every command left unmatched on either side contributes its bounds. The bounds
// are merged into a few disjoint rectangles, or the whole screen when they cover most of it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx_internal.h"

namespace {

// Rectangles with more of their union than this share of the screen become the whole screen.
constexpr double kFullScreenShare = 0.5;
// More rectangles than this are drawn as their bounding box.
constexpr size_t kMaxRects = 8;
// Longer middle sections than this (old x new commands) are not matched: the whole screen.
constexpr size_t kMaxMatchCells = 250000;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return {x1, y1, x2 - x1, y2 - y1};
}

SDL_Rect intersectionOf(const SDL_Rect& a, const SDL_Rect& b) {
  int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
  return {x1, y1, x2 - x1, y2 - y1};
}

// Two rectangles are drawn as one when their bounding box is not much more than what they cover.
bool worthMerging(const SDL_Rect& a, const SDL_Rect& b) {
  int64_t covered = area(a) + area(b) - area(intersectionOf(a, b));
  int64_t box = area(unionOf(a, b));
  return box <= covered + covered / 4 + 4096;
}

// The parts of a outside b (at most four).
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
  SDL_Rect i = intersectionOf(a, b);
  if (i.w == 0) {
    out.push_back(a);
    return;
  }
  if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});
  if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - i.y - i.h});
  if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});
  if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - i.x - i.w, i.h});
}

// Two draws of pictures in memory at the same place, scale and draw state whose pictures differ
// (a text that grew by a character): true with the screen rectangle where the pictures' pixels
// differ, widened by the filter's reach (w 0 when they are the same). False when the draws are
// not such a pair.
bool changedInPlace(const GfxCmd& a, const GfxCmd& b, SDL_Rect& changed) {
  if (a.kind != b.kind || (a.kind != kCmdImage && a.kind != kCmdStretch && a.kind != kCmdText))
    return false;
  // Two pictures, each still holding what it held when drawn (the old one's pixels then stand
  // for what the last frame drew).
  if (!a.tex || !b.tex || a.tex == b.tex || a.tex->pixels.empty() || b.tex->pixels.empty() ||
      a.version != a.tex->version || b.version != b.tex->version)
    return false;
  if (a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.src.x != 0 || a.src.y != 0 || b.src.x != 0 ||
      b.src.y != 0 || a.src.w != a.tex->width || a.src.h != a.tex->height ||
      b.src.w != b.tex->width || b.src.h != b.tex->height || a.flip != b.flip || a.flip != 0)
    return false;
  const double sx = a.dst.w / a.src.w, sy = a.dst.h / a.src.h;
  if (sx != b.dst.w / b.src.w || sy != b.dst.h / b.src.h) return false;
  // The same draw state; only the picture differs.
  GfxCmd same = b;
  same.tex = a.tex;
  same.version = a.version;
  same.src = a.src;
  same.dst = a.dst;
  same.centre = a.centre;
  if (!gfxSameCommand(a, same) || a.tex->hasAlpha != b.tex->hasAlpha) return false;
  const GfxTexture& ta = *a.tex;
  const GfxTexture& tb = *b.tex;
  const int w = std::max(ta.width, tb.width), h = std::max(ta.height, tb.height);
  // The differing columns of row y: where the two rows differ, and any visible pixel of the one
  // picture beyond the other's edge.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  auto note = [&](int x, int y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  for (int y = 0; y < h; ++y) {
    const uint32_t* ra =
        y < ta.height ? ta.pixels.data() + static_cast<size_t>(y) * ta.width : nullptr;
    const uint32_t* rb =
        y < tb.height ? tb.pixels.data() + static_cast<size_t>(y) * tb.width : nullptr;
    const int wa = ra ? ta.width : 0, wb = rb ? tb.width : 0;
    const int common = std::min(wa, wb);
    if (common > 0 && std::memcmp(ra, rb, static_cast<size_t>(common) * 4) != 0) {
      int l = 0, r = common - 1;
      while (ra[l] == rb[l]) ++l;
      while (ra[r] == rb[r]) --r;
      note(l, y);
      note(r, y);
    }
    for (int x = common; x < wa; ++x)
      if (ra[x] != 0) note(x, y);
    for (int x = common; x < wb; ++x)
      if (rb[x] != 0) note(x, y);
  }
  if (x1 < 0) {
    changed = {0, 0, 0, 0};
    return true;
  }
  // A texel reaches one texel further on each side through the bilinear filter.
  double fx0 = a.dst.x + (x0 - 1) * sx, fy0 = a.dst.y + (y0 - 1) * sy;
  double fx1 = a.dst.x + (x1 + 2) * sx, fy1 = a.dst.y + (y1 + 2) * sy;
  changed.x = static_cast<int>(std::floor(fx0)) - 1;
  changed.y = static_cast<int>(std::floor(fy0)) - 1;
  changed.w = static_cast<int>(std::ceil(fx1)) + 1 - changed.x;
  changed.h = static_cast<int>(std::ceil(fy1)) + 1 - changed.y;
  // Never more than the two draws' own bounds.
  changed = intersectionOf(changed, unionOf(a.changes, b.changes));
  return true;
}

}  // namespace

void gfxNoteVisible(GfxTexture& tex, const std::vector<uint32_t>& pixels) {
  int x0 = tex.width, y0 = tex.height, x1 = 0, y1 = 0;
  bool alpha = false;
  for (int y = 0; y < tex.height; ++y) {
    const uint32_t* row = pixels.data() + static_cast<size_t>(y) * tex.width;
    int l = 0, r = tex.width;
    while (l < r && (row[l] >> 24) == 0) ++l;
    if (l == r) {
      alpha = true;
      continue;
    }
    while ((row[r - 1] >> 24) == 0) --r;
    alpha = alpha || l > 0 || r < tex.width;
    for (int x = l; x < r && !alpha; ++x) alpha = (row[x] >> 24) != 0xFF;
    x0 = std::min(x0, l);
    x1 = std::max(x1, r);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  tex.hasAlpha = alpha;
  tex.visible = x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
  tex.visibleVersion = tex.version;
}

// The part of a plain or stretched draw's destination where its picture's visible texels land,
// one texel wider on each side (the bilinear filter reaches that far). False when the draw has
// none known: it may change every pixel of its rectangle.
static bool visibleDestination(const GfxCmd& c, double& x1, double& y1, double& x2, double& y2) {
  if (c.kind != kCmdImage && c.kind != kCmdStretch && c.kind != kCmdText) return false;
  // Without transparency a draw sets every pixel, the clear ones included.
  if (!c.transparent || !c.tex || c.tex->isTarget || c.tex->visibleVersion != c.version ||
      c.src.w <= 0 || c.src.h <= 0)
    return false;
  const SDL_Rect& v = c.tex->visible;
  // The visible texels inside the source rectangle, relative to it, widened by a texel.
  int u0 = std::max(v.x - 1, c.src.x) - c.src.x,
      u1 = std::min(v.x + v.w + 1, c.src.x + c.src.w) - c.src.x;
  int w0 = std::max(v.y - 1, c.src.y) - c.src.y,
      w1 = std::min(v.y + v.h + 1, c.src.y + c.src.h) - c.src.y;
  if (v.w <= 0 || u1 <= u0 || w1 <= w0) {
    x1 = x2 = c.dst.x;
    y1 = y2 = c.dst.y;
    return true;
  }
  if (c.flip & SDL_FLIP_HORIZONTAL) {
    std::swap(u0, u1);
    u0 = c.src.w - u0;
    u1 = c.src.w - u1;
  }
  if (c.flip & SDL_FLIP_VERTICAL) {
    std::swap(w0, w1);
    w0 = c.src.h - w0;
    w1 = c.src.h - w1;
  }
  const double sx = c.dst.w / c.src.w, sy = c.dst.h / c.src.h;
  x1 = c.dst.x + u0 * sx;
  x2 = c.dst.x + u1 * sx;
  y1 = c.dst.y + w0 * sy;
  y2 = c.dst.y + w1 * sy;
  return true;
}

// The pixels of a target of width x height that a destination rectangle (x1, y1)-(x2, y2) of the
// command touches, its turn and clip included.
static SDL_Rect touchedPixels(const GfxCmd& c, double x1, double y1, double x2, double y2,
                              int width, int height) {
  const SDL_Rect full{0, 0, width, height};
  if (c.kind == kCmdRotate && c.angle != 0) {
    // The turned rectangle's corners about the centre point.
    const double a = c.angle * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double ox = c.dst.x + c.centre.x, oy = c.dst.y + c.centre.y;
    const double corners[2][2] = {{x1, x2}, {y1, y2}};
    x1 = y1 = 1e30;
    x2 = y2 = -1e30;
    for (double px : corners[0]) {
      for (double py : corners[1]) {
        double rx = ox + (px - ox) * ca - (py - oy) * sa;
        double ry = oy + (px - ox) * sa + (py - oy) * ca;
        x1 = std::min(x1, rx);
        y1 = std::min(y1, ry);
        x2 = std::max(x2, rx);
        y2 = std::max(y2, ry);
      }
    }
  }
  // A rectangle or turn that is not a number touches no pixel.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return {0, 0, 0, 0};
  // One pixel of margin for rounding at the edges.
  auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  SDL_Rect r;
  r.x = clampInt(std::floor(x1)) - 1;
  r.y = clampInt(std::floor(y1)) - 1;
  r.w = clampInt(std::ceil(x2)) + 1 - r.x;
  r.h = clampInt(std::ceil(y2)) + 1 - r.y;
  r = intersectionOf(r, full);
  if (c.clip) r = intersectionOf(r, c.clipRect);
  return r;
}

SDL_Rect gfxCommandBounds(const GfxCmd& c, int width, int height) {
  if (c.kind == kCmdClear) return {0, 0, width, height};
  return touchedPixels(c, c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, width, height);
}

SDL_Rect gfxCommandChanges(const GfxCmd& c, int width, int height) {
  double x1, y1, x2, y2;
  if (c.kind == kCmdClear || !visibleDestination(c, x1, y1, x2, y2))
    return gfxCommandBounds(c, width, height);
  if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
  return touchedPixels(c, x1, y1, x2, y2, width, height);
}

bool gfxSameCommand(const GfxCmd& a, const GfxCmd& b) {
  return a.kind == b.kind && a.tex == b.tex && a.version == b.version && sameRect(a.src, b.src) &&
         sameFRect(a.dst, b.dst) && a.angle == b.angle && a.centre.x == b.centre.x &&
         a.centre.y == b.centre.y && a.flip == b.flip && a.blend == b.blend && a.param == b.param &&
         a.r == b.r && a.g == b.g && a.b == b.b && a.clip == b.clip &&
         (!a.clip || sameRect(a.clipRect, b.clipRect)) && a.linear == b.linear &&
         a.transparent == b.transparent && a.colour == b.colour && a.fill == b.fill &&
         a.cx == b.cx && a.cy == b.cy && a.radius == b.radius && a.thickness == b.thickness &&
         a.percent == b.percent && a.start == b.start;
}

std::vector<SDL_Rect> gfxFrameDamage(const std::vector<GfxCmd>& before, size_t beforeStart,
                                     const std::vector<GfxCmd>& after, size_t afterStart, int width,
                                     int height) {
  const SDL_Rect full{0, 0, width, height};
  size_t i0 = beforeStart, i1 = before.size(), j0 = afterStart, j1 = after.size();
  // Equal commands at both ends need no matching.
  while (i0 < i1 && j0 < j1 && gfxSameCommand(before[i0], after[j0])) ++i0, ++j0;
  while (i1 > i0 && j1 > j0 && gfxSameCommand(before[i1 - 1], after[j1 - 1])) --i1, --j1;
  const size_t n = i1 - i0, m = j1 - j0;
  if (n == 0 && m == 0) return {};
  if (n * m > kMaxMatchCells) return {full};

  // Longest common subsequence of the middle sections; the unmatched commands changed.
  std::vector<bool> beforeMatched(n, false), afterMatched(m, false);
  if (n > 0 && m > 0) {
    std::vector<uint16_t> len((n + 1) * (m + 1), 0);
    auto at = [&](size_t a, size_t b) -> uint16_t& { return len[a * (m + 1) + b]; };
    for (size_t a = n; a-- > 0;) {
      for (size_t b = m; b-- > 0;) {
        at(a, b) = gfxSameCommand(before[i0 + a], after[j0 + b])
                       ? static_cast<uint16_t>(at(a + 1, b + 1) + 1)
                       : std::max(at(a + 1, b), at(a, b + 1));
      }
    }
    for (size_t a = 0, b = 0; a < n && b < m;) {
      if (gfxSameCommand(before[i0 + a], after[j0 + b])) {
        beforeMatched[a++] = true;
        afterMatched[b++] = true;
      } else if (at(a + 1, b) >= at(a, b + 1)) {
        ++a;
      } else {
        ++b;
      }
    }
  }
  std::vector<SDL_Rect> rects;
  auto add = [&](const GfxCmd& c) {
    if (c.changes.w > 0 && c.changes.h > 0) rects.push_back(intersectionOf(c.changes, full));
  };
  // A picture that changed in place (the typewriter's next text, at the same place and scale):
  // only where its pixels differ, when both pictures are in memory.
  for (size_t b = 0; b < m; ++b) {
    if (afterMatched[b]) continue;
    for (size_t a = 0; a < n; ++a) {
      if (beforeMatched[a]) continue;
      SDL_Rect changed;
      if (!changedInPlace(before[i0 + a], after[j0 + b], changed)) continue;
      beforeMatched[a] = afterMatched[b] = true;
      if (changed.w > 0) rects.push_back(intersectionOf(changed, full));
      break;
    }
  }
  for (size_t a = 0; a < n; ++a)
    if (!beforeMatched[a]) add(before[i0 + a]);
  for (size_t b = 0; b < m; ++b)
    if (!afterMatched[b]) add(after[j0 + b]);
  rects.erase(
      std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w == 0; }),
      rects.end());
  if (rects.empty()) return {};

  // Merge rectangles that overlap much (or nearly touch) until none do.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < rects.size() && !merged; ++a) {
      for (size_t b = a + 1; b < rects.size(); ++b) {
        if (worthMerging(rects[a], rects[b])) {
          rects[a] = unionOf(rects[a], rects[b]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxRects) {
    SDL_Rect box = rects[0];
    for (const SDL_Rect& r : rects) box = unionOf(box, r);
    rects.assign(1, box);
  }
  // Disjoint pieces: each rectangle without the ones before it.
  std::vector<SDL_Rect> disjoint;
  for (const SDL_Rect& r : rects) {
    std::vector<SDL_Rect> pieces{r};
    for (const SDL_Rect& d : disjoint) {
      std::vector<SDL_Rect> next;
      for (const SDL_Rect& p : pieces) subtract(p, d, next);
      pieces.swap(next);
    }
    disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
  }
  int64_t covered = 0;
  for (const SDL_Rect& r : disjoint) covered += area(r);
  if (covered > static_cast<int64_t>(kFullScreenShare * static_cast<double>(area(full))))
    return {full};
  return disjoint;
}
