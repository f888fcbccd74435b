// The developer build's notices: a warning on a dark band at the top of the screen until
// kLineNoticeMs have passed, and the stop screen of a failed script line with its three keys.
#include "app/line_notice.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "platform/platform.h"
#include "script/loader.h"
#include "text/sjis.h"

namespace {

// UTF-8 text in Shift-JIS ("" when it has none).
std::string toSjis(const std::string& utf8) {
  // A UTF-8 text of n bytes holds at most n characters and Shift-JIS needs at most two bytes for
  // one, so 2n + 1 leaves room for the ending NUL: "abc" gets 7 bytes.
  std::vector<char> sjis(utf8.size() * 2 + 1);
  if (convertCodePage(65001, utf8.c_str(), 932, sjis.data(), static_cast<int>(sjis.size())) < 0) {
    return "";
  }
  return sjis.data();
}

// Shift-JIS text broken into at most maxLines lines that fit width pixels drawn at scale, on
// character boundaries.
std::vector<std::string> wrapped(const char* text, FontHandle font, double scale, int width,
                                 size_t maxLines) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = text; *p != '\0';) {
    // A lead byte takes its trail byte along, so a line never breaks inside a character. A lead
    // byte just before the NUL counts as one byte, or p would step past the end of the text.
    const size_t step = sjisIsLead(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1;
    const std::string next = line + std::string(p, step);
    // The character that does not fit is tried again on the new line. The test for an empty line
    // makes one wider than width still take a line of its own; without it the loop would never
    // advance.
    if (!line.empty() && fontTextWidth(font, next.c_str()) * scale > width) {
      lines.push_back(line);
      // The rest of the text is dropped once maxLines lines are full.
      if (lines.size() == maxLines) return lines;
      line.clear();
      continue;
    }
    line = next;
    p += step;
  }
  if (!line.empty() && lines.size() < maxLines) lines.push_back(line);
  return lines;
}

}  // namespace

// A new notice replaces the one on screen and starts the time anew. Text that has no Shift-JIS
// form leaves the earlier notice and its deadline as they were.
void lineNoticeShow(const std::string& utf8Text) {
  AppState& a = game().app;
  const std::string sjis = toSjis(utf8Text);
  if (sjis.empty()) return;
  sjisCopyBounded(a.LineNotice, sizeof a.LineNotice, sjis.c_str());
  a.LineNoticeUntilMs = sysNowMs() + kLineNoticeMs;
}

// An empty LineNotice means that there is nothing to show, so expiry only has to clear its first
// byte. A notice shown at tick 1000 is drawn up to tick 5999 and cleared by the first draw from
// 6000 on.
void lineNoticeDraw() {
  GameState& g = game();
  AppState& a = g.app;
  if (a.LineNotice[0] == '\0') return;
  if (sysNowMs() - a.LineNoticeUntilMs >= 0) {
    a.LineNotice[0] = '\0';
    return;
  }
  const FontHandle font = g.settings.FontEdged;
  // Sizes follow the screen width: at 1280 the scale is 0.75, the margin 9 and the line height 25,
  // so three lines give a band of 3 * 25 + 18 = 93 pixels.
  const double scale = 0.75 * g.shared.ScreenWidth / 1280.0;
  const int margin = static_cast<int>(12 * scale);
  const int lineHeight = static_cast<int>(34 * scale);
  const int width = g.shared.ScreenWidth - 2 * margin;
  const std::vector<std::string> lines = wrapped(a.LineNotice, font, scale, width, 3);
  const int bandHeight = static_cast<int>(lines.size()) * lineHeight + 2 * margin;
  gfxSetBlend(kBlendAlpha, 200);
  gfxFillBox(0, 0, g.shared.ScreenWidth, bandHeight, colorOf(40, 0, 0));
  // Blending ends before the text, which would otherwise be drawn with the band's blend parameter.
  gfxSetBlend(kBlendNone, 255);
  for (size_t i = 0; i < lines.size(); ++i) {
    fontDrawTextScaled(margin, margin + static_cast<int>(i) * lineHeight, scale, scale,
                       lines[i].c_str(), colorOf(255, 230, 120), font, colorOf(0, 0, 0), 0);
  }
}

void lineNoticeTake(bool scriptGoesOn) {
  const std::string where = warnLastContext();
  const std::string text = warnLastText();
  // The text must begin with the context and ": ", so "usa.txt:12: no picture" with the context
  // "usa.txt:12" stops the script with the reason "no picture". The extra 2 is the length of ": ".
  if (scriptGoesOn && !where.empty() && text.compare(0, where.size() + 2, where + ": ") == 0) {
    lineStopRaise(where, text.substr(where.size() + 2));
  } else {
    lineNoticeShow(text);
  }
}

// Fills the state that lineStopKeys and lineStopDraw work from; LineStopped is the flag that both
// the drawing and lineStopActive go by.
void lineStopRaise(const std::string& where, const std::string& reason) {
  GameState& g = game();
  AppState& a = g.app;
  a.LineStopped = true;
  a.LineStopWhere = where;
  a.LineStopReason = reason;
  // The last colon is the one before the line number, so a colon in the path does no harm:
  // "usa.txt:120" gives 120. Without a colon the line is 0.
  const size_t colon = where.rfind(':');
  a.LineStopLine = colon == std::string::npos ? 0 : std::atoi(where.c_str() + colon + 1);
  // The editor opens the source the loaded script comes from, when the sources map names it.
  a.LineStopFile = g.script.SourceFile;
  a.LineNotice[0] = '\0';  // the stop screen says it all
  // Skipping ends here, or the lines after the stop would run on without waiting.
  g.shared.SkipMode = false;
  debugPrint("%sで止まったよ\n", toSjis(where).c_str());
}

bool lineStopActive() { return game().app.LineStopped; }

void lineStopKeys() {
  GameState& g = game();
  AppState& a = g.app;
  // A key counts only in the frame it goes down, so holding it does not repeat the action. With
  // several pressed at once, Enter goes before F5 and F5 before E.
  auto pressed = [&a](int key) { return a.Keys[key] == 1 && a.PrevKeys[key] != 1; };
  if (pressed(kKeyEnter)) {
    a.LineStopped = false;
    takeInputLock(sysNowMs());  // the Enter that goes on does not also advance the message
  } else if (pressed(kKeyF5)) {
    // The count taken before the reload tells whether the reload itself warned; if it failed
    // without a warning, the old reason stays on screen.
    const int warnings = warnCount();
    a.LineStopped = false;
    if (reloadScript(g.script.cursor) != 0) {
      // The script could not be read again: the stop stays, saying why.
      a.LineStopped = true;
      if (warnCount() != warnings) a.LineStopReason = warnLastText();
    }
    // The latch is taken whether or not the reload worked, so the F5 press is used up in both
    // cases.
    takeInputLock(sysNowMs());
  } else if (pressed(kKeyE) && !a.LineStopFile.empty()) {
    // LineStopped is left alone here, so the stop screen stays whether or not the editor starts.
    if (sysOpenInEditor(a.LineStopFile.c_str(), a.LineStopLine) != 0) {
      warnPrint("the editor could not be started for %s (set VISUAL or EDITOR)",
                a.LineStopFile.c_str());
    }
  }
}

void lineStopDraw() {
  GameState& g = game();
  const AppState& a = g.app;
  if (!a.LineStopped) return;
  const FontHandle font = g.settings.FontEdged;
  const double scale = 0.75 * g.shared.ScreenWidth / 1280.0;
  const int margin = static_cast<int>(40 * scale);
  const int lineHeight = static_cast<int>(40 * scale);
  const int width = g.shared.ScreenWidth - 2 * margin;
  gfxSetBlend(kBlendAlpha, 215);
  gfxFillBox(0, 0, g.shared.ScreenWidth, g.shared.ScreenHeight, colorOf(30, 0, 0));
  gfxSetBlend(kBlendNone, 255);
  const std::string editor = sysEditorCommand();
  // The texts stay in UTF-8 until they are drawn, because the place, the reason and the editor
  // command are joined to them first. The empty entry is a gap between the fault and the keys.
  std::vector<std::pair<std::string, uint32_t>> texts = {
      {"The script stopped at " + a.LineStopWhere, colorOf(255, 230, 120)},
      {a.LineStopReason, colorOf(255, 255, 255)},
      {"", 0},
      {"Enter: go on with the next line", colorOf(200, 220, 255)},
      {"F5: read the script again (after make game) and run this line anew",
       colorOf(200, 220, 255)},
  };
  // The E line tells which condition holds: no source file known, no editor set, or both present.
  // The missing file comes first, since lineStopKeys ignores E without one.
  if (a.LineStopFile.empty()) {
    texts.push_back(
        {"(no source file is known for this script: the game folder was not built by "
         "make game, so the editor cannot open it)",
         colorOf(160, 160, 160)});
  } else if (editor.empty()) {
    texts.push_back(
        {"E: opens the line in your editor once VISUAL or EDITOR is set", colorOf(160, 160, 160)});
  } else {
    texts.push_back({"E: open line " + std::to_string(a.LineStopLine) + " in " + editor,
                     colorOf(200, 220, 255)});
  }
  int y = margin;
  for (const auto& [utf8, colour] : texts) {
    const std::string sjis = toSjis(utf8);
    // Each text may wrap to four lines, and y moves on by the lines really drawn, so a long reason
    // pushes the key help down instead of covering it.
    for (const std::string& line : wrapped(sjis.c_str(), font, scale, width, 4)) {
      fontDrawTextScaled(margin, y, scale, scale, line.c_str(), colour, font, colorOf(0, 0, 0), 0);
      y += lineHeight;
    }
    // An empty text yields no lines from wrapped, so the gap is added here: half a line, 15 pixels
    // at a width of 1280.
    if (sjis.empty()) y += lineHeight / 2;
  }
}
