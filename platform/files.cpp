// Files: the game's paths are Shift-JIS and relative to the working directory; the file system
// is UTF-8. Reads are served loose first, then from the archive of the file's folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace fs = std::filesystem;

namespace {

// Opens a regular file for reading without waiting on it: a FIFO or a device opened plainly could
// block the open or never end. Returns the descriptor, or -1 (errno set; EINVAL for a file that
// is not a regular one).
int openRegular(const std::string& native) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// 1 read, 0 not a loose regular file, -1 refused or failed (reason set).
int readLoose(const std::string& native, std::vector<uint8_t>& bytes, uint64_t limit,
              std::string* reason) {
  const int fd = openRegular(native);
  if (fd < 0) return 0;
  struct stat st;
  int result = 1;
  if (::fstat(fd, &st) != 0) {
    result = -1;
    if (reason) *reason = std::string("cannot read it: ") + std::strerror(errno);
  } else if (static_cast<uint64_t>(st.st_size) > limit) {
    result = -1;
    if (reason)
      *reason = "the file holds " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(limit) + " a file read whole may hold";
  } else {
    bytes.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        if (reason) *reason = std::string("cannot read it: ") + std::strerror(errno);
        result = -1;
        break;
      }
      if (n == 0) break;  // the file shrank while it was read: what is there is taken
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (result != 1) bytes.clear();
  return result;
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

int platformReadFile(const char* sjisPath, std::vector<uint8_t>& bytes, uint64_t limit,
                     std::string* reason) {
  bytes.clear();
  if (reason) reason->clear();
  if (!sjisPath || !*sjisPath) return -1;
  const std::string native = filePathToNative(sjisPath);
  const int loose = readLoose(native, bytes, limit, reason);
  if (loose != 0) return loose == 1 ? 0 : -1;
  return archiveServe(native, bytes, limit, reason);
}

std::FILE* fileOpenRegular(const char* path) {
  if (!path || !*path) return nullptr;
  const int fd = openRegular(filePathToNative(path));
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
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

int64_t fileStamp(const char* path) {
  if (!path || !*path) return -1;
  std::error_code ec;
  const std::string native = filePathToNative(path);
  if (!fs::is_regular_file(native, ec)) return -1;
  const auto time = fs::last_write_time(native, ec);
  if (ec) return -1;
  const uintmax_t size = fs::file_size(native, ec);
  if (ec) return -1;
  const int64_t ticks = static_cast<int64_t>(time.time_since_epoch().count());
  return (ticks ^ static_cast<int64_t>(size * 0x9E3779B97F4A7C15ull)) & INT64_MAX;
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

std::string sysEditorCommand() {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

int sysOpenInEditor(const char* nativePath, int line) {
  if (nativePath == nullptr || *nativePath == '\0' || sysEditorCommand().empty()) return -1;
  const std::string at = "+" + std::to_string(line);
  // The shell splits the editor's command ("code -w") as a user's shell would; the line and the
  // file go in as arguments of their own, never as shell text. A second fork leaves the editor
  // to init, so the game neither waits for it nor keeps a finished child.
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      // Nothing of the game's stays open in the editor (the single-instance guard among them).
      if (close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 1024; ++fd) close(fd);
      }
      execl("/bin/sh", "sh", "-c", "exec ${VISUAL:-$EDITOR} \"$@\"", "sh", at.c_str(), nativePath,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}
