// Code-page conversion between Shift-JIS (932) and UTF-8 (65001) with iconv. The Shift-JIS side
// is iconv's "CP932" (Windows-31J): the strict "SHIFT_JIS" / "SJIS" tables lack the NEC and IBM
// extension characters (①, 髙, ～ ...) that Japanese Windows text uses. A byte sequence that is
// invalid in the source, or a character the target cannot hold, becomes '?', as the Windows
// conversion functions do with their default character; the rest of the text is kept.
#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

constexpr int kShiftJis = 932;
constexpr int kUtf8 = 65001;

// One conversion descriptor per direction and thread, opened on first use and kept.
struct Converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

iconv_t converterFor(int from, int to) {
  thread_local Converter sjisToUtf8Cd("UTF-8", "CP932");
  thread_local Converter utf8ToSjisCd("CP932", "UTF-8");
  if (from == kShiftJis && to == kUtf8) return sjisToUtf8Cd.cd;
  if (from == kUtf8 && to == kShiftJis) return utf8ToSjisCd.cd;
  return reinterpret_cast<iconv_t>(-1);
}

// Length of the character that starts at s[0] (at most `left` bytes), in the given code page.
size_t charLength(int codePage, const unsigned char* s, size_t left) {
  size_t n = 1;
  if (codePage == kShiftJis) {
    const unsigned char c = s[0];
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) n = 2;
  } else if (codePage == kUtf8) {
    const unsigned char c = s[0];
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
  }
  return n < left ? n : left;
}

// How many bytes of a sequence the source cannot convert to skip: a Shift-JIS lead byte takes
// its second byte along only when that byte can be a second byte; UTF-8 skips a whole character
// only when it is well formed.
size_t badLength(int codePage, const unsigned char* s, size_t left) {
  const size_t n = charLength(codePage, s, left);
  if (n < 2) return 1;
  if (codePage == kShiftJis) {
    const unsigned char t = s[1];
    return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC) ? 2 : 1;
  }
  // UTF-8: a whole well-formed character the target lacks, else one bad byte.
  for (size_t i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 1;
  return n;
}

// Converts all of text (length bytes) into out. False when the code pages are not supported.
bool convertAll(int from, int to, const char* text, size_t length, std::string& out) {
  out.clear();
  if (from == to && (from == kShiftJis || from == kUtf8)) {
    out.assign(text, length);
    return true;
  }
  iconv_t cd = converterFor(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  out.reserve(length * 2 + 8);
  char* in = const_cast<char*>(text);
  size_t inLeft = length;
  char chunk[512];
  while (inLeft > 0) {
    char* o = chunk;
    size_t oLeft = sizeof chunk;
    const size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(chunk, sizeof chunk - oLeft);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ: an invalid or unconvertible character; EINVAL: a character cut at the end.
    out.push_back('?');
    const size_t skip = badLength(from, reinterpret_cast<const unsigned char*>(in), inLeft);
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* o = chunk;
  size_t oLeft = sizeof chunk;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(chunk, sizeof chunk - oLeft);
  return true;
}

// The longest prefix of s no longer than limit bytes that ends on a character boundary.
size_t boundaryPrefix(int codePage, const std::string& s, size_t limit) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t at = 0;
  while (at < s.size()) {
    const size_t n = charLength(codePage, p + at, s.size() - at);
    if (at + n > limit) break;
    at += n;
  }
  return at;
}

}  // namespace

int convertCodePage(int fromCodePage, const char* text, int toCodePage, char* dest, int destSize) {
  if (!dest || destSize <= 0) return -1;
  dest[0] = '\0';
  if (!text) return -1;
  std::string out;
  if (!convertAll(fromCodePage, toCodePage, text, std::strlen(text), out)) return -1;
  const size_t n = boundaryPrefix(toCodePage, out, static_cast<size_t>(destSize) - 1);
  std::memcpy(dest, out.data(), n);
  dest[n] = '\0';
  return static_cast<int>(n);
}

std::string sjisToUtf8(const std::string& sjis) {
  std::string out;
  convertAll(kShiftJis, kUtf8, sjis.data(), sjis.size(), out);
  return out;
}

std::string utf8ToSjis(const std::string& utf8) {
  std::string out;
  convertAll(kUtf8, kShiftJis, utf8.data(), utf8.size(), out);
  return out;
}
