// Paths from rows, checked component by component.
#include "core/paths.h"

#include <string>

#include "platform/platform.h"

// Compares the converted path with the converted folder plus "/", then checks what remains one
// component at a time.
bool pathInsideFolder(const char* sjisPath, const char* folder) {
  if (sjisPath == nullptr || folder == nullptr) return false;
  const std::string path = filePathToNative(sjisPath);
  const std::string prefix = filePathToNative(folder) + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = path.substr(prefix.size());
  if (rest.empty()) return false;
  size_t start = 0;
  // The <= lets a trailing separator yield one last empty component: for "a/" start becomes 2,
  // equal to the size, and the path is refused.
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
