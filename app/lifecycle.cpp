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

#include "app/app_internal.h"
#include "app/frame_loop.h"
#include "app/title_return.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/additions.h"
#include "db/database.h"
#include "db/settings.h"
#include "extras/extras_state.h"
#include "menus/config.h"
#include "menus/config_state.h"
#include "menus/menus_state.h"
#include "menus/settings.h"
#include "platform/platform.h"
#include "saves/save_state.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/choice.h"
#include "stage/choice_state.h"
#include "stage/effects.h"
#include "stage/focus.h"
#include "stage/graph.h"
#include "stage/help.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "stage/sound.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "stage/voice.h"
#include "usa/usa.h"

static AppState gApp;

AppState& appState() { return gApp; }
const AppState& appView() { return gApp; }
void appStateReset() { gApp = AppState{}; }

// The display mode of an answer to the window question. Returns 1 to go on, 0 for Cancel.
static int takeWindowAnswer(int answer) {
  if (answer == kAnswerYes) {
    setStartMode(kStartFullScreen);
    setFullScreen(true);
    setWindowSize(kFullScreen1920x1080);
    ChangeWindowMode(0);
    gfxSetDrawTarget(kBackBuffer);
    return 1;
  }
  if (answer == kAnswerCancel) {
    sysReleaseInstanceGuard(appState().InstanceMutex);
    appState().InstanceMutex = -1;
    return 0;
  }
  setFullScreen(false);
  setStartMode(kStartWindow);
  if (display().window_size == kFullScreen1920x1080) {
    // The stored setting was full screen: pick the window that fits the desktop and store it.
    if (display().VirtualScreenWidth >= 1280 && display().VirtualScreenHeight >= 720) {
      setWindowSize(kWindow1280x720);
      setScreenSize(1280, 720);
    } else {
      setWindowSize(kWindow960x540);
      setScreenSize(960, 540);
    }
    dbStoreWindowSize(display().window_size);
    setFullScreen(false);
  }
  return 1;
}

// The window question: asked only once Enter is up, so the press that launched the program
// cannot answer it. Returns 1 to go on, 0 when the player chose Cancel.
static int askWindowSize() {
  while (latchState().InputLock) {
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
  appState().InstanceMutex = guard;
  // This copy owns the game folder now: its warnings of this run also go to the log file.
  warnLogStart(kWarningLogFile);

  // Without a display the question would open where nobody sees it and wait for ever.
  std::string displayProblem;
  if (sysCheckDisplay(&displayProblem) != 0) {
    warnPrint(
        "no usable video driver: %s; the game needs a display (set DISPLAY or "
        "WAYLAND_DISPLAY) and ends",
        displayProblem.c_str());
    sysReleaseInstanceGuard(appState().InstanceMutex);
    appState().InstanceMutex = -1;
    return -1;
  }

  dbAddGameRows(kDescriptionFile);  // a file from before the quick slot gains its rows
  holdInputLock();
  settingsLoad();
  int desktopWidth = 0, desktopHeight = 0;
  sysVirtualScreenSize(&desktopWidth, &desktopHeight);
  setDesktopSize(desktopWidth, desktopHeight);
#ifdef LANTERNFALL_DEBUG_START
  setStartMode(kStartDebugConsole);
#endif
#ifdef LANTERNFALL_DEV_BUILD
  // A warp goes straight to its line, a run-until (nobody there to answer) to the title: a
  // window of the stored size, no question.
  if ((appState().WarpLine >= 0 || frameLimitSet()) && display().StartMode == kStartAskWindowSize)
    takeWindowAnswer(kAnswerNo);
#endif
  if (display().StartMode == kStartAskWindowSize && askWindowSize() == 0) return 0;

  if (display().FullScreen) {
    setScreenSize(1920, 1080);
  }
  gfxSetScreenMode(display().ScreenWidth, display().ScreenHeight, 32, 60);
  ChangeWindowMode(display().FullScreen ? 0 : 1);
  gfxSetDrawTarget(kBackBuffer);
  if (!display().FullScreen) winSetTitle("Vessaline ~ヴェサリン~ 体験版");
  if (sysInit() == -1) {
    warnPrint("the game window could not be opened; the game ends");
    return -1;
  }

  initGame();
  holdInputLock();
  debugPrint("%f %f\n", display().ScaleX, display().ScaleY);
  return 1;
}

void initGame() {
  const DisplayMode answered = display();  // the display mode the question settled
  settingsLoad();
  // The second settings read may have put the stored size back: the answer at the question wins.
  // A No stands too when storing its window size failed (a read-only file, another program's
  // lock), whatever size the read brought back.
  if (display().StartMode == kStartWindow && display().window_size != answered.window_size) {
    setWindowSize(answered.window_size);
    setScreenSize(answered.ScreenWidth, answered.ScreenHeight);
    setFullScreen(false);
    gfxSetScreenMode(display().ScreenWidth, display().ScreenHeight, 32, 60);
  }
  if (display().StartMode == kStartFullScreen) {
    dbStoreWindowSize(kFullScreen1920x1080);
    setWindowSize(kFullScreen1920x1080);
    setScreenSize(1920, 1080);
    setFullScreen(true);
    gfxSetScreenMode(1920, 1080, 32, 60);
  }

  sysSetAlwaysRun(1);
  winAllowResize(1, 1);
  gfxSetDrawTarget(kBackBuffer);
  winShowCursor(settingsRow().mouse_design ? 0 : 1);
  gfxSetFilterMode(1);
  gfxSetResetOnModeChange(0);
  gfxKeepRestoreData(1);
  winAllowModeToggle(1);
  archEnable(1);
  archSetExtension("rvk5");
  // A key that cannot be read leaves the key in force (the packed pictures stay readable when it
  // was read before) and tells the player.
  int keyRead = kDbRow;
  const std::string archiveKey = dbReadArchiveKey(kDescriptionFile, &keyRead);
  if (keyRead == kDbRow || keyRead == kDbDone) {
    archSetKey(archiveKey.c_str());
  } else {
    warnPrint("the archive key of \"%s\" could not be read; the key in force stays",
              kDescriptionFile);
    noticeShowf("Pictures not unpacked: %s.", dbFailureForThePlayer(keyRead));
  }
  sndSetLoadMode(2);
  fileMakeDir("./save");  // the slots' pictures go there; a folder someone removed is made again

  SceneExits exits;
  exits.toTitle = returnToTitle;
  exits.endProgram = shutdownGame;
  setSceneExits(exits);

  if (!appState().InitOnceDone) {
    appState().InitOnceDone = true;
    choiceInit();
    effectsInitOnce();
    stageClearCharacterTable();
    messageWindowInit();
  }

  cursorLoadImage();
  configLoadSound();

  usaReset();

  int bgm = bgmVolume();
  if (runFlags().FrameDelayMs == 0) {
    setBgmFadeStep(static_cast<float>(bgm / 150.0));
  } else {
    setBgmFadeStep(static_cast<float>(bgm / static_cast<double>(1500 / runFlags().FrameDelayMs)));
  }

  if (display().StartMode == kStartDebugConsole) sysOpenDebugConsole();
}

void shutdownGame() {
  sysReleaseInstanceGuard(appState().InstanceMutex);
  appState().InstanceMutex = -1;
  sysCloseDebugConsole();
  sysEnd();
  appState().PlatformEnded = true;
}

void onScriptLineException(const char* lineText) {
  std::string entry = std::string(lineText ? lineText : "") + "\n";
  fileAppendText("errors.txt", entry.c_str());
  shutdownGame();
}

int runFrameLoop() {
  while (runOneFrame()) {
  }
  storeReadProgress();  // the game ends: what was read counts without a save
  if (appState().ScriptLineFailed) {
    appState().ScriptLineFailed = false;
    onScriptLineException(appState().FailedLine.c_str());
  }
  // After the title's exit or a failed script line the platform has already been ended.
  if (!appState().PlatformEnded) shutdownGame();
  return 0;
}

#ifdef LANTERNFALL_DEV_BUILD
int warpPrepare(const char* fileAndLine) {
  appState().WarpLine = -1;
  const std::string target = fileAndLine != nullptr ? fileAndLine : "";
  const size_t colon = target.rfind(':');
  char* end = nullptr;
  const long line =
      colon == std::string::npos ? 0 : std::strtol(target.c_str() + colon + 1, &end, 10);
  if (colon == std::string::npos || colon == 0 || end == nullptr || *end != '\0' || line < 1) {
    warnPrint(
        "--warp %s: give FILE:LINE, the script's source file and a line from 1 "
        "(--warp demo/scripts/usa.txt:120)",
        target.c_str());
    return -1;
  }
  // The stored script the name stands for: from the sources map, else by the name's stem.
  const std::string utf8Name = target.substr(0, colon);
  std::vector<char> sjis(utf8Name.size() * 2 + 1);
  if (convertCodePage(65001, utf8Name.c_str(), 932, sjis.data(), static_cast<int>(sjis.size())) <
      0) {
    warnPrint("--warp %s: the file name has no Shift-JIS form", target.c_str());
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
  if (loadScript(path.c_str()) != 0) return -1;  // loadScript said why
  const int lines = scriptLinesToRun(scriptView().cursor);
  for (int i = 0; i < lines; ++i) {
    if (scriptFileLine(i) >= line) {
      appState().WarpLine = i;
      return 0;
    }
  }
  warnPrint("--warp %s: %s has no command at line %ld or after it (its last is line %d)",
            target.c_str(), sjisToUtf8(path).c_str(), line,
            lines > 0 ? scriptFileLine(lines - 1) : 0);
  return -1;
}

void warpStart() {
  if (appState().WarpLine < 0) return;
  // As a route's start from the route question: nothing pending, the window and its toolbar
  // fresh, the stage empty.
  setChoicePending(false);
  setScriptStopped(false);
  setSkipMode(false);
  messageWindowInit();
  toolbarLoadImages();
  goToLine(appState().WarpLine);
  debugPrint("%sの%d行目から始めるよ\n", scriptView().cursor.path, appState().WarpLine);
  changeScene(Scene::Script);
  appState().WarpLine = -1;
}

// The most frames --frames takes: about 190 days of 30 ms frames.
constexpr long long kFrameLimitMax = 1000000000LL;

int lanternfallMainWithArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--warp" && i + 1 < argc) {
      if (warpPrepare(argv[++i]) != 0) return 2;
    } else if (arg == "--frames" && i + 1 < argc) {
      const std::string n = argv[++i];
      char* end = nullptr;
      const long long frames = std::strtoll(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || frames < 1 || frames > kFrameLimitMax) {
        warnPrint("--frames %s: the frames to run are a whole number from 1 to %lld", n.c_str(),
                  kFrameLimitMax);
        return 2;
      }
      setFrameLimit(frames);
    } else {
      warnPrint("unknown argument %s (the developer build takes --warp FILE:LINE, --frames N)",
                arg.c_str());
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

void gameReset() {
  appStateReset();
  inputStateReset();
  sceneReset();
  runFlagsReset();
  displayReset();
  inputLatchReset();
  settingsRowReset();
  widgetsReset();
  messageStateReset();
  backlogStateReset();
  stageStateReset();
  soundStateReset();
  choiceStateReset();
  usaStateReset();
  scriptStateReset();
  menusStateReset();
  configStateReset();
  extrasStateReset();
  saveStateReset();
  noticeReset();
  helpReset();
  voiceReset();
  focusReset();
}
