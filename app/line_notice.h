// The developer build's notices on screen, so a writer sees a fault without a terminal: a
// warning outside a script line across the top of the screen for a few seconds, and the stop
// screen of a failed script line, where the script waits until the writer goes on, reloads the
// script or opens the line in the editor.
#pragma once

#include <string>

constexpr int kLineNoticeMs = 5000;  // how long a notice stays

// Shows the warning text (UTF-8, as the warning channel wrote it) from now on.
void lineNoticeShow(const std::string& utf8Text);
// Draws the notice while it lasts; does nothing otherwise.
void lineNoticeDraw();

// After a frame of the script scene that warned: the last warning stops the script on the stop
// screen when it came from a script line (it names a "FILE:LINE") and the script scene goes on;
// any other is shown on the band.
void lineNoticeTake(bool scriptGoesOn);
// Stops the script on the stop screen for the warning a script line gave: where is its "FILE:LINE"
// (UTF-8, as the warning named it), reason the rest of the warning.
void lineStopRaise(const std::string& where, const std::string& reason);
// True while the stop screen waits.
bool lineStopActive();
// A frame of the stop screen, the keys of the frame read: Enter goes on with the line after the
// failed one, F5 reads the script again and runs the failed line anew, E opens the line in the
// writer's editor ($VISUAL or $EDITOR) and stays. The press that leaves also takes the input latch,
// so it does not advance the message as well.
void lineStopKeys();
// Draws the stop screen over everything while it waits.
void lineStopDraw();
