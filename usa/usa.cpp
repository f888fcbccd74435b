// The armoured-suit overlay: its reset and its per-frame drawing.
#include "usa/usa.h"

#include "app/game_state.h"

static void releaseHandle(ImageHandle& h) {
  if (h > 0) gfxDeleteImage(h);
  h = -1;
}

void usaReset() {
  GameState& g = game();
  UsaState& u = g.usa;
  ImageHandle* pictures[] = {
      &u.UsaCutInImage,       &u.UsaCircleMask,           &u.UsaCenterMessImage,
      &u.UsaGraphImage,       &u.UsaPanelImage,           &u.UsaMessageImage,
      &u.UsaArmorBattery,     &u.UsaCartridgeBattery,     &u.UsaStandByImages[0],
      &u.UsaStandByImages[1], &u.UsaSuppressionImages[0], &u.UsaSuppressionImages[1],
      &u.UsaHighFImages[0],   &u.UsaHighFImages[1],       &u.UsaRadarImages[0],
      &u.UsaRadarImages[1],   &u.UsaEcmImages[0],         &u.UsaEcmImages[1],
      &u.UsaComWinImage,      &u.UsaZoomWinImage,         &u.UsaAlertImage,
      &u.UsaBackdropImage,    &u.UsaEnemyImage,           &u.UsaCutInSurface,
      &u.UsaZoomImage,        &u.UsaZoomSurface,          &u.UsaComFaceImage,
  };
  for (ImageHandle* h : pictures) releaseHandle(*h);
  u = UsaState{};  // every counter and flag at its start value, UsaImagesPending set
  g.shared.StageHold = false;
}

bool usaActive() { return game().usa.UsaActive; }

void usaDraw() {}
