// Shared parts of lanternfall-tool: arguments, files, code pages, keys from the database files.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persist/database.h"
#include "platform/platform.h"
#include "text/sjis.h"
#include "tools/tool.h"

namespace fs = std::filesystem;

// Gives the commands their common ground: it sorts the command line into options, flags and
// positional words, reads and writes whole files, fetches keys and tables from SQLite databases,
// and converts between UTF-8 and Shift-JIS. Conversion goes line by line and character by
// character, so that a fault can be named by its place in the text. Helpers mostly return false
// and fill an error string, which the caller prints through toolError; parseArgs and
// scriptKeysFromArgs print their own. Nothing is shared between calls, and each database is opened
// and closed within one function.
bool parseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, const char* command, ToolArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A bare "--" and words with a single dash fail this test and become positional words.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      if (valueOptions.count(a)) {
        if (i + 1 >= args.size()) {
          toolError(kExitUsage, std::string(command) + ": " + a + " needs a value");
          return false;
        }
        // The next word is taken as the value even when it starts with "--". A repeated option
        // keeps its last value.
        out.options[a] = args[++i];
      } else if (flagOptions.count(a)) {
        out.flags.insert(a);
      } else {
        toolError(kExitUsage, std::string(command) + ": unknown option " + a +
                                  " (see lanternfall-tool --help)");
        return false;
      }
    } else {
      out.positional.push_back(a);
    }
  }
  return true;
}

int toolError(int code, const std::string& message) {
  std::fprintf(stderr, "lanternfall-tool: %s\n", message.c_str());
  return code;
}

void toolWarning(const std::string& message) {
  std::fprintf(stderr, "lanternfall-tool: warning: %s\n", message.c_str());
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // A folder reads as nothing and a device or a FIFO may never end: only regular files.
  std::FILE* f = fileOpenRegular(path.c_str());
  if (f == nullptr) {
    std::error_code ec;
    return fail(fs::exists(path, ec) ? "not a regular file" : "no such file");
  }
  std::string text;
  char chunk[1 << 16];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  // The stream's error state has to be read before fclose, after which f may not be used. A short
  // read alone does not tell an error from the end of the file.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return fail("the file could not be read");
  // Assigned only after a complete read, so the caller's bytes are unchanged on failure.
  bytes = std::move(text);
  return true;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
  // Checked before the open, because trunc empties an existing file as soon as it is opened.
  if (!outputIsWritable(path, why)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (why) *why = "the file cannot be opened for writing";
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the stream's state is tested
  // after it for that reason.
  out.close();
  return static_cast<bool>(out);
}

bool outputIsWritable(const std::string& path, std::string* why) {
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link counts as not regular and is refused,
  // even when it points to a regular file. A path whose status cannot be read passes, and the open
  // that follows decides.
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_regular_file(st)) return true;
  if (why) *why = "it exists and is not a regular file; the tool replaces only files";
  return false;
}

bool parseByteValue(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  // end must stand on the closing NUL, so "12x" is refused. A number too large for long comes back
  // as the largest or smallest long and fails the range test. value is set only on success.
  if (end == nullptr || *end != '\0' || v < 0 || v > 255) return false;
  value = static_cast<int>(v);
  return true;
}

// Opens a database file read-only (a missing file is not created).
static sqlite3* openReadOnly(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  // SQLite usually hands back a handle even when the open fails. It holds the error message, so
  // the message is copied first and the handle closed after; closing a null handle does nothing.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool readScriptKeysFile(const std::string& path, int& elem, int& key, std::string& error) {
  sqlite3* db = openReadOnly(path, error);
  if (db == nullptr) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = false;
  // SQLite reads the file's contents late, so a file that is no database passes the open and fails
  // here.
  if (sqlite3_prepare_v2(db, kSqlSelectScriptKeys, -1, &st, nullptr) != SQLITE_OK) {
    error = path + ": not a vector database (" + sqlite3_errmsg(db) + ")";
  } else if (sqlite3_step(st) != SQLITE_ROW) {
    error = path + ": m_pass has no row";
  } else {
    // Only the low byte counts: a stored 300 gives 44, and -1 gives 255.
    elem = sqlite3_column_int(st, 0) & 0xFF;
    key = sqlite3_column_int(st, 1) & 0xFF;
    ok = true;
  }
  // Reached on every path after the open; finalizing the null statement of a failed prepare does
  // nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

bool readArchiveKeyFile(const std::string& path, std::string& key, std::string& error) {
  sqlite3* db = openReadOnly(path, error);
  if (db == nullptr) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = false;
  if (sqlite3_prepare_v2(db, kSqlSelectArchiveKey, -1, &st, nullptr) != SQLITE_OK) {
    error = path + ": not a Description database (" + sqlite3_errmsg(db) + ")";
  } else if (sqlite3_step(st) != SQLITE_ROW) {
    error = path + ": m_pass has no row";
  } else {
    const unsigned char* text = sqlite3_column_text(st, 0);
    std::string utf8 = text ? reinterpret_cast<const char*>(text) : "";
    key.clear();
    if (!utf8.empty()) {
      // Shift-JIS never needs more bytes than UTF-8: a kanji goes from 3 to 2, a half-width
      // katakana from 3 to 1. The extra byte is for the closing NUL.
      std::vector<char> buf(utf8.size() + 1);
      if (convertCodePage(65001, utf8.c_str(), 932, buf.data(), static_cast<int>(buf.size())) < 0) {
        error = path + ": the archive key is not Shift-JIS text";
        // This return skips the shared clean-up below, so it must release the statement and the
        // database itself.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return false;
      }
      key = buf.data();
    }
    ok = true;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// UTF-8 text of the database as the game holds it in memory (Shift-JIS); false when it has no
// Shift-JIS form.
static bool databaseTextToSjis(const unsigned char* text, std::string& sjis) {
  const std::string utf8 = text ? reinterpret_cast<const char*>(text) : "";
  sjis.clear();
  if (utf8.empty()) return true;
  std::vector<char> buf(utf8.size() * 2 + 1);
  if (convertCodePage(65001, utf8.c_str(), 932, buf.data(), static_cast<int>(buf.size())) < 0) {
    return false;
  }
  sjis = buf.data();
  return true;
}

bool readGameTables(const std::string& path, GameTables& out, std::string& error) {
  sqlite3* db = openReadOnly(path, error);
  if (db == nullptr) return false;
  std::string sql = "SELECT name";
  // The name is column 0 and flgN is column N, so flags[0] below is read from column 1, flg1.
  for (int f = 1; f <= 20; ++f) sql += ", flg" + std::to_string(f);
  sql += " FROM t_cg";
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(st) == SQLITE_ROW) {
    std::string name;
    if (!databaseTextToSjis(sqlite3_column_text(st, 0), name)) continue;
    // Two rows with the same name share one entry, and the later row overwrites its flags. Rows
    // already in out are kept, as nothing clears it.
    std::vector<int>& flags = out.gallery[name];
    flags.resize(20);
    for (int f = 0; f < 20; ++f) flags[f] = sqlite3_column_int(st, f + 1);
  }
  sqlite3_finalize(st);
  st = nullptr;
  // Once ok is false no later statement is prepared, so sqlite3_errmsg below still describes the
  // first failure.
  ok = ok && sqlite3_prepare_v2(db, "SELECT name FROM t_music", -1, &st, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(st) == SQLITE_ROW) {
    std::string name;
    if (databaseTextToSjis(sqlite3_column_text(st, 0), name)) out.music.insert(name);
  }
  sqlite3_finalize(st);
  st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "SELECT font FROM t_parameter", -1, &st, nullptr) == SQLITE_OK;
  if (ok && sqlite3_step(st) == SQLITE_ROW &&
      !databaseTextToSjis(sqlite3_column_text(st, 0), out.font)) {
    out.font.clear();
  }
  if (!ok) error = path + ": not a Description database (" + sqlite3_errmsg(db) + ")";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

int scriptKeysFromArgs(const ToolArgs& args, int& elem, int& key) {
  if (args.has("--vector")) {
    // Tested before the file is opened, so a contradictory command line is a usage error whatever
    // the file holds.
    if (args.has("--elem") || args.has("--key")) {
      return toolError(kExitUsage, "give either --vector or --elem and --key, not both");
    }
    std::string error;
    if (!readScriptKeysFile(args.get("--vector"), elem, key, error)) {
      return toolError(kExitFault, error);
    }
    return kExitOk;
  }
  if (!args.has("--elem") || !args.has("--key")) {
    return toolError(kExitUsage,
                     "the scrambling pair is missing: give --elem E --key K or --vector FILE");
  }
  if (!parseByteValue(args.get("--elem"), elem)) {
    return toolError(kExitUsage, "--elem must be a byte value 0-255");
  }
  if (!parseByteValue(args.get("--key"), key)) {
    return toolError(kExitUsage, "--key must be a byte value 0-255");
  }
  return kExitOk;
}

// Length of the UTF-8 sequence starting with lead byte c; 0 for a byte that cannot start one.
static int utf8SequenceLength(unsigned char c) {
  // 80..BF only continue a character, C0 and C1 could only start overlong forms, and F5 and above
  // would pass U+10FFFF; these all give 0.
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Converts one UTF-8 line (no LF) to Shift-JIS character by character. A character that has
// no Shift-JIS form (or bytes that are not UTF-8, or a NUL) is reported with its column and
// written as "?", so the rest of the line still converts. The platform's conversion writes "?"
// for a character Shift-JIS cannot hold, so a "?" that does not stand for a "?" marks the fault.
static void lineToSjis(const std::string& line, int lineNo, std::string& out,
                       std::vector<SourceFault>& faults) {
  out.clear();
  size_t i = 0;
  int column = 1;
  // Uses the current column and then moves it on, so a fault takes one column and one "?" in the
  // output, like a character that converts.
  auto fault = [&](const std::string& message) {
    faults.push_back({lineNo, column, message});
    out += '?';
    ++column;
  };
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0) {
      fault("a NUL byte (the game would cut the line there)");
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      ++column;
      continue;
    }
    int len = utf8SequenceLength(c);
    // The length is tested first, so the loop below cannot read past a character cut off at the
    // line end.
    bool valid = len > 1 && i + len <= line.size();
    for (int k = 1; valid && k < len; ++k) {
      valid = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
    }
    if (valid) {
      // The second byte rules out the overlong forms (E0 80..9F, F0 80..8F), the surrogates
      // (ED A0..BF) and the code points above U+10FFFF (F4 90..BF).
      const unsigned char second = static_cast<unsigned char>(line[i + 1]);
      valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
              !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
    }
    // One broken character gives one fault: for E3 81 followed by "A", E3 and 81 are skipped
    // together and reading goes on at "A".
    if (!valid) {
      fault("the text is not UTF-8");
      // Go on after the bytes that cannot belong to this character.
      ++i;
      while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    std::string ch = line.substr(i, len);
    i += len;
    char one[8] = {};
    int r = convertCodePage(65001, ch.c_str(), 932, one, sizeof one);
    // A real "?" is ASCII and was copied above, so a "?" here can only be the conversion's
    // substitute.
    if (r <= 0 || (r == 1 && one[0] == '?')) {
      fault("the character " + ch + " has no Shift-JIS form");
      continue;
    }
    out.append(one, r);
    ++column;
  }
}

bool isCommentLine(const std::string& line) {
  // The bytes skipped are single-byte characters in both encodings, so first is the start of a
  // character. A blank line has none and is not a comment.
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == ';';
}

std::vector<SourceFault> sourceToSjisAll(const std::string& utf8In, std::string& sjis,
                                         SourceKind kind) {
  std::vector<SourceFault> faults;
  std::string utf8 = utf8In;
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.erase(0, 3);
  sjis.clear();
  sjis.reserve(utf8.size());
  size_t start = 0;
  int lineNo = 1;
  // After a final LF start equals the size; that pass finds an empty last line and stops, so "a\n"
  // stays "a\n" and "a" gains no LF.
  while (start <= utf8.size()) {
    size_t lf = utf8.find('\n', start);
    bool last = lf == std::string::npos;
    std::string line = utf8.substr(start, last ? std::string::npos : lf - start);
    // Only a CR before an LF belongs to the line end; one at the end of an unfinished last line
    // stays in the text.
    if (!last && !line.empty() && line.back() == '\r') line.pop_back();
    if (last && line.empty()) break;
    std::string converted;
    // A comment is stored as an empty line: the lines after it keep their numbers.
    if (kind != SourceKind::kScript || !isCommentLine(line)) {
      lineToSjis(line, lineNo, converted, faults);
    }
    sjis += converted;
    if (last) break;
    sjis += '\n';
    start = lf + 1;
    ++lineNo;
  }
  return faults;
}

bool sourceToSjis(const std::string& utf8, const std::string& name, std::string& sjis,
                  std::string& error, SourceKind kind) {
  std::vector<SourceFault> faults = sourceToSjisAll(utf8, sjis, kind);
  if (faults.empty()) return true;
  // Faults are added line by line from left to right, so the front one is the earliest in the
  // text.
  const SourceFault& f = faults.front();
  error = name + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message;
  return false;
}

// One Shift-JIS line to UTF-8; false when a byte sequence is not a Shift-JIS character.
static bool sjisLineToUtf8(const std::string& line, std::string& out) {
  size_t i = 0;
  // Appends to out without clearing it, so sjisToUtf8Text can collect all lines in one string.
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t len = sjisIsLead(c) ? 2 : 1;
    if (i + len > line.size()) return false;
    if (len == 2) {
      unsigned char t = static_cast<unsigned char>(line[i + 1]);
      // A second byte lies in 40..7E or 80..FC. This also keeps a lead byte from swallowing a
      // control character or a digit.
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    }
    std::string ch = line.substr(i, len);
    char buf[8] = {};
    int n = convertCodePage(932, ch.c_str(), 65001, buf, sizeof buf);
    // ASCII was copied above, so a lone "?" means that the bytes stand for no character.
    if (n <= 0 || (n == 1 && buf[0] == '?')) return false;
    out.append(buf, n);
    i += len;
  }
  return true;
}

bool sjisToUtf8Text(const std::string& sjis, const std::string& name, std::string& utf8,
                    std::string& error) {
  utf8.clear();
  size_t start = 0;
  int lineNo = 1;
  while (start <= sjis.size()) {
    size_t lf = sjis.find('\n', start);
    bool last = lf == std::string::npos;
    std::string line = sjis.substr(start, last ? std::string::npos : lf - start);
    // On failure utf8 keeps the lines converted so far, so callers must not use it after false.
    if (!sjisLineToUtf8(line, utf8)) {
      error = name + ":" + std::to_string(lineNo) +
              ": the line is not Shift-JIS text (are the scrambling values right?)";
      return false;
    }
    if (last) break;
    utf8 += '\n';
    start = lf + 1;
    ++lineNo;
  }
  return true;
}

int sjisColumn(const std::string& line, int offset) {
  // For the bytes 82 A0 62 (a two-byte character, then "b"), offsets 0 and 1 both give column 1,
  // and offset 2 gives column 2.
  int column = 1;
  int i = 0;
  while (i < offset && i < static_cast<int>(line.size())) {
    int step = sjisIsLead(static_cast<unsigned char>(line[i])) ? 2 : 1;
    if (i + step > offset) break;  // offset is the second byte of this character
    i += step;
    ++column;
  }
  return column;
}

std::string sjisCharAt(const std::string& line, int offset) {
  int i = 0;
  while (i < static_cast<int>(line.size())) {
    int step = sjisIsLead(static_cast<unsigned char>(line[i])) ? 2 : 1;
    // The first character that ends beyond offset contains it, so either byte of a pair gives the
    // whole character. An offset past the line gives "".
    if (offset < i + step) return sjisForMessage(line.substr(i, step));
    i += step;
  }
  return "";
}

std::string sjisForMessage(const std::string& sjis) {
  if (sjis.empty()) return "";
  // Three bytes for each input byte is the worst case, a half-width katakana: 1 byte becomes 3.
  std::vector<char> buf(sjis.size() * 3 + 1);
  // The conversion takes a C string, so a NUL inside would silently cut the text; such text is
  // shown as "?" instead.
  int n = sjis.find('\0') == std::string::npos
              ? convertCodePage(932, sjis.c_str(), 65001, buf.data(), static_cast<int>(buf.size()))
              : -1;
  if (n < 0) return "?";
  return std::string(buf.data(), n);
}
