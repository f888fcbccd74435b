// Helpers shared by the title menu and the route selection.
#include "menus/menus_internal.h"

#include "core/display.h"
#include "core/game_state.h"
#include "core/widgets.h"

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
  if (display().FullScreen || !menusMouseDesign()) return;
  if (mouseY < 0 && !shown) {
    winShowCursor(1);
    shown = true;
  } else if (mouseY >= 0 && shown) {
    winShowCursor(0);
    shown = false;
  }
}

void menusDrawCursor(int mouseX, int mouseY) { cursorDraw(mouseX, mouseY); }
