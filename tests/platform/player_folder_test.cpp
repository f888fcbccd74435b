// The installed game: its read-only folder found beside the program, the user's data folder, and
// the player's own game folder made from it and brought up to date at each start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_kit.h"

namespace fs = std::filesystem;

namespace {

// A prefix with an installed game "demo" in share/lanternfall/demo.
class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = folder.path();
    game = prefix + "/share/lanternfall/demo";
    // These two files are what makes the folder count as an installed game: a later test takes
    // "vector" away and the lookup then finds nothing.
    writeFile(game + "/Description", "shipped description");
    writeFile(game + "/vector", "shipped vector");
  }
  // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
  TempDir folder{"lanternfall-installed"};
  std::string prefix, game;
};

struct LayoutCase {
  const char* name;
  // Starts with a slash because it is appended directly to the prefix.
  const char* executable;  // under the prefix
  const char* bindir;
  const char* gameName;
  bool found;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages; without it a
// struct is shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// InstalledLayout is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Layouts : public InstalledLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, FindTheGameOnlyBesideAProgramInItsBinFolder) {
  const LayoutCase& c = GetParam();
  // The fixture creates no program file, so the answer has to come from the path's text and the
  // game's files. With bindir "bin", prefix/bin/lanternfall leads to
  // prefix/share/lanternfall/demo, while prefix/game/lanternfall is not in a "bin" folder and
  // gives an empty string.
  const std::string found =
      sysInstalledGameFolder(prefix + c.executable, c.bindir, "share", c.gameName);
  if (c.found) {
    // Compared as paths, element by element, so a doubled separator would not count as a
    // difference.
    EXPECT_EQ(fs::path(found), fs::path(game));
  } else {
    EXPECT_EQ(found, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layouts,
    ::testing::Values(LayoutCase{"InBin", "/bin/lanternfall", "bin", "demo", true},
                      LayoutCase{"UnderAnotherName", "/bin/mystory", "bin", "demo", true},
                      LayoutCase{"InDebiansGames", "/games/lanternfall", "games", "demo", true},
                      LayoutCase{"ABuildsGameFolder", "/game/lanternfall", "bin", "demo", false},
                      LayoutCase{"AnotherGame", "/bin/lanternfall", "bin", "other", false},
                      LayoutCase{"ANameThatClimbs", "/bin/lanternfall", "bin", "..", false},
                      LayoutCase{"ANameWithAFolder", "/bin/lanternfall", "bin", "demo/x", false}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST_F(InstalledLayout, AGameWithoutBothDatabaseFilesIsNoInstalledGame) {
  fs::remove(game + "/vector");
  EXPECT_EQ(sysInstalledGameFolder(prefix + "/bin/lanternfall", "bin", "share", "demo"), "");
  // The name exists again but is not a file, so a lookup that tested only for existence would
  // wrongly accept this folder.
  fs::create_directories(game + "/vector");  // a folder of that name
  EXPECT_EQ(sysInstalledGameFolder(prefix + "/bin/lanternfall", "bin", "share", "demo"), "");
}

struct DataFolderCase {
  const char* name;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;  // nullptr: the user database's home + /.local/share
};

void PrintTo(const DataFolderCase& c, std::ostream* os) { *os << c.name; }

class DataFolders : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolders, FollowXdgDataHomeThenHome) {
  const DataFolderCase& c = GetParam();
  // Both variables are set for every case, so the result does not depend on the environment the
  // tests are run from.
  EnvSetting xdg("XDG_DATA_HOME", c.xdgDataHome);
  EnvSetting home("HOME", c.home);
  if (c.expected) {
    EXPECT_EQ(sysUserDataFolder(), c.expected);
  } else {
    // The home here comes from the user database and differs between machines, so only the shape
    // is checked: an absolute path ending in the tail. The size test comes first because the
    // subtraction in compare is unsigned and would wrap for a shorter string; it also rejects the
    // bare tail, which has no home before it.
    const std::string found = sysUserDataFolder();
    const std::string tail = "/.local/share";
    EXPECT_TRUE(found.size() > tail.size() && found[0] == '/' &&
                found.compare(found.size() - tail.size(), tail.size(), tail) == 0)
        << found;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolders,
    ::testing::Values(DataFolderCase{"XdgDataHome", "/data/of/ann", "/home/ann", "/data/of/ann"},
                      DataFolderCase{"UnsetXdgDataHome", nullptr, "/home/ann",
                                     "/home/ann/.local/share"},
                      DataFolderCase{"EmptyXdgDataHome", "", "/home/ann", "/home/ann/.local/share"},
                      DataFolderCase{"RelativeXdgDataHomeIsIgnored", "data", "/home/ann",
                                     "/home/ann/.local/share"},
                      DataFolderCase{"NoHomeInTheEnvironment", nullptr, nullptr, nullptr},
                      DataFolderCase{"RelativeHome", nullptr, "home", nullptr}),
    [](const ::testing::TestParamInfo<DataFolderCase>& i) { return std::string(i.param.name); });

// The player's folder of the installed game; the working directory is put back after each test.
class PlayerFolder : public InstalledLayout {
 protected:
  void SetUp() override {
    // Must run first: it sets prefix and game, which the paths below are built from.
    InstalledLayout::SetUp();
    // Entering the player's folder changes the working directory of the whole process, so the old
    // one is remembered for TearDown and for the steps between two starts.
    before = fs::current_path();
    writeFile(game + "/01/title.png", "picture");
    writeFile(game + "/script/usa.rvk5", "script");
    writeFile(game + "/06.rvk5", "archive");
    // Not created here, nor are its parents, so the first start has to make the whole chain.
    player = prefix + "/home/.local/share/lanternfall/demo";
  }
  // TearDown runs before the fixture's members are destroyed, so the process has left the temp
  // folder by the time its TempDir goes.
  void TearDown() override { fs::current_path(before); }

  // Enters the player's folder; the result, with copied and problem kept.
  int enter() {
    // Cleared so that a message from an earlier call cannot pass for this one's. The copied flag
    // is left as it was, so a false after a first start that set it true must come from the call
    // itself.
    problem.clear();
    return sysEnterPlayerFolder(game, player, &copied, &problem);
  }
  // Gives an empty path when the name is missing or is no link, so a comparison fails with a
  // message instead of an exception ending the test.
  fs::path linkTarget(const char* name) {
    std::error_code ec;
    return fs::read_symlink(fs::path(player) / name, ec);
  }

  fs::path before;
  std::string player, problem;
  bool copied = false;
};

TEST_F(PlayerFolder, TheFirstStartCopiesTheDatabasesMakesTheWrittenFoldersAndLinksTheRest) {
  // An assertion that ends the test, because the relative names below refer to the player's folder
  // only after a successful start.
  ASSERT_EQ(enter(), 0) << problem;
  EXPECT_TRUE(copied);
  EXPECT_EQ(fs::current_path(), fs::canonical(player));
  EXPECT_EQ(readFile("Description"), "shipped description");
  EXPECT_EQ(readFile("vector"), "shipped vector");
  // Reading follows links, so the contents above would match for a link too; only this tells a
  // copy from a link into the read-only game.
  EXPECT_FALSE(fs::is_symlink("Description"));
  EXPECT_FALSE(fs::is_symlink("vector"));
  EXPECT_TRUE(fs::is_directory("save") && !fs::is_symlink("save"));
  EXPECT_TRUE(fs::is_directory("saved_screen") && !fs::is_symlink("saved_screen"));
  for (const char* name : {"01", "script", "06.rvk5"}) {
    EXPECT_EQ(linkTarget(name), fs::canonical(game) / name) << name;
  }
  EXPECT_EQ(readFile("01/title.png"), "picture");
  // The folders made for the player's data are the player's alone.
  struct stat st;
  ASSERT_EQ(stat((prefix + "/home/.local").c_str(), &st), 0);
  // st_mode also carries the file type, so the mask leaves just the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists("Description.part"));
}

TEST_F(PlayerFolder, ALaterStartKeepsThePlayersFilesAndFollowsTheInstalledGame) {
  ASSERT_EQ(enter(), 0) << problem;
  // The working directory is now the player's folder, so these relative names are written there
  // and not in the installed game.
  writeFile("Description", "played description");
  writeFile("save/save1.png", "thumbnail");
  writeFile("errors.txt", "a failed line\n");
  fs::create_directories("08");  // a folder of the player's own under a name the game ships
  fs::current_path(before);
  // A newer game: another vector, a new folder, a folder gone.
  writeFile(game + "/vector", "newer vector");
  writeFile(game + "/bgm/track.mp3", "music");
  writeFile(game + "/08/event1.png", "event");
  fs::remove_all(game + "/01");

  ASSERT_EQ(enter(), 0) << problem;
  EXPECT_FALSE(copied);
  EXPECT_EQ(readFile("Description"), "played description");
  // The two databases are treated differently: the player's Description survives a new start,
  // while vector is replaced by the shipped one.
  EXPECT_EQ(readFile("vector"), "newer vector");
  EXPECT_EQ(readFile("save/save1.png"), "thumbnail");
  EXPECT_EQ(readFile("errors.txt"), "a failed line\n");
  EXPECT_EQ(readFile("bgm/track.mp3"), "music");
  // symlink_status looks at the link itself; a plain exists follows it and would report false for
  // a dangling link as well.
  EXPECT_FALSE(fs::exists(fs::symlink_status("01"))) << "the link to a folder gone stays";
  EXPECT_TRUE(fs::is_directory("08") && !fs::is_symlink("08"));
  // The player's real folder wins over the game's folder of the same name, so the shipped file
  // does not appear in it.
  EXPECT_FALSE(fs::exists("08/event1.png"));

  // The game moved (an archive unpacked elsewhere): every link points to the new place.
  fs::current_path(before);
  const std::string moved = prefix + "/opt/demo";
  // rename does not create missing parents, so the target's parent is made first.
  fs::create_directories(prefix + "/opt");
  fs::rename(game, moved);
  game = moved;
  ASSERT_EQ(enter(), 0) << problem;
  // "01" was removed from the game and "08" is the player's own folder, so neither is expected as
  // a link.
  for (const char* name : {"script", "bgm", "06.rvk5"}) {
    EXPECT_EQ(linkTarget(name), fs::path(moved) / name) << name;
  }
  EXPECT_EQ(readFile("script/usa.rvk5"), "script");
  EXPECT_EQ(readFile("Description"), "played description");
}

TEST_F(PlayerFolder, AnEmptyOrMissingDescriptionIsCopiedAgainAndTheCopyIsWritable) {
  // A copy that kept the source's read-only mode could not be written by the player, so the
  // owner's write bit is checked after the start.
  fs::permissions(game + "/Description", fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(enter(), 0) << problem;
  EXPECT_NE(fs::status("Description").permissions() & fs::perms::owner_write, fs::perms::none);
  // Stands for a Description that holds nothing: the file exists, yet it must be replaced as if it
  // were missing.
  writeFile("Description", "");
  fs::current_path(before);
  ASSERT_EQ(enter(), 0) << problem;
  EXPECT_TRUE(copied);
  EXPECT_EQ(readFile("Description"), "shipped description");
}

TEST_F(PlayerFolder, AFolderThatCannotBeMadeEndsWithTheReasonWhereItStood) {
  // A plain file now has the name of the player folder's parent, so no folder can be made beneath
  // it.
  writeFile(prefix + "/home/.local/share/lanternfall", "a file in the way");
  EXPECT_EQ(enter(), -1);
  EXPECT_NE(problem.find("lanternfall"), std::string::npos) << problem;
  // A failed start must leave the working directory unchanged.
  EXPECT_EQ(fs::current_path(), before);

  // Source and destination are now the same folder, which must be refused before anything is
  // written; the last check shows that the shipped Description is intact.
  player = game;  // the installed folder itself
  EXPECT_EQ(enter(), -1);
  EXPECT_NE(problem.find("installed game's own folder"), std::string::npos) << problem;
  EXPECT_EQ(readFile(game + "/Description"), "shipped description");
}

}  // namespace
