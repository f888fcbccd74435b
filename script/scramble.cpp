// Script scrambling by line position, and the text-mode view of the stored bytes.
#include "script/scramble.h"

// Shifts each byte by key at even line positions and by elem at odd ones, and undoes it with the
// same pair. The text functions carry the position along and restart it after LF, so both
// directions must count alike. The check walks the plain text in that same way and stops at the
// first byte whose stored form would be lost or read as a line end.
uint8_t scrambleByte(uint8_t plain, int pos, int elem, int key) {
  if (pos % 2 == 0) return static_cast<uint8_t>(plain + (key & 0xFF));
  return static_cast<uint8_t>(plain - (elem & 0xFF));
}

uint8_t unscrambleByte(uint8_t stored, int pos, int elem, int key) {
  if (pos % 2 == 0) return static_cast<uint8_t>(stored - (key & 0xFF));
  return static_cast<uint8_t>(stored + (elem & 0xFF));
}

std::string scrambleText(const std::string& plain, int elem, int key) {
  std::string out;
  out.reserve(plain.size());
  int pos = 0;
  for (char c : plain) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b == '\n') {
      out.push_back('\n');
      pos = 0;
      continue;
    }
    out.push_back(static_cast<char>(scrambleByte(b, pos, elem, key)));
    ++pos;
  }
  return out;
}

std::string unscrambleText(const std::string& stored, int elem, int key) {
  std::string out;
  out.reserve(stored.size());
  int pos = 0;
  for (char c : stored) {
    uint8_t b = static_cast<uint8_t>(c);
    // A stored LF was never shifted, so it must skip unscrambling. With key 1, a stored 0x0B at an
    // even position becomes LF here and ends the line as well.
    if (b != '\n') b = unscrambleByte(b, pos, elem, key);
    if (b == '\n') {
      out.push_back('\n');
      pos = 0;
      continue;
    }
    out.push_back(static_cast<char>(b));
    ++pos;
  }
  return out;
}

std::string textModeRead(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1A') break;
    // Drops just the CR; the next pass copies the LF. CR CR LF therefore reads as CR LF, and a CR
    // at the very end is kept.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
  }
  return out;
}

ScrambleFault scrambleCheck(const std::string& plain, int elem, int key) {
  int line = 1;
  int pos = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(plain[i]);
    if (b == '\n') {
      ++line;
      pos = 0;
      continue;
    }
    uint8_t s = scrambleByte(b, pos, elem, key);
    // For example, plain 0x09 at an even position with key 1 is stored as 0x0A.
    if (s == '\n') return {kScrambleStoresLf, line, pos};
    if (s == 0x1A) return {kScrambleStoresEof, line, pos};
    if (s == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') {
      return {kScrambleStoresCrAtEnd, line, pos};
    }
    ++pos;
  }
  return {kScrambleIntact, 0, 0};
}
