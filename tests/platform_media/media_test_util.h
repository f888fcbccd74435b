// Helpers of the platform media tests: a private working folder, generated sound and movie
// fixtures, and waiting in real time for the mixer (which runs on its own thread).
#pragma once

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace media_test {

// A fresh temporary folder, made the working directory for the object's lifetime.
class WorkDir {
 public:
  WorkDir() {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "lf_media_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
    std::filesystem::current_path(path_);
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::string path_;
};

inline void putLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono 44.1 kHz sine WAV of the given length, written by hand.
inline std::string sineWav(double seconds, double hz = 440.0, double amplitude = 0.5) {
  const uint32_t rate = 44100;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    const double x = amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate);
    putLE(data, static_cast<uint32_t>(static_cast<int16_t>(x * 32767.0)) & 0xFFFF, 2);
  }
  std::string wav = "RIFF";
  putLE(wav, 36 + static_cast<uint32_t>(data.size()), 4);
  wav += "WAVEfmt ";
  putLE(wav, 16, 4);
  putLE(wav, 1, 2);  // PCM
  putLE(wav, 1, 2);  // mono
  putLE(wav, rate, 4);
  putLE(wav, rate * 2, 4);  // bytes per second
  putLE(wav, 2, 2);         // block align
  putLE(wav, 16, 2);        // bits
  wav += "data";
  putLE(wav, static_cast<uint32_t>(data.size()), 4);
  return wav + data;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

}  // namespace media_test
