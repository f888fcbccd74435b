// What the parts of the platform layer share among themselves: the handle counter, the handle
// kinds, the media side (sound, movies, archives, files) as the graphics side sees it.
// Only platform/*.cpp include this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// Starts opening the FFmpeg libraries on a thread of their own (once); the first FFmpeg call
// waits for it. Called as the platform starts its video, before the window question.
void ffmpegLoadInBackground();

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
bool fontReleaseHandle(int32_t handle);
void fontReleaseAll();
int fontLiveHandleCount();

// --- Images (sdl_gfx.cpp) ---
bool imageReleaseHandle(int32_t handle);
void imageReleaseAll();
int imageLiveHandleCount();

// --- Archives and files (archive.cpp, files.cpp) ---
// Reads a file loose, else from the archive of its folder ("./NN/x" from "./NN.<ext>").
int platformReadFile(const char* sjisPath, std::vector<uint8_t>& bytes);
// Archive format, shared with the scenario writer's tool: writes every regular file of folder
// (native path) into archivePath, keyed with key. 0 ok, -1 failure (message in error).
int archiveWrite(const std::string& folder, const std::string& archivePath, const std::string& key,
                 std::string& error);
// Names and sizes of the files in an archive. 0 ok, -1 failure (message in error).
struct ArchiveEntry {
  std::string name;  // file name inside the folder (UTF-8 as stored)
  uint64_t size;
};
int archiveList(const std::string& archivePath, const std::string& key,
                std::vector<ArchiveEntry>& entries, std::string& error);
// Reads one file of an archive. 0 ok, -1 missing or wrong key.
int archiveRead(const std::string& archivePath, const std::string& key, const std::string& name,
                std::vector<uint8_t>& bytes);
