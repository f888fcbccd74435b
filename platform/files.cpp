// Files: the game's paths are Shift-JIS and relative to the working directory; the file system
// is UTF-8. Reads are served loose first, then from the archive of the file's folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace fs = std::filesystem;

namespace {

bool readLoose(const std::string& native, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(native, ec)) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  bytes.assign(static_cast<size_t>(size), 0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace

std::string filePathToNative(const char* path) {
  if (!path) return "";
  // Windows separators become '/'; after conversion a 0x5C byte is always a backslash (in
  // Shift-JIS it can be the second byte of a character, so the swap waits for UTF-8).
  std::string native = sjisToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string fileCurrentDirectory() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  if (ec) return "";
  return utf8ToSjis(p.string());
}

std::vector<std::string> fileListDir(const char* folder) {
  std::vector<std::string> names;
  if (!folder) return names;
  std::error_code ec;
  for (fs::directory_iterator it(filePathToNative(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) names.push_back(utf8ToSjis(it->path().filename().string()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int fileExists(const char* path) {
  if (!path || !*path) return 0;
  const std::string native = filePathToNative(path);
  std::error_code ec;
  if (fs::is_regular_file(native, ec)) return 1;
  return archiveHolds(native);
}

int platformReadFile(const char* sjisPath, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!sjisPath || !*sjisPath) return -1;
  const std::string native = filePathToNative(sjisPath);
  if (readLoose(native, bytes)) return 0;
  return archiveServe(native, bytes);
}

int fileReadAll(const char* path, std::vector<uint8_t>& bytes) {
  return platformReadFile(path, bytes);
}

int fileCopy(const char* from, const char* to) {
  if (!from || !to) return -1;
  std::error_code ec;
  const std::string source = filePathToNative(from);
  if (!fs::is_regular_file(source, ec)) return -1;
  fs::copy_file(source, filePathToNative(to), fs::copy_options::overwrite_existing, ec);
  return ec ? -1 : 0;
}

int fileDelete(const char* path) {
  if (!path) return -1;
  std::error_code ec;
  const std::string native = filePathToNative(path);
  if (!fs::is_regular_file(native, ec)) return -1;
  return fs::remove(native, ec) && !ec ? 0 : -1;
}

int fileRename(const char* from, const char* to) {
  if (!from || !to) return -1;
  std::error_code ec;
  fs::rename(filePathToNative(from), filePathToNative(to), ec);
  return ec ? -1 : 0;
}

int fileMakeDir(const char* path) {
  if (!path || !*path) return -1;
  std::error_code ec;
  const std::string native = filePathToNative(path);
  fs::create_directories(native, ec);
  return fs::is_directory(native, ec) ? 0 : -1;
}

int fileAppendText(const char* path, const char* text) {
  if (!path || !text) return -1;
  FILE* f = std::fopen(filePathToNative(path).c_str(), "ab");
  if (!f) return -1;
  const size_t n = std::char_traits<char>::length(text);
  const bool ok = std::fwrite(text, 1, n, f) == n;
  return (std::fclose(f) == 0 && ok) ? 0 : -1;
}
