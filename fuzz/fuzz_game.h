// What the fuzzing targets share: a private copy of the game folder as the working directory
// (in memory when /dev/shm is there), and the game booted headless up to its frame loop on a small
// back buffer, as the tests boot it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Copies the game folder named by LANTERNFALL_FUZZ_GAME_DIR into a fresh temporary folder and
// enters it; the game's diagnostic lines go nowhere. With tinyPictures every picture of the copy
// is an 8 x 8 one (loose or in an archive) and every movie a 32 x 18 one, so that a line that
// shows a picture or opens a movie costs microseconds instead of a full-size decode. The copy is
// removed when the process ends. Ends the process with a message when the folder is missing.
void fuzzEnterGameCopy(bool tinyPictures = false);
// Starts the game as the program does (the window question answered No), then shrinks the back
// buffer to 160 x 90 so that frames cost little (its pixels stay within the sanitizer
// allocator's small-block sizes instead of a fresh mapping at every frame). The script scene is
// current, the script stopped.
void fuzzBootGame();
// Runs n frames of the real frame loop; a scene that would run its own loop of frames (a menu)
// is left for the script scene first, so a frame never waits for input.
void fuzzFrames(int n);
// The stage, the effects and the message window emptied between inputs.
void fuzzResetStage();
// Writes bytes to a file of the working directory. False on failure.
bool fuzzWrite(const std::string& path, const uint8_t* data, size_t size);
