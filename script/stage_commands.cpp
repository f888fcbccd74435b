// Handlers of the staging commands: characters, backgrounds, background effects, screen effects,
// sound and the window variant. Each runs in one call; the stage runs the animations per frame.
// Slot and image numbers outside 1..20, ring positions outside 0..9 and window views outside 1..4
// are ignored with a diagnostic line.
#include "script/stage_commands.h"

#include <cstdlib>
#include <cstring>

#include "core/run_flags.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/script_internal.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"

namespace {

int fieldInt(int i) { return scriptFieldInt(i); }

// Reads the first byte without a null test, so scriptField must return a string for every index
// used here. A field that is present but empty counts as not given.
bool fieldGiven(int i) { return scriptField(i)[0] != '\0'; }

bool fieldIs(int i, const char* text) { return std::strcmp(scriptField(i), text) == 0; }

// The last non-empty field (fields are contiguous after the split).
const char* lastField() {
  // Field 0 is the command's own name, so with three fields the last one is field 2, and a command
  // without arguments gives its name.
  int n = scriptFieldCount();
  return n > 0 ? scriptField(n - 1) : "";
}

// Prints the out-of-range line and returns false for a value outside lo..hi.
bool inRange(ScriptCursor& c, int value, int lo, int hi) {
  // Both bounds are allowed. On false the handlers return at once, so the test has to come before
  // their first change to the stage.
  if (value >= lo && value <= hi) return true;
  debugPrint("%d行目 %s: %d は範囲外だから無視するね\n", c.lineIndex + 1, scriptField(0), value);
  warnPrint("%s: %d is outside %d to %d; the line is ignored", scriptField(0), value, lo, hi);
  return false;
}

// Holds have an end: a timed effect or wait that holds the script lasts at most ten minutes.
constexpr int kHoldMaxMs = 10 * 60 * 1000;

// The slot is used as an index without a test; callers pass it through inRange first. The result
// refers to the live view, not a copy.
const GraphView& view(int slot) { return stageView().GraphViews[slot]; }

bool occupied(int slot) { return stageSlotOccupied(slot); }

}  // namespace

int pinnedField(ScriptCursor& c, int i, int lo, int hi) {
  const int v = fieldInt(i);
  if (v >= lo && v <= hi) return v;
  // Unlike inRange, the command goes on with the nearer bound: for 0..9, a 12 gives 9 and a -3
  // gives 0.
  const int used = v < lo ? lo : hi;
  debugPrint("%d行目 %s: %d は範囲外だから%dにするね\n", c.lineIndex + 1, scriptField(0), v, used);
  warnPrint("%s: %d is outside %d to %d; %d is used", scriptField(0), v, lo, hi, used);
  return used;
}

int positionField(ScriptCursor& c, int i) {
  return pinnedField(c, i, -kStagePositionLimit, kStagePositionLimit);
}

// ---------------------------------------------------------------------------------------------
// Characters and pictures
// ---------------------------------------------------------------------------------------------

int cmdChara(ScriptCursor& c) {
  int id = fieldInt(3), slot = fieldInt(4);
  const char* file = scriptField(5);
  // Both numbers are tested before music, registry or slots are touched, so a refused line changes
  // nothing. The id is tested first, and two bad numbers print a single warning.
  if (!inRange(c, id, 1, 20) || !inRange(c, slot, 1, 20)) return 0;
  int x = positionField(c, 1), y = positionField(c, 2);
  if (std::strcmp(file, "bstop") == 0) bgmRelease();
  debugPrint("立ち絵: %s を座標(%d,%d)に表示するよ\n", file, x, y);
  // The file is registered under id first, because the show call names the picture by id alone.
  stageRegisterImage(id, file);
  stageShowImage(id, slot, x, y, 1);
  stageCountCharacters(1);
  return 0;
}

int cmdCharaload(ScriptCursor& c) {
  // The field order differs from cmdChara: id and slot come first, then x and y. No file is
  // registered here, so id must already have a picture, for example from an earlier @@chara.
  int id = fieldInt(1), slot = fieldInt(2);
  if (!inRange(c, id, 1, 20) || !inRange(c, slot, 1, 20)) return 0;
  stageShowImage(id, slot, positionField(c, 3), positionField(c, 4), 1);
  stageCountCharacters(1);
  return 0;
}

int cmdChangeface(ScriptCursor& c) {
  const StageState& s = stageView();
  int slot = fieldInt(1), newId = fieldInt(2);
  const char* file = scriptField(3);
  if (!inRange(c, slot, 1, 20) || !inRange(c, newId, 1, 20)) return 0;
  debugPrint("表情変化をしてみようか\n");
  int x = 0, y = 0;
  // Slots 1 and 2 neither lend their position nor fade. For those, and for an empty slot, the new
  // face is shown at 0,0.
  if (slot >= 3 && occupied(slot)) {
    // The position is taken before the old picture is told to fade out and release, so the new
    // face stands exactly where the old one did.
    x = view(slot).x;
    y = view(slot).y;
    debugPrint("表情変化前に指定したグラフィック%dが見つかったよ\n", slot);
    stageSetSlotMode(slot, kViewFadeOutRelease);
  }
  int found = 0;
  // Searches by file name from entry 3 and takes the first match. A file registered only as entry
  // 1 or 2 is not found and gets registered again under newId.
  for (int i = 3; i <= 20; ++i) {
    if (s.GraphNodes[i].nodeId != 0 && std::strcmp(s.GraphNodes[i].graphName, file) == 0) {
      found = i;
      break;
    }
  }
  if (found != 0) {
    debugPrint("既に登録済みの画像みたいだね\n");
    debugPrint("登録済みの画像だったみたいだね\n");
    // Reuses the registered picture: with the file under entry 5 and newId 8, image 5 is shown in
    // slot 8 and entry 8 stays as it was.
    stageShowImage(s.GraphNodes[found].nodeId, newId, x, y, 2);
  } else {
    debugPrint("未登録の画像だったみたいだね\n");
    // Without a match, newId serves as both registry entry and slot, so whatever entry newId held
    // is given this file.
    stageRegisterImage(newId, file);
    stageShowImage(newId, newId, x, y, 2);
  }
  return 0;
}

int cmdHide(ScriptCursor& c) {
  int slot = fieldInt(1);
  if (!inRange(c, slot, 1, 20)) return 0;
  debugPrint("ID %d のキャラを退場させるね\n", slot);
  // The picture only fades; its registry entry is kept, so @@charaload can show it again.
  // cmdDelchara also unregisters it.
  stageSetSlotMode(slot, kViewFadeOut);
  stageCountCharacters(-1);
  return 0;
}

int cmdDelchara(ScriptCursor& c) {
  int slot = fieldInt(1);
  if (!inRange(c, slot, 1, 20)) return 0;
  // Stays -1 when the slot is empty, and that value is what stageUnregisterImage then receives.
  int id = -1;
  if (stageSetSlotMode(slot, kViewFadeOut)) {
    // The id is read after the fade has been set, so this relies on stageSetSlotMode leaving
    // nodeId in the slot.
    id = view(slot).nodeId;
  } else {
    warnPrint("@@delchara: slot %d is empty", slot);
    debugPrint("%d行目　もしかすると%dの完全削除に失敗しているかもしれない\n", c.lineIndex + 1,
               slot);
  }
  stageCountCharacters(-1);
  stageUnregisterImage(id);
  return 0;
}

int cmdAlldel(ScriptCursor&) {
  debugPrint("キャラを全員退場させるね\n");
  stageRequestAllDelete();
  return 0;
}

int cmdMove(ScriptCursor& c) {
  int slot = fieldInt(1);
  if (!inRange(c, slot, 1, 20)) return 0;
  // Only the slot is taken from the line; there is no field for a target position.
  debugPrint("探すのは%dだね？\n", slot);
  if (stageSetSlotMode(slot, kViewSlide)) debugPrint("見つけた！\n");
  return 0;
}

int cmdFall(ScriptCursor& c) {
  if (!fieldGiven(1)) {
    warnPrint("@@fall names no slot; the line is ignored");
    debugPrint("落下指定が失敗したみたいだね\n");
    return 0;
  }
  int slot = fieldInt(1);
  if (!inRange(c, slot, 1, 20)) return 0;
  stageSetSlotMode(slot, kViewFall);
  setAwaitClick(1);
  debugPrint("%d が落下するみたいだね。大丈夫かな...？\n", slot);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------------------------

// Stops and releases ring position n when its effect is playing.
static void releaseIfPlaying(int n) {
  SoundHandle h = soundView().SeSlots[n];
  // The handle is tested first, so sndIsPlaying is not asked about a ring position that holds no
  // sound.
  if (h > 0 && sndIsPlaying(h) == 1) seRelease(n);
}

int cmdBack(ScriptCursor&) {
  const StageState& s = stageView();
  const char* file = scriptField(1);

  // Ends an attack transition that is still set, so its cover does not stay over the new
  // background.
  if (s.BackTransition != kAttackOff) attackReset();

  // Any option in field 2, even one not matched below such as "bstop", keeps the characters on
  // stage. They are cleared only when field 2 is empty and the character count is not 0.
  if (fieldGiven(2)) {
    // The last field is read, not field 2, so that a filter can follow another option: in
    // "a.jpg,pout,past" field 2 chooses how the picture is shown and field 3 turns on the filter.
    const char* option = lastField();
    if (std::strcmp(option, "now") == 0) {
      pastFilterOffWhileShown();
    } else if (std::strcmp(option, "past") == 0) {
      pastFilterOn();
    } else if (std::strcmp(option, "blue") == 0) {
      blueFilterOn(false);
    }
  } else if (s.StageCharaCount != 0) {
    debugPrint("%d人･･････誰かいるみたいだね、退場してもらおうか\n", s.StageCharaCount);
    stageClearAllSlots();
  }

  // An empty name, "null", "NULL" or "黒" asks for a black background. The comparison is exact, so
  // "Null" would be taken as a file name.
  bool picture = fieldGiven(1) && std::strcmp(file, "null") != 0 &&
                 std::strcmp(file, "NULL") != 0 && std::strcmp(file, "黒") != 0;
  if (picture) {
    stageRegisterImage(1, file);
  } else {
    // Forgets the background kept by a centred message, so that a later @@message with "normal"
    // and "black" does not bring it back over the black one.
    scriptState().SavedBackground[0] = '\0';
    debugPrint("背景黒くしていいんだよね？\n");
    stageSetSlotMode(1, kViewFadeOut);
  }

  if (soundView().SeNext == 1) {
    releaseIfPlaying(0);
  } else if (soundView().SeNext >= 2) {
    releaseIfPlaying(9);
  }

  if (picture) stageShowImage(1, 1, 0, 0, fieldIs(2, "pout") ? 3 : 1);

  // "bstop" counts in field 2, or in field 3 when field 2 is "pout". In "a.jpg,past,bstop" it does
  // not stop the music.
  bool stopMusic = fieldIs(2, "bstop") || (fieldIs(2, "pout") && fieldIs(3, "bstop"));
  if (stopMusic && soundView().BgmHandle > 0 && sndIsPlaying(soundView().BgmHandle) == 1)
    bgmRelease();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Background effects
// ---------------------------------------------------------------------------------------------

int cmdQuake(ScriptCursor&) {
  // The default of 6 serves both "l" and a missing or unknown size; those two cases differ only in
  // the line printed.
  int limit = 6;
  if (fieldIs(1, "s")) {
    limit = 2;
    debugPrint("揺れは小さくて大丈夫？\n");
  } else if (fieldIs(1, "l")) {
    debugPrint("揺れは大きくてもいいのかな･･･？\n");
  } else {
    debugPrint("指定されてないみたいだけど大丈夫？\n");
  }
  stageQuakeBackground(limit);
  debugPrint("背景を揺らすよ、上手くいくかな\n");
  return 0;
}

int cmdPintout(ScriptCursor&) {
  stageSetSlotMode(1, kViewOutOfFocus);
  return 0;
}

int cmdZoom(ScriptCursor& c) {
  // Field 1 equal to 11 turns the zoom on with the divisor from field 2; every other value turns
  // it off.
  if (fieldInt(1) == 11) {
    int z = fieldInt(2);
    // A divisor of 0 or less is refused before it reaches the stage, and the zoom in force stays
    // as it is.
    if (z <= 0) {
      debugPrint("%d行目 ズームの倍率 %d はおかしいから無視するね\n", c.lineIndex + 1, z);
      warnPrint("@@zoom: the divisor %d is not a number from 1; the line is ignored", z);
      return 0;
    }
    stageZoomBackground(z);
  } else {
    stageZoomOff();
  }
  return 0;
}

int cmdBlink(ScriptCursor& c) {
  int frames = fieldInt(2);
  // Must come before the speed is worked out, since frames is the divisor there.
  if (frames <= 0) {
    debugPrint("%d行目 瞬きのフレーム数 %d はおかしいから無視するね\n", c.lineIndex + 1, frames);
    warnPrint("@@blink: %d frames is not a number from 1; the line is ignored", frames);
    return 0;
  }
  // Beyond 540 frames the lid would not move: the slowest moving speed is used instead.
  if (frames > 540) frames = 540;
  // The division drops its remainder before the multiplication: 100 frames give 5 * 100 = 500, and
  // 200 frames give 2 * 100 = 200. A frame delay of 16 then turns 500 into 31.
  int speed = (540 / frames) * 100;
  if (runFlags().FrameDelayMs != 0) speed /= runFlags().FrameDelayMs;
  // A long frame delay can bring the speed down to 0, as 100 / 120 does. At least 1 is needed for
  // the lid to move and for the division by speed below.
  if (speed < 1) speed = 1;
  // The lid turns once every ceil(540 / speed) frames and each turn uses one count: as many as
  // fit in ten minutes at the frame delay in force.
  const int framesPerTurn = (540 + speed - 1) / speed;
  // A delay of 0 is counted as one millisecond a frame, which also keeps the next division valid.
  const int delay = runFlags().FrameDelayMs > 0 ? runFlags().FrameDelayMs : 1;
  // With a delay of 16 and 18 frames a turn: 600000 / 16 = 37500 frames, and 37500 / 18 = 2083
  // turns.
  const int maxCount = kHoldMaxMs / delay / framesPerTurn;
  int count = fieldInt(1);
  // Called only for a count that is too high, so that pinnedField prints the warning. The lower
  // bound is the smallest int, so low counts are never raised; it is written as a subtraction
  // because 2147483648 does not fit an int literal.
  if (count > maxCount) count = pinnedField(c, 1, -2147483647 - 1, maxCount);
  // No background: nothing blinks and nothing holds the script.
  stageBlinkBackground(speed, count, fieldIs(3, "true"));
  return 0;
}

int cmdFilter(ScriptCursor&) {
  // Names are compared exactly, and an unknown one falls through every branch: nothing changes and
  // nothing is printed.
  if (!fieldGiven(1)) {
    warnPrint("@@filter names no filter");
    debugPrint("フィルター指定間違っていないかな？\n");
  } else if (fieldIs(1, "past")) {
    pastFilterOn();
    debugPrint("振り返ってみよう\n");
  } else if (fieldIs(1, "blue")) {
    blueFilterOn(true);
    debugPrint("鬱だ、シズメヨウ\n");
  } else if (fieldIs(1, "UnBlue")) {
    blueFilterOff();
    debugPrint("もう欝々とした雰囲気はごめんだね\n");
  } else if (fieldIs(1, "normal")) {
    filtersToNormal();
    debugPrint("現在かな\n");
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Screen effects
// ---------------------------------------------------------------------------------------------

int cmdAttack(ScriptCursor& c) {
  debugPrint("攻撃エフェクト上手くいくかな？\n");
  // Without a picture the command ends the running effect, and the remaining fields are not read.
  if (!fieldGiven(1)) {
    attackReset();
    return 0;
  }
  // Any value outside the transitions would leave the cover standing over the stage until the
  // next background.
  const int transition = fieldInt(2);
  if (!inRange(c, transition, kAttackOff, kAttackSlideDown)) return 0;
  // The duration counts tenths of a second: at most ten minutes; 0 or less slides in one frame.
  const int duration = fieldInt(3) > 0 ? pinnedField(c, 3, 0, kHoldMaxMs / 100) : fieldInt(3);
  attackStart(scriptField(1), transition, duration);
  if (fieldGiven(4)) sePlayNew(scriptField(4));
  return 0;
}

int cmdBlood(ScriptCursor&) {
  bloodStart();
  debugPrint("あはは、綺麗だね\n");
  return 0;
}

// Splits text at '$' (runs count as one, ends ignored) into at most max parts of numbers.
static int splitTimes(const char* text, int* out, int max) {
  int n = 0;
  const char* p = text;
  while (*p != '\0' && n < max) {
    while (*p == '$') ++p;
    // Separators at the end leave nothing to read. Without this test "5$" would give a second part
    // of 0.
    if (*p == '\0') break;
    // A part that does not begin with a number reads as 0, and text after the digits is skipped up
    // to the next '$'.
    long v = std::strtol(p, nullptr, 10);
    // Where long is wider than int, the value is clamped before the cast, which could otherwise
    // change it. Where both have 32 bits, strtol has already stopped at these limits.
    if (v > 2147483647L) v = 2147483647L;
    if (v < -2147483647L - 1) v = -2147483647L - 1;
    out[n++] = static_cast<int>(v);
    while (*p != '\0' && *p != '$') ++p;
  }
  return n;
}

int cmdShoot(ScriptCursor& c) {
  int count = fieldInt(1);
  // The count is clamped without a warning. It bounds the indexes into both arrays below, so it
  // must stay within 0..kShootTimesMax.
  if (count < 0) count = 0;
  if (count > kShootTimesMax) count = kShootTimesMax;
  int parts[kShootTimesMax] = {};
  // The returned number is not needed: parts starts as zeros, so a wait missing from the list is
  // 0, and parts beyond count are not used.
  splitTimes(scriptField(2), parts, kShootTimesMax);
  int times[kShootTimesMax] = {};
  for (int i = 0; i < count; ++i) {
    debugPrint("StopTemer %d = %d\n", i, parts[i]);
    if (parts[i] > kHoldMaxMs) {
      // A wait between flashes holds the script: at most ten minutes.
      debugPrint("%d行目 %s: %d は範囲外だから%dにするね\n", c.lineIndex + 1, scriptField(0),
                 parts[i], kHoldMaxMs);
      warnPrint("%s: a wait of %d ms is more than ten minutes; %d is used", scriptField(0),
                parts[i], kHoldMaxMs);
      parts[i] = kHoldMaxMs;
    }
    // The waits are stored in reverse: a count of 3 with "100$200" gives times 0, 200, 100, so the
    // first wait of the line ends up last.
    times[count - 1 - i] = parts[i];
  }
  shootStart(count, times, fieldGiven(3) ? scriptField(3) : "null");
  debugPrint("あはは、綺麗だね\n");
  return 0;
}

int cmdTimePassed(ScriptCursor&) {
  timePassedStart(fieldGiven(1) ? scriptField(1) : "null");
  debugPrint("時間経過エフェクトをやってみよう\n");
  return 0;
}

int cmdRun(ScriptCursor&) {
  // The presence of field 1 alone decides: any text in it turns the lines off, and leaving it out
  // turns them on.
  if (!fieldGiven(1)) {
    dashLinesOn();
  } else {
    dashLinesOff();
    effectModeOff();
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------

int cmdSeload(ScriptCursor&) {
  sePlayNew(scriptField(1));
  return 0;
}

int cmdSeplay(ScriptCursor& c) {
  int n = fieldInt(1);
  // Tested before skip mode is looked at, so a bad ring position is reported even while skipping.
  if (!inRange(c, n, 0, kSeSlotCount - 1)) return 0;
  if (!runFlags().SkipMode) sePlay(n);
  return 0;
}

int cmdSestop(ScriptCursor&) {
  seStopAll();
  return 0;
}

int cmdBgm(ScriptCursor&) {
  // Only the exact text "NULL" fades the music out; anything else is handed to bgmPlay as field 1
  // stands.
  if (fieldIs(1, "NULL")) {
    bgmFadeOut();
  } else {
    bgmPlay(scriptField(1), scriptField(2));
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Window variant
// ---------------------------------------------------------------------------------------------

int cmdChView(ScriptCursor& c) {
  if (fieldGiven(1)) {
    int n = fieldInt(1);
    if (!inRange(c, n, 1, 4)) return 0;
    // Scripts count the views from 1 and the message window from 0, so 1..4 become 0..3.
    messageSetView(n - 1);
  } else {
    // Without a number this switches between the first two views: 0 gives 1 and 1 gives 0. From
    // view 2 it goes to 1, from view 3 to 0.
    messageSetView((messageView().ViewIndex + 1) % 2);
  }
  return 0;
}
