// lint: checks a script the way the game will read and run it. Lines are numbered as the game
// numbers them (only non-empty lines, from 0, as in "スクリプトエラー(%d行目)"), beside the line
// of the file. The commands, their label fields and their asset paths come from the
// interpreter's own table, so lint knows every command the game knows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/game_state.h"
#include "platform/platform_internal.h"
#include "script/commands.h"
#include "script/flow.h"
#include "script/scramble.h"
#include "script/script_state.h"
#include "tools/tool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChoiceBytes = 52;  // a choice text or label keeps at most 52 bytes

struct ScriptLine {
  int fileLine;      // 1-based line of the file
  int gameIndex;     // the game's 0-based index; -1 for the unterminated last line
  std::string text;  // Shift-JIS
};

struct Linter {
  std::string name;     // the script as named on the command line
  std::string gameDir;  // "" when assets are not checked
  std::vector<ScriptLine>
      lines;  // the lines the game stores (counted ones, then an unterminated one)
  int errors = 0;
  int warnings = 0;
  std::map<std::string, std::vector<ArchiveEntry>> archives;  // folder -> entries (loaded once)
  std::map<std::string, bool> archiveReadable;
  std::string archiveKey;
  bool archiveKeyRead = false;

  std::string where(const ScriptLine& l) const {
    std::string s = name + ":" + std::to_string(l.fileLine) + ": ";
    if (l.gameIndex >= 0) s += "[game line " + std::to_string(l.gameIndex) + "] ";
    return s;
  }
  void error(const ScriptLine& l, const std::string& message) {
    std::printf("%serror: %s\n", where(l).c_str(), message.c_str());
    ++errors;
  }
  void warning(const ScriptLine& l, const std::string& message) {
    std::printf("%swarning: %s\n", where(l).c_str(), message.c_str());
    ++warnings;
  }
  void fileError(const std::string& message) {
    std::printf("%s: error: %s\n", name.c_str(), message.c_str());
    ++errors;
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

std::string field(const std::vector<std::string>& fields, size_t i) {
  return i < fields.size() ? fields[i] : std::string();
}

bool isDecimal(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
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
}

// The result of the game's label search for name.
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
    if (f[0] == "@@label" && field(f, 1) == name) {
      r.index = l.gameIndex;
      return r;
    }
  }
  return r;
}

void checkLabelReference(Linter& lint, const ScriptLine& l, const std::string& label,
                         const char* what) {
  if (label.empty()) {
    lint.error(l, std::string(what) + " names no label");
    return;
  }
  LabelSearch s = findLabel(lint, label);
  if (s.stop != nullptr && s.index < 0) {
    lint.error(l, std::string(what) + " " + sjisForMessage(label) +
                      ": the label search stops at line " + std::to_string(s.stop->fileLine) +
                      " (a line of spaces only) and never reaches the label");
  } else if (s.index < 0) {
    lint.error(l, std::string(what) + " " + sjisForMessage(label) + ": no line \"@@label " +
                      sjisForMessage(label) + "\"");
  }
}

// Builds the path an asset field names: "%s" is the field's text, "{n}" field n as an integer.
std::string assetPath(const char* pattern, const std::string& value,
                      const std::vector<std::string>& fields) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += value;
      ++p;
    } else if (p[0] == '{' && std::strchr(p, '}')) {
      const char* close = std::strchr(p, '}');
      int n = std::atoi(std::string(p + 1, close).c_str());
      out += std::to_string(std::atoi(field(fields, static_cast<size_t>(n)).c_str()));
      p = close;
    } else {
      out += *p;
    }
  }
  return out;
}

bool isKeyword(const CommandRow& row, const std::string& value) {
  if (row.keywords == nullptr) return false;
  for (const char* const* k = row.keywords; *k; ++k) {
    if (value == *k) return true;
  }
  return false;
}

// True when the game folder holds path (Shift-JIS, "./folder/file"), loose or in the archive of
// its folder.
bool assetExists(Linter& lint, const std::string& sjisPath, std::string& note) {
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

void checkCommand(Linter& lint, const ScriptLine& l, const CommandRow& row,
                  const std::vector<std::string>& fields) {
  if (row.choiceFields != 0 && field(fields, 1).empty()) {
    lint.error(l, "a choice without choices: the game skips the line");
  }
  for (int i = 1; i < 16; ++i) {
    std::string value = field(fields, static_cast<size_t>(i));
    if (value.empty()) continue;
    if (row.labelFields & (1u << i)) checkLabelReference(lint, l, value, "the jump to");
    if (row.choiceFields & (1u << i)) {
      // Split exactly as the game does (Shift-JIS aware: "ァ" 83 40 stays whole).
      int count = splitChoice(value.c_str());
      const GameState& g = game();
      std::string text = g.script.ChoiceParts[0], label = g.script.ChoiceParts[1];
      if (count < 2) {
        lint.error(l, "choice " + std::to_string(i) + " has no label (write text@@label)");
      } else {
        if (text.size() > kChoiceBytes || label.size() > kChoiceBytes) {
          lint.error(l, "choice " + std::to_string(i) + ": the text and the label keep at most " +
                            std::to_string(kChoiceBytes) + " bytes each");
        }
        checkLabelReference(lint, l, label, "the choice for");
      }
    }
    if (!lint.gameDir.empty() && row.assetPattern[i] != nullptr && !isKeyword(row, value) &&
        !isDecimal(value)) {
      std::string path = assetPath(row.assetPattern[i], value, fields);
      std::string note;
      if (!assetExists(lint, path, note)) {
        lint.error(l, "field " + std::to_string(i) + " names " + sjisForMessage(path) +
                          ", which is not in the game folder" + note);
      }
    }
  }
}

void lintLines(Linter& lint, bool terminated) {
  int counted = 0;
  for (const ScriptLine& l : lint.lines) counted += l.gameIndex >= 0 ? 1 : 0;
  if (counted > kScriptMaxLines) {
    lint.fileError(std::to_string(counted) + " lines; the game keeps at most " +
                   std::to_string(kScriptMaxLines));
  }
  if (!terminated && !lint.lines.empty() && lint.lines.back().gameIndex < 0) {
    lint.error(lint.lines.back(),
               "the last line has no LF: the game does not count it and no jump can reach it");
  }
  std::map<std::string, const ScriptLine*> labels;
  for (const ScriptLine& l : lint.lines) {
    if (l.text.size() > kScriptLineBytes - 1) {
      lint.error(l, "the line holds " + std::to_string(l.text.size()) +
                        " bytes; the game keeps at most " + std::to_string(kScriptLineBytes - 1));
    }
    std::vector<std::string> words = splitFields(l.text, ' ');
    if (!words.empty() && words[0] == "@@label") {
      if (words.size() < 2) {
        lint.error(l, "a label without a name");
      } else if (labels.count(words[1])) {
        lint.warning(l, "the label " + sjisForMessage(words[1]) + " is also at line " +
                            std::to_string(labels[words[1]]->fileLine) + "; jumps go to the first");
      } else {
        labels[words[1]] = &l;
      }
      continue;  // the space form: found by jumps, run as a line that does nothing visible
    }
    std::vector<std::string> fields = splitFields(l.text, ',');
    if (fields.empty()) continue;  // a line of commas only does nothing
    const CommandRow* row = findCommand(fields[0].c_str());
    if (row == nullptr) {
      std::string msg = "unknown command " + sjisForMessage(fields[0]);
      if (l.gameIndex >= 0)
        msg += " (the game prints スクリプトエラー(" + std::to_string(l.gameIndex) + "行目))";
      if (words.empty())
        msg = "a line of spaces only is an unknown command and stops every label search";
      lint.error(l, msg);
      continue;
    }
    if (std::strcmp(row->name, "@@label") == 0) {
      lint.warning(l, "@@label with a comma is never found by a jump; write \"@@label " +
                          sjisForMessage(field(fields, 1)) + "\"");
      continue;
    }
    checkCommand(lint, l, *row, fields);
  }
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
  std::string bytes;
  if (!readWholeFile(lint.name, bytes)) return toolError(kExitFault, "cannot read " + lint.name);

  std::string plain;
  bool scrambled = args.flags.count("--scrambled") || fs::path(lint.name).extension() == ".rvk5";
  if (scrambled) {
    int elem = 0, key = 0;
    if (args.has("--elem") || args.has("--key") || args.has("--vector")) {
      if (int rc = scriptKeysFromArgs(args, elem, key)) return rc;
    } else {
      std::string vector =
          (fs::path(lint.gameDir.empty() ? "." : lint.gameDir) / "vector").string();
      std::string error;
      if (!readScriptKeysFile(vector, elem, key, error)) {
        return toolError(kExitFault, error +
                                         " (a scrambled script needs --game DIR, --vector FILE "
                                         "or --elem and --key)");
      }
    }
    plain = unscrambleText(textModeRead(bytes), elem, key);
  } else {
    std::string error;
    if (!sourceToSjis(bytes, lint.name, plain, error)) {
      std::printf("%s\n", error.c_str());
      return kExitFault;
    }
  }
  bool terminated = plain.empty() || plain.back() == '\n';
  splitLines(plain, lint);
  lintLines(lint, terminated);
  std::printf("%s: %d error%s, %d warning%s\n", lint.name.c_str(), lint.errors,
              lint.errors == 1 ? "" : "s", lint.warnings, lint.warnings == 1 ? "" : "s");
  return lint.errors > 0 ? kExitFault : kExitOk;
}
