// The program's life: start-up (the single-instance guard, the window-size question, the screen
// mode, the platform options, the archive key, the objects that live for the whole run), the loop
// of frames, and every way the program ends, each through the one shutdown path:
//
//   Cancel at the window question   startUp returns 0 (the guard released, no platform yet)
//   another copy runs, no platform  startUp returns -1
//   no usable display, or the window cannot be opened
//                                   startUp returns -1 with the reason on standard error
//   the window closed, Escape down at a frame head, the Quit scene
//                                   runOneFrame returns false; runFrameLoop shuts down
//   the title's exit (its button, Escape or a close while it runs), Escape or a close in the route
//   question                        the scene asks for the end (askForProgramEnd): shutdownGame
//   a script line that threw        runOneFrame returns false with the line kept; runFrameLoop
//                                   hands it to onScriptLineException, which shuts down
#include "app/lifecycle.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/game_state.h"
#include "app/title_return.h"
#include "menus/settings.h"
#include "persist/database.h"
#include "platform/platform.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "stage/choice.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "usa/usa.h"

static void applyScale() {
  GameState& g = game();
  g.shared.ScaleX = g.shared.ScreenWidth / 1920.0;
  g.shared.ScaleY = g.shared.ScreenHeight / 1080.0;
}

// The display mode of an answer to the window question. Returns 1 to go on, 0 for Cancel.
static int takeWindowAnswer(int answer) {
  GameState& g = game();
  if (answer == kAnswerYes) {
    g.app.StartMode = kStartFullScreen;
    g.shared.FullScreen = true;
    g.shared.window_size = kFullScreen1920x1080;
    ChangeWindowMode(0);
    gfxSetDrawTarget(kBackBuffer);
    return 1;
  }
  if (answer == kAnswerCancel) {
    sysReleaseInstanceGuard(g.app.InstanceMutex);
    g.app.InstanceMutex = -1;
    return 0;
  }
  g.shared.FullScreen = false;
  g.app.StartMode = kStartWindow;
  if (g.shared.window_size == kFullScreen1920x1080) {
    // The stored setting was full screen: pick the window that fits the desktop and store it.
    if (g.app.VirtualScreenWidth >= 1280 && g.app.VirtualScreenHeight >= 720) {
      g.shared.window_size = kWindow1280x720;
      g.shared.ScreenWidth = 1280;
      g.shared.ScreenHeight = 720;
    } else {
      g.shared.window_size = kWindow960x540;
      g.shared.ScreenWidth = 960;
      g.shared.ScreenHeight = 540;
    }
    dbStoreWindowSize(g.shared.window_size);
    g.shared.FullScreen = false;
  }
  return 1;
}

// The window question: asked only once Enter is up, so the press that launched the program
// cannot answer it. Returns 1 to go on, 0 when the player chose Cancel.
static int askWindowSize() {
  GameState& g = game();
  while (g.shared.InputLock) {
    if (sysEnterKeyState() == 0) {
      releaseInputLock();
    } else {
      sysWait(10);
    }
  }
  return takeWindowAnswer(
      sysAskYesNoCancel("ウィンドウサイズ確認", "フルウィンドウで起動しますか？"));
}

int startUp() {
  GameState& g = game();
  sysEnableLogFile(0);
  sysAllowDoubleStart(0);
  // Only a guard that another copy holds refuses the start; a guard that cannot be made at all
  // (-1) leaves the platform's own double-start refusal as the one guard.
  int guard = sysCreateInstanceGuard("WREN");
  if (guard == 0) {
    // No window and no question: standard error is the one place that says why it ended.
    warnPrint(
        "another copy is already running (it holds the single-instance guard \"WREN\"); this "
        "one ends");
    return -1;
  }
  g.app.InstanceMutex = guard;
  // This copy owns the game folder now: its warnings of this run also go to the log file.
  warnLogStart(kWarningLogFile);

  // Without a display the question would open where nobody sees it and wait for ever.
  std::string displayProblem;
  if (sysCheckDisplay(&displayProblem) != 0) {
    warnPrint(
        "no usable video driver: %s; the game needs a display (set DISPLAY or "
        "WAYLAND_DISPLAY) and ends",
        displayProblem.c_str());
    sysReleaseInstanceGuard(g.app.InstanceMutex);
    g.app.InstanceMutex = -1;
    return -1;
  }

  holdInputLock();
  settingsLoad();
  sysVirtualScreenSize(&g.app.VirtualScreenWidth, &g.app.VirtualScreenHeight);
#ifdef LANTERNFALL_DEBUG_START
  g.app.StartMode = kStartDebugConsole;
#endif
#ifdef LANTERNFALL_DEV_BUILD
  // A warp goes straight to its line: a window of the stored size, no question.
  if (g.app.WarpLine >= 0 && g.app.StartMode == kStartAskWindowSize) takeWindowAnswer(kAnswerNo);
#endif
  if (g.app.StartMode == kStartAskWindowSize && askWindowSize() == 0) return 0;

  if (g.shared.FullScreen) {
    g.shared.ScreenWidth = 1920;
    g.shared.ScreenHeight = 1080;
  }
  applyScale();
  gfxSetScreenMode(g.shared.ScreenWidth, g.shared.ScreenHeight, 32, 60);
  ChangeWindowMode(g.shared.FullScreen ? 0 : 1);
  gfxSetDrawTarget(kBackBuffer);
  if (!g.shared.FullScreen) winSetTitle("Vessaline ~ヴェサリン~ 体験版");
  if (sysInit() == -1) {
    warnPrint("the game window could not be opened; the game ends");
    return -1;
  }

  initGame();
  holdInputLock();
  debugPrint("%f %f\n", g.shared.ScaleX, g.shared.ScaleY);
  return 1;
}

void initGame() {
  GameState& g = game();
  const SharedState answered = g.shared;  // the display mode the question settled
  settingsLoad();
  // The second settings read may have put the stored size back: the answer at the question wins.
  // A No stands too when storing its window size failed (a read-only file, another program's
  // lock), whatever size the read brought back.
  if (g.app.StartMode == kStartWindow && g.shared.window_size != answered.window_size) {
    g.shared.window_size = answered.window_size;
    g.shared.ScreenWidth = answered.ScreenWidth;
    g.shared.ScreenHeight = answered.ScreenHeight;
    g.shared.FullScreen = false;
    gfxSetScreenMode(g.shared.ScreenWidth, g.shared.ScreenHeight, 32, 60);
    applyScale();
  }
  if (g.app.StartMode == kStartFullScreen) {
    dbStoreWindowSize(kFullScreen1920x1080);
    g.shared.window_size = kFullScreen1920x1080;
    g.shared.ScreenWidth = 1920;
    g.shared.ScreenHeight = 1080;
    g.shared.FullScreen = true;
    gfxSetScreenMode(1920, 1080, 32, 60);
    applyScale();
  }

  sysSetAlwaysRun(1);
  winAllowResize(1, 1);
  gfxSetDrawTarget(kBackBuffer);
  winShowCursor(g.settings.mouse_design ? 0 : 1);
  gfxSetFilterMode(1);
  gfxSetResetOnModeChange(0);
  gfxKeepRestoreData(1);
  winAllowModeToggle(1);
  archEnable(1);
  archSetExtension("rvk5");
  archSetKey(dbReadArchiveKey().c_str());
  sndSetLoadMode(2);
  fileMakeDir("./save");  // the slots' pictures go there; a folder someone removed is made again

  SceneExits exits;
  exits.toTitle = returnToTitle;
  exits.endProgram = shutdownGame;
  setSceneExits(exits);

  if (!g.app.InitOnceDone) {
    g.app.InitOnceDone = true;
    choiceInit();
    effectsInitOnce();
    stageClearCharacterTable();
    messageWindowInit();
  }

  g.app.CursorImage = gfxLoadImage("./01/Mouse_cursor.png", 0);
  if (g.app.SuppressionSe > 0) {
    sndDelete(g.app.SuppressionSe);
    g.app.SuppressionSe = -1;
  }
  g.app.SuppressionSe = sndLoad("./se/サプレッション.mp3", 3, -1);
  sndSetVolume(static_cast<int>(g.settings.main_vol * 0.1 * seVolume()), g.app.SuppressionSe);

  usaReset();

  int bgm = bgmVolume();
  if (g.shared.FrameDelayMs == 0) {
    g.shared.BgmFadeStep = static_cast<float>(bgm / 150.0);
  } else {
    g.shared.BgmFadeStep =
        static_cast<float>(bgm / static_cast<double>(1500 / g.shared.FrameDelayMs));
  }

  if (g.app.StartMode == kStartDebugConsole) sysOpenDebugConsole();
}

void shutdownGame() {
  GameState& g = game();
  sysReleaseInstanceGuard(g.app.InstanceMutex);
  g.app.InstanceMutex = -1;
  sysCloseDebugConsole();
  sysEnd();
  g.app.PlatformEnded = true;
}

void onScriptLineException(const char* lineText) {
  std::string entry = std::string(lineText ? lineText : "") + "\n";
  fileAppendText("errors.txt", entry.c_str());
  shutdownGame();
}

int runFrameLoop() {
  GameState& g = game();
  while (runOneFrame()) {
  }
  storeReadProgress();  // the game ends: what was read counts without a save
  if (g.app.ScriptLineFailed) {
    g.app.ScriptLineFailed = false;
    onScriptLineException(g.app.FailedLine.c_str());
  }
  // After the title's exit or a failed script line the platform has already been ended.
  if (!g.app.PlatformEnded) shutdownGame();
  return 0;
}

#ifdef LANTERNFALL_DEV_BUILD
int warpPrepare(const char* fileAndLine) {
  GameState& g = game();
  g.app.WarpLine = -1;
  const std::string spec = fileAndLine != nullptr ? fileAndLine : "";
  const size_t colon = spec.rfind(':');
  char* end = nullptr;
  const long line =
      colon == std::string::npos ? 0 : std::strtol(spec.c_str() + colon + 1, &end, 10);
  if (colon == std::string::npos || colon == 0 || end == nullptr || *end != '\0' || line < 1) {
    warnPrint(
        "--warp %s: give FILE:LINE, the script's source file and a line from 1 "
        "(--warp demo/scripts/usa.txt:120)",
        spec.c_str());
    return -1;
  }
  // The stored script the name stands for: from the sources map, else by the name's stem.
  const std::string utf8Name = spec.substr(0, colon);
  std::vector<char> sjis(utf8Name.size() * 2 + 1);
  if (convertCodePage(65001, utf8Name.c_str(), 932, sjis.data(), static_cast<int>(sjis.size())) <
      0) {
    warnPrint("--warp %s: the file name has no Shift-JIS form", spec.c_str());
    return -1;
  }
  std::string path = scriptStoredPathOf(sjis.data());
  if (path.empty()) {
    std::string stem = sjis.data();
    const size_t slash = stem.find_last_of('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    path = "./script/" + stem + ".rvk5";
  }
  if (loadScript(path.c_str(), g.script.cursor) != 0) return -1;  // loadScript said why
  const int lines = scriptLinesToRun(g.script.cursor);
  for (int i = 0; i < lines; ++i) {
    if (scriptFileLine(i) >= line) {
      g.app.WarpLine = i;
      return 0;
    }
  }
  warnPrint("--warp %s: %s has no command at line %ld or after it (its last is line %d)",
            spec.c_str(), sjisToUtf8(path).c_str(), line,
            lines > 0 ? scriptFileLine(lines - 1) : 0);
  return -1;
}

void warpStart() {
  GameState& g = game();
  if (g.app.WarpLine < 0) return;
  // As a route's start from the route question: nothing pending, the window and its toolbar
  // fresh, the stage empty.
  g.shared.ChoicePending = false;
  g.shared.ScriptStopped = false;
  g.shared.SkipMode = false;
  messageWindowInit();
  toolbarLoadImages();
  goToLine(g.script.cursor, g.app.WarpLine);
  debugPrint("%sの%d行目から始めるよ\n", g.script.cursor.path, g.app.WarpLine);
  changeScene(Scene::Script);
  g.app.WarpLine = -1;
}

int lanternfallMainWithArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--warp" && i + 1 < argc) {
      if (warpPrepare(argv[++i]) != 0) return 2;
    } else {
      warnPrint("unknown argument %s (the developer build takes --warp FILE:LINE)", arg.c_str());
      return 2;
    }
  }
  const int r = startUp();
  if (r == 1) warpStart();
  const int result = r == 1 ? runFrameLoop() : r;
  warnLogStop();
  return result;
}
#endif

int lanternfallMain() {
  const int r = startUp();
  const int result = r == 1 ? runFrameLoop() : r;
  warnLogStop();
  return result;
}
