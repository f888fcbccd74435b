// Loading a scenario script: read byte by byte, unscrambled, split into lines, read progress.
#pragma once

#include <string>

// Sets the read progress (ReadProgress) and the read marks as it stands for: lines 0 .. line - 1
// read, the others not (-1: nothing read, the line shown now included).
void setReadProgress(int line);
// The line run last had not been shown before it ran: the read colour and the skip of read lines
// only stop there.
bool scriptLineBeyondRead();
// Line runs now: it counts as shown from now on, and scriptLineBeyondRead says whether it had been
// shown before.
void scriptMarkLineRun(int line);
// Whether line of the loaded script has been shown (its read mark).
bool scriptLineRead(int line);

#include <cstdint>
#include <string>

struct ScriptCursor;
struct ScriptLines;

// The two unscrambling values a script was read with.
struct ScriptKeys {
  uint8_t elem = 0;  // added at odd positions
  uint8_t key = 0;   // subtracted at even positions
};

// readScriptFile's result when the unscrambling values could not be read from "vector".
constexpr int kScriptKeysMissing = -2;

// Reads and unscrambles the script at path into lines without touching the running game, the
// values it used in keys (when given). Returns the number of counted lines, or -1 when the file
// cannot be read and kScriptKeysMissing without the values (each failure named on the warning
// channel).
int readScriptFile(const char* path, ScriptLines& lines, ScriptKeys* keys);
// Makes lines (read by readScriptFile from path) the loaded script: the cursor at line 0 and the
// script's read progress fetched.
void installScript(const char* path, ScriptLines&& lines, int lineCount, const ScriptKeys& keys);

// The sources map the game-folder build writes beside the game folder, "<folder>.sources" (for
// build/game, build/game.sources): one line per script, its stored path, a tab, its source file
// as the writer's tools name it, a tab and the source's full path
// ("./script/usa.rvk5\tdemo/scripts/usa.txt\t/home/w/game/demo/scripts/usa.txt"), UTF-8. The
// stored script keeps every line of its source at its number, so a line of one is the same line
// of the other.
// The source of the stored script path as the tools name it (Shift-JIS), and in *file its full
// path (native); "" when the map is missing or has none.
std::string scriptSourceOf(const char* storedPath, std::string* file = nullptr);
// The stored path (Shift-JIS) of a script named by its source file, its stored path, or the bare
// name of either ("usa.txt", "usa.rvk5"); "" when it names none of the map's scripts.
std::string scriptStoredPathOf(const char* name);

// Loads the script at path (Shift-JIS, relative to the working directory) into the script buffer.
// 0 on success (lineIndex 0), -1 when the file cannot be opened (the title scene then follows).
int loadScript(const char* path);
// Stores how far the running script was read (the line reached, at most its line count) as its
// t_scenario row's currentLine, never lowering it (a script without a row stores none), and the
// lines shown as its read marks. Called whenever the script is left without a save: for the next
// script (@@nescript), the title, the game's end, a load; and after every save.
void storeReadProgress();
// Stores only the read marks of the running script (t_readmark).
void storeReadMarks();

// The stored line nearest to nearLine (the nearer side first, the earlier line at a tie) that is
// a @@message whose first line, as the window shows it, is firstLine; -1 when no line of the
// first count lines is, or firstLine is empty. A save or a reload finds the message on screen
// by it after lines were added or removed above it.
int scriptFindMessageLine(const ScriptLines& lines, int count, int nearLine, const char* firstLine);
// The command of a script line as the interpreter reads it (its first comma field).
std::string scriptLineCommand(const char* lineText);
// The first line a @@message line shows in the window ("" for "emp" or another command).
std::string scriptMessageFirstLine(const char* lineText);

// Reads the running script again from disk and goes on at the line on screen: the line that ran
// last runs again with its new text (a script that ran past its last line goes on with the lines
// added after it). That line is found in the new text by its text, nearest to its old number, so
// lines added or removed above it do not move the game to another line: the same line, else a
// message with the same first line, else the line changed where it stood (placed by the nearest
// line above it that is still there). The stage, the music and the message window stay; a choice
// shown is raised again by its line. 0 on success; -1 when the file cannot be read or the line on
// screen is gone from it (named on the warning channel; the script runs on as it was).
int reloadScript();
