// The settings loader: reads the one t_parameter row of "Description" and applies it to the
// settings record, the display mode, the frame pacing, the message fonts and the volume levels.
// Before the platform is up only the plain values apply; fonts and sound follow on the next load.
#include "menus/settings.h"

#include <cstring>

#include "app/game_state.h"
#include "persist/database.h"
#include "platform/platform.h"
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
  GameState& g = game();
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
  g.shared.window_size = static_cast<WindowSize>(stored);
  g.shared.FullScreen = full;
  g.shared.ScreenWidth = w;
  g.shared.ScreenHeight = h;
  gfxSetScreenMode(w, h, 32, 60);
  g.shared.ScaleX = w / 1920.0;
  g.shared.ScaleY = h / 1080.0;
}

static int windowAlphaOf(int level) {
  if (level >= 10) return 255;
  if (level <= 0) return 0;
  return static_cast<int>(level * 25.5);
}

// Creates the two message fonts of face (released first when they exist).
static void createMessageFonts(const char* face) {
  SettingsState& s = game().settings;
  if (s.FontPlain > 0) fontDelete(s.FontPlain);
  if (s.FontEdged > 0) fontDelete(s.FontEdged);
  s.FontPlain = fontCreate(face, kMessageFontSize, -1, kFontAntialias, -1, -1, 0, -1);
  s.FontEdged = fontCreate(face, kMessageFontSize, -1, kFontAntialiasEdge, -1, -1, 0, -1);
}

// The row step: every column arrives as decimal text (the face name as UTF-8). context points
// to a flag set once the row was applied.
static int settingsRow(void* context, const DbRow& row) {
  GameState& g = game();
  SettingsState& s = g.settings;
  if (context != nullptr) *static_cast<bool*>(context) = true;

  // A level outside 0..10 (a damaged row) is read as its default, not as a volume of 0.
  s.dgm_vol = levelOrDefault(dbRowInt(row, 0), kDefaultBgmLevel);
  s.BgmVolume = levelVolume(s.dgm_vol);  // the fade step below needs it before the setters run
  s.se_vol = levelOrDefault(dbRowInt(row, 1), kDefaultSeLevel);
  s.SeVolume = levelVolume(s.se_vol);
  s.main_vol = levelOrDefault(dbRowInt(row, 2), kDefaultMainLevel);

  applyWindowSize(dbRowInt(row, 3));

  long pct = dbRowInt(row, 4);
  if (pct < 0 || pct > 10) pct = 5;
  s.window_pct = static_cast<int32_t>(pct);
  s.WindowAlpha = windowAlphaOf(s.window_pct);

  s.mouse_design = dbRowInt(row, 5) == 1;
  s.mouse_auto = dbRowInt(row, 6) == 1;

  long speed = dbRowInt(row, 7);
  s.speed = static_cast<int32_t>(speed);
  if (speed == 1 || speed == 2) {
    g.shared.FrameDelayMs = 5;
  } else if (speed == 3) {
    g.shared.FrameDelayMs = 15;
  } else if (speed == 4) {
    g.shared.FrameDelayMs = 30;
  }
  double framesPerFade = g.shared.FrameDelayMs > 0 ? 150.0 / g.shared.FrameDelayMs : 150.0;
  g.shared.BgmFadeStep = bgmFadeStepRule(s.BgmVolume / framesPerFade);

  dbRowTextTo(row, 8, s.font, sizeof s.font);
  debugPrint("読み込んだフォント名は%sだけどあってるかな？\n", s.font);

  // Before the platform is up fontCreate refuses (-1), so the fonts follow on the next load; the
  // width line is printed either way (-1 without a font).
  createMessageFonts(s.font);
  debugPrint("font width is %d % d\n", fontTextWidth(s.FontEdged, "漣"), 16);

  s.skip = dbRowInt(row, 9) == 1;
  // check_flg and right_flg (columns 10 and 11) are not applied.

  // The level setters own the volumes in force (they also apply them to what is playing).
  setBgmLevel(s.dgm_vol);
  setSeLevel(s.se_vol);
  return 0;
}

void settingsLoad() {
  GameState& g = game();
  int openResult = 0;
  DbConnection* db = dbOpen(kDescriptionFile, &openResult);
  if (db == nullptr) {
    debugPrint("ごめんね失敗したみたいだ\n");
  } else {
    debugPrint("実験は成功だね\n");
  }
  // A failed open is not used: the read below then fails like a failed SELECT.
  bool applied = false;
  int rc = dbReadSettingsRow(db, settingsRow, &applied);
  if (rc != kDbOk) {
    debugPrint("失敗……？そんなはずは……\n");
  } else {
    debugPrint("設定を読み込んでおいたよ\n読み込んだフォント名は%sだけどあってるかな？\n",
               g.settings.font);
  }
  if (dbClose(db) == kDbOk) debugPrint("開けたら〆る……だね\n");
  // Without the row the fonts would never be made and no text would ever show: once the
  // platform is up, the message fonts are made from the values in force.
  SettingsState& s = g.settings;
  if (!applied && sysIsUp() && (s.FontPlain < 1 || s.FontEdged < 1)) {
    warnPrint("the settings row of \"%s\" could not be read; the message fonts use %s",
              kDescriptionFile, s.font[0] != '\0' ? "the face in force" : "the default face");
    createMessageFonts(s.font);
  }
}

void windowAlphaFromSetting() {
  SettingsState& s = game().settings;
  if (s.window_pct >= 0 && s.window_pct <= 10) {
    s.WindowAlpha = static_cast<int32_t>(s.window_pct * 25.5);
  } else {
    s.window_pct = 5;
    s.WindowAlpha = 127;
  }
}
