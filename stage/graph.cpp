// The image registry and the twenty stage slots: registration, showing, the per-frame slot
// animations (fades, quake, slide, blur, fall, zoom, blink) and all-delete.
//
// [SECTION] Helpers
// [SECTION] Registry
// [SECTION] Slots
// [SECTION] Per-frame animation and drawing
#include "stage/graph.h"

#include <cstring>

#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/stage_internal.h"
#include "stage/stage_state.h"
#include "text/sjis.h"

static StageState gStage;

StageState& stageState() { return gStage; }
const StageState& stageView() { return gStage; }
void stageStateReset() { gStage = StageState{}; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------

static bool validId(int id) { return id >= 1 && id <= 20; }

int stagePinPosition(int v) {
  return v < -kStagePositionLimit ? -kStagePositionLimit
                                  : (v > kStagePositionLimit ? kStagePositionLimit : v);
}

// A slot that still shows a released image draws nothing: forget the handle in every slot.
static void forgetImageInSlots(ImageHandle image) {
  if (image < 1) return;
  StageState& s = stageState();
  for (int v = 1; v <= 20; ++v) {
    if (s.GraphViews[v].image == image) s.GraphViews[v].image = 0;
  }
}

// Releases a registry entry's image and frees the entry.
static void clearNode(GraphNode& node) {
  if (node.image > 0) {
    forgetImageInSlots(node.image);
    gfxDeleteImage(node.image);
  }
  node.image = 0;
  node.graphName[0] = '\0';
  node.nodeId = 0;
}

static void freeSlot(int slot) { stageState().GraphViews[slot] = GraphView{}; }

// The end of a face change's fade: the registry entry that still holds the fading slot's own
// picture is released, unless another slot shows that picture too. The id the slot remembers may
// name a new picture by now (a face change that registers its new face under the old id), and
// that one stays.
static void releaseFadedImage(int slot) {
  StageState& s = stageState();
  const ImageHandle image = s.GraphViews[slot].image;
  if (image < 1) return;  // its picture was replaced or released already
  for (int v = 1; v <= 20; ++v) {
    if (v != slot && s.GraphViews[v].slot != 0 && s.GraphViews[v].image == image) return;
  }
  for (int i = 1; i <= 20; ++i) {
    GraphNode& node = s.GraphNodes[i];
    if (node.nodeId == 0 || node.image != image) continue;
    debugPrint("ID %d のキャラ %s は控え室からも退場したよ\n", node.nodeId, node.graphName);
    clearNode(node);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Registry
// ---------------------------------------------------------------------------------------------

int stageRegisterImage(int imageId, const char* path) {
  if (path == nullptr) path = "";
  if (!validId(imageId)) {
    debugPrint("画像ID %d は1から20までじゃないから登録しないよ\n", imageId);
    return -1;
  }
  GraphNode& node = stageState().GraphNodes[imageId];
  clearNode(node);
  if (std::strlen(path) >= sizeof node.graphName) {
    debugPrint("ファイル名が長すぎて読み込めないよ(%d バイトまで): %s\n",
               static_cast<int>(sizeof node.graphName) - 1, path);
    debugPrint("ごめんね、画像読み込みに失敗したみたいだ(id %d)\n", imageId);
    return -1;
  }
  node.image = gfxLoadImage(path, 0);
  sjisCopyBounded(node.graphName, sizeof node.graphName, path);
  debugPrint("id は%d、ファイル名は%sでいいかな？\n", imageId, path);
  if (node.image < 1) {
    debugPrint("ごめんね、画像読み込みに失敗したみたいだ(id %d)\n", imageId);
    node.nodeId = 0;
    node.image = 0;
    node.graphName[0] = '\0';
    return -1;
  }
  node.nodeId = imageId;
  debugPrint("セットしたIDは %d だよ\n", imageId);
  return 0;
}

void stageRegistryLoadAgain() {
  StageState& s = stageState();
  for (int n = 1; n <= 20; ++n) {
    GraphNode& node = s.GraphNodes[n];
    if (node.image < 1) continue;
    const ImageHandle again = gfxLoadImage(node.graphName, 0);
    if (again < 1) continue;  // the file cannot be read now: the picture held stays
    forgetImageInSlots(node.image);
    gfxDeleteImage(node.image);
    node.image = again;
  }
}

void stageUnregisterImage(int imageId) {
  if (validId(imageId)) {
    for (int i = 1; i <= 20; ++i) {
      GraphNode& node = stageState().GraphNodes[i];
      if (node.nodeId != imageId) continue;
      debugPrint("ID %d のキャラ %s は控え室からも退場したよ\n", imageId, node.graphName);
      clearNode(node);
      return;
    }
  }
  debugPrint("もしかすると控室からの完全退場に失敗したかもしれない\n");
}

const char* stageImagePath(int imageId) {
  if (!validId(imageId)) return "";
  const GraphNode& node = stageState().GraphNodes[imageId];
  return node.nodeId == imageId ? node.graphName : "";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Slots
// ---------------------------------------------------------------------------------------------

int stageShowImage(int imageId, int slot, int x, int y, int fadeType) {
  StageState& s = stageState();
  if (!validId(slot)) {
    debugPrint("スロット %d は1から20までじゃないから表示しないよ\n", slot);
    return -1;
  }
  const GraphNode* node = nullptr;
  if (validId(imageId)) {
    if (s.GraphNodes[imageId].nodeId == imageId) {
      node = &s.GraphNodes[imageId];
    } else {
      for (int i = 1; i <= 20; ++i) {
        if (s.GraphNodes[i].nodeId == imageId) {
          node = &s.GraphNodes[i];
          break;
        }
      }
    }
  }
  if (node == nullptr || node->image < 1) {
    debugPrint("ID: %d の画像は登録されていないみたいだ\n", imageId);
    return -1;
  }
  GraphView& v = s.GraphViews[slot];
  x = stagePinPosition(x);
  y = stagePinPosition(y);
  v.x = x;
  v.y = y;
  v.image = node->image;
  v.slot = slot;
  int w = 0, h = 0;
  gfxImageSize(node->image, &w, &h);
  v.width = w;
  v.height = h;
  v.bright = 0;
  if (fadeType == 1) {
    v.mode = kViewFadeIn;
  } else if (fadeType == 2) {
    v.mode = kViewQuickFadeIn;
  } else if (fadeType == 3) {
    v.mode = kViewOutOfFocus;
  }
  s.orgx[slot] = x;
  v.nodeId = imageId;
  debugPrint("%d に登録した画像のVIDは%d, サイズは%d %dだよ\n", slot - 1, slot, w, h);
  return 0;
}

bool stageSlotOccupied(int slot) {
  return validId(slot) && stageState().GraphViews[slot].slot != 0;
}

// A quake that another mode replaces puts its picture back at its home x first: otherwise the
// picture stays shifted (a black strip at one side) until the next background.
static void endQuakeIfReplaced(int slot, int mode) {
  StageState& s = stageState();
  GraphView& v = s.GraphViews[slot];
  if (v.mode != kViewQuake || mode == kViewQuake) return;
  v.x = s.orgx[slot];
  s.QuakeCount = 0;
}

bool stageSetSlotMode(int slot, int mode) {
  if (!stageSlotOccupied(slot)) return false;
  endQuakeIfReplaced(slot, mode);
  stageState().GraphViews[slot].mode = mode;
  return true;
}

void stageCountCharacters(int delta) { stageState().StageCharaCount += delta; }

void stageRequestAllDelete() { stageState().AllDeleteRequest = true; }

void stageQuakeBackground(int limit) {
  StageState& s = stageState();
  s.QuakeLimit = limit;
  stageSetSlotMode(1, kViewQuake);
  s.QuakeHoldsScript = false;  // a quake from the command holds nothing
}

void stageZoomBackground(int divisor) {
  stageState().ZoomDivisor = divisor;
  stageSetSlotMode(1, kViewZoom);
}

void stageZoomOff() {
  stageSetSlotMode(1, kViewIdle);
  stageState().ZoomDivisor = 1;
}

bool stageBlinkBackground(int speed, int count, bool holds) {
  StageState& s = stageState();
  if (!stageSlotOccupied(1)) return false;
  s.GraphViews[1].bright = 255;
  s.BlinkLid = 0;  // every blink starts with the lids open, whatever an earlier one left
  s.BlinkSpeed = speed;
  s.BlinkCount = count;
  endQuakeIfReplaced(1, kViewBlink);
  s.GraphViews[1].mode = kViewBlink;
  s.BlinkHoldsScript = holds;
  if (holds) setStageHold(true);
  return true;
}

void stageClearAllSlots() {
  StageState& s = stageState();
  for (int v = 1; v <= 20; ++v) freeSlot(v);
  s.StageCharaCount = 0;
}

void stageClearCharacterTable() { stageClearAllSlots(); }

void stageFreeEntry(int n) {
  if (validId(n)) clearNode(stageState().GraphNodes[n]);
}

int stageRestoreSlot(int imageId, int slot, int x, int y, int mode, int bright, int orgx, int orgy,
                     int zoomDivisor) {
  // A blurred picture comes back by the blur's fade type (its file is loaded sharp).
  const int fadeType = mode == kViewOutOfFocus ? 3 : mode;
  if (stageShowImage(imageId, slot, x, y, fadeType) != 0) return -1;
  StageState& s = stageState();
  if (bright != 0) s.GraphViews[slot].bright = 255;
  s.orgx[slot] = stagePinPosition(orgx);
  s.orgy[slot] = stagePinPosition(orgy);
  if (slot == 1 && mode == kViewZoom && zoomDivisor >= 1) stageZoomBackground(zoomDivisor);
  return 0;
}

int stageSavedMode(int slot) {
  if (!validId(slot)) return 0;
  const StageState& s = stageState();
  const GraphView& v = s.GraphViews[slot];
  const bool blurred = v.image > 0 && v.image == s.BlurredImage[slot];
  const bool atRest = v.mode == kViewIdle || v.mode == kViewFadeIn || v.mode == kViewQuickFadeIn;
  return blurred && atRest ? kViewOutOfFocus : v.mode;
}

void stageSetCharaCount(int count) { stageState().StageCharaCount = count; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Per-frame animation and drawing
// ---------------------------------------------------------------------------------------------

static void fullScreenClip() {
  gfxSetClipRect(0, 0, display().ScreenWidth, display().ScreenHeight);
}

static void quakeStep(int slot) {
  StageState& s = stageState();
  GraphView& v = s.GraphViews[slot];
  v.bright = 255;
  if (s.QuakeCount >= s.QuakeLimit) {
    v.x = s.orgx[slot];
    v.mode = kViewIdle;
    s.QuakeCount = 0;
    // Only the hold the quake took ends with it: a quake from the command holds nothing, and a
    // hold another effect took (blood, the clock wipe) stays until that effect ends.
    if (s.QuakeHoldsScript) setStageHold(false);
    s.QuakeHoldsScript = false;
    return;
  }
  int reach = static_cast<int>(80 * display().ScaleX);
  if (v.x > s.orgx[slot] + reach) {
    s.QuakeCount += 1;
    debugPrint("今%d回目+だよ\n", s.QuakeCount);
    s.QuakeStep = -s.QuakeStep;
  } else if (v.x < s.orgx[slot] - reach) {
    s.QuakeCount += 1;
    debugPrint("今%d回目-だよ\n", s.QuakeCount);
    s.QuakeStep = -s.QuakeStep;
  }
  v.x += s.QuakeStep;
  debugPrint("今%d回目の振動で座標は%dだよ\n", s.QuakeCount, v.x);
}

// The fall's sound is loaded the first time a fall ends and kept for the run.
static void playFallSound() {
  StageState& s = stageState();
  if (s.FallSe < 1) s.FallSe = sndLoad("./se/ねちょ.mp3", 3, -1);
  if (s.FallSe > 0) sndPlay(s.FallSe, kPlayOnce, 1);
}

static void fallStep(int slot) {
  StageState& s = stageState();
  GraphView& v = s.GraphViews[slot];
  setStageHold(true);
  int screenH = display().ScreenHeight;
  int framesPerScreen = runFlags().FrameDelayMs != 0 ? 150 / runFlags().FrameDelayMs : 15;
  if (framesPerScreen < 1) framesPerScreen = 1;
  s.FallStep = static_cast<double>(screenH) / framesPerScreen;
  s.FallFrame += 1;
  v.bright = 255;
  double drop = s.FallFrame * s.FallStep;
  if (drop <= v.height + screenH) {
    v.y = static_cast<int>(drop);
    return;
  }
  // The fall ends: the picture is gone, the background quakes and its quake releases the hold.
  s.QuakeLimit = 3;
  stageUnregisterImage(v.nodeId);
  v.image = 0;
  v.mode = kViewIdle;
  playFallSound();
  GraphView& back = s.GraphViews[1];
  if (back.slot != 0) {
    back.mode = kViewQuake;
    s.QuakeHoldsScript = true;  // the fall's hold passes to the quake, whose end releases it
  } else {
    setStageHold(false);
  }
  s.FallFrame = 0;
}

// One step of the background's blink; when the blink goes on, the eyelid clip the frame draws
// the rest of the stage with (BlinkClipLid), and when it ends, BlinkEnded.
static void blinkStep() {
  StageState& s = stageState();
  GraphView& v = s.GraphViews[1];
  s.BlinkLid = static_cast<int>(s.BlinkLid + s.BlinkSpeed);
  bool turn = false;
  if (s.BlinkLid <= 1) {
    s.BlinkLid = 0;
    turn = true;
  } else if (s.BlinkLid >= 539) {
    s.BlinkLid = 540;
    turn = true;
  }
  if (turn) {
    s.BlinkSpeed = -s.BlinkSpeed;
    if (s.BlinkCount >= 1) {
      s.BlinkCount -= 1;
      debugPrint("残り瞬き回数は%d回だよ\n", s.BlinkCount);
    } else {
      v.mode = kViewIdle;
      s.BlinkEnded = true;
      debugPrint("瞬き終わり！\n");
      if (s.BlinkHoldsScript) setStageHold(false);
      s.BlinkHoldsScript = false;
    }
  }
  if (v.mode == kViewBlink) s.BlinkClipLid = static_cast<int>(s.BlinkLid * display().ScaleY);
}

// Runs one step of the slot's mode. Returns false when the slot was freed.
static bool runMode(int slot) {
  StageState& s = stageState();
  GraphView& v = s.GraphViews[slot];
  switch (v.mode) {
    case kViewFadeIn:
      v.bright += 10;
      if (v.bright > 255) {
        v.bright = 255;
        v.mode = kViewIdle;
      }
      break;
    case kViewFadeOut:
      if (slot == 1) {
        v.bright = 0;
      } else {
        v.bright -= 10;
      }
      if (v.bright <= 0) {
        freeSlot(slot);
        return false;
      }
      break;
    case kViewQuake:
      quakeStep(slot);
      break;
    case kViewSlide:
      v.bright = 255;
      if (v.x > 500) {
        v.x -= 20;
      } else if (v.x < 140) {
        v.x += 20;
      } else {
        v.mode = kViewIdle;
      }
      break;
    case kViewQuickFadeIn:
      v.bright += 60;
      if (v.bright > 255) {
        v.bright = 255;
        v.mode = kViewIdle;
      }
      break;
    case kViewOutOfFocus:
      if (v.image > 0) {
        gfxFilter(v.image, v.image, 1, 16, 1000);
        s.BlurredImage[slot] = v.image;
      }
      v.mode = kViewFadeIn;
      break;
    case kViewFall:
      fallStep(slot);
      break;
    case kViewFadeOutRelease:
      v.bright -= 10;
      if (v.bright <= 0) {
        releaseFadedImage(slot);
        freeSlot(slot);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

// Draws one slot as this frame shows it (v). Returns true when it set the eyelid clip.
static bool drawSlot(int slot, const GraphView& v) {
  const StageState& s = stageView();
  const double sx = display().ScaleX;
  const double sy = display().ScaleY;
  if (slot >= 2) {
    if (v.image < 1) return false;
    gfxDrawImageStretched(static_cast<int>(v.x * sx), static_cast<int>(v.y * sx),
                          static_cast<int>((v.x + v.width) * sx),
                          static_cast<int>((v.y + v.height) * sx), v.image, 1);
    return false;
  }
  if (v.mode == kViewZoom) {
    int z = s.ZoomDivisor > 0 ? s.ZoomDivisor : 1;
    if (v.image < 1) return false;
    gfxDrawImageStretched(static_cast<int>(v.x - (v.width / z) * sx),
                          static_cast<int>(v.y - (v.height / z) * sx),
                          static_cast<int>(v.x + (1920 / z + 1920) * sx),
                          static_cast<int>(v.y + (1080 / z + 1080) * sy), v.image, 1);
    return false;
  }
  // The blink's end puts the whole screen back; while it goes on its lids clip the stage.
  if (s.BlinkEnded) fullScreenClip();
  const bool clipped = s.BlinkClipLid >= 0;
  if (clipped) {
    const int lid = s.BlinkClipLid;
    gfxSetClipRect(0, lid, display().ScreenWidth, display().ScreenHeight - lid);
  }
  if (v.image >= 1) {
    gfxDrawImageStretched(v.x, v.y, static_cast<int>(v.x + 1920 * sx),
                          static_cast<int>(v.y + 1080 * sy), v.image, 1);
  }
  return clipped;
}

// All-delete of one slot (3..20): its registry entry among 3..20 is cleared, the slot freed.
static void allDeleteSlot(int slot) {
  StageState& s = stageState();
  s.StageCharaCount = 0;
  ImageHandle image = s.GraphViews[slot].image;
  if (image > 0) {
    for (int i = 3; i <= 20; ++i) {
      if (s.GraphNodes[i].image == image) {
        clearNode(s.GraphNodes[i]);
        break;
      }
    }
  }
  freeSlot(slot);
}

void stageStepViews() {
  StageState& s = stageState();
  s.BlinkClipLid = -1;
  s.BlinkEnded = false;
  for (int slot = 1; slot <= 20; ++slot) {
    s.SlotDrawn[slot] = false;
    if (s.GraphViews[slot].slot == 0) continue;
    if (s.AllDeleteRequest && slot >= 3) {
      allDeleteSlot(slot);
      continue;
    }
    if (!runMode(slot)) continue;
    GraphView& v = s.GraphViews[slot];
    if (slot == 1 && v.slot != 0 && v.mode == kViewBlink) blinkStep();
    // The slot as this frame draws it: a later slot's step (a fall's end setting the background
    // quaking) shows from the next frame on.
    s.DrawnViews[slot] = v;
    s.SlotDrawn[slot] = true;
  }
  if (s.AllDeleteRequest) {
    debugPrint("全消し解除！・・・どう、かな？\n");
    s.AllDeleteRequest = false;
  }
}

void stageDrawViews() {
  const StageState& s = stageView();
  bool clipped = false;  // the blink set the eyelid clip this frame
  for (int slot = 1; slot <= 20; ++slot) {
    if (!s.SlotDrawn[slot]) continue;
    const GraphView& v = s.DrawnViews[slot];
    int b = v.bright;
    if (currentScene() == Scene::Backlog) b /= 2;
    gfxSetBrightness(b, b, b);
    gfxSetBlend(kBlendAlpha, v.bright);
    if (v.slot != 0 && drawSlot(slot, v)) clipped = true;
  }
  gfxSetBrightness(255, 255, 255);
  gfxSetBlend(kBlendNone, 0);
  // The clip goes back even when a later slot ended the blink in this frame (a fall's end sets
  // the background quaking): the platform keeps a clip across frames.
  if (clipped) fullScreenClip();
}

void stageReset() {
  StageState& s = stageState();
  stageClearAllSlots();
  s.QuakeHoldsScript = false;
  s.BlinkHoldsScript = false;
}
