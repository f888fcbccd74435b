// lanternfall-tool as the scenario writer and the game-folder build run it: scramble and
// unscramble, mkdb, pack and list, lint; every fault a message and a non-zero exit.
#include <cstring>
#include <filesystem>
#include <vector>

#include "persist/database.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/scramble.h"
#include "tests/support/db_test.h"

namespace fs = std::filesystem;

namespace {

using ToolTest = TempDirTest;

// An empty part is found in any text, so a table row needs a non-empty message for this check to
// say anything.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// [SECTION] scramble / unscramble

TEST_F(ToolTest, ScrambleConvertsToShiftJisAndUnscrambleGivesTheSourceBack) {
  // CR LF line ends and blank lines, a double-byte and a CP932-only character.
  ASSERT_TRUE(writeFile("in.txt", u8"@@name,漣\r\n\r\n@@message,貴方に$①髙～\r\n"));
  std::string out;
  // The key is given in hexadecimal here and as decimal 87 when the file is read back (0x57 = 87),
  // so both ways of writing a byte are covered.
  ASSERT_EQ(runTool("scramble --elem 49 --key 0x57 in.txt out.rvk5", &out), 0) << out;
  // The expected literal has no u8 prefix: it holds Shift-JIS bytes, which scrambleText takes as
  // they are. It also shows the line rule: each CR LF is stored as LF, and the blank line stays as
  // an LF of its own.
  EXPECT_EQ(readFile("out.rvk5"), scrambleText("@@name,漣\n\n@@message,貴方に$①髙～\n", 49, 0x57));

  // Without --sjis the text is converted back to UTF-8, so the u8 literal is the expected one. The
  // CRs are gone for good: the source comes back with its words and line count, not byte for byte.
  ASSERT_EQ(runTool("unscramble --elem 49 --key 87 out.rvk5 back.txt", &out), 0) << out;
  EXPECT_EQ(readFile("back.txt"), u8"@@name,漣\n\n@@message,貴方に$①髙～\n");
  // With --sjis the unscrambled bytes are written unconverted, hence the expected literal without
  // u8.
  ASSERT_EQ(runTool("unscramble --elem 49 --key 87 --sjis out.rvk5 back.sjis", &out), 0) << out;
  EXPECT_EQ(readFile("back.sjis"), "@@name,漣\n\n@@message,貴方に$①髙～\n");
}

// A line counts as a comment when ; is its first character after spaces or tabs, as the second
// source line shows. Scrambling empties such a line but keeps its LF, so line numbers in the
// source and in the stored script agree.
TEST_F(ToolTest, CommentLinesAreStoredEmptyAndLintSkipsThem) {
  // A comment may hold anything, a character without a Shift-JIS form or a misspelt command.
  const char* source = u8"; the first scene 😀\n\t ;@@mesage\n@@oops\n@@end\n";
  ASSERT_TRUE(writeFile("in.txt", source));
  std::string out;
  ASSERT_EQ(runTool("scramble --elem 49 --key 0x57 in.txt out.rvk5", &out), 0) << out;
  ASSERT_EQ(runTool("unscramble --elem 49 --key 87 out.rvk5 back.txt", &out), 0) << out;
  EXPECT_EQ(readFile("back.txt"), "\n\n@@oops\n@@end\n");  // every line where it was
  EXPECT_EQ(runTool("lint in.txt", &out), 1) << out;
  EXPECT_TRUE(contains(out,
                       u8"in.txt:3: error: unknown command @@oops (the game prints "
                       u8"スクリプトエラー(0行目))"))
      << out;
  // The total of one error shows that neither the character without a Shift-JIS form nor the
  // misspelt @@mesage inside the comments was reported.
  EXPECT_TRUE(contains(out, "in.txt: 1 error, 0 warnings")) << out;
}

// Round trip of each demo script with the pair read from the vector file. A script whose
// characters cannot be stored under that pair fails at the scramble step, so a new pair or a new
// demo text is checked here.
TEST_F(ToolTest, TheShippedPairScramblesEveryDemoScript) {
  ASSERT_TRUE(buildDemoDatabases());
  for (const auto& e : fs::directory_iterator(demoDir() + "/scripts")) {
    SCOPED_TRACE(e.path().string());
    std::string out;
    // EXPECT instead of ASSERT lets the loop go on to the remaining scripts; the trace names the
    // script that failed.
    EXPECT_EQ(runTool("scramble --vector vector '" + e.path().string() + "' s.rvk5", &out), 0)
        << out;
    EXPECT_EQ(runTool("unscramble --vector vector s.rvk5 back.txt", &out), 0) << out;
    std::string source = readFile(e.path().string());
    std::string back = readFile("back.txt");
    // The text comes back with LF line ends.
    std::string lf;
    // A CR is dropped only when an LF follows: "a\r\nb" becomes "a\nb", while a CR inside a line
    // or at the very end is kept. Comment lines are not emptied here, so a demo script that gains
    // one would no longer match what comes back.
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
      lf += source[i];
    }
    EXPECT_EQ(back, lf);
  }
}

// One faulty run of the tool: the input file to write, the command line, and the exit status and
// message that must result.
struct ToolFault {
  const char* name;
  const char* source;  // UTF-8 content of in.txt ("" to leave the file out)
  // The arguments after the program name, split as a command line. File names are relative to the
  // working folder of the test, where in.txt is written.
  const char* args;
  // In these rows 2 answers a command line that cannot be used (a missing argument, an unknown
  // option, no scrambling pair), and 1 answers input or files that cannot be processed.
  int exit;
  const char* message;  // UTF-8 part of the output
};

// Positions are line:column, both from 1, and the column counts characters, not bytes: in "漣z" the
// z is at 1:2 although 漣 takes several bytes. The Stored rows depend on their exact pair. With
// elem 0, x is 0x78 and 0x78 + 0x92 = 0x10A, whose low byte is LF; z is 0x7A and 0x7A + 0x93 =
// 0x10D, whose low byte is CR. Changing the letter or the key alone therefore removes the fault
// the row is about.
const ToolFault kFaults[] = {
    {"NoShiftJisForm", u8"@@message,ok\n@@message,a😀b\n", "scramble --elem 1 --key 2 in.txt o", 1,
     u8"in.txt:2:12: the character 😀 has no Shift-JIS form"},
    {"StoredLf", "ab\nxy\n", "scramble --elem 0 --key 0x92 in.txt o", 1,
     "in.txt:2:1: the character x would be stored as LF"},
    {"StoredEof", "aq\n", "scramble --elem 0x57 --key 0 in.txt o", 1,
     "in.txt:1:2: the character q would be stored as byte 0x1A"},
    {"StoredCrBeforeLineEnd", u8"漣z\n", "scramble --elem 0 --key 0x93 in.txt o", 1,
     "in.txt:1:2: the character z would be stored as CR just before the line end"},
    {"NotUtf8", "ab\n\xff\n", "scramble --elem 1 --key 2 in.txt o", 1,
     "in.txt:2:1: the text is not UTF-8"},
    {"MissingOutput", "a\n", "scramble --elem 1 --key 2 in.txt", 2, "usage: scramble"},
    {"KeyOutOfRange", "a\n", "scramble --elem 300 --key 2 in.txt o", 2, "--elem must be a byte"},
    {"NoPair", "a\n", "scramble in.txt o", 2, "the scrambling pair is missing"},
    {"MissingVectorFile", "a\n", "scramble --vector none in.txt o", 1, "cannot open database none"},
    {"MissingInput", "", "unscramble --elem 1 --key 2 absent.rvk5 o", 1, "cannot read absent.rvk5"},
    {"UnknownOption", "", "lint --fast x.txt", 2, "unknown option --fast"},
    {"UnknownCommand", "", "shuffle", 2, "unknown command shuffle"},
    {"NoCommand", "", "", 2, "usage: lanternfall-tool COMMAND"},
    {"MkdbWithoutData", "", "mkdb --out .", 2, "usage: mkdb"},
    {"MkdbMissingDataFolder", "", "mkdb --data nowhere --out .", 1, "no data folder nowhere"},
    {"PackWithoutKey", "", "pack dir out.rvk5", 2, "--key K or --description FILE"},
    // What is not a regular file is refused: a folder read as nothing, a device written to.
    {"ScrambleAFolder", "", "scramble --elem 1 --key 2 . o", 1,
     "cannot read .: not a regular file"},
    {"UnscrambleAFolder", "", "unscramble --elem 1 --key 2 . o", 1,
     "cannot read .: not a regular file"},
    {"LintAFolder", "", "lint .", 1, "cannot read .: not a regular file"},
    {"ScrambleOntoADevice", "a\n", "scramble --elem 1 --key 2 in.txt /dev/full", 1,
     "cannot write /dev/full: it exists and is not a regular file"},
    // Bytes that are not UTF-8 are reported as such, not as a character without a Shift-JIS form.
    {"Surrogate", "ab\n@@name,x\xed\xa0\x80\n", "scramble --elem 1 --key 2 in.txt o", 1,
     "in.txt:2:9: the text is not UTF-8"},
    {"AboveU10FFFF", "\xf4\x90\x80\x80\n", "scramble --elem 1 --key 2 in.txt o", 1,
     "in.txt:1:1: the text is not UTF-8"},
    {"OverlongThreeBytes", "a\xe0\x80\xaf\n", "scramble --elem 1 --key 2 in.txt o", 1,
     "in.txt:1:2: the text is not UTF-8"},
    {"OverlongFourBytes", "a\xf0\x80\x80\xaf\n", "scramble --elem 1 --key 2 in.txt o", 1,
     "in.txt:1:2: the text is not UTF-8"},
    {"UnscrambleAFileTheGameReadsAsEmpty", "\x1a@@message,a\n",
     "unscramble --elem 1 --key 2 in.txt o2", 0,
     "in.txt: the file is empty for the game: its first byte, 0x1A, ends it"},
};

// The checks for files that must not exist rely on each case starting in a folder without
// leftovers from the case before.
class ToolFaults : public TempDirTest, public ::testing::WithParamInterface<ToolFault> {};

// One row expects status 0: a file whose first byte is 0x1A gives a notice, not a failure. Its
// output is named o2, so the check that o does not exist holds for that row as well. A new row
// that succeeds needs an output name other than o.
TEST_P(ToolFaults, ReportAndExitNonZero) {
  const ToolFault& c = GetParam();
  // Rows without content leave in.txt out, so a command that expects the file would then report it
  // as unreadable instead of the fault under test.
  if (c.source[0] != '\0') {
    ASSERT_TRUE(writeFile("in.txt", c.source));
  }
  std::string out;
  EXPECT_EQ(runTool(c.args, &out), c.exit) << out;
  EXPECT_TRUE(contains(out, c.message)) << out;
  EXPECT_FALSE(fs::exists("o"));     // no output file on a fault
  EXPECT_FALSE(fs::exists("none"));  // a missing database is not created
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<ToolFault>& info) {
                           // googletest builds the test name from this string, so the name field
                           // of each row must be unique in its table and use letters, digits and
                           // underscores only.
                           return std::string(info.param.name);
                         });

TEST_F(ToolTest, HelpNamesEveryCommand) {
  std::string out;
  EXPECT_EQ(runTool("--help", &out), 0);
  for (const char* c : {"scramble", "unscramble", "mkdb", "pack", "list", "lint", "commands"}) {
    // The two spaces before the name and the one after it make the match exact: "  scramble " is
    // not found inside the entry for unscramble.
    EXPECT_TRUE(contains(out, std::string("  ") + c + " ")) << c;
  }
}

// [SECTION] commands

TEST_F(ToolTest, EachCommandsHelpIsItsOwnUsage) {
  // A command added to the tool has to be added here and to the list in HelpNamesEveryCommand;
  // nothing in these tests gathers the names from the tool itself.
  const std::vector<std::string> names = {"scramble", "unscramble", "mkdb",    "pack",
                                          "list",     "lint",       "commands"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string out;
    EXPECT_EQ(runTool(name + " --help", &out), 0) << out;
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // the help must open with the command's own usage line.
    EXPECT_EQ(out.rfind("usage: lanternfall-tool " + name + " ", 0), 0u) << out;
    for (const std::string& other : names) {
      if (other != name) {
        // Another command's name at the start of a line indented by two spaces is how an entry of
        // the general list looks. Finding one would mean that the whole list was printed instead
        // of this command's help. Naming another command within a sentence is still allowed.
        EXPECT_FALSE(contains(out, "\n  " + other + " ")) << out;
      }
    }
    EXPECT_TRUE(contains(out, "Exit status:")) << out;
    std::string again;
    // The two ways to ask, "NAME --help" and "help NAME", must give the same text to the byte.
    EXPECT_EQ(runTool("help " + name, &again), 0);
    EXPECT_EQ(again, out);
  }
}

TEST_F(ToolTest, TheCommandReferenceIsTheTablesMarkdown) {
  std::string out;
  ASSERT_EQ(runTool("commands --markdown", &out), 0) << out;
  // The texts are compared inside EXPECT_TRUE so that a mismatch prints the hint below and not
  // both whole documents. A change to the command table therefore needs the document generated
  // anew before this passes.
  EXPECT_TRUE(out == readFile(std::string(LANTERNFALL_SOURCE_DIR) + "/docs/commands.md"))
      << "docs/commands.md no longer matches the command table: run make docs";
}

TEST_F(ToolTest, TheTextReferenceShowsEveryCommandsLineForm) {
  std::string out;
  ASSERT_EQ(runTool("commands", &out), 0) << out;
  // Each form ends in a line feed, so it must be the end of a line: a further optional field added
  // to one of these commands fails here until the form is updated. Square brackets mark what may
  // be left out.
  for (const char* form :
       {"@@message,lines[,mode[,background]]\n", "@@label name\n", "@@select,choice[,choice...]\n",
        "@@usaMode,mode,value[,mode,value...]\n", "@@attack[,picture,transition,duration[,se]]\n",
        "@@alldel\n"}) {
    EXPECT_TRUE(contains(out, form)) << form;
  }
  for (int i = 0; i < commandCount(); ++i) {
    // The line feed put before the output lets a command on the very first line match the same
    // "start of a line" pattern as the others.
    EXPECT_TRUE(contains("\n" + out, std::string("\n") + commandTable()[i].name))
        << commandTable()[i].name;
  }
  // A file made of fields names them: the picture @@cg opens.
  EXPECT_TRUE(contains(out, "the game opens ./08/{name}{variant}.png:")) << out;
}

std::string toUtf8(const char* sjis) {
  // Three bytes of room per source byte is the worst case: a half-width kana is one byte in
  // Shift-JIS and three in UTF-8, while a double-byte character needs at most three for its two.
  // The extra byte keeps the buffer from being empty when the source is.
  std::vector<char> buf(std::strlen(sjis) * 3 + 1);
  // 932 and 65001 are the code page numbers of Shift-JIS and UTF-8. A negative result means the
  // text could not be converted, and the caller then gets an empty string.
  int n = convertCodePage(932, sjis, 65001, buf.data(), static_cast<int>(buf.size()));
  return n < 0 ? std::string() : std::string(buf.data(), n);
}

// Turns the example of each table row into a small script and lints it against the game folder. A
// new command thus needs a summary, a name and meaning for each field, and an example whose files
// exist in that folder.
TEST_F(ToolTest, EveryCommandDescribesItselfWithAnExampleThatLintsClean) {
  for (int r = 0; r < commandCount(); ++r) {
    const CommandRow& row = commandTable()[r];
    SCOPED_TRACE(row.name);
    // These are assertions because the pointers are read further down; a null one has to end the
    // test before strlen or the string constructor sees it.
    ASSERT_NE(row.summary, nullptr);
    ASSERT_NE(row.example, nullptr);
    EXPECT_GT(std::strlen(row.summary), 10u);
    // Fields are numbered from 1, as in lint's messages, and stored from index 0, hence the i - 1.
    for (int i = 1; i <= row.fieldCount; ++i) {
      EXPECT_NE(row.fields[i - 1].name, nullptr) << "field " << i;
      EXPECT_NE(row.fields[i - 1].meaning, nullptr) << "field " << i;
    }
    // The example is a line of the command itself, and the game folder holds what it names; the
    // labels it jumps to are added after it.
    std::string example = row.example;
    EXPECT_EQ(example.compare(0, std::strlen(row.name), row.name), 0) << example;
    // The table holds its text in Shift-JIS, while lint reads a .txt script as UTF-8, so the
    // example and the labels added below are converted first.
    std::string script = toUtf8(row.example) + "\n";
    std::vector<std::string> fields;
    // Splits at the commas and keeps empty fields, also one after a trailing comma. For
    // "@@goto,top" the comma is at 6: "@@goto" is taken, then "top" from 7, and at becomes 11,
    // past the size of 10, which ends the loop. A plain byte search is enough because the second
    // byte of a Shift-JIS character is 0x40 or higher and so cannot be a comma.
    for (size_t at = 0; at <= example.size();) {
      size_t comma = example.find(',', at);
      fields.push_back(example.substr(at, comma == std::string::npos ? comma : comma - at));
      at = comma == std::string::npos ? example.size() + 1 : comma + 1;
    }
    // fields[0] is the command itself, so the index here equals the field number that row.field
    // expects.
    for (size_t i = 1; i < fields.size(); ++i) {
      const FieldSpec* f = row.field(static_cast<int>(i));
      // An example with more fields than the row describes has no specification for the extra one;
      // stopping here keeps the null pointer from being used below.
      ASSERT_NE(f, nullptr) << "field " << i << " of " << example;
      size_t mark = fields[i].find("@@");
      if (f->kind == FieldKind::kLabel) script += "@@label " + toUtf8(fields[i].c_str()) + "\n";
      // A choice is written text@@label. For 右@@here the label begins two bytes after the mark,
      // which gives the line "@@label here".
      if (f->kind == FieldKind::kChoice && mark != std::string::npos) {
        script += "@@label " + toUtf8(fields[i].substr(mark + 2).c_str()) + "\n";
      }
    }
    ASSERT_TRUE(writeFile("example.txt", script));
    std::string out;
    // This reads the built game folder, so it must be up to date with the files that the examples
    // name.
    EXPECT_EQ(runTool(std::string("lint example.txt --game '") + LANTERNFALL_GAME_DIR + "'", &out),
              0)
        << out;
    // Warnings do not change the exit status, so the total has to be checked as well.
    EXPECT_TRUE(contains(out, "example.txt: 0 errors, 0 warnings")) << out;
  }
}

// [SECTION] mkdb

// A small data folder of the test's own.
void writeData(const std::string& dir, const std::string& gallery =
                                           "cg_id\tname\tvariants\n"
                                           "1\tcom_a\t2\n2\tusa_a\t20\n") {
  // An existing folder is accepted, so a test can call this again to give the data folder new
  // contents, as the gallery test does.
  fs::create_directories(dir);
  writeFile(dir + "/settings.txt",
            "dgm_vol = 4\nse_vol = 6\nmain_vol = 9\nwindow_size = 2\nwindow_pct = 7\n"
            "mouse_design = 0\nmouse_auto = 1\nspeed = 2\nfont = Noto Sans CJK JP\nskip = 1\n"
            "check_flg = 0\n");
  // The key stored here is the one PackAndListAnArchive later hands to list; the two have to be
  // changed together.
  writeFile(dir + "/archive_key.txt", "arcive = test-key\n");
  // MkdbBuildsTheRowsOfTheDataFiles reads these two numbers back.
  writeFile(dir + "/script_keys.txt", "elem = 3\nkey = 200\n");
  // The default gallery covers both sides of the variants column: com_a with 2 pictures leaves
  // flags unused, and usa_a with 20 uses the highest number that is accepted.
  writeFile(dir + "/gallery.tsv", gallery);
  writeFile(dir + "/music.tsv",
            u8"id\tname\tdispName\tloopMs\tloopSp\topened\n1\tMenu\tメニュー\t0\t0\t0\n");
  // The line starting with # makes no row, so this file alone yields one scenario.
  writeFile(dir + "/scenarios.txt", "# paths\n./script/usa.rvk5\n");
}

// Runs a query on the database in the current folder and returns the first column of its first row
// as a number. Tests must therefore change into the game folder first.
int count(const char* sql) {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, sql);
  // The -1 for "no row" differs from the values the tests expect, so a missing row cannot pass for
  // one that holds 0.
  int n = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  dbClose(db);
  return n;
}

// Builds both databases from scratch and reads back each kind of row. Several columns are packed
// into one decimal number so that a single query checks them together.
TEST_F(ToolTest, MkdbBuildsTheRowsOfTheDataFiles) {
  writeData("data");
  fs::create_directories("scripts");
  writeFile("scripts/wav.txt", "@@end\n");
  writeFile("scripts/usa.txt", "@@end\n");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out game --scripts scripts", &out), 0) << out;
  fs::current_path("game");
  // usa comes from scenarios.txt and again from the scripts folder but makes one row; wav comes
  // from the folder alone.
  EXPECT_EQ(count("SELECT count(*) FROM t_scenario"), 2);  // usa named twice, wav once
  // A source named wav.txt is entered under the path of its scrambled form in the game folder.
  EXPECT_EQ(count("SELECT count(*) FROM t_scenario WHERE scriptName = './script/wav.rvk5'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM t_cg"), 2);
  // The digits are flg1, flg2 and flg3. com_a has two pictures, both locked (0), and 2 in the
  // third flag marks a picture that does not exist: 0 * 100 + 0 * 10 + 2 = 2.
  EXPECT_EQ(count("SELECT flg1 * 100 + flg2 * 10 + flg3 FROM t_cg WHERE cg_id = 1"), 2);
  // With 20 variants even the last flag is 0, locked, and not 2.
  EXPECT_EQ(count("SELECT count(*) FROM t_cg WHERE cg_id = 2 AND flg20 = 0"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM t_music"), 1);
  // From settings.txt: dgm_vol 4, window_size 2, speed 2 and skip 1 give 4000 + 200 + 20 + 1 =
  // 4221.
  EXPECT_EQ(count("SELECT dgm_vol * 1000 + window_size * 100 + speed * 10 + skip FROM t_parameter"),
            4221);
  EXPECT_EQ(dbReadArchiveKey(), "test-key");
  // Both start at 0, a value the data does not contain, so a read that leaves them untouched fails
  // the checks below.
  int elem = 0, key = 0;
  EXPECT_EQ(dbReadScriptKeys(&elem, &key), 0);
  EXPECT_EQ(elem, 3);
  EXPECT_EQ(key, 200);
}

// Three runs over one game folder: the first creates it, the second must leave the player's
// setting alone while adding a script, and the third, with --force, goes back to the data.
TEST_F(ToolTest, MkdbKeepsAPlayedGameAndAddsOnlyNewScripts) {
  writeData("data");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  fs::current_path("game");
  // The data says 2, so a 3 found later can only be the value stored here.
  ASSERT_EQ(dbStoreWindowSize(3), 0);  // the player's own setting
  fs::current_path("..");
  fs::create_directories("scripts");
  writeFile("scripts/maf.txt", "@@end\n");
  ASSERT_EQ(runTool("mkdb --data data --out game --scripts scripts", &out), 0) << out;
  EXPECT_TRUE(contains(out, "kept")) << out;
  fs::current_path("game");
  EXPECT_EQ(count("SELECT window_size FROM t_parameter"), 3);
  // usa from the first run and maf from the second.
  EXPECT_EQ(count("SELECT count(*) FROM t_scenario"), 2);
  fs::current_path("..");
  // Only with --force is the existing database replaced: the window size is 2 again, and anything
  // else the player had changed goes with it.
  ASSERT_EQ(runTool("mkdb --data data --out game --force", &out), 0) << out;
  fs::current_path("game");
  EXPECT_EQ(count("SELECT window_size FROM t_parameter"), 2);
}

// Runs SQL on "Description" in the working directory.
void execSql(const char* sql) {
  // Like count, this works on the database in the current folder.
  DbConnection* db = dbOpen(kDescriptionFile);
  // An UPDATE that matches no row is not an error, so a wrong WHERE passes here; the queries at
  // the end of the test are what show that the row was really changed.
  EXPECT_EQ(dbExec(db, sql), 0) << sql;
  dbClose(db);
}

// Follows one played game through two further runs on changed data. New rows and new pictures are
// added, while whatever the player or an earlier run stored stays as it was.
TEST_F(ToolTest, MkdbAddsNewGalleryAndMusicRowsAndKeepsEveryRowThere) {
  writeData("data");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  // A played game: a save, an unlocked picture, an opened track, a changed setting.
  fs::current_path("game");
  execSql("UPDATE t_save SET line = 12, scriptName = './script/usa.rvk5' WHERE id = 1");
  execSql("UPDATE t_cg SET flg1 = 1 WHERE cg_id = 1");
  execSql("UPDATE t_music SET opened = 1 WHERE id = 1");
  // The scenario table has this one row, since no --scripts folder is given in this test; the
  // later query on currentLine relies on that and has no WHERE.
  execSql("UPDATE t_scenario SET currentLine = 30 WHERE scriptName = './script/usa.rvk5'");
  ASSERT_EQ(dbStoreWindowSize(3), 0);
  fs::current_path("..");

  // The data grows: com_a gains a picture, a new entry and a new track arrive.
  writeData("data", "cg_id\tname\tvariants\n1\tcom_a\t3\n2\tusa_a\t20\n3\tlan_a\t2\n");
  writeFile("data/music.tsv",
            u8"id\tname\tdispName\tloopMs\tloopSp\topened\n"
            u8"1\tMenu\tメニュー\t0\t0\t0\n2\tHope\t希望\t0\t0\t0\n");
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  // com_a's third picture is the one new gallery picture. The two pictures of lan_a are not in
  // that number, since they arrive with their new row.
  EXPECT_TRUE(contains(out,
                       "0 new t_scenario rows, 1 new t_cg rows, 1 new t_music rows, 1 new "
                       "gallery pictures"))
      << out;
  fs::current_path("game");
  EXPECT_EQ(count("SELECT line FROM t_save WHERE id = 1"), 12);
  EXPECT_EQ(count("SELECT currentLine FROM t_scenario"), 30);
  EXPECT_EQ(count("SELECT window_size FROM t_parameter"), 3);
  EXPECT_EQ(count("SELECT flg1 * 1000 + flg2 * 100 + flg3 * 10 + flg4 FROM t_cg WHERE cg_id = 1"),
            1002);  // unlocked, locked, the new picture locked, still no fourth
  // The new entry starts like a fresh one: two locked pictures and 2 in the third flag, so the sum
  // is 2.
  EXPECT_EQ(count("SELECT flg1 * 100 + flg2 * 10 + flg3 FROM t_cg WHERE cg_id = 3 AND name = "
                  "'lan_a'"),
            2);
  EXPECT_EQ(count("SELECT opened FROM t_music WHERE id = 1"), 1);
  // A missing row would give -1, so 0 shows both that the track was added and that it is not yet
  // opened.
  EXPECT_EQ(count("SELECT opened FROM t_music WHERE id = 2 AND name = 'Hope'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM t_cg"), 3);
  fs::current_path("..");

  // A second run adds nothing; a row the data renames is kept and named.
  writeData("data", "cg_id\tname\tvariants\n1\tcom_a\t3\n2\tusa_z\t20\n3\tlan_a\t2\n");
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  // The closing bracket directly after the music rows is part of the check: no count of new
  // gallery pictures may follow when there are none.
  EXPECT_TRUE(contains(out, "0 new t_scenario rows, 0 new t_cg rows, 0 new t_music rows)")) << out;
  EXPECT_TRUE(contains(out,
                       "t_cg row 2 is named usa_a in the existing Description, usa_z in "
                       "gallery.tsv; the row is kept"))
      << out;
  fs::current_path("game");
  // The unlocked picture has now survived both further runs.
  EXPECT_EQ(count("SELECT flg1 FROM t_cg WHERE cg_id = 1"), 1);
}

// One bad data file: which file of a good data folder is replaced, with what, and the part of the
// message that must name the problem.
struct DataFault {
  const char* name;
  const char* file;
  const char* content;
  const char* message;
};

const DataFault kDataFaults[] = {
    {"GalleryIdGap", "gallery.tsv", "cg_id\tname\tvariants\n1\ta\t1\n3\tb\t1\n",
     "gallery.tsv:3: id 3 where 2 was expected"},
    {"GalleryVariants", "gallery.tsv", "cg_id\tname\tvariants\n1\ta\t21\n",
     "variants must be a whole number from 1 to 20"},
    {"GalleryCells", "gallery.tsv", "cg_id\tname\tvariants\n1\ta\n", "2 tab-separated cells"},
    {"SettingMissing", "settings.txt", "dgm_vol = 4\n", "se_vol is missing"},
    {"SettingRange", "settings.txt",
     "dgm_vol = 4\nse_vol = 6\nmain_vol = 9\nwindow_size = 5\nwindow_pct = 7\nmouse_design = 0\n"
     "mouse_auto = 1\nspeed = 2\nfont = F\nskip = 1\ncheck_flg = 0\n",
     "window_size must be a whole number from 1 to 3"},
    {"UnknownColumn", "settings.txt",
     "dgm_vol = 4\nse_vol = 6\nmain_vol = 9\nwindow_size = 1\nwindow_pct = 7\nmouse_design = 0\n"
     "mouse_auto = 1\nspeed = 2\nfont = F\nskip = 1\ncheck_flg = 0\nvolume = 3\n",
     "t_parameter has no column volume"},
    {"NoShiftJis", "music.tsv",
     u8"id\tname\tdispName\tloopMs\tloopSp\topened\n1\tMenu\t😀\t0\t0\t0\n",
     u8"has no Shift-JIS form"},
    {"KeyRange", "script_keys.txt", "elem = 3\nkey = 256\n", "key must be a whole number"},
};

class MkdbFaults : public TempDirTest, public ::testing::WithParamInterface<DataFault> {};

TEST_P(MkdbFaults, NameTheFileAndLeaveNoDatabase) {
  const DataFault& c = GetParam();
  writeData("data");
  // One file of the valid folder is overwritten, so the message can come from this file alone.
  writeFile(std::string("data/") + c.file, c.content);
  std::string out;
  EXPECT_EQ(runTool("mkdb --data data --out game", &out), 1) << out;
  EXPECT_TRUE(contains(out, c.message)) << out;
  // Both databases must be absent whichever file is at fault: a bad script_keys.txt must not leave
  // a finished Description behind, nor a bad gallery a finished vector.
  EXPECT_FALSE(fs::exists("game/Description"));
  EXPECT_FALSE(fs::exists("game/vector"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MkdbFaults, ::testing::ValuesIn(kDataFaults),
                         [](const ::testing::TestParamInfo<DataFault>& info) {
                           return std::string(info.param.name);
                         });

// [SECTION] the game-folder build

// Runs the game-folder build on the demo sources in src (with --lint); returns its exit status,
// its standard error in *errors and its standard output in *output.
int buildGameFolder(std::string* errors, std::string* output) {
  // The redirection at the end sends standard error to a file because popen gives back standard
  // output only. The paths to the script and the tool are in single quotes, so spaces in them do
  // no harm.
  const std::string cmd = std::string("bash '") + LANTERNFALL_SOURCE_DIR +
                          "/demo/build-game.sh' --tool '" + LANTERNFALL_TOOL +
                          "' --src src --out game --work work --jobs 2 --lint 2>errors.txt";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  std::string text;
  char buf[4096];
  // fread gives 0 at the end of the output, which ends the loop; a short last block is added with
  // its real length n.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  // pclose waits for the build to end, so errors.txt is complete when it is read afterwards. Its
  // result is a wait status, not yet the exit status.
  const int status = pclose(p);
  *output = text;
  *errors = readFile("errors.txt");
  // -1 stands for a build that did not exit by itself, for example one ended by a signal; it
  // cannot be confused with an exit status, which is 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Four builds over the same work folder: both scripts new, nothing changed, the faulty script
// corrected, and nothing changed again. What the second and fourth do depends on what the earlier
// ones left in work.
TEST_F(ToolTest, TheGameBuildLintsTheScriptsThatChanged) {
  // A demo source folder of its own: the data, no assets, two scripts.
  writeData("src/db");
  writeFile("src/assets.tsv", "# no assets\n");
  for (const char* gen : {"common.sh", "asset.sh", "picture.sh", "sound.sh", "movie.sh"}) {
    writeFile(std::string("src/gen/") + gen, "");
  }
  writeFile("src/scripts/good.txt", u8"@@message,yes$emp$emp\n@@end\n");
  writeFile("src/scripts/bad.txt",
            u8"@@mesage,yes$emp$emp\n@@back,./back/none.jpg\n@@goto,nowhere\n@@end\n");
  std::string errors, output;
  EXPECT_EQ(buildGameFolder(&errors, &output), 1) << output << errors;
  // The message names the source file, not the scrambled copy in the game folder, so an editor can
  // open the right one.
  EXPECT_TRUE(contains(errors, "src/scripts/bad.txt:1: error: unknown command @@mesage")) << errors;
  EXPECT_TRUE(contains(errors,
                       "src/scripts/bad.txt:2: error: field 1 (file) names "
                       "./back/none.jpg, which is not in the game folder"))
      << errors;
  EXPECT_TRUE(contains(errors, "src/scripts/bad.txt:3: error: the jump to nowhere")) << errors;
  EXPECT_FALSE(contains(errors, "good.txt")) << errors;
  // One error for each of the first three lines of bad.txt: the misspelt command, the missing file
  // and the missing label.
  EXPECT_TRUE(contains(output, "linted 2 of 2 scripts: 3 errors, 0 warnings")) << output;
  // The folder is written all the same: the game can run the script as it is.
  EXPECT_TRUE(fs::is_regular_file("game/script/bad.rvk5"));
  EXPECT_TRUE(fs::is_regular_file("game/script/good.rvk5"));

  // Unchanged, the clean script is not linted again; the faulty one is, until it is clean.
  EXPECT_EQ(buildGameFolder(&errors, &output), 1) << output << errors;
  // A script with errors is taken up again although it has not changed; otherwise a second build
  // would report success over a fault still there.
  EXPECT_TRUE(contains(output, "linted 1 of 2 scripts")) << output;
  writeFile("src/scripts/bad.txt", u8"@@message,yes$emp$emp\n@@end\n");
  EXPECT_EQ(buildGameFolder(&errors, &output), 0) << output << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(buildGameFolder(&errors, &output), 0) << output << errors;
  // With both scripts clean and unchanged there is nothing to lint, and the summary line is left
  // out altogether.
  EXPECT_FALSE(contains(output, "linted")) << output;
}

// [SECTION] pack / list

TEST_F(ToolTest, PackAndListAnArchive) {
  // The databases go into the working folder itself, since pack reads its key from Description
  // there.
  writeData("data");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out .", &out), 0) << out;
  fs::create_directories("06");
  writeFile("06/a.png", "picture a");
  writeFile("06/b.png", std::string(1000, 'b'));
  // The key is taken from the database when packing and given directly when listing, so the two
  // ways have to lead to the same key.
  ASSERT_EQ(runTool("pack 06 06.rvk5 --description Description", &out), 0) << out;
  ASSERT_EQ(runTool("list 06.rvk5 --key test-key", &out), 0) << out;
  EXPECT_TRUE(contains(out, "a.png")) << out;
  // The size column shows the 1000 bytes written above.
  EXPECT_TRUE(contains(out, "1000  b.png")) << out;
  EXPECT_NE(runTool("list 06.rvk5 --key other-key", &out), 0) << out;
  EXPECT_NE(runTool("list missing.rvk5 --key test-key", &out), 0) << out;
}

// [SECTION] lint

TEST_F(ToolTest, LintReportsEachFaultWithItsLine) {
  fs::create_directories("game/bgm");
  writeFile("game/bgm/Menu.mp3", "mp3");
  std::string longLine = "@@message," + std::string(1990, 'a');  // 2000 bytes
  std::string script =
      u8"@@message,hello\n"             // 1, game line 0
      u8"\n"                            // 2, dropped
      u8"@@mesage,typo\n"               // 3, game line 1: unknown command
      u8"@@goto,nowhere\n"              // 4, game line 2: no such label
      u8"@@select,右@@here,左@@gone\n"  // 5, game line 3: "gone" missing
      u8"@@label here\n"                // 6, game line 4
      u8"@@bgm,./bgm/None.mp3\n"        // 7, game line 5: no such file
      u8"@@bgm,./bgm/Menu.mp3\n"        // 8, game line 6: fine
      + longLine +
      "\n"                 // 9, game line 7: too long
      u8"@@goto,here\n"    // 10, game line 8: fine
      u8"@@select\n"       // 11, game line 9: no choices
      u8"@@message,last";  // 12: no final LF
  ASSERT_TRUE(writeFile("bad.txt", script));
  std::string out;
  EXPECT_EQ(runTool("lint bad.txt --game game", &out), 1);
  // In the order of the file, each in the form editors jump to.
  const char* expected[] = {
      u8"bad.txt:3: error: unknown command @@mesage (the game prints スクリプトエラー(1行目)); "
      u8"did you mean @@message?\n",
      u8"bad.txt:4: error: the jump to nowhere: no line \"@@label nowhere\"\n",
      u8"bad.txt:5: error: the choice for gone: no line \"@@label gone\"\n",
      u8"bad.txt:7: error: field 1 (file) names ./bgm/None.mp3, which is not in the game folder\n",
      u8"bad.txt:9: error: the line holds 2000 bytes; the game keeps at most 1999\n",
      u8"bad.txt:9: error: line 1 holds 1990 bytes; the window keeps 52 (26 full-width "
      u8"characters), so \"aaaaaaaaaaaaaaaaaaaa...\" is cut off\n",
      u8"bad.txt:11: error: @@select without choices: the game skips the line\n",
      u8"bad.txt:12: error: the last line has no LF",
      u8"bad.txt: 8 errors, 0 warnings\n",
  };
  // Each search starts where the last match began, so the messages must come in this order. After
  // a message that is not found the position stays put, and the remaining ones are still checked.
  size_t at = 0;
  for (const char* e : expected) {
    size_t found = out.find(e, at);
    EXPECT_NE(found, std::string::npos) << e << "\n---\n" << out;
    if (found != std::string::npos) at = found;
  }
  EXPECT_FALSE(contains(out, "bad.txt:8:")) << out;
  EXPECT_FALSE(contains(out, "bad.txt:10:")) << out;
  EXPECT_FALSE(contains(out, "for here")) << out;
}

// One fault each: the script (UTF-8, as a writer keeps it), and the lines lint must print.
struct LintCase {
  const char* name;
  const char* script;
  // These may be parts of lines. A line whose middle varies, such as a measured width in pixels,
  // is split around the number and given as two parts.
  const char* expected;  // lines that must all be in the output, "\n"-separated
  int exit;              // 1 with an error, 0 with warnings only
  // The ending matters: a .rvk5 script is read as scrambled, which the NotScrambled and
  // CutShortByEof rows need.
  const char* file;      // the script's file name, in the working folder
};

// Widths are counted in Shift-JIS bytes although the scripts are UTF-8. The 27 kana of
// MessageLineWiderThanTheWindow are 54 bytes; 52 fit, so the last kana is cut. In the half-width
// row 55 - 52 leaves "234" cut, and of the 24 bytes of a name 20 are kept, so the two last
// characters go. Columns count characters from 1: after the 10 of "@@message," and an a, the next
// is 12. The byte position in CutShortByEof counts from 0: 30 31 0A come first, so 1A is byte 3.
const LintCase kLintCases[] = {
    {"UnknownCommand", u8"@@message,a$emp$emp\n@@mesage,typo\n",
     u8"s.txt:2: error: unknown command @@mesage (the game prints スクリプトエラー(1行目)); did "
     u8"you mean @@message?",
     1, "s.txt"},
    {"BlankLinesCountInTheFileNotInTheGame", u8"\n\n@@oops\n",
     u8"s.txt:3: error: unknown command @@oops (the game prints スクリプトエラー(0行目))", 1,
     "s.txt"},
    {"LineOfSpaces", u8"@@message,a\n   \n",
     "s.txt:2: error: a line of spaces only is an unknown command and stops every label search", 1,
     "s.txt"},
    {"MessageLineWiderThanTheWindow",
     u8"@@message,あいうえおかきくけこさしすせそたちつてとなにぬねのはひ$emp$emp\n",
     u8"s.txt:1: error: line 1 holds 54 bytes; the window keeps 52 (26 full-width characters), so "
     u8"\"ひ\" is cut off",
     1, "s.txt"},
    {"HalfWidthLineWiderThanTheWindow",
     u8"@@message,emp$0123456789012345678901234567890123456789012345678901234$emp\n",
     u8"s.txt:1: error: line 2 holds 55 bytes; the window keeps 52 (26 full-width characters), so "
     u8"\"234\" is cut off",
     1, "s.txt"},
    {"FourthLine", u8"@@message,一$二$三$四\n",
     u8"s.txt:1: error: field 1 (lines) has 4 lines; the window shows three and the game drops "
     u8"\"四\"",
     1, "s.txt"},
    {"ContinuationWiderThanTheWindow",
     u8"@@message,あいうえおかきくけこさしすせそたちつてと$emp$emp\n@@mescat,なにぬねのはひ\n",
     u8"s.txt:2: error: line 1 of the message holds 54 bytes with this continuation; the window "
     u8"keeps 52 (26 full-width characters), so \"ひ\" is cut off",
     1, "s.txt"},
    {"ContinuationPastTheThirdLine", u8"@@message,一$二$三\n@@mescat,続き$四行目\n",
     u8"s.txt:2: error: the message already shows 3 lines; the window has three and the game "
     u8"drops \"四行目\"",
     1, "s.txt"},
    {"ContinuationAfterALabelIsNotGuessed",
     u8"@@message,一$二$三\n@@label back\n@@mescat,続き$四行目\n", "s.txt: 0 errors", 0, "s.txt"},
    {"NameLongerThanTheGameKeeps", u8"@@name,とてもながいなまえのひと\n",
     u8"s.txt:1: error: field 1 (name) holds 24 bytes; the game keeps 20, so \"ひと\" is cut off",
     1, "s.txt"},
    {"MissingField", u8"@@chara,160,80,3,3\n",
     "s.txt:1: error: missing field 5 (file): @@chara,x,y,id,slot,file", 1, "s.txt"},
    {"MissingFieldThatTheFieldBeforeNeeds", u8"@@attack,./back/room.jpg\n",
     "s.txt:1: error: missing field 2 (transition): @@attack[,picture,transition,duration[,se]]", 1,
     "s.txt"},
    {"NotANumber", u8"@@hide,two\n",
     "s.txt:1: error: field 1 (slot) \"two\" is not a number; the game reads 0", 1, "s.txt"},
    {"NumberWithTrailingText", u8"@@charaload,3,3,1oo,0\n",
     "s.txt:1: error: field 3 (x) \"1oo\" is not a number; the game reads 1", 1, "s.txt"},
    {"PausesThatAreNotNumbers", u8"@@shoot,2,500$half\n",
     "s.txt:1: error: field 2 (times): \"half\" is not a number; the game reads 0", 1, "s.txt"},
    {"SlotOutOfRange", u8"@@hide,21\n", "s.txt:1: error: field 1 (slot) is 21, outside 1 to 20", 1,
     "s.txt"},
    {"ImageIdOutOfRange", u8"@@charaload,0,3,0,0\n",
     "s.txt:1: error: field 1 (id) is 0, outside 1 to 20", 1, "s.txt"},
    {"TransitionOutOfRange", u8"@@attack,./back/room.jpg,6,10\n",
     "s.txt:1: error: field 2 (transition) is 6, outside 1 to 5", 1, "s.txt"},
    {"RingPositionOutOfRange", u8"@@seplay,10\n",
     "s.txt:1: error: field 1 (n) is 10, outside 0 to 9", 1, "s.txt"},
    {"WindowVariantOutOfRange", u8"@@chView,5\n",
     "s.txt:1: error: field 1 (n) is 5, outside 1 to 4", 1, "s.txt"},
    {"BlinkSlowerThanTheLidsMove", u8"@@blink,2,600\n",
     "s.txt:1: error: field 2 (frames) is 600, outside 1 to 540", 1, "s.txt"},
    {"ZoomWithoutItsDivisor", u8"@@zoom,11\n",
     "s.txt:1: error: zoom kind 11 needs field 2 (z), the zoom divisor: @@zoom,kind[,z]", 1,
     "s.txt"},
    {"SelectWithoutChoices", u8"@@select\n",
     "s.txt:1: error: @@select without choices: the game skips the line", 1, "s.txt"},
    {"ChoiceWithoutLabel", u8"@@select,右へ\n",
     "s.txt:1: error: choice 1 has no label (write text@@label)", 1, "s.txt"},
    {"JumpToAMissingLabel", u8"@@goto,nowhere\n",
     "s.txt:1: error: the jump to nowhere: no line \"@@label nowhere\"", 1, "s.txt"},
    {"MissingFile", u8"@@bgm,./bgm/None.mp3\n",
     "s.txt:1: error: field 1 (file) names ./bgm/None.mp3, which is not in the game folder", 1,
     "s.txt"},
    {"MissingCgPicture", u8"@@cg,room,3\n",
     "s.txt:1: error: field 1 (name) names ./08/room3.png, which is not in the game folder", 1,
     "s.txt"},
    {"EveryCharacterWithoutAShiftJisForm", u8"@@message,a😀b$emp$emp\n@@name,x\n@@name,🎲\n",
     u8"s.txt:1:12: error: the character 😀 has no Shift-JIS form\n"
     u8"s.txt:3:8: error: the character 🎲 has no Shift-JIS form",
     1, "s.txt"},
    {"LastLineWithoutLf", u8"@@message,a\n@@end",
     "s.txt:2: error: the last line has no LF: the game does not count it", 1, "s.txt"},
    {"NotScrambled", u8"@@message,a$emp$emp\n@@end\n",
     "game/script/s.rvk5: error: not scrambled? its lines read as a plain script", 1,
     "game/script/s.rvk5"},
    {"LabelDefinedTwice", u8"@@label top\n@@message,a\n@@label top\n",
     "s.txt:3: warning: the label top is also at line 1; jumps go to the first", 0, "s.txt"},
    {"LabelWithAComma", u8"@@label,top\n",
     "s.txt:1: warning: @@label with a comma is never found by a jump; write \"@@label top\"", 0,
     "s.txt"},
    {"WordTheGameDoesNotKnow", u8"@@filter,sepia\n",
     "s.txt:1: warning: field 1 (kind) is \"sepia\", which the game does not know (it takes past, "
     "blue, UnBlue, normal)",
     0, "s.txt"},
    {"EmptyFieldBetweenCommas", u8"@@mescat,続き,,SE,./se/beep.mp3\n",
     "s.txt:1: warning: an empty field between two commas is dropped: the fields after it move "
     "one place to the left (@@mescat,lines[,ruby[,sound[,file]]])",
     0, "s.txt"},
    {"FourthChoice", u8"@@select,一@a,二@b,三@c,四@d\n@@label a\n@@label b\n@@label c\n@@label d\n",
     "s.txt:1: error: choice 4: the game shows at most 3 choices and drops it", 1, "s.txt"},
    {"PathOutsideTheGameFolder", u8"@@back,/etc/passwd\n",
     "s.txt:1: error: field 1 (file) names /etc/passwd, a path outside the game folder", 1,
     "s.txt"},
    {"PathUpOutOfTheGameFolder", u8"@@bgm,./bgm/../../music.mp3\n",
     "s.txt:1: error: field 1 (file) names ./bgm/../../music.mp3, a path outside the game folder",
     1, "s.txt"},
    {"APictureAsAMovie", u8"@@ending,./back/room.jpg\n",
     "s.txt:1: error: field 1 (file) names ./back/room.jpg, which is not a movie (the game plays "
     "only .mp4 files)",
     1, "s.txt"},
    {"CutShortByEof", "\x30\x31\n\x1a\x32\x33\n",
     "game/script/s.rvk5: error: byte 3 is 0x1A, which ends the file for the game: the 3 bytes "
     "after it are never read",
     1, "game/script/s.rvk5"},
    {"FewerPausesThanFlashes", u8"@@shoot,3,500$300\n",
     "s.txt:1: warning: count is 3 but times gives 2 pauses; the missing ones last 0 ms", 0,
     "s.txt"},
    {"CgEntryTheGalleryLacks", u8"@@cg,lost,1\n",
     "s.txt:1: warning: the gallery has no entry lost (t_cg of Description, from "
     "demo/db/gallery.tsv): the picture shows but unlocks nothing",
     0, "s.txt"},
    {"CgPictureTheGalleryEntryLacks", u8"@@cg,com_a,3\n",
     "s.txt:1: warning: the gallery entry com_a has no picture 3 (its flag holds 2; raise "
     "variants in demo/db/gallery.tsv)",
     0, "s.txt"},
    {"FirstLineEmp", u8"@@message,emp$はい。$emp\n",
     "s.txt:1: warning: the first line is emp: the game draws neither the window nor the text of "
     "a message whose first line is empty, and waits for a click on the bare stage",
     0, "s.txt"},
    {"LineWiderThanTheWindowInItsFont",
     u8"@@message,ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ$emp$emp\n",
     "s.txt:1: warning: line 1 is \n"
     "pixels wide in Noto Sans CJK JP (at 1280 x 720); the window has room for 836 from x 137\n"
     "runs under the toolbar's SAVE button",
     0, "s.txt"},
    {"ContinuationWiderThanTheWindowInItsFont",
     u8"@@message,ABCDEFGHIJKLMNOPQRSTUVWXYZ$emp$emp\n@@mescat,ABCDEFGHIJKLMNOPQRSTUVWXYZ\n",
     "s.txt:2: warning: with this continuation, line 1 is", 0, "s.txt"},
    {"CentredLineWiderThanTheScreen",
     u8"@@message,WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW$emp$emp,center\n",
     "s.txt:1: warning: line 1 is \nruns off the screen", 0, "s.txt"},
    {"TrackInAnotherCase", u8"@@bgm,./bgm/menu.mp3\n",
     "s.txt:1: error: field 1 (file) names ./bgm/menu.mp3, which is not in the game folder; did "
     "you mean ./bgm/Menu.mp3? (file names are case-sensitive)\n"
     "s.txt: 1 error, 0 warnings",
     1, "s.txt"},
    {"PathInAnotherCase", u8"@@back,./Back/Room.jpg\n",
     "s.txt:1: error: field 1 (file) names ./Back/Room.jpg, which is not in the game folder; did "
     "you mean ./back/room.jpg? (file names are case-sensitive)",
     1, "s.txt"},
    {"JumpPastALineOfSpacesToALabelNowhere", u8"@@goto,nowhere\n   \n",
     "s.txt:1: error: the jump to nowhere: no line \"@@label nowhere\"", 1, "s.txt"},
    {"TrackTheMusicRoomLacks", u8"@@bgm,./bgm/Lost.mp3\n",
     "s.txt:1: warning: ./bgm/Lost.mp3 is not a track of the music room (t_music of Description, "
     "from demo/db/music.tsv, offers ./bgm/NAME.mp3): it plays, but the music room never offers "
     "it",
     0, "s.txt"},
};

class LintCases : public TempDirTest, public ::testing::WithParamInterface<LintCase> {};

TEST_P(LintCases, ReportTheFaultAtItsLine) {
  const LintCase& c = GetParam();
  // A small game folder: its databases (for the scrambling pair) and the files the cases name.
  writeData("data");
  std::string out;
  // The databases supply more than the pair: the gallery and music rows are compared with the
  // entries written by writeData.
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  ASSERT_TRUE(writeFile("game/back/room.jpg", "picture"));
  ASSERT_TRUE(writeFile("game/se/beep.mp3", "sound"));
  // The picture is there but the gallery has no entry lost, so the row gets its warning and not a
  // missing-file error as well.
  ASSERT_TRUE(writeFile("game/08/lost1.png", "picture"));
  // com_a has two pictures in the gallery; the third exists as a file only, which is the state its
  // row describes.
  ASSERT_TRUE(writeFile("game/08/com_a3.png", "picture"));
  // A file that plays but is not in music.tsv, which lists Menu alone.
  ASSERT_TRUE(writeFile("game/bgm/Lost.mp3", "sound"));
  // Present with a capital M, so that ./bgm/menu.mp3 is missing by case only and lint has a name
  // to suggest.
  ASSERT_TRUE(writeFile("game/bgm/Menu.mp3", "sound"));
  ASSERT_TRUE(writeFile(c.file, c.script));
  EXPECT_EQ(runTool(std::string("lint ") + c.file + " --game game", &out), c.exit) << out;
  // Each expected line is looked for anywhere in the output, in no set order, and further output
  // is accepted. A row that must rule out extra messages has to include the total, as
  // TrackInAnotherCase does.
  std::istringstream lines(c.expected);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(contains(out, line)) << line << "\n---\n" << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LintCases, ::testing::ValuesIn(kLintCases),
                         [](const ::testing::TestParamInfo<LintCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ToolTest, LintFollowsTheGamesLabelSearch) {
  ASSERT_TRUE(writeFile("labels.txt",
                        u8"@@goto,after\n"
                        u8"@@label,comma\n"
                        u8"   \n"
                        u8"@@label after\n"
                        u8"@@select,x@@after\n"));
  std::string out;
  EXPECT_EQ(runTool("lint labels.txt", &out), 1);
  EXPECT_TRUE(contains(out,
                       u8"labels.txt:1: error: the jump to after: the label search stops at "
                       u8"line 3"))
      << out;
  EXPECT_TRUE(contains(out, u8"labels.txt:2: warning: @@label with a comma")) << out;
  EXPECT_TRUE(contains(out, u8"labels.txt:3: error: a line of spaces only")) << out;
  // The label stands just before this choice, and still it is not reached: the search begins at
  // the top of the script, not at the line that jumps.
  EXPECT_TRUE(contains(out, u8"labels.txt:5: error: the choice for after")) << out;
}

TEST_F(ToolTest, LintSplitsChoicesAsTheGameDoes) {
  // "ァ" (83 40) and the full-width space (81 40) end in the byte "@" but stay whole.
  ASSERT_TRUE(writeFile("choice.txt",
                        u8"@@select,ァイ@@kana,全　角@@space\n"
                        u8"@@label kana\n"
                        u8"@@label space\n"));
  std::string out;
  // Splitting at each 0x40 byte would cut ァイ after its first byte and take the wrong piece as the
  // label. Status 0 without warnings shows that both labels were read whole and found.
  EXPECT_EQ(runTool("lint choice.txt", &out), 0) << out;
  EXPECT_TRUE(contains(out, "choice.txt: 0 errors, 0 warnings")) << out;
}

TEST_F(ToolTest, LintReadsAScrambledScriptWithTheGamesPair) {
  writeData("data");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  ASSERT_TRUE(writeFile("s.txt", u8"@@message,a\n@@oops\n"));
  // The script is scrambled with the pair of the game folder, and lint is later given that folder
  // and no pair, so it has to fetch the same one itself.
  ASSERT_EQ(runTool("scramble --vector game/vector s.txt game/s.rvk5", &out), 0) << out;
  EXPECT_EQ(runTool("lint game/s.rvk5 --game game", &out), 1);
  // The line number is that of the source, since scrambling keeps the lines in place.
  EXPECT_TRUE(contains(out, u8"game/s.rvk5:2: error: unknown command @@oops")) << out;
  ASSERT_TRUE(writeFile("ok.txt", u8"@@label top\n@@message,a\n@@goto,top\n"));
  // A plain .txt script without file names to look up can be linted with no game folder.
  EXPECT_EQ(runTool("lint ok.txt", &out), 0) << out;
}

TEST_F(ToolTest, LintFindsFilesInsideTheArchiveOfTheirFolder) {
  writeData("data");
  std::string out;
  ASSERT_EQ(runTool("mkdb --data data --out game", &out), 0) << out;
  fs::create_directories("staged");
  writeFile("staged/face.png", "picture");
  // The archive carries the name of the folder it replaces: ./06/face.png is looked up as face.png
  // in 06.rvk5. There is no folder game/06 here, so a hit can come from the archive only.
  ASSERT_EQ(runTool("pack staged game/06.rvk5 --description game/Description", &out), 0) << out;
  ASSERT_TRUE(writeFile("s.txt",
                        u8"@@comWindow,./06/face.png\n@@comWindow,./06/gone.png\n"
                        u8"@@comWindow,off\n"));
  EXPECT_EQ(runTool("lint s.txt --game game", &out), 1);
  // The first picture is in the archive, the second is not, and off on the third line is a word of
  // the command and not a file.
  EXPECT_FALSE(contains(out, "s.txt:1:")) << out;
  EXPECT_TRUE(contains(out, "s.txt:2: error: field 1 (face) names ./06/gone.png")) << out;
  EXPECT_FALSE(contains(out, "s.txt:3:")) << out;
}

// The game reads 30000 lines: a label behind them is never loaded, so no jump reaches it.
TEST_F(ToolTest, LintFindsALabelPastTheLinesTheGameReads) {
  std::string script = "@@goto,far\n";
  for (int i = 1; i < 30000; ++i) script += "@@message,a$emp$emp\n";
  script += "@@label far\n@@message,b$emp$emp\n";
  ASSERT_TRUE(writeFile("far.txt", script));
  std::string out;
  EXPECT_EQ(runTool("lint far.txt", &out), 1);
  EXPECT_TRUE(contains(out,
                       "far.txt:1: error: the jump to far: the label is line 30001, past the "
                       "30000 lines the game reads, so the jump never reaches it"))
      << out.substr(0, 2000);
}

// An archive is written beside its name and renamed over it: a FIFO (or a device) named as the
// output is refused, not replaced.
TEST_F(ToolTest, PackRefusesAnOutputThatIsNotAFile) {
  ASSERT_TRUE(writeFile("dir/a.png", "a"));
  // A named pipe exists but is no regular file, and unlike a device it can be made without special
  // rights.
  ASSERT_EQ(mkfifo("out.rvk5", 0600), 0);
  std::string out;
  EXPECT_EQ(runTool("pack dir out.rvk5 --key k", &out), 1);
  EXPECT_TRUE(contains(out, "it exists and is not a regular file")) << out;
  // The pipe must still be there afterwards: an archive renamed over it would have turned the name
  // into a regular file.
  EXPECT_TRUE(fs::is_fifo("out.rvk5"));
}

TEST_F(ToolTest, LintRefusesMoreLinesThanTheGameKeeps) {
  std::string script;
  // One line over the limit; here the count itself is the error, reported for the file without a
  // line number.
  for (int i = 0; i < 30001; ++i) script += "@@sestop\n";
  ASSERT_TRUE(writeFile("many.txt", script));
  std::string out;
  EXPECT_EQ(runTool("lint many.txt", &out), 1);
  EXPECT_TRUE(contains(out, "many.txt: error: 30001 lines; the game keeps at most 30000")) << out;
}

// Needs the built game folder, because each file a demo script names is looked up there. The total
// is checked too, since warnings alone leave the status at 0.
TEST_F(ToolTest, LintFindsEveryDemoScriptClean) {
  ASSERT_TRUE(buildDemoDatabases());
  for (const auto& e : fs::directory_iterator(demoDir() + "/scripts")) {
    std::string out;
    EXPECT_EQ(
        runTool("lint '" + e.path().string() + "' --game '" + LANTERNFALL_GAME_DIR + "'", &out), 0)
        << out;
    EXPECT_TRUE(contains(out, ": 0 errors, 0 warnings")) << out;
  }
}

}  // namespace
