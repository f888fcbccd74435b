// The settings loader: reads the one t_parameter row of "Description" and the voice setting into
// the settings row in force (db/settings.h) and applies them to the display mode, the frame
// pacing, the message fonts and the volume levels.
// Before the platform is up only the plain values apply; fonts and sound follow on the next load.
#include "menus/settings.h"

#include <cstring>

#include "core/display.h"
#include "core/run_flags.h"
#include "db/additions.h"
#include "db/database.h"
#include "db/settings.h"
#include "platform/platform.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound.h"

// 0..255 volume of a 0..10 level: int(level x 25.5), clamped.
static int levelVolume(long level) {
  double v = static_cast<double>(level) * 25.5;
  if (v <= 0.0) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int>(v);
}

static int32_t levelOrDefault(long stored, int32_t fallback) {
  return stored >= 0 && stored <= 10 ? static_cast<int32_t>(stored) : fallback;
}

static void applyWindowSize(long stored) {
  int w, h;
  bool full;
  switch (stored) {
    case kWindow1280x720:
      w = 1280;
      h = 720;
      full = false;
      break;
    case kWindow960x540:
      w = 960;
      h = 540;
      full = false;
      break;
    case kFullScreen1920x1080:
      w = 1920;
      h = 1080;
      full = true;
      break;
    default:
      return;  // any other value changes nothing
  }
  setWindowSize(static_cast<WindowSize>(stored));
  setFullScreen(full);
  setScreenSize(w, h);
  gfxSetScreenMode(w, h, 32, 60);
}

static int windowAlphaOf(int level) {
  if (level >= 10) return 255;
  if (level <= 0) return 0;
  return static_cast<int>(level * 25.5);
}

// The row step: every column arrives as decimal text (the face name as UTF-8). context points
// to a flag set once the row was applied.
static int applySettingsRow(void* context, const DbRow& row) {
  if (context != nullptr) *static_cast<bool*>(context) = true;

  // A level outside 0..10 (a damaged row) is read as its default, not as a volume of 0.
  settingsSetMusicLevel(levelOrDefault(dbRowInt(row, 0), kDefaultBgmLevel));
  // The fade step below needs the volume before the setters run.
  holdBgmVolume(levelVolume(settingsRow().dgm_vol));
  settingsSetEffectLevel(levelOrDefault(dbRowInt(row, 1), kDefaultSeLevel));
  holdSeVolume(levelVolume(settingsRow().se_vol));
  settingsSetMainLevel(levelOrDefault(dbRowInt(row, 2), kDefaultMainLevel));

  applyWindowSize(dbRowInt(row, 3));

  long pct = dbRowInt(row, 4);
  if (pct < 0 || pct > 10) pct = 5;
  settingsSetWindowLevel(static_cast<int32_t>(pct));
  messageSetWindowAlpha(windowAlphaOf(settingsRow().window_pct));

  settingsSetMouseDesign(dbRowInt(row, 5) == 1);
  settingsSetMouseAuto(dbRowInt(row, 6) == 1);

  long speed = dbRowInt(row, 7);
  settingsSetSpeed(static_cast<int32_t>(speed));
  if (speed == 1 || speed == 2) {
    setFrameDelayMs(5);
  } else if (speed == 3) {
    setFrameDelayMs(15);
  } else if (speed == 4) {
    setFrameDelayMs(30);
  }
  double framesPerFade = runFlags().FrameDelayMs > 0 ? 150.0 / runFlags().FrameDelayMs : 150.0;
  setBgmFadeStep(bgmFadeStepRule(bgmVolume() / framesPerFade));

  char face[kSettingsFontBytes];
  dbRowTextTo(row, 8, face, sizeof face);
  settingsSetFont(face);
  debugPrint("読み込んだフォント名は%sだけどあってるかな？\n", settingsRow().font);

  // Before the platform is up fontCreate refuses (-1), so the fonts follow on the next load; the
  // width line is printed either way (-1 without a font).
  messageCreateFonts(settingsRow().font, kMessageFontSize, -1);
  debugPrint("font width is %d % d\n", fontTextWidth(messageFontEdged(), "漣"), 16);

  settingsSetSkip(dbRowInt(row, 9) == 1);
  // check_flg and right_flg (columns 10 and 11) are not applied.

  // The level setters own the volumes in force (they also apply them to what is playing).
  setBgmLevel(settingsRow().dgm_vol);
  setSeLevel(settingsRow().se_vol);
  return 0;
}

void settingsLoad() {
  int openResult = 0;
  DbConnection* db = dbOpen(kDescriptionFile, &openResult);
  if (db == nullptr) {
    debugPrint("ごめんね失敗したみたいだ\n");
  } else {
    debugPrint("実験は成功だね\n");
  }
  // A failed open is not used: the read below then fails like a failed SELECT.
  bool applied = false;
  int rc = dbReadSettingsRow(db, applySettingsRow, &applied);
  if (rc != kDbOk) {
    debugPrint("失敗……？そんなはずは……\n");
  } else {
    debugPrint("設定を読み込んでおいたよ\n読み込んだフォント名は%sだけどあってるかな？\n",
               settingsRow().font);
  }
  // The voice setting beside the row; a file without it (not yet given the game's own tables)
  // leaves the voice as it is.
  const int voice = dbReadVoice(db);
  if (voice >= 0) settingsSetVoice(voice == 1);
  if (dbClose(db) == kDbOk) debugPrint("開けたら〆る……だね\n");
  // Without the row the fonts would never be made and no text would ever show: once the
  // platform is up, the message fonts are made from the values in force.
  if (!applied && sysIsUp() && (messageFontPlain() < 1 || messageFontEdged() < 1)) {
    warnPrint("the settings row of \"%s\" could not be read; the message fonts use %s",
              kDescriptionFile,
              settingsRow().font[0] != '\0' ? "the face in force" : "the default face");
    messageCreateFonts(settingsRow().font, kMessageFontSize, -1);
  }
}

void windowAlphaFromSetting() {
  if (settingsRow().window_pct >= 0 && settingsRow().window_pct <= 10) {
    messageSetWindowAlpha(static_cast<int32_t>(settingsRow().window_pct * 25.5));
  } else {
    settingsSetWindowLevel(5);
    messageSetWindowAlpha(127);
  }
}
