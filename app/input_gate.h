// The input gate of the script scene: clicks, Enter and the wheel advance, skip, auto, window
// hiding, keyboard shortcuts, the game-drawn cursor, and the backlog scene's input.
#pragma once

void cursorUpkeep();
void inputGate();
void keyboardShortcuts();
void autoAdvance();
void backlogInput();
void openBacklog();
// speed 1 or 2 -> FrameDelayMs 5; 3 -> 15; 4 -> 30; then BgmFadeStep from the music volume.
void applySpeed(int speed);
