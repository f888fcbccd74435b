// Files: loose files in the working directory, else the archive of their folder.
#include "platform/platform.h"
#include "platform/platform_internal.h"

std::vector<std::string> fileListDir(const char*) { return {}; }
int fileExists(const char*) { return 0; }
int fileReadAll(const char*, std::vector<uint8_t>&) { return -1; }
int platformReadFile(const char*, std::vector<uint8_t>&) { return -1; }
int fileCopy(const char*, const char*) { return -1; }
int fileDelete(const char*) { return -1; }
int fileMakeDir(const char*) { return -1; }
int fileAppendText(const char*, const char*) { return -1; }
std::string filePathToNative(const char* path) { return path ? path : ""; }
std::string fileCurrentDirectory() { return ""; }
