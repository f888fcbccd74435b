// Helpers shared by the title menu and the route selection.
#include "menus/menus_internal.h"

#include "core/game_state.h"

void menusRelease(int32_t& handle) {
  if (handle > 0) gfxDeleteImage(handle);
  handle = -1;
}

void menusReleaseSound(int32_t& handle) {
  if (handle > 0) sndDelete(handle);
  handle = -1;
}

int menusBgmVolume() {
  const SettingsState& s = game().settings;
  return static_cast<int>(s.main_vol * 0.1 * s.BgmVolume);
}

int menusSeVolume() {
  const SettingsState& s = game().settings;
  return static_cast<int>(s.main_vol * 0.1 * s.SeVolume);
}

bool menusMouseDesign() { return game().settings.mouse_design; }

void menusSystemCursorUpkeep(int mouseY, bool& shown) {
  GameState& g = game();
  if (g.shared.FullScreen || !menusMouseDesign()) return;
  if (mouseY < 0 && !shown) {
    winShowCursor(1);
    shown = true;
  } else if (mouseY >= 0 && shown) {
    winShowCursor(0);
    shown = false;
  }
}

void menusDrawCursor(int mouseX, int mouseY) {
  GameState& g = game();
  gfxDrawImageStretched(mouseX, mouseY, static_cast<int>(57 * g.shared.ScaleX + mouseX),
                        static_cast<int>(57 * g.shared.ScaleY + mouseY), g.app.CursorImage, 1);
}
