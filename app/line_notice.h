// The developer build's notice of a failed script line: the warning the line gave (its script
// file, line and reason) shown across the top of the screen for a few seconds, so a writer sees
// it without a terminal.
#pragma once

#include <string>

constexpr int kLineNoticeMs = 5000;  // how long a notice stays

// Shows the warning text (UTF-8, as the warning channel wrote it) from now on.
void lineNoticeShow(const std::string& utf8Text);
// Draws the notice while it lasts; does nothing otherwise.
void lineNoticeDraw();
