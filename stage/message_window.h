// The message window: window picture and its variants, speaker name, the typewriter reveal,
// ruby, the click-wait icon and the seven-button toolbar.
#pragma once

#include <cstdint>

// Loads the window pictures and fonts that live for the whole run (start-up, once).
void messageWindowInit();
// Draws the message window (or the backlog view in scene 2) and advances the typewriter.
void messageWindowDraw();
// Hover, press and actions of the toolbar. Returns 1 when the mouse is over the toolbar.
int toolbarHandleMouse();
// After the present: pressed toolbar buttons return to their resting images.
void toolbarEndFrame();
// (Re)loads the toolbar images, releasing the ones held.
void toolbarLoadImages();
// Shows a message whole-or-typed: speaker name and three lines (Shift-JIS).
void messageSetText(const char* name, const char* line1, const char* line2, const char* line3);
// Appends lines to the current message from its last line on (@@mescat).
void messageAppendLines(const char* const lines[3], const char* const ruby[3], bool hasRuby);
