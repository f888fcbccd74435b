// Notices: a short line for the player in the top right corner of the screen, shown for two
// seconds over whatever screen is drawn (a save that failed, a load that cannot be carried out).
#pragma once

#include <cstdint>

constexpr int32_t kNoticeShownMs = 2000;  // how long a notice stays

// Shows text (Shift-JIS) as the notice from now on, in place of any notice shown before.
void noticeShow(const char* text);
// printf-style noticeShow; the text is cut to the notice's length.
void noticeShowf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Draws the notice while it lasts, over everything drawn before it in the frame. Every screen
// calls it last, before its present.
void noticeDraw();
// The notice shown now, "" when none is (its two seconds passed).
const char* noticeText();
// No notice.
void noticeReset();
