// Handlers of the armoured-suit overlay commands: the armour on and off, ECM, the mode lamps, the
// communication and zoom windows and the danger alert. Each reads its fields and calls the
// overlay (usa/); the overlay draws and times what they switch.
#include "script/usa_commands.h"

#include <cstring>

#include "script/commands.h"
#include "script/script_internal.h"
#include "stage/message_window.h"
#include "usa/usa.h"

namespace {

bool fieldGiven(int i) { return scriptField(i)[0] != '\0'; }

bool fieldIs(int i, const char* text) { return std::strcmp(scriptField(i), text) == 0; }

// A mode of @@usaMode: its name, the switch, and the line of a value that is neither on nor off.
struct UsaModeRow {
  const char* name;
  void (*set)(bool on);
  const char* badValueLine;
};

void setStandBy(bool on) { usaSetLamp(kUsaLampStandBy, on); }

const UsaModeRow kUsaModes[] = {
    {"standBy", setStandBy, "スタンバイモードの指定がおかしいかもしれないね\n"},
    {"supression", usaSetSuppression, "サプレッションモードの指定がおかしいかもしれないね\n"},
    {"highFration", usaSetHighFration, "ハイフレーションモードの指定がおかしいかもしれないね\n"},
};

const UsaModeRow* findMode(const char* name) {
  for (const UsaModeRow& row : kUsaModes) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

int cmdArmerOn(ScriptCursor&) {
  usaStart(true);
  messageSetView(3);
  debugPrint("ウサちゃん起動するんだね\n");
  return 0;
}

int cmdArmerOff(ScriptCursor&) {
  usaArmourOff();
  return 0;
}

int cmdEcm(ScriptCursor&) {
  if (fieldIs(1, "on")) {
    usaSetEcm(true);
  } else if (!fieldGiven(1) || fieldIs(1, "off")) {
    usaSetEcm(false);
  } else {
    debugPrint("ECMモードの指定がおかしいかもしれないね\n");
    warnPrint("@@ecm: %s is neither on nor off; the line is ignored",
              sjisToUtf8(scriptField(1)).c_str());
  }
  return 0;
}

// Pairs of mode and value from field 1: "on" or "off" switch the mode; a missing value switches
// it off and ends the line; another value prints the mode's line and is read as the next mode
// name. A field that names no mode is skipped.
int cmdUsaMode(ScriptCursor&) {
  int i = 1;
  while (fieldGiven(i)) {
    const UsaModeRow* mode = findMode(scriptField(i));
    if (mode == nullptr) {
      warnPrint("@@usaMode: %s is no mode (standBy, supression, highFration); it is skipped",
                sjisToUtf8(scriptField(i)).c_str());
      i += 1;
      continue;
    }
    if (!fieldGiven(i + 1)) {
      mode->set(false);
      break;
    }
    if (fieldIs(i + 1, "on") || fieldIs(i + 1, "off")) {
      mode->set(fieldIs(i + 1, "on"));
      i += 2;
    } else {
      debugPrint("%s", mode->badValueLine);
      warnPrint("@@usaMode: %s %s is neither on nor off; %s is read as the next mode", mode->name,
                sjisToUtf8(scriptField(i + 1)).c_str(), sjisToUtf8(scriptField(i + 1)).c_str());
      i += 1;
    }
  }
  return 0;
}

int cmdComWindow(ScriptCursor&) {
  if (!fieldGiven(1)) {
    debugPrint("誰と通信する気なのかわからないね......\n");
    warnPrint("@@comWindow names no face picture; the line is ignored");
  } else if (fieldIs(1, "off")) {
    comWindowClose();
  } else {
    comWindowOpen(scriptField(1));
  }
  return 0;
}

int cmdZoomWin(ScriptCursor& c) {
  if (!fieldGiven(1)) {
    debugPrint("一体、君はどこを見たいんだい......？\n");
    warnPrint("@@zoomWin names no picture and no rectangle; the line is ignored");
  } else if (fieldIs(1, "off")) {
    zoomWindowClose();
  } else if (fieldGiven(2) && fieldGiven(3) && fieldGiven(4) && !usaShown()) {
    // The window shows the stage as it is now, in the overlay: with the overlay not drawn there
    // is nothing to open, and the hold until it has opened would never end.
    debugPrint("ウサちゃんの画面が出ていないから、ズームはできないよ\n");
    warnPrint("@@zoomWin with a rectangle while the overlay is not shown; the line is ignored");
  } else if (fieldGiven(2) && fieldGiven(3) && fieldGiven(4)) {
    // The rectangle is pinned like a stage position: its corner is x + w, y + h.
    zoomWindowOpen(positionField(c, 1), positionField(c, 2), positionField(c, 3),
                   positionField(c, 4));
  } else {
    zoomWindowFromPicture(scriptField(1));
  }
  return 0;
}

int cmdUsaAlart(ScriptCursor&) {
  if (fieldIs(1, "on")) {
    usaSetAlert(true);
  } else if (fieldIs(1, "off")) {
    usaSetAlert(false);
  } else {
    debugPrint("アラート？何が起きたというのかな......？\n");
    warnPrint("@@usaAlart: \"%s\" is neither on nor off; the line is ignored",
              sjisToUtf8(scriptField(1)).c_str());
  }
  return 0;
}
