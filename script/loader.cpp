// The script loader: reads a scrambled script file byte by byte with text-mode line ends,
// unscrambles it, splits it into the script buffer and fetches the script's read progress; stores
// the progress of a script that is left.
#include "script/loader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/run_flags.h"
#include "core/scene.h"
#include "db/additions.h"
#include "db/database.h"
#include "platform/platform.h"
#include "script/flow.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "stage/message_state.h"
#include "text/sjis.h"

namespace {

// Reads the file as the C runtime's text mode delivers it (CR LF reads as LF, a lone CR stays,
// a 0x1A byte ends the file), unscrambles each byte by its position in the line and stores the
// non-empty lines in out, each at its real length. A line that does not fit is cut at the limit,
// never inside a double-byte character, and its rest is dropped; past the last line, or past
// kScriptFileMaxBytes, the read stops. Returns the number of complete non-empty lines stored (an
// unfinished last line is stored behind them), or -1 when the file could not be read.
int splitFile(FILE* file, ScriptLines& out, uint8_t elem, uint8_t key) {
  // The state lives in locals so that it stays in registers while bytes are stored.
  int lines = 0;                // complete non-empty lines stored
  char line[kScriptLineBytes];  // the line being filled
  int32_t fileLine = 1;         // the line of the file being read (every LF of the file counts)
  auto store = [&out, &line, &fileLine](size_t length) {
    out.starts.push_back(static_cast<uint32_t>(out.text.size()));
    out.text.insert(out.text.end(), line, line + length);
    out.text.push_back('\0');
    out.fileLines.push_back(fileLine);
  };
  size_t position = 0;     // position of the next byte in the line as written in the file
  size_t stored = 0;       // bytes of the line kept in the buffer
  bool trailNext = false;  // the last kept byte opened a double-byte character
  bool skipping = false;   // the line was cut at the limit; its rest is dropped
  bool full = false;       // every line of the buffer is used; the read stops
  bool pendingCr = false;  // a CR waits for the next byte (CR LF reads as LF)

  unsigned char chunk[1 << 16];
  size_t count = 0;    // bytes in chunk
  size_t next = 0;     // next byte of chunk
  uint64_t taken = 0;  // file bytes read so far
  while (!full) {
    int c = -1;  // the next file byte; -1 at the end of the text
    if (next == count) {
      const uint64_t left = kScriptFileMaxBytes - taken;
      count = left == 0 ? 0 : std::fread(chunk, 1, left < sizeof chunk ? left : sizeof chunk, file);
      next = 0;
      taken += count;
      if (count == 0 && std::ferror(file)) return -1;
      if (count == 0 && left == 0 && std::fgetc(file) != EOF) {
        debugPrint("スクリプトが%lluバイトを超えていたから、そこから先は読まなかったよ\n",
                   static_cast<unsigned long long>(kScriptFileMaxBytes));
      }
    }
    if (next < count) c = chunk[next++];
    if (c == 0x1A) c = -1;

    // The bytes text mode delivers for c: a held CR goes out unless an LF follows it.
    uint8_t delivered[2];
    int deliveredCount = 0;
    if (pendingCr) {
      pendingCr = false;
      if (c == '\n') {
        delivered[deliveredCount++] = '\n';
        c = -2;  // taken by the CR LF pair
      } else {
        delivered[deliveredCount++] = '\r';
      }
    }
    if (c >= 0) {
      if (c == '\r') {
        pendingCr = true;
      } else {
        delivered[deliveredCount++] = static_cast<uint8_t>(c);
      }
    }

    for (int k = 0; k < deliveredCount && !full; ++k) {
      uint8_t raw = delivered[k];
      uint8_t b = '\n';
      if (raw != '\n') {  // the line separator is stored plain
        b = (position & 1) == 0 ? static_cast<uint8_t>(raw - key)
                                : static_cast<uint8_t>(raw + elem);
        ++position;
      }
      if (b == '\n') {
        if (stored > 0) {
          store(stored);
          ++lines;
        }
        position = 0;
        stored = 0;
        trailNext = false;
        skipping = false;
        if (raw == '\n') ++fileLine;
      } else if (skipping) {
        // the rest of a cut line
      } else if (lines >= kScriptMaxLines) {
        full = true;
        debugPrint("スクリプトが%d行を超えていたから、そこから先は読まなかったよ\n",
                   kScriptMaxLines);
      } else if (stored == kScriptLineBytes - 1) {
        if (trailNext) --stored;
        line[stored] = '\0';
        skipping = true;
        debugPrint("%d行目が長すぎたから%dバイトで切ったよ\n", lines + 1, static_cast<int>(stored));
      } else {
        line[stored++] = static_cast<char>(b);
        trailNext = trailNext ? false : sjisIsLead(b);
      }
    }
    if (c == -1) break;
  }
  // An unfinished last line keeps its bytes behind the counted lines.
  if (!full && stored > 0 && lines < kScriptMaxLines) store(stored);
  return lines;
}

// UTF-8 text in Shift-JIS; "" when it has no Shift-JIS form.
std::string utf8ToSjis(const std::string& utf8) {
  std::vector<char> sjis(utf8.size() * 2 + 1);
  if (convertCodePage(65001, utf8.c_str(), 932, sjis.data(), static_cast<int>(sjis.size())) < 0) {
    return "";
  }
  return sjis.data();
}

// One line of the sources map.
struct SourceEntry {
  std::string stored;  // the stored script's path, Shift-JIS
  std::string name;    // its source as the writer's tools name it, Shift-JIS
  std::string file;    // the source file's full path (native, UTF-8); "" when not given
};

// The lines of the sources map.
std::vector<SourceEntry> readSourcesMap() {
  std::vector<SourceEntry> map;
  std::string folder = fileCurrentDirectory();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  FILE* file = fileOpenRegular((folder + ".sources").c_str());
  if (file == nullptr) return map;
  char line[4096];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t tab = text.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == text.size()) continue;
    const size_t second = text.find('\t', tab + 1);
    const std::string name =
        text.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1);
    map.push_back({utf8ToSjis(text.substr(0, tab)), utf8ToSjis(name),
                   second == std::string::npos ? std::string() : text.substr(second + 1)});
  }
  std::fclose(file);
  return map;
}

// The last part of a path ("usa.txt" of "demo/scripts/usa.txt").
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string scriptSourceOf(const char* storedPath, std::string* file) {
  if (file != nullptr) file->clear();
  if (storedPath == nullptr || *storedPath == '\0') return "";
  for (const SourceEntry& e : readSourcesMap()) {
    if (e.stored != storedPath) continue;
    if (file != nullptr) *file = e.file;
    return e.name;
  }
  return "";
}

std::string scriptStoredPathOf(const char* name) {
  const std::string wanted = name != nullptr ? name : "";
  if (wanted.empty()) return "";
  const auto map = readSourcesMap();
  for (const SourceEntry& e : map) {
    if (wanted == e.name || wanted == e.stored) return e.stored;
  }
  for (const SourceEntry& e : map) {
    if (wanted == baseName(e.name) || wanted == baseName(e.stored)) return e.stored;
  }
  return "";
}

// [SECTION] Read marks

static bool marked(const std::vector<uint8_t>& marks, int line) {
  return line >= 0 && static_cast<size_t>(line / 8) < marks.size() &&
         (marks[static_cast<size_t>(line / 8)] & (1u << (line % 8))) != 0;
}

static void mark(std::vector<uint8_t>& marks, int line) {
  if (line < 0 || line >= kScriptMaxLines) return;
  if (static_cast<size_t>(line / 8) >= marks.size())
    marks.resize(static_cast<size_t>(line / 8) + 1);
  marks[static_cast<size_t>(line / 8)] |= static_cast<uint8_t>(1u << (line % 8));
}

// The hash of a line's text (32-bit FNV-1a).
static uint32_t lineHash(const char* text) {
  uint32_t h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    h = (h ^ *p) * 16777619u;
  }
  return h;
}

// The hash of each counted line of the loaded script.
static std::vector<uint32_t> lineHashes(const ScriptLines& lines, int count) {
  std::vector<uint32_t> hashes;
  const int n =
      count < static_cast<int>(lines.starts.size()) ? count : static_cast<int>(lines.starts.size());
  hashes.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    hashes.push_back(lineHash(lines.text.data() + lines.starts[static_cast<size_t>(i)]));
  }
  return hashes;
}

static std::string packHashes(const std::vector<uint32_t>& hashes) {
  std::string bytes;
  bytes.reserve(hashes.size() * 4);
  for (uint32_t h : hashes) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((h >> (8 * b)) & 0xFF));
  }
  return bytes;
}

// The stored marks carried over to the lines as they are now: by line number while every line's
// text is the one stored, else by text: the k-th line of a text is read when the k-th line of the
// same text was (so a line moved keeps its mark, a changed one loses it).
static std::vector<uint8_t> marksForLines(const DbReadMarks& stored,
                                          const std::vector<uint32_t>& hashes) {
  const std::vector<uint8_t> byNumber(stored.marks.begin(), stored.marks.end());
  if (stored.hashes == packHashes(hashes)) return byNumber;
  std::unordered_map<uint32_t, uint32_t> seen;  // lines of each text so far
  const size_t storedLines = stored.hashes.size() / 4;
  std::unordered_map<uint64_t, bool> readByText;  // (hash, k) -> the k-th line of it was read
  for (size_t i = 0; i < storedLines; ++i) {
    uint32_t h = 0;
    for (int b = 0; b < 4; ++b)
      h |= static_cast<uint32_t>(static_cast<uint8_t>(stored.hashes[i * 4 + b])) << (8 * b);
    const uint64_t key = (static_cast<uint64_t>(h) << 32) | seen[h]++;
    readByText[key] = marked(byNumber, static_cast<int>(i));
  }
  seen.clear();
  std::vector<uint8_t> marks;
  for (size_t i = 0; i < hashes.size(); ++i) {
    const uint64_t key = (static_cast<uint64_t>(hashes[i]) << 32) | seen[hashes[i]]++;
    const auto found = readByText.find(key);
    if (found != readByText.end() && found->second) mark(marks, static_cast<int>(i));
  }
  return marks;
}

// The read marks of the script just installed: its stored row, or for a script without one the
// lines before its stored read progress.
static void loadReadMarks(const char* path) {
  ScriptState& s = scriptState();
  s.ReadMarks.clear();
  s.LineWasRead = false;
  DbReadMarks stored;
  if (dbReadReadMarks(path, &stored) == 1) {
    s.ReadMarks = marksForLines(stored, lineHashes(s.ScriptBuffer, s.cursor.lineCount));
    return;
  }
  for (int i = 0; i < s.ReadProgress && i < s.cursor.lineCount; ++i) mark(s.ReadMarks, i);
}

void setReadProgress(int line) {
  ScriptState& s = scriptState();
  s.ReadProgress = line;
  s.ReadMarks.clear();
  for (int i = 0; i < line && i < kScriptMaxLines; ++i) mark(s.ReadMarks, i);
  s.LineWasRead = s.cursor.lineIndex <= line;
}

bool scriptLineBeyondRead() { return !scriptState().LineWasRead; }

void scriptMarkLineRun(int line) {
  ScriptState& s = scriptState();
  s.LineWasRead = marked(s.ReadMarks, line);
  mark(s.ReadMarks, line);
}

bool scriptLineRead(int line) { return marked(scriptState().ReadMarks, line); }

void storeReadMarks() {
  const ScriptState& s = scriptState();
  if (s.cursor.path[0] == '\0') return;
  DbReadMarks marks;
  marks.marks.assign(s.ReadMarks.begin(), s.ReadMarks.end());
  marks.hashes = packHashes(lineHashes(s.ScriptBuffer, s.cursor.lineCount));
  dbStoreReadMarks(s.cursor.path, marks);
}

int readScriptFile(const char* path, ScriptLines& lines, ScriptKeys* keys) {
  const std::string pathText = path != nullptr ? path : "";
  lines = ScriptLines{};
  // Without the two values every line would unscramble to nonsense: the read fails instead.
  int elem = 0;
  int key = 0;
  if (dbReadScriptKeys(&elem, &key) != 0) {
    debugPrint("\"%s\"からスクリプトの鍵が読めないから、スクリプト%sは読み込めないよ\n",
               kVectorFile, pathText.c_str());
    warnPrint("script \"%s\" not loaded: its unscrambling values could not be read from \"%s\"",
              sjisToUtf8(pathText.c_str()).c_str(), kVectorFile);
    return kScriptKeysMissing;
  }
  if (keys != nullptr)
    *keys = {static_cast<uint8_t>(elem & 0xFF), static_cast<uint8_t>(key & 0xFF)};

  // Only a regular file: a folder, a device or a FIFO could block the read or never end it.
  FILE* file = fileOpenRegular(pathText.c_str());
  if (file == nullptr) {
    warnPrint("script \"%s\" not loaded: %s", sjisToUtf8(pathText).c_str(),
              errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return -1;
  }

  // The lines take about the file's size; reserved once, so the text is never copied as it grows.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0 && static_cast<uint64_t>(size) > kScriptFileMaxBytes) size = kScriptFileMaxBytes;
    if (size > 0) lines.text.reserve(static_cast<size_t>(size) + 1);
    std::fseek(file, 0, SEEK_SET);
  }
  const int lineCount =
      splitFile(file, lines, static_cast<uint8_t>(elem & 0xFF), static_cast<uint8_t>(key & 0xFF));
  const int readError = errno;
  std::fclose(file);
  if (lineCount < 0) {
    // A read that fails part way is no script: what was read before the failure is dropped.
    lines = ScriptLines{};
    warnPrint("script \"%s\" not loaded: %s", sjisToUtf8(pathText.c_str()).c_str(),
              std::strerror(readError));
    return -1;
  }
  return lineCount;
}

void installScript(const char* path, ScriptLines&& lines, int lineCount, const ScriptKeys& keys) {
  ScriptCursor& cursor = scriptState().cursor;
  // The path may live in the cursor that is cleared here (a reload of the current script).
  const std::string pathText = path != nullptr ? path : "";
  const std::string nameText = pathText.size() > 9 ? pathText.substr(9) : std::string();
  cursor = ScriptCursor{};
  scriptState().ScriptBuffer = std::move(lines);
  scriptState().ScriptKeyElem = keys.elem;
  scriptState().ScriptKeyKey = keys.key;
  cursor.lineCount = lineCount;
  cursor.lineIndex = 0;
  if (sjisCopyBounded(cursor.path, sizeof cursor.path, pathText.c_str()) < pathText.size()) {
    debugPrint("スクリプトのパスが長すぎるから、%dバイトまでしか覚えておけないよ\n",
               static_cast<int>(sizeof cursor.path - 1));
  }
  sjisCopyBounded(cursor.name, sizeof cursor.name, nameText.c_str());
  scriptState().SourceName = scriptSourceOf(cursor.path, &scriptState().SourceFile);

  // Read progress of this script: the key of t_scenario is the path as passed.
  int progress = 0;
  int step = 0;
  if (dbReadReadProgress(pathText.c_str(), &progress, &step) != 0) debugPrint("error\n\n");
  scriptState().ReadProgress = progress;
  if (step == kDbRow || step == kDbDone) {
    debugPrint("読み込んだ既読行数は%d、\n", progress);
    debugPrint("%sの既読行数は%dだね\n", cursor.name, scriptState().ReadProgress);
  } else {
    debugPrint("%d?シナリオ%sの既読行数が取得できないね......\n", step, cursor.name);
  }
  loadReadMarks(pathText.c_str());
}

int loadScript(const char* path) {
  ScriptCursor& cursor = scriptState().cursor;
  // The path may live in the cursor that the load clears (a reload of the current script).
  const std::string pathText = path != nullptr ? path : "";
  ScriptLines lines;
  ScriptKeys keys;
  const int lineCount = readScriptFile(pathText.c_str(), lines, &keys);

  if (lineCount < 0) {
    // A load that fails leaves no script, so no read progress either.
    cursor = ScriptCursor{};
    scriptState().ScriptBuffer = ScriptLines{};
    scriptState().ReadProgress = 0;
    scriptState().ReadMarks.clear();
    scriptState().LineWasRead = false;
    scriptState().SourceName.clear();
    scriptState().SourceFile.clear();
    if (lineCount == kScriptKeysMissing) {
      scriptState().ScriptKeyElem = 0;
      scriptState().ScriptKeyKey = 0;
    } else {
      debugPrint("あれ？スクリプト%sを読み込めなかったよ\n", pathText.c_str());
    }
    changeScene(Scene::Title);
    return -1;
  }
  installScript(pathText.c_str(), std::move(lines), lineCount, keys);
  return 0;
}

void storeReadProgress() {
  const ScriptCursor& c = scriptState().cursor;
  if (c.path[0] == '\0' || c.lineIndex < 0) return;
  storeReadMarks();
  const int line = c.lineIndex < c.lineCount ? c.lineIndex : c.lineCount;
  DbConnection* db = dbOpen(kDescriptionFile);
  if (db == nullptr || dbBegin(db) != kDbOk) {
    dbClose(db);
    return;
  }
  const int stored = dbReadStoredProgress(db, c.path);
  bool ok = true;
  if (stored >= 0 && line > stored) ok = dbWriteReadProgress(db, c.path, line) == kDbDone;
  if (ok && dbCommit(db) == kDbOk) {
    dbClose(db);
    return;
  }
  dbRollback(db);
  dbClose(db);
}

// The piece number index of text split at sep as the interpreter splits it (runs of separators
// count as one, leading ones are ignored), or "" when there are fewer.
static std::string splitPiece(const char* text, size_t length, char sep, int index) {
  size_t p = 0;
  for (int count = 0; p < length; ++count) {
    while (p < length && text[p] == sep) ++p;
    if (p == length) break;
    const size_t start = p;
    while (p < length && text[p] != sep) ++p;
    if (count == index) return std::string(text + start, p - start);
  }
  return "";
}

std::string scriptLineCommand(const char* lineText) {
  if (lineText == nullptr) return "";
  return splitPiece(lineText, std::strlen(lineText), ',', 0);
}

std::string scriptMessageFirstLine(const char* lineText) {
  if (lineText == nullptr) return "";
  const size_t length = std::strlen(lineText);
  if (splitPiece(lineText, length, ',', 0) != "@@message") return "";
  const std::string field = splitPiece(lineText, length, ',', 1);
  const std::string part = splitPiece(field.c_str(), field.size(), '$', 0);
  if (part == "emp") return "";
  char shown[kMessageLineBytes];
  sjisCopyBounded(shown, sizeof shown, part.c_str());
  return shown;
}

// Line i of lines ("" outside them).
static const char* lineOf(const ScriptLines& lines, int i) {
  if (i < 0 || static_cast<size_t>(i) >= lines.starts.size()) return "";
  return lines.text.data() + lines.starts[static_cast<size_t>(i)];
}

// The line of the first count lines nearest to nearLine (the nearer side first, the earlier line
// at a tie) for which matches(line text) holds; -1 when none does.
template <typename Matches>
static int nearestLine(const ScriptLines& lines, int count, int nearLine, Matches matches) {
  if (count > static_cast<int>(lines.starts.size())) count = static_cast<int>(lines.starts.size());
  if (count <= 0) return -1;
  if (nearLine < 0) nearLine = 0;
  if (nearLine >= count) nearLine = count - 1;
  for (int d = 0; nearLine - d >= 0 || nearLine + d < count; ++d) {
    if (nearLine - d >= 0 && matches(lineOf(lines, nearLine - d))) return nearLine - d;
    if (d > 0 && nearLine + d < count && matches(lineOf(lines, nearLine + d))) return nearLine + d;
  }
  return -1;
}

int scriptFindMessageLine(const ScriptLines& lines, int count, int nearLine,
                          const char* firstLine) {
  if (firstLine == nullptr || firstLine[0] == '\0') return -1;
  return nearestLine(lines, count, nearLine, [firstLine](const char* text) {
    return scriptMessageFirstLine(text) == firstLine;
  });
}

// How far above a changed line reloadScript looks for a line still there to place it by.
constexpr int kReloadAnchorLines = 50;

// The line of the new script (fresh, its first freshCount lines) that stands where line at of the
// running script (old, oldCount lines) stood, found by text: the same line nearest to its old
// number; else a @@message that shows the same first line; else, for a line changed where it
// stood, the place of the nearest line above it that is still there, when the line found there
// is the same command and is not the line that followed it (then it was removed). -1 when it is
// gone.
static int lineInNewScript(const ScriptLines& old, int oldCount, int at, const ScriptLines& fresh,
                           int freshCount) {
  const std::string shown = lineOf(old, at);
  const int same =
      nearestLine(fresh, freshCount, at, [&shown](const char* text) { return shown == text; });
  if (same >= 0) return same;
  const int message =
      scriptFindMessageLine(fresh, freshCount, at, scriptMessageFirstLine(shown.c_str()).c_str());
  if (message >= 0) return message;
  const std::string command = scriptLineCommand(shown.c_str());
  const std::string following = at + 1 < oldCount ? lineOf(old, at + 1) : "";
  auto changedHere = [&](int k) {
    return k >= 0 && k < freshCount && scriptLineCommand(lineOf(fresh, k)) == command &&
           (following.empty() || following != lineOf(fresh, k));
  };
  for (int above = at - 1; above >= 0 && at - above <= kReloadAnchorLines; --above) {
    const std::string anchor = lineOf(old, above);
    const int moved = nearestLine(fresh, freshCount, above,
                                  [&anchor](const char* text) { return anchor == text; });
    if (moved >= 0) return changedHere(moved + (at - above)) ? moved + (at - above) : -1;
  }
  return changedHere(at) ? at : -1;
}

int reloadScript() {
  ScriptCursor& cursor = scriptState().cursor;
  const std::string path = cursor.path;
  if (path.empty()) return -1;
  // The new text is read beside the running script, which keeps running when it cannot be read.
  FILE* probe = fileOpenRegular(path.c_str());
  if (probe == nullptr) {
    warnPrint("script \"%s\" not reloaded: %s", sjisToUtf8(path).c_str(),
              errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return -1;
  }
  std::fclose(probe);
  ScriptLines fresh;
  ScriptKeys keys;
  const int freshCounted = readScriptFile(path.c_str(), fresh, &keys);
  if (freshCounted < 0) return -1;  // named on the warning channel
  // The line on screen is the one that ran last; a script that ran past its end goes on after
  // its last line, with the lines added after it.
  const int oldCount = scriptLinesToRun(cursor);
  const bool ranOut = cursor.lineIndex >= oldCount;
  const int shown = ranOut ? oldCount - 1 : (cursor.lineIndex > 0 ? cursor.lineIndex - 1 : 0);
  const int freshCount =
      freshCounted < kScriptMaxLines && fresh.starts.size() > static_cast<size_t>(freshCounted)
          ? freshCounted + 1
          : freshCounted;
  int line = shown < 0
                 ? -1
                 : lineInNewScript(scriptState().ScriptBuffer, oldCount, shown, fresh, freshCount);
  if (line < 0 && ranOut) line = shown;  // the old last line changed: on after the same number
  if (line < 0) {
    // Named by its start, cut on a character boundary.
    const char* text = scriptLineText(shown);
    const std::string start(text, sjisBoundedLength(text, std::strlen(text), 60));
    warnPrint(
        "script \"%s\" not reloaded: line %d (%s) is gone from it; the script runs on as it "
        "was (start the scene anew to see the new text)",
        sjisToUtf8(scriptState().SourceName.empty() ? path : scriptState().SourceName).c_str(),
        scriptFileLine(shown), sjisToUtf8(start).c_str());
    return -1;
  }
  installScript(path.c_str(), std::move(fresh), freshCounted, keys);
  const int last = scriptLinesToRun(cursor);
  if (ranOut) line += 1;
  cursor.lineIndex = line < last ? line : last;
  clearPendingChoice();  // a choice shown comes back when its line runs again
  setAwaitClick(0);
  if (ranOut) setScriptStopped(false);
  debugPrint("スクリプト%sを読み直したよ。%d行目から続けるね\n", path.c_str(), cursor.lineIndex);
  return 0;
}
