// The overlay's columns of a save (t_usa). The overlay state record holds every value stored
// here; the overlay's own drawing and windows use them when it is on.
#include "usa/usa_save.h"

#include "app/game_state.h"
#include "persist/database.h"
#include "stage/message_window.h"
#include "text/sjis.h"
#include "usa/usa.h"

void overlayToSave(DbSlotUsa& usa) {
  const UsaState& u = game().usa;
  for (int& f : usa.flags) f = 0;
  if (u.UsaActive) {
    usa.flags[kUsaSp] = u.UsaSuppression;
    usa.flags[kUsaSb] = u.UsaStandBy;
    usa.flags[kUsaHf] = u.UsaHighFration;
    usa.flags[kUsaEcm] = u.UsaEcm;
    usa.flags[kUsaArm] = 1;
    usa.flags[kUsaZw] = u.UsaZoomOn;
    usa.flags[kUsaCw] = u.UsaComOn;
    usa.flags[kUsaRad] = u.UsaRadar;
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

static void replaceImage(ImageHandle& h, const char* path) {
  if (h > 0) gfxDeleteImage(h);
  h = gfxLoadImage(path, 0);
  if (h < 1) h = -1;
}

void overlayFromSave(const DbSlotUsa& usa) {
  GameState& g = game();
  UsaState& u = g.usa;
  usaReset();
  if (usa.flags[kUsaArm] != 1) {
    u.UsaActive = false;
    g.shared.StageHold = false;
    u.UsaCircleW = 0;
    u.UsaCircleH = 0;
    debugPrint("USAちゃんは起動しないのかい？\n");
    return;
  }
  debugPrint("USAちゃんを起動するんだね\n");
  u.UsaActive = true;
  g.shared.StageHold = true;
  u.UsaCircleW = 0;
  u.UsaCircleH = 0;
  messageWindowInit();
  u.UsaSuppression = usa.flags[kUsaSp] == 1;
  u.UsaSuppressionLamp = u.UsaSuppression ? 1 : 0;
  debugPrint(u.UsaSuppression ? "サプレッションモードを起動\n"
                              : "サプレッションモードを終了するよ\n");
  u.UsaStandByLamp = usa.flags[kUsaSb] == 1 ? 1 : 0;
  u.UsaHighFration = usa.flags[kUsaHf] == 1;
  u.UsaHighFLamp = u.UsaHighFration ? 1 : 0;
  debugPrint(u.UsaHighFration
                 ? "ハイフレーションモードを起動\n限界時間に注意してね\n"
                 : "ハイフレーションモードを終了するよ\nあとでちゃんと整備しなきゃね\n");
  u.UsaEcm = usa.flags[kUsaEcm] == 1;
  u.UsaEcmLamp = u.UsaEcm ? 1 : 0;
  u.UsaRadarLamp = u.UsaEcm ? 1 : 0;
  debugPrint(u.UsaEcm ? "us1.ecmを起動\n専用回線を開くよ\n" : "ECMを解除したよ\n");
  if (usa.flags[kUsaCw] == 1) {
    u.UsaComOn = true;
    sjisCopyBounded(u.UsaComFace, sizeof u.UsaComFace, usa.com_char.c_str());
  }
  const bool enemies = usa.flags[kUsaEum] == 1;
  u.UsaEnemyRot = enemies ? usa.enm_rot : 0;
  u.UsaEnemyNum = enemies ? usa.enmNum : 0;
  u.UsaEnemyOn = true;
  replaceImage(u.UsaEnemyImage, "./06/rader1enemy.png");
  for (int i = 0; i < 5; ++i) u.UsaTags[i] = usa.tag[i];
  if (usa.flags[kUsaAlart] == 1) {
    u.UsaAlertOn = true;
    debugPrint("損傷甚大……これ以上はまずいね\n");
  }
}

void overlayZoomFromSave(const DbSlotUsa& usa) {
  UsaState& u = game().usa;
  if (usa.flags[kUsaArm] != 1 || usa.flags[kUsaZw] != 1) return;
  if (usa.zh != 0) {
    // A part of the stage: the rectangle the zoom window shows.
    u.UsaZoomOn = true;
    u.UsaZoomRect[0] = usa.zx;
    u.UsaZoomRect[1] = usa.zy;
    u.UsaZoomRect[2] = usa.zw;
    u.UsaZoomRect[3] = usa.zh;
    sjisCopyBounded(u.UsaZoomTag, sizeof u.UsaZoomTag, usa.zoomTag.c_str());
    return;
  }
  if (!u.UsaZoomOn) {
    u.UsaZoomOn = true;
    debugPrint("遠くを見たいのかい\n仕方ないね、ズームするよ\n");
    u.UsaZoomW = 0;
  }
  sjisCopyBounded(u.UsaZoomTag, sizeof u.UsaZoomTag, usa.zoomTag.c_str());
  replaceImage(u.UsaZoomImage, u.UsaZoomTag);
}
