// The input gate of the script scene (advance, hide, backlog, skip, auto, outline), the keyboard
// shortcuts, the game-drawn cursor and the backlog scene's input. Every accepted input takes the
// input latch, released only once the buttons and Enter have been up for more than 100 ms.
#include "app/input_gate.h"

#include <cstring>

#include "app/game_state.h"
#include "app/title_return.h"
#include "menus/screenshot.h"
#include "persist/save_load.h"
#include "platform/platform.h"
#include "script/loader.h"
#include "script/text_commands.h"
#include "stage/backlog.h"
#include "stage/graph.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "text/sjis.h"

static constexpr int kLockReleaseMs = 100;   // buttons up this long release the latch
static constexpr int kAdvanceGuardMs = 200;  // an advance needs this long since the last input
static constexpr int kAutoAdvanceMs = 2000;  // auto mode waits this long after the text completes
static constexpr int kCursorIdleMs = 5000;   // the game cursor hides after this long unmoved

// The key went down in the frame whose keys the gate reads (Keys holds the frame before's, the
// gate running before the refill): a held key counts once.
static bool keyPressed(int code) {
  const AppState& a = game().app;
  return a.Keys[code] == 1 && a.PrevKeys[code] != 1;
}

// Full screen, or the window is the foreground window.
static bool inputActive() {
  return game().shared.window_size == kFullScreen1920x1080 || winIsActive() != 0;
}

static void showSkip(bool on) { toolbarShowLook(kToolbarSkip, on ? kLookOn : kLookOff); }

static void showAuto(bool on) { toolbarShowLook(kToolbarAuto, on ? kLookOn : kLookOff); }

void applySpeed(int speed) {
  GameState& g = game();
  SharedState& sh = g.shared;
  if (speed == 1 || speed == 2) {
    sh.FrameDelayMs = 5;
  } else if (speed == 3) {
    sh.FrameDelayMs = 15;
  } else if (speed == 4) {
    sh.FrameDelayMs = 30;
  }
  sh.BgmFadeStep = bgmFadeStepRule(g.settings.BgmVolume / (150.0 / sh.FrameDelayMs));
}

// ---------------------------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------------------------

void cursorUpkeep() {
  GameState& g = game();
  InputState& in = g.input;
  bool windowed = !g.shared.FullScreen;
  inMousePos(&in.MouseX, &in.MouseY);
  if (windowed && g.settings.mouse_design) {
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
    if (in.GameCursorShown && g.settings.mouse_auto &&
        now - in.MouseIdleSince >= kCursorIdleMs + 1) {
      in.GameCursorShown = false;
      winShowCursor(0);
      if (windowed) debugPrint("マウスを消したよ\n");
    }
    return;
  }
  if (!in.GameCursorShown && !g.settings.mouse_design) {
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
  GameState& g = game();
  SharedState& sh = g.shared;
  if (sh.InputLockKept) {
    if (sysNowMs() - sh.InputLockKeptUntil < 0) {
      g.input.Wheel = inWheel(1);  // a wheel turned meanwhile is dropped, as a held button is
      return;
    }
    sh.InputLockKept = false;
    setInputLockTime(sysNowMs());
  }
  int buttons = inMouseButtons();
  bool held = (buttons & heldButtons) != 0 || inKeyDown(kKeyEnter) != 0;
  if (held) {
    g.input.Wheel = inWheel(1);
    if (g.input.Wheel >= 0) {
      setInputLockTime(sysNowMs());
      return;
    }
  }
  int32_t now = sysNowMs();
  if (inputActive() && now - sh.InputLockTime > kLockReleaseMs) {
    releaseInputLock();
    debugPrint("ロックを解除したよ\n");
    setInputLockTime(now);
  }
}

void inputLockRelease() { releaseLatch(kMouseLeft | kMouseRight); }

// Left button, Enter or the wheel towards the player: show the window, complete the text or
// advance.
static void advanceInput() {
  GameState& g = game();
  SharedState& sh = g.shared;
  MessageState& m = g.msg;
  if (m.WindowHidden) {
    messageSetHidden(false);
    takeInputLock();
    return;
  }
  int32_t now = sysNowMs();
  if (now - sh.InputLockTime <= kAdvanceGuardMs || !mouseOutsideTopLeftZone()) return;
  if (sh.SkipMode) {
    sh.SkipMode = false;
    showSkip(false);
  }
  if (m.TextComplete) {
    if (sh.AwaitClick == 1) {
      if (!sh.StageHold) sh.AwaitClick = 0;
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
  GameState& g = game();
  SharedState& sh = g.shared;
  MessageState& m = g.msg;
  bool ctrl = inKeyDown(kKeyLCtrl) != 0 || inKeyDown(kKeyRCtrl) != 0;
  if (ctrl && !m.WindowHidden) {
    sh.SkipMode = true;
    messageSetKeySkip(true);
    messageDropRuby();
    showSkip(true);
    sh.FrameDelayMs = 5;
    sh.BgmFadeStep = bgmFadeStepRule((g.settings.BgmVolume / 150.0) * (g.settings.main_vol * 0.1));
  } else if (!ctrl && !m.WindowHidden && m.KeySkip) {
    sh.SkipMode = false;
    messageSetKeySkip(false);
    applySpeed(g.settings.speed);
    showSkip(false);
  } else if (keyPressed(kKeyA)) {
    sh.AutoMode = !sh.AutoMode;
    takeInputLock();
    showAuto(sh.AutoMode);
  }
}

void inputGate() {
  GameState& g = game();
  SharedState& sh = g.shared;
  MessageState& m = g.msg;
  if (sh.InputLock) {
    inputLockRelease();
    return;
  }
  g.input.Wheel = inWheel(1);
  if (!inputActive()) return;
  int buttons = inMouseButtons();
  bool left = (buttons & kMouseLeft) != 0;
  bool enter = inKeyDown(kKeyEnter) != 0;
  if (left || enter || g.input.Wheel < 0) {
    advanceInput();
  } else if (keyPressed(kKeyE)) {
    messageToggleOutline();
    takeInputLock();
  } else if (g.input.Wheel > 0) {
    openBacklog();
  } else {
    skipAndAuto();
  }
  if ((buttons & kMouseRight) != 0 && !sh.InputLock) {
    if (sh.SkipMode) {
      sh.SkipMode = false;
      showSkip(false);
      applySpeed(g.settings.speed);
    }
    messageSetHidden(!m.WindowHidden);
    takeInputLock();
  }
}

void autoAdvance() {
  GameState& g = game();
  SharedState& sh = g.shared;
  MessageState& m = g.msg;
  if (m.TextComplete && sh.AutoMode && sysNowMs() - m.TextCompleteTime > kAutoAdvanceMs) {
    if (mouseOutsideTopLeftZone() && !sh.StageHold) sh.AwaitClick = 0;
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
  GameState& g = game();
  const uint8_t* keys = g.app.Keys;
  InputState& in = g.input;
  SettingsState& s = g.settings;
  int32_t now = sysNowMs();
  if (keys[kKeyF5] == 1 && g.app.PrevKeys[kKeyF5] != 1) {  // once per press
    reloadScript(g.script.cursor);
    return true;
  }
  if (keys[kKeyM] == 1 && now - in.LastPathPrintMs > 200) {
    debugPrint("%s\n", g.script.cursor.path);
    in.LastPathPrintMs = now;
    return true;
  }
  if (keys[kKeyAt] == 1 && !g.shared.ScriptStopped) {
    debugPrint("savingnow...今のファイルパスは%s\n", g.script.cursor.path);
    debugPrint("スタート画面に戻ってみようか\n");
    g.shared.ScriptStopped = true;
    writeSave(0);  // the resume memo: line, script and speaker of the quick return
    debugPrint("nowScript is %s %s\n", g.script.cursor.path, g.script.cursor.name);
    returnToTitle(TitleSounds::Released);
    gfxSetBlend(kBlendNone, 255);
    return true;
  }
  bool down = keys[kKeyDown] == 1, up = keys[kKeyUp] == 1;
  if ((down || up) && now - in.LastVolumeKeyMs > 300) {
    if (down && s.dgm_vol <= 0) {
      debugPrint("ごめんね、BGM音量はこれより下げられないかな・・・\n");
    } else if (!down && s.dgm_vol >= 10) {
      debugPrint("ごめんね、BGM音量はこれより上げられないや・・・\n");
    } else {
      s.dgm_vol += down ? -1 : 1;
      setBgmLevel(s.dgm_vol);
      in.LastVolumeKeyMs = now;
    }
    return true;
  }
  bool left = keys[kKeyLeft] == 1, right = keys[kKeyRight] == 1;
  if ((left || right) && now - in.LastVolumeKeyMs > 300) {
    if (left && s.se_vol <= 0) {
      debugPrint("ごめんね、SE音量はこれより下げられないかな・・・\n");
    } else if (!left && s.se_vol >= 10) {
      debugPrint("ごめんね、SE音量はこれより上げられないかな・・・\n");
    } else {
      s.se_vol += left ? -1 : 1;
      setSeLevel(s.se_vol);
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
  screenshotKeyRule();
}

// ---------------------------------------------------------------------------------------------
// Backlog
// ---------------------------------------------------------------------------------------------

void openBacklog() {
  GameState& g = game();
  debugPrint("驚かせてごめんね。ログテストとして文字色を変えたよ\n");
  const bool center = g.msg.CenterText;
  const bool black = g.msg.BlackText;
  g.shared.SkipMode = false;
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
  GameState& g = game();
  const BacklogState& b = g.backlog;
  SharedState& sh = g.shared;
  if (b.BacklogNewest != kBacklogNone) {
    const BacklogEntry& e = b.entries[b.BacklogNewest];
    messageSetText(e.name, e.lines[0], e.lines[1], e.lines[2]);
    setCurrentName(e.name);
  }
  backlogLeave(path == kReturnWheel);
  // The message shown again waits for a click; while a choice waits instead, the next click is
  // the answer's, so it must not go to the message first.
  if (!sh.ChoicePending) sh.AwaitClick = 1;
  takeInputLock();
  changeScene(Scene::Script);
  toolbarLoadImages();
  messageSetCentered(b.SavedCenterText);
  messageSetBlackText(b.SavedBlackText);
  if (g.msg.BlackText) debugPrint("黒文字化の症状が出てるね\n");
  if (path == kReturnRightClick || path == kReturnClose) messageRevealPastTheEnd();
  if (path == kReturnClose || path == kReturnWheel) backlogReleaseCloseImages();
}

void backlogInput() {
  GameState& g = game();
  const BacklogState& b = g.backlog;
  SharedState& sh = g.shared;
  backlogShowClose(false);
  if (b.BacklogSlider.moved) {
    // Position 1 (the bottom band) is the newest view, scroll 0, as the wheel counts it.
    backlogScrollToSlider();
  } else if (sh.InputLock) {
    releaseLatch(kMouseLeft);
  }
  int buttons = inMouseButtons();
  if ((buttons & kMouseRight) != 0) {
    backlogReturn(kReturnRightClick);
    return;
  }
  int mx = g.input.MouseX, my = g.input.MouseY;
  int x1 = static_cast<int>(1586 * sh.ScaleX), y1 = static_cast<int>(539 * sh.ScaleY);
  int x2 = x1 + static_cast<int>(160 * sh.ScaleX), y2 = y1 + static_cast<int>(52 * sh.ScaleY);
  g.input.Wheel = inWheel(1);
  if (x1 <= mx && mx <= x2 && y1 <= my && my <= y2) {
    backlogShowClose(true);
    if (!sh.InputLock && (g.app.Keys[kKeyEnter] == 1 || (buttons & kMouseLeft) != 0)) {
      backlogReturn(kReturnClose);
    }
    return;
  }
  if (g.input.Wheel < 0) {
    if (b.BacklogScroll == 0) {
      debugPrint("logModeを終わりにするね\n");
      backlogReturn(kReturnWheel);
      return;
    }
    if (b.BacklogScroll > 0) backlogScrollBy(-1);
  } else if (g.input.Wheel > 0 && !b.BacklogAtEnd) {
    backlogScrollBy(1);
  }
}
