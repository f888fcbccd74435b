// The armoured-suit overlay ("USA"): boot sequence counters, panel stage flags, mode switches,
// windows, alert and the overlay pictures. Reset: usaReset (the way back to the title, the scenario
// change, the restore of a save).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kUsaTagBytes = 300;  // UsaZoomTag, UsaComFace: at most 299 bytes and their NUL

struct UsaState {
  // Switches and boot sequence
  bool UsaActive = false;        // the overlay is on
  bool UsaImagesPending = true;  // the overlay pictures must be loaded
  int32_t UsaBootStage = 0;      // 0..3 half-turns of the load graph completed
  double UsaGraphAngle = 0.0;    // angle of the load graph, radians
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
  int32_t UsaRadarW = 0;  // revealed widths of the radar and the two battery panels
  int32_t UsaBodyW = 0;
  int32_t UsaArmsW = 0;
  bool UsaEcm = false;  // mode switches
  bool UsaSuppression = false;
  bool UsaHighFration = false;
  bool UsaStandBy = false;  // the standby switch (saved as sb_flg)
  bool UsaRadar = false;    // the radar switch (saved as rad_flg)
  // Windows and alert
  bool UsaZoomOn = false;              // zoom window shown
  int32_t UsaZoomW = 0;                // its opening half-width 0..275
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

  // Pictures (loaded together while UsaImagesPending is set; -1 none)
  ImageHandle UsaCutInImage = -1;  // "./06/cutIn_boot.png"
  ImageHandle UsaCircleMask = -1;  // "./back/whiteCircle2.png" (rule image)
  bool UsaCutInAltLoaded = false;  // "./06/cutIn_boot_alt.png" loaded: the message monitor opens
  ImageHandle UsaCenterMessImage = -1;             // "./06/centerMess.png"
  ImageHandle UsaGraphImage = -1;                  // "./06/circleGraph.png"
  ImageHandle UsaPanelImage = -1;                  // "./06/battleUI_normalMode.png"
  ImageHandle UsaMessageImage = -1;                // "06/messageWindow3.png"
  ImageHandle UsaArmorBattery = -1;                // "./06/armorBattery_100per.png"
  ImageHandle UsaCartridgeBattery = -1;            // "./06/CartridgeBattery_100per.png"
  ImageHandle UsaStandByImages[2] = {-1, -1};      // off / on
  ImageHandle UsaSuppressionImages[2] = {-1, -1};  // off / on
  ImageHandle UsaHighFImages[2] = {-1, -1};        // off / on
  ImageHandle UsaRadarImages[2] = {-1, -1};        // off / on
  ImageHandle UsaEcmImages[2] = {-1, -1};          // off / on
  int32_t UsaStandByLamp = 0;                      // which picture each lamp shows: 0 off, 1 on
  int32_t UsaSuppressionLamp = 0;
  int32_t UsaHighFLamp = 0;
  int32_t UsaRadarLamp = 0;
  int32_t UsaEcmLamp = 0;
  ImageHandle UsaComWinImage = -1;    // "./06/comWin.png"
  ImageHandle UsaZoomWinImage = -1;   // "./06/zoomWindow.png"
  ImageHandle UsaAlertImage = -1;     // "./06/alert_danger.png"
  ImageHandle UsaBackdropImage = -1;  // "./back/blasckFilter.png"
  ImageHandle UsaEnemyImage = -1;     // "./06/rader1enemy.png"
  ImageHandle UsaCutInSurface = -1;   // screen-sized surface of the cut-in
  ImageHandle UsaZoomImage = -1;      // the zoom window's picture
  ImageHandle UsaZoomSurface = -1;    // surface the zoom picture was cut from
  ImageHandle UsaComFaceImage = -1;   // the communication partner's picture
};
