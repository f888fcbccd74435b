// State of the configuration screen. Set again each time the screen opens; its images are
// released when it closes.
#pragma once

#include <cstdint>

#include "core/scene.h"
#include "core/widgets.h"
#include "platform/platform.h"

// The controls of the screen, each with its own current image.
enum ConfigControl : int32_t {
  kCfgExit,
  kCfgSize1280,
  kCfgSize960,
  kCfgSizeFull,
  kCfgDesignOn,
  kCfgDesignOff,
  kCfgAutoHideOn,
  kCfgAutoHideOff,
  kCfgMuteBgm,
  kCfgMuteSe,
  kCfgMuteMain,
  kCfgReset,
  kCfgTabGeneral,
  kCfgTabText,
  kCfgReturnToTitle,
  kCfgGameEnd,
  kCfgSkipOn,
  kCfgSkipOff,
  kCfgSpeed1,
  kCfgSpeed2,
  kCfgSpeed3,
  kCfgSpeed4,
  kCfgFontField,
  kCfgVoiceOn,  // the voice for the text (text page)
  kCfgVoiceOff,
  kCfgControlCount,
  kCfgNone = -1,
};

// The picture sets of the controls (the two halves of every on/off pair share theirs).
enum ConfigImageSet : int32_t {
  kCfgImgExit,
  kCfgImgSize1,
  kCfgImgSize2,
  kCfgImgSize3,
  kCfgImgPairOn,
  kCfgImgPairOff,
  kCfgImgMute,
  kCfgImgTabGeneral,
  kCfgImgTabText,
  kCfgImgReset,
  kCfgImgSpeed1,
  kCfgImgSpeed2,
  kCfgImgSpeed3,
  kCfgImgSpeed4,
  kCfgImgReturnToTitle,
  kCfgImgGameEnd,
  kCfgImgFontField,
  kCfgImageSetCount,
};

// The four rows of ten level marks.
enum ConfigLevelRow : int32_t { kCfgRowBgm, kCfgRowSe, kCfgRowMain, kCfgRowOpacity, kCfgRowCount };

constexpr int kConfigPageGeneral = 1;
constexpr int kConfigPageText = 2;
constexpr int kConfigMarks = 10;                           // marks of a level row
constexpr int kConfigFontMax = 40;                         // names the font list holds
constexpr int kConfigFontNameBytes = kFontNameEntryBytes;  // one name, Shift-JIS with its NUL
constexpr int kConfigFontRows = 3;                         // rows of the open list

struct ConfigState {
  // The screen's click, loaded at start-up (configLoadSound) and kept for the run
  SoundHandle SuppressionSe = -1;  // "./se/サプレッション.mp3"

  // Page and leaving
  int32_t Page = kConfigPageGeneral;  // 1 general, 2 text; 1 each time the screen opens
  bool FontListOpen = false;          // the font list is shown below the font field
  bool Leave = false;                 // the screen's loop ends after this frame
  Scene ResultScene = Scene::Title;   // PrevSceneId at entry: where a normal exit returns

  // Hover
  int32_t Hovered = kCfgNone;      // control showing its over image this frame
  bool HoverResetPending = false;  // the hovered control returns to rest after the present

  // Levels before muting (0: nothing remembered)
  int32_t RememberedBgm = 0;
  int32_t RememberedSe = 0;
  int32_t RememberedMain = 0;

  // Images
  ButtonImages Images[kCfgImageSetCount];      // off, on, over of every picture set
  ImageHandle Current[kCfgControlCount] = {};  // image of each control drawn this frame
  ImageHandle BackGeneral = -1;                // "./02/bg_g.jpg"
  ImageHandle BackText = -1;                   // "./02/bg_t.jpg"
  ImageHandle MarkOff = -1;                    // "./02/voL_off.png", an unlit level mark
  ImageHandle MarkOn = -1;                     // "./02/voL_on.png", a lit level mark
  ImageHandle PreviewBack = -1;                // "./04/windowChecker.jpg"
  ImageHandle PreviewWindow = -1;              // "./01/Window_Message.png"
  ImageHandle PreviewFunctions = -1;           // "./04/sampleFunctions.png"

  // Font list
  char FontNames[kConfigFontMax][kConfigFontNameBytes] = {};  // Japanese faces, Shift-JIS
  int32_t FontCount = 0;                                      // names in the list
  ListSlider FontSlider;                                      // x 575, width 72, 807..1023

  // Input of the screen's own loop
  uint8_t Keys[256] = {};  // key states of the last frame
  int32_t MouseX = 0;      // pointer, back-buffer pixels
  int32_t MouseY = 0;
  bool SystemCursorShown = false;  // the system cursor shows instead of the drawn one
};

// The configuration screen's record (menus/config.cpp), read-only, and its reset (a new game).
const ConfigState& configView();
void configStateReset();
