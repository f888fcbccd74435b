// Shift-JIS helpers for every folder that handles the game's text (script, stage, persistence,
// the tool): the lead-byte test and bounded copies that never split a double-byte character.
#pragma once

#include <cstddef>
#include <cstdint>

// True for a byte that starts a two-byte Shift-JIS (code page 932) character.
inline bool sjisIsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length of the longest prefix of src (at most srcLen bytes, stopping at a NUL) that holds at most
// limit bytes and ends on a character boundary.
inline size_t sjisBoundedLength(const char* src, size_t srcLen, size_t limit) {
  size_t i = 0;
  while (i < srcLen && src[i] != '\0') {
    size_t step = 1;
    if (sjisIsLead(static_cast<unsigned char>(src[i])) && i + 1 < srcLen && src[i + 1] != '\0')
      step = 2;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// Copies src into dst (dstSize bytes including the NUL), cut on a character boundary when it does
// not fit. dst is always NUL-terminated (for dstSize > 0). Returns the number of bytes copied.
inline size_t sjisCopyBounded(char* dst, size_t dstSize, const char* src) {
  if (dstSize == 0) return 0;
  size_t n = sjisBoundedLength(src, static_cast<size_t>(-1), dstSize - 1);
  for (size_t i = 0; i < n; ++i) dst[i] = src[i];
  dst[n] = '\0';
  return n;
}
