// The input gate of the script scene: clicks, Enter and the wheel advance, skip, auto, window
// hiding, keyboard shortcuts, the game-drawn cursor, and the backlog scene's input.
#pragma once

// Samples the mouse, shows or hides the game and system cursors (the script and backlog scenes,
// first).
void cursorUpkeep();
// Click, Enter, wheel, right click, keys E, A and Ctrl of the script scene.
void inputGate();
// F1 (help), F6 (quick save), F9 (quick load), V (the voice), the pad's Y (backlog) and Start
// (configuration), Shift + S (and the developer keys in the developer build), while the window
// is active.
void keyboardShortcuts();
// Releases AwaitClick 2000 ms after the text is complete while auto mode is on.
void autoAdvance();
// The backlog scene's input after the slider routine: slider, wheel, close button, right click.
void backlogInput();
// Opens the backlog from the script scene (wheel away from the player).
void openBacklog();
// speed 1 or 2 -> FrameDelayMs 5; 3 -> 15; 4 -> 30; then BgmFadeStep from the music volume.
void applySpeed(int speed);
// The input latch's release rule: once the right button, Enter and the left button are up (or
// the wheel turned towards the player), more than 100 ms after InputLockTime, while active.
void inputLockRelease();
