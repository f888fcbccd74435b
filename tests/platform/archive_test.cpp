// Keyed archives and the file functions: write, list and read back, a wrong key, damaged files,
// and a folder's file served from its archive only when it is not loose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "tests/support/media_test.h"

namespace fs = std::filesystem;
using media_test::WorkDir;

namespace {

// Packs folders into keyed archives, then checks that listing and reading return what went in and
// that a wrong key, damage or a missing file gives an error result. Fixtures write their files
// with relative paths before a test body runs; the damage cases change a finished archive between
// writing and reading. The serving tests delete the packed folder, so a successful read has to
// come from the archive, and they share archive settings that live outside the fixture and are
// reset in TearDown. The last tests cover the loose file functions, whose paths and names are
// Shift-JIS while std::filesystem is given UTF-8.
std::string asString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Because 131 is odd, the low byte runs through all 256 values before it repeats: 7, 138, 13 and
// so on. 5000 bytes therefore include zeros and high bytes, which a reader that treats contents as
// text would cut or change.
std::string binaryBlob(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  return s;
}

// A folder of three files: binary, nested, and a Japanese (UTF-8) name.
void makeFolder(const std::string& folder) {
  writeFile(folder + "/a.png", binaryBlob(5000));
  writeFile(folder + "/sub/b.txt", "nested");
  writeFile(folder + u8"/ソ表.txt", "kana");
  writeFile(folder + "/empty.bin", "");
}

// Starts every test from a freshly written pack.rvk5 made with the key "key". The ASSERT in SetUp
// is fatal, so a failed write skips the test body instead of causing misleading failures there.
class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFolder("src");
    std::string error;
    ASSERT_EQ(archiveWrite("src", "pack.rvk5", "key", error), 0) << error;
  }
  // As a member it is constructed before SetUp writes the first file and destroyed after TearDown.
  WorkDir dir;
};

// Entries are checked by index, so the order is part of the contract: byte order of the UTF-8
// path, where "sub/b.txt" sorts before the Japanese name because that starts with a byte above
// 0x7F. Names are relative to the packed folder and use forward slashes.
TEST_F(Archive, ListsEveryFileWithItsSize) {
  std::vector<ArchiveEntry> entries;
  std::string error;
  ASSERT_EQ(archiveList("pack.rvk5", "key", entries, error), 0) << error;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.png");
  EXPECT_EQ(entries[0].size, 5000u);
  EXPECT_EQ(entries[1].name, "empty.bin");
  EXPECT_EQ(entries[1].size, 0u);
  EXPECT_EQ(entries[2].name, "sub/b.txt");
  EXPECT_EQ(entries[3].name, u8"ソ表.txt");
}

// Names passed to archiveRead are the UTF-8 names that the listing gives. The empty file must
// return 0 with no bytes, which keeps it distinct from a missing entry's -1.
TEST_F(Archive, ReadsEachFileBack) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"a.png", binaryBlob(5000)},
                                                                  {"sub/b.txt", "nested"},
                                                                  {u8"ソ表.txt", "kana"},
                                                                  {"empty.bin", ""}};
  for (const auto& [name, content] : cases) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(archiveRead("pack.rvk5", "key", name, bytes), 0) << name;
    EXPECT_EQ(asString(bytes), content) << name;
  }
  std::vector<uint8_t> bytes;
  EXPECT_EQ(archiveRead("pack.rvk5", "key", "missing.png", bytes), -1);
  // "sub" is just the leading part of an entry's name. Folders are not entries, so a lookup that
  // matched prefixes would fail here.
  EXPECT_EQ(archiveRead("pack.rvk5", "key", "sub", bytes), -1);
}

// Looks for one file's contents and one file's name in the raw bytes, so both the contents and the
// table have to be scrambled.
TEST_F(Archive, ContentsAreScrambled) {
  const std::string raw = readFile("pack.rvk5");
  EXPECT_EQ(raw.find("nested"), std::string::npos);
  EXPECT_EQ(raw.find("a.png"), std::string::npos);
}

TEST_F(Archive, WrongKeyIsRefused) {
  // Near misses of "key": another last letter, a trailing space and another case. The key has to
  // match exactly, without trimming or case folding.
  for (const std::string key : {"", "kex", "key ", "KEY"}) {
    std::vector<ArchiveEntry> entries;
    std::string error;
    EXPECT_EQ(archiveList("pack.rvk5", key, entries, error), -1) << key;
    // Both a wrong key and damage return -1, so the message is what tells the user which one it
    // was.
    EXPECT_NE(error.find("wrong key"), std::string::npos) << error;
    EXPECT_TRUE(entries.empty());
    std::vector<uint8_t> bytes;
    EXPECT_EQ(archiveRead("pack.rvk5", key, "sub/b.txt", bytes), -1) << key;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST_F(Archive, EmptyKeyAndEmptyFolderWork) {
  fs::create_directories("none");
  std::string error;
  ASSERT_EQ(archiveWrite("none", "none.rvk5", "", error), 0) << error;
  std::vector<ArchiveEntry> entries;
  ASSERT_EQ(archiveList("none.rvk5", "", entries, error), 0) << error;
  // A folder without files is a valid input: the archive is written, and listing it succeeds with
  // zero entries rather than reporting an error.
  EXPECT_TRUE(entries.empty());
}

TEST_F(Archive, WriteFailsCleanly) {
  std::string error;
  EXPECT_EQ(archiveWrite("no-such-folder", "x.rvk5", "key", error), -1);
  EXPECT_FALSE(error.empty());
  // The missing source must be noticed before an output file is left behind.
  EXPECT_FALSE(fs::exists("x.rvk5"));
  // Cleared so that the next check proves the second call set its own message.
  error.clear();
  EXPECT_EQ(archiveWrite("src", "no-such-folder/x.rvk5", "key", error), -1);
  EXPECT_FALSE(error.empty());
}

// A damaged archive: every listing and read fails (or, for damage confined to one file's
// contents, only that file fails); nothing reads outside the file.
struct Damage {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. It edits
  // the archive's bytes in memory; the test writes them back to disk.
  void (*apply)(std::string& bytes);
  bool listStillWorks;  // the table is intact
};

// XOR with a nonzero value guarantees that the byte really changes, whatever the archive holds
// there.
void flip(std::string& b, size_t at) { b[at] = static_cast<char>(b[at] ^ 0x5A); }
// Stores the value lowest byte first, so 5 becomes 05 00 00 00. The cases use it to overwrite the
// entry count at offset 24 and the table size at offset 28.
void setU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The folder holds four files, so counts of 5 and 3 are each off by one. The contents total 5010
// bytes, so cutting 3000 ends inside them, and the listing must notice that too. The size
// 0xFFFFFFF0 is near the 32-bit limit: adding 16 in 32 bits wraps to 0, which would pass a
// careless bounds check. A table as long as the whole file cannot fit after the header.
const Damage kDamages[] = {
    {"empty file", [](std::string& b) { b.clear(); }, false},
    {"cut inside the header", [](std::string& b) { b.resize(20); }, false},
    {"cut inside the table", [](std::string& b) { b.resize(40); }, false},
    {"cut inside the contents", [](std::string& b) { b.resize(b.size() - 3000); }, false},
    {"bad magic", [](std::string& b) { flip(b, 0); }, false},
    {"table byte changed", [](std::string& b) { flip(b, 36); }, false},
    {"huge table size", [](std::string& b) { setU32(b, 28, 0xFFFFFFF0u); }, false},
    {"table size past the end",
     [](std::string& b) { setU32(b, 28, static_cast<uint32_t>(b.size())); }, false},
    {"huge entry count", [](std::string& b) { setU32(b, 24, 0x7FFFFFFFu); }, false},
    {"entry count one more", [](std::string& b) { setU32(b, 24, 5); }, false},
    {"entry count one less", [](std::string& b) { setU32(b, 24, 3); }, false},
    {"content byte changed", [](std::string& b) { flip(b, b.size() - 1); }, true},
};

class DamagedArchive : public ::testing::TestWithParam<Damage> {};

// Writes a good archive, damages a copy in memory and puts it back under the same name. The
// fixture has no SetUp, so each case builds its own archive here.
TEST_P(DamagedArchive, FailsWithoutReadingOutOfBounds) {
  WorkDir dir;
  makeFolder("src");
  std::string error;
  ASSERT_EQ(archiveWrite("src", "pack.rvk5", "key", error), 0) << error;
  std::string bytes = readFile("pack.rvk5");
  GetParam().apply(bytes);
  writeFile("pack.rvk5", bytes);

  std::vector<ArchiveEntry> entries;
  const int listed = archiveList("pack.rvk5", "key", entries, error);
  EXPECT_EQ(listed, GetParam().listStillWorks ? 0 : -1);
  if (listed != 0) {
    EXPECT_FALSE(error.empty());
  }
  // Counts failures instead of naming the file that must fail: a changed content byte spoils one
  // file, while a broken table can spoil them all. A failed read must also hand back no partial
  // contents.
  int failedReads = 0;
  for (const char* name : {"a.png", "empty.bin", "sub/b.txt", u8"ソ表.txt"}) {
    std::vector<uint8_t> content;
    if (archiveRead("pack.rvk5", "key", name, content) != 0) {
      ++failedReads;
      EXPECT_TRUE(content.empty());
    }
  }
  EXPECT_GE(failedReads, 1);
}

// gtest builds test names from these, and they must be unique and free of spaces, so "bad magic"
// becomes "bad_magic". The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedArchive, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

TEST(ArchiveFile, NotAnArchiveOrMissing) {
  WorkDir dir;
  // Long enough that the refusal has to come from what the header bytes say, not from the file
  // being too short.
  writeFile("plain.rvk5", "just some text that is long enough to hold a header, truly");
  std::vector<ArchiveEntry> entries;
  std::string error;
  EXPECT_EQ(archiveList("plain.rvk5", "key", entries, error), -1);
  EXPECT_EQ(archiveList("missing.rvk5", "key", entries, error), -1);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(archiveRead("missing.rvk5", "key", "a", bytes), -1);
}

// --- A folder served from its archive ---

class ArchiveServing : public ::testing::Test {
 protected:
  // The archive's base name stands for the folder in a requested path: "./06/x.png" is looked up
  // as "x.png" in 06.rvk5. The three settings must all be in place before a read can reach the
  // archive.
  void SetUp() override {
    writeFile("pack06/x.png", "ARCHIVED");
    writeFile(u8"pack06/ソ表.png", "ARCHIVED KANA");
    writeFile("pack06/deep/y.png", "DEEP");
    std::string error;
    ASSERT_EQ(archiveWrite("pack06", "06.rvk5", "secret", error), 0) << error;
    fs::remove_all("pack06");
    archEnable(1);
    archSetExtension("rvk5");
    archSetKey("secret");
  }
  void TearDown() override {
    // These settings are not part of the fixture object, so without the reset they would carry
    // over into tests that run later in the same process.
    archEnable(0);
    archSetExtension("");
    archSetKey("");
  }
  // Turns a failed read into a marker text, so one string comparison covers both found and missing
  // files.
  static std::string read(const char* path) {
    std::vector<uint8_t> bytes;
    if (fileReadAll(path, bytes) != 0) return "<missing>";
    return asString(bytes);
  }
  WorkDir dir;
};

TEST_F(ArchiveServing, ServesAFileThatIsNotLoose) {
  // Paths are Shift-JIS literals, and the cases cover a leading "./", none at all, backslashes and
  // a nested folder. "./07/x.png" has no matching archive, and "x.png" has no folder part to name
  // one.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"./06/x.png", "ARCHIVED"},   {"06/x.png", "ARCHIVED"},
      {".\\06\\x.png", "ARCHIVED"}, {"./06/ソ表.png", "ARCHIVED KANA"},
      {"./06/deep/y.png", "DEEP"},  {"./06/none.png", "<missing>"},
      {"./07/x.png", "<missing>"},  {"./06.rvk5", nullptr},  // the archive itself is a loose file
      {"x.png", "<missing>"},
  };
  for (const auto& c : cases) {
    if (!c.expected) {
      EXPECT_NE(read(c.path), "<missing>") << c.path;
      continue;
    }
    EXPECT_EQ(read(c.path), c.expected) << c.path;
    // fileExists has to agree with fileReadAll for archived files too, since a caller may test for
    // a file before reading it.
    EXPECT_EQ(fileExists(c.path), std::string(c.expected) == "<missing>" ? 0 : 1) << c.path;
  }
}

TEST_F(ArchiveServing, LooseFileWins) {
  writeFile("06/x.png", "LOOSE");
  EXPECT_EQ(read("./06/x.png"), "LOOSE");
  EXPECT_EQ(read("./06/ソ表.png"), "ARCHIVED KANA");  // the rest still comes from the archive
  // The folder 06 remains, now empty. The choice between loose and archived is made per file at
  // each call, so the archived copy shows again at once.
  fs::remove("06/x.png");
  EXPECT_EQ(read("./06/x.png"), "ARCHIVED");
}

// Breaks one setting at a time while the other two stay correct, then restores it, so each failure
// has a single cause. The last read shows that earlier failures are not remembered.
TEST_F(ArchiveServing, NeedsArchivesOnTheExtensionAndTheKey) {
  archEnable(0);
  EXPECT_EQ(read("./06/x.png"), "<missing>");
  EXPECT_EQ(fileExists("./06/x.png"), 0);
  archEnable(1);
  archSetExtension("dat");
  EXPECT_EQ(read("./06/x.png"), "<missing>");
  archSetExtension("rvk5");
  archSetKey("wrong");
  EXPECT_EQ(read("./06/x.png"), "<missing>");
  EXPECT_EQ(fileExists("./06/x.png"), 0);
  archSetKey("secret");
  EXPECT_EQ(read("./06/x.png"), "ARCHIVED");
}

// The same two characters are 4 bytes in Shift-JIS and 6 in UTF-8. The key is compared as bytes,
// so an archive written with the first form does not open with the second.
TEST_F(ArchiveServing, KeyIsTheShiftJisText) {
  writeFile("pack08/z.png", "Z");
  std::string error;
  ASSERT_EQ(archiveWrite("pack08", "08.rvk5", "鍵①", error), 0) << error;
  archSetKey("鍵①");
  EXPECT_EQ(read("./08/z.png"), "Z");
  archSetKey(u8"鍵①");
  EXPECT_EQ(read("./08/z.png"), "<missing>");
}

// --- Loose file functions ---

TEST(Files, ListDirGivesShiftJisNamesOfRegularFiles) {
  // Files are created out of order and beside a subfolder, so the checks below prove both the
  // sorting and the filtering. The Japanese name is created in UTF-8 and must come back in
  // Shift-JIS.
  WorkDir dir;
  writeFile("shots/SS_02.png", "2");
  writeFile("shots/SS_01.png", "1");
  writeFile(u8"shots/ソ表.png", "k");
  fs::create_directories("shots/folder");
  const std::vector<std::string> names = fileListDir("./shots");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "SS_01.png");
  EXPECT_EQ(names[1], "SS_02.png");
  EXPECT_EQ(names[2], "ソ表.png");
  EXPECT_TRUE(fileListDir("./missing").empty());
  EXPECT_TRUE(fileListDir(nullptr).empty());
}

TEST(Files, CopyReplacesDeleteRemovesMakeDirNests) {
  WorkDir dir;
  writeFile("save/kari.png", "NEW");
  writeFile("save/save3.png", "OLD");
  EXPECT_EQ(fileCopy("./save/kari.png", "./save/save3.png"), 0);
  EXPECT_EQ(readFile("save/save3.png"), "NEW");
  // A missing source must not leave an empty destination behind, and the copy below must not
  // create a missing destination folder.
  EXPECT_EQ(fileCopy("./save/none.png", "./save/save4.png"), -1);
  EXPECT_FALSE(fs::exists("save/save4.png"));
  EXPECT_EQ(fileCopy("./save/kari.png", "./nofolder/x.png"), -1);

  EXPECT_EQ(fileDelete("./save/save3.png"), 0);
  EXPECT_FALSE(fs::exists("save/save3.png"));
  EXPECT_EQ(fileDelete("./save/save3.png"), -1);

  EXPECT_EQ(fileMakeDir("./a/b/ソ"), 0);
  EXPECT_TRUE(fs::is_directory(u8"a/b/ソ"));
  // A folder that already exists counts as success, so callers need not check first; a regular
  // file in its place does not.
  EXPECT_EQ(fileMakeDir("./a/b/ソ"), 0);
  EXPECT_EQ(fileMakeDir("./save/kari.png"), -1);  // a file stands there
}

TEST(Files, AppendTextWritesBytesAsTheyAre) {
  WorkDir dir;
  EXPECT_EQ(fileAppendText("errors.txt", "一行目\n"), 0);
  // The second byte of ソ is 0x5C, the backslash code. Text is appended without conversion or
  // escaping, and the first call creates the file.
  EXPECT_EQ(fileAppendText("errors.txt", "@@bg,ソ\n"), 0);
  EXPECT_EQ(readFile("errors.txt"), std::string("一行目\n") + "@@bg,ソ\n");
  EXPECT_EQ(fileAppendText("./missing/errors.txt", "x"), -1);
}

TEST(Files, PathsConvertToUtf8) {
  EXPECT_EQ(filePathToNative("./se/ねちょ.mp3"), u8"./se/ねちょ.mp3");
  EXPECT_EQ(filePathToNative("./06/ソ表.png"), u8"./06/ソ表.png");  // 0x5C second bytes stay
  // A real backslash becomes a slash, but 0x5C as the second byte of a character must survive. The
  // conversion therefore has to step by character, not by byte.
  EXPECT_EQ(filePathToNative(".\\06\\x.png"), "./06/x.png");
  EXPECT_EQ(filePathToNative(nullptr), "");
}

TEST(Files, CurrentDirectoryIsShiftJis) {
  WorkDir dir;
  fs::create_directories(u8"ゲーム");
  fs::current_path(u8"ゲーム");
  const std::string cwd = fileCurrentDirectory();
  // The expected value comes from the filesystem's own UTF-8 path, so the test holds wherever the
  // work folder lies.
  EXPECT_EQ(cwd, utf8ToSjis(fs::current_path().string()));
  EXPECT_NE(cwd.find("ゲーム"), std::string::npos);
}

TEST(Files, ExistsAndReadLoose) {
  WorkDir dir;
  writeFile("script/usa.rvk5", "abc");
  EXPECT_EQ(fileExists("./script/usa.rvk5"), 1);
  EXPECT_EQ(fileExists("./script"), 0);
  EXPECT_EQ(fileExists("./script/none"), 0);
  EXPECT_EQ(fileExists(""), 0);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(fileReadAll("./script/usa.rvk5", bytes), 0);
  EXPECT_EQ(asString(bytes), "abc");
  EXPECT_EQ(fileReadAll("./script", bytes), -1);
  EXPECT_EQ(platformReadFile("./none", bytes), -1);
  // The buffer was filled with "abc" by the earlier read, so a failed read has to clear it rather
  // than leave old contents.
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
