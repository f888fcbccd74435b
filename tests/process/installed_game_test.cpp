// The game installed with `cmake --install` into a prefix of its own: each player's start makes
// and uses the player's own game folder under $XDG_DATA_HOME/lanternfall/<game>/, a newer
// installed game brings its new rows there, and the build's own program in its game folder goes
// on as before.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "persist/database.h"
#include "tests/process/headless_program.h"
#include "tests/process/player_fixture.h"
#include "tests/support/test_kit.h"

namespace {

const std::string kGame = LANTERNFALL_GAME_NAME;

// Installs the build into prefix; "" when it worked, else what cmake said.
std::string installInto(const std::string& prefix) {
  const std::string log = prefix + ".install.log";
  const std::string command = std::string("'") + LANTERNFALL_CMAKE + "' --install '" +
                              LANTERNFALL_BUILD_DIR + "' --prefix '" + prefix + "' >'" + log +
                              "' 2>&1";
  if (std::system(command.c_str()) == 0) return "";
  const std::string said = readFile(log);
  return said.empty() ? "cmake --install failed" : said;
}

std::string installedProgram(const std::string& prefix) {
  return prefix + "/" + LANTERNFALL_INSTALL_BINDIR + "/" + LANTERNFALL_PROGRAM_NAME;
}

std::string installedGame(const std::string& prefix) {
  return prefix + "/" + LANTERNFALL_INSTALL_DATADIR + "/lanternfall/" + kGame;
}

// The first column of the first row of a query on a database file, as an integer (-1: no row).
long valueOf(const std::string& path, const std::string& sql) {
  DbConnection* db = dbOpen(path.c_str());
  DbStatement* st = dbPrepare(db, sql.c_str());
  const long v = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  dbClose(db);
  return v;
}

// The files of a folder, recursively, with their sizes ("" for a folder).
std::string listing(const std::string& folder) {
  std::string out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    out += fs::relative(it->path(), folder).string();
    if (it->is_regular_file()) out += " " + std::to_string(it->file_size());
    out += "\n";
  }
  return out;
}

// Two players on one machine, each with a fresh home, start the installed game under a real X
// server: the first reaches the title, starts a route, saves in slot 1 from the toolbar and finds
// the save in $XDG_DATA_HOME/lanternfall/<game>/ (XDG_DATA_HOME empty: ~/.local/share); the
// second (XDG_DATA_HOME set) starts with no saves. The installed files stay as installed.
class InstalledGame : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    prefix = work + "/prefix";
    const std::string said = installInto(prefix);
    ASSERT_EQ(said, "");
    shippedBefore = listing(installedGame(prefix));
  }

  // Starts the installed program as a player whose home is home, in that home.
  void startPlayer(const std::string& home, const std::string& xdgDataHome) {
    fs::create_directories(home);
    startProgram(installedProgram(prefix), {"HOME=" + home, "XDG_DATA_HOME=" + xdgDataHome}, home);
  }

  // Ends the game with Escape (the script scene and the title end at once), else stops it.
  void endGame() {
    x("xdotool key --clearmodifiers Escape");
    if (waitExit(game, 5000) == -1000) kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    game = -1;
  }

  // A click that must lead to a line of the game's output: tried again when a busy X server
  // lost it.
  bool clickUntil(int lx, int ly, const char* text, int count) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      clickLayout(lx, ly);
      if (waitForLog(text, count, 4000 * (attempt + 1))) return true;
    }
    return false;
  }

  void reachTitle() {
    ASSERT_NO_FATAL_FAILURE(answerNo());
    ASSERT_TRUE(waitForLog(u8"ロックを解除したよ", 1, 20000)) << "no title; log:\n" << log();
    ASSERT_NO_FATAL_FAILURE(findGameWindow());
  }

  std::string prefix, shippedBefore;
};

TEST_F(InstalledGame, EachPlayerSavesInTheirOwnFolderAndTheInstalledFilesStay) {
  const char* const kPageRead = u8"セーブファイルへのアクセスはは成功だね";
  const char* const kSaved = u8"エフェクトのフラグ関連を保存";

  // The first player: the title, the first route, a save in slot 1.
  const std::string home1 = work + "/home1";
  startPlayer(home1, "");
  ASSERT_NO_FATAL_FAILURE(reachTitle());
  auto drawn = [&](const Shot& s) {
    return s.stats(winX, winY, winX + winW, winY + winH).stddev > 10.0;
  };
  EXPECT_TRUE(drawn(waitForScreen("i1-title", drawn, 15000))) << "the title is not drawn";
  clickLayout(1498, 527);  // Start: the route question
  sleepMs(1500);
  ASSERT_TRUE(clickUntil(480, 380, "./script/usa.rvk5", 1)) << log();  // its first answer
  sleepMs(1500);
  ASSERT_TRUE(clickUntil(1550, 864, kPageRead, 1)) << log();  // the toolbar's Save
  ASSERT_TRUE(clickUntil(504, 197, kSaved, 1)) << log();      // slot 1
  const std::string data1 = home1 + "/.local/share/lanternfall/" + kGame;
  for (int waited = 0; waited < 5000 && !fs::exists(data1 + "/save/save1.png"); waited += 100) {
    sleepMs(100);
  }
  shot("i2-saved");
  endGame();
  EXPECT_TRUE(fs::is_regular_file(data1 + "/save/save1.png")) << listing(data1);
  EXPECT_EQ(valueOf(data1 + "/Description",
                    "SELECT count(*) FROM t_save WHERE id = 1 AND line > 0 AND scriptName = "
                    "'./script/usa.rvk5'"),
            1);
  EXPECT_TRUE(fs::is_regular_file(data1 + "/log.txt")) << "the log is not in the player's folder";
  EXPECT_FALSE(fs::exists(home1 + "/Description")) << "the game wrote in the working directory";

  // The second player: XDG_DATA_HOME names the folder; no saves there, and the load page shows
  // empty slots.
  const std::string home2 = work + "/home2";
  const std::string data2 = work + "/data2/lanternfall/" + kGame;
  startPlayer(home2, work + "/data2");
  ASSERT_NO_FATAL_FAILURE(reachTitle());
  ASSERT_TRUE(clickUntil(1498, 642, kPageRead, 1)) << log();  // the title's Load
  sleepMs(800);
  shot("i3-second-player-load");
  endGame();
  EXPECT_FALSE(fs::exists(home2 + "/.local")) << "XDG_DATA_HOME was not followed";
  EXPECT_EQ(valueOf(data2 + "/Description", "SELECT count(*) FROM t_save WHERE line > 0"), 0);
  EXPECT_TRUE(fs::is_empty(data2 + "/save")) << listing(data2 + "/save");
  EXPECT_EQ(valueOf(data1 + "/Description", "SELECT count(*) FROM t_save WHERE line > 0"), 1);

  EXPECT_EQ(listing(installedGame(prefix)), shippedBefore) << "the installed game changed";
}

// Headless starts (no display: the program makes the player's folder ready, then ends saying it
// needs a display) show what each start does to the player's folder.
class InstalledStart : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = folder.path() + "/prefix";
    home = folder.path() + "/home";
    fs::create_directories(home);
    ASSERT_EQ(installInto(prefix), "");
    data = home + "/.local/share/lanternfall/" + kGame;
  }
  // Runs program with the test's home in dir; its standard error.
  std::string run(const std::string& program, const std::string& dir) {
    EnvSetting h("HOME", home.c_str());
    EnvSetting x("XDG_DATA_HOME", "");
    const pid_t pid = startHeadlessProgram(dir, nullptr, program.c_str());
    EXPECT_GT(pid, 0);
    int status = 0;
    for (int waited = 0; waited < 30000 && waitpid(pid, &status, WNOHANG) == 0; waited += 20) {
      usleep(20000);
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return readFile(dir + "/stderr.txt");
  }

  TempDir folder{"lanternfall-installed"};
  std::string prefix, home, data;
};

TEST_F(InstalledStart, ANewerGameBringsItsNewRowsAndFoldersAndKeepsTheSaves) {
  std::string said = run(installedProgram(prefix), home);
  EXPECT_NE(said.find("no usable video driver"), std::string::npos) << said;
  ASSERT_TRUE(fs::is_regular_file(data + "/Description")) << said;
  // The player saved, read and changed a setting.
  const std::string player = data + "/Description";
  DbConnection* db = dbOpen(player.c_str());
  EXPECT_EQ(dbExec(db, "UPDATE t_save SET line = 9, scriptName = './script/usa.rvk5' WHERE id = 4"),
            kDbOk);
  EXPECT_EQ(dbExec(db, "UPDATE t_parameter SET speed = 4"), kDbOk);
  dbClose(db);
  writeFile(data + "/save/save4.png", "thumbnail");

  // A newer game is installed over it: a new script's row, a new track, a new folder.
  const std::string shipped = installedGame(prefix) + "/Description";
  db = dbOpen(shipped.c_str());
  EXPECT_EQ(dbExec(db, "INSERT INTO t_scenario VALUES ('./script/epilogue.rvk5', 0)"), kDbOk);
  EXPECT_EQ(dbExec(db,
                   "INSERT INTO t_music (id, name, dispName, loopMs, loopSp, opened) SELECT "
                   "max(id) + 1, 'Epilogue', 'Epilogue', 0, 0, 0 FROM t_music"),
            kDbOk);
  dbClose(db);
  writeFile(installedGame(prefix) + "/10/epilogue.png", "picture");

  said = run(installedProgram(prefix), home);
  EXPECT_EQ(valueOf(player, "SELECT line FROM t_save WHERE id = 4"), 9) << said;
  EXPECT_EQ(valueOf(player, "SELECT speed FROM t_parameter"), 4);
  EXPECT_EQ(readFile(data + "/save/save4.png"), "thumbnail");
  EXPECT_EQ(valueOf(player,
                    "SELECT count(*) FROM t_scenario WHERE scriptName = "
                    "'./script/epilogue.rvk5'"),
            1);
  EXPECT_EQ(valueOf(player, "SELECT count(*) FROM t_music WHERE name = 'Epilogue'"), 1);
  EXPECT_EQ(readFile(data + "/10/epilogue.png"), "picture");
  EXPECT_EQ(said.find("were not added"), std::string::npos) << said;
}

TEST_F(InstalledStart, TheBuildsOwnProgramInItsGameFolderGoesOnAsBefore) {
  const std::string gameDir = folder.path() + "/game";
  fs::copy(LANTERNFALL_GAME_DIR, gameDir, fs::copy_options::recursive);
  const std::string said = run(LANTERNFALL_PROGRAM, gameDir);
  EXPECT_NE(said.find("no usable video driver"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(home + "/.local")) << "the build's program made a player's folder";
  EXPECT_TRUE(fs::is_regular_file(gameDir + "/log.txt")) << "it did not run in its game folder";
}

}  // namespace
