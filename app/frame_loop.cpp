// The frame loop: each frame pumps the platform, clears, runs the current scene, draws the stage
// and its overlays, sleeps the frame delay, presents and runs the after-present jobs.
#include "app/app.h"
#include "app/game_state.h"
#include "app/input_gate.h"
#include "extras/gallery.h"
#include "extras/music_room.h"
#include "menus/config.h"
#include "menus/route_select.h"
#include "menus/screenshot.h"
#include "menus/title.h"
#include "persist/database.h"
#include "persist/save_load.h"
#include "persist/slot_page.h"
#include "platform/platform.h"
#include "script/flow.h"
#include "script/interpreter.h"
#include "stage/backlog.h"
#include "stage/choice.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_window.h"
#include "stage/sound.h"

static void releaseCurrentMovie() {
  GameState& g = game();
  gfxDeleteImage(g.app.CurrentMovie);
  g.app.CurrentMovie = -1;
}

// Runs the line at lineIndex when nothing waits. Returns false when the platform ended while the
// line ran (an exception), so the loop must leave without drawing.
static bool runScriptLine() {
  GameState& g = game();
  ScriptCursor& cursor = g.script.cursor;
  if (g.shared.AwaitClick == 1 || g.shared.ChoicePending || g.shared.ScriptStopped ||
      g.msg.WindowHidden || g.shared.SceneId != 1) {
    return true;
  }
  if (cursor.lineIndex < 0 || cursor.lineIndex >= kScriptMaxLines) {
    g.shared.ScriptStopped = true;
    return true;
  }
  const char* text = scriptLineText(cursor.lineIndex);
  try {
    executeLine(text, cursor);
  } catch (...) {
    onScriptLineException(text);
  }
  cursor.lineIndex += 1;
  return !g.app.PlatformEnded;
}

// Scene 1. Returns false when the loop must leave at once.
static bool scriptScene() {
  GameState& g = game();
  cursorUpkeep();
  if (!g.msg.WindowHidden && !g.msg.CenterText && toolbarHandleMouse() == 1) {
    g.shared.InputLockTime = sysNowMs();
  }
  inputGate();
  inAllKeys(g.app.Keys);
  if (g.shared.window_size == 3 || winIsActive() != 0) keyboardShortcuts();
  if (g.shared.ChoicePending) resolveChoice();
  autoAdvance();
  bgmFadeFrame();
  // A chime hold with no effect behind it ends with the next advance (the chime never loads,
  // so the hold check below would keep it for ever).
  chimeHoldFrame();
  if (g.shared.StageHold) {
    if (sndIsPlaying(g.app.ChimeSe) == 0) {
      g.shared.StageHold = false;
    } else {
      return true;
    }
  }
  return runScriptLine();
}

// Scene 5: the load screen, then the chosen save read and, when it can be, the game replaced
// with it. A slot that cannot be read changes nothing: the scene that opened the screen goes on.
static void loadScene() {
  GameState& g = game();
  g.shared.SceneId = loadScreenRun();
  const int chosen = g.save.LoadSlotChoice;
  DbSave save;
  if (chosen != kNoSlotChosen && readSave(chosen + 1, &save) != 0) {
    g.shared.SceneId = g.shared.PrevSceneId;
  } else if (chosen != kNoSlotChosen) {
    gfxClearScreen();
    fontDrawTextScaled(g.shared.ScreenWidth / 2, g.shared.ScreenHeight / 2,
                       g.shared.ScreenWidth / 1280.0, g.shared.ScreenHeight / 720.0,
                       "Now Loading...", colorOf(255, 255, 255), g.settings.FontPlain,
                       colorOf(0, 0, 0), 0);
    backlogClear();
    seReleaseAll();
    gfxPresent();
    cgClear();
    clearPendingChoice();  // the load replaces the running game: a choice shown before is gone
    // A save whose script cannot be resumed has gone back to the title.
    if (restoreSavedGame(chosen + 1, save) == 0) g.shared.SceneId = 1;
  }
  releaseSlotPageImages();
  toolbarResetLoadButton();
}

static void movieScene() {
  GameState& g = game();
  inAllKeys(g.app.Keys);
  int playing = movIsPlaying(g.app.CurrentMovie);
  int32_t now = sysNowMs();
  switch (g.shared.SceneId) {
    case 11:  // ending movie: back to the title when it ends
      if (playing == 0) {
        g.shared.SceneId = 0;
        releaseCurrentMovie();
        g.shared.ScriptStopped = true;
        stageResetAll();
        if (mouseOutsideTopLeftZone() && !g.shared.StageHold) g.shared.AwaitClick = 0;
      }
      break;
    case 12:  // opening movie: a click or Enter ends it after 5000 ms
      if (playing != 0) {
        int32_t elapsed = now - g.shared.InputLockTime;
        if (elapsed <= 5000) {
          g.shared.AwaitClick = 1;
        } else if (g.app.Keys[kKeyEnter] == 1 || (inMouseButtons() & kMouseLeft) != 0) {
          debugPrint("TIME OUT......%d\n\n", elapsed);
          g.shared.SceneId = 1;
          releaseCurrentMovie();
          g.shared.InputLockTime = now;
          g.shared.InputLock = false;
        }
      } else {
        g.shared.SceneId = 1;
        releaseCurrentMovie();
      }
      break;
    case 13:  // movie without skip
      if (playing == 0) {
        g.shared.SceneId = 1;
        releaseCurrentMovie();
        if (mouseOutsideTopLeftZone() && !g.shared.StageHold) g.shared.AwaitClick = 0;
        g.shared.InputLock = true;
        g.shared.InputLockTime = now;
      }
      break;
  }
}

// The work of the current scene. Returns false when the loop must leave at once.
static bool sceneWork() {
  GameState& g = game();
  switch (g.shared.SceneId) {
    case 0: {
      g.shared.InputLock = true;
      g.shared.SceneId = titleScene();
      if (g.shared.SceneId == 9999) {
        g.app.PlatformEnded = true;  // the title's exit has ended the platform itself
        return false;
      }
      titleReleaseImages();
      gfxSetBlend(kBlendNone, 0);
      gfxSetBrightness(255, 255, 255);
      return true;
    }
    case 1:
      return scriptScene();
    case 2:
      cursorUpkeep();
      inAllKeys(g.app.Keys);
      backlogSliderInput();
      backlogInput();
      return true;
    case 3:
      routeSelectScene();
      return true;
    case 4:
      saveScreenRun();
      toolbarResetSaveButton();
      fileDelete("./save/kari.png");
      releaseSlotPageImages();
      return true;
    case 5:
      loadScene();
      return true;
    case 6:
      g.shared.SceneId = configScreen();
      configReleaseImages();
      return true;
    case 7:
      g.shared.SceneId = cgGallery();
      return true;
    case 9:
      g.shared.SceneId = musicRoom();
      return true;
    case 10:
      g.shared.SceneId = 0;
      return true;
    case 11:
    case 12:
    case 13:
      movieScene();
      return true;
    default:
      return true;
  }
}

static void frameTail() {
  GameState& g = game();
  int fullW = static_cast<int>(1920 * g.shared.ScaleX);
  int fullH = static_cast<int>(1080 * g.shared.ScaleY);
  int scene = g.shared.SceneId;
  if (scene == 11 || scene == 12 || scene == 13) {
    g.shared.FrameDelayMs = 10;
    gfxDrawImageStretched(0, 0, fullW, fullH, g.app.CurrentMovie, 0);
  } else {
    if (g.app.ScreenshotPending || scene == 4) gfxFillBox(0, 0, fullW, fullH, 1);
    stageDrawViews();
    if (attackActive()) attackDraw();
    if (effectsActive()) effectsDraw();
    if (cgLayerOn()) cgDraw();
    choiceDraw();
    messageWindowDraw();
    if (g.input.GameCursorShown && g.settings.mouse_design && !g.input.SystemCursorShown &&
        scene != 4) {
      int mx = g.input.MouseX, my = g.input.MouseY;
      gfxDrawImageStretched(mx, my, static_cast<int>(57 * g.shared.ScaleX + mx),
                            static_cast<int>(57 * g.shared.ScaleY + my), g.app.CursorImage, 1);
    }
  }
  sysWait(g.shared.FrameDelayMs);
  gfxPresent();
  if (g.shared.SceneId == 4) {
    gfxSaveScreenPng(0, 0, g.shared.ScreenWidth, g.shared.ScreenHeight, "./save/kari.png", -1);
  }
  if (g.app.ScreenshotPending) {
    takeScreenshot();
    g.app.ScreenshotPending = false;
  }
  toolbarEndFrame();
}

bool runOneFrame() {
  GameState& g = game();
  if (g.app.PlatformEnded) return false;
  if (sysProcessMessages() != 0 || g.app.Keys[kKeyEscape] == 1 || g.shared.SceneId == 9999) {
    return false;
  }
  gfxClearScreen();
  // A modal scene may have ended the platform itself (its exit path): nothing more is drawn.
  if (!sceneWork() || g.app.PlatformEnded) return false;
  frameTail();
  return true;
}

int runFrameLoop() {
  while (runOneFrame()) {
  }
  // After the title's exit or a failed script line the platform has already been ended.
  if (!game().app.PlatformEnded) shutdownGame();
  return 0;
}
