// The program's life: start-up, the loop of frames, every way the program ends, the one shutdown
// path and the handler of a failed script line.
#pragma once

// The copy of the warning channel in the game folder: the warnings of the last run (the lines
// standard error shows, for a game started from a launcher).
constexpr const char* kWarningLogFile = "log.txt";

// The whole program (what main runs): start-up, the frame loop, the end. Returns the exit code
// (0 normal end or Cancel, -1 another copy runs or the platform failed to start).
int lanternfallMain();

#ifdef LANTERNFALL_DEV_BUILD
// The developer build's command line, then the whole program. "--warp FILE:LINE" starts the
// script FILE at its line LINE (the editor's line) with an empty stage, without the window
// question (a window of the stored size) and the title. FILE is the source file as lint names it
// ("demo/scripts/usa.txt"), its bare name ("usa.txt"), or the stored script ("./script/usa.rvk5",
// "usa.rvk5"). "--frames N" (a whole number from 1 to 10^9) ends the program itself after N
// frames with its normal exit, as a closed window does, and skips the window question (a window
// of the stored size): a run under a file mutation tool ends on its own unless it hangs. Returns
// the exit code; 2 with the fault on standard error for a command line it cannot follow.
int lanternfallMainWithArguments(int argc, char** argv);
// Loads the script a warp names and finds its line: the first stored line at or after the
// editor's line (a blank or comment line starts at the command after it). 0 when the warp can
// start (startUp then skips the window question), -1 with the fault on the warning channel.
int warpPrepare(const char* fileAndLine);
// After start-up: the script scene at the warp's line, the script running from there.
void warpStart();
#endif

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
// to repeat. The menus reach it through askForProgramEnd (core/scene.h).
void shutdownGame();
// Handler of an exception escaping one script line: the line goes to "errors.txt" and the program
// shuts down.
void onScriptLineException(const char* lineText);
// Puts the whole game back to its start values (the once-only flags and the values set before
// the platform starts included). Tests call it after ending the platform.
void gameReset();
