// The one seam between the game and the machine: window, drawing, sound, movies, input, fonts,
// code pages, archives, files and the few operating-system services the game needs.
// Every text argument is Shift-JIS (code page 932) unless a comment says otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using ImageHandle = int32_t;  // -1 (any value below 1) means none
using SoundHandle = int32_t;
using FontHandle = int32_t;
using MovieHandle = int32_t;  // a movie is an ImageHandle whose picture advances while it plays

constexpr int kBackBuffer = -2;  // gfxSetDrawTarget: the back buffer

// ---------------------------------------------------------------------------------------------
// System
// ---------------------------------------------------------------------------------------------

// Starts the video side without a window (the desktop size, the question): 0 when a display the
// player can see is there; -1 when none is (no display answered, or the driver SDL was told to
// use does not exist), with the reason.
int sysCheckDisplay(std::string* reason);
// Opens the window with the mode recorded by gfxSetScreenMode / ChangeWindowMode. 0 ok, -1 failure.
// Before sysInit every load (image, sound, font, movie) fails and returns -1.
int sysInit();
// Shuts the platform down and releases every handle. Safe to call twice.
void sysEnd();
// True between a successful sysInit and sysEnd.
bool sysIsUp();
// Pumps window events and latches this frame's input. 0 normally; non-zero once the window was
// closed or the platform has ended.
int sysProcessMessages();
// Millisecond tick count (31 bits). In the test build it follows the test clock.
int32_t sysNowMs();
// Blocks for ms milliseconds (in the test build: advances the test clock instead).
void sysWait(int ms);
// Gives back what a scene left behind: the samples the drawing kept for it, and the memory the
// allocator keeps free. A few milliseconds at most: called where a scene begins, not in its
// frames.
void sysReleaseFreeMemory();
void sysEnableLogFile(int flag);
void sysAllowDoubleStart(int flag);
void sysSetAlwaysRun(int flag);

// Single-instance guard (a named, system-wide lock). Returns a guard handle > 0, 0 when another
// process already holds the name, -1 on failure. The lock dies with the process.
int sysCreateInstanceGuard(const char* name);
// Releases a guard; releasing 0, -1 or an already released guard does nothing.
void sysReleaseInstanceGuard(int guard);

enum QuestionAnswer { kAnswerYes = 1, kAnswerNo = 2, kAnswerCancel = 3 };
// The Yes / No / Cancel question (works before sysInit). Return answers Yes, Escape Cancel.
// Never returns without an answer.
int sysAskYesNoCancel(const char* caption, const char* text);
// Size of the whole desktop (all monitors together).
void sysVirtualScreenSize(int* width, int* height);
// Size of the primary screen (the one the window opens on in full screen); 0 x 0 when unknown.
void sysPrimaryScreenSize(int* width, int* height);
// Asynchronous Enter-key state: 1 when Enter is down or was pressed since the last poll, else 0.
// Before a window exists Enter reads as up.
int sysEnterKeyState();
// Debug console: diagnostic lines always go to standard output; these mark the console's life.
void sysOpenDebugConsole();
void sysCloseDebugConsole();

// printf-style diagnostic line: the Shift-JIS text is converted to UTF-8, written to standard
// output and flushed.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The warning channel, beside the diagnostic lines: a printf-style line on standard error,
// "lanternfall: " and the text (UTF-8; a Shift-JIS path goes through sjisToUtf8) and a line end,
// flushed. It names what failed and the library's reason: a picture, sound, movie or font that
// does not load (the platform writes those itself), a database step that fails.
void warnPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What the game runs while a warning may come, as "FILE:LINE" of the script line being run
// (Shift-JIS); each warning line then names it first: "lanternfall: FILE:LINE: text", the form
// editors jump to. nullptr or "" for none.
void warnSetContext(const char* sjisContext);
// A copy of the warning channel in a file, for a game started where nobody sees standard error:
// from now on every warning line also goes to path (native), which is emptied first, so it holds
// the warnings of this run only. 0, or -1 when the file cannot be written (said on standard
// error; the warnings still go there). warnLogStop closes the file.
int warnLogStart(const char* path);
void warnLogStop();
// How many warnings were written since the program started, and the last one's text (UTF-8, its
// context included, without "lanternfall: ").
int warnCount();
std::string warnLastText();
// The context the last warning named ("FILE:LINE", UTF-8), "" when it named none.
std::string warnLastContext();

// ---------------------------------------------------------------------------------------------
// Files (paths are Shift-JIS, relative to the working directory)
// ---------------------------------------------------------------------------------------------

// Names (Shift-JIS, without folder) of the regular files in a folder. Empty when it is missing.
std::vector<std::string> fileListDir(const char* folder);
// 1 when the file exists loose or inside the archive of its folder.
int fileExists(const char* path);
// Reads a whole file, loose or from the archive of its folder. 0 ok, -1 missing (or larger than
// the platform reads whole).
int fileReadAll(const char* path, std::vector<uint8_t>& bytes);
// Opens a loose regular file for reading ("rb"); never a folder, a device or a FIFO, whose read
// could block or never end. nullptr when the path names no regular file or it cannot be opened.
std::FILE* fileOpenRegular(const char* path);
// Copies a loose file, replacing the destination. 0 ok, -1 failure.
int fileCopy(const char* from, const char* to);
// Deletes a loose file. 0 ok, -1 failure.
int fileDelete(const char* path);
// Renames a loose file, replacing the destination in one step (a reader sees the old file or
// the new one, never a part). 0 ok, -1 failure.
int fileRename(const char* from, const char* to);
// A stamp of a loose regular file that changes whenever the file is written or replaced (its
// modification time and size); -1 when the path names no loose regular file.
int64_t fileStamp(const char* path);
// Creates a folder (parents included); 0 when it exists afterwards.
int fileMakeDir(const char* path);
// Appends text (Shift-JIS, written as it is) to a loose file. 0 ok, -1 failure.
int fileAppendText(const char* path, const char* text);
// Converts a Shift-JIS path to the file system's encoding (UTF-8).
std::string filePathToNative(const char* path);
// The current directory, Shift-JIS.
std::string fileCurrentDirectory();
// The writer's editor: $VISUAL, else $EDITOR ("" when neither is set).
std::string sysEditorCommand();
// Opens a text file (native path) at a line in the writer's editor, as "EDITOR +LINE FILE", in a
// process of its own that the game does not wait for. 0 when it was started, -1 when no editor is
// set or it could not be started.
int sysOpenInEditor(const char* nativePath, int line);

// ---------------------------------------------------------------------------------------------
// Window and screen mode
// ---------------------------------------------------------------------------------------------

// Before sysInit records the mode; afterwards changes the back-buffer size (the next frame is
// drawn whole at the new size; images survive) and, in a window, resizes the window to it and
// centres it. 0 ok, -1 failure.
int gfxSetScreenMode(int width, int height, int colourBits, int refreshHz);
// 1 windowed, 0 full screen. 0 ok, -1 failure. Full screen covers the primary screen with the
// back buffer stretched over it; a window is as large as the back buffer, centred on the screen.
int ChangeWindowMode(int windowed);
// 1 while the window is full screen, whichever way it got there (ChangeWindowMode, Alt+Enter,
// the maximise box), else 0.
int winIsFullScreen();
int winSetTitle(const char* text);
// Non-zero while the window is the foreground window.
int winIsActive();
int winShowCursor(int show);
// (1, 1): sizeable frame, the picture stretched to the client area; mouse stays in back-buffer
// pixels.
int winAllowResize(int enable, int fit);
// 1: Alt+Enter toggles window and full screen.
int winAllowModeToggle(int enable);

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

int gfxSetDrawTarget(ImageHandle target);  // kBackBuffer or a surface from gfxMakeScreen
int gfxClearScreen();                      // clears the draw target to transparent black
int gfxPresent();                          // shows the back buffer
int gfxSetFilterMode(int mode);            // 1 bilinear, 0 nearest
int gfxSetResetOnModeChange(int flag);
int gfxKeepRestoreData(int flag);

ImageHandle gfxLoadImage(const char* path, int flag = 0);  // PNG, JPEG, or a movie (.mp4)
ImageHandle gfxLoadBlendImage(const char* path);           // grey-scale rule image
ImageHandle gfxMakeScreen(int width, int height, int alpha);
ImageHandle gfxSubImage(int x, int y, int width, int height, ImageHandle source);
int gfxImageSize(ImageHandle image, int* width, int* height);  // 0 ok, -1 bad handle
// Releases any handle (image, surface, movie, sound, font). 0 ok, -1 bad handle.
int gfxDeleteImage(int32_t handle);

int gfxDrawImage(int x, int y, ImageHandle image, int transparent);
int gfxDrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent);
// Image point (centreX, centreY) lands on (x, y); angle in radians, clockwise.
int gfxDrawImageRotated(int x, int y, int centreX, int centreY, double scale, double angle,
                        ImageHandle image, int transparent, int flipX, int flipY);
int gfxDrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int fill);
int gfxFillBox(int x1, int y1, int x2, int y2, uint32_t colour);
int gfxDrawCircle(int centreX, int centreY, int radius, uint32_t colour, int fill, int thickness);
// The image centred on (centreX, centreY) drawn as a pie from startPercent to percent (clockwise
// from twelve o'clock).
int gfxDrawCircleGauge(int centreX, int centreY, double percent, ImageHandle image,
                       double startPercent);

enum BlendMode { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2, kBlendSub = 3 };
int gfxSetBlend(int mode, int param);
int gfxSetBrightness(int r, int g, int b);
int gfxSetClipRect(int x1, int y1, int x2, int y2);
int gfxResetClipRect();  // clip to the whole draw target
// Type 1: Gaussian blur of source into destination (may be the same), p1 pixel width,
// p2 strength in hundredths.
int gfxFilter(ImageHandle source, ImageHandle destination, int type, int p1, int p2);
// Writes a rectangle of the last presented frame as a PNG. compression -1: the fast default.
int gfxSaveScreenPng(int x1, int y1, int x2, int y2, const char* path, int compression);
// Writes the whole last presented frame, or an image, scaled down to width x height (each pixel
// the average of the ones it covers) as a PNG. 0 ok, -1 failure.
int gfxSaveScreenPngScaled(int width, int height, const char* path);
int gfxSaveImagePngScaled(ImageHandle image, int width, int height, const char* path);
uint32_t colorOf(int r, int g, int b);

// ---------------------------------------------------------------------------------------------
// Movies (opened with gfxLoadImage on an .mp4)
// ---------------------------------------------------------------------------------------------

int movPlay(MovieHandle movie, int playType, int flag);
int movIsPlaying(MovieHandle movie);  // 1 playing, 0 finished, -1 bad handle
int movSetVolume(int volume, MovieHandle movie);

// ---------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------

SoundHandle sndLoad(const char* path, int bufferCount = 3, int unused = -1);
int sndSetLoadMode(int mode);  // 2: kept compressed and decoded while playing
enum PlayType { kPlayOnce = 1, kPlayLoop = 3 };
int sndPlay(SoundHandle sound, int playType, int fromTop);
int sndStop(SoundHandle sound);
int sndIsPlaying(SoundHandle sound);  // 1 playing, 0 not, -1 bad handle
// Stops and releases a sound handle. 0 ok, -1 when the handle is not a sound.
int sndDelete(SoundHandle sound);
int sndSetVolume(int volume, SoundHandle sound);

// ---------------------------------------------------------------------------------------------
// The voice for the text (self-voicing): Japanese speech synthesised into the mixer as one more
// voice, so it plays beside the music and sounds at a volume of its own. Synthesis runs on a
// thread of the platform's; no call waits for it.
// ---------------------------------------------------------------------------------------------

// Starts saying text (Shift-JIS). queue 0: what is being said stops and the text replaces it;
// 1: the text follows what is being said. 0 when the text was taken; -1 before sysInit, for
// nullptr, or when the synthesiser could not be started (a warning said why, once).
int ttsSpeak(const char* text, int queue = 0);
// Stops the voice at once: nothing taken before the call is heard after it. Always 0.
int ttsStop();
// 1 while text waits, is being synthesised or its sound is still playing; 0 otherwise.
int ttsIsSpeaking();
// Volume 0-255 of the voice, the curve of sndSetVolume (0 or less silent). 255 when the platform
// starts; applies at once, to speech already playing too. Always 0.
int ttsSetVolume(int volume);

// ---------------------------------------------------------------------------------------------
// Input (sampled once per frame by sysProcessMessages)
// ---------------------------------------------------------------------------------------------

enum MouseButton { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };
int inMouseButtons();
int inMousePos(int* x, int* y);  // back-buffer pixels; y < 0 above the client area
int inSetMousePos(int x, int y);
int inWheel(int clear);  // notches since the last clearing call; > 0 away from the player
int inKeyDown(int code);
int inAllKeys(uint8_t keys[256]);

// Game pads (every pad SDL's game controller API knows, opened when the platform starts and
// whenever one is plugged in; one unplugged is closed and its buttons read as up). All pads read
// together as one, through the functions above:
// - A reads as the left mouse button and B as the right one (inMouseButtons), the right shoulder
//   as the left Ctrl key (kKeyLCtrl): with a pad the script scene plays as with the mouse.
// - A, B, X, Y, Back and Start also read as keys of their own (kKeyPadA ...), down while held,
//   so a screen can bind them and can tell a pad's press from a click.
// - The d-pad and the left stick move a focus: kKeyPadUp, kKeyPadDown, kKeyPadLeft and
//   kKeyPadRight read as down for one frame when the direction is pushed, then once more every
//   kPadRepeatMs after the first kPadRepeatDelayMs while it is held, and up in the frames between
//   (a frame at least), so a screen acting on each press of the code moves once per move.
//   The d-pad wins over the stick; a direction pushed while another is held moves at once.
constexpr int kPadRepeatDelayMs = 400;
constexpr int kPadRepeatMs = 150;
// Number of pads open now.
int inPadCount();

// Key codes (DirectInput scan codes; the pad's codes are above the keyboard's).
enum KeyCode {
  kKeyEscape = 1,
  kKeyE = 18,
  kKeyEnter = 28,
  kKeyLCtrl = 29,
  kKeyA = 30,
  kKeyS = 31,
  kKeyLShift = 42,
  kKeyV = 47,
  kKeyM = 50,
  kKeyF1 = 59,
  kKeyF5 = 63,
  kKeyF6 = 64,
  kKeyF9 = 67,
  kKeyRShift = 54,
  kKeyAt = 145,
  kKeyRCtrl = 157,
  kKeyUp = 200,
  kKeyLeft = 203,
  kKeyRight = 205,
  kKeyDown = 208,
  kKeyPadA = 240,
  kKeyPadB = 241,
  kKeyPadX = 242,
  kKeyPadY = 243,
  kKeyPadBack = 244,
  kKeyPadStart = 245,
  kKeyPadUp = 246,
  kKeyPadDown = 247,
  kKeyPadLeft = 248,
  kKeyPadRight = 249,
};

// ---------------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------------

enum FontType { kFontAntialias = 2, kFontAntialiasEdge = 3 };
// face: a face name (Shift-JIS) or nullptr / "" for the default face. A face that is not installed
// or does not cover Japanese falls back to a Japanese face.
FontHandle fontCreate(const char* face, int size, int thickness, int type, int charSet = -1,
                      int edgeSize = -1, int italic = 0, int reserved = -1);
int fontDelete(FontHandle font);
int fontSetSpacing(int pixels, FontHandle font);
int fontTextWidth(FontHandle font, const char* text);
// Default font (Noto Sans CJK JP, 32 px).
int fontDrawText(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour);
int fontDrawTextScaled(int x, int y, double scaleX, double scaleY, const char* text,
                       uint32_t colour, FontHandle font, uint32_t edgeColour, int vertical);
constexpr int kFontNameEntryBytes = 64;  // one fontEnumerate entry, with its NUL
// Writes up to maxCount face names (Shift-JIS, 64-byte entries) into names, a longer name cut on a
// character boundary. Returns the count.
int fontEnumerate(char* names, int maxCount, int japaneseOnly);

// ---------------------------------------------------------------------------------------------
// Code pages (932 Shift-JIS, 65001 UTF-8)
// ---------------------------------------------------------------------------------------------

// Converts text into dest (at most destSize bytes with the NUL; cut on a character boundary).
// Returns the byte length written, -1 on failure (dest then holds "").
int convertCodePage(int fromCodePage, const char* text, int toCodePage, char* dest, int destSize);
// Convenience forms.
std::string sjisToUtf8(const std::string& sjis);
std::string utf8ToSjis(const std::string& utf8);

// ---------------------------------------------------------------------------------------------
// Archives: a file "./NN/x" missing loose is read from "./NN.<extension>"
// ---------------------------------------------------------------------------------------------

int archEnable(int flag);
int archSetExtension(const char* extension);
int archSetKey(const char* key);

// ---------------------------------------------------------------------------------------------
// The installed game and the player's game folder (native paths, UTF-8; player_folder.cpp)
// ---------------------------------------------------------------------------------------------

// The running program's executable, its links resolved; "" when the system does not say.
std::string sysExecutablePath();
// The read-only game folder of an installed game: PREFIX/<datadir>/lanternfall/<game> when
// executable is PREFIX/<bindir>/<file> and that folder holds the game's "Description" and
// "vector" as regular files; "" otherwise (a program in a game folder of its own, as in the
// build's). bindir and datadir are relative to the prefix ("bin", "share").
std::string sysInstalledGameFolder(const std::string& executable, const char* bindir,
                                   const char* datadir, const char* game);
// Where the user's data lives: $XDG_DATA_HOME when it holds an absolute path, else
// $HOME/.local/share (the home of the user database when HOME is unset or relative); "" when
// there is no home.
std::string sysUserDataFolder();
// Makes player, the player's own game folder of the installed game in shipped, ready, then makes
// it the working directory:
//   - the folder made when missing (a missing parent with permissions 0700);
//   - "Description" copied from shipped when it is missing (*copiedDescription set) and kept
//     otherwise: it holds the player's saves, settings and unlocks;
//   - "vector" copied when it is missing or differs from the shipped one (it holds only shipped
//     values); each copy is written beside its name, made writable and renamed into place;
//   - save/ and saved_screen/ made;
//   - every other entry of shipped given a symbolic link of its name to it (a link that points
//     elsewhere, as after the game moved, is pointed again); a link into shipped whose entry is
//     gone is removed; a file or folder of the player's own under such a name is left as it is.
// 0 ok; -1 with the reason in *problem (nothing of the player's is removed then).
int sysEnterPlayerFolder(const std::string& shipped, const std::string& player,
                         bool* copiedDescription, std::string* problem);
