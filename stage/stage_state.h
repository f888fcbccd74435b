// The image registry (graph nodes), the twenty stage slots (graph views), the screen effects, the
// attack picture and the CG picture layer. Reset: the way back to the title (stageReset,
// effectsReset); the registry lives until an entry is replaced, cleared or emptied by the first
// effectsInitOnce.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kGraphNodeCount = 21;   // entries 1..20 are used; entry 0 never
constexpr int kGraphViewCount = 21;   // slots 1..20 are used; slot 0 never
constexpr int kGraphNameBytes = 200;  // graphName: at most 199 bytes and its NUL
constexpr int kNextBackgroundBytes = 200;
constexpr int kAttackNameBytes = 52;
constexpr int kCgNameBytes = 200;
constexpr int kShootTimesMax = 10;

// Animation states of a slot.
enum ViewMode {
  kViewIdle = 0,
  kViewFadeIn = 1,
  kViewFadeOut = 2,
  kViewQuake = 3,
  kViewSlide = 4,
  kViewQuickFadeIn = 6,
  kViewOutOfFocus = 7,
  kViewFall = 8,
  kViewFadeOutRelease = 9,
  kViewZoom = 11,
  kViewBlink = 12,
};

// Values of EffectMode.
enum EffectModeValue {
  kEffectNone = 0,
  kEffectPast = 1,
  kEffectUsaBoot = 2,
  kEffectTimePassed = 4,
  kEffectBlood = 5,
  kEffectDash = 6,
  kEffectShoot = 7,
  kEffectBlue = 8,
};

// Values of BackTransition: the attack picture's black cover, or none.
enum AttackTransition : int32_t {
  kAttackOff = 1,         // no attack picture
  kAttackSlideLeft = 2,   // the cover slides off to the left
  kAttackSlideRight = 3,  // to the right
  kAttackSlideUp = 4,     // upwards
  kAttackSlideDown = 5,   // downwards
};

// States of a CG layer.
enum CgLayerState : int32_t {
  kCgIdle = 0,
  kCgFadingIn = 1,
  kCgFadingOut = 2,
};

// One registry entry: an image loaded under a small id.
struct GraphNode {
  int32_t nodeId = 0;                    // the image id; 0 = free entry
  ImageHandle image = 0;                 // the loaded image; 0 = none
  char graphName[kGraphNameBytes] = {};  // the path as the script gave it, Shift-JIS
};

// One stage slot (fields in this order, all int32).
struct GraphView {
  int32_t nodeId = 0;  // id of the image shown
  int32_t slot = 0;    // the slot's own number; 0 = free
  int32_t image = 0;   // ImageHandle copied from the graph node at show time; 0 once released
  int32_t x = 0;       // characters: layout units; background: pixel offset
  int32_t y = 0;
  int32_t width = 0;  // pixel size of the image
  int32_t height = 0;
  int32_t bright = 0;  // 0..255: colour multiplier and alpha-blend opacity
  int32_t mode = 0;    // ViewMode
};

// One of the two event-CG layers.
struct CgLayer {
  int32_t alpha = 0;             // 0..255
  CgLayerState state = kCgIdle;  // idle, fading in or fading out
  ImageHandle image = -1;        // the picture; -1 none
  char name[kCgNameBytes] = {};  // its path, Shift-JIS
};

struct StageState {
  // Registry and slots
  GraphNode GraphNodes[kGraphNodeCount];  // indexed by image id 1..20
  GraphView GraphViews[kGraphViewCount];  // indexed by slot 1..20
  int32_t orgx[kGraphViewCount] = {};     // home x of each slot (set by every show; quake returns)
  int32_t orgy[kGraphViewCount] = {};     // home y (stored and restored with a save only)
  int32_t StageCharaCount = 0;            // characters placed minus removed (by commands)
  // The picture each slot blurred in place (its out-of-focus step); the slot shows it blurred
  // while it still shows that handle (handles are never reused)
  ImageHandle BlurredImage[kGraphViewCount] = {};
  bool AllDeleteRequest = false;  // slots 3..20 are cleared on the next stage draw

  // Shared slot animation variables
  int32_t QuakeStep = 50;   // pixels per quake frame; its sign is kept between quakes
  int32_t QuakeLimit = 2;   // direction changes before a quake ends
  int32_t QuakeCount = 0;   // direction changes so far
  int32_t FallFrame = 0;    // frames of the running fall
  double FallStep = 0.0;    // pixels per fall frame
  int32_t ZoomDivisor = 1;  // z of the slot-1 zoom (enlargement 1 + 2 / z)
  int32_t BlinkLid = 0;     // 0..540 layout rows hidden at the top and the bottom
  double BlinkSpeed = 0.0;  // lid rows per frame; the sign turns at each end
  int32_t BlinkCount = 0;   // lid turns still to come before the blink ends
  // "./se/ねちょ.mp3", loaded at the first fall's end, kept until the title
  SoundHandle FallSe = -1;

  // The slots as this frame draws them, set by stageStepViews (a slot's step shows in the frame
  // it runs in; a later slot's step changes it for the next frame)
  GraphView DrawnViews[kGraphViewCount];  // each slot after its step
  bool SlotDrawn[kGraphViewCount] = {};   // the slot is drawn this frame
  int32_t BlinkClipLid = -1;  // pixel rows the background's blink hides at top and bottom; -1 none
  bool BlinkEnded = false;    // the blink ended this frame: the whole screen is the clip again

  // Holds taken by slot animations: an animation's end releases StageHold only when it took it
  bool QuakeHoldsScript = false;  // the running quake holds the script (a fall's end started it)
  bool BlinkHoldsScript = false;  // the running blink holds the script (started with "true")

  // Screen effects
  int32_t EffectMode = 0;                   // EffectModeValue
  bool PastFilter = false;                  // sepia picture over the stage
  bool BlueFilter = false;                  // blue picture over the stage
  bool DashLines = false;                   // speed lines
  int32_t FlashAlpha = 0;                   // opacity of the flash box (shoot, blood)
  int32_t FlashStep = 10;                   // change of FlashAlpha per frame
  int32_t ShootCount = 0;                   // waits still to come in the shoot sequence
  int32_t ShootTimes[kShootTimesMax] = {};  // ms to wait before each later flash
  int32_t ShootTimer = 0;                   // ms tick when the last flash faded out
  bool ShootWaiting = false;                // between two flashes
  SoundHandle ShootSound = -1;              // the shot sound, -1 none
  int32_t BloodAlpha = 255;                 // opacity of the blood picture
  int32_t DashFrame = 0;                    // 0/1: which speed-line picture is shown
  int32_t DashTime = 0;                     // ms tick of the last speed-line change
  bool TimePassedActive = false;            // the clock wipe runs
  double WipeIn = 0.0;                      // 0..100: gauge end of the wipe disc
  double WipeOut = 0.0;                     // 0..100: gauge start of the wipe disc
  bool WipePhase = false;                   // second half of the wipe (the disc sweeps away)
  char NextBackground[kNextBackgroundBytes] = "null";  // background shown halfway, or "null"
  ImageHandle WipeSurface = -1;                        // off-screen surface holding the wipe disc
  int32_t WipeSurfaceSize = 0;  // its side in pixels (reused while the screen size stays)

  // The effects as this frame draws them, set by effectsStep
  bool EffectsDrawn = false;      // the frame draws the effects (and the overlay over them)
  bool PastDrawn = false;         // the past filter
  bool BlueDrawn = false;         // the blue filter
  bool DashDrawn = false;         // the speed lines
  bool ShootDrawn = false;        // the shoot flash (not between two flashes)
  int32_t ShootFlashDrawn = 0;    // its opacity
  bool BloodDrawn = false;        // the blood splash
  int32_t BloodFlashDrawn = 0;    // its flash's opacity
  bool BloodFading = false;       // its picture fades (the flash has turned)
  int32_t BloodPictureDrawn = 0;  // the picture's opacity
  bool WipeDrawn = false;         // the clock wipe's disc

  // Attack picture
  AttackTransition BackTransition = kAttackOff;  // the attack picture runs unless it is off
  bool AttackDrawn = false;                      // the frame draws it (set by attackStep)
  ImageHandle AttackImage = -1;                  // the attack picture
  ImageHandle AttackCover = -1;                  // "./back/black.jpg"
  double AttackFrames = 1.0;                     // frames the cover takes to slide one screen
  int32_t AttackFrame = 0;                       // frames since the attack started
  double CoverX = 0.0;                           // cover offset, pixels
  double CoverY = 0.0;
  char AttackName[kAttackNameBytes] = "black";  // attack picture name ("black" while none)
  int32_t AttackStartMs = 0;                    // ms tick of the attack's start
  bool AttackFinishArmed = true;  // the finish line is printed the first time the cover is out

  // The armoured-suit overlay as usa/ hands it down (stageSetOverlay)
  bool OverlayOn = false;             // the overlay is on (UsaActive)
  bool OverlayMainMonitorUp = false;  // its main monitor is up (UsaMainMonitor)

  // CG picture layer
  CgLayer CgLayers[2];     // the two cross-fading layers
  int32_t CgIndex = 0;     // the layer that holds the newest picture
  bool CgLayerOn = false;  // the layer is drawn this frame
  bool CgDrawn = false;    // the frame draws the layer (set by cgStep)

  // Effect pictures, loaded once (the speed lines only while they run, unless the developer
  // build keeps them from start-up)
  bool EffectImagesLoaded = false;       // effectsInitOnce has run
  ImageHandle PastImage = -1;            // "./back/past.jpg"
  ImageHandle DashImages[2] = {-1, -1};  // "./back/lines_center.png", "./back/lines_center2.png"
  ImageHandle BloodImage = -1;           // "./back/blood.png"
  ImageHandle BlueImage = -1;            // "./back/blue.png"
};

// The stage's record (stage/graph.cpp, shared with stage/effects.cpp), read-only, and its reset
// (a new game).
const StageState& stageView();
void stageStateReset();
