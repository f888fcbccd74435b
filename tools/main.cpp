// lanternfall-tool: the scenario writer's command-line tool. Scrambles and unscrambles scripts,
// lints them, builds the two database files of a game folder, packs and lists asset archives.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool.h"

#ifdef LANTERNFALL_SANITIZE
#include "platform/leak_suppressions.h"

// Read by LeakSanitizer at start-up in a sanitizer build: the system libraries the tool reaches
// (fontconfig for the message font lint measures with) keep allocations of their own.
extern "C" const char* __lsan_default_suppressions() { return leakSuppressionsOfSystemLibraries(); }
// Called by AddressSanitizer while it starts, before main runs, so the function has to keep C
// linkage and this exact name to be found.
extern "C" const char* __asan_default_options() { return sanitizerRuntimeOptions(); }
// The tool's output is read by the game-folder build and the tests: no list of the suppressions
// used at exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

// Each command's usage: its line form, then what it does (indented), as --help prints it.
struct CommandHelp {
  // Compared with the command word as a whole and with case kept, so "Lint" or "lin" finds no
  // entry.
  const char* name;
  // Starts with the command's own name, because the usage line puts only the program name before
  // it, and ends with a line feed, so what is printed next starts on a line of its own.
  const char* text;
};
// The order here is the order of the full help. The table is separate from the chain of
// comparisons at the end of main, so a new command needs an entry here and a branch there. Each
// text is a raw string, which ends at the first closing parenthesis directly followed by a double
// quote; that pair cannot appear inside a text.
const CommandHelp kCommandHelp[] = {
    {"scramble", R"(scramble (--elem E --key K | --vector FILE) IN OUT
    Converts the UTF-8 script source IN to Shift-JIS and scrambles it into OUT, the file the
    game loads. CR LF line ends are read as LF, a leading BOM is dropped, and a comment line
    (its first character other than a space or a tab is ";") is stored as an empty line. E and
    K are byte values (decimal or 0x..); --vector reads them from the m_pass row of a "vector"
    database. Fails, naming line and column, on a character without a Shift-JIS form and on a
    character whose scrambled byte the game's text-mode read would not give back (LF, 0x1A, or
    CR just before a line end).
)"},
    {"unscramble", R"(unscramble (--elem E --key K | --vector FILE) [--sjis] IN OUT
    Reads the scrambled script IN as the game does and writes its text to OUT: UTF-8, or the
    raw Shift-JIS bytes with --sjis. Blank lines are kept.
)"},
    {"mkdb", R"(mkdb --data DIR --out DIR [--scripts DIR] [--force]
    Builds OUT/Description and OUT/vector with the game's full schema and every row the game
    expects: the settings row, the archive key, 100 empty save slots with their detail,
    overlay, effect and 2 x 2000 stage rows, one t_scenario row per script, the gallery and
    the music rows. Data files in the data folder (UTF-8, "#" starts a comment line):
      settings.txt     "column = value" for dgm_vol, se_vol, main_vol, window_size,
                       window_pct, mouse_design, mouse_auto, speed, font, skip, check_flg
                       (and optionally right_flg)
      archive_key.txt  "arcive = KEY"
      script_keys.txt  "elem = E" and "key = K"
      gallery.tsv      tab-separated, header cg_id, name, variants (1-20); ids 1, 2, 3, ...
      music.tsv        tab-separated, header id, name, dispName, loopMs, loopSp, opened
      scenarios.txt    optional: one script path a line, as the game passes it
    --scripts DIR adds "./script/NAME.rvk5" for every file NAME.* in DIR.
    An existing file is kept (it holds saves and settings); an existing Description only gains
    the rows it lacks: t_scenario rows of new scripts, new gallery entries (locked) and new
    pictures of an entry, new tracks; every row already there keeps its values (saves,
    settings, read progress, unlocks). --force builds both anew.
)"},
    {"pack", R"(pack FOLDER OUT (--key K | --description FILE)
    Packs every file of FOLDER into the archive OUT (e.g. 06 into 06.rvk5), keyed with K or
    with the archive key of a "Description" database.
)"},
    {"list", R"(list ARCHIVE (--key K | --description FILE)
    Lists the files of an archive with their sizes.
)"},
    {"lint", R"(lint SCRIPT [--game DIR] [--scrambled] [--elem E --key K | --vector FILE]
    Checks a script as the game will read and run it, and reports each fault as
    "FILE:LINE: error: MESSAGE" (or "warning:"), LINE being the line of the file as an editor
    counts it: unknown commands, fields missing, numbers that are not numbers or out of range,
    words the game does not know, message lines wider than the window (52 bytes, 26
    full-width characters, or wider in the game's message font than the room before the
    toolbar: warnings) and fourth lines, a message whose first line is emp (the game then
    shows nothing: a warning), names and ruby the game cuts, a @@select without
    choices, jumps and choices to labels the game's label search does not find, labels
    defined twice, lines over 1999 bytes, more than 30000 lines, a missing final LF, every
    character without a Shift-JIS form, and with --game the files the script names that the
    game folder (loose or in its archives) lacks (naming a file that differs only in the case
    of its letters), and the @@cg entries and @@bgm tracks that
    the gallery and the music room of DIR/Description do not hold (warnings). Comment lines
    (";") are skipped. SCRIPT is a UTF-8 source, or a scrambled script when it ends in .rvk5
    or with --scrambled (the pair then comes from --elem/--key, --vector, or DIR/vector); a
    scrambled file whose lines read as plain text is reported as "not scrambled?". Exit 1
    when there is an error, 0 with warnings only.
)"},
    {"commands", R"(commands [--markdown]
    Lists every script command: the form of its line, what it does, what each field holds
    (paths, labels, choices, words, numbers and their ranges) and an example line. With
    --markdown the same as a document (docs/commands.md is that output).
)"},
    {"keys", R"(keys
    Prints the keys and mouse actions of the game as a Markdown list, from the table its F1
    help shows (the README's Playing list is that output).
)"},
};

// Closes both the full help and the help of one command. The numbers are written out by hand and
// have to agree with the kExit constants the commands return.
const char* const kExitStatus =
    "Exit status: 0 done, 1 the input has faults or a file could not be read or written, 2 "
    "usage.\n";

// The whole usage: every command.
void printHelp(FILE* to) {
  std::fputs(
      "usage: lanternfall-tool COMMAND [ARGS]\n       lanternfall-tool COMMAND --help\n\n"
      "Commands:\n",
      to);
  for (const CommandHelp& c : kCommandHelp) {
    std::istringstream lines(c.text);
    // The text is cut into lines so that each gets two more spaces: "keys" becomes a line indented
    // by two, its description, already indented by four, one indented by six. getline takes the
    // final line feed as the end of the last line, so no blank line follows an entry.
    for (std::string line; std::getline(lines, line);) std::fprintf(to, "  %s\n", line.c_str());
  }
  std::fprintf(to, "\n%s", kExitStatus);
}

// One command's usage; false when there is no such command.
bool printCommandHelp(const std::string& name) {
  for (const CommandHelp& c : kCommandHelp) {
    if (name != c.name) continue;
    // Goes to stdout without the extra indentation of the full help, since a single command's form
    // follows "usage:" on the same line.
    std::printf("usage: lanternfall-tool %s\n%s", c.text, kExitStatus);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a command the usage is an error message: it goes to stderr with the usage status. Help
  // that was asked for goes to stdout with status 0, so it can be piped.
  if (argc < 2) {
    printHelp(stderr);
    return kExitUsage;
  }
  std::string command = argv[1];
  // Leaves out the program name and the command. The test above guarantees at least two entries,
  // so the range is valid, and empty when the command stands alone. "lint a.txt --game g" gives
  // the command "lint" and the arguments "a.txt", "--game", "g".
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    // "help COMMAND" is that command's usage.
    if (!args.empty() && printCommandHelp(args[0])) return kExitOk;
    // Also reached by "help" with a name that is not in the table: the full list is shown, and the
    // status is still 0.
    printHelp(stdout);
    return kExitOk;
  }
  // Searched before the dispatch, so a help flag anywhere among the arguments prints the usage and
  // the command does not start, even where the flag stands as the value of an option. A file
  // really named "-h" has to be given as "./-h".
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      if (printCommandHelp(command)) return kExitOk;
      break;  // no such command: said below
    }
  }
  // What the command returns becomes the exit status of the process, so each has to keep to the
  // three values the help promises.
  if (command == "scramble") return cmdScramble(args);
  if (command == "unscramble") return cmdUnscramble(args);
  if (command == "mkdb") return cmdMkdb(args);
  if (command == "pack") return cmdPack(args);
  if (command == "list") return cmdList(args);
  if (command == "lint") return cmdLint(args);
  if (command == "commands") return cmdCommands(args);
  if (command == "keys") return cmdKeys(args);
  // Reached when no comparison matched, including an unknown command that was given with --help.
  return toolError(kExitUsage, "unknown command " + command + " (see lanternfall-tool --help)");
}
