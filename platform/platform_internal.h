// What the parts of the platform layer share among themselves: the handle counter, the handle
// kinds, the media side (sound, movies, archives, files) as the graphics side sees it.
// Only platform/*.cpp include this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// --- Warnings (sdl_system.cpp) ---
// "<what> "<path>" not loaded: <reason>" on the warning channel (path Shift-JIS; reason UTF-8, ""
// for an unknown one).
void warnNotLoaded(const char* what, const char* sjisPath, const char* reason);
// The reason for a path that is neither a loose file nor in the archive of its folder.
extern const char* const kNoSuchFile;

// --- Handles (sdl_gfx.cpp) ---
// A new handle value: positive, increasing, never reused within a run (test resets included).
int32_t platformNewHandle();

// --- Threads (parallel.cpp) ---
// Runs job(0) .. job(tasks - 1) over a few threads (min(cores, 4), the caller one of them) and
// returns when all are done. Jobs must not call it again.
void platformParallel(int tasks, const std::function<void(int)>& job);
// How many threads take tasks (the calling thread included).
int platformParallelThreads();
// Ends the threads (sysEnd); the next call starts them again.
void platformParallelStop();

// --- Time (sdl_system.cpp): sysNowMs; in the test build the test clock ---
int64_t platformNowMs64();

// --- Audio (sdl_audio.cpp) ---
// Opens the audio device (the dummy driver when none can be opened). Called by sysInit.
void audioInit();
// Stops and releases every sound and closes the device. Called by sysEnd.
void audioShutdown();
// Releases a sound handle; false when the handle is not a sound.
bool audioReleaseHandle(int32_t handle);
int audioLiveHandleCount();

// --- FFmpeg (ffmpeg_loader.cpp) ---
// Starts opening the FFmpeg libraries, then fontconfig's configuration, on a thread of their own
// (once); the first FFmpeg call and the first face lookup wait for it. Called as the platform
// starts its video, before the window question.
void ffmpegLoadInBackground();
// Waits until the libraries are opened (or found missing), starting the loading if need be.
void ffmpegWaitLoaded();

// --- Fonts (sdl_font.cpp) ---
// Reads fontconfig's configuration and font cache. Run once, on the start-up loader's thread
// after the FFmpeg libraries (the first face lookup waits for that thread).
void fontLoadConfiguration();

// --- Movies (sdl_movie.cpp) ---
// Opens a movie file (path Shift-JIS); returns a new handle or -1. The handle is also drawable.
int32_t movieOpen(const char* path);
bool movieIsMovie(int32_t handle);
// The current picture of a movie (RGBA, row-major, width * 4 bytes a row); version changes
// whenever the picture does. Decodes up to the current time. False for a non-movie handle or
// before the first frame.
bool movieCurrentFrame(int32_t handle, const uint8_t** rgba, int* width, int* height,
                       uint64_t* version);
bool movieReleaseHandle(int32_t handle);
void movieReleaseAll();
int movieLiveHandleCount();

// --- Fonts (sdl_font.cpp) ---
// A font opened without a window, for measuring text as the game lays it out (the scenario
// writer's tool measures message lines with the game's face and size): a handle for
// fontTextWidth, released by gfxDeleteImage; -1 when no face can be opened. face is Shift-JIS,
// nullptr or "" for the default face.
int32_t fontCreateForMeasuring(const char* face, int size);
bool fontReleaseHandle(int32_t handle);
void fontReleaseAll();
int fontLiveHandleCount();
// The bytes of the rendered texts the font cache holds.
size_t fontCacheBytes();

// --- Images (sdl_gfx.cpp) ---
bool imageReleaseHandle(int32_t handle);
void imageReleaseAll();
int imageLiveHandleCount();
// True when the image's picture is decoded (its file's bytes no longer wait for a first draw).
bool imageIsDecoded(int32_t handle);
// The bytes an image's picture holds (its pixels once decoded, its file's bytes before); 0 for
// a bad handle. The totals count each picture once however many handles show it: pictures
// loaded from files, and surfaces (gfxMakeScreen).
size_t imageBytes(int32_t handle);
void imageByteTotals(size_t* pictures, size_t* surfaces);

// --- Archives and files (archive.cpp, files.cpp) ---
// Files read whole hold at most this many bytes (pictures: kPictureFileLimit); a larger file is
// refused unread, so a tiny or sparse file cannot claim the machine's memory.
constexpr uint64_t kFileReadLimit = 512ull << 20;
constexpr uint64_t kPictureFileLimit = 256ull << 20;
// A picture has at most this many pixels a side (a PNG or JPEG header is checked before it is
// decoded; 8192 x 8192 is 256 MB of pixels).
constexpr int kPictureSideMax = 8192;
// Reads a file loose (a regular file only), else from the archive of its folder ("./NN/x" from
// "./NN.<ext>"). 0 ok; -1 when it is missing, larger than limit or cannot be read (reason then
// says why, empty for a file that is not there).
int platformReadFile(const char* sjisPath, std::vector<uint8_t>& bytes,
                     uint64_t limit = kFileReadLimit, std::string* reason = nullptr);
// Archive format, shared with the scenario writer's tool: writes every regular file of folder
// (native path) into archivePath, keyed with key. 0 ok, -1 failure (message in error).
int archiveWrite(const std::string& folder, const std::string& archivePath, const std::string& key,
                 std::string& error);
// The format's checksum (FNV-1a 64 of n bytes, from h) and the SplitMix64 finaliser of its
// keystream and key tag (platform/archive.cpp describes the format).
uint64_t archiveFnv1a(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ULL);
uint64_t archiveMix(uint64_t z);
// Names and sizes of the files in an archive. 0 ok, -1 failure (message in error).
struct ArchiveEntry {
  std::string name;  // file name inside the folder (UTF-8 as stored)
  uint64_t size;
};
int archiveList(const std::string& archivePath, const std::string& key,
                std::vector<ArchiveEntry>& entries, std::string& error);
// Reads one file of an archive. 0 ok, -1 missing or wrong key.
int archiveRead(const std::string& archivePath, const std::string& key, const std::string& name,
                std::vector<uint8_t>& bytes, uint64_t limit = kFileReadLimit,
                std::string* reason = nullptr);
