// The slot page of the save and load screens: what lies under each point, hover and clicks of
// slots, page buttons and the exit, leaving by a right click, and what a page shows of its rows.
#include "saves/slot_page.h"

#include <algorithm>

#include "core/run_flags.h"
#include "core/scene.h"
#include "saves/saves_internal.h"
#include "tests/saves/save_scene.h"

namespace {

// ---------------------------------------------------------------------------------------------
// What lies under a point
// ---------------------------------------------------------------------------------------------

struct ItemCase {
  const char* what;
  int x, y;  // back-buffer pixels
  int item;  // 1..10 slot, 11..20 page button + 10, 21 exit, 0 nothing
};

// At 1920 x 1080 a pixel is a layout unit; every bound is inclusive.
const ItemCase kItemsFullScreen[] = {
    {"slot 1 top left", 96, 130, 1},
    {"slot 1 bottom right", 912, 265, 1},
    {"gap under slot 1", 500, 266, 0},
    {"gap above slot 2", 500, 291, 0},
    {"slot 2 top", 500, 292, 2},
    {"slot 5 bottom", 500, 913, 5},
    {"left of the left column", 95, 200, 0},
    {"between the columns", 960, 200, 0},
    {"slot 6 top left", 1008, 130, 6},
    {"slot 10 bottom right", 1824, 913, 10},
    {"under the columns", 500, 914, 0},
    {"exit top left", 852, 1043, 21},
    {"exit bottom right", 1067, 1080, 21},
    {"exit over the page area", 900, 1050, 21},
    {"page 5 left edge", 831, 946, 15},
    {"page 5 right edge", 906, 1000, 15},
    {"pair 5/6 middle, left end", 907, 1000, 0},
    {"pair 5/6 middle, right end", 1012, 1000, 0},
    {"page 6 left edge", 1013, 1000, 16},
    {"page 6 bottom right", 1088, 1021, 16},
    {"pair 4/7 middle under pair 5/6", 850, 1025, 0},
    {"page 4 top left", 649, 952, 14},
    {"page 4 bottom right", 724, 1027, 14},
    {"pair 4/7 middle", 725, 990, 0},
    {"page 7 left edge", 1195, 1000, 17},
    {"page 7 bottom right", 1270, 1027, 17},
    {"page 3 top left", 467, 959, 13},
    {"page 3 right edge", 542, 1000, 13},
    {"pair 3/8 middle", 543, 1000, 0},
    {"page 8 left edge", 1377, 1030, 18},
    {"page 8 bottom right", 1452, 1034, 18},
    {"page 2 top left", 285, 970, 12},
    {"page 2 bottom right", 360, 1045, 12},
    {"page 9 left edge", 1559, 1000, 19},
    {"page 9 bottom right", 1634, 1045, 19},
    {"page 1 top left", 103, 987, 11},
    {"page 1 bottom right", 178, 1062, 11},
    {"pair 1/10 middle", 200, 1050, 0},
    {"page 10 left edge", 1741, 1000, 20},
    {"page 10 bottom right", 1816, 1062, 20},
    {"above page 1", 103, 986, 0},
    {"right of the page area", 1817, 1000, 0},
    {"under the page area", 150, 1063, 0},
};

// At 1280 x 720 each bound is the layout value x 2/3, truncated.
const ItemCase kItemsWindow[] = {
    {"slot 1 top left", 64, 86, 1},
    {"left of slot 1", 63, 86, 0},
    {"above slot 1", 64, 85, 0},
    {"slot 10 bottom right", 1216, 608, 10},
    {"exit top left", 568, 695, 21},
    {"page 5 right edge", 604, 660, 15},
    {"pair 5/6 middle", 605, 660, 0},
    {"page 6 left edge", 675, 660, 16},
    {"page 10 bottom right", 1210, 708, 20},
};

TEST(SlotPageItems, FullScreen) {
  for (const ItemCase& c : kItemsFullScreen) {
    EXPECT_EQ(slotPageItemAt(c.x, c.y, 1.0, 1.0), c.item) << c.what;
  }
}

TEST(SlotPageItems, Window1280x720) {
  for (const ItemCase& c : kItemsWindow) {
    EXPECT_EQ(slotPageItemAt(c.x, c.y, 1280 / 1920.0, 720 / 1080.0), c.item) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The screens on the frame loop
// ---------------------------------------------------------------------------------------------

class SlotPageScene : public SaveScene {
 protected:
  // A running script with a message, saved directly into the given slots (no picture).
  void startWithSaves(std::initializer_list<int> ids) {
    startScript(
        "@@back,./back/room.jpg\n@@name,茜\n@@message,保存した言葉。$emp$emp\n"
        "@@message,つぎ。$emp$emp\n");
    ASSERT_TRUE(runUntil([] { return runFlags().AwaitClick == 1; }));
    for (int id : ids) ASSERT_EQ(writeSave(id), 0) << id;
    settle();
  }

  // Whether the last presented frame drew the picture somewhere.
  static bool drawn(ImageHandle image) {
    const auto& list = testLastDrawList();
    return image > 0 && std::any_of(list.begin(), list.end(),
                                    [&](const TestDrawCommand& c) { return c.handle == image; });
  }
  static bool textDrawn(const std::string& sjis) {
    const auto& list = testLastDrawList();
    return std::any_of(list.begin(), list.end(), [&](const TestDrawCommand& c) {
      return c.kind == "text" && c.text == sjis;
    });
  }
  // The Off, On and Over looks of slot k's bar drawn in the last frame, by the bar's rectangle.
  static int barLookDrawn(int k) {
    const SaveState& s = saveState();
    const int left = k <= 5 ? 96 : 1008;
    const int top = 130 + 162 * ((k - 1) % 5);
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.x1 != px(left) || c.y1 != py(top)) continue;
      for (int look = 0; look < kSlotLooks; ++look) {
        if (c.handle == s.BarImages[look]) return look;
      }
    }
    return -1;
  }

  // Opens a screen as its opener does (the title's or the toolbar's button), then runs the steps.
  bool onScreen(Scene screen, Scene opener, std::vector<Step> steps) {
    steps.insert(steps.begin(), open(screen, opener));
    return runSteps(steps);
  }
  bool onLoadScreenFromTitle(std::vector<Step> steps) {
    return onScreen(Scene::Load, Scene::Title, std::move(steps));
  }
  bool onLoadScreenFromScript(std::vector<Step> steps) {
    return onScreen(Scene::Load, Scene::Script, std::move(steps));
  }
  bool onSaveScreen(std::vector<Step> steps) {
    return onScreen(Scene::Save, Scene::Script, std::move(steps));
  }
};

TEST_F(SlotPageScene, HoverShowsTheBarOverForThatFrameOnly) {
  startWithSaves({2});
  int x = 0, y = 0;
  slotCentre(2, &x, &y);
  int lookWhileOver = -2, lookAfterLeaving = -2, otherBar = -2;
  std::vector<Step> steps;
  steps.push_back(unlatched());
  steps.push_back(move(x, y));
  steps.push_back(nextFrame());
  steps.push_back({[&] {
                     lookWhileOver = barLookDrawn(2);
                     otherBar = barLookDrawn(3);
                     mouseAt(960, 40);  // above every item
                   },
                   [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back({[&] { lookAfterLeaving = barLookDrawn(2); }, [] { return true; }});
  ASSERT_TRUE(onLoadScreenFromTitle(steps));
  EXPECT_EQ(lookWhileOver, kSlotLookOver);
  EXPECT_EQ(otherBar, kSlotLookOff);
  EXPECT_EQ(lookAfterLeaving, kSlotLookOff);
}

TEST_F(SlotPageScene, LoadScreenClickOnAnEmptySlotDoesNothing) {
  startWithSaves({2});
  int x = 0, y = 0;
  slotCentre(3, &x, &y);
  std::vector<Step> steps;
  addClick(steps, x, y);
  steps.push_back(nextFrame());
  bool stillThere = false;
  steps.push_back({[&] {
                     stillThere = currentScene() == Scene::Load && !saveState().LoadRequested &&
                                  saveState().LoadSlotChoice == kNoSlotChosen;
                     testSetMouseButtons(kMouseRight);  // leave
                   },
                   [] { return currentScene() == Scene::Script; }});
  steps.push_back(release());
  ASSERT_TRUE(onLoadScreenFromScript(steps));
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(line0(), "保存した言葉。") << "the game behind is untouched";
}

TEST_F(SlotPageScene, LoadScreenClickOnASavedSlotChoosesIt) {
  startWithSaves({4});
  int x = 0, y = 0;
  slotCentre(4, &x, &y);
  std::vector<Step> steps;
  addClick(steps, x, y);
  steps.push_back(waitFor([] { return currentScene() == Scene::Script; }));
  ASSERT_TRUE(onLoadScreenFromTitle(steps));
  EXPECT_EQ(saveState().LoadSlotChoice, 3);
  EXPECT_EQ(line0(), "保存した言葉。");
  EXPECT_EQ(runFlags().AwaitClick, 1);
}

// Page buttons: a click turns the page and reads it, hovering or clicking the page shown
// changes nothing, and Enter acts as a click on a page button.
TEST_F(SlotPageScene, PageButtonsTurnThePage) {
  startWithSaves({65});
  int p7x = 0, p7y = 0, p1x = 0, p1y = 0;
  pageButtonCentre(7, &p7x, &p7y);
  pageButtonCentre(1, &p1x, &p1y);
  bool page1Unchanged = false, slot5OfPage7 = false, page7On = false;
  int hoverOnCurrent = -1;
  std::vector<Step> steps;
  steps.push_back(unlatched());
  steps.push_back(move(p1x, p1y));  // the page shown
  steps.push_back(nextFrame());
  steps.push_back({[&] {
                     hoverOnCurrent = saveState().PageLook[0];
                     testSetMouseButtons(kMouseLeft);
                   },
                   [] { return true; }});
  steps.push_back(release());
  steps.push_back(
      {[&] { page1Unchanged = saveState().CurrentSlotPage == 1; }, [] { return true; }});
  steps.push_back(move(p7x, p7y));
  steps.push_back(unlatched());
  steps.push_back({[] { testSetKey(kKeyEnter, true); }, [] { return true; }});
  steps.push_back(
      {[] { testSetKey(kKeyEnter, false); }, [] { return saveState().CurrentSlotPage == 7; }});
  steps.push_back({[&] {
                     const SaveState& s = saveState();
                     slot5OfPage7 =
                         s.SlotHasData[4] == 1 && std::string(s.SlotRecords[4].idText) == "065";
                     page7On = s.PageLook[6] == kSlotLookOn && s.PageLook[0] == kSlotLookOff;
                   },
                   [] { return true; }});
  steps.push_back(unlatched());
  steps.push_back(press(kMouseRight));
  steps.push_back(waitFor([] { return currentScene() == Scene::Title; }));
  steps.push_back(release());
  ASSERT_TRUE(onLoadScreenFromTitle(steps));
  EXPECT_EQ(hoverOnCurrent, kSlotLookOn) << "the page shown keeps its On look";
  EXPECT_TRUE(page1Unchanged);
  EXPECT_TRUE(slot5OfPage7);
  EXPECT_TRUE(page7On);
}

TEST_F(SlotPageScene, AClickBetweenAPairsButtonsTurnsNoPage) {
  startWithSaves({});
  std::vector<Step> steps;
  addClick(steps, 960, 1000);  // between pages 5 and 6
  addClick(steps, 850, 1025);  // between pages 4 and 7, under pair 5/6
  steps.push_back(nextFrame());
  int page = 0;
  steps.push_back({[&] {
                     page = saveState().CurrentSlotPage;
                     testSetMouseButtons(kMouseRight);
                   },
                   [] { return currentScene() == Scene::Script; }});
  steps.push_back(release());
  ASSERT_TRUE(onSaveScreen(steps));
  EXPECT_EQ(page, 1);
}

struct ExitCase {
  const char* name;
  Scene scene;      // Save or Load
  Scene prevScene;  // the scene that opened it
  bool enter;       // Enter over the exit button instead of a click
  bool rightClick;  // a right click anywhere instead of the exit button
  Scene expected;   // the scene afterwards
};

const ExitCase kExits[] = {
    {"SaveExitButton", Scene::Save, Scene::Script, false, false, Scene::Script},
    {"SaveExitByEnter", Scene::Save, Scene::Script, true, false, Scene::Script},
    {"SaveRightClick", Scene::Save, Scene::Script, false, true, Scene::Script},
    {"LoadFromScriptExitButton", Scene::Load, Scene::Script, false, false, Scene::Script},
    {"LoadFromTitleExitButton", Scene::Load, Scene::Title, false, false, Scene::Title},
    {"LoadFromTitleExitByEnter", Scene::Load, Scene::Title, true, false, Scene::Title},
    {"LoadFromTitleRightClick", Scene::Load, Scene::Title, false, true, Scene::Title},
};

class SlotPageExit : public SlotPageScene, public ::testing::WithParamInterface<ExitCase> {};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SlotPageExit, GoesBackWhereItCameFrom) {
  const ExitCase& c = GetParam();
  startWithSaves({1});
  openScene(c.scene, c.prevScene);
  std::vector<Step> steps;
  steps.push_back(waitFor([&] { return currentScene() == c.scene; }));
  steps.push_back(move(c.rightClick ? 500 : 960, c.rightClick ? 200 : 1060));
  steps.push_back(unlatched());
  Scene after = Scene::Quit;
  auto left = [&] {
    if (currentScene() == c.scene) return false;
    after = currentScene();  // the title, when it is next, runs at once
    return true;
  };
  if (c.enter) {
    steps.push_back({[] { testSetKey(kKeyEnter, true); }, left});
  } else {
    steps.push_back(press(c.rightClick ? kMouseRight : kMouseLeft));
    steps.push_back(waitFor(left));
  }
  steps.push_back({[] { testReleaseAllInput(); }, [] { return true; }});
  ASSERT_TRUE(runSteps(steps));
  EXPECT_EQ(after, c.expected);
  EXPECT_EQ(saveState().LoadSlotChoice, kNoSlotChosen);
  EXPECT_EQ(rowsOf(1).slot.line, 2) << "no save written on the way out";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotPageExit, ::testing::ValuesIn(kExits),
                         [](const ::testing::TestParamInfo<ExitCase>& i) {
                           return std::string(i.param.name);
                         });

// Enter over a slot of the save screen writes nothing: only a click saves.
TEST_F(SlotPageScene, EnterOverASlotDoesNotSave) {
  startWithSaves({});
  int x = 0, y = 0;
  slotCentre(1, &x, &y);
  std::vector<Step> steps;
  steps.push_back(move(x, y));
  steps.push_back(unlatched());
  steps.push_back({[] { testSetKey(kKeyEnter, true); }, [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back({[] {
                     testSetKey(kKeyEnter, false);
                     testSetMouseButtons(kMouseRight);
                   },
                   [] { return currentScene() == Scene::Script; }});
  steps.push_back(release());
  ASSERT_TRUE(onSaveScreen(steps));
  EXPECT_EQ(rowsOf(1).slot.line, 0);
}

// ---------------------------------------------------------------------------------------------
// What a page shows of its rows
// ---------------------------------------------------------------------------------------------

// Sets columns of a t_save row as UTF-8 text (the test's own statement).
void setSlotRow(int id, const std::string& name, const std::string& message, int line,
                const std::string& stamp) {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db,
                              "UPDATE t_save SET name = ?, message = ?, line = ?, savedYmd = ?, "
                              "scriptName = './script/usa.rvk5' WHERE id = ?");
  dbBindText(st, 1, name.c_str());
  dbBindText(st, 2, message.c_str());
  dbBindInt(st, 3, line);
  dbBindText(st, 4, stamp.c_str());
  dbBindInt(st, 5, id);
  EXPECT_EQ(dbStep(st), kDbDone);
  dbFinalize(st);
  dbClose(db);
}

TEST_F(SlotPageScene, TextsAreCutOnACharacterBoundaryAfterConversion) {
  startWithSaves({});
  // 21 and 29 bytes in Shift-JIS: a cut at 20 and 28 bytes would split the last character.
  setSlotRow(1, "aあいうえおかきくけこ", "aあいうえおかきくけこさしすせ", 5, "null");
  setSlotRow(2, "mess", "ナレーション", 5, "2020/3/5  (THU)");
  setSlotRow(3, "名前", "行が0の枠", 0, "2020/3/5  (THU)");
  ASSERT_EQ(readSlotPage(0), 0);
  const SaveState& s = saveState();
  EXPECT_EQ(sjisToUtf8(s.SlotRecords[0].name), u8"aあいうえおかきくけ");
  EXPECT_EQ(sjisToUtf8(s.SlotRecords[0].message), u8"aあいうえおかきくけこさしす");
  EXPECT_EQ(s.SlotHasData[2], 0) << "line 0 is an empty slot whatever its texts";

  std::vector<Step> steps;
  steps.push_back(nextFrame());
  bool fullName = true, shownDate = true, narrationName = true, emptyText = true;
  bool noData = false, stamp = false;
  steps.push_back({[&] {
                     fullName = textDrawn(s.SlotRecords[0].name);
                     shownDate = textDrawn("null");
                     narrationName = textDrawn("mess");
                     emptyText = textDrawn("行が0の枠");
                     noData = textDrawn("NoData");
                     stamp = textDrawn("2020/3/5  (THU)");
                     testSetMouseButtons(kMouseRight);
                   },
                   [] { return currentScene() == Scene::Script; }});
  steps.push_back(release());
  ASSERT_TRUE(onSaveScreen(steps));
  EXPECT_TRUE(fullName);
  EXPECT_FALSE(shownDate) << "a date of \"null\" is not drawn";
  EXPECT_TRUE(stamp);
  EXPECT_FALSE(narrationName) << "the name \"mess\" is not drawn";
  EXPECT_FALSE(emptyText) << "a slot with line 0 shows NoData";
  EXPECT_TRUE(noData);
}

// A page whose rows are missing shows no save of the page read before it, and turning pages
// releases the thumbnails of the page left: only the screen's cache keeps one small picture of
// each, until the screen releases its pictures.
TEST_F(SlotPageScene, APageWithoutRowsShowsNothingOfThePageBefore) {
  startWithSaves({});
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 320, 180, "./save/kari.png", -1), 0);
  for (int id = 1; id <= 10; ++id) ASSERT_EQ(writeSave(id), 0);
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, "DELETE FROM t_save WHERE id BETWEEN 11 AND 20"), kDbOk);
  dbClose(db);
  releaseSlotPageImages();
  const int handlesBefore = testLiveHandleCount();
  ASSERT_EQ(readSlotPage(0), 0);
  const SaveState& s = saveState();
  for (int k = 0; k < 10; ++k) ASSERT_GT(s.SlotThumbs[k], 0) << k;
  EXPECT_EQ(testLiveHandleCount(), handlesBefore + 20);
  ASSERT_EQ(readSlotPage(1), 0);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(s.SlotHasData[k], 0) << k;
    EXPECT_EQ(s.SlotRecords[k].line, 0) << k;
    EXPECT_LT(s.SlotThumbs[k], 1) << k;
    EXPECT_EQ(std::string(s.SlotRecords[k].idText), "0" + std::to_string(11 + k));
  }
  EXPECT_EQ(testLiveHandleCount(), handlesBefore + 10);
  releaseSlotPageImages();
  EXPECT_EQ(testLiveHandleCount(), handlesBefore);
}

}  // namespace
