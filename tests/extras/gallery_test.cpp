// The CG gallery played frame by frame on the headless platform: thumbnails and the placeholder
// on each page after a route end, the viewer over the unlocked variants only, hover, and cells
// that must not open.
#include "extras/gallery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/display.h"
#include "core/scene.h"
#include "extras/extras_internal.h"
#include "script/unlocks.h"
#include "tests/extras/extras_scene.h"

using namespace extrastest;

namespace {

constexpr int kFirstPress = 16;  // the gallery's latch holds 500 ms (frames of 40 ms)
constexpr int kPressGap = 16;

Rect cellRect(int i) {
  const int left[4] = {98, 526, 954, 1382};
  const int top[3] = {134, 381, 628};
  const int l = left[i % 4], t = top[i / 4];
  return layoutRect(l, t, l + 390, t + 219);
}

// What cell i shows: 'T' a thumbnail, 'P' the placeholder, '-' nothing.
char cellLook(int i) {
  const ImageHandle h = imageAt(cellRect(i));
  if (h < 1) return '-';
  return h == extrasState().gallery.CgPlaceholder ? 'P' : 'T';
}
std::string pageLook() {
  std::string s;
  for (int i = 0; i < 12; ++i) s += cellLook(i);
  return s;
}

class Gallery : public ExtrasScene {};

// --- Thumbnails after a route end ----------------------------------------------------------------

struct PageCase {
  const char* name;
  int via;  // page button pressed first (-1 none)
  int page;
  const char* cells;
};
class GalleryPages : public Gallery, public ::testing::WithParamInterface<PageCase> {};

TEST_P(GalleryPages, ShowTheRouteAndCommonPicturesUnlockedAndTheOthersLocked) {
  const PageCase c = GetParam();
  unlockRouteCgs("wav");  // rows 16..19 and the common rows 1 and 2
  GalleryState& s = extrasState().gallery;
  ExtrasNav& n = extrasState().nav;
  std::string look;
  ImageHandle pageImages[3] = {}, pageExpected[3] = {};
  const int shown = kFirstPress + 2 * kPressGap;
  const Scene next = menutest::runScene(cgGalleryRun, [&](int f) {
    if (c.via >= 0) pressAt(f, kFirstPress, pageButton(c.via));
    if (c.page != 0 || c.via >= 0) pressAt(f, kFirstPress + kPressGap, pageButton(c.page));
    if (f == shown) {
      look = pageLook();
      for (int p = 0; p < 3; ++p) {
        pageImages[p] = imageAt(pageButton(p));
        pageExpected[p] = p == c.page ? n.Pages[p].on : n.Pages[p].off;
      }
      testSetMouse(0, 0);
    }
    pressAt(f, shown + kPressGap, exitButton());
  });
  EXPECT_EQ(next, Scene::Title) << "the gallery does not return to the title that opened it";
  EXPECT_EQ(look, c.cells);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(pageImages[p], pageExpected[p]) << "page button " << p;
  }
  EXPECT_EQ(s.CgPage, 0);
  EXPECT_EQ(s.CgBack, -1);
  EXPECT_EQ(s.CgBgm, -1);
}

// 26 rows: 1-2 common, 3-15 usa, 16-19 wav, 20-23 maf, 24-26 bst.
const PageCase kPageCases[] = {
    {"FirstPageAfterTheThird", 2, 0, "TTPPPPPPPPPP"},
    {"Second", -1, 1, "PPPTTTTPPPPP"},
    {"ThirdHoldsTwoRows", 1, 2, "PP----------"},
};
INSTANTIATE_TEST_SUITE_P(AfterWav, GalleryPages, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) {
                           return std::string(i.param.name);
                         });

// --- The viewer ----------------------------------------------------------------------------------

constexpr uint32_t kRed = 0xC00000, kGreen = 0x00C000, kBlue = 0x0000C0, kYellow = 0xC0C000;

// Row 3 becomes the picture "test_a" with variants 2, 4 and 5 unlocked (5 has no file), 1 and 3
// locked, 6 and beyond absent; each variant file is a picture of its own colour (a PNG under the
// .jpg name: the loader reads a picture whatever its name).
void makeTestPicture() {
  execSql(
      "UPDATE t_cg SET name = 'test_a', flg1 = 0, flg2 = 1, flg3 = 0, flg4 = 1, flg5 = 1 "
      "WHERE cg_id = 3;");
  const uint32_t colours[4] = {kRed, kGreen, kBlue, kYellow};
  for (int v = 0; v < 4; ++v) {
    ASSERT_TRUE(writeFile("08/test_a" + std::to_string(v + 1) + ".jpg",
                          solidPng(32, 18, 0xFF000000u | colours[v])));
  }
}

TEST_F(Gallery, OpensOnTheFirstUnlockedVariantStepsThroughTheUnlockedOnesAndClosesAfterTheLast) {
  makeTestPicture();
  auto capture = std::make_unique<StdoutCapture>();
  GalleryState& s = extrasState().gallery;
  const Rect cell = cellRect(2);  // cg_id 3: row 0, column 2
  const int cx = display().ScreenWidth / 2, cy = display().ScreenHeight / 2;
  uint32_t thumb = 0, first = 0, second = 0, afterLast = 0;
  bool viewingFirst = false, viewingAfterLast = true;
  bool released = false;
  const int open = kFirstPress, step = open + kPressGap, last = step + kPressGap;
  menutest::runScene(cgGalleryRun, [&](int f) {
    // Pixels are read above and left of the pointer, clear of the game's cursor.
    if (f == open) thumb = pixelAt(midX(cell) - 20, midY(cell) - 20);
    pressAt(f, open, cell);
    if (f == open + 2) {
      viewingFirst = s.CgViewing;
      first = pixelAt(cx, cy);
    }
    if (f == step) testSetKey(kKeyEnter, true);  // Enter steps as a click does
    if (f == step + 1) testSetKey(kKeyEnter, false);
    if (f == step + 2) second = pixelAt(cx, cy);
    pressAt(f, last, cell);
    if (f == last + 2) {
      viewingAfterLast = s.CgViewing;
      afterLast = pixelAt(midX(cell) - 20, midY(cell) - 20);
      released = true;
      for (ImageHandle h : s.CgViewer) released = released && h < 1;
      testRequestClose();
    }
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(thumb, kGreen) << "the thumbnail is not the first unlocked variant";
  EXPECT_TRUE(viewingFirst);
  EXPECT_EQ(first, kGreen) << "the viewer does not open on the first unlocked variant";
  EXPECT_EQ(second, kYellow) << "the viewer does not step to the next unlocked variant";
  EXPECT_FALSE(viewingAfterLast) << "the viewer stays open after the last variant";
  EXPECT_EQ(afterLast, kGreen) << "the grid is not back after the viewer";
  EXPECT_TRUE(released) << "the viewer keeps its pictures after closing";
  EXPECT_NE(printed.find(u8"ID：3 名前はtest_a, 直近解放済みFLGは2\n"), std::string::npos);
  EXPECT_NE(printed.find(u8"./08/test_a2.jpgをセットしたよ……\n./08/test_a4.jpgをセットしたよ……\n"
                         u8"./08/test_a5.jpgはないみたいだね……\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("test_a1"), std::string::npos) << "a locked variant was loaded";
  EXPECT_EQ(printed.find("test_a3"), std::string::npos) << "a locked variant was loaded";
}

TEST_F(Gallery, ARightClickClosesTheViewer) {
  makeTestPicture();
  GalleryState& s = extrasState().gallery;
  bool opened = false, closed = false;
  menutest::runScene(cgGalleryRun, [&](int f) {
    pressAt(f, kFirstPress, cellRect(2));
    if (f == kFirstPress + 2) opened = s.CgViewing;
    if (f == kFirstPress + kPressGap) testSetMouseButtons(kMouseRight);
    if (f == kFirstPress + kPressGap + 1) testSetMouseButtons(0);
    if (f == kFirstPress + kPressGap + 2) {
      closed = !s.CgViewing;
      testRequestClose();
    }
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
}

// --- Cells that do not open ----------------------------------------------------------------------

struct QuietCellCase {
  const char* name;
  int page;
  int cell;
};
class GalleryQuietCells : public Gallery, public ::testing::WithParamInterface<QuietCellCase> {};

TEST_P(GalleryQuietCells, ClickingOpensNoViewer) {
  const QuietCellCase c = GetParam();
  GalleryState& s = extrasState().gallery;
  bool viewed = false;
  menutest::runScene(cgGalleryRun, [&](int f) {
    if (c.page > 0) pressAt(f, kFirstPress, pageButton(c.page));
    pressAt(f, kFirstPress + kPressGap, cellRect(c.cell));
    viewed = viewed || s.CgViewing;
    if (f == kFirstPress + 2 * kPressGap) testRequestClose();
  });
  EXPECT_FALSE(viewed);
}

const QuietCellCase kQuietCells[] = {
    {"Locked", 0, 0},          // nothing unlocked in the shipped file
    {"PastTheLastRow", 2, 5},  // page 3 holds rows 25 and 26 only
};
INSTANTIATE_TEST_SUITE_P(Cells, GalleryQuietCells, ::testing::ValuesIn(kQuietCells),
                         [](const ::testing::TestParamInfo<QuietCellCase>& i) {
                           return std::string(i.param.name);
                         });

// A picture unlocked in the database whose files are not in the game folder: the gallery says
// which file it misses, leaves the cell empty, and a click on it opens no empty viewer.
TEST_F(Gallery, AnUnlockedPictureWithoutItsFilesIsNamedAndOpensNoViewer) {
  execSql("UPDATE t_cg SET name = 'test_gone', flg1 = 0, flg2 = 1 WHERE cg_id = 3;");
  auto capture = std::make_unique<StdoutCapture>();
  GalleryState& s = extrasState().gallery;
  char look = '?';
  bool viewed = false;
  menutest::runScene(cgGalleryRun, [&](int f) {
    if (f == kFirstPress) look = cellLook(2);
    pressAt(f, kFirstPress, cellRect(2));
    viewed = viewed || s.CgViewing;
    if (f == kFirstPress + 3) testRequestClose();
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(look, '-') << "the missing thumbnail shows something";
  EXPECT_FALSE(viewed) << "the viewer opened on no picture";
  EXPECT_NE(
      printed.find(
          u8"CG名：./08/test_gone2.jpg　が見当たらないみたいだね\n少し探してもらえるかな？\n"),
      std::string::npos)
      << printed;
  EXPECT_NE(printed.find(u8"./08/test_gone2.jpgはないみたいだね……\n"), std::string::npos)
      << printed;
}

// --- Hover ---------------------------------------------------------------------------------------

class GalleryHover : public Gallery, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(GalleryHover, ShowsTheOverLookAndRestsAfterwards) {
  expectHoverLook(cgGalleryRun, GetParam(), kFirstPress);
}

const HoverCase kHoverCases[] = {
    {"SecondPage", [] { return pageButton(1); }, [] { return extrasState().nav.Pages[1].over; }},
    {"ThirdPage", [] { return pageButton(2); }, [] { return extrasState().nav.Pages[2].over; }},
    {"Exit", exitButton, [] { return extrasState().nav.Exit.over; }},
};
INSTANTIATE_TEST_SUITE_P(Buttons, GalleryHover, ::testing::ValuesIn(kHoverCases),
                         [](const ::testing::TestParamInfo<HoverCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(Gallery, TheCurrentPageButtonStaysOnWhenHovered) {
  ImageHandle hovered = 0, on = -1;
  menutest::runScene(cgGalleryRun, [&](int f) {
    if (f == kFirstPress) pointAt(pageButton(0));
    if (f == kFirstPress + 2) {
      hovered = imageAt(pageButton(0));
      on = extrasState().nav.Pages[0].on;
      testRequestClose();
    }
  });
  EXPECT_GT(on, 0);
  EXPECT_EQ(hovered, on);
}

}  // namespace
