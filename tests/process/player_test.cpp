// The real program under a private Xvfb, played with xdotool as a player would: the window
// question answered No, the title, the route question, three advances of a route, back to the
// title with the toolbar and out through the exit button. Screenshots are checked at each step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_state.h"
#include "persist/database.h"
#include "persist/save_load.h"
#include "tests/process/player_fixture.h"
#include "tests/support/db_test.h"

namespace {

// Layout rectangles checked on the screenshots.
constexpr int kStartButton[4] = {1178, 497, 1818, 557};
constexpr int kSubColumn[4] = {438, 497, 1078, 787};
constexpr int kTextArea[4] = {200, 860, 1100, 1060};  // message lines, left of the buttons
constexpr int kAnswerUsa[4] = {155, 330, 805, 430};

TEST_F(PlayerTest, QuestionTitleRouteThreeAdvancesAndExit) {
  startGame();
  ASSERT_NO_FATAL_FAILURE(answerNo());

  // The game window and the title.
  ASSERT_NO_FATAL_FAILURE(findGameWindow());
  EXPECT_EQ(winW, 1280);
  EXPECT_EQ(winH, 720);
  Shot title = waitForScreen(
      "1-title",
      [&](const Shot& s) {
        return region(s, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3])
                   .bright > 50;
      },
      15000);
  const Shot::Stats startButton =
      region(title, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3]);
  EXPECT_GT(startButton.bright, 50) << "the start button's label is not on the screen";
  EXPECT_GT(startButton.stddev, 10.0);
  EXPECT_LT(region(title, kSubColumn[0], kSubColumn[1], kSubColumn[2], kSubColumn[3]).bright, 10)
      << "the closed extras sub-menu is drawn";
  EXPECT_LT(region(title, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright, 10)
      << "the message window shows text on the title";

  // Start: the route question in the message window with the answers.
  clickLayout(1498, 527);
  // The answers are drawn with the green choice-button image.
  auto answerShown = [&](const Shot& s) {
    const Shot::Stats a = region(s, kAnswerUsa[0], kAnswerUsa[1], kAnswerUsa[2], kAnswerUsa[3]);
    return a.g > a.r + 20;
  };
  Shot route = waitForScreen(
      "2-route",
      [&](const Shot& s) {
        return answerShown(s) &&
               region(s, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright > 30;
      },
      10000);
  EXPECT_TRUE(answerShown(route)) << "the answers are not drawn as choice buttons";
  EXPECT_GT(region(route, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright, 30)
      << "the route question is not in the message window";
  const Shot::Stats usa = region(route, kAnswerUsa[0], kAnswerUsa[1], kAnswerUsa[2], kAnswerUsa[3]);
  EXPECT_GT(usa.bright, 20) << "the first answer's label is not drawn";
  EXPECT_GT(changed(route, title, 0, 0, 1920, 1080), 0.5) << "the screen did not change";

  // The first answer: the route's first message.
  clickLayout(480, 380);
  Shot previous = waitForScreen(
      "3-message1",
      [&](const Shot& s) {
        return s.differenceFrom(route, 0, 0, 1920, 1080) > 0.3 &&
               region(s, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright > 30;
      },
      10000);
  EXPECT_GT(region(previous, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright, 30)
      << "no first message; log:\n"
      << log();
  EXPECT_NE(log().find("./script/usa.rvk5"), std::string::npos);

  // Three advances: each shows a different message.
  for (int i = 0; i < 3; ++i) {
    sleepMs(1500);  // the text completes
    clickLayout(960, 600);
    const std::string name = "4-advance" + std::to_string(i + 1);
    Shot next = waitForScreen(
        name,
        [&](const Shot& s) {
          return changed(s, previous, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]) >
                 0.005;
        },
        6000);
    EXPECT_GT(changed(next, previous, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]),
              0.005)
        << "advance " << i + 1 << " did not change the message";
    EXPECT_GT(region(next, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright, 30);
    previous = next;
  }

  // The toolbar's Return goes back to the title; its exit button ends the program with 0.
  clickLayout(1833, 976);
  Shot back = waitForScreen(
      "5-title-again",
      [&](const Shot& s) {
        return region(s, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3])
                       .bright > 50 &&
               region(s, kTextArea[0], kTextArea[1], kTextArea[2], kTextArea[3]).bright < 10;
      },
      10000);
  EXPECT_GT(region(back, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3]).bright,
            50)
      << "not back at the title";
  sleepMs(500);
  clickLayout(1498, 987);
  const int code = waitExit(game, 10000);
  EXPECT_EQ(code, 0) << "log:\n" << log();
  if (code != -1000) game = -1;
  EXPECT_NE(log().find(u8"またね"), std::string::npos);
}

// The configuration screen's window switch in each direction under a real X server: the window
// really takes the size (a window centred on the 1920 x 1080 screen, full screen over all of it),
// the picture is drawn again at the new scale (the pressed size button shows its on look where it
// now lies) and clicks at the new scale still hit the controls. The size and speed chosen are
// stored and in force at the next start.
TEST_F(PlayerTest, ConfigSwitchesTheWindowBothWaysAndTheNextStartKeepsTheSettings) {
  startGame();
  ASSERT_NO_FATAL_FAILURE(answerNo());
  ASSERT_NO_FATAL_FAILURE(findGameWindow());
  ASSERT_EQ(winW, 1280);
  auto titleShown = [&](const Shot& s) {
    return region(s, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3]).bright >
           50;
  };
  // The title's options button, then the configuration screen's general page.
  waitForScreen("c0-title", titleShown, 15000);
  clickLayout(1498, 757);
  constexpr int kSize1280[4] = {113, 182, 355, 254};
  constexpr int kSize960[4] = {383, 182, 625, 254};
  constexpr int kSizeFull[4] = {652, 182, 894, 254};
  // The on look of a button is pale yellow, the off look a dark blue.
  auto isOn = [&](const Shot& s, const int r[4]) {
    return region(s, r[0] + 20, r[1] + 15, r[2] - 60, r[3] - 15).mean > 180;
  };
  Shot general = waitForScreen(
      "c1-general", [&](const Shot& s) { return isOn(s, kSize1280); }, 10000);
  ASSERT_TRUE(isOn(general, kSize1280)) << "no configuration screen; log:\n" << log();

  struct Switch {
    const char* name;
    const int* button;  // pressed at its middle, at the scale in force
    int w, h, x, y;     // the window afterwards
  };
  const Switch switches[] = {
      {"c2-960", kSize960, 960, 540, 480, 270},
      {"c3-1280", kSize1280, 1280, 720, 320, 180},
      {"c4-full", kSizeFull, 1920, 1080, 0, 0},
      {"c5-960-from-full", kSize960, 960, 540, 480, 270},
  };
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.name);
    sleepMs(400);
    clickLayout((sw.button[0] + sw.button[2]) / 2, (sw.button[1] + sw.button[3]) / 2);
    int w = 0, h = 0, gx = 0, gy = 0;
    for (int waited = 0; waited < 5000; waited += 200) {
      sleepMs(200);
      if (geometry(findWindow("Vessaline", 1000), w, h, gx, gy) && w == sw.w && h == sw.h &&
          gx == sw.x && gy == sw.y) {
        break;
      }
    }
    EXPECT_EQ(w, sw.w);
    EXPECT_EQ(h, sw.h);
    EXPECT_EQ(gx, sw.x) << "the window is not centred";
    EXPECT_EQ(gy, sw.y);
    winX = gx;
    winY = gy;
    winW = w;
    winH = h;
    Shot after = waitForScreen(
        sw.name, [&](const Shot& s) { return isOn(s, sw.button); }, 5000);
    EXPECT_TRUE(isOn(after, sw.button)) << "the pressed size is not drawn at the new scale";
    for (const int* other : {kSize1280, kSize960, kSizeFull}) {
      if (other != sw.button) {
        EXPECT_FALSE(isOn(after, other));
      }
    }
  }

  // At 960 x 540: the text tab, speed 4, the exit button; then the title's exit.
  sleepMs(400);
  clickLayout(1082, 989);
  constexpr int kSpeed4[4] = {720, 425, 895, 497};
  waitForScreen(
      "c6-text", [&](const Shot& s) { return !isOn(s, kSpeed4); }, 5000);
  sleepMs(400);
  clickLayout(807, 461);
  Shot speed = waitForScreen(
      "c7-speed4", [&](const Shot& s) { return isOn(s, kSpeed4); }, 5000);
  EXPECT_TRUE(isOn(speed, kSpeed4)) << "a click at the new scale missed the speed button";
  EXPECT_GT(speed.differenceFrom(general, winX, winY, winX + winW, winY + winH), 0.2)
      << "the text page is not shown";
  sleepMs(400);
  clickLayout(959, 1061);
  waitForScreen("c8-title", titleShown, 10000);
  sleepMs(500);
  clickLayout(1498, 987);
  int code = waitExit(game, 10000);
  EXPECT_EQ(code, 0) << "log:\n" << log();
  if (code != -1000) game = -1;
  EXPECT_NE(log().find(u8"設定値を保存だね、任せて "), std::string::npos);

  // The next start: the stored 960 x 540 window, centred, and the stored speed in force.
  startGame();
  ASSERT_NO_FATAL_FAILURE(answerNo());
  sleepMs(500);
  ASSERT_NO_FATAL_FAILURE(findGameWindow());
  EXPECT_EQ(winW, 960);
  EXPECT_EQ(winH, 540);
  EXPECT_EQ(winX, 480);
  EXPECT_EQ(winY, 270);
  waitForScreen("c9-title-again", titleShown, 15000);
  clickLayout(1498, 757);
  sleepMs(1500);
  clickLayout(1082, 989);
  Shot again = waitForScreen(
      "c10-text-again", [&](const Shot& s) { return isOn(s, kSpeed4); }, 8000);
  EXPECT_TRUE(isOn(again, kSpeed4)) << "speed 4 is not in force after the restart";
}

// A pointer moved by absolute positions (xdotool uses XTest, as remote desktops and
// input-sharing tools do) lights the title button it rests on, without a click.
TEST_F(PlayerTest, AnAbsolutePointerMoveLightsTheTitleButtonUnderIt) {
  startGame();
  ASSERT_NO_FATAL_FAILURE(answerNo());
  ASSERT_NO_FATAL_FAILURE(findGameWindow());
  auto button = [&](const Shot& s) {
    return region(s, kStartButton[0], kStartButton[1], kStartButton[2], kStartButton[3]);
  };
  const Shot title = waitForScreen(
      "hover-title", [&](const Shot& s) { return button(s).bright > 50; }, 15000);
  ASSERT_GT(button(title).bright, 50) << "no title; log:\n" << log();
  // The title puts the pointer on the start button; away from the buttons it rests off.
  x("xdotool mousemove " + std::to_string(winX + 300 * winW / 1920) + " " +
    std::to_string(winY + 300 * winH / 1080));
  sleepMs(800);
  const Shot resting = shot("hover-resting");
  // Onto the start button, no click: its over look shows.
  x("xdotool mousemove " + std::to_string(winX + 1498 * winW / 1920) + " " +
    std::to_string(winY + 527 * winH / 1080));
  const Shot over = waitForScreen(
      "hover-over", [&](const Shot& s) { return button(s).mean > button(resting).mean + 15; },
      5000);
  EXPECT_GT(button(over).mean, button(resting).mean + 15)
      << "the start button did not light under the pointer";
}

// Where no system box can be shown (here an X server with only its built-in fonts, on which
// SDL's box cannot draw), the platform asks in a window of its own; the keyboard answers No
// there as well as a click does.
struct KeyAnswerCase {
  const char* name;
  std::vector<std::string> keys;  // xdotool key names, pressed in turn
};

void PrintTo(const KeyAnswerCase& c, std::ostream* os) { *os << c.name; }

class OwnQuestionWindow : public PlayerTest, public ::testing::WithParamInterface<KeyAnswerCase> {
 protected:
  void SetUp() override {
    xvfbOptions = {"-fp", "built-ins"};
    PlayerTest::SetUp();
  }
};

TEST_P(OwnQuestionWindow, TheKeyboardAnswersNo) {
  startGame();
  const std::string box = findWindow(u8"ウィンドウサイズ確認", 15000);
  ASSERT_FALSE(box.empty()) << "no start-up question; log:\n" << log();
  int bw = 0, bh = 0, bx = 0, by = 0;
  ASSERT_TRUE(geometry(box, bw, bh, bx, by)) << box;
  EXPECT_EQ(bw, 520) << "the platform's own window asks";
  const std::string id = box.substr(box.find("0x"), box.find(' ', box.find("0x")) - box.find("0x"));
  sleepMs(300);
  x("xdotool windowfocus " + id + " 2>/dev/null");
  sleepMs(100);
  for (const std::string& k : GetParam().keys) {
    x("xdotool keydown " + k);
    sleepMs(300);
    x("xdotool keyup " + k);
    sleepMs(200);
  }
  // No: a window of the stored size, 1280 x 720, with its title.
  ASSERT_NO_FATAL_FAILURE(findGameWindow());
  EXPECT_EQ(winW, 1280);
  EXPECT_EQ(winH, 720);
}

const KeyAnswerCase kKeyAnswers[] = {
    {"N", {"n"}},
    {"TabThenReturn", {"Tab", "Return"}},
    {"RightThenReturn", {"Right", "Return"}},
};
INSTANTIATE_TEST_SUITE_P(Keys, OwnQuestionWindow, ::testing::ValuesIn(kKeyAnswers),
                         [](const ::testing::TestParamInfo<KeyAnswerCase>& i) {
                           return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The real program killed with SIGKILL while it saves
// ---------------------------------------------------------------------------------------------

// Trials of SaveCrash: LANTERNFALL_SAVE_CRASH_TRIALS, else a few (make crash-test runs 200).
int saveCrashTrials() {
  const char* v = std::getenv("LANTERNFALL_SAVE_CRASH_TRIALS");
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : 3;
}

class SaveCrash : public PlayerTest {
 protected:
  // Runs f with the game folder as the working directory (the save code works there).
  template <typename F>
  auto inGameFolder(F f) {
    const fs::path before = fs::current_path();
    fs::current_path(gameDir);
    auto result = f();
    fs::current_path(before);
    return result;
  }

  // Ten saves on page 1, each of another state, for the trials to load.
  void seedSaves() {
    static const char* const kBacks[] = {"room", "park", "street", "sky", "rooftop"};
    inGameFolder([&] {
      for (int k = 0; k < 10; ++k) {
        GameState& g = ::game();
        std::snprintf(g.script.cursor.path, sizeof g.script.cursor.path, "./script/usa.rvk5");
        g.script.cursor.lineIndex = 4 + 2 * (k % 4);
        std::snprintf(g.msg.MessageLines[0], sizeof g.msg.MessageLines[0], "state %d", k);
        std::snprintf(g.stage.GraphNodes[1].graphName, sizeof g.stage.GraphNodes[1].graphName,
                      "./back/%s.jpg", kBacks[k % 5]);
        g.stage.GraphNodes[1].nodeId = 1;
        g.stage.GraphViews[1] = GraphView{1, 1, 0, 0, 0, 1920, 1080, 255, 0};
        g.stage.PastFilter = k % 3 == 1;
        EXPECT_EQ(writeSave(k + 1), 0);
      }
      return 0;
    });
  }

  // The game's threads and where each stands (for a game that stopped answering), when gdb is
  // installed.
  std::string stacks() {
    if (game <= 0 || !haveTool("gdb")) return "";
    return shell("gdb -p " + std::to_string(game) +
                 " -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)'");
  }

  // Everything stored for slot id that does not name the slot, and its thumbnail.
  std::string slotContent(int id) {
    return inGameFolder([&] {
      settleSlotThumbnail(id);  // what the game's next page read does first
      DbSave s;
      DbConnection* db = dbOpen(kDescriptionFile);
      std::string out = dbReadSave(db, id, &s) == kDbRow ? "row" : "no row";
      DbStatement* st = dbPrepare(db, kSqlSelectSlotRow);
      dbBindInt(st, 1, id);
      if (dbStep(st) == kDbRow) out += "|" + dbColumnText(st, 2) + "|" + dbColumnText(st, 8);
      dbFinalize(st);
      dbClose(db);
      out += "|" + s.slot.name + "|" + std::to_string(s.slot.line) + "|" + s.slot.scriptName;
      for (const std::string& m : s.detail.message) out += "|" + m;
      out += "|" + s.detail.BGM + "|" + std::to_string(s.detail.Effect) + "|" + s.detail.cg;
      for (int f : s.usa.flags) out += std::to_string(f);
      for (const DbGraphNodeRow& n : s.nodes) out += "|" + std::to_string(n.nodeId) + n.graphName;
      for (const DbGraphViewRow& v : s.views) {
        out += "|" + std::to_string(v.graphId) + "," + std::to_string(v.nodeId) + "," +
               std::to_string(v.x) + "," + std::to_string(v.bright);
      }
      out += "|" + std::to_string(s.effects.dash) + std::to_string(s.effects.past) +
             std::to_string(s.effects.blue);
      std::ifstream in("save/save" + std::to_string(id) + ".png", std::ios::binary);
      const std::string picture((std::istreambuf_iterator<char>(in)), {});
      out += "|picture " + std::to_string(std::hash<std::string>()(picture)) + " " +
             std::to_string(picture.size());
      return out;
    });
  }
};

// The game loads one of ten saves from the title, opens the save screen from the toolbar, turns
// to page 2 and saves into slot 11, then clicks slots 12 to 20 in turn as fast as the latch
// allows for a random time, presses one more slot and is killed a random few milliseconds after
// that press, while the save it starts is being written or just before or after. Afterwards the
// file is sound and each of slots 12..20 holds, in every row and its thumbnail, what it held
// before or what slot 11 holds.
TEST_F(SaveCrash, TheRealProgramKilledWhileItSaves) {
  seedSaves();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> killAfterMs(0, 2500);
  // The press is read by the next frame (up to the 15 ms frame delay later) and the save takes a
  // few milliseconds: a kill this long after the last press lands before, inside or after it.
  std::uniform_int_distribution<int> killAfterPressMs(0, 40);
  const int trials = saveCrashTrials();
  int changedSlots = 0, killedInTransaction = 0, killedMidSave = 0;
  for (int trial = 0; trial < trials; ++trial) {
    std::vector<std::string> before;
    for (int id = 12; id <= 20; ++id) before.push_back(slotContent(id));
    startGame();
    // The title is up once its latch is released. A busy machine takes its time, and the window
    // question's box can miss an answer then: it is answered again.
    bool title = false;
    for (int attempt = 0; attempt < 3 && !title; ++attempt) {
      if (attempt == 0 || !findWindow(u8"ウィンドウサイズ確認", 0).empty()) {
        ASSERT_NO_FATAL_FAILURE(answerNo());
      }
      title = waitForLog(u8"ロックを解除したよ", 1, 20000);
    }
    ASSERT_TRUE(title) << "trial " << trial << ": no title\n" << log() << "\n" << stacks();
    ASSERT_NO_FATAL_FAILURE(findGameWindow());
    // A click that must lead to the line: tried again when a busy X server lost it.
    auto clickUntil = [&](int lx, int ly, const char* text, int count) {
      for (int attempt = 0; attempt < 3; ++attempt) {
        clickLayout(lx, ly);
        if (waitForLog(text, count, 4000 * (attempt + 1))) return true;
      }
      return false;
    };
    const char* const kPageRead = u8"セーブファイルへのアクセスはは成功だね";
    const char* const kSaved = u8"エフェクトのフラグ関連を保存";
    const int k = trial % 10 + 1;
    const bool reached =
        clickUntil(1498, 642, kPageRead, 1) &&  // the title's Load button: the load screen
        clickUntil(k <= 5 ? 504 : 1416, 130 + 162 * ((k - 1) % 5) + 67, "Load ended", 1) &&
        (sleepMs(400), clickUntil(1550, 864, kPageRead, 2)) &&  // the toolbar's Save
        clickUntil(285 + 37, 970 + 37, kPageRead, 3) &&         // page 2
        clickUntil(504, 197, kSaved, 1);                        // slot 11
    ASSERT_TRUE(reached) << "trial " << trial << ":\n" << log() << "\n" << stacks();
    sleepMs(150);

    // Slots 12..20 in turn for a random time, then one more press and the kill shortly after it.
    auto pressSlot = [&](int n) {
      const int kk = 12 + n % 9 - 10;  // slot 12 + n % 9 is slot kk of page 2
      x("xdotool mousemove " + std::to_string(winX + (kk <= 5 ? 504 : 1416) * winW / 1920) + " " +
        std::to_string(winY + (130 + 162 * ((kk - 1) % 5) + 67) * winH / 1080) + " mousedown 1");
    };
    const auto clicksUntil =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
    int n = 0;
    for (; std::chrono::steady_clock::now() < clicksUntil; ++n) {
      pressSlot(n);
      sleepMs(60);
      x("xdotool mouseup 1");
      sleepMs(50);
    }
    pressSlot(n);
    sleepMs(killAfterPressMs(random));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    game = -1;
    x("xdotool mouseup 1");  // the next trial's game starts with the button up

    // Where the kill found a save: inside its transaction (SQLite's rollback journal is still
    // there, for the next open to roll back), or between the COMMIT and the picture's place.
    bool inPicture = false;
    for (const auto& e : fs::directory_iterator(gameDir + "/save")) {
      const std::string ext = e.path().extension().string();
      inPicture = inPicture || ext == ".ready" || ext == ".none" || ext == ".tmp";
    }
    const bool inTransaction = fs::exists(gameDir + "/Description-journal");
    killedInTransaction += inTransaction ? 1 : 0;
    killedMidSave += inPicture && !inTransaction ? 1 : 0;
    ASSERT_EQ(inGameFolder(descriptionIntegrity), "ok") << "trial " << trial;
    const std::string reference = slotContent(11);
    for (int id = 12; id <= 20; ++id) {
      const std::string now = slotContent(id);
      if (now != before[id - 12]) ++changedSlots;
      // Slot 11's rows name slot 11 nowhere in this content, so a new save of slot id equals it.
      EXPECT_TRUE(now == before[id - 12] || now == reference)
          << "trial " << trial << ", slot " << id << " is neither its old save nor the new one:\n"
          << now << "\nold: " << before[id - 12] << "\nnew: " << reference;
    }
    if (HasFailure()) break;
  }
  std::printf(
      "%d trials, %d slot changes seen; kills inside a save's transaction: %d, between its "
      "COMMIT and its picture in place: %d\n",
      trials, changedSlots, killedInTransaction, killedMidSave);
}

}  // namespace
