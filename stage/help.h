// Help: the keys and mouse actions the game answers, as one table. F1 (or the title's "?") shows
// it over the current screen until any input; the README's Playing list is the same table
// (lanternfall-tool keys prints it). The screen shown beneath keeps drawing; while the help
// shows, it takes no input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HelpRow {
  const char* keys;    // the key, button or wheel ("Shift + S")
  const char* action;  // what it does
};

// Every key and mouse action of the game, in the order the help and the README list them.
const std::vector<HelpRow>& helpRows();
// The table as the README's Playing list: one "- KEYS: ACTION." line per row.
std::string helpMarkdown();

// Shows the help from now on: it goes with the first key, button or wheel turn after every key
// and button was let go.
void helpOpen();
// Whether the help shows.
bool helpShown();
// One frame of the help while it shows: the input of the frame (keys, the mouse buttons, the
// wheel) read, the help closed on the first new input (which goes no further). keys are the
// frame's key states.
void helpStep(const uint8_t* keys);
// Draws the help over the frame while it shows (before the notice).
void helpDraw();
// No help shown.
void helpReset();
