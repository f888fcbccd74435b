// The armoured-suit overlay ("USA"): boot sequence counters, panel stage flags, mode switches,
// windows, alert and the overlay pictures. Reset: usaReset (the way back to the title, the scenario
// change, the restore of a save).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kUsaTagBytes = 300;  // UsaZoomTag, UsaComFace: at most 299 bytes and their NUL

// The mode lamps of the panels, each showing its off or its on picture.
enum UsaLamp : int32_t {
  kUsaLampStandBy = 0,  // "./06/stndbyMode_off.png" / "_on.png"
  kUsaLampSuppression,  // "./06/suppressionMode_off.png" / "_on.png"
  kUsaLampHighFration,  // "./06/highFmode_off.png" / "_on.png"
  kUsaLampRadar,        // "./06/raderEoff.png" / "./06/raderEon.png"
  kUsaLampEcm,          // "./06/ECM_off.png" / "./06/ECM_on.png"
  kUsaLampCount,
};

struct UsaState {
  // Switches and boot sequence
  bool UsaActive = false;        // the overlay is on
  bool UsaImagesPending = true;  // the overlay pictures must be loaded
  int32_t UsaBootStage = 0;      // 0..3 half-turns of the load graph completed
  double UsaGraphAngle = 0.0;    // angle of the load graph, radians
  int32_t UsaGraphSteps = 0;     // steps of the load graph since it last returned to 0
  int32_t UsaCenterW = 0;        // revealed width of the centre message, 0..1920
  int32_t UsaCircleW = 0;        // growth of the white-circle mask, pixels
  int32_t UsaCircleH = 0;
  int32_t UsaFlashAlpha = 255;     // opacity of the cut-in surface
  int32_t UsaPanelW = 0;           // half-width of the monitor panel, pixels
  bool UsaMainMonitor = false;     // the main monitor is up
  bool UsaMessageMonitor = false;  // the message monitor may open
  int32_t UsaMessageH = 0;         // opened height of the message monitor, pixels
  bool UsaMessageUp = false;       // the message monitor is fully open
  int32_t UsaLampW = 0;            // revealed width of the mode lamps, pixels
  bool UsaLampsUp = false;         // panel sequence stage flags
  bool UsaRadarUp = false;
  bool UsaBodyUp = false;
  bool UsaArmsUp = false;
  bool UsaBootDone = false;
  int32_t UsaRadarW = 0;  // revealed widths (layout) of the radar and the two battery panels
  int32_t UsaBodyW = 0;
  int32_t UsaArmsW = 0;
  bool UsaEcm = false;  // mode switches
  bool UsaSuppression = false;
  bool UsaHighFration = false;
  bool UsaLampOn[kUsaLampCount] = {};  // each lamp shows its on picture (the standby and radar
                                       // switches of a save are their lamps)
  // Windows and alert
  bool UsaZoomOn = false;              // zoom window shown
  int32_t UsaZoomW = 0;                // its opening half-width 0..275
  bool UsaZoomHolds = false;           // its capture holds the script until it is fully open
  int32_t UsaZoomRect[4] = {};         // x, y, w, h (layout) of the captured zoom area
  char UsaZoomTag[kUsaTagBytes] = {};  // zoom source: a picture path or "pointed,x,y,w,h"
  bool UsaComOn = false;               // communication window shown
  int32_t UsaComW = 0;                 // its opening half-width 0..169
  char UsaComFace[kUsaTagBytes] = {};  // picture path of the communication partner
  bool UsaAlertOn = false;             // danger alert
  int32_t UsaAlertAlpha = 0;           // its pulsing opacity
  int32_t UsaAlertStep = 5;            // change of UsaAlertAlpha per frame
  // Enemy markers and tags (saved with the game)
  bool UsaEnemyOn = false;  // the enemy-marker switch
  int32_t UsaEnemyRot = 0;  // enemy marker rotation value
  int32_t UsaEnemyNum = 0;  // number of enemy markers
  int32_t UsaTags[5] = {};  // the overlay's five tag values

  // What this frame draws of the overlay, set by usaStep
  bool UsaDrawn = false;                  // the frame draws the overlay (over the effects)
  bool UsaBootDrawn = false;              // it draws the boot (the main monitor was not up)
  int32_t UsaBackdropAlpha = 255;         // the boot's backdrop opacity (before the cut-in's step)
  bool UsaCutInBrightness = false;        // the cut-in has faded out: brightness back to normal
  bool UsaLampShown[kUsaLampCount] = {};  // each lamp's look as drawn (before the boot's end)

  // Pictures (loaded together while UsaImagesPending is set; -1 none)
  ImageHandle UsaCutInImage = -1;        // "./06/cutIn_boot.png"
  ImageHandle UsaCircleMask = -1;        // "./back/whiteCircle2.png" (rule image)
  bool UsaCutInAltLoaded = false;        // "./06/cutIn_boot_alt.png" loaded (only whether it did)
  ImageHandle UsaCenterMessImage = -1;   // "./06/centerMess.png"
  ImageHandle UsaGraphImage = -1;        // "./06/circleGraph.png"
  ImageHandle UsaPanelImage = -1;        // "./06/battleUI_normalMode.png"
  ImageHandle UsaMessageImage = -1;      // "06/messageWindow3.png"
  ImageHandle UsaArmorBattery = -1;      // "./06/armorBattery_100per.png"
  ImageHandle UsaCartridgeBattery = -1;  // "./06/CartridgeBattery_100per.png"
  ImageHandle UsaLampImages[kUsaLampCount][2] = {
      {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};  // off, on
  ImageHandle UsaComWinImage = -1;                        // "./06/comWin.png"
  ImageHandle UsaZoomWinImage = -1;                       // "./06/zoomWindow.png"
  ImageHandle UsaAlertImage = -1;                         // "./06/alert_danger.png"
  ImageHandle UsaBackdropImage = -1;                      // "./back/blasckFilter.png"
  ImageHandle UsaEnemyImage = -1;                         // "./06/rader1enemy.png"
  ImageHandle UsaCutInSurface = -1;                       // screen-sized surface of the cut-in
  ImageHandle UsaZoomImage = -1;     // the zoom window's picture (a file, or a part of the
                                     // zoom surface)
  ImageHandle UsaZoomSurface = -1;   // screen-sized surface the stage is captured into
  ImageHandle UsaComFaceImage = -1;  // the communication partner's picture
};

// The overlay's record (usa/usa.cpp), read-only, and its reset (a new game; no handle released).
const UsaState& usaView();
void usaStateReset();
