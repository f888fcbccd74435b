// The real program under a private Xvfb, driven with xdotool as a player would: the fixture of
// the player tests (a free display, the program started in a game folder, the window question,
// clicks at layout positions, screenshots and their statistics, the program's output).
#pragma once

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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs a shell command and returns its standard output ("" on failure).
std::string shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts argv with the given extra environment, standard output and error into logPath.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& logPath, const std::string& workDir) {
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv(*e);
    bool overridden = false;
    for (const std::string& o : env) {
      if (kv.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0) overridden = true;
    }
    if (!overridden) envStore.push_back(kv);
  }
  for (const std::string& o : env) envStore.push_back(o);
  std::vector<char*> envp, args;
  for (std::string& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = argv;
  for (std::string& s : argStore) args.push_back(s.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, workDir.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits up to ms for the process to end; returns its exit code, or -1000 while it still runs.
int waitExit(pid_t pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 50) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    sleepMs(50);
  }
  return -1000;
}

// A screenshot as 8-bit RGB.
struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  struct Stats {
    double mean = 0;             // mean brightness 0..255
    double stddev = 0;           // spread of brightness
    int bright = 0;              // pixels brighter than 200
    double r = 0, g = 0, b = 0;  // mean channels
  };
  Stats stats(int x1, int y1, int x2, int y2) const {
    Stats s;
    double sum = 0, sum2 = 0;
    long n = 0;
    for (int y = std::max(0, y1); y < std::min(height, y2); ++y) {
      for (int x = std::max(0, x1); x < std::min(width, x2); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        const double v = (p[0] + p[1] + p[2]) / 3.0;
        sum += v;
        sum2 += v * v;
        s.r += p[0];
        s.g += p[1];
        s.b += p[2];
        if (v > 200) ++s.bright;
        ++n;
      }
    }
    if (n == 0) return s;
    s.mean = sum / n;
    s.stddev = std::sqrt(std::max(0.0, sum2 / n - s.mean * s.mean));
    s.r /= n;
    s.g /= n;
    s.b /= n;
    return s;
  }
  // Share of pixels that differ by more than 24 in some channel inside the rectangle.
  double differenceFrom(const Shot& o, int x1, int y1, int x2, int y2) const {
    long diff = 0, n = 0;
    for (int y = std::max(0, y1); y < std::min(height, y2); ++y) {
      for (int x = std::max(0, x1); x < std::min(width, x2); ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        for (int c = 0; c < 3; ++c) {
          if (std::abs(rgb[i + c] - o.rgb[i + c]) > 24) {
            ++diff;
            break;
          }
        }
        ++n;
      }
    }
    return n == 0 ? 0 : static_cast<double>(diff) / n;
  }
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"Xvfb", "xdotool", "xwininfo", "import", "convert", "xdpyinfo"}) {
      if (!haveTool(t)) GTEST_SKIP() << "needs " << t;
    }
    char tmpl[] = "/tmp/lanternfall-player.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    work = tmpl;
    gameDir = work + "/game";
    fs::copy(LANTERNFALL_GAME_DIR, gameDir, fs::copy_options::recursive);
    startXvfb();
  }

  void TearDown() override {
    if (game > 0) {
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    if (!work.empty()) {
      // LANTERNFALL_KEEP_SHOTS keeps the screenshots of a passing run for a look.
      if (HasFailure() || std::getenv("LANTERNFALL_KEEP_SHOTS") != nullptr) {
        std::printf("screenshots and log kept in %s\n", work.c_str());
      } else {
        fs::remove_all(work);
      }
    }
  }

  // A free display from :91 to :120, answered by xdpyinfo before it is used.
  void startXvfb() {
    for (int d = 91; d <= 120; ++d) {
      if (fs::exists("/tmp/.X" + std::to_string(d) + "-lock") ||
          fs::exists("/tmp/.X11-unix/X" + std::to_string(d))) {
        continue;
      }
      display = ":" + std::to_string(d);
      std::vector<std::string> argv = {"/usr/bin/env", "Xvfb", display,     "-screen", "0",
                                       "1920x1080x24", "-br",  "-nolisten", "tcp"};
      argv.insert(argv.end(), xvfbOptions.begin(), xvfbOptions.end());
      xvfb = spawn(argv, {}, work + "/xvfb.log", work);
      for (int i = 0; i < 100; ++i) {
        if (waitExit(xvfb, 0) != -1000) break;  // display taken after all: try the next
        // The server that answers must be this one: another run that picked the same number
        // at the same moment holds the lock file with its own process id.
        if (x("xdpyinfo >/dev/null 2>&1 && echo ok") == "ok\n") {
          if (lockHolder(d) == xvfb) return;
          break;
        }
        sleepMs(50);
      }
      if (waitExit(xvfb, 0) == -1000) kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
      xvfb = -1;
    }
    FAIL() << "no free X display in :91..:120";
  }

  // The process id written in display d's lock file, -1 when there is none.
  static pid_t lockHolder(int d) {
    std::ifstream lock("/tmp/.X" + std::to_string(d) + "-lock");
    long pid = -1;
    return lock >> pid ? static_cast<pid_t>(pid) : -1;
  }

  // A command run against the private display.
  std::string x(const std::string& command) {
    return shell("DISPLAY=" + display + " LC_ALL=C.UTF-8 " + command);
  }

  void startGame() { startProgram(LANTERNFALL_PROGRAM, {}, gameDir); }

  // Starts program on the private display in workDir, with more environment (NAME=value, in
  // place of the inherited value); its output goes to the log.
  void startProgram(const std::string& program, const std::vector<std::string>& env,
                    const std::string& workDir) {
    std::vector<std::string> all = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                    "SDL_AUDIODRIVER=dummy", "LC_ALL=C.UTF-8"};
    all.insert(all.end(), env.begin(), env.end());
    game = spawn({program}, all, work + "/game.log", workDir);
    ASSERT_GT(game, 0);
  }

  // The line of `xwininfo -root -tree` for a window whose name holds text, "" when none shows
  // within ms.
  std::string findWindow(const std::string& text, int ms) {
    for (int waited = 0; waited <= ms; waited += 100) {
      std::istringstream tree(x("xwininfo -root -tree"));
      std::string line;
      while (std::getline(tree, line)) {
        if (line.find(text) != std::string::npos) return line;
      }
      sleepMs(100);
    }
    return "";
  }

  // Geometry "WxH+X+Y" of a window line.
  static bool geometry(const std::string& line, int& w, int& h, int& gx, int& gy) {
    size_t p = line.find("\")");
    p = p == std::string::npos ? 0 : p;
    while (p < line.size()) {
      if (std::sscanf(line.c_str() + p, "%dx%d+%d+%d", &w, &h, &gx, &gy) == 4) return true;
      ++p;
    }
    return false;
  }

  // The window question: the middle button answers No (a window of the stored size).
  void answerNo() {
    const std::string box = findWindow(u8"ウィンドウサイズ確認", 15000);
    ASSERT_FALSE(box.empty()) << "no start-up question; log:\n" << log();
    int bw = 0, bh = 0, bx = 0, by = 0;
    ASSERT_TRUE(geometry(box, bw, bh, bx, by)) << box;
    const size_t at = box.find("0x");
    const std::string id = box.substr(at, box.find(' ', at) - at);
    // A slow start (a sanitizer build on a busy machine) can show the box before it takes
    // clicks: the answer is given again until the box is gone.
    for (int attempt = 0; attempt < 5; ++attempt) {
      sleepMs(300);
      x("xdotool windowfocus " + id + " 2>/dev/null");
      sleepMs(100);
      click(bx + bw / 2, by + bh - 30);
      for (int waited = 0; waited < 3000 * (attempt + 1); waited += 200) {
        if (findWindow(u8"ウィンドウサイズ確認", 0).find(id) == std::string::npos) return;
        sleepMs(200);
      }
    }
  }

  // The game window's place and size (winX, winY, winW, winH).
  void findGameWindow() {
    const std::string win = findWindow("Vessaline", 15000);
    ASSERT_FALSE(win.empty()) << "no game window; log:\n" << log();
    ASSERT_TRUE(geometry(win, winW, winH, winX, winY)) << win;
  }

  // A left click held 300 ms at a screen position.
  void click(int sx, int sy) {
    x("xdotool mousemove " + std::to_string(sx) + " " + std::to_string(sy));
    sleepMs(150);
    x("xdotool mousedown 1");
    sleepMs(300);
    x("xdotool mouseup 1");
  }
  // A click at a layout position (1920 x 1080) of the game window.
  void clickLayout(int lx, int ly) { click(winX + lx * winW / 1920, winY + ly * winH / 1080); }

  Shot shot(const std::string& name) {
    Shot s;
    const std::string png = work + "/" + name + ".png";
    const std::string raw = work + "/" + name + ".rgb";
    x("import -window root " + png + " 2>/dev/null");
    shell("convert " + png + " -depth 8 rgb:" + raw + " 2>/dev/null");
    std::ifstream in(raw, std::ios::binary);
    s.rgb.assign(std::istreambuf_iterator<char>(in), {});
    s.width = 1920;
    s.height = 1080;
    if (s.rgb.size() != static_cast<size_t>(s.width) * s.height * 3)
      s.rgb.assign(1920 * 1080 * 3, 0);
    return s;
  }

  // Stats of a layout rectangle of the game window.
  Shot::Stats region(const Shot& s, int x1, int y1, int x2, int y2) {
    return s.stats(winX + x1 * winW / 1920, winY + y1 * winH / 1080, winX + x2 * winW / 1920,
                   winY + y2 * winH / 1080);
  }
  double changed(const Shot& a, const Shot& b, int x1, int y1, int x2, int y2) {
    return a.differenceFrom(b, winX + x1 * winW / 1920, winY + y1 * winH / 1080,
                            winX + x2 * winW / 1920, winY + y2 * winH / 1080);
  }

  // Takes screenshots until check passes or ms pass; returns the last one.
  Shot waitForScreen(const std::string& name, const std::function<bool(const Shot&)>& check,
                     int ms) {
    Shot s;
    for (int waited = 0; waited <= ms; waited += 400) {
      s = shot(name);
      if (check(s)) return s;
      sleepMs(250);
    }
    return s;
  }

  // Waits until the game's output holds text at least count times.
  bool waitForLog(const std::string& text, int count, int ms) {
    for (int waited = 0; waited <= ms; waited += 50) {
      const std::string l = log();
      int n = 0;
      for (size_t p = l.find(text); p != std::string::npos; p = l.find(text, p + 1)) ++n;
      if (n >= count) return true;
      sleepMs(50);
    }
    return false;
  }

  std::string log() {
    std::ifstream in(work + "/game.log");
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
  }

  std::string work, gameDir, display;
  std::vector<std::string> xvfbOptions;  // more options for the X server, set before SetUp
  pid_t xvfb = -1, game = -1;
  int winX = 0, winY = 0, winW = 1920, winH = 1080;
};

}  // namespace
