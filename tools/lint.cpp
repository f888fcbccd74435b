// lint: checks a script the way the game will read and run it, and reports in the form editors
// and compilers use, "FILE:LINE: error: MESSAGE" (or "warning:"), LINE being the line of the
// file (blank lines count, as in an editor). The commands and what their fields hold come from
// the interpreter's own table, so lint knows every command the game knows.
//
// The checks run in three lists: over the whole script, over every line the game stores, and
// over every line of a known command. A new check is one function and one entry in its list.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "script/commands.h"
#include "script/flow.h"
#include "script/scramble.h"
#include "script/script_state.h"
#include "stage/message_state.h"
#include "text/sjis.h"
#include "tools/tool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChoiceBytes = 52;      // a choice text or label keeps at most 52 bytes
constexpr int kMaxChoices = 3;        // rows of the choice panel
constexpr int kWindowLineBytes = 52;  // a message line: 26 full-width characters
constexpr int kWindowLines = 3;       // lines the message window shows

struct ScriptLine {
  int fileLine;      // 1-based line of the file
  int gameIndex;     // the game's 0-based index; -1 for the unterminated last line
  std::string text;  // Shift-JIS
};

enum class Severity { kError, kWarning };

struct Linter {
  std::string name;     // the script as named on the command line
  std::string gameDir;  // "" when assets are not checked
  std::vector<ScriptLine>
      lines;               // the lines the game stores (counted ones, then an unterminated one)
  bool terminated = true;  // the text ends with LF
  int errors = 0;
  int warnings = 0;
  std::map<std::string, std::vector<ArchiveEntry>> archives;  // folder -> entries (loaded once)
  std::map<std::string, bool> archiveReadable;
  std::string archiveKey;
  bool archiveKeyRead = false;
  // The gallery entries, the music room's tracks and the message font of the game folder's
  // Description.
  bool tablesRead = false;
  GameTables tables;
  // The message font, opened at the first line measured (-1 when no face could be opened).
  bool fontTried = false;
  int32_t font = -1;
  // The message window's lines as the script so far leaves them (file order), for @@mescat;
  // unknown after a label, which a jump may reach from anywhere.
  bool messageKnown = false;
  std::string messageText[kWindowLines];  // each line as the window keeps it
  int messageLast = 0;
  bool centerText = false;  // "center" mode: no window and no toolbar under the lines

  struct Diagnostic {
    int line;    // 0 for the whole file
    int column;  // 0 for none
    std::string text;
  };
  std::vector<Diagnostic> diagnostics;  // printed in the order of the file by print()

  Linter() = default;
  Linter(const Linter&) = delete;
  Linter& operator=(const Linter&) = delete;
  ~Linter() {
    if (font > 0) gfxDeleteImage(font);
  }

  // "NAME:LINE[:COLUMN]: error: MESSAGE"; without a line, "NAME: error: MESSAGE".
  void report(Severity severity, const ScriptLine* l, const std::string& message, int column = 0) {
    std::string where = name;
    if (l != nullptr) where += ":" + std::to_string(l->fileLine);
    if (column > 0) where += ":" + std::to_string(column);
    diagnostics.push_back(
        {l != nullptr ? l->fileLine : 0, column,
         where + ": " + (severity == Severity::kError ? "error" : "warning") + ": " + message});
    ++(severity == Severity::kError ? errors : warnings);
  }
  // Prints the diagnostics by line (those of the whole file first), then the totals.
  void print() {
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    for (const Diagnostic& d : diagnostics) std::printf("%s\n", d.text.c_str());
    std::printf("%s: %d error%s, %d warning%s\n", name.c_str(), errors, errors == 1 ? "" : "s",
                warnings, warnings == 1 ? "" : "s");
  }
  void error(const ScriptLine& l, const std::string& message) {
    report(Severity::kError, &l, message);
  }
  void warning(const ScriptLine& l, const std::string& message) {
    report(Severity::kWarning, &l, message);
  }
};

// A line of a known command, split as the game splits it.
struct CommandLine {
  const ScriptLine& line;
  const CommandRow& row;
  std::vector<std::string> fields;  // field 0 is the command
  std::string field(size_t i) const { return i < fields.size() ? fields[i] : std::string(); }
  // "field 3 (id)"
  std::string fieldName(int i) const {
    const FieldSpec* f = row.field(i);
    return "field " + std::to_string(i) + (f != nullptr ? std::string(" (") + f->name + ")" : "");
  }
};

// Splits at sep as the game does: runs of separators count as one, separators at either end are
// ignored, at most maxCount pieces.
std::vector<std::string> splitFields(const std::string& text, char sep, size_t maxCount = 100) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size() && out.size() < maxCount) {
    while (i < text.size() && text[i] == sep) ++i;
    if (i >= text.size()) break;
    size_t j = text.find(sep, i);
    if (j == std::string::npos) j = text.size();
    out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Text in quotes for a message; beyond 20 characters only its start.
std::string inQuotes(const std::string& sjis) {
  size_t i = 0;
  int characters = 0;
  while (i < sjis.size() && characters < 20) {
    i += sjisIsLead(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    ++characters;
  }
  return "\"" + sjisForMessage(sjis.substr(0, i)) + (i < sjis.size() ? "..." : "") + "\"";
}

// A field as the game reads a number: blanks, an optional sign and digits (blanks may follow).
bool isNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == digits) return false;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i == s.size();
}

// The value the game reads from a number field (pinned to int).
long long gameNumber(const std::string& s) {
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return v;
}

std::string rangeText(const FieldSpec& f) {
  if (f.max == INT_MAX) return "below " + std::to_string(f.min);
  if (f.min == INT_MIN) return "above " + std::to_string(f.max);
  return "outside " + std::to_string(f.min) + " to " + std::to_string(f.max);
}

bool isWord(const char* const* words, const std::string& value) {
  for (const char* const* w = words; w != nullptr && *w != nullptr; ++w) {
    if (value == *w) return true;
  }
  return false;
}

// The first bytes of text that fit keep bytes without splitting a double-byte character.
size_t keptBytes(const std::string& text, size_t keep) {
  size_t i = 0;
  while (i < text.size()) {
    size_t step = sjisIsLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > keep) break;
    i += step;
  }
  return i;
}

// "holds 60 bytes; the window keeps 52 (26 full-width characters): the game cuts off "..."".
std::string cutMessage(const std::string& what, const std::string& text, size_t keep,
                       const std::string& keeper) {
  return what + " holds " + std::to_string(text.size()) + " bytes; " + keeper + " keeps " +
         std::to_string(keep) + (keep == 52 ? " (26 full-width characters)" : "") + ", so " +
         inQuotes(text.substr(keptBytes(text, keep))) + " is cut off";
}

// The lines as the game's loader stores them from the plain Shift-JIS text.
void splitLines(const std::string& plain, Linter& lint) {
  int fileLine = 1;
  int index = 0;
  size_t start = 0;
  while (start < plain.size()) {
    size_t lf = plain.find('\n', start);
    bool terminated = lf != std::string::npos;
    std::string text = plain.substr(start, terminated ? lf - start : std::string::npos);
    if (!text.empty()) lint.lines.push_back({fileLine, terminated ? index++ : -1, text});
    if (!terminated) break;
    start = lf + 1;
    ++fileLine;
  }
  lint.terminated = plain.empty() || plain.back() == '\n';
}

// ---------------------------------------------------------------------------------------------
// Labels and files, as the game finds them
// ---------------------------------------------------------------------------------------------

struct LabelSearch {
  int index = -1;                    // line index of the label, -1 when none
  const ScriptLine* stop = nullptr;  // the line of spaces that ends the search early
};

LabelSearch findLabel(const Linter& lint, const std::string& name) {
  LabelSearch r;
  for (const ScriptLine& l : lint.lines) {
    if (l.gameIndex < 0) break;  // the unterminated last line is not searched
    std::vector<std::string> f = splitFields(l.text, ' ');
    if (f.empty()) {
      r.stop = &l;
      return r;
    }
    if (f[0] == "@@label" && f.size() > 1 && f[1] == name) {
      r.index = l.gameIndex;
      return r;
    }
  }
  return r;
}

// True when a label line for name stands after the line stop (where the game's search ends).
bool labelAfter(const Linter& lint, const ScriptLine& stop, const std::string& name) {
  for (const ScriptLine& l : lint.lines) {
    if (l.fileLine <= stop.fileLine) continue;
    std::vector<std::string> f = splitFields(l.text, ' ');
    if (f.size() > 1 && f[0] == "@@label" && f[1] == name) return true;
  }
  return false;
}

void checkLabelReference(Linter& lint, const ScriptLine& l, const std::string& label,
                         const char* what) {
  if (label.empty()) {
    lint.error(l, std::string(what) + " names no label");
    return;
  }
  LabelSearch s = findLabel(lint, label);
  if (s.index >= kScriptMaxLines) {
    // The game reads no further than its line limit: the label is never loaded.
    lint.error(l, std::string(what) + " " + sjisForMessage(label) + ": the label is line " +
                      std::to_string(s.index + 1) + ", past the " +
                      std::to_string(kScriptMaxLines) +
                      " lines the game reads, so the jump never reaches it");
  } else if (s.stop != nullptr && s.index < 0 && labelAfter(lint, *s.stop, label)) {
    lint.error(l, std::string(what) + " " + sjisForMessage(label) +
                      ": the label search stops at line " + std::to_string(s.stop->fileLine) +
                      " (a line of spaces only) and never reaches the label");
  } else if (s.index < 0) {
    lint.error(l, std::string(what) + " " + sjisForMessage(label) + ": no line \"@@label " +
                      sjisForMessage(label) + "\"");
  }
}

// Builds the path a path field names: "%s" is the field's text, "{n}" field n as a number.
std::string assetPath(const char* pattern, const std::string& value, const CommandLine& c) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += value;
      ++p;
    } else if (p[0] == '{' && std::strchr(p, '}')) {
      const char* close = std::strchr(p, '}');
      int n = std::atoi(std::string(p + 1, close).c_str());
      out += std::to_string(gameNumber(c.field(static_cast<size_t>(n))));
      p = close;
    } else {
      out += *p;
    }
  }
  return out;
}

bool assetFound(Linter& lint, const std::string& sjisPath, std::string& note);

std::string lowerAscii(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The file of the game folder whose path differs from rel (UTF-8, relative) only in the case of
// its letters, "" when there is none: the game's file names are case-sensitive.
std::string sameButForCase(const Linter& lint, const std::string& rel) {
  fs::path at = lint.gameDir;
  std::string found;
  for (const std::string& part : splitFields(rel, '/')) {
    if (part == ".") continue;
    std::error_code ec;
    if (fs::exists(at / part, ec)) {
      at /= part;
      found += "/" + part;
      continue;
    }
    std::string match;
    for (const fs::directory_entry& e : fs::directory_iterator(at, ec)) {
      const std::string name = e.path().filename().string();
      if (lowerAscii(name) == lowerAscii(part)) {
        match = name;
        break;
      }
    }
    if (match.empty()) return "";
    at /= match;
    found += "/" + match;
  }
  std::error_code ec;
  return fs::is_regular_file(at, ec) ? "." + found : "";
}

// True when the game folder holds path (Shift-JIS, "./folder/file"), loose or in the archive of
// its folder. A path that names a file only in other letter cases gets a note that says which.
bool assetExists(Linter& lint, const std::string& sjisPath, std::string& note) {
  if (assetFound(lint, sjisPath, note)) return true;
  if (!note.empty()) return false;
  std::string utf8 = sjisForMessage(sjisPath);
  std::string rel = utf8.compare(0, 2, "./") == 0 ? utf8.substr(2) : utf8;
  std::string other = sameButForCase(lint, rel);
  if (other.empty()) {
    // Inside the archive of its folder.
    size_t slash = rel.find('/');
    auto entries =
        slash == std::string::npos ? lint.archives.end() : lint.archives.find(rel.substr(0, slash));
    if (entries != lint.archives.end()) {
      for (const ArchiveEntry& e : entries->second) {
        if (lowerAscii(e.name) == lowerAscii(rel.substr(slash + 1))) {
          other = "./" + rel.substr(0, slash) + "/" + e.name;
        }
      }
    }
  }
  if (!other.empty()) note = "; did you mean " + other + "? (file names are case-sensitive)";
  return false;
}

bool assetFound(Linter& lint, const std::string& sjisPath, std::string& note) {
  std::string utf8 = sjisForMessage(sjisPath);
  fs::path loose = fs::path(lint.gameDir) / utf8;
  std::error_code ec;
  if (fs::is_regular_file(loose, ec)) return true;
  std::string rel = utf8.compare(0, 2, "./") == 0 ? utf8.substr(2) : utf8;
  size_t slash = rel.find('/');
  if (slash == std::string::npos) return false;
  std::string folder = rel.substr(0, slash);
  std::string inner = rel.substr(slash + 1);
  fs::path archive = fs::path(lint.gameDir) / (folder + ".rvk5");
  if (!fs::is_regular_file(archive, ec)) return false;
  if (!lint.archiveKeyRead) {
    lint.archiveKeyRead = true;
    std::string error;
    if (!readArchiveKeyFile((fs::path(lint.gameDir) / "Description").string(), lint.archiveKey,
                            error)) {
      lint.archiveKey.clear();
    }
  }
  if (!lint.archiveReadable.count(folder)) {
    std::string error;
    bool ok = !lint.archiveKey.empty() &&
              archiveList(archive.string(), lint.archiveKey, lint.archives[folder], error) == 0;
    lint.archiveReadable[folder] = ok;
  }
  if (!lint.archiveReadable[folder]) {
    note = " (" + archive.filename().string() + " could not be read with the key of Description)";
    return false;
  }
  for (const ArchiveEntry& e : lint.archives[folder]) {
    if (e.name == inner) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// What each kind of field may hold
// ---------------------------------------------------------------------------------------------

void checkLines(Linter& lint, const CommandLine& c, int i, const FieldSpec& f,
                const std::string& value) {
  std::vector<std::string> parts = splitFields(value, '$', kScriptPartMax);
  std::string what = std::strcmp(c.row.name, "@@ruby") == 0 ? "ruby line " : "line ";
  if (parts.size() > kWindowLines) {
    lint.error(c.line, c.fieldName(i) + " has " + std::to_string(parts.size()) +
                           " lines; the window shows three and the game drops " +
                           inQuotes(parts[kWindowLines]) +
                           (parts.size() > kWindowLines + 1 ? " and what follows" : ""));
  }
  const size_t keep = static_cast<size_t>(f.max);
  for (size_t k = 0; k < parts.size() && k < kWindowLines; ++k) {
    if (parts[k] == "emp" || parts[k].size() <= keep) continue;
    lint.error(c.line, cutMessage(what + std::to_string(k + 1), parts[k], keep,
                                  keep == kWindowLineBytes ? "the window" : "the game"));
  }
}

void checkNumber(Linter& lint, const CommandLine& c, int i, const FieldSpec& f,
                 const std::string& value) {
  if (!isNumber(value)) {
    lint.error(c.line, c.fieldName(i) + " " + inQuotes(value) +
                           " is not a number; the game reads " + std::to_string(gameNumber(value)));
    return;
  }
  long long v = gameNumber(value);
  if (v < f.min || v > f.max) {
    lint.error(c.line, c.fieldName(i) + " is " + std::to_string(v) + ", " + rangeText(f));
  }
}

void checkChoice(Linter& lint, const CommandLine& c, int i, const std::string& value) {
  if (i > kMaxChoices) {
    if (i == kMaxChoices + 1) {
      lint.error(c.line,
                 "choice " + std::to_string(i) + ": the game shows at most " +
                     std::to_string(kMaxChoices) + " choices and drops it" +
                     (c.fields.size() > static_cast<size_t>(i + 1) ? " and those after" : ""));
    }
    return;
  }
  // Split exactly as the game does (Shift-JIS aware: "ァ" 83 40 stays whole).
  std::string text, label;
  const int count = choiceTextAndLabel(value.c_str(), text, label);
  if (count < 2) {
    lint.error(c.line, "choice " + std::to_string(i) + " has no label (write text@@label)");
    return;
  }
  if (text.size() > kChoiceBytes || label.size() > kChoiceBytes) {
    lint.error(c.line, "choice " + std::to_string(i) + ": the text and the label keep at most " +
                           std::to_string(kChoiceBytes) + " bytes each");
  }
  checkLabelReference(lint, c.line, label, "the choice for");
}

// True when a path (Shift-JIS) leaves the game folder: from the root, or up through "..".
bool leavesGameFolder(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  int depth = 0;
  for (const std::string& part : splitFields(path, '/')) {
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (part != ".") {
      ++depth;
    }
  }
  return false;
}

void checkPath(Linter& lint, const CommandLine& c, int i, const FieldSpec& f,
               const std::string& value) {
  // A word stands instead of a path; a number is the x of @@zoomWin's rectangle.
  if (isWord(f.words, value) || isNumber(value)) return;
  std::string path = assetPath(f.pattern, value, c);
  if (leavesGameFolder(path)) {
    lint.error(c.line, c.fieldName(i) + " names " + sjisForMessage(path) +
                           ", a path outside the game folder");
    return;
  }
  // The movie of @@ending and @@end: the game plays only an .mp4 as a movie.
  const bool movie =
      std::strcmp(c.row.name, "@@ending") == 0 || (std::strcmp(c.row.name, "@@end") == 0 && i == 1);
  const size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (movie && ext != ".mp4") {
    lint.error(c.line, c.fieldName(i) + " names " + sjisForMessage(path) +
                           ", which is not a movie (the game plays only .mp4 files)");
    return;
  }
  if (lint.gameDir.empty()) return;
  std::string note;
  if (!assetExists(lint, path, note)) {
    lint.error(c.line, c.fieldName(i) + " names " + sjisForMessage(path) +
                           ", which is not in the game folder" + note);
  }
}

void checkFieldValue(Linter& lint, const CommandLine& c, int i, const FieldSpec& f) {
  const std::string value = c.field(static_cast<size_t>(i));
  switch (f.kind) {
    case FieldKind::kText:
      if (f.max > 0 && value.size() > static_cast<size_t>(f.max)) {
        lint.error(c.line,
                   cutMessage(c.fieldName(i), value, static_cast<size_t>(f.max), "the game"));
      }
      break;
    case FieldKind::kLines:
      if (!isWord(f.words, value)) checkLines(lint, c, i, f, value);
      break;
    case FieldKind::kNumber:
      checkNumber(lint, c, i, f, value);
      break;
    case FieldKind::kNumbers:
      for (const std::string& part : splitFields(value, '$')) {
        if (!isNumber(part)) {
          lint.error(c.line, c.fieldName(i) + ": " + inQuotes(part) +
                                 " is not a number; the game reads " +
                                 std::to_string(gameNumber(part)));
        }
      }
      break;
    case FieldKind::kPath:
      checkPath(lint, c, i, f, value);
      break;
    case FieldKind::kLabel:
      checkLabelReference(lint, c.line, value, "the jump to");
      break;
    case FieldKind::kChoice:
      checkChoice(lint, c, i, value);
      break;
    case FieldKind::kWord:
      if (!isWord(f.words, value)) {
        std::string words;
        for (const char* const* w = f.words; w != nullptr && *w != nullptr; ++w) {
          words += (words.empty() ? "" : ", ") + sjisForMessage(*w);
        }
        lint.warning(c.line, c.fieldName(i) + " is " + inQuotes(value) +
                                 ", which the game does not know (it takes " + words + ")");
      }
      break;
    case FieldKind::kFlag:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Checks of a command's line
// ---------------------------------------------------------------------------------------------

// Runs of commas count as one: an empty field moves the fields after it.
void checkEmptyFields(Linter& lint, const CommandLine& c) {
  const std::string& t = c.line.text;
  size_t end = t.find_last_not_of(',');
  size_t at = t.find(",,");
  if (end != std::string::npos && at != std::string::npos && at < end) {
    lint.warning(c.line,
                 "an empty field between two commas is dropped: the fields after it move one "
                 "place to the left (" +
                     commandSynopsis(c.row) + ")");
  }
}

void checkFieldsGiven(Linter& lint, const CommandLine& c) {
  for (int i = 1; i <= c.row.fieldCount; ++i) {
    const FieldSpec& f = c.row.fields[i - 1];
    bool needed = f.need == FieldNeed::kRequired || (f.need == FieldNeed::kWithPrevious &&
                                                     !c.field(static_cast<size_t>(i - 1)).empty());
    if (needed && c.field(static_cast<size_t>(i)).empty()) {
      if (f.kind == FieldKind::kChoice) {
        lint.error(c.line, std::string(c.row.name) + " without choices: the game skips the line");
      } else {
        lint.error(c.line, "missing " + c.fieldName(i) + ": " + commandSynopsis(c.row));
      }
      return;  // the fields after it are missing too
    }
  }
}

void checkFieldValues(Linter& lint, const CommandLine& c) {
  for (size_t i = 1; i < c.fields.size(); ++i) {
    const FieldSpec* f = c.row.field(static_cast<int>(i));
    if (f != nullptr) checkFieldValue(lint, c, static_cast<int>(i), *f);
  }
}

// The width of a message line in the game's message font (1280 x 720 layout pixels); -1 when no
// font could be opened.
int lineWidth(Linter& lint, const std::string& sjis) {
  if (!lint.fontTried) {
    lint.fontTried = true;
    lint.font = fontCreateForMeasuring(lint.tables.font.c_str(), kMessageFontSize);
  }
  return lint.font > 0 ? fontTextWidth(lint.font, sjis.c_str()) : -1;
}

// A line that fits its 52 bytes but not the room the window gives it: the text runs on under the
// toolbar (or, in centred mode without the window, off the screen).
void checkLineWidth(Linter& lint, const CommandLine& c, int line, const std::string& text,
                    const char* what) {
  if (text.size() > kWindowLineBytes) return;  // cut: reported as such
  const int width = lineWidth(lint, text);
  const int start = kMessageTextX * 1280 / 1920;
  const int room =
      (lint.centerText ? 1920 - kMessageTextX : kToolbarLeftX - kMessageTextX) * 1280 / 1920;
  if (width <= room) return;
  size_t fits = 0;  // the bytes that still end before the edge
  for (size_t i = 0; i < text.size();) {
    const size_t step =
        sjisIsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (lineWidth(lint, text.substr(0, i + step)) > room) break;
    i += step;
    fits = i;
  }
  const std::string face =
      lint.tables.font.empty() ? "the default face" : sjisForMessage(lint.tables.font);
  lint.warning(
      c.line,
      std::string(what) + std::to_string(line) + " is " + std::to_string(width) +
          " pixels wide in " + face + " (at 1280 x 720); the window has room for " +
          std::to_string(room) + " from x " + std::to_string(start) + ", so " +
          inQuotes(text.substr(fits)) +
          (lint.centerText ? " runs off the screen" : " runs under the toolbar's SAVE button"));
}

// The window's three lines of 52 bytes: @@message fills them, @@mescat goes on from the last one.
void checkMessageWindow(Linter& lint, const CommandLine& c) {
  const bool message = std::strcmp(c.row.name, "@@message") == 0;
  if (!message && std::strcmp(c.row.name, "@@mescat") != 0) return;
  std::vector<std::string> parts = splitFields(c.field(1), '$', kScriptPartMax);
  if (message) {
    if (c.field(2) == "center") lint.centerText = true;
    if (c.field(2) == "normal") lint.centerText = false;
    if (!parts.empty() && parts[0] == "emp") {
      lint.warning(c.line,
                   "the first line is emp: the game draws neither the window nor the text of a "
                   "message whose first line is empty, and waits for a click on the bare stage");
    }
    lint.messageKnown = true;
    lint.messageLast = 0;
    for (int k = 0; k < kWindowLines; ++k) {
      const std::string part = k < static_cast<int>(parts.size()) ? parts[k] : "";
      lint.messageText[k] = part == "emp" ? "" : part.substr(0, keptBytes(part, kWindowLineBytes));
      if (part == "emp") continue;
      lint.messageLast = k;
      checkLineWidth(lint, c, k + 1, part, "line ");
    }
    return;
  }
  if (!lint.messageKnown) return;
  const int last = lint.messageLast;
  for (int k = 0; k < static_cast<int>(parts.size()) && k < kWindowLines; ++k) {
    const std::string& part = parts[k];
    if (part == "emp") break;
    const int line = last + k;
    if (line >= kWindowLines) {
      lint.error(c.line, "the message already shows " + std::to_string(last + 1) +
                             " lines; the window has three and the game drops " + inQuotes(part));
      break;
    }
    const size_t before = lint.messageText[line].size();
    if (part.size() <= kWindowLineBytes && before + part.size() > kWindowLineBytes) {
      const size_t room = kWindowLineBytes - before;
      lint.error(c.line, "line " + std::to_string(line + 1) + " of the message holds " +
                             std::to_string(before + part.size()) +
                             " bytes with this continuation; the window keeps 52 (26 full-width "
                             "characters), so " +
                             inQuotes(part.substr(keptBytes(part, room))) + " is cut off");
    }
    const std::string joined = lint.messageText[line] + part;
    lint.messageText[line] = joined.substr(0, keptBytes(joined, kWindowLineBytes));
    checkLineWidth(lint, c, line + 1, joined, "with this continuation, line ");
    lint.messageLast = line;
  }
}

void checkZoomDivisor(Linter& lint, const CommandLine& c) {
  if (std::strcmp(c.row.name, "@@zoom") == 0 && gameNumber(c.field(1)) == 11 &&
      c.field(2).empty()) {
    lint.error(c.line,
               "zoom kind 11 needs field 2 (z), the zoom divisor: " + commandSynopsis(c.row));
  }
}

void checkShootPauses(Linter& lint, const CommandLine& c) {
  if (std::strcmp(c.row.name, "@@shoot") != 0 || !isNumber(c.field(1))) return;
  const long long count = gameNumber(c.field(1));
  const size_t pauses = splitFields(c.field(2), '$').size();
  const FieldSpec* range = c.row.field(1);  // counts outside it are reported as out of range
  if (range != nullptr && count >= range->min && count <= range->max &&
      pauses != static_cast<size_t>(count)) {
    lint.warning(c.line, "count is " + std::to_string(count) + " but times gives " +
                             std::to_string(pauses) + " pause" + (pauses == 1 ? "" : "s") +
                             (pauses < static_cast<size_t>(count)
                                  ? "; the missing ones last 0 ms"
                                  : "; the game uses only the first " + std::to_string(count)));
  }
}

// What the gallery and the music room offer: a @@cg whose entry the gallery lacks unlocks
// nothing, a track the music room lacks is never offered there.
void checkUnlockTables(Linter& lint, const CommandLine& c) {
  if (!lint.tablesRead) return;
  if (std::strcmp(c.row.name, "@@cg") == 0 && !c.field(1).empty()) {
    const std::string name = c.field(1);
    auto entry = lint.tables.gallery.find(name);
    if (entry == lint.tables.gallery.end()) {
      lint.warning(c.line, "the gallery has no entry " + sjisForMessage(name) +
                               " (t_cg of Description, from demo/db/gallery.tsv): the picture "
                               "shows but unlocks nothing");
      return;
    }
    const long long n = gameNumber(c.field(2));
    if (n >= 1 && n <= 20 && entry->second[static_cast<size_t>(n - 1)] == 2) {
      lint.warning(c.line, "the gallery entry " + sjisForMessage(name) + " has no picture " +
                               std::to_string(n) +
                               " (its flag holds 2; raise variants in demo/db/gallery.tsv)");
    }
    return;
  }
  if (std::strcmp(c.row.name, "@@bgm") == 0 && !c.field(1).empty()) {
    const FieldSpec* f = c.row.field(1);
    const std::string path = c.field(1);
    if (f == nullptr || isWord(f->words, path)) return;
    static const std::string kFolder = "./bgm/", kExtension = ".mp3";
    const bool inFolder =
        path.size() > kFolder.size() + kExtension.size() &&
        path.compare(0, kFolder.size(), kFolder) == 0 &&
        path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
    const std::string name =
        inFolder ? path.substr(kFolder.size(), path.size() - kFolder.size() - kExtension.size())
                 : std::string();
    // A name that differs from a track's only in letter case is the path's own fault, which the
    // check of the file names with the file meant.
    bool caseOnly = false;
    for (const std::string& track : lint.tables.music) {
      caseOnly = caseOnly || (inFolder && track != name && lowerAscii(track) == lowerAscii(name));
    }
    if (!caseOnly && (!inFolder || lint.tables.music.count(name) == 0)) {
      lint.warning(c.line, sjisForMessage(path) +
                               " is not a track of the music room (t_music of Description, from "
                               "demo/db/music.tsv, offers ./bgm/NAME.mp3): it plays, but the "
                               "music room never offers it");
    }
  }
}

using CommandCheck = void (*)(Linter&, const CommandLine&);
const CommandCheck kCommandChecks[] = {
    checkEmptyFields, checkFieldsGiven, checkFieldValues,  checkMessageWindow,
    checkZoomDivisor, checkShootPauses, checkUnlockTables,
};

// ---------------------------------------------------------------------------------------------
// Checks of every stored line, and the line's command
// ---------------------------------------------------------------------------------------------

// The known command nearest to a misspelt one (at most two edits away), "" when none.
std::string nearestCommand(const std::string& name) {
  std::string best;
  size_t bestDistance = 3;
  for (int r = 0; r < commandCount(); ++r) {
    const std::string candidate = commandTable()[r].name;
    std::vector<size_t> row(candidate.size() + 1);
    for (size_t j = 0; j <= candidate.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= name.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= candidate.size(); ++j) {
        size_t up = row[j];
        row[j] = std::min(
            {row[j] + 1, row[j - 1] + 1, diagonal + (name[i - 1] == candidate[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    if (row[candidate.size()] < bestDistance) {
      bestDistance = row[candidate.size()];
      best = candidate;
    }
  }
  return best;
}

void checkLineLength(Linter& lint, const ScriptLine& l) {
  if (l.text.size() > kScriptLineBytes - 1) {
    lint.error(l, "the line holds " + std::to_string(l.text.size()) +
                      " bytes; the game keeps at most " + std::to_string(kScriptLineBytes - 1));
  }
}

// A label line, an unknown command, or the checks of the line's command.
void checkCommand(Linter& lint, const ScriptLine& l) {
  std::vector<std::string> words = splitFields(l.text, ' ');
  if (!words.empty() && words[0] == "@@label") {
    if (words.size() < 2) lint.error(l, "a label without a name");
    lint.messageKnown = false;  // a jump may arrive here from anywhere
    return;
  }
  std::vector<std::string> fields = splitFields(l.text, ',');
  if (fields.empty()) return;  // a line of commas only does nothing
  const CommandRow* row = findCommand(fields[0].c_str());
  if (row == nullptr) {
    if (words.empty()) {
      lint.error(l, "a line of spaces only is an unknown command and stops every label search");
      return;
    }
    std::string msg = "unknown command " + sjisForMessage(fields[0]);
    if (l.gameIndex >= 0) {
      msg += " (the game prints スクリプトエラー(" + std::to_string(l.gameIndex) + "行目))";
    }
    std::string near = nearestCommand(fields[0]);
    if (!near.empty()) msg += "; did you mean " + near + "?";
    lint.error(l, msg);
    return;
  }
  if (std::strcmp(row->name, "@@label") == 0) {
    lint.warning(l, "@@label with a comma is never found by a jump; write \"@@label " +
                        sjisForMessage(fields.size() > 1 ? fields[1] : "") + "\"");
    return;
  }
  const CommandLine c{l, *row, fields};
  for (CommandCheck check : kCommandChecks) check(lint, c);
}

using LineCheck = void (*)(Linter&, const ScriptLine&);
const LineCheck kLineChecks[] = {checkLineLength, checkCommand};

// ---------------------------------------------------------------------------------------------
// Checks of the whole script
// ---------------------------------------------------------------------------------------------

void checkLineCount(Linter& lint) {
  int counted = 0;
  for (const ScriptLine& l : lint.lines) counted += l.gameIndex >= 0 ? 1 : 0;
  if (counted > kScriptMaxLines) {
    lint.report(Severity::kError, nullptr,
                std::to_string(counted) + " lines; the game keeps at most " +
                    std::to_string(kScriptMaxLines));
  }
}

void checkFinalLineEnd(Linter& lint) {
  if (!lint.terminated && !lint.lines.empty() && lint.lines.back().gameIndex < 0) {
    lint.error(lint.lines.back(),
               "the last line has no LF: the game does not count it and no jump can reach it");
  }
}

void checkLabelsDefinedOnce(Linter& lint) {
  std::map<std::string, const ScriptLine*> labels;
  for (const ScriptLine& l : lint.lines) {
    std::vector<std::string> words = splitFields(l.text, ' ');
    if (words.size() < 2 || words[0] != "@@label") continue;
    auto [at, added] = labels.emplace(words[1], &l);
    if (!added) {
      lint.warning(l, "the label " + sjisForMessage(words[1]) + " is also at line " +
                          std::to_string(at->second->fileLine) + "; jumps go to the first");
    }
  }
}

using ScriptCheck = void (*)(Linter&);
const ScriptCheck kScriptChecks[] = {checkLineCount, checkFinalLineEnd, checkLabelsDefinedOnce};

// ---------------------------------------------------------------------------------------------
// Reading the script
// ---------------------------------------------------------------------------------------------

// True when most non-empty lines of text start with "@@", as a plain script's do.
bool readsAsScript(const std::string& text) {
  int lines = 0, commands = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) {
      ++lines;
      commands += line.compare(first, 2, "@@") == 0 ? 1 : 0;
    }
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines > 0 && commands * 2 >= lines;
}

// The plain text of a scrambled script, or an exit code (kExitOk when read).
int readScrambled(Linter& lint, const ToolArgs& args, const std::string& bytes,
                  std::string& plain) {
  int elem = 0, key = 0;
  if (args.has("--elem") || args.has("--key") || args.has("--vector")) {
    if (int rc = scriptKeysFromArgs(args, elem, key)) return rc;
  } else {
    std::string vector = (fs::path(lint.gameDir.empty() ? "." : lint.gameDir) / "vector").string();
    std::string error;
    if (!readScriptKeysFile(vector, elem, key, error)) {
      return toolError(kExitFault, error +
                                       " (a scrambled script needs --game DIR, --vector FILE or "
                                       "--elem and --key)");
    }
  }
  const std::string stored = textModeRead(bytes);
  const size_t eof = bytes.find('\x1A');
  if (eof != std::string::npos && eof + 1 < bytes.size()) {
    // The game's text-mode read ends at the first 0x1A byte: what follows is never read.
    lint.report(Severity::kError, nullptr,
                "byte " + std::to_string(eof) + " is 0x1A, which ends the file for the game: the " +
                    std::to_string(bytes.size() - eof - 1) + " bytes after it are never read");
  }
  if ((elem & 0xFF) != 0 || (key & 0xFF) != 0) {
    if (readsAsScript(stored)) {
      lint.report(Severity::kError, nullptr,
                  "not scrambled? its lines read as a plain script, which the game would "
                  "unscramble into other bytes (make the file with lanternfall-tool scramble)");
      return kExitFault;
    }
  }
  plain = unscrambleText(stored, elem, key);
  return kExitOk;
}

}  // namespace

int cmdLint(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--game", "--elem", "--key", "--vector"}, {"--scrambled"}, "lint", args)) {
    return kExitUsage;
  }
  if (args.positional.size() != 1) {
    return toolError(
        kExitUsage,
        "usage: lint SCRIPT [--game DIR] [--scrambled] [--elem E --key K | --vector FILE]");
  }
  Linter lint;
  lint.name = args.positional[0];
  lint.gameDir = args.get("--game");
  std::error_code ec;
  if (!lint.gameDir.empty() && !fs::is_directory(lint.gameDir, ec)) {
    return toolError(kExitFault, "no game folder " + lint.gameDir);
  }
  if (!lint.gameDir.empty()) {
    const fs::path description = fs::path(lint.gameDir) / "Description";
    std::string error;
    lint.tablesRead = fs::is_regular_file(description, ec) &&
                      readGameTables(description.string(), lint.tables, error);
  }
  std::string bytes, why;
  if (!readWholeFile(lint.name, bytes, &why)) {
    return toolError(kExitFault, "cannot read " + lint.name + ": " + why);
  }

  std::string plain;
  bool scrambled = args.flags.count("--scrambled") || fs::path(lint.name).extension() == ".rvk5";
  if (scrambled) {
    int rc = readScrambled(lint, args, bytes, plain);
    if (rc == kExitFault && lint.errors > 0) lint.print();
    if (rc != kExitOk) return rc;
  } else {
    // Every character without a Shift-JIS form is reported; lint goes on with "?" in its place.
    for (const SourceFault& f : sourceToSjisAll(bytes, plain, SourceKind::kScript)) {
      ScriptLine at{f.line, -1, ""};
      lint.report(Severity::kError, &at, f.message, f.column);
    }
  }
  splitLines(plain, lint);
  for (ScriptCheck check : kScriptChecks) check(lint);
  for (const ScriptLine& l : lint.lines) {
    for (LineCheck check : kLineChecks) check(lint, l);
  }
  lint.print();
  return lint.errors > 0 ? kExitFault : kExitOk;
}
