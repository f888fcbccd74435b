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

// --- The voice for the text (sdl_audio.cpp, fed by speech.cpp) ---
// True while the audio device is open (after sysInit, on the dummy driver if need be).
bool audioIsUp();
// Drops every queued speech sample and starts a new generation, which it returns: appends made
// for an older generation are refused, so nothing said before a stop plays after it.
uint64_t audioSpeechCut();
// Queues mono samples (kRate, -1 .. 1) after those waiting. False when generation is not the
// current one or the device is down.
bool audioSpeechAppend(uint64_t generation, const float* samples, size_t count);
// Samples queued and not played yet.
size_t audioSpeechQueued();
// Volume 0-255 of the speech voice, the sound volume curve; kept while the device is down, back
// to 255 when it closes.
void audioSpeechSetVolume(int volume);
// The mixer's rate: every voice is mixed at this many frames a second.
constexpr int kAudioRate = 44100;

// --- The synthesiser (speech.cpp) ---
// Stops the synthesis thread, drops what waits and closes the reading dictionary (the
// synthesiser itself stays for the process). Called by audioShutdown, before the device closes.
void speechShutdown();
// The text (UTF-8) as the synthesiser is given it: each word turned into its pronunciation in
// katakana by the reading dictionary where it knows the word, the rest as written, then any
// ideograph still left taken out (the Japanese voice reads only kana and would name every
// ideograph aloud). Without the dictionary only the last step is made.
std::string speechReading(const std::string& utf8);

// Probes for tests: how many voices of a sound are playing (-1 bad handle), and how many frames
// (44.1 kHz) the voice started last has played since its top (-1 bad handle).
int audioPlayingVoiceCount(int32_t sound);
int64_t audioPlayPosition(int32_t sound);

// Gain (0.0 .. 1.0) of a volume 0-255: the curve shared by sounds and movies.
float audioGainOfVolume(int volume);
