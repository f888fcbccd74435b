// The CG gallery: twelve thumbnails a page over three pages, read from t_cg (locked pictures show
// the placeholder), and a full-screen viewer that steps through the unlocked variants of one
// picture. Runs its own frame loop over the menu music and returns the scene it was opened from.
#include "extras/gallery.h"

#include <string>

#include "core/handles.h"
#include "core/input.h"
#include "core/scene.h"
#include "db/database.h"
#include "extras/extras_internal.h"
#include "stage/modal_loop.h"
#include "stage/sound.h"

static_assert(kDbCgPages == kExtrasPages, "the gallery reads the pages it has buttons for");

// [SECTION] Layout (1920 x 1080 layout units)

constexpr int kCellLeft[4] = {98, 526, 954, 1382};
constexpr int kCellTop[3] = {134, 381, 628};
constexpr int kCellWidth = 390;
constexpr int kCellHeight = 219;
constexpr int kLockReleaseMs = 500;  // the latch holds at least this long after an action
constexpr int kLeaveWaitMs = 200;

// [SECTION] Pure helpers

int galleryCellAt(int x, int y) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (extrasInside(x, y, kCellLeft[col], kCellTop[row], kCellLeft[col] + kCellWidth,
                       kCellTop[row] + kCellHeight)) {
        return row * 4 + col;
      }
    }
  }
  return -1;
}

// True when cell i of the page shown stands for a t_cg row (cells past the count are empty).
static bool cellInUse(int i) {
  const GalleryState& s = extrasState().gallery;
  return s.CgPage * kCgPerPage + i < s.CgCount;
}

static std::string variantPath(const CgEntry& e, int number) {
  return std::string("./08/") + e.name + std::to_string(number) + ".jpg";
}

// [SECTION] The page

// One t_cg row: cg_id, flg1..flg20, name.
static int galleryRow(void*, const DbRow& row) {
  GalleryState& s = extrasState().gallery;
  const long id = dbRowInt(row, 0);
  if (id < 1) return 0;
  CgEntry& e = s.CgEntries[(id - 1) % kCgPerPage];
  e = CgEntry{};
  for (int i = 0; i < kCgVariants; ++i) {
    e.unlocked[i] = dbRowInt(row, i + 1) == 1;
    if (e.unlocked[i] && e.firstUnlocked == 0) e.firstUnlocked = i + 1;
  }
  e.anyUnlocked = e.firstUnlocked != 0;
  extrasRowFileName(row, 1 + kCgVariants, e.name, sizeof e.name);
  debugPrint("ID：%d 名前は%s, 直近解放済みFLGは%d\n", static_cast<int>(id), e.name,
             e.firstUnlocked);
  return 0;
}

// Reads page CgPage into CgEntries; the entries of the page read before are cleared first, so a
// short last page keeps nothing of it.
static void readPage() {
  GalleryState& s = extrasState().gallery;
  for (CgEntry& e : s.CgEntries) e = CgEntry{};
  const int rc = dbReadCgPage(s.CgPage, galleryRow, nullptr);
  debugPrint("SQLの実行結果は　%d　だよ\n", rc);
}

static void releaseThumbnails() {
  GalleryState& s = extrasState().gallery;
  for (ImageHandle& t : s.CgThumbs) {
    if (t != s.CgPlaceholder) releaseImage(t);
    t = -1;
  }
}

// The first unlocked variant of each picture, the placeholder for the locked ones, nothing for
// cells past the count.
static void buildThumbnails() {
  GalleryState& s = extrasState().gallery;
  releaseThumbnails();
  for (int i = 0; i < kCgPerPage; ++i) {
    const CgEntry& e = s.CgEntries[i];
    if (!cellInUse(i)) continue;
    if (!e.anyUnlocked) {
      s.CgThumbs[i] = s.CgPlaceholder;
      continue;
    }
    const std::string path = variantPath(e, e.firstUnlocked);
    s.CgThumbs[i] = gfxLoadImage(path.c_str(), 0);
    if (s.CgThumbs[i] < 1) {
      debugPrint("CG名：%s　が見当たらないみたいだね\n少し探してもらえるかな？\n", path.c_str());
    }
  }
}

// [SECTION] The viewer

static void closeViewer() {
  GalleryState& s = extrasState().gallery;
  for (ImageHandle& h : s.CgViewer) releaseImage(h);
  s.CgViewPos = 0;
  s.CgViewing = false;
}

// Loads the unlocked variants of cell i in order and opens the viewer on the first one loaded.
static void openViewer(int i) {
  GalleryState& s = extrasState().gallery;
  closeViewer();
  const CgEntry& e = s.CgEntries[i];
  int loaded = 0;
  for (int v = 0; v < kCgVariants; ++v) {
    if (!e.unlocked[v]) continue;
    const std::string path = variantPath(e, v + 1);
    const ImageHandle h = gfxLoadImage(path.c_str(), 0);
    if (h < 1) {
      debugPrint("%sはないみたいだね……\n", path.c_str());
      continue;
    }
    debugPrint("%sをセットしたよ……\n", path.c_str());
    s.CgViewer[loaded++] = h;
  }
  // With no variant on disk there is nothing to show: the viewer stays closed.
  s.CgViewing = loaded > 0;
}

// [SECTION] Input

// The latch goes once Enter and the left button are up and the last action is 500 ms old.
static void releaseLock(const uint8_t* keys) {
  if (!latchState().InputLock || keys[kKeyEnter] || (inMouseButtons() & kMouseLeft) != 0) return;
  if (sysNowMs() - latchState().InputLockTime <= kLockReleaseMs) return;
  releaseInputLock();
  debugPrint("ロックを解除したよ\n");
}

static void showPage(int page) {
  GalleryState& s = extrasState().gallery;
  s.CgPage = page;
  readPage();
  buildThumbnails();
}

// Grid, page buttons and exit while the viewer is closed. Returns true when the exit was pressed.
static bool browseInput(int mx, int my) {
  GalleryState& s = extrasState().gallery;
  ExtrasNav& n = extrasState().nav;
  const bool left = (inMouseButtons() & kMouseLeft) != 0;
  const int cell = galleryCellAt(mx, my);
  if (cell >= 0 && cellInUse(cell) && s.CgEntries[cell].anyUnlocked && left &&
      !latchState().InputLock) {
    takeInputLock();
    openViewer(cell);
    return false;
  }
  const int page = extrasPageButtonAt(mx, my);
  if (page >= 0 && page != s.CgPage && !latchState().InputLock) {
    if (!left) {
      n.PageCurrent[page] = n.Pages[page].over;
    } else {
      takeInputLock();
      showPage(page);
      extrasNavRest(s.CgPage);
    }
  }
  if (extrasExitAt(mx, my)) {
    if (left && !latchState().InputLock) {
      takeInputLock();
      n.ExitCurrent = n.Exit.on;
      return true;
    }
    n.ExitCurrent = n.Exit.over;
  }
  return false;
}

// The viewer open: a left click or Enter shows the next variant (closing after the last), a
// right click closes it. Each action takes the latch, so one click is one step.
static void viewerInput(const uint8_t* keys) {
  GalleryState& s = extrasState().gallery;
  if (latchState().InputLock) return;
  const int buttons = inMouseButtons();
  if ((buttons & kMouseRight) != 0) {
    takeInputLock();
    closeViewer();
  } else if ((buttons & kMouseLeft) != 0 || keys[kKeyEnter]) {
    takeInputLock();
    s.CgViewPos += 1;
    if (s.CgViewPos >= kCgVariants || s.CgViewer[s.CgViewPos] < 1) closeViewer();
  }
}

// The buttons the pad's focus moves between: the pictures of the page, the page buttons and the
// exit; none while the viewer is open (A shows the next variant, B closes it).
static FocusRects galleryFocus() {
  const GalleryState& s = extrasView().gallery;
  FocusRects rects;
  if (s.CgViewing) return rects;
  for (int i = 0; i < kCgPerPage; ++i) {
    if (!cellInUse(i)) continue;
    const int left = kCellLeft[i % 4], top = kCellTop[i / 4];
    rects.push_back(focusLayoutRect(left, top, left + kCellWidth, top + kCellHeight));
  }
  extrasNavFocusRects(rects);
  return rects;
}

// [SECTION] Drawing

static void drawGallery(int mx, int my) {
  const GalleryState& s = extrasView().gallery;
  gfxDrawImageStretched(0, 0, extrasPx(1920), extrasPy(1080), s.CgBack, 1);
  for (int i = 0; i < kCgPerPage; ++i) {
    if (!cellInUse(i)) continue;
    const int left = kCellLeft[i % 4], top = kCellTop[i / 4];
    gfxDrawImageStretched(extrasPx(left), extrasPy(top), extrasPx(left + kCellWidth),
                          extrasPy(top + kCellHeight), s.CgThumbs[i], 1);
  }
  extrasNavDraw();
  if (s.CgViewing) {
    gfxFillBox(0, 0, extrasPx(1920), extrasPy(1080), colorOf(0, 0, 0));
    gfxDrawImageStretched(0, 0, extrasPx(1920), extrasPy(1080), s.CgViewer[s.CgViewPos], 0);
  }
  extrasDrawCursor(mx, my);
}

// [SECTION] Entry and leaving

static void enterGallery() {
  GalleryState& s = extrasState().gallery;
  s.CgReturnScene = previousScene();
  releaseImage(s.CgBack);
  releaseImage(s.CgPlaceholder);
  s.CgBack = gfxLoadImage("./05/CGBack.jpg", 0);
  s.CgPlaceholder = gfxLoadImage("./05/CG_Gray.png", 0);
  releaseSound(s.CgBgm);
  s.CgBgm = sndLoad("./bgm/Menu.mp3", 3, -1);
  sndSetVolume(bgmPlayVolume(), s.CgBgm);
  sndPlay(s.CgBgm, kPlayLoop, 1);
  s.CgCount = dbCountCg();
  s.CgViewing = false;
  s.CgViewPos = 0;
  for (ImageHandle& h : s.CgThumbs) h = -1;
  for (ImageHandle& h : s.CgViewer) h = -1;
  showPage(0);
  extrasNavLoad();
  extrasNavRest(0);
  changeScene(Scene::Gallery);
}

static Scene leaveGallery() {
  GalleryState& s = extrasState().gallery;
  closeViewer();
  releaseThumbnails();
  releaseImage(s.CgBack);
  releaseImage(s.CgPlaceholder);
  extrasNavRelease();
  sndStop(s.CgBgm);
  releaseSound(s.CgBgm);
  s.CgPage = 0;
  sysWait(kLeaveWaitMs);
  return s.CgReturnScene;
}

// [SECTION] The scene

Scene cgGalleryRun() {
  GalleryState& s = extrasState().gallery;
  enterGallery();
  const uint8_t* keys = frameKeys();
  bool leaving = false;
  int mx = 0, my = 0;
  ModalScreen screen = extrasModalScreen();
  screen.goesOn = [&] { return !leaving && currentScene() == Scene::Gallery; };
  screen.step = [&](const ModalFrame&) {
    extrasFrameMouse(mx, my);
    releaseLock(keys);
    if (s.CgViewing) {
      viewerInput(keys);
    } else {
      leaving = browseInput(mx, my);
    }
  };
  screen.draw = [&] { drawGallery(mx, my); };
  screen.focus = galleryFocus;
  screen.afterPresent = [&] {
    if (!leaving) extrasNavRest(s.CgPage);
  };
  runModalLoop(screen);
  return leaveGallery();
}
