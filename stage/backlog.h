// The backlog: a ring of the last twenty messages, its view, wheel and slider.
#pragma once

// Stores a message as the newest entry (name and lines cut to their fields on a character
// boundary); the twenty-first message overwrites the oldest.
void backlogAdd(const char* name, const char* line1, const char* line2, const char* line3,
                int lastLineLen, int lineCount);
// Empties the ring: every entry cleared, no newest, writing starts again at record 0.
void backlogClear();
// True when the ring holds no entry.
bool backlogEmpty();
// Replaces the newest entry's lines, last-line length and line count (message continuation).
void backlogUpdateNewest(const char* const lines[3], int lastLineLen, int lineCount);
// Fills the view scrolled back by scroll lines; returns true when the oldest entry is shown.
bool backlogFillView(int scroll);
// Draws the view over the stage (the backlog scene).
void backlogDraw();
// The backlog is opened from the script scene: the message's display modes (centred, black text)
// are kept for the way back.
void backlogOpen(bool centerText, bool blackText);
// The way back to the script scene: the message shows whole again, the view is closed, the slider
// let go; with resetScroll the view starts at the newest line next time.
void backlogLeave(bool resetScroll);
// True once after the way back from the backlog (the message window then shows the newest entry
// whole); the flag is cleared by asking.
bool backlogTakeReturn();
// The view follows the dragged slider (its position 1 is the newest view) and prints its place.
void backlogScrollToSlider();
// The view moves one line towards older (+1) or newer (-1) messages with the slider, printing its
// place.
void backlogScrollBy(int delta);
// Opens the view (the backlog scene): close button, first fill, slider geometry. The caller has
// checked that the ring is not empty and saved the text modes.
void backlogEnterView();
// The slider drag of the backlog scene, before backlogInput.
void backlogSliderInput();
// The view's pictures (background, slider, bottom and upper buttons) and the close button's, once
// (the first messageWindowInit).
void backlogLoadPictures();
// The close button shows its On look while pointed at (pressed), else Off.
void backlogShowClose(bool pressed);
// Loads the close button's two images (releasing the ones held); the current image is Off.
void backlogLoadCloseImages();
// Releases the close button's two images.
void backlogReleaseCloseImages();
