// Small file helpers shared by the tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/game_test.h"

namespace fs = std::filesystem;

bool writeFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  std::error_code ec;
  // The error code keeps a failure here from throwing; a folder that is still missing makes the
  // open below fail.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  // An empty file inserts nothing and sets failbit on s, yet str() still returns "", just as for a
  // missing file.
  s << in.rdbuf();
  return s.str();
}
