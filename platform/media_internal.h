// What the media files of the platform layer share among themselves (sdl_audio.cpp,
// sdl_movie.cpp, archive.cpp, files.cpp): archive look-up for the file functions and the
// movie-sound voice of the mixer. Only platform/*.cpp and the platform media tests include this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// --- Archives (archive.cpp) ---
// For a native (UTF-8) path "NN/x" or "./NN/x": when archives are enabled and an extension is
// set, reads x from "./NN.<ext>" with the current key. 0 ok, -1 not served.
// A file larger than limit is refused unread (reason says so).
int archiveServe(const std::string& nativePath, std::vector<uint8_t>& bytes, uint64_t limit,
                 std::string* reason);
// 1 when archiveServe would find the file (the archive opens with the key and lists it).
int archiveHolds(const std::string& nativePath);

// --- Movie sound (sdl_audio.cpp) ---
// One more mixer voice that streams the audio track of a movie held in memory. Returns a voice
// id (> 0, not a handle) or -1 when the bytes hold no decodable audio or the device is down.
int32_t audioStreamVoiceOpen(std::shared_ptr<const std::vector<uint8_t>> bytes);
// Starts the voice from the top (once).
void audioStreamVoicePlay(int32_t voice);
void audioStreamVoiceStop(int32_t voice);
void audioStreamVoiceSetVolume(int32_t voice, int volume);  // 0-255, the sound volume curve
bool audioStreamVoiceIsPlaying(int32_t voice);
void audioStreamVoiceRelease(int32_t voice);

// Probes for tests: how many voices of a sound are playing (-1 bad handle), and how many frames
// (44.1 kHz) the voice started last has played since its top (-1 bad handle).
int audioPlayingVoiceCount(int32_t sound);
int64_t audioPlayPosition(int32_t sound);

// Gain (0.0 .. 1.0) of a volume 0-255: the curve shared by sounds and movies.
float audioGainOfVolume(int volume);
