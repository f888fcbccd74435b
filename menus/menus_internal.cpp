// Helpers shared by the title menu and the route selection.
#include "menus/menus_internal.h"

static MenusState gMenus;

MenusState& menusState() { return gMenus; }
const MenusState& menusView() { return gMenus; }
void menusStateReset() { gMenus = MenusState{}; }

#include "core/display.h"
#include "core/widgets.h"
#include "db/settings.h"
#include "stage/sound.h"

int menusBgmVolume() { return static_cast<int>(settingsRow().main_vol * 0.1 * bgmVolume()); }

int menusSeVolume() { return static_cast<int>(settingsRow().main_vol * 0.1 * seVolume()); }

bool menusMouseDesign() { return settingsRow().mouse_design; }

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
