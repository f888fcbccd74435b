// Fonts: face names mapped to font files by fontconfig (a face without Japanese falls back to
// Noto Sans CJK JP), SDL_ttf faces with an optional outlined twin for edged text, the list of
// installed faces, and the cache of rendered text textures per (font, text, colour).
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/gfx_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

const char kFallbackFace[] = "Noto Sans CJK JP";
const int kDefaultFontSize = 32;

struct Font {
  TTF_Font* fill = nullptr;
  TTF_Font* edge = nullptr;  // the same face with an outline of edgeSize pixels (type 3)
  int size = 0;
  int edgeSize = 0;
  int spacing = 0;  // extra pixels after every glyph
};

struct CachedText {
  GfxTexturePtr tex;
  uint64_t lastUsed = 0;
};

struct Fonts {
  std::map<int32_t, Font> fonts;
  Font defaultFont;  // the platform's own font (id 0), made on first use
  bool defaultTried = false;
  std::map<std::string, std::pair<std::string, int>> faceFiles;  // face -> (file, index)
  std::unordered_map<std::string, CachedText> cache;
  uint64_t frame = 0;
  size_t cachedPixels = 0;
};

Fonts& fonts() {
  static Fonts s;
  return s;
}

bool ttfUp() {
  if (TTF_WasInit()) return true;
  return TTF_Init() == 0;
}

// fontconfig reads its configuration and font cache once, on the start-up loader's thread
// (ffmpeg_loader.cpp) while the start-up question waits; the first face lookup waits for it.
bool gFontconfigUp = false;

bool fontconfigUp() {
  ffmpegWaitLoaded();
  return gFontconfigUp;
}

// The file and face index fontconfig matches for a family name; false when the match does not
// cover Japanese.
bool matchFace(const std::string& family, std::string& file, int& index) {
  if (!fontconfigUp()) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  bool ok = false;
  FcChar8* path = nullptr;
  FcLangSet* langs = nullptr;
  int idx = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
    file = reinterpret_cast<const char*>(path);
    index = idx;
    ok = true;
  }
  FcPatternDestroy(match);
  return ok;
}

// The font file for a face name (UTF-8), the Japanese fallback face when it has no Japanese.
bool resolveFace(const std::string& face, std::string& file, int& index) {
  Fonts& s = fonts();
  std::string key = face.empty() ? kFallbackFace : face;
  auto it = s.faceFiles.find(key);
  if (it != s.faceFiles.end()) {
    file = it->second.first;
    index = it->second.second;
    return !file.empty();
  }
  bool ok = matchFace(key, file, index);
  if (!ok && key != kFallbackFace) ok = matchFace(kFallbackFace, file, index);
  if (!ok) file.clear();
  s.faceFiles[key] = {file, index};
  return ok;
}

void closeFont(Font& f) {
  if (TTF_WasInit()) {
    if (f.fill) TTF_CloseFont(f.fill);
    if (f.edge) TTF_CloseFont(f.edge);
  }
  f = Font();
}

bool openFont(const std::string& faceUtf8, int size, int thickness, int type, int edgeSize,
              int italic, Font& out, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (!ttfUp()) return fail(std::string("the font library is not started: ") + TTF_GetError());
  if (size <= 0) return fail("size " + std::to_string(size) + " is not a size");
  std::string file;
  int index = 0;
  if (!resolveFace(faceUtf8, file, index))
    return fail("no installed face matches, nor a Japanese one");
  Font f;
  f.size = size;
  f.fill = TTF_OpenFontIndex(file.c_str(), size, index);
  if (!f.fill) return fail(file + ": " + TTF_GetError());
  int style = TTF_STYLE_NORMAL;
  if (thickness >= 7) style |= TTF_STYLE_BOLD;
  if (italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(f.fill, style);
  TTF_SetFontHinting(f.fill, TTF_HINTING_LIGHT);
  if (type == kFontAntialiasEdge) {
    f.edgeSize = edgeSize > 0 ? edgeSize : std::max(1, size / 14);
    f.edge = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!f.edge) {
      closeFont(f);
      return fail(file + ": " + TTF_GetError());
    }
    TTF_SetFontStyle(f.edge, style);
    TTF_SetFontHinting(f.edge, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(f.edge, f.edgeSize);
  }
  out = f;
  return true;
}

Font* findFont(int32_t handle) {
  Fonts& s = fonts();
  if (handle == 0) {
    if (!s.defaultFont.fill && !s.defaultTried && sysIsUp()) {
      s.defaultTried = true;
      openFont("", kDefaultFontSize, -1, kFontAntialias, -1, 0, s.defaultFont, nullptr);
    }
    return s.defaultFont.fill ? &s.defaultFont : nullptr;
  }
  auto it = s.fonts.find(handle);
  return it == s.fonts.end() ? nullptr : &it->second;
}

// Decodes UTF-8 into code points.
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

SDL_Color colourOf(uint32_t c) {
  return SDL_Color{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
}

// Width of a line in the fill face with the spacing.
int lineWidth(const Font& f, const std::string& utf8) {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (f.spacing == 0) {
    if (TTF_SizeUTF8(f.fill, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  for (uint32_t cp : codePoints(utf8)) {
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(f.fill, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    w += advance + f.spacing;
  }
  return std::max(0, w);
}

// Renders a line of one face in one colour; glyph by glyph when spacing is set. offset: where
// the face's glyphs start (the outline face's are offset - edge).
SDL_Surface* renderLine(const Font& f, TTF_Font* face, const std::string& utf8, SDL_Color col,
                        int extra) {
  if (f.spacing == 0) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(face, utf8.c_str(), col);
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return conv;
  }
  int width = lineWidth(f, utf8) + extra;
  int height = TTF_FontHeight(face);
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  int x = 0;
  for (uint32_t cp : codePoints(utf8)) {
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(f.fill, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    SDL_Surface* g = TTF_RenderGlyph32_Blended(face, cp, col);
    if (g) {
      SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
      SDL_Rect at{x, 0, g->w, g->h};
      SDL_BlitSurface(g, nullptr, out, &at);
      SDL_FreeSurface(g);
    }
    x += advance + f.spacing;
  }
  return out;
}

// The picture of a text: the fill, or for an edged font the outline with the fill drawn over it
// at (edge, edge).
SDL_Surface* renderText(const Font& f, const std::string& utf8, uint32_t colour,
                        uint32_t edgeColour) {
  SDL_Surface* fill = renderLine(f, f.fill, utf8, colourOf(colour), 0);
  if (!fill || !f.edge) return fill;
  int e = f.edgeSize;
  SDL_Surface* edge = renderLine(f, f.edge, utf8, colourOf(edgeColour), 2 * e);
  if (!edge) return fill;
  int w = std::max(edge->w, fill->w + 2 * e), h = std::max(edge->h, fill->h + 2 * e);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    SDL_FillRect(out, nullptr, 0);
    SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(edge, nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{e, e, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &at);
  }
  SDL_FreeSurface(edge);
  SDL_FreeSurface(fill);
  return out;
}

void dropCacheOf(int32_t font) {
  Fonts& s = fonts();
  std::string prefix = std::to_string(font) + '\x01';
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    if (it->first.compare(0, prefix.size(), prefix) == 0) {
      s.cachedPixels -= static_cast<size_t>(it->second.tex->width) * it->second.tex->height;
      it = s.cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

GfxTexturePtr fontTextTexture(int32_t font, const char* sjisText, uint32_t colour,
                              uint32_t edgeColour) {
  if (!sjisText || !*sjisText) return nullptr;
  Font* f = findFont(font);
  if (!f) return nullptr;
  Fonts& s = fonts();
  std::string key = std::to_string(font);
  key += '\x01';
  key += sjisText;
  key += '\x01';
  key += std::to_string(colour & 0xFFFFFF);
  if (f->edge) key += '/' + std::to_string(edgeColour & 0xFFFFFF);
  auto it = s.cache.find(key);
  if (it != s.cache.end()) {
    it->second.lastUsed = s.frame;
    return it->second.tex;
  }
  std::string utf8 = sjisToUtf8(sjisText);
  if (utf8.empty()) return nullptr;
  SDL_Surface* pic = renderText(*f, utf8, colour, edgeColour);
  if (!pic) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(pic->w) * pic->h);
  SDL_LockSurface(pic);
  for (int y = 0; y < pic->h; ++y) {
    std::memcpy(&px[static_cast<size_t>(y) * pic->w],
                static_cast<const uint8_t*>(pic->pixels) + static_cast<size_t>(y) * pic->pitch,
                static_cast<size_t>(pic->w) * 4);
  }
  SDL_UnlockSurface(pic);
  GfxTexturePtr tex = gfxTextureFromPixels(pic->w, pic->h, std::move(px));
  if (tex) {
    tex->hasAlpha = true;
    s.cache[key] = CachedText{tex, s.frame};
    s.cachedPixels += static_cast<size_t>(tex->width) * tex->height;
  }
  SDL_FreeSurface(pic);
  return tex;
}

// Texts not drawn for 300 frames are dropped, and when the cache holds more than two million
// pixels (8 MB; the typewriter makes a text of every part of a line it shows), every text not
// drawn in the last two frames.
void fontCacheEndFrame() {
  Fonts& s = fonts();
  ++s.frame;
  if (s.cache.empty()) return;
  const bool full = s.cachedPixels > (2u << 20);
  if (!full && s.frame % 60 != 0) return;
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    uint64_t idle = s.frame - it->second.lastUsed;
    if (idle > 300 || (full && idle > 2)) {
      s.cachedPixels -= static_cast<size_t>(it->second.tex->width) * it->second.tex->height;
      it = s.cache.erase(it);
    } else {
      ++it;
    }
  }
}

void fontLoadConfiguration() { gFontconfigUp = FcInit() == FcTrue; }

TTF_Font* fontOpenDefaultFace(int pixelSize) {
  if (!ttfUp()) return nullptr;
  std::string file;
  int index = 0;
  if (!resolveFace("", file, index)) return nullptr;
  return TTF_OpenFontIndex(file.c_str(), pixelSize, index);
}

void fontShutdown() {
  fontReleaseAll();
  if (TTF_WasInit()) TTF_Quit();
}

FontHandle fontCreate(const char* face, int size, int thickness, int type, int, int edgeSize,
                      int italic, int) {
  if (!sysIsUp()) return -1;  // before sysInit every load fails by design, without a warning
  std::string utf8 = face && *face ? sjisToUtf8(face) : std::string();
  Font f;
  std::string reason;
  if (!openFont(utf8, size, thickness, type, edgeSize, italic, f, &reason)) {
    warnNotLoaded("font", face && *face ? face : "(default face)", reason.c_str());
    return -1;
  }
  FontHandle handle = platformNewHandle();
  fonts().fonts[handle] = f;
  return handle;
}

int32_t fontCreateForMeasuring(const char* face, int size) {
  std::string utf8 = face && *face ? sjisToUtf8(face) : std::string();
  Font f;
  if (!openFont(utf8, size, -1, kFontAntialias, -1, 0, f, nullptr)) return -1;
  const int32_t handle = platformNewHandle();
  fonts().fonts[handle] = f;
  return handle;
}

bool fontReleaseHandle(int32_t handle) {
  Fonts& s = fonts();
  auto it = s.fonts.find(handle);
  if (it == s.fonts.end()) return false;
  closeFont(it->second);
  s.fonts.erase(it);
  dropCacheOf(handle);
  return true;
}

void fontReleaseAll() {
  Fonts& s = fonts();
  for (auto& kv : s.fonts) closeFont(kv.second);
  s.fonts.clear();
  closeFont(s.defaultFont);
  s.defaultTried = false;
  s.cache.clear();
  s.cachedPixels = 0;
}

int fontLiveHandleCount() { return static_cast<int>(fonts().fonts.size()); }

size_t fontCacheBytes() { return fonts().cachedPixels * 4; }

int fontDelete(FontHandle font) { return fontReleaseHandle(font) ? 0 : -1; }

int fontSetSpacing(int pixels, FontHandle font) {
  Font* f = font > 0 ? findFont(font) : nullptr;
  if (!f) return -1;
  if (f->spacing != pixels) {
    f->spacing = pixels;
    dropCacheOf(font);
  }
  return 0;
}

int fontTextWidth(FontHandle font, const char* text) {
  Font* f = font > 0 ? findFont(font) : nullptr;
  if (!f || !text) return -1;
  return lineWidth(*f, sjisToUtf8(text));
}

int fontDrawText(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour) {
  if (!sysIsUp() || !text) return -1;
  if (!*text) return 0;
  GfxTexturePtr tex = fontTextTexture(0, text, colour, edgeColour);
  if (!tex) return -1;
  return gfxDrawTextTexture(x, y, 1.0, 1.0, tex, -1, text);
}

int fontDrawTextScaled(int x, int y, double scaleX, double scaleY, const char* text,
                       uint32_t colour, FontHandle font, uint32_t edgeColour, int) {
  if (!sysIsUp() || !text || font < 1 || !findFont(font)) return -1;
  if (!*text) return 0;
  GfxTexturePtr tex = fontTextTexture(font, text, colour, edgeColour);
  if (!tex) return -1;
  return gfxDrawTextTexture(x, y, scaleX, scaleY, tex, font, text);
}

// The installed family names (UTF-8), one per face, sorted and without repeats.
static std::set<std::string> installedFamilies(bool japaneseOnly) {
  std::set<std::string> unique;
  if (!fontconfigUp()) return unique;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return unique;
  if (japaneseOnly) {
    FcLangSet* ls = FcLangSetCreate();
    FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pat, FC_LANG, ls);
    FcLangSetDestroy(ls);
  }
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(nullptr, pat, os);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  if (!set) return unique;
  for (int i = 0; i < set->nfont; ++i) {
    // One family name per face: the Japanese name where the face has one, else the English,
    // else the first.
    std::string chosen, english, first;
    FcChar8* fam = nullptr;
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
      FcChar8* lang = nullptr;
      std::string l;
      if (FcPatternGetString(set->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch) {
        l = reinterpret_cast<const char*>(lang);
      }
      std::string name = reinterpret_cast<const char*>(fam);
      if (k == 0) first = name;
      if (l == "ja" && chosen.empty()) chosen = name;
      if (l == "en" && english.empty()) english = name;
    }
    if (chosen.empty()) chosen = english.empty() ? first : english;
    if (!chosen.empty()) unique.insert(chosen);
  }
  FcFontSetDestroy(set);
  return unique;
}

int fontEnumerate(char* names, int maxCount, int japaneseOnly) {
  if (!names || maxCount <= 0) return 0;
  std::vector<std::string> families;
  bool listed = false;
#ifdef LANTERNFALL_TEST_BUILD
  if (testInput().fontFamiliesSet) {
    families = testInput().fontFamilies;
    listed = true;
  }
#endif
  if (!listed) {
    for (const std::string& f : installedFamilies(japaneseOnly != 0)) families.push_back(f);
  }
  int count = 0;
  for (const std::string& name : families) {
    if (count >= maxCount) break;
    // A name longer than its 64-byte entry is cut on a character boundary.
    char* entry = names + static_cast<size_t>(count) * kFontNameEntryBytes;
    std::memset(entry, 0, kFontNameEntryBytes);
    if (convertCodePage(65001, name.c_str(), 932, entry, kFontNameEntryBytes) <= 0) continue;
    ++count;
  }
  return count;
}
