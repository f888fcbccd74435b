// Keyed archives: the format, writing, listing and reading, and the archive settings.
#include "platform/platform.h"
#include "platform/platform_internal.h"

int archEnable(int) { return 0; }
int archSetExtension(const char*) { return 0; }
int archSetKey(const char*) { return 0; }
int archiveWrite(const std::string&, const std::string&, const std::string&, std::string& error) {
  error = "not available";
  return -1;
}
int archiveList(const std::string&, const std::string&, std::vector<ArchiveEntry>& entries,
                std::string& error) {
  entries.clear();
  error = "not available";
  return -1;
}
int archiveRead(const std::string&, const std::string&, const std::string&,
                std::vector<uint8_t>& bytes) {
  bytes.clear();
  return -1;
}
