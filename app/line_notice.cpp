// The notice of a failed script line: up to three lines of text on a dark band at the top of the
// screen, drawn over everything else, until kLineNoticeMs have passed.
#include "app/line_notice.h"

#include <vector>

#include "app/game_state.h"
#include "platform/platform.h"
#include "text/sjis.h"

void lineNoticeShow(const std::string& utf8Text) {
  AppState& a = game().app;
  std::vector<char> sjis(utf8Text.size() * 2 + 1);
  if (convertCodePage(65001, utf8Text.c_str(), 932, sjis.data(), static_cast<int>(sjis.size())) <
      0) {
    return;
  }
  sjisCopyBounded(a.LineNotice, sizeof a.LineNotice, sjis.data());
  a.LineNoticeUntilMs = sysNowMs() + kLineNoticeMs;
}

void lineNoticeDraw() {
  GameState& g = game();
  AppState& a = g.app;
  if (a.LineNotice[0] == '\0') return;
  if (sysNowMs() - a.LineNoticeUntilMs >= 0) {
    a.LineNotice[0] = '\0';
    return;
  }
  const FontHandle font = g.settings.FontEdged;
  const double scale = 0.75 * g.shared.ScreenWidth / 1280.0;
  const int margin = static_cast<int>(12 * scale);
  const int lineHeight = static_cast<int>(34 * scale);
  const int width = g.shared.ScreenWidth - 2 * margin;
  // Broken into lines that fit the screen, on character boundaries.
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = a.LineNotice; *p != '\0';) {
    const size_t step = sjisIsLead(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1;
    const std::string next = line + std::string(p, step);
    if (!line.empty() && fontTextWidth(font, next.c_str()) * scale > width) {
      lines.push_back(line);
      if (lines.size() == 3) break;
      line.clear();
      continue;
    }
    line = next;
    p += step;
  }
  if (!line.empty() && lines.size() < 3) lines.push_back(line);
  const int bandHeight = static_cast<int>(lines.size()) * lineHeight + 2 * margin;
  gfxSetBlend(kBlendAlpha, 200);
  gfxFillBox(0, 0, g.shared.ScreenWidth, bandHeight, colorOf(40, 0, 0));
  gfxSetBlend(kBlendNone, 255);
  for (size_t i = 0; i < lines.size(); ++i) {
    fontDrawTextScaled(margin, margin + static_cast<int>(i) * lineHeight, scale, scale,
                       lines[i].c_str(), colorOf(255, 230, 120), font, colorOf(0, 0, 0), 0);
  }
}
