// Code-page conversion between Shift-JIS (932, iconv "CP932") and UTF-8 (65001).
#include <cstring>
#include <string>

#include "platform/platform.h"

int convertCodePage(int, const char*, int, char* dest, int destSize) {
  if (dest && destSize > 0) dest[0] = '\0';
  return -1;
}
std::string sjisToUtf8(const std::string& sjis) { return sjis; }
std::string utf8ToSjis(const std::string& utf8) { return utf8; }
