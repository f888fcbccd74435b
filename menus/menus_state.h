// State of the title menu and the route selection. The sounds live across scenes (each scene
// releases the previous handle before loading); the rest is set again on scene entry.
#pragma once

#include <cstdint>

#include "core/widgets.h"
#include "platform/platform.h"

constexpr int kTitleMainButtons = 5;  // start, load, options, gift, exit
constexpr int kTitleSubButtons = 3;   // CG gallery, music room, return
constexpr int kTitleNoRow = 5;        // cursor value: no button
constexpr int kRouteButtons = 6;      // numbered row x 2 + column; 4 (grand PV) is never shown
constexpr int kRouteNone = 9;         // selected-button value: none

struct MenusState {
  // Sounds of the menus
  SoundHandle MenuBgm = 0;   // "./bgm/Menu.mp3", the title music; 0 when released
  SoundHandle DecideSe = 0;  // the decision sound of the title and the route selection

  // Title menu
  ButtonImages TitleButtons[kTitleMainButtons];                        // main column images
  ImageHandle TitleCurrent[kTitleMainButtons] = {-1, -1, -1, -1, -1};  // drawn this frame
  ButtonImages SubButtons[kTitleSubButtons];                           // extras sub-menu images
  ImageHandle SubCurrent[kTitleSubButtons] = {-1, -1, -1};             // drawn this frame
  ImageHandle TitleBack = -1;                                          // "./01/01_bg.jpg"
  ImageHandle TitleLogo = -1;                                          // "./01/01_logo.png"
  int32_t MainCursor = kTitleNoRow;     // main row last hovered or reached by keys
  int32_t SubCursor = kTitleNoRow;      // sub-menu row last hovered or reached by keys
  bool ExtrasMenuOpen = false;          // the sub-menu is shown, the main column idle
  bool TitleSystemCursorShown = false;  // system cursor shown instead of the drawn one
  int32_t TitleMouseY = 0;              // mouse y of the previous frame, pixels
  bool QuickLoadKeyDown = false;        // F9 was down in the title's frame before

  // Screenshots (Shift + S in the script scene and the menus)
  bool ScreenshotPending = false;  // take a screenshot after this frame's present
  int32_t LastScreenshotMs = 0;    // ms tick of the last accepted Shift + S

  // Route selection
  ImageHandle RouteBack = -1;          // "./01/rootSelect.png"
  SoundHandle RouteQuestionSe = -1;    // the question sound, played once
  int32_t RouteStartMs = 0;            // sysNowMs at scene entry
  bool RouteQuestionPlayed = false;    // the question sound has been started
  int32_t RouteSelected = kRouteNone;  // button under the pointer last, or none
  ImageHandle RouteCurrent[kRouteButtons] = {-1, -1, -1, -1, -1, -1};  // drawn this frame
  bool RouteSystemCursorShown = false;  // system cursor shown instead of the drawn one
};

// The record of the title menu, the route selection and the screenshots (menus/menus_internal.cpp),
// read-only, and its reset (a new game).
const MenusState& menusView();
void menusStateReset();
