// The message window: window picture and its variants, speaker name, the typewriter reveal,
// the click-wait icon, the display modes and the seven-button toolbar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct MessageState;

// First call: creates the colours and loads the window, click-wait, toolbar and backlog
// pictures, view 0. Every call: empties the three message lines and clears pending ruby.
void messageWindowInit();
// messageWindowInit, and the window shown again without its display modes (not hidden, no centred
// or black text).
void messageWindowReset();
// Per frame: advances the typewriter by one character (once the message is whole it is complete),
// shows the message whole and releases AwaitClick while skipping, and records what the frame
// draws (the backlog view in the backlog scene, else the window unless it is hidden).
// lineBeyondRead: the script's line to run lies beyond its read progress (the skip rule stops
// there, and the text shows in the read colour only before it).
void messageWindowStep(bool lineBeyondRead);
// Draws the window, toolbar, click-wait icon, name and text (or the backlog view) as the last
// messageWindowStep left them; changes nothing.
void messageWindowDraw();
// Hover, press and actions of the toolbar, with the mouse position (mouseX, mouseY) the cursor
// upkeep sampled; lineBeyondRead as for messageWindowDraw (the skip button then refuses).
// Returns 1 when a button fired this frame, else 0.
int toolbarHandleMouse(int mouseX, int mouseY, bool lineBeyondRead);
// After the present: the button hovered this frame returns to its Off image unless its function
// is still active (Save in the save scene, Load in the load scene, Auto and Skip while on).
void toolbarEndFrame();
// Releases the toolbar images held and loads all of them again; current images for the view:
// Skip Off, Auto On or Off, the others Off.
void toolbarLoadImages();
// Shows a toolbar button (ToolbarButton 1..7) in a look (ToolbarLook) of the current view.
void toolbarShowLook(int button, int look);
// Save and Load back to their Off image (after the save and load scenes).
void toolbarResetSaveButton();
void toolbarResetLoadButton();
// Every toolbar button shows its Out (disabled) image of the current view.
void toolbarShowOutImages();
// Sets the window and toolbar variant 0..3 and prints it.
void messageSetView(int viewIndex);
// Shows a message from the start of its reveal: speaker name and three lines (Shift-JIS, each
// cut to 52 bytes on a character boundary). With speed 1 it shows whole at once.
void messageSetText(const char* name, const char* line1, const char* line2, const char* line3);
// A restored save: the message shown whole at once, with its speaker, ruby and the centred-text
// modes (black text only with centred text). LastLine is the last line that is not empty (0
// when all are). The typewriter has nothing left to reveal.
void messageShowRestored(const char* name, const char* const lines[3], const char* const ruby[3],
                         bool hasRuby, bool center, bool black);
// Appends lines to the current message from its last line on (@@mescat), updates the newest
// backlog entry, clears TextComplete and sets AwaitClick. Returns 1.
int messageAppendLines(const char* const lines[3], const char* const ruby[3], bool hasRuby);

// The window's opacity 0..255, and setting it.
int messageWindowAlpha();
void messageSetWindowAlpha(int alpha);
// The message fonts (plain and edged; -1 before any was made), also used by the backlog, the
// notices and the screens that show text in the message font.
FontHandle messageFontPlain();
FontHandle messageFontEdged();
// Makes both message fonts of face at size and thickness (-1: the face's own), releasing the two
// held. Before the platform is up fontCreate refuses, and both are -1.
void messageCreateFonts(const char* face, int size, int thickness);
// The longest start of text (Shift-JIS, cut on a character boundary) that font draws at most
// maxWidth wide (in the font's own pixels, as fontTextWidth measures): a text from a row drawn
// within its box however long it is. The whole text when it fits or font is none.
std::string textFittingWidth(FontHandle font, const char* text, int maxWidth);

// The display modes of the shown message: centred alone on a plain background, black text.
void messageSetCentered(bool centered);
void messageSetBlackText(bool black);
// Text drawn with a black edge (key E), toggled.
void messageToggleOutline();
// Hides the window (nothing of it is drawn) or shows it again.
void messageSetHidden(bool hidden);
// The speaker name line ("mess" for narration: no name is drawn), Shift-JIS, cut to fit.
void messageSetSpeaker(const char* name);
// The Ctrl skip: on while Ctrl is held (it ignores read progress), off when released.
void messageSetKeySkip(bool on);
// The last line of the message being set up (index 0..2) and its byte length, before
// messageSetText or backlogAdd read them.
void messageSetLastLine(int lastLine, int lastLineLen);
// The reveal jumps to the end of the message (its last line and length).
void messageRevealAll();
// The reveal jumps past every line (the message shows whole whatever its lines hold).
void messageRevealPastTheEnd();
// TextComplete cleared: an advance used the shown message, or a new one starts.
void messageClearComplete();
// Ruby (reading aids) for the next message: the three lines (Shift-JIS, cut to fit), pending
// until a message takes them.
void messageSetRuby(const char* const lines[3]);
// The pending ruby is dropped (an advance, or a skipped message).
void messageDropRuby();

// One typewriter step on m: a double-byte character is revealed whole, a line end moves to the
// next line. Returns true when the message is complete (nothing left to reveal).
bool typewriterStep(MessageState& m);
// True when the screen position lies in the top-left zone (0..1280 x 0..72 pixels, compared
// unsigned: positions left of or above the client area are outside), where clicks and automatic
// advances do not release AwaitClick.
bool inTopLeftZone(int x, int y);
// The mouse is outside the top-left zone now (inMousePos).
bool mouseOutsideTopLeftZone();
