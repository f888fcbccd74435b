// Notices: the one line a screen shows the player when something they asked for did not happen.
// The record is this file's own; every screen draws it through noticeDraw.
#include "stage/notice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "platform/platform.h"
#include "stage/message_window.h"
#include "text/sjis.h"

namespace {

constexpr int kNoticeBytes = 160;  // a notice: at most 159 bytes and its NUL

struct NoticeState {
  char text[kNoticeBytes] = {};  // Shift-JIS; "" none
  int32_t shownAt = 0;           // ms tick when it was shown
};

NoticeState gNotice;

bool noticeLasts() {
  return gNotice.text[0] != '\0' && sysNowMs() - gNotice.shownAt < kNoticeShownMs;
}

}  // namespace

void noticeShow(const char* text) {
  sjisCopyBounded(gNotice.text, sizeof gNotice.text, text != nullptr ? text : "");
  gNotice.shownAt = sysNowMs();
}

void noticeShowf(const char* format, ...) {
  char text[kNoticeBytes * 2];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  noticeShow(text);
}

const char* noticeText() { return noticeLasts() ? gNotice.text : ""; }

void noticeReset() { gNotice = NoticeState{}; }

void noticeDraw() {
  if (!noticeLasts()) return;
  // Laid out for 1280 x 720 like the message text: a dark band at the top right, 16 px from the
  // edges, the text in the message font with 12 px around it.
  const double sx = display().ScreenWidth / 1280.0;
  const double sy = display().ScreenHeight / 720.0;
  const FontHandle font = messageFontPlain();
  int width = fontTextWidth(font, gNotice.text);
  if (width < 0) width = 0;
  if (width > 1280 - 56) width = 1280 - 56;
  const int x2 = 1280 - 16;
  const int x1 = x2 - width - 24;
  const int y1 = 16;
  const int y2 = y1 + 28 + 24;
  gfxSetBlend(kBlendAlpha, 200);
  gfxFillBox(static_cast<int>(x1 * sx), static_cast<int>(y1 * sy), static_cast<int>(x2 * sx),
             static_cast<int>(y2 * sy), colorOf(16, 16, 24));
  gfxSetBlend(kBlendNone, 0);
  gfxSetClipRect(static_cast<int>(x1 * sx), static_cast<int>(y1 * sy), static_cast<int>(x2 * sx),
                 static_cast<int>(y2 * sy));
  fontDrawTextScaled(static_cast<int>((x1 + 12) * sx), static_cast<int>((y1 + 12) * sy), sx, sy,
                     gNotice.text, colorOf(255, 255, 255), font, colorOf(0, 0, 0), 0);
  gfxSetClipRect(0, 0, display().ScreenWidth, display().ScreenHeight);
}
