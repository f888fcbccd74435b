// The program's life: start-up, the loop of frames, every way the program ends, the one shutdown
// path and the handler of a failed script line.
#pragma once

// The copy of the warning channel in the game folder: the warnings of the last run (the lines
// standard error shows, for a game started from a launcher).
constexpr const char* kWarningLogFile = "log.txt";

// The whole program (what main runs): start-up, the frame loop, the end. Returns the exit code
// (0 normal end or Cancel, -1 another copy runs or the platform failed to start).
int lanternfallMain();

// Start-up up to the frame loop (the single-instance guard, the window question, the screen
// mode, sysInit, initGame). Returns 1 to enter the frame loop, else the exit code (0 or -1).
int startUp();
// The second half of start-up, right after sysInit: settings, platform options, archive key, the
// app's ways out of a scene handed to the subsystems (setSceneExits), the once-per-process loads,
// cursor, sounds, overlay reset, fade step.
void initGame();
// Runs frames (runOneFrame) until the program is to end, then ends it: a failed script line goes
// to its handler, every other end to the shutdown path unless the platform has ended already.
// Returns the exit code, 0.
int runFrameLoop();
// The one shutdown path: guard released, console freed, platform ended, PlatformEnded set. Safe
// to repeat. The menus reach it through askForProgramEnd (app/scene.h).
void shutdownGame();
// Handler of an exception escaping one script line: the line goes to "errors.txt" and the program
// shuts down.
void onScriptLineException(const char* lineText);
