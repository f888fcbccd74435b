// Start-up, the frame loop and shutdown: the program's entry point and the ways it ends.
#pragma once

// The whole program: start-up, the frame loop, shutdown. Returns the exit code
// (0 normal end or Cancel, -1 another copy runs or the platform failed to start).
int lanternfallMain();

// Start-up up to the frame loop (the single-instance guard, the window question, the screen
// mode, sysInit, initGame). Returns 1 to enter the frame loop, else the exit code (0 or -1).
int startUp();
// The second half of start-up, right after sysInit: settings, platform options, archive key,
// the once-per-process loads, cursor, sounds, overlay reset, fade step.
void initGame();
// Runs frames until the program is to end. Returns the exit code.
int runFrameLoop();
// Runs one frame of the loop. Returns false when the loop is to end.
bool runOneFrame();
// Shutdown on the loop's end: guard released, console freed, platform ended. Safe to repeat.
void shutdownGame();
// Handler of an exception escaping one script line: the line goes to "errors.txt" and the
// platform ends.
void onScriptLineException(const char* lineText);
