// Helpers shared by the title menu and the route selection.
#include "menus/menus_internal.h"

#include "core/widgets.h"
#include "db/settings.h"
#include "stage/sound.h"

// Keeps the one record the menu scenes share, handed out writable or read-only, and scales their
// volumes by the main level.
static MenusState gMenus;

MenusState& menusState() { return gMenus; }
const MenusState& menusView() { return gMenus; }
// Handles go back to their defaults with no release call here, so sounds and images still held
// need releasing first.
void menusStateReset() { gMenus = MenusState{}; }

// The cast drops the fraction: main level 5 with volume 75 gives 37.5, so 37.
int menusBgmVolume() { return static_cast<int>(settingsRow().main_vol * 0.1 * bgmVolume()); }

int menusSeVolume() { return static_cast<int>(settingsRow().main_vol * 0.1 * seVolume()); }

bool menusMouseDesign() { return settingsRow().mouse_design; }

void menusDrawCursor(int mouseX, int mouseY) { cursorDraw(mouseX, mouseY); }
