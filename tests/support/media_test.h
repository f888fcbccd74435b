// Helpers of the platform media tests: a private working folder, generated sound and movie
// fixtures, and waiting in real time for the mixer (which runs on its own thread).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_kit.h"

namespace media_test {

// A fresh temporary folder, made the working directory for the object's lifetime.
class WorkDir : public TempDir {
 public:
  WorkDir() : TempDir("lf_media", true) {}
};

// A 16-bit mono 44.1 kHz sine WAV of the given length.
inline std::string sineWav(double seconds, double hz = 440.0, double amplitude = 0.5) {
  const uint32_t rate = 44100;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    const double x = amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate);
    putLE(data, static_cast<uint32_t>(static_cast<int16_t>(x * 32767.0)) & 0xFFFF, 2);
  }
  return monoWav16(rate, data);
}

// Runs the ffmpeg command-line program with the given arguments (quiet, overwriting).
inline bool ffmpeg(const std::string& args) {
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
  return std::system(command.c_str()) == 0;
}

// Polls done() in real time until it holds or a generous deadline passes (the deadline only
// keeps a broken build from hanging; no test measures how long anything took).
inline bool waitFor(const std::function<bool()>& done, int deadlineMs = 20000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Size of a file that another thread writes (SDL's disk driver output); 0 when it is missing.
inline uintmax_t fileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// Largest sample magnitude in bytes [from, to) of the disk driver's raw float output.
inline float peakBetween(const std::string& raw, uintmax_t from, uintmax_t to) {
  float peak = 0.0f;
  from -= from % sizeof(float);
  for (uintmax_t i = from; i + sizeof(float) <= to && i + sizeof(float) <= raw.size();
       i += sizeof(float)) {
    float x;
    std::memcpy(&x, raw.data() + i, sizeof x);
    peak = std::max(peak, std::fabs(x));
  }
  return peak;
}

}  // namespace media_test
