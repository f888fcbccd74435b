// What the commands of lanternfall-tool share: argument parsing, files, the code-page checks of
// a script source, and the keys read from the database files. The tool's own texts are UTF-8.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFault = 1;  // the input has faults (or a file could not be read or written)
constexpr int kExitUsage = 2;  // the command line is wrong

// Parsed arguments of one command: positional words, options with a value, flags.
struct ToolArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::set<std::string> flags;
  bool has(const std::string& name) const { return options.count(name) || flags.count(name); }
  std::string get(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
  }
};
// Parses args against the options that take a value and the flags; prints the fault and returns
// false for an unknown option or a missing value.
bool parseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, const char* command, ToolArgs& out);

// Prints "lanternfall-tool: " + message on standard error. Returns code.
int toolError(int code, const std::string& message);
// Prints a warning on standard error.
void toolWarning(const std::string& message);

// Whole files (native paths). False on failure, with the reason in why. Only a regular file is
// read; an output that exists and is not a regular file (a folder, a device) is never replaced.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* why = nullptr);
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);
// True when the tool may write path: it does not exist or is a regular file. why says otherwise.
bool outputIsWritable(const std::string& path, std::string* why);

// A byte value 0-255 given in decimal or as 0x.. hexadecimal.
bool parseByteValue(const std::string& text, int& value);

// The script unscrambling pair from a "vector" database file (native path). False with a
// message when the file cannot be read or has no m_pass row; only the low 8 bits are kept.
bool readScriptKeysFile(const std::string& path, int& elem, int& key, std::string& error);
// The archive key (Shift-JIS, as the game hands it to the platform) from a "Description" file.
bool readArchiveKeyFile(const std::string& path, std::string& key, std::string& error);
// What lint reads of a game's "Description": the gallery entries (t_cg: name -> its twenty
// flags), the music room's tracks (t_music names) and the message font's face (t_parameter),
// all in Shift-JIS as the game holds them.
struct GameTables {
  std::map<std::string, std::vector<int>> gallery;
  std::set<std::string> music;
  std::string font;  // "" when the settings row names none
};
bool readGameTables(const std::string& path, GameTables& out, std::string& error);
// The pair from --elem/--key or --vector. Returns kExitOk, or prints the fault and returns its
// exit code.
int scriptKeysFromArgs(const ToolArgs& args, int& elem, int& key);

// A fault of a script source: a character without a Shift-JIS form, bytes that are not UTF-8.
struct SourceFault {
  int line;    // 1-based
  int column;  // 1-based, in characters
  std::string message;
};
// What a source holds: plain text (a data value, a key), or a script, whose comment lines (the
// first character that is not a space or a tab is ";") become empty lines.
enum class SourceKind { kText, kScript };
// True for a script's comment line (UTF-8 or Shift-JIS, without its line end).
bool isCommentLine(const std::string& line);
// A source converted to the text the game reads: UTF-8 (a leading BOM dropped) to Shift-JIS,
// CR LF line ends read as LF. Every character that does not convert is reported and written as
// "?"; the result holds the faults in the order of the text.
std::vector<SourceFault> sourceToSjisAll(const std::string& utf8, std::string& sjis,
                                         SourceKind kind = SourceKind::kText);
// The same, false with the first fault as "NAME:LINE:COLUMN: MESSAGE".
bool sourceToSjis(const std::string& utf8, const std::string& name, std::string& sjis,
                  std::string& error, SourceKind kind = SourceKind::kText);
// Shift-JIS text to UTF-8; false with a message naming the line when it is not Shift-JIS.
bool sjisToUtf8Text(const std::string& sjis, const std::string& name, std::string& utf8,
                    std::string& error);
// The 1-based character column of byte offset in a Shift-JIS line.
int sjisColumn(const std::string& line, int offset);
// The Shift-JIS character at byte offset of line, as UTF-8 (for messages).
std::string sjisCharAt(const std::string& line, int offset);
// One Shift-JIS text as UTF-8 for messages ("?" for what does not convert).
std::string sjisForMessage(const std::string& sjis);

// The form of a command's line ("@@message,lines[,mode[,background]]") and what a field of the
// row holds ("a number from 1 to 20 (optional)"), as the command reference prints them.
struct CommandRow;
struct FieldSpec;
std::string commandSynopsis(const CommandRow& row);
std::string fieldForm(const CommandRow& row, const FieldSpec& field);

// The commands.
int cmdScramble(const std::vector<std::string>& args);
int cmdUnscramble(const std::vector<std::string>& args);
int cmdMkdb(const std::vector<std::string>& args);
int cmdPack(const std::vector<std::string>& args);
int cmdList(const std::vector<std::string>& args);
int cmdLint(const std::vector<std::string>& args);
int cmdCommands(const std::vector<std::string>& args);
int cmdKeys(const std::vector<std::string>& args);
