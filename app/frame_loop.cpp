// The frame loop: each frame pumps the platform, clears, runs the current scene, draws the stage
// and its overlays, sleeps the frame delay, presents and runs the after-present jobs.
//
// The scene graph: each scene (core/scene.h), what leads out of it, and the function that makes
// the change. The modal scenes run their own frame loop inside sceneWork and return (or set) the
// next scene; the others do one frame's work here.
//
//   Title        -> RouteSelect   start button               pressMain (menus/title.cpp)
//                -> Load, Config  load, options button       pressMain, opener Title
//                -> Gallery       the extras' CG button      pressSub
//                -> MusicRoom     the extras' music button   pressSub, opener Title
//                -> Script        "@" with a stopped script  keysAndWheel
//                -> QuickLoad     F9 with a quick save       quickLoadFromTitle
//                -> Quit          exit button, Escape, close quitFromTitle (the platform ends)
//   RouteSelect  -> Script        an answer (its script)     hitTest (menus/route_select.cpp)
//                -> Title         return button, no route    hitTest, leaveRouteSelect
//                -> (the end)     Escape, close              routeSelectScene (the platform ends)
//   Script       -> Backlog       wheel away from the player openBacklog (app/input_gate.cpp)
//                -> Backlog       toolbar Log                toolbarOpenLog (stage/message_window)
//                -> Backlog, Config  the pad's Y, Start      keyboardShortcuts (app/input_gate.cpp)
//                -> Save, Load,   toolbar Save, Load, Config toolbarAction, opener the script
//                   Config
//                -> Title         toolbar Return             toolbarAction -> askForTitle
//                -> Title         "@" (developer build)      developerKeys -> returnToTitle
//                -> QuickLoad     F9                         keyboardShortcuts (app/input_gate.cpp)
//                -> OpeningMovie  @@op                       cmdOp (script/flow_commands.cpp)
//                -> Movie         @@ending                   cmdEnding
//                -> EndingMovie   @@end with a movie         cmdEnd
//                -> Title         @@end without one, a movie that cannot open (openMovie): both
//                                 -> askForTitle; a script that cannot be read (loadScript,
//                                 script/loader.cpp) goes there without it
//   (askForTitle, core/scene.h, runs returnToTitle, app/title_return.cpp: the one way back)
//   Backlog      -> Script        right click, close, wheel  backlogReturn (app/input_gate.cpp)
//   Save         -> Script        exit, right click, Escape  saveScreenRun (saves/save_load.cpp)
//   Load         -> Script        a slot chosen and restored loadScene (here) -> restoreSave
//                -> its opener    exit, right click, Escape let go: loadScreenRun; a slot that
//                                 cannot be loaded is never chosen (prepareLoad, at its click)
//   Config       -> its opener    exit, right click, Escape  configScene (menus/config.cpp)
//                -> Title         its "to the title" button  leaveForTitle -> askForTitle
//                -> Quit          its "game end" button      handleControl (the loop then ends)
//   Gallery      -> its opener    exit button, Escape, close cgGalleryRun (extras/gallery.cpp)
//   MusicRoom    -> its opener    exit button, Escape, close musicRoomRun (extras/music_room.cpp)
//   QuickLoad    -> Script        the quick slot restored    quickLoadScene (here)
//                -> its opener    none, or it cannot be loaded   quickLoadScene
//   BackToTitle  -> Title         at once                    sceneWork (here)
//   EndingMovie  -> Title         the movie ends             movieScene -> returnToTitle
//   OpeningMovie -> Script        it ends, or a click or Enter after 5000 ms   movieScene
//   Movie        -> Script        it ends                    movieScene
//   any scene    -> (the loop ends)  the window closed, Escape down at the frame head, Quit
//
// One frame, in order (runOneFrame), and the function that does each step:
//
//   1. the head: the platform pumped; the loop ends when the window closed, Escape was down in
//      the keys the frame before read, or the scene is Quit           runOneFrame (here)
//   2. the back buffer cleared                                         gfxClearScreen
//   3. the scene's work                                                sceneWork (here); a modal
//      scene runs its own loop of frames inside it. The script scene, in order:
//        cursor upkeep                               cursorUpkeep (app/input_gate.cpp)
//        the toolbar's hover and press               toolbarHandleMouse (stage/message_window.cpp)
//        click, Enter, wheel, right click, E, A, Ctrl  inputGate (app/input_gate.cpp)
//        the keys of the frame                       readFrameKeys (core/input.cpp)
//        F1, F6, F9, V, the pad's Y and Start, Shift + S and the developer keys
//                                                    keyboardShortcuts (app/input_gate.cpp)
//        the pad's focus over the choice panel       focusStep (stage/focus.cpp)
//        a pending choice                            resolveChoice (script/flow.cpp)
//        auto-advance                                autoAdvance (app/input_gate.cpp)
//        the music's fade-out                        bgmFadeFrame (stage/sound.cpp)
//        the chime hold                              chimeHoldFrame (script/flow.cpp)
//        the hold check                              scriptScene (here)
//        one script line                             runScriptLine (here) -> executeLine
//                                                    (script/interpreter.cpp), the one guarded call
//   4. the frame's steps, in order (stepFrame, here): what moves, reveals and releases holds,
//      each recording what the frame draws
//        the twenty slots' animations (fades, quake, slide, blur, fall, blink, zoom, all-delete)
//                                                    stageStepViews (stage/graph.cpp)
//        the attack's cover                          attackStep (stage/effects.cpp)
//        the timed effects (speed lines, shoot, blood, the clock wipe)  effectsStep
//        the overlay's boot and panels               usaStep (usa/usa.cpp)
//        the CG layer's cross-fade                   cgStep (stage/effects.cpp)
//        the typewriter, the skip's release of AwaitClick  messageWindowStep
//                                                    (stage/message_window.cpp)
//        the voice: a new message or choice read aloud (script scene)  voiceStep (stage/voice.cpp)
//        the developer build's warning band ends     lineNoticeStep (app/line_notice.cpp)
//      (a movie scene only sets its 10 ms pace)
//   5. the frame drawn as its steps left it, changing nothing (drawFrame, here)
//        the twenty slots                            stageDrawViews (stage/graph.cpp)
//        the attack picture                          attackDraw (stage/effects.cpp)
//        the effects                                 effectsDraw
//        the overlay over them                       usaDraw (usa/usa.cpp)
//        the CG layer                                cgDraw (stage/effects.cpp)
//        the choice panel (script scene, window shown)  choiceDraw (stage/choice.cpp), with the
//        pad's focus                                 focusDraw (stage/focus.cpp)
//        the message window, or the backlog view     messageWindowDraw (stage/message_window.cpp)
//        the game cursor                             cursorDraw (core/widgets.cpp)
//      (a movie scene draws its movie instead); in the developer build the band of a warning and
//      the stop screen of a failed line over them    lineNoticeDraw, lineStopDraw
//      (app/line_notice.cpp; while the stop screen waits, the script scene's work is only its
//      keys, lineStopKeys); the help (F1)          helpDraw (stage/help.cpp); the notice last
//                                                    noticeDraw (stage/notice.cpp)
//   6. the frame delay slept, the frame presented                      frameTail (here)
//   7. after the present: the save picture, the quick save (F6), the screenshot, the toolbar's
//      looks                                                           frameTail
//
// Drawing a frame a second time draws the same picture and changes nothing.
#include "app/frame_loop.h"

#include <cstring>

#include "app/app_internal.h"
#include "app/input_gate.h"
#include "app/line_notice.h"
#include "app/title_return.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "db/settings.h"
#include "extras/gallery.h"
#include "extras/music_room.h"
#include "menus/config.h"
#include "menus/menus_state.h"
#include "menus/route_select.h"
#include "menus/screenshot.h"
#include "menus/title.h"
#include "platform/platform.h"
#include "saves/save_load.h"
#include "saves/save_state.h"
#include "saves/slot_page.h"
#include "script/flow.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/backlog.h"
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
#include "stage/voice.h"
#include "usa/usa.h"

// Runs the line at lineIndex when nothing waits; the one guarded call of the game. Returns false
// when the line threw (its text kept for the program's handler, see runFrameLoop) or the platform
// ended while it ran, so the loop must leave without drawing.
static bool runScriptLine() {
  const ScriptCursor& cursor = scriptView().cursor;
  if (runFlags().AwaitClick == 1 || runFlags().ChoicePending || runFlags().ScriptStopped ||
      messageView().WindowHidden || currentScene() != Scene::Script) {
    return true;
  }
  if (cursor.lineIndex < 0 || cursor.lineIndex >= kScriptMaxLines) {
    setScriptStopped(true);
    return true;
  }
  if (cursor.lineIndex >= scriptLinesToRun(cursor)) {
    // A script that ends without @@end: it stops after its last line instead of running empty
    // lines up to the buffer's end. The player leaves by the toolbar.
    setScriptStopped(true);
    debugPrint("スクリプトの最後の行まで来たよ。@@endがないから、ここで止まるね\n");
    return true;
  }
  const char* text = scriptLineText(cursor.lineIndex);
  scriptMarkLineRun(cursor.lineIndex);  // shown from now on; whether it was before, it says
  try {
    executeLine(text);
  } catch (...) {
    appState().FailedLine = text;
    appState().ScriptLineFailed = true;
  }
  nextLine();
  return !appState().ScriptLineFailed && !appState().PlatformEnded;
}

// The script scene. Returns false when the loop must leave at once.
static bool scriptScene() {
  cursorUpkeep();
  if (!messageView().WindowHidden && !messageView().CenterText &&
      toolbarHandleMouse(inputState().MouseX, inputState().MouseY, scriptLineBeyondRead()) == 1) {
    setInputLockTime(sysNowMs());
  }
  inputGate();
  readFrameKeys();
  if (display().window_size == kFullScreen1920x1080 || winIsActive() != 0) keyboardShortcuts();
  // The pad's focus over the raised choice panel (shown with the window), then the answer.
  if (choiceView().ChoicePanelActive && !messageView().WindowHidden &&
      currentScene() == Scene::Script) {
    focusStep(choiceFocusRects(), frameKeys());
  }
  if (runFlags().ChoicePending) resolveChoice();
  autoAdvance();
  bgmFadeFrame();
  // A chime hold with no effect behind it ends with the next advance (the chime never loads,
  // so the hold check below would keep it for ever).
  chimeHoldFrame();
  if (runFlags().StageHold) {
    if (sndIsPlaying(scriptView().ChimeSe) == 0) {
      setStageHold(false);
    } else {
      return true;
    }
  }
  return runScriptLine();
}

// Replaces the running game with slot id's save, checked by prepareLoad. True when the script
// scene runs it.
static bool loadPreparedSave(int id) {
  gfxClearScreen();
  fontDrawTextScaled(display().ScreenWidth / 2, display().ScreenHeight / 2,
                     display().ScreenWidth / 1280.0, display().ScreenHeight / 720.0,
                     "Now Loading...", colorOf(255, 255, 255), messageFontPlain(), colorOf(0, 0, 0),
                     0);
  backlogClear();
  seReleaseAll();
  gfxPresent();
  cgClear();
  clearPendingChoice();  // the load replaces the running game: a choice shown before is gone
  if (restoreSave(id) != 0) return false;
  changeScene(Scene::Script);
  return true;
}

// Scene 5: the load screen, then the chosen save restored. The screen chooses only a slot that
// can be loaded (prepareLoad); one that cannot changes nothing and the screen stays.
static void loadScene() {
  changeScene(loadScreenRun());
  const int chosen = saveView().LoadSlotChoice;
  if (chosen != kNoSlotChosen && !loadPrepared(chosen + 1) && prepareLoad(chosen + 1) != 0) {
    changeScene(previousScene());
  } else if (chosen != kNoSlotChosen) {
    loadPreparedSave(chosen + 1);
  }
  releaseSlotPageImages();
  toolbarResetLoadButton();
}

// Scene 14 (F9 in the script scene or at the title): the quick slot's save restored at once;
// when there is none, or it cannot be loaded, a notice says so and the opener goes on.
static void quickLoadScene() {
  settleSlotThumbnail(kQuickSlot);  // what a quick save cut short left is settled first
  if (!dbSlotHoldsSave(kQuickSlot)) {
    noticeShow("No quick save yet.");
    changeScene(previousScene());
  } else if (prepareLoad(kQuickSlot) != 0) {
    changeScene(previousScene());  // prepareLoad's notice says why
  } else if (!loadPreparedSave(kQuickSlot)) {
    changeScene(previousScene());
  }
}

static void movieScene() {
  readFrameKeys();
  int playing = movIsPlaying(scriptView().CurrentMovie);
  int32_t now = sysNowMs();
  if (playing < 0) {
    // No movie behind the scene (a handle that is not a movie, or none): it would never end. It
    // ends as a movie that cannot be opened does: the script stops on an empty stage, and an
    // ending movie's scene goes on to the title.
    debugPrint("うーん、動画ファイルが読み込めないみたいだ\n");
    const Scene after = currentScene() == Scene::EndingMovie ? Scene::Title : Scene::Script;
    movieRelease();
    setScriptStopped(true);
    returnToTitle(TitleSounds::Kept);
    changeScene(after);
    applySpeed(settingsRow().speed);
    return;
  }
  switch (currentScene()) {
    case Scene::EndingMovie:  // back to the title when it ends
      if (playing == 0) {
        changeScene(Scene::Title);  // the way back records the title as the scene left
        movieRelease();
        setScriptStopped(true);
        returnToTitle(TitleSounds::Kept);
      }
      break;
    case Scene::OpeningMovie:  // a click or Enter ends it after 5000 ms
      if (playing != 0) {
        int32_t elapsed = now - latchState().InputLockTime;
        if (elapsed <= 5000) {
          setAwaitClick(1);
        } else if (frameKeys()[kKeyEnter] == 1 || (inMouseButtons() & kMouseLeft) != 0) {
          debugPrint("TIME OUT......%d\n\n", elapsed);
          changeScene(Scene::Script);
          movieRelease();
          setInputLockTime(now);
          releaseInputLock();
        }
      } else {
        changeScene(Scene::Script);
        movieRelease();
      }
      break;
    case Scene::Movie:  // without skip
      if (playing == 0) {
        changeScene(Scene::Script);
        movieRelease();
        if (mouseOutsideTopLeftZone() && !runFlags().StageHold) setAwaitClick(0);
        takeInputLock(now);
      }
      break;
    default:
      break;
  }
  // The frame tail paces movies at 10 ms a frame; whatever follows a movie gets the speed
  // setting's delay back.
  if (!isMovieScene(currentScene())) applySpeed(settingsRow().speed);
}

// The work of the current scene. Returns false when the loop must leave at once.
static bool sceneWork() {
  switch (currentScene()) {
    case Scene::Title: {
      holdInputLock();
      // What the game played before the title released is given back before the title's own
      // pictures are read.
      sysReleaseFreeMemory();
      changeScene(titleScene());
      if (currentScene() == Scene::Quit) return false;  // the title's exit ended the program
      titleReleaseImages();
      gfxSetBlend(kBlendNone, 0);
      gfxSetBrightness(255, 255, 255);
      return true;
    }
    case Scene::Script: {
      if (helpShown()) {
        // The help over the stage takes the input; the stage goes on moving beneath it.
        readFrameKeys();
        helpStep(frameKeys());
        return true;
      }
#ifdef LANTERNFALL_DEV_BUILD
      // The stop screen of a failed line holds the script until the writer answers it.
      if (lineStopActive()) {
        readFrameKeys();
        lineStopKeys();
        return true;
      }
      // A warning of this frame's line (or choice) stops the script on the stop screen; any
      // other warning (a reload, a database step) shows on the band.
      const int warnings = warnCount();
      const bool goOn = scriptScene();
      if (warnCount() != warnings) lineNoticeTake(currentScene() == Scene::Script);
      return goOn;
#else
      return scriptScene();
#endif
    }
    case Scene::Backlog:
      cursorUpkeep();
      readFrameKeys();
      backlogSliderInput();
      backlogInput();
      return true;
    case Scene::RouteSelect:
      routeSelectScene();
      return true;
    case Scene::Save:
      saveScreenRun();
      toolbarResetSaveButton();
      dropSaveScreenPicture();
      releaseSlotPageImages();
      return true;
    case Scene::Load:
      loadScene();
      return true;
    case Scene::Config:
      changeScene(configScene());
      configReleaseImages();
      return true;
    case Scene::Gallery:
      changeScene(cgGalleryRun());
      return true;
    case Scene::MusicRoom:
      changeScene(musicRoomRun());
      return true;
    case Scene::QuickLoad:
      quickLoadScene();
      return true;
    case Scene::BackToTitle:
      changeScene(Scene::Title);
      return true;
    case Scene::EndingMovie:
    case Scene::OpeningMovie:
    case Scene::Movie:
      movieScene();
      return true;
    default:
      return true;
  }
}

void stepStageLayers() {
  stageStepViews();
  attackStep();
  effectsStep();
  usaStep();
  cgStep();
}

void drawStageLayers() {
  stageDrawViews();
  attackDraw();
  effectsDraw();
  usaDraw();  // the overlay over the effects
  cgDraw();
}

// Step 4 of a frame: what moves, reveals and releases holds, in order. A movie scene paces at
// 10 ms a frame.
static void stepFrame() {
  const Scene scene = currentScene();
  if (isMovieScene(scene)) {
    setFrameDelayMs(10);
  } else {
    stepStageLayers();
    // One more character of the message and, once it is whole, TextComplete (which auto-advance
    // and the chime hold read the next frame); while skipping the message shows whole and
    // AwaitClick is released, so the next line runs.
    messageWindowStep(scriptLineBeyondRead());
    if (scene == Scene::Script) voiceStep();  // what newly shows is read aloud
  }
#ifdef LANTERNFALL_DEV_BUILD
  if (scene != Scene::Save) lineNoticeStep();
#endif
}

void drawFrame() {
  const Scene scene = currentScene();
  const int fullW = static_cast<int>(1920 * display().ScaleX);
  const int fullH = static_cast<int>(1080 * display().ScaleY);
  if (isMovieScene(scene)) {
    gfxDrawImageStretched(0, 0, fullW, fullH, scriptView().CurrentMovie, 0);
  } else {
    if (menusView().ScreenshotPending || scene == Scene::Save) gfxFillBox(0, 0, fullW, fullH, 1);
    drawStageLayers();
    // The panel is part of the script scene's picture (the save's picture of it included), shown
    // with the window: not over the backlog, and hidden with the window by a right click.
    if ((scene == Scene::Script || scene == Scene::Save) && !messageView().WindowHidden) {
      choiceDraw();
      if (scene == Scene::Script && choiceView().ChoicePanelActive) focusDraw();
    }
    messageWindowDraw();
    const InputState& in = inputView();
    if (in.GameCursorShown && settingsRow().mouse_design && !in.SystemCursorShown &&
        scene != Scene::Save && !in.QuickSavePending) {
      cursorDraw(in.MouseX, in.MouseY);
    }
  }
#ifdef LANTERNFALL_DEV_BUILD
  if (scene != Scene::Save) {  // over everything, but not in a save's picture
    lineNoticeDraw();
    if (scene == Scene::Script) lineStopDraw();
  }
#endif
  // The picture of a save shows the game, not the help or the notice over it.
  if (scene != Scene::Save && !inputView().QuickSavePending) {
    helpDraw();
    noticeDraw();
  }
}

static void frameTail() {
  stepFrame();
  drawFrame();
  sysWait(runFlags().FrameDelayMs);
  gfxPresent();
  if (currentScene() == Scene::Save) takeSaveScreenPicture();
  if (inputView().QuickSavePending) {
    inputState().QuickSavePending = false;
    if (currentScene() == Scene::Script) quickSave();
  }
  screenshotAfterPresent();
  toolbarEndFrame();
}

bool runOneFrame() {
  if (appState().PlatformEnded || appState().ScriptLineFailed) return false;
  if (sysProcessMessages() != 0 || frameKeys()[kKeyEscape] == 1 || currentScene() == Scene::Quit ||
      frameLimitReached()) {
    return false;
  }
  gfxClearScreen();
  // A modal scene may have ended the program itself (askForProgramEnd): nothing more is drawn.
  if (!sceneWork() || appState().PlatformEnded) return false;
  frameTail();
  return true;
}
