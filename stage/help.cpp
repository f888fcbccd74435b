// Help: the one table of the keys and mouse actions, the panel that shows it and its input.
#include "stage/help.h"

#include <algorithm>

#include "core/display.h"
#include "core/input.h"
#include "platform/platform.h"
#include "stage/message_window.h"

namespace {

struct HelpState {
  bool shown = false;     // the help shows
  bool released = false;  // every key and button was up since it opened
};

HelpState gHelp;

bool anyInputDown(const uint8_t* keys) {
  for (int k = 0; k < 256; ++k) {
    if (keys[k] != 0) return true;
  }
  return inMouseButtons() != 0;
}

}  // namespace

const std::vector<HelpRow>& helpRows() {
  static const std::vector<HelpRow> kRows = {
      {"Left click, Enter or the wheel turned towards you",
       "show the whole text, then go on to the next line"},
      {"Wheel turned away from you",
       "open the backlog (the last twenty messages); turn it back or right click to return"},
      {"Right click", "hide or show the message window; on a screen of its own, go back"},
      {"Ctrl (held)", "skip"},
      {"A", "auto-advance"},
      {"E", "outlined text"},
      {"V", "read the text aloud, each message and the choices as they show; V again stops it"},
      {"Shift + S", "screenshot (its file name shows in the top right corner)"},
      {"F6", "quick save (one quick slot beside the hundred)"},
      {"F9", "quick load, in a route or at the title"},
      {"F1, or ? on the title", "this list of keys over the screen, until any key or click"},
      {"The toolbar in the message window",
       "save, load, auto, skip, configuration, backlog (log), title"},
      {"Escape", "end the game at once"},
      {"Alt + Enter", "toggle full screen"},
      {"Pad A", "as a left click; on a screen of buttons, press the one in the frame"},
      {"Pad B", "as a right click: hide the window, or go back from a screen of its own"},
      {"Pad right shoulder (held)", "skip, as Ctrl"},
      {"Pad Y", "open the backlog"},
      {"Pad Start", "open the configuration"},
      {"Pad d-pad or left stick",
       "move the frame between buttons (title, route question, choices, slots, configuration, "
       "extras)"},
  };
  return kRows;
}

std::string helpMarkdown() {
  std::string text;
  for (const HelpRow& row : helpRows()) {
    text += std::string("- ") + row.keys + ": " + row.action + ".\n";
  }
  return text;
}

void helpOpen() {
  gHelp.shown = true;
  gHelp.released = false;
}

bool helpShown() { return gHelp.shown; }

void helpReset() { gHelp = HelpState{}; }

void helpStep(const uint8_t* keys) {
  if (!gHelp.shown) return;
  const int wheel = inWheel(1);  // a turn while the help shows goes no further
  if (!gHelp.released) {
    gHelp.released = !anyInputDown(keys);
    return;
  }
  if (anyInputDown(keys) || wheel != 0) {
    gHelp.shown = false;
    holdInputLock();  // the closing press reaches nothing beneath
  }
}

void helpDraw() {
  if (!gHelp.shown) return;
  // Laid out for 1280 x 720 like the message text: a dark panel over most of the screen, a row
  // per key, the keys in a column of their own.
  const double sx = display().ScreenWidth / 1280.0;
  const double sy = display().ScreenHeight / 720.0;
  auto x = [sx](int v) { return static_cast<int>(v * sx); };
  auto y = [sy](int v) { return static_cast<int>(v * sy); };
  const FontHandle font = messageFontPlain();
  const double ts = 0.6;  // the rows at three fifths of the message size
  gfxSetBlend(kBlendAlpha, 220);
  gfxFillBox(x(30), y(40), x(1250), y(680), colorOf(12, 12, 20));
  gfxSetBlend(kBlendNone, 0);
  gfxDrawBox(x(30), y(40), x(1250), y(680), colorOf(200, 200, 220), 0);
  const uint32_t white = colorOf(255, 255, 255);
  const uint32_t gold = colorOf(255, 220, 140);
  const uint32_t edge = colorOf(0, 0, 0);
  fontDrawTextScaled(x(60), y(60), sx, sy, "Keys and mouse", white, font, edge, 0);
  // The rows share the space between the heading and the closing line.
  const int rows = static_cast<int>(helpRows().size());
  const int pitch = rows > 0 ? std::min(36, (628 - 108) / rows) : 36;
  int top = 108;
  for (const HelpRow& row : helpRows()) {
    fontDrawTextScaled(x(60), y(top), sx * ts, sy * ts, row.keys, gold, font, edge, 0);
    fontDrawTextScaled(x(480), y(top), sx * ts, sy * ts, row.action, white, font, edge, 0);
    top += pitch;
  }
  fontDrawTextScaled(x(60), y(640), sx * ts, sy * ts, "Any key or click closes this.",
                     colorOf(170, 170, 190), font, edge, 0);
}
