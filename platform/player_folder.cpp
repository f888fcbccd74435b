// The installed game: its read-only folder found beside the program, the user's data folder, and
// the player's own game folder made from it: copies of the two database files, the folders the
// game writes, and links to everything else.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

const char* const kDescription = "Description";
const char* const kVector = "vector";
// What the player's folder holds of its own: copied or made there, never linked.
const char* const kPlayerOwned[] = {"Description",  "vector",     "save",
                                    "saved_screen", "errors.txt", "log.txt"};

bool playerOwned(const std::string& name) {
  for (const char* owned : kPlayerOwned) {
    if (name == owned) return true;
  }
  return false;
}

// A regular file holding at least one byte (an empty database file is what a failed copy or open
// can leave).
bool holdsBytes(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const auto sizeA = fs::file_size(a, ec);
  if (ec) return false;
  const auto sizeB = fs::file_size(b, ec);
  if (ec || sizeA != sizeB) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  std::vector<char> ba(65536), bb(65536);
  while (fa && fb) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    if (fa.gcount() != fb.gcount()) return false;
    if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(fa.gcount())) != 0) return false;
  }
  return fa.eof() && fb.eof();
}

// Copies from to `to` through a file beside it, writable by its owner (the shipped file may be
// read-only), renamed into place: `to` is the old file or the whole new one, never a part.
bool copyInto(const fs::path& from, const fs::path& to, std::string* problem) {
  fs::path part = to;
  part += ".part";
  std::error_code ec, ignored;
  fs::remove(part, ignored);
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
  }
  if (!ec) fs::rename(part, to, ec);
  if (ec) {
    fs::remove(part, ignored);
    *problem = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Makes a folder; missing parents are made with permissions 0700, as the user's data folders are.
bool makeFolder(const fs::path& folder, std::string* problem) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      *problem = "cannot make the folder " + made.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!fs::is_directory(folder, ec)) {
    *problem = folder.string() + " is not a folder";
    return false;
  }
  return true;
}

// Gives each shipped entry its link in player and removes links into shipped whose entry is gone.
bool linkShippedEntries(const fs::path& shipped, const fs::path& player, std::string* problem) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (playerOwned(name)) continue;
    names.insert(name);
    const fs::path link = player / name;
    const fs::path target = shipped / name;
    std::error_code linkEc;
    const fs::file_status status = fs::symlink_status(link, linkEc);
    if (fs::is_symlink(status)) {
      if (fs::read_symlink(link, linkEc) == target && !linkEc) continue;
      fs::remove(link, linkEc);
    } else if (fs::exists(status)) {
      continue;  // the player's own file or folder under that name
    }
    fs::create_symlink(target, link, linkEc);
    if (linkEc) {
      *problem =
          "cannot link " + link.string() + " to " + target.string() + ": " + linkEc.message();
      return false;
    }
  }
  if (ec) {
    *problem = "cannot list " + shipped.string() + ": " + ec.message();
    return false;
  }
  for (fs::directory_iterator it(player, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkEc;
    if (!it->is_symlink(linkEc)) continue;
    const fs::path target = fs::read_symlink(it->path(), linkEc);
    if (!linkEc && target.parent_path() == shipped &&
        names.count(target.filename().string()) == 0) {
      fs::remove(it->path(), linkEc);
    }
  }
  return true;
}

}  // namespace

std::string sysExecutablePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.string();
}

std::string sysInstalledGameFolder(const std::string& executable, const char* bindir,
                                   const char* datadir, const char* game) {
  if (executable.empty() || !bindir || !datadir || !game) return "";
  const std::string name = game;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return "";
  }
  // The executable's folder must end in bindir; what stands before it is the prefix.
  fs::path prefix = fs::path(executable).lexically_normal().parent_path();
  std::vector<fs::path> binParts;
  for (const fs::path& part : fs::path(bindir).lexically_normal()) {
    if (!part.empty() && part != ".") binParts.push_back(part);
  }
  if (binParts.empty()) return "";
  for (auto part = binParts.rbegin(); part != binParts.rend(); ++part) {
    if (prefix.filename() != *part) return "";
    prefix = prefix.parent_path();
  }
  const fs::path folder = prefix / datadir / "lanternfall" / name;
  std::error_code ec;
  if (!fs::is_regular_file(folder / kDescription, ec) ||
      !fs::is_regular_file(folder / kVector, ec)) {
    return "";
  }
  return folder.string();
}

std::string sysUserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  std::string home;
  const char* env = std::getenv("HOME");
  if (env && env[0] == '/') {
    home = env;
  } else {
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share").string();
}

int sysEnterPlayerFolder(const std::string& shippedFolder, const std::string& playerFolder,
                         bool* copiedDescription, std::string* problem) {
  std::string ignoredProblem;
  if (!problem) problem = &ignoredProblem;
  if (copiedDescription) *copiedDescription = false;
  std::error_code ec;
  const fs::path shipped = fs::canonical(shippedFolder, ec);
  if (ec) {
    *problem = "no game folder " + shippedFolder + ": " + ec.message();
    return -1;
  }
  if (!makeFolder(fs::path(playerFolder).lexically_normal(), problem)) return -1;
  const fs::path player = fs::canonical(playerFolder, ec);
  if (ec || player == shipped) {
    *problem = playerFolder +
               " is the installed game's own folder (installed with the prefix that holds the "
               "user's data, as ~/.local); install the game with another prefix";
    return -1;
  }

  if (!holdsBytes(player / kDescription)) {
    if (!copyInto(shipped / kDescription, player / kDescription, problem)) return -1;
    if (copiedDescription) *copiedDescription = true;
  }
  if (!holdsBytes(player / kVector) || !sameBytes(shipped / kVector, player / kVector)) {
    if (!copyInto(shipped / kVector, player / kVector, problem)) return -1;
  }
  for (const char* folder : {"save", "saved_screen"}) {
    if (!makeFolder(player / folder, problem)) return -1;
  }
  if (!linkShippedEntries(shipped, player, problem)) return -1;

  fs::current_path(player, ec);
  if (ec) {
    *problem = "cannot work in " + player.string() + ": " + ec.message();
    return -1;
  }
  return 0;
}
