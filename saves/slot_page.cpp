// The slot page of the save and load screens: page state, reading a page of t_save, the
// pictures, drawing, the hit test with its hover and click rules, and the release.
//
// [SECTION] Layout
// [SECTION] Pictures
// [SECTION] Reading a page
// [SECTION] Drawing
// [SECTION] Hit test and clicks
#include "saves/slot_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/paths.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "db/settings.h"
#include "saves/save_load.h"
#include "saves/saves_internal.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "text/sjis.h"

static SaveState gSave;

SaveState& saveState() { return gSave; }
const SaveState& saveView() { return gSave; }
void saveStateReset() { gSave = SaveState{}; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Layout (1920 x 1080 layout units)
// ---------------------------------------------------------------------------------------------

static int rowTop(int r) { return 130 + 162 * r; }
constexpr int kRowHeight = 135;
constexpr int kColumnLeft[2] = {96, 1008};  // slot bar left of the left / right column
constexpr int kBarWidth = 816;
constexpr int kThumbOffset = 139;  // thumbnail left minus bar left
constexpr int kTextOffset = 390;   // date, name and message left minus bar left
constexpr int kIdOffset = 30;      // id text left minus bar left
constexpr int kTextWidth = 406;    // date, name and message: up to 10 units before the bar's end
constexpr int kPageButtonY[5] = {946, 952, 959, 970, 987};
constexpr int kPageButtonSize = 75;

// Page button of row r on the left (pages 5..1) or right (pages 6..10).
static int pageOfRow(int r, int side) { return side == 0 ? 5 - r : 6 + r; }
static int pageButtonX(int r, int side) { return side == 0 ? 831 - 182 * r : 1013 + 182 * r; }

// The pairs of page buttons as the hit test finds them, in the order it tries them: inside a
// pair's box the left part is the lower page, the right part the higher one, the middle nothing.
struct PagePair {
  int lower, higher;        // pages
  int x1, y1, x2, y2;       // the pair's box
  int lowerMax, higherMin;  // x bounds of the two buttons
};
constexpr int kPageAreaX1 = 103, kPageAreaY1 = 946, kPageAreaX2 = 1816, kPageAreaY2 = 1062;
constexpr PagePair kPagePairs[5] = {
    {5, 6, 831, kPageAreaY1, 1088, 1021, 906, 1013},
    {4, 7, 649, 952, 1270, 1027, 724, 1195},
    {3, 8, 467, 959, 1452, 1034, 542, 1377},
    {2, 9, 285, 970, 1634, 1045, 360, 1559},
    {1, 10, kPageAreaX1, 987, kPageAreaX2, kPageAreaY2, 178, 1741},
};
constexpr int kExitX1 = 852, kExitY1 = 1043, kExitX2 = 1067, kExitY2 = 1080;
// The load screen's quick-slot button: the size of a page button, left of page 1.
constexpr int kQuickX1 = 16, kQuickY1 = 987, kQuickX2 = 91, kQuickY2 = 1062;

static int scaled(int v, double scale) { return static_cast<int>(v * scale); }

// A layout rectangle drawn stretched and transparent at the current scale.
static void drawRect(int x1, int y1, int x2, int y2, ImageHandle image) {
  gfxDrawImageStretched(scaled(x1, display().ScaleX), scaled(y1, display().ScaleY),
                        scaled(x2, display().ScaleX), scaled(y2, display().ScaleY), image, 1);
}

static void drawText(int x, int y, const char* text, FontHandle font) {
  fontDrawTextScaled(scaled(x, display().ScaleX), scaled(y, display().ScaleY),
                     display().ScreenWidth / 1920.0, display().ScreenHeight / 1080.0, text,
                     messageView().ColourText, font, messageView().ColourEdge, 0);
}

// A text of the slot's row (date, speaker, message), cut to the slot's text box: the font is
// made at layout size and drawn at the layout scale, so its widths are layout units.
static void drawSlotText(int x, int y, const char* text, FontHandle font) {
  drawText(x, y, textFittingWidth(font, text, kTextWidth).c_str(), font);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pictures
// ---------------------------------------------------------------------------------------------

static void releaseThumbs() {
  SaveState& s = saveState();
  for (ImageHandle& h : s.SlotThumbs) releaseImage(h);
}

// The small pictures the screen has read, while it is open: a page turned back to reads none of
// its files again. Each is the file as it was when read (its stamp), at most kSmallCached.
struct CachedSmall {
  int id = 0;
  int64_t stamp = -1;
  ImageHandle image = -1;
};
constexpr size_t kSmallCached = 3 * kSlotsPerPage;
static std::vector<CachedSmall> gSmallCache;  // the most recently used last

static void releaseSmallCache() {
  for (CachedSmall& c : gSmallCache) releaseImage(c.image);
  gSmallCache.clear();
}

// The small picture of slot id as its file now is (read, or taken from the cache); -1 when the
// file cannot be read. The cache keeps the image; the caller gets a view of it to release.
static ImageHandle cachedSmall(int id, const std::string& path) {
  const int64_t stamp = fileStamp(path.c_str());
  if (stamp < 0) return -1;
  ImageHandle image = -1;
  for (size_t i = 0; i < gSmallCache.size(); ++i) {
    if (gSmallCache[i].id != id) continue;
    if (gSmallCache[i].stamp == stamp) {
      CachedSmall hit = gSmallCache[i];
      gSmallCache.erase(gSmallCache.begin() + static_cast<long>(i));
      gSmallCache.push_back(hit);
      image = hit.image;
    } else {
      releaseImage(gSmallCache[i].image);
      gSmallCache.erase(gSmallCache.begin() + static_cast<long>(i));
    }
    break;
  }
  if (image < 1) {
    image = gfxLoadImage(path.c_str(), 0);
    if (image < 1) return -1;
    if (gSmallCache.size() >= kSmallCached) {
      releaseImage(gSmallCache.front().image);
      gSmallCache.erase(gSmallCache.begin());
    }
    gSmallCache.push_back({id, stamp, image});
  }
  int w = 0, h = 0;
  if (gfxImageSize(image, &w, &h) != 0) return -1;
  return gfxSubImage(0, 0, w, h, image);
}

// Makes the small copy of slot id's picture (a save written before there were small copies).
// 0 when it is there afterwards.
static int makeSmall(int id, const char* picturePath) {
  const ImageHandle picture = gfxLoadImage(picturePath, 0);
  if (picture < 1) return -1;
  const std::string temp = "./save/save" + std::to_string(id) + ".small.tmp";
  int rc = gfxSaveImagePngScaled(picture, kSmallThumbWidth, kSmallThumbHeight, temp.c_str());
  gfxDeleteImage(picture);
  if (rc == 0) rc = fileRename(temp.c_str(), slotSmallThumbnailPath(id).c_str());
  if (rc != 0) fileDelete(temp.c_str());
  return rc;
}

// The thumbnail a saved slot shows: its small copy (made once when missing), or the picture the
// record names when it is not the slot's own or no small copy can be had.
static ImageHandle slotThumbnail(const SlotRecord& record) {
  const int id = std::atoi(record.idText);
  if (id >= 1 && id <= kSlotCount && slotThumbnailPath(id) == record.Screen) {
    const std::string small = slotSmallThumbnailPath(id);
    ImageHandle image = cachedSmall(id, small);
    if (image < 1 && fileStamp(record.Screen) >= 0 && makeSmall(id, record.Screen) == 0) {
      image = cachedSmall(id, small);
    }
    if (image > 0) return image;
  }
  return gfxLoadImage(record.Screen, 0);
}

static void loadLooks(ImageHandle images[kSlotLooks], const char* base) {
  static const char* const kSuffix[kSlotLooks] = {"_off.png", "_on.png", "_over.png"};
  for (int i = 0; i < kSlotLooks; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", base, kSuffix[i]);
    releaseImage(images[i]);
    images[i] = gfxLoadImage(path, 0);
  }
}

static void resetLooks() {
  SaveState& s = saveState();
  for (int32_t& look : s.BarLook) look = kSlotLookOff;
  for (int32_t& look : s.PageLook) look = kSlotLookOff;
  s.ExitLook = kSlotLookOff;
  s.QuickLook = kSlotLookOff;
}

void loadSlotPageImages() {
  SaveState& s = saveState();
  const Scene scene = currentScene();
  const char* folder = scene == Scene::Save ? "./04" : (scene == Scene::Load ? "./03" : nullptr);
  if (folder != nullptr) {
    char path[64];
    std::snprintf(path, sizeof path, "%s/bg.jpg", folder);
    releaseImage(s.Background);
    s.Background = gfxLoadImage(path, 0);
    for (int p = 1; p <= kSlotPageCount; ++p) {
      std::snprintf(path, sizeof path, "%s/p%d", folder, p);
      loadLooks(s.PageImages[p - 1], path);
    }
    loadLooks(s.BarImages, "./04/bar");
  }
  loadLooks(s.ExitImages, "./02/exit");
  releaseImage(s.ScreenPicture);
  releaseImage(s.NoDataImage);
  s.NoDataImage = gfxLoadImage("./back/NoData.jpg", 0);
  s.CurrentSlotPage = 1;
  resetLooks();
  s.PageLook[0] = kSlotLookOn;
}

void releaseSlotPageImages() {
  SaveState& s = saveState();
  s.CurrentSlotPage = 1;
  releaseImage(s.NoDataImage);
  releaseImage(s.ScreenPicture);
  releaseImage(s.Background);
  for (ImageHandle& h : s.BarImages) releaseImage(h);
  for (ImageHandle& h : s.ExitImages) releaseImage(h);
  for (auto& page : s.PageImages) {
    for (ImageHandle& h : page) releaseImage(h);
  }
  releaseThumbs();
  releaseSmallCache();
  resetLooks();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Reading a page
// ---------------------------------------------------------------------------------------------

// Slot k of page index page shows empty: no record, no thumbnail, only its id.
static void clearSlot(int k, int page) {
  SaveState& s = saveState();
  releaseImage(s.SlotThumbs[k - 1]);
  s.SlotRecords[k - 1] = SlotRecord{};
  std::snprintf(s.SlotRecords[k - 1].idText, sizeof s.SlotRecords[k - 1].idText, "%03d",
                10 * page + k);
  s.SlotHasData[k - 1] = 0;
  s.SlotDamaged[k - 1] = 0;
}

void slotPageShowSaved(int k, const SlotRecord& record, ImageHandle thumbnail) {
  if (k < 1 || k > kSlotsPerPage) {
    releaseImage(thumbnail);
    return;
  }
  SaveState& s = saveState();
  releaseImage(s.SlotThumbs[k - 1]);
  s.SlotRecords[k - 1] = record;
  s.SlotHasData[k - 1] = record.line != 0 ? 1 : 0;
  // A save that cannot be loaded shows as damaged, without its picture.
  s.SlotDamaged[k - 1] =
      s.SlotHasData[k - 1] && !slotRowLoadable(record.line, record.scriptName, nullptr) ? 1 : 0;
  if (!s.SlotHasData[k - 1] || s.SlotDamaged[k - 1]) {
    releaseImage(thumbnail);
  } else if (thumbnail > 0) {
    s.SlotThumbs[k - 1] = thumbnail;
  } else if (pathInsideFolder(record.Screen, "./save")) {
    s.SlotThumbs[k - 1] = slotThumbnail(record);
  } else if (record.Screen[0] != '\0') {
    // A picture path from the row opens only inside ./save/.
    warnPrint("slot %s: its picture \"%s\" not opened: the path from t_save leads out of ./save/",
              record.idText, sjisToUtf8(record.Screen).c_str());
  }
}

struct PageRead {
  int page;  // page index 0..9
};

static int slotRowCallback(void* user, const DbRow& row) {
  const PageRead& read = *static_cast<const PageRead*>(user);
  const int id = static_cast<int>(dbRowInt(row, 0));
  const int k = id - 10 * read.page;  // slot k of the page at index k - 1
  if (k < 1 || k > kSlotsPerPage) return 0;
  SlotRecord rec;
  // Converted first, then cut on a character boundary.
  dbRowTextTo(row, 1, rec.name, sizeof rec.name);
  const std::string message = dbRowText(row, 2);
  sjisCopyBounded(rec.message, kSlotMessageShown + 1, message.c_str());
  rec.month = static_cast<int32_t>(dbRowInt(row, 3));
  rec.day = static_cast<int32_t>(dbRowInt(row, 4));
  rec.line = static_cast<int32_t>(dbRowInt(row, 5));
  dbRowTextTo(row, 6, rec.scriptName, sizeof rec.scriptName);
  dbRowTextTo(row, 7, rec.Screen, sizeof rec.Screen);
  dbRowTextTo(row, 8, rec.savedYmd, sizeof rec.savedYmd);
  debugPrint("%dの行数は%dだよ\n %s %s\n%s %d %d\n", k - 1, rec.line, rec.name, rec.message,
             rec.scriptName, rec.month, rec.day);
  std::snprintf(rec.idText, sizeof rec.idText, "%03d", id);
  debugPrint("セットしたIDは%sかな\n", rec.idText);
  slotPageShowSaved(k, rec);
  return 0;
}

int readSlotPage(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= kSlotPageCount) return -1;
  for (int k = 1; k <= kSlotsPerPage; ++k) {
    clearSlot(k, pageIndex);
    settleSlotThumbnail(10 * pageIndex + k);
  }
  DbConnection* db = dbOpen(kDescriptionFile);
  if (db == nullptr) {
    debugPrint("ごめんねセーブファイルの取得に失敗したみたいだL\n");
  } else {
    debugPrint("セーブファイルへのアクセスはは成功だね\n");
  }
  PageRead read{pageIndex};
  const int rc = dbReadSlotPage(db, pageIndex, slotRowCallback, &read);
  saveState().PageUnread = rc != kDbOk;
  if (rc != kDbOk) {
    debugPrint("失敗……？そんなはずは……\n");
    noticeShowf("Saves not shown: %s.", dbFailureForThePlayer(rc));
  }
  dbClose(db);
  return rc == kDbOk ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------------------------

static void drawSlot(int k, int y) {
  const SaveState& s = saveState();
  const int left = kColumnLeft[k <= 5 ? 0 : 1];
  drawRect(left, y, left + kBarWidth, y + kRowHeight, s.BarImages[s.BarLook[k - 1]]);
  const int thumbLeft = left + kThumbOffset;
  const int textLeft = left + kTextOffset;
  const FontHandle font = messageFontPlain();
  const SlotRecord& rec = s.SlotRecords[k - 1];
  if (s.SlotHasData[k - 1] == 1 && s.SlotDamaged[k - 1] == 1) {
    drawRect(thumbLeft, y + 2, thumbLeft + 236, y + 131, s.NoDataImage);
    if (std::strcmp(rec.savedYmd, "null") != 0) drawSlotText(textLeft, y + 20, rec.savedYmd, font);
    drawText(textLeft, y + 100, "Damaged save", font);
  } else if (s.SlotHasData[k - 1] == 1) {
    drawRect(thumbLeft, y + 2, thumbLeft + 236, y + 131, s.SlotThumbs[k - 1]);
    if (std::strcmp(rec.savedYmd, "null") != 0) drawSlotText(textLeft, y + 20, rec.savedYmd, font);
    if (std::strncmp(rec.name, "mess", sizeof rec.name) != 0) {
      drawSlotText(textLeft, y + 60, rec.name, font);
    }
    drawSlotText(textLeft, y + 100, rec.message, font);
  } else {
    drawRect(thumbLeft, y + 2, thumbLeft + 236, y + 131, s.NoDataImage);
    // A page whose rows could not be read says so instead of showing empty slots.
    drawText(textLeft, y + 100, s.PageUnread ? "Not read" : "NoData", font);
  }
}

// The quick-slot button, drawn without pictures of its own: a dark panel, lighter while hovered,
// its word grey while the quick slot is empty.
static void drawQuickButton() {
  const SaveState& s = saveView();
  const double sx = display().ScaleX, sy = display().ScaleY;
  const int x1 = scaled(kQuickX1, sx), y1 = scaled(kQuickY1, sy);
  const int x2 = scaled(kQuickX2, sx), y2 = scaled(kQuickY2, sy);
  const int shade = s.QuickLook == kSlotLookOff ? 40 : (s.QuickLook == kSlotLookOver ? 90 : 130);
  gfxSetBlend(kBlendAlpha, 200);
  gfxFillBox(x1, y1, x2, y2, colorOf(shade, shade, shade + 20));
  gfxSetBlend(kBlendNone, 0);
  gfxDrawBox(x1, y1, x2, y2, colorOf(230, 230, 230), 0);
  const uint32_t colour = s.QuickHasData ? colorOf(255, 255, 255) : colorOf(120, 120, 120);
  const double ts = display().ScreenWidth / 1920.0 * 0.7;
  const FontHandle font = messageFontPlain();
  const int w = static_cast<int>(fontTextWidth(font, "Quick") * ts);
  fontDrawTextScaled((x1 + x2 - w) / 2, scaled(kQuickY1 + 16, sy), ts, ts, "Quick", colour, font,
                     messageView().ColourEdge, 0);
  const int w2 = static_cast<int>(fontTextWidth(font, "F9") * ts);
  fontDrawTextScaled((x1 + x2 - w2) / 2, scaled(kQuickY1 + 42, sy), ts, ts, "F9", colour, font,
                     messageView().ColourEdge, 0);
}

void drawSlotPage() {
  const SaveState& s = saveView();
  drawRect(0, 0, 1920, 1080, s.Background);
  for (int r = 0; r < 5; ++r) {
    const int y = rowTop(r);
    drawSlot(r + 1, y);
    drawSlot(r + 6, y);
    for (int side = 0; side < 2; ++side) {
      const int p = pageOfRow(r, side);
      const int x = pageButtonX(r, side);
      drawRect(x, kPageButtonY[r], x + kPageButtonSize, kPageButtonY[r] + kPageButtonSize,
               s.PageImages[p - 1][s.PageLook[p - 1]]);
    }
    for (int k : {r + 1, r + 6}) {
      const int left = kColumnLeft[k <= 5 ? 0 : 1];
      drawText(left + kIdOffset, y + 67, s.SlotRecords[k - 1].idText, messageFontEdged());
    }
  }
  drawRect(kExitX1, kExitY1, kExitX2, kExitY2, s.ExitImages[s.ExitLook]);
  if (s.QuickShown) drawQuickButton();
}

void slotPageDrawCursor(int mouseX, int mouseY) {
  if (!settingsRow().mouse_design || saveState().SystemCursorShown) return;
  cursorDraw(mouseX, mouseY);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Hit test and clicks
// ---------------------------------------------------------------------------------------------

static bool inBox(int x, int y, int x1, int y1, int x2, int y2, double sx, double sy) {
  return x >= scaled(x1, sx) && x <= scaled(x2, sx) && y >= scaled(y1, sy) && y <= scaled(y2, sy);
}

int slotPageItemAt(int x, int y, double sx, double sy) {
  for (int side = 0; side < 2; ++side) {
    const int left = kColumnLeft[side];
    if (!inBox(x, y, left, rowTop(0), left + kBarWidth, rowTop(4) + kRowHeight, sx, sy)) continue;
    for (int r = 0; r < 5; ++r) {
      if (y >= scaled(rowTop(r), sy) && y <= scaled(rowTop(r) + kRowHeight, sy)) {
        return side == 0 ? r + 1 : r + 6;
      }
    }
    return kSlotItemNone;  // the gap between two rows
  }
  if (inBox(x, y, kExitX1, kExitY1, kExitX2, kExitY2, sx, sy)) return kSlotItemExit;
  if (inBox(x, y, kQuickX1, kQuickY1, kQuickX2, kQuickY2, sx, sy)) return kSlotItemQuick;
  if (!inBox(x, y, kPageAreaX1, kPageAreaY1, kPageAreaX2, kPageAreaY2, sx, sy)) {
    return kSlotItemNone;
  }
  for (const PagePair& pair : kPagePairs) {
    if (!inBox(x, y, pair.x1, pair.y1, pair.x2, pair.y2, sx, sy)) continue;
    if (x <= scaled(pair.lowerMax, sx)) return kSlotItemPageBase + pair.lower;
    if (x >= scaled(pair.higherMin, sx)) return kSlotItemPageBase + pair.higher;
    return kSlotItemNone;  // between the pair's two buttons
  }
  return kSlotItemNone;
}

static void hover(int item) {
  SaveState& s = saveState();
  s.HoverItem = item;
  s.HoverPending = true;
}

// Takes the input latch; the save screen also records when.
static void takeLatch(SlotPageVariant variant) {
  if (variant == SlotPageVariant::Save) {
    takeInputLock();
  } else {
    holdInputLock();
  }
}

void slotPageHandleMouse(SlotPageVariant variant) {
  SaveState& s = saveState();
  int mx = 0, my = 0;
  inMousePos(&mx, &my);
  const bool left = (inMouseButtons() & kMouseLeft) != 0;
  const bool enter = frameKeys()[kKeyEnter] == 1;
  const int item = slotPageItemAt(mx, my, display().ScaleX, display().ScaleY);
  if (item >= 1 && item <= kSlotsPerPage) {
    const int k = item;
    const int id = 10 * (s.CurrentSlotPage - 1) + k;
    if (variant == SlotPageVariant::Save && left) {
      s.BarLook[k - 1] = kSlotLookOn;
      writeSave(id);
      takeInputLock();
    } else if (variant == SlotPageVariant::Load && left && s.SlotHasData[k - 1] == 1 &&
               prepareLoad(id) == 0) {
      s.BarLook[k - 1] = kSlotLookOn;
      s.LoadSlotChoice = id - 1;
      if (k == 1) debugPrint("Load対象は %d だね\n", s.LoadSlotChoice);
      s.LoadRequested = true;
      changeScene(Scene::Script);
      // The press that chose the slot is still down when the restored game runs: latched, it
      // does not also advance past the restored message.
      takeInputLock();
      return;
    } else {
      s.BarLook[k - 1] = kSlotLookOver;
      hover(k);
    }
  } else if (item == kSlotItemQuick && variant == SlotPageVariant::Load && s.QuickShown) {
    if (left && s.QuickHasData && prepareLoad(kQuickSlot) == 0) {
      s.QuickLook = kSlotLookOn;
      s.LoadSlotChoice = kQuickSlot - 1;
      s.LoadRequested = true;
      changeScene(Scene::Script);
      takeInputLock();  // as a slot's click: the press does not reach the restored message
      return;
    }
    s.QuickLook = kSlotLookOver;
    hover(kSlotItemQuick);
  } else if (item == kSlotItemExit) {
    if (enter || left) {
      s.ExitLook = kSlotLookOn;
      takeLatch(variant);
      changeScene(Scene::Script);
    } else {
      s.ExitLook = kSlotLookOver;
    }
    hover(kSlotItemExit);
  } else if (item > kSlotItemPageBase && item < kSlotItemExit) {
    const int p = item - kSlotItemPageBase;
    if (p != s.CurrentSlotPage) {
      if ((enter || left) && !latchState().InputLock) {
        s.PageLook[s.CurrentSlotPage - 1] = kSlotLookOff;
        s.CurrentSlotPage = p;
        s.PageLook[p - 1] = kSlotLookOn;
        readSlotPage(p - 1);
        takeLatch(variant);
      } else {
        s.PageLook[p - 1] = kSlotLookOver;
        hover(item);
      }
    }
  }
  if (left) takeLatch(variant);
}

FocusRects slotPageFocusRects() {
  const SaveState& s = saveView();
  FocusRects rects;
  for (int k = 1; k <= kSlotsPerPage; ++k) {
    const int side = k <= 5 ? 0 : 1, r = (k - 1) % 5;
    rects.push_back(focusLayoutRect(kColumnLeft[side], rowTop(r), kColumnLeft[side] + kBarWidth,
                                    rowTop(r) + kRowHeight));
  }
  for (int r = 0; r < 5; ++r) {
    for (int side = 0; side < 2; ++side) {
      const int x = pageButtonX(r, side), y = kPageButtonY[r];
      rects.push_back(focusLayoutRect(x, y, x + kPageButtonSize, y + kPageButtonSize));
    }
  }
  if (s.QuickShown) rects.push_back(focusLayoutRect(kQuickX1, kQuickY1, kQuickX2, kQuickY2));
  rects.push_back(focusLayoutRect(kExitX1, kExitY1, kExitX2, kExitY2));
  return rects;
}

void endHoverFrame() {
  SaveState& s = saveState();
  const int item = s.HoverItem;
  if (item >= 1 && item <= kSlotsPerPage) {
    s.BarLook[item - 1] = kSlotLookOff;
  } else if (item > kSlotItemPageBase && item < kSlotItemExit) {
    s.PageLook[item - kSlotItemPageBase - 1] = kSlotLookOff;
  } else if (item == kSlotItemExit) {
    s.ExitLook = kSlotLookOff;
  } else if (item == kSlotItemQuick) {
    s.QuickLook = kSlotLookOff;
  }
  s.HoverItem = kSlotItemNone;
  s.HoverPending = false;
}
