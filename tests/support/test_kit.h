// The tests' support kit: temporary folders, files, generated pictures (PNG) and sounds (WAV),
// and capturing what the game prints on standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Folders and files
// ---------------------------------------------------------------------------------------------

// A fresh folder under the system's temporary folder ("<prefix>-XXXXXX"), removed with the
// object. With enter, it is the working directory for the object's lifetime (the previous one
// comes back on destruction).
class TempDir {
 public:
  explicit TempDir(const char* prefix = "lanternfall", bool enter = false) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
      ADD_FAILURE() << "no temporary folder " << pattern;
      return;
    }
    path_ = buf.data();
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempDir() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // native path; "" when it could not be made

 private:
  std::string path_;
  std::filesystem::path previous_;
};

// Writes bytes to path, creating its folders. False when the file cannot be written.
inline bool writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A whole file; "" when it is missing.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable (nullptr: unsets it) for what runs while the object lives; the
// old value comes back with its end.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvSetting() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// ---------------------------------------------------------------------------------------------
// Generated pictures and sounds
// ---------------------------------------------------------------------------------------------

// Appends the low `bytes` bytes of v, least significant first.
inline void putLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Appends v as four bytes, most significant first.
inline void putBE(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

namespace test_kit_detail {

inline uint32_t crc32Of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

inline void pngChunk(std::string& png, const char* type, const std::string& data) {
  putBE(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  putBE(png, crc32Of(body));
}

}  // namespace test_kit_detail

// An RGBA picture (0xAARRGGBB pixels, row-major) as PNG bytes, deflate in stored blocks.
inline std::string pngOf(int w, int h, const std::vector<uint32_t>& pixels) {
  std::string raw;
  raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 24) & 0xFF));
    }
  }
  std::string z = "\x78\x01";
  size_t pos = 0;
  do {
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    z.push_back(last ? '\x01' : '\x00');
    putLE(z, static_cast<uint32_t>(n), 2);
    putLE(z, static_cast<uint32_t>(~n & 0xFFFF), 2);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putBE(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  putBE(ihdr, static_cast<uint32_t>(w));
  putBE(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  test_kit_detail::pngChunk(png, "IHDR", ihdr);
  test_kit_detail::pngChunk(png, "IDAT", z);
  test_kit_detail::pngChunk(png, "IEND", "");
  return png;
}

// A picture of one colour (0xAARRGGBB) as PNG bytes.
inline std::string solidPng(int w, int h, uint32_t argb) {
  return pngOf(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// Writes an RGBA PNG of 0xAARRGGBB pixels to path. False on failure.
inline bool writePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
  return writeFile(path, pngOf(w, h, pixels));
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

// ---------------------------------------------------------------------------------------------
// What the game prints
// ---------------------------------------------------------------------------------------------

// Captures standard output (Err false: the diagnostic lines, UTF-8) or standard error (Err true:
// the warning lines) while it lives.
template <bool Err>
class StreamCapture {
 public:
  StreamCapture() {
    std::fflush(Err ? stderr : stdout);
    start();
  }
  ~StreamCapture() {
    std::fflush(Err ? stderr : stdout);
    stop();
  }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;
  // Everything written since construction or the last text(); the capture goes on.
  std::string text() {
    std::fflush(Err ? stderr : stdout);
    std::string out = stop();
    start();
    return out;
  }

 private:
  static void start() {
    if (Err) {
      ::testing::internal::CaptureStderr();
    } else {
      ::testing::internal::CaptureStdout();
    }
  }
  static std::string stop() {
    return Err ? ::testing::internal::GetCapturedStderr()
               : ::testing::internal::GetCapturedStdout();
  }
};
using StdoutCapture = StreamCapture<false>;
using StderrCapture = StreamCapture<true>;

// What f printed on standard output.
inline std::string capturedStdout(const std::function<void()>& f) {
  StdoutCapture capture;
  f();
  return capture.text();
}
