// The script loader: unscrambling, text-mode line ends, blank lines, the unterminated last line,
// the line and size limits, read progress and the failure paths.
#include "script/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/scene.h"
#include "db/database.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "tests/support/game_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int kElem = 100;  // added back at odd positions
constexpr int kKey = 200;   // subtracted back at even positions

// Scrambles plain text line by line as the game's files are stored: at even positions plain +
// key, at odd positions plain - elem (mod 256); LF stays plain and restarts the count.
std::string scramble(const std::string& plain, int elem = kElem, int key = kKey) {
  std::string out;
  size_t p = 0;
  for (unsigned char c : plain) {
    if (c == '\n') {
      out += '\n';
      p = 0;
      continue;
    }
    char b = static_cast<char>(p % 2 == 0 ? c + key : c - elem);
    // The stored format cannot hold these: text mode would read them as line ends or the end.
    if (b == '\n' || b == '\r' || b == 0x1A)
      ADD_FAILURE() << "fixture text scrambles to a control byte";
    out += b;
    ++p;
  }
  return out;
}

// A temporary working folder with the two database files the loader reads.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    gameReset();
    folder_ = std::make_unique<TempDir>("lanternfall-loader", true);
    dir_ = folder_->path();
    fs::create_directories(dir_ / "script");
    makeVector(true);
    makeDescription();
  }
  void TearDown() override { folder_.reset(); }

  static void run(DbConnection* db, const char* sql) { ASSERT_EQ(dbExec(db, sql), kDbOk) << sql; }

  void makeVector(bool withRow) {
    fs::remove(kVectorFile);
    ASSERT_TRUE(writeFile(kVectorFile, ""));  // the game opens only files that exist
    DbConnection* db = dbOpen(kVectorFile);
    ASSERT_NE(db, nullptr);
    run(db, "CREATE TABLE m_pass (elem INTEGER, key INTEGER, arcive TEXT)");
    // Only the low 8 bits count: 356 reads as 100, 456 as 200.
    if (withRow) run(db, "INSERT INTO m_pass VALUES (356, 456, 'k')");
    dbClose(db);
  }

  void makeDescription() {
    ASSERT_TRUE(writeFile(kDescriptionFile, ""));
    DbConnection* db = dbOpen(kDescriptionFile);
    ASSERT_NE(db, nullptr);
    run(db, "CREATE TABLE t_scenario (scriptName TEXT, currentLine INTEGER)");
    run(db, "INSERT INTO t_scenario VALUES ('./script/t.rvk5', 12)");
    dbClose(db);
  }

  static void writeRaw(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(writeFile(path, bytes)) << path;
  }

  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (int i = 0; i < scriptState().cursor.lineCount; ++i) out.push_back(scriptLineText(i));
    return out;
  }

  std::unique_ptr<TempDir> folder_;
  fs::path dir_;
};

using Strings = std::vector<std::string>;

struct FileCase {
  const char* label;
  std::string bytes;   // the file as stored
  Strings expected;    // counted lines
  std::string behind;  // line kept behind lineCount
};

std::string raw(int b) { return std::string(1, static_cast<char>(b)); }

TEST_F(Loader, ReadsLinesAsTheGameStoresThem) {
  const FileCase cases[] = {
      {"even and odd positions wrap around",
       scramble("@@name,ab\n@@message,xyz\n"),
       {"@@name,ab", "@@message,xyz"},
       ""},
      {"Shift-JIS text", scramble("@@message,あいう$えお\n"), {"@@message,あいう$えお"}, ""},
      {"blank lines take no slot", scramble("\n\na\n\n\nb\n\n"), {"a", "b"}, ""},
      {"CR LF reads as LF", scramble("ab") + "\r\n" + scramble("cd") + "\r\n", {"ab", "cd"}, ""},
      {"a lone CR is data",
       scramble("a") + "\r" + scramble("b") + "\n",
       {"a" + raw('\r' + kElem) + "b"},
       ""},
      {"0x1A ends the file", scramble("ab\n") + raw(0x1A) + scramble("cd\n"), {"ab"}, ""},
      {"byte unscrambling to LF at an even position splits",
       scramble("ab") + raw('\n' + kKey) + scramble("cd\n"),
       {"ab", "cd"},
       ""},
      {"byte unscrambling to LF at an odd position splits",
       scramble("a") + raw('\n' - kElem) + scramble("cd\n"),
       {"a", "cd"},
       ""},
      {"unterminated last line stays behind the count", scramble("ab\ncd"), {"ab"}, "cd"},
      {"empty file", "", {}, ""},
  };
  for (const FileCase& c : cases) {
    writeRaw("script/t.rvk5", c.bytes);
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0) << c.label;
    EXPECT_EQ(lines(), c.expected) << c.label;
    EXPECT_EQ(std::string(scriptLineText(scriptState().cursor.lineCount)), c.behind) << c.label;
  }
}

TEST_F(Loader, EachLineKnowsItsLineInTheFile) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<int> fileLines;  // of every stored line, the unterminated last one included
  };
  const Case cases[] = {
      {"blank lines count in the file", scramble("\n\na\n\nb\n"), {3, 5}},
      {"CR LF is one line end", scramble("a") + "\r\n\r\n" + scramble("b") + "\r\n", {1, 3}},
      {"a byte unscrambling to LF splits a line of the file",
       scramble("x\nab") + raw('\n' + kKey) + scramble("cd\n"),
       {1, 2, 2}},
      {"the unterminated last line", scramble("a\n\nb"), {1, 3}},
  };
  for (const Case& c : cases) {
    writeRaw("script/t.rvk5", c.bytes);
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0) << c.label;
    std::vector<int> got;
    for (int i = 0; i < scriptLinesToRun(scriptState().cursor); ++i)
      got.push_back(scriptFileLine(i));
    EXPECT_EQ(got, c.fileLines) << c.label;
    EXPECT_EQ(scriptFileLine(static_cast<int>(c.fileLines.size())), 0) << c.label;
  }
}

TEST_F(Loader, SetsCursorAndReadProgress) {
  writeRaw("script/t.rvk5", scramble("a\nb\n"));
  goToLine(77);
  StdoutCapture out;
  ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
  EXPECT_EQ(scriptState().cursor.lineCount, 2);
  EXPECT_EQ(scriptState().cursor.lineIndex, 0);
  EXPECT_STREQ(scriptState().cursor.path, "./script/t.rvk5");
  EXPECT_STREQ(scriptState().cursor.name, "t.rvk5");
  EXPECT_EQ(scriptState().ReadProgress, 12);
  EXPECT_EQ(out.text(), u8"読み込んだ既読行数は12、\nt.rvk5の既読行数は12だね\n");
}

TEST_F(Loader, ReloadFromTheCursorPathGivesTheSameLines) {
  writeRaw("script/t.rvk5", scramble("a\nb\n"));
  ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
  ASSERT_EQ(loadScript(scriptState().cursor.path), 0);
  EXPECT_EQ(lines(), (Strings{"a", "b"}));
  EXPECT_STREQ(scriptState().cursor.path, "./script/t.rvk5");
  EXPECT_EQ(scriptState().ReadProgress, 12);
}

TEST_F(Loader, ScriptWithoutProgressRowCountsAsUnread) {
  writeRaw("script/other.rvk5", scramble("a\n"));
  StdoutCapture out;
  ASSERT_EQ(loadScript("./script/other.rvk5"), 0);
  EXPECT_EQ(scriptState().ReadProgress, 0);
  EXPECT_EQ(out.text(), u8"読み込んだ既読行数は0、\nother.rvk5の既読行数は0だね\n");
}

TEST_F(Loader, DescriptionThatCannotOpenLeavesProgressZero) {
  writeRaw("script/t.rvk5", scramble("a\n"));
  fs::remove(kDescriptionFile);
  fs::create_directory(kDescriptionFile);  // a folder: the open fails
  StdoutCapture out;
  ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
  EXPECT_EQ(scriptState().ReadProgress, 0);
  std::string text = out.text();
  EXPECT_EQ(text.rfind("error\n\n", 0), 0u) << text;
  EXPECT_NE(text.find(u8"?シナリオt.rvk5の既読行数が取得できないね......\n"), std::string::npos)
      << text;
  EXPECT_EQ(lines(), (Strings{"a"}));
}

// Without the two unscrambling values every line would read as nonsense: each way "vector"
// can fail to give them is a failed load that names it, back at the title with no script.
TEST_F(Loader, KeysThatCannotBeReadFailTheLoadNamingVector) {
  struct Case {
    const char* label;
    std::function<void()> damage;
  } cases[] = {
      {"no key row", [this] { makeVector(false); }},
      {"no file", [] { fs::remove(kVectorFile); }},
      {"an empty file", [] { ASSERT_TRUE(writeFile(kVectorFile, "")); }},
      {"no m_pass table",
       [] {
         ASSERT_TRUE(writeFile(kVectorFile, ""));
         DbConnection* db = dbOpen(kVectorFile);
         ASSERT_EQ(dbExec(db, "CREATE TABLE other (a INTEGER)"), kDbOk);
         dbClose(db);
       }},
      {"random bytes", [] { ASSERT_TRUE(writeFile(kVectorFile, std::string(4096, '\x5a'))); }},
      {"a folder",
       [] {
         fs::remove(kVectorFile);
         fs::create_directory(kVectorFile);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeVector(true);
    writeRaw("script/t.rvk5", scramble("a\nb\n"));
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
    c.damage();
    changeScene(Scene::Script);
    StdoutCapture out;
    StderrCapture err;
    EXPECT_EQ(loadScript("./script/t.rvk5"), -1);
    EXPECT_NE(out.text().find(u8"\"vector\"からスクリプトの鍵が読めないから、スクリプト./script/"
                              u8"t.rvk5は読み込めないよ\n"),
              std::string::npos)
        << out.text();
    EXPECT_NE(err.text().find("\"vector\""), std::string::npos) << err.text();
    EXPECT_EQ(currentScene(), Scene::Title);
    EXPECT_EQ(scriptState().cursor.lineCount, 0);
    EXPECT_STREQ(scriptLineText(0), "");
    fs::remove_all(kVectorFile);
  }
}

// The locked file: another program holds "vector" in an exclusive transaction.
TEST_F(Loader, ALockedVectorFailsTheLoad) {
  writeRaw("script/t.rvk5", scramble("a\n"));
  DbConnection* holder = dbOpen(kVectorFile);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(dbExec(holder, "BEGIN EXCLUSIVE"), kDbOk);
  StdoutCapture out;
  EXPECT_EQ(loadScript("./script/t.rvk5"), -1);
  EXPECT_NE(out.text().find(u8"スクリプトの鍵が読めない"), std::string::npos) << out.text();
  dbExec(holder, "ROLLBACK");
  dbClose(holder);
}

// What is not a script file fails to load with the load's line and the reason on standard
// error, instead of freezing the game (a device or a FIFO that never ends) or loading as an
// empty script (a folder).
TEST_F(Loader, WhatIsNoRegularFileOrCannotBeReadFailsToLoad) {
  ASSERT_EQ(mkfifo("script/fifo.rvk5", 0600), 0);
  fs::create_directory("script/folder.rvk5");
  struct Case {
    const char* path;
    const char* reason;  // on standard error
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {"./script/fifo.rvk5", "not a regular file"},
      {"./script/folder.rvk5", "not a regular file"},
      // A regular file whose read fails part way (the first page of the process is not mapped).
      {"/proc/self/mem", "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    writeRaw("script/t.rvk5", scramble("a\nb\n"));
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
    changeScene(Scene::Script);
    StdoutCapture out;
    StderrCapture err;
    EXPECT_EQ(loadScript(c.path), -1);
    EXPECT_EQ(out.text(), std::string(u8"あれ？スクリプト") + c.path + u8"を読み込めなかったよ\n");
    EXPECT_NE(err.text().find(c.reason), std::string::npos) << err.text();
    EXPECT_EQ(currentScene(), Scene::Title);
    EXPECT_EQ(scriptState().cursor.lineCount, 0);
    EXPECT_STREQ(scriptLineText(0), "");
  }
}

// A file far larger than any script (a sparse one, with no line end) is read up to the size of
// 30000 lines of 1999 bytes and no further.
TEST_F(Loader, AFileThatNeverEndsIsReadUpToTheSizeOfTheLongestScript) {
  writeRaw("script/t.rvk5", scramble("@@name,a\n"));
  fs::resize_file("script/t.rvk5", 200ull << 20);
  StdoutCapture out;
  ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
  EXPECT_EQ(scriptState().cursor.lineCount, 1);
  EXPECT_STREQ(scriptLineText(0), "@@name,a");
  EXPECT_NE(
      out.text().find(u8"スクリプトが60030000バイトを超えていたから、そこから先は読まなかったよ\n"),
      std::string::npos)
      << out.text().substr(0, 400);
}

TEST_F(Loader, MissingFileReturnsToTitleWithClearedCursor) {
  writeRaw("script/t.rvk5", scramble("a\nb\n"));
  ASSERT_EQ(loadScript("./script/t.rvk5"), 0);
  changeScene(Scene::Script);
  StdoutCapture out;
  StderrCapture err;
  EXPECT_EQ(loadScript("./script/none.rvk5"), -1);
  EXPECT_EQ(out.text(), u8"あれ？スクリプト./script/none.rvk5を読み込めなかったよ\n");
  EXPECT_EQ(err.text(),
            "lanternfall: script \"./script/none.rvk5\" not loaded: No such file or directory\n");
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_EQ(scriptState().cursor.lineCount, 0);
  EXPECT_STREQ(scriptState().cursor.path, "");
  EXPECT_STREQ(scriptLineText(0), "");
  EXPECT_EQ(scriptState().ReadProgress, 0) << "the progress of the script loaded before stayed";
}

struct LongLineCase {
  const char* label;
  std::string longLine;
  size_t keptBytes;
  bool warned;
};

TEST_F(Loader, OverlongLineIsCutOnCharacterBoundary) {
  std::string kanji;
  for (int i = 0; i < 1000; ++i) kanji += "あ";  // 2000 bytes
  const LongLineCase cases[] = {
      {"a cut at 1999 would split a character", kanji + "yy", 1998, true},
      {"the cut falls between characters", "x" + kanji, 1999, true},
      {"single-byte text", std::string(5000, 'z'), 1999, true},
      {"exactly the limit is kept whole", std::string(1999, 'z'), 1999, false},
  };
  for (const LongLineCase& c : cases) {
    writeRaw("script/t.rvk5", scramble("@@name,a\n" + c.longLine + "\n@@name,b\n"));
    StdoutCapture out;
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0) << c.label;
    Strings got = lines();
    ASSERT_EQ(got.size(), 3u) << c.label;
    EXPECT_EQ(got[0], "@@name,a") << c.label;
    EXPECT_EQ(got[1], c.longLine.substr(0, c.keptBytes)) << c.label;
    EXPECT_EQ(got[2], "@@name,b") << c.label;
    EXPECT_EQ(out.text().find(u8"2行目が長すぎたから") != std::string::npos, c.warned) << c.label;
  }
}

TEST_F(Loader, LoadingStopsAtThirtyThousandLines) {
  struct Case {
    const char* label;
    std::string tail;  // after 30000 lines
    bool warned;
  } cases[] = {
      {"exactly the limit, blank lines after", "\n\n", false},
      {"one line more", "extra\n", true},
      {"an unterminated line more", "extra", true},
  };
  std::string body;
  for (int i = 0; i < kScriptMaxLines; ++i) body += "L" + std::to_string(i) + "\n";
  for (const Case& c : cases) {
    writeRaw("script/t.rvk5", scramble(body + c.tail));
    StdoutCapture out;
    ASSERT_EQ(loadScript("./script/t.rvk5"), 0) << c.label;
    EXPECT_EQ(scriptState().cursor.lineCount, kScriptMaxLines) << c.label;
    EXPECT_STREQ(scriptLineText(kScriptMaxLines - 1), "L29999") << c.label;
    EXPECT_EQ(out.text().find(u8"30000行を超えていたから") != std::string::npos, c.warned)
        << c.label;
  }
}

}  // namespace
