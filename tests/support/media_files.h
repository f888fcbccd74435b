// Generated media files for the tests: little-endian fields, a 16-bit mono PCM WAV written by
// hand, and writing bytes to a file with its folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace test_media {

// Appends the low `bytes` bytes of v, least significant first.
inline void putLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono PCM WAV at `rate` samples a second around the sample bytes (16-bit little-endian
// values, one per frame).
inline std::string monoWav16(uint32_t rate, const std::string& samples) {
  std::string wav = "RIFF";
  putLE(wav, 36 + static_cast<uint32_t>(samples.size()), 4);
  wav += "WAVEfmt ";
  putLE(wav, 16, 4);
  putLE(wav, 1, 2);  // PCM
  putLE(wav, 1, 2);  // mono
  putLE(wav, rate, 4);
  putLE(wav, rate * 2, 4);  // bytes per second
  putLE(wav, 2, 2);         // block align
  putLE(wav, 16, 2);        // bits
  wav += "data";
  putLE(wav, static_cast<uint32_t>(samples.size()), 4);
  return wav + samples;
}

// Writes bytes to path, creating its folders. False when the file cannot be written.
inline bool writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace test_media
