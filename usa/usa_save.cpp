// The overlay's columns of a save (t_usa). The overlay state record holds every value stored
// here; the overlay's own drawing and windows use them when it is on.
#include "usa/usa_save.h"

#include "core/run_flags.h"
#include "db/database.h"
#include "usa/usa.h"
#include "usa/usa_internal.h"

void overlayToSave(DbSlotUsa& usa) {
  const UsaState& u = usaState();
  for (int& f : usa.flags) f = 0;
  if (u.UsaActive) {
    usa.flags[kUsaSp] = u.UsaSuppression;
    usa.flags[kUsaSb] = u.UsaLampOn[kUsaLampStandBy];
    usa.flags[kUsaHf] = u.UsaHighFration;
    usa.flags[kUsaEcm] = u.UsaEcm;
    usa.flags[kUsaArm] = 1;
    usa.flags[kUsaZw] = u.UsaZoomOn;
    usa.flags[kUsaCw] = u.UsaComOn;
    usa.flags[kUsaRad] = u.UsaLampOn[kUsaLampRadar];
    usa.flags[kUsaEum] = u.UsaEnemyOn;
    usa.flags[kUsaAlart] = u.UsaAlertOn;
  }
  usa.enm_rot = u.UsaEnemyRot;
  for (int i = 0; i < 5; ++i) usa.tag[i] = u.UsaTags[i];
  usa.com_char = u.UsaComFace;
  usa.zoomTag = u.UsaZoomTag;
  usa.enmNum = u.UsaEnemyNum;
  usa.zx = u.UsaZoomRect[0];
  usa.zy = u.UsaZoomRect[1];
  usa.zw = u.UsaZoomRect[2];
  usa.zh = u.UsaZoomRect[3];
}

void overlayFromSave(const DbSlotUsa& usa) {
  UsaState& u = usaState();
  usaReset();
  usaLoadImages();
  if (usa.flags[kUsaArm] != 1) {
    u.UsaActive = false;
    setStageHold(false);
    u.UsaCircleW = 0;
    u.UsaCircleH = 0;
    debugPrint("USAちゃんは起動しないのかい？\n");
    return;
  }
  debugPrint("USAちゃんを起動するんだね\n");
  usaStart(true);
  usaSetBooted();
  usaSetSuppression(usa.flags[kUsaSp] == 1);
  // The standby lamp is the standby switch: a later save stores what this one did.
  usaSetLamp(kUsaLampStandBy, usa.flags[kUsaSb] == 1);
  usaSetHighFration(usa.flags[kUsaHf] == 1);
  usaSetEcm(usa.flags[kUsaEcm] == 1);
  if (usa.flags[kUsaZw] == 1 && usa.zh == 0) zoomWindowFromPicture(usa.zoomTag.c_str());
  if (usa.flags[kUsaCw] == 1) comWindowOpen(usa.com_char.c_str());
  const bool enemies = usa.flags[kUsaEum] == 1;
  u.UsaEnemyRot = enemies ? usa.enm_rot : 0;
  u.UsaEnemyNum = enemies ? usa.enmNum : 0;
  u.UsaEnemyOn = true;
  ImageHandle& marker = u.UsaEnemyImage;
  if (marker > 0) gfxDeleteImage(marker);
  marker = gfxLoadImage("./06/rader1enemy.png", 0);
  if (marker < 1) marker = -1;
  for (int i = 0; i < 5; ++i) u.UsaTags[i] = usa.tag[i];
  if (usa.flags[kUsaAlart] == 1) usaSetAlert(true);
}

void overlayZoomFromSave(const DbSlotUsa& usa) {
  UsaState& u = usaState();
  if (usa.flags[kUsaArm] != 1 || usa.flags[kUsaZw] != 1 || usa.zh == 0) return;
  zoomWindowOpen(usa.zx, usa.zy, usa.zw, usa.zh);
  // The restored game waits for a click, not for the window to open.
  u.UsaZoomHolds = false;
  setStageHold(false);
}
