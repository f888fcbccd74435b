// The input gate of the script scene (advance, hide, backlog, skip, auto, outline), the keyboard
// shortcuts, the game-drawn cursor and the backlog scene's input. Every accepted input takes the
// input latch, released only once the buttons and Enter have been up for more than 100 ms.
#include "app/input_gate.h"

#include <cstring>

#include "app/app_internal.h"
#include "app/title_return.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/settings.h"
#include "menus/screenshot.h"
#include "platform/platform.h"
#include "saves/save_load.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "script/text_commands.h"
#include "stage/backlog.h"
#include "stage/backlog_state.h"
#include "stage/help.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "stage/voice.h"

static InputState gInput;

InputState& inputState() { return gInput; }
const InputState& inputView() { return gInput; }
void inputStateReset() { gInput = InputState{}; }

static constexpr int kLockReleaseMs = 100;   // buttons up this long release the latch
static constexpr int kAdvanceGuardMs = 200;  // an advance needs this long since the last input
static constexpr int kAutoAdvanceMs = 2000;  // auto mode waits this long after the text completes
static constexpr int kCursorIdleMs = 5000;   // the game cursor hides after this long unmoved

// The key went down in the frame whose keys the gate reads (Keys holds the frame before's, the
// gate running before the refill): a held key counts once.
static bool keyPressed(int code) { return frameKeys()[code] == 1 && prevFrameKeys()[code] != 1; }

// Full screen, or the window is the foreground window.
static bool inputActive() {
  return display().window_size == kFullScreen1920x1080 || winIsActive() != 0;
}

static void showSkip(bool on) { toolbarShowLook(kToolbarSkip, on ? kLookOn : kLookOff); }

static void showAuto(bool on) { toolbarShowLook(kToolbarAuto, on ? kLookOn : kLookOff); }

void applySpeed(int speed) {
  if (speed == 1 || speed == 2) {
    setFrameDelayMs(5);
  } else if (speed == 3) {
    setFrameDelayMs(15);
  } else if (speed == 4) {
    setFrameDelayMs(30);
  }
  setBgmFadeStep(bgmFadeStepRule(bgmVolume() / (150.0 / runFlags().FrameDelayMs)));
}

// ---------------------------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------------------------

void cursorUpkeep() {
  const SettingsRow& s = settingsRow();
  InputState& in = inputState();
  bool windowed = !display().FullScreen;
  inMousePos(&in.MouseX, &in.MouseY);
  if (windowed && s.mouse_design) {
    if (in.MouseY < 0 && !in.SystemCursorShown) {
      in.SystemCursorShown = true;
      winShowCursor(1);
    } else if (in.MouseY >= 0 && in.SystemCursorShown) {
      in.SystemCursorShown = false;
      winShowCursor(0);
      in.GameCursorShown = true;
    }
  }
  int32_t now = sysNowMs();
  if (in.MouseX == in.CursorLastX && in.MouseY == in.CursorLastY) {
    if (in.GameCursorShown && s.mouse_auto && now - in.MouseIdleSince >= kCursorIdleMs + 1) {
      in.GameCursorShown = false;
      winShowCursor(0);
      if (windowed) debugPrint("マウスを消したよ\n");
    }
    return;
  }
  if (!in.GameCursorShown && !s.mouse_design) {
    winShowCursor(1);
    if (windowed) debugPrint("マウスを表示し直したよ\n");
  }
  in.CursorLastX = in.MouseX;
  in.CursorLastY = in.MouseY;
  in.GameCursorShown = true;
  in.MouseIdleSince = now;
}

// ---------------------------------------------------------------------------------------------
// Input gate
// ---------------------------------------------------------------------------------------------

// The latch's release rule. heldButtons are the mouse buttons that keep the latch while down
// (the script scene counts both; the backlog only the left one, its right button leaves at once).
static void releaseLatch(int heldButtons) {
  if (latchState().InputLockKept) {
    if (sysNowMs() - latchState().InputLockKeptUntil < 0) {
      inputState().Wheel = inWheel(1);  // a wheel turned meanwhile is dropped, as a held button is
      return;
    }
    endInputLockKeep();
    setInputLockTime(sysNowMs());
  }
  int buttons = inMouseButtons();
  bool held = (buttons & heldButtons) != 0 || inKeyDown(kKeyEnter) != 0;
  if (held) {
    inputState().Wheel = inWheel(1);
    if (inputState().Wheel >= 0) {
      setInputLockTime(sysNowMs());
      return;
    }
  }
  int32_t now = sysNowMs();
  if (inputActive() && now - latchState().InputLockTime > kLockReleaseMs) {
    releaseInputLock();
    debugPrint("ロックを解除したよ\n");
    setInputLockTime(now);
  }
}

void inputLockRelease() { releaseLatch(kMouseLeft | kMouseRight); }

// Left button, Enter or the wheel towards the player: show the window, complete the text or
// advance.
static void advanceInput() {
  const MessageState& m = messageView();
  if (m.WindowHidden) {
    messageSetHidden(false);
    takeInputLock();
    return;
  }
  int32_t now = sysNowMs();
  if (now - latchState().InputLockTime <= kAdvanceGuardMs || !mouseOutsideTopLeftZone()) return;
  if (runFlags().SkipMode) {
    setSkipMode(false);
    showSkip(false);
  }
  if (m.TextComplete) {
    if (runFlags().AwaitClick == 1) {
      if (!runFlags().StageHold) setAwaitClick(0);
      messageClearComplete();
      messageDropRuby();
      takeInputLock();
    } else {
      setInputLockTime(now);
    }
  } else {
    messageRevealAll();
    takeInputLock();
  }
}

// Ctrl skip while held, its end, and key A for auto.
static void skipAndAuto() {
  const MessageState& m = messageView();
  bool ctrl = inKeyDown(kKeyLCtrl) != 0 || inKeyDown(kKeyRCtrl) != 0;
  if (ctrl && !m.WindowHidden) {
    setSkipMode(true);
    messageSetKeySkip(true);
    messageDropRuby();
    showSkip(true);
    setFrameDelayMs(5);
    setBgmFadeStep(bgmFadeStepRule((bgmVolume() / 150.0) * (settingsRow().main_vol * 0.1)));
  } else if (!ctrl && !m.WindowHidden && m.KeySkip) {
    setSkipMode(false);
    messageSetKeySkip(false);
    applySpeed(settingsRow().speed);
    showSkip(false);
  } else if (keyPressed(kKeyA)) {
    setAutoMode(!runFlags().AutoMode);
    takeInputLock();
    showAuto(runFlags().AutoMode);
  }
}

void inputGate() {
  const MessageState& m = messageView();
  if (latchState().InputLock) {
    inputLockRelease();
    return;
  }
  inputState().Wheel = inWheel(1);
  if (!inputActive()) return;
  int buttons = inMouseButtons();
  bool left = (buttons & kMouseLeft) != 0;
  bool enter = inKeyDown(kKeyEnter) != 0;
  if (left || enter || inputState().Wheel < 0) {
    advanceInput();
  } else if (keyPressed(kKeyE)) {
    messageToggleOutline();
    takeInputLock();
  } else if (inputState().Wheel > 0) {
    openBacklog();
  } else {
    skipAndAuto();
  }
  if ((buttons & kMouseRight) != 0 && !latchState().InputLock) {
    if (runFlags().SkipMode) {
      setSkipMode(false);
      showSkip(false);
      applySpeed(settingsRow().speed);
    }
    messageSetHidden(!m.WindowHidden);
    takeInputLock();
  }
}

void autoAdvance() {
  const MessageState& m = messageView();
  if (m.TextComplete && runFlags().AutoMode && sysNowMs() - m.TextCompleteTime > kAutoAdvanceMs) {
    if (mouseOutsideTopLeftZone() && !runFlags().StageHold) setAwaitClick(0);
    messageClearComplete();
    messageDropRuby();
  }
}

// ---------------------------------------------------------------------------------------------
// Keyboard shortcuts
// ---------------------------------------------------------------------------------------------

#ifdef LANTERNFALL_DEV_BUILD
// Developer keys: F5 reads the running script again, M prints its path, "@" returns to the title
// at once, the arrows change the volume levels.
// Returns true when one of them applied this frame.
static bool developerKeys() {
  const uint8_t* keys = frameKeys();
  InputState& in = inputState();
  int32_t now = sysNowMs();
  if (keys[kKeyF5] == 1 && prevFrameKeys()[kKeyF5] != 1) {  // once per press
    reloadScript();
    return true;
  }
  if (keys[kKeyM] == 1 && now - in.LastPathPrintMs > 200) {
    debugPrint("%s\n", scriptView().cursor.path);
    in.LastPathPrintMs = now;
    return true;
  }
  if (keys[kKeyAt] == 1 && !runFlags().ScriptStopped) {
    debugPrint("savingnow...今のファイルパスは%s\n", scriptView().cursor.path);
    debugPrint("スタート画面に戻ってみようか\n");
    setScriptStopped(true);
    writeSave(0);  // the resume memo: line, script and speaker of the quick return
    debugPrint("nowScript is %s %s\n", scriptView().cursor.path, scriptView().cursor.name);
    returnToTitle(TitleSounds::Released);
    gfxSetBlend(kBlendNone, 255);
    return true;
  }
  bool down = keys[kKeyDown] == 1, up = keys[kKeyUp] == 1;
  if ((down || up) && now - in.LastVolumeKeyMs > 300) {
    if (down && settingsRow().dgm_vol <= 0) {
      debugPrint("ごめんね、BGM音量はこれより下げられないかな・・・\n");
    } else if (!down && settingsRow().dgm_vol >= 10) {
      debugPrint("ごめんね、BGM音量はこれより上げられないや・・・\n");
    } else {
      settingsSetMusicLevel(settingsRow().dgm_vol + (down ? -1 : 1));
      setBgmLevel(settingsRow().dgm_vol);
      in.LastVolumeKeyMs = now;
    }
    return true;
  }
  bool left = keys[kKeyLeft] == 1, right = keys[kKeyRight] == 1;
  if ((left || right) && now - in.LastVolumeKeyMs > 300) {
    if (left && settingsRow().se_vol <= 0) {
      debugPrint("ごめんね、SE音量はこれより下げられないかな・・・\n");
    } else if (!left && settingsRow().se_vol >= 10) {
      debugPrint("ごめんね、SE音量はこれより上げられないかな・・・\n");
    } else {
      settingsSetEffectLevel(settingsRow().se_vol + (left ? -1 : 1));
      setSeLevel(settingsRow().se_vol);
      in.LastVolumeKeyMs = now;
    }
    return true;
  }
  return false;
}
#endif

void keyboardShortcuts() {
  if (!inputActive()) return;
#ifdef LANTERNFALL_DEV_BUILD
  if (developerKeys()) return;
#endif
  if (keyPressed(kKeyF1)) {
    helpOpen();
    return;
  }
  if (keyPressed(kKeyF6)) {
    inputState().QuickSavePending = true;  // written once this frame is presented
    return;
  }
  if (keyPressed(kKeyF9)) {
    openScene(Scene::QuickLoad);
    return;
  }
  if (keyPressed(kKeyV)) {
    voiceToggle();
    return;
  }
  // The pad's Y and Start: the backlog, as the wheel turned away opens it, and the configuration,
  // as the toolbar's Config button opens it.
  if (keyPressed(kKeyPadY)) {
    openBacklog();
    return;
  }
  if (keyPressed(kKeyPadStart)) {
    openScene(Scene::Config);
    return;
  }
  screenshotKeyRule();
}

// ---------------------------------------------------------------------------------------------
// Backlog
// ---------------------------------------------------------------------------------------------

void openBacklog() {
  debugPrint("驚かせてごめんね。ログテストとして文字色を変えたよ\n");
  const bool center = messageView().CenterText;
  const bool black = messageView().BlackText;
  setSkipMode(false);
  showSkip(false);
  backlogOpen(center, black);
  if (backlogEmpty()) {
    debugPrint("logが空みたいだ\n");
    return;
  }
  backlogEnterView();
}

enum BacklogReturn { kReturnRightClick = 1, kReturnClose = 2, kReturnWheel = 3 };

// Back from the backlog to the script scene, the newest message shown again.
static void backlogReturn(int path) {
  const BacklogState& b = backlogView();
  if (b.BacklogNewest != kBacklogNone) {
    const BacklogEntry& e = b.entries[b.BacklogNewest];
    messageSetText(e.name, e.lines[0], e.lines[1], e.lines[2]);
    setCurrentName(e.name);
  }
  backlogLeave(path == kReturnWheel);
  // The message shown again waits for a click; while a choice waits instead, the next click is
  // the answer's, so it must not go to the message first.
  if (!runFlags().ChoicePending) setAwaitClick(1);
  takeInputLock();
  changeScene(Scene::Script);
  toolbarLoadImages();
  messageSetCentered(b.SavedCenterText);
  messageSetBlackText(b.SavedBlackText);
  if (messageView().BlackText) debugPrint("黒文字化の症状が出てるね\n");
  if (path == kReturnRightClick || path == kReturnClose) messageRevealPastTheEnd();
  if (path == kReturnClose || path == kReturnWheel) backlogReleaseCloseImages();
}

void backlogInput() {
  const BacklogState& b = backlogView();
  backlogShowClose(false);
  if (b.BacklogSlider.moved) {
    // Position 1 (the bottom band) is the newest view, scroll 0, as the wheel counts it.
    backlogScrollToSlider();
  } else if (latchState().InputLock) {
    releaseLatch(kMouseLeft);
  }
  int buttons = inMouseButtons();
  if ((buttons & kMouseRight) != 0) {
    backlogReturn(kReturnRightClick);
    return;
  }
  int mx = inputState().MouseX, my = inputState().MouseY;
  int x1 = static_cast<int>(1586 * display().ScaleX), y1 = static_cast<int>(539 * display().ScaleY);
  int x2 = x1 + static_cast<int>(160 * display().ScaleX),
      y2 = y1 + static_cast<int>(52 * display().ScaleY);
  inputState().Wheel = inWheel(1);
  if (x1 <= mx && mx <= x2 && y1 <= my && my <= y2) {
    backlogShowClose(true);
    if (!latchState().InputLock && (frameKeys()[kKeyEnter] == 1 || (buttons & kMouseLeft) != 0)) {
      backlogReturn(kReturnClose);
    }
    return;
  }
  if (inputState().Wheel < 0) {
    if (b.BacklogScroll == 0) {
      debugPrint("logModeを終わりにするね\n");
      backlogReturn(kReturnWheel);
      return;
    }
    if (b.BacklogScroll > 0) backlogScrollBy(-1);
  } else if (inputState().Wheel > 0 && !b.BacklogAtEnd) {
    backlogScrollBy(1);
  }
}
