// The game against a damaged folder, damaged databases and an odd machine: every asset removed,
// cut short or replaced with random bytes in turn; "Description" and "vector" missing, empty,
// cut short, random, locked, without a table; no sound device, no font of the named face, a
// read-only game folder and a full disk. Each case plays the usa route from the title as a
// player would and must come back to the title (the route ended, or it could not start and
// said why) without hanging or crashing.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "menus/screenshot.h"
#include "platform/test_hooks.h"
#include "saves/save_load.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "tests/support/flow_scene.h"
#include "tests/support/scripted_player.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Removed, CutShort, RandomBytes };

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Writes a file of its own at path: the game folder's copy shares its assets with the build's
// by hard links, which an overwrite in place would damage too.
void replaceFile(const fs::path& file, const std::string& bytes) {
  fs::remove(file);
  ASSERT_TRUE(writeFile(file.string(), bytes));
}

// Damages one file (never the file it is linked to).
void damage(const fs::path& file, Damage d, unsigned seed = 1) {
  switch (d) {
    case Damage::Removed:
      fs::remove(file);
      break;
    case Damage::CutShort: {
      const std::string bytes = readFile(file.string());
      replaceFile(file, bytes.substr(0, bytes.size() / 2));
      break;
    }
    case Damage::RandomBytes: {
      const size_t size = fs::file_size(file);
      replaceFile(file, randomBytes(size > 4096 ? 4096 : size, seed));
      break;
    }
  }
}

// The pictures, sounds and movies of the game folder (loose files; the archive is one file).
std::vector<fs::path> assetsOf(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".mp3" || ext == ".ogg" ||
                                ext == ".wav" || ext == ".mp4" || ext == ".rvk5")) {
      if (e.path().parent_path().filename() != "script") out.push_back(e.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

class Faults : public FlowScene {
 protected:
  // Plays the usa route from the title with whole messages; true when the title came back.
  bool playUsaRoute(int maxFrames = 2500) {
    bootGame(kAnswerNo);
    testSetWindowActive(true);
    ScriptedPlayer player(480, 380, {3, 2});
    const bool back =
        runUntil([&] { return player.backAtTitle(); }, maxFrames, [&](int) { player.frame(); });
    started_ = player.routeStarted();
    return back;
  }
  bool started_ = false;
};

// Every asset in turn, loaded as the game loads it (a picture drawn, which decodes it; a sound
// played; a movie opened and drawn): a damaged one fails with its warning or shows what it
// holds, and never takes the game down. The untouched file comes back after each.
class EachAsset : public Faults, public ::testing::WithParamInterface<Damage> {};

TEST_P(EachAsset, FailsAloneWithItsWarningOrLoads) {
  bootGame(kAnswerNo);
  const fs::path folder = fs::current_path();
  int refused = 0, total = 0;
  for (const fs::path& file : assetsOf(folder)) {
    SCOPED_TRACE(file.string());
    const std::string kept = readFile(file.string());
    damage(file, GetParam(), static_cast<unsigned>(total));
    const std::string rel = "./" + fs::relative(file, folder).generic_string();
    const std::string ext = file.extension().string();
    StderrCapture err;
    int handle = -1;
    if (ext == ".png" || ext == ".jpg" || ext == ".mp4") {
      handle = gfxLoadImage(rel.c_str(), 0);
      if (handle > 0) {
        gfxClearScreen();
        gfxDrawImageStretched(0, 0, 64, 36, handle, 1);
        gfxPresent();
      }
    } else if (ext == ".rvk5") {
      // The archive serves its folder: every file of it now reads through the damage.
      for (const char* inside : {"./06/ECM_off.png", "./06/ECM_on.png"}) {
        const int h = gfxLoadImage(inside, 0);
        if (h > 0) gfxDeleteImage(h);
      }
      handle = 0;
    } else {
      handle = sndLoad(rel.c_str(), 3, -1);
      if (handle > 0) sndPlay(handle, kPlayOnce, 1);
    }
    const std::string warning = err.text();
    if (handle < 0) {
      ++refused;
      EXPECT_NE(warning.find("not loaded"), std::string::npos) << warning;
    }
    if (handle > 0) {
      if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") {
        sndDelete(handle);
      } else {
        gfxDeleteImage(handle);
      }
    }
    if (GetParam() == Damage::Removed && ext != ".rvk5") {
      EXPECT_EQ(handle, -1);
    }
    replaceFile(file, kept);
    ++total;
  }
  EXPECT_GT(total, 500) << "the demo's assets";
  RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Damages, EachAsset,
                         ::testing::Values(Damage::Removed, Damage::CutShort, Damage::RandomBytes),
                         [](const ::testing::TestParamInfo<Damage>& i) {
                           return std::string(i.param == Damage::Removed    ? "Removed"
                                              : i.param == Damage::CutShort ? "CutShort"
                                                                            : "RandomBytes");
                         });

// A whole kind of asset damaged at once: the route still plays to its end.
struct KindCase {
  const char* name;
  std::vector<const char*> extensions;
  Damage damage;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DamagedKind : public Faults, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DamagedKind, TheRoutePlaysToItsEnd) {
  const KindCase& c = GetParam();
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  unsigned seed = 7;
  for (const fs::path& file : assetsOf(fs::current_path())) {
    const std::string ext = file.extension().string();
    for (const char* wanted : c.extensions) {
      if (ext == wanted) damage(file, c.damage, ++seed);
    }
  }
  EXPECT_TRUE(playUsaRoute()) << "scene " << currentScene() << ", line "
                              << scriptView().cursor.lineIndex;
  EXPECT_TRUE(started_);
}

const KindCase kKinds[] = {
    {"EveryPictureCutShort", {".png", ".jpg"}, Damage::CutShort},
    {"EveryPictureRandom", {".png", ".jpg"}, Damage::RandomBytes},
    {"EverySoundRandom", {".mp3", ".ogg", ".wav"}, Damage::RandomBytes},
    {"EveryMovieRemoved", {".mp4"}, Damage::Removed},
    {"EveryMovieCutShort", {".mp4"}, Damage::CutShort},
    {"TheArchiveRandom", {".rvk5"}, Damage::RandomBytes},
};
INSTANTIATE_TEST_SUITE_P(Assets, DamagedKind, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& i) {
                           return std::string(i.param.name);
                         });

// The two database files, each damaged in every way: the game starts, and the route either
// plays to its end or cannot start and the title comes back; text is still drawn.
struct DatabaseCase {
  const char* name;
  const char* file;
  std::function<void(const char* file)> damage;
};

void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.name; }

void dropTable(const char* file, const char* table) {
  DbConnection* db = dbOpen(file);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(dbExec(db, (std::string("DROP TABLE ") + table).c_str()), kDbOk);
  dbClose(db);
}

// Another program holding the file in an exclusive transaction for the whole play.
struct Holder {
  DbConnection* db = nullptr;
  ~Holder() {
    if (db) {
      dbExec(db, "ROLLBACK");
      dbClose(db);
    }
  }
};
std::unique_ptr<Holder> holder_;

void lock(const char* file) {
  holder_ = std::make_unique<Holder>();
  holder_->db = dbOpen(file);
  ASSERT_NE(holder_->db, nullptr);
  ASSERT_EQ(dbExec(holder_->db, "BEGIN EXCLUSIVE"), kDbOk);
}

bool privateMounts(std::string& why);

// The file alone made read-only by a read-only bind mount of it (a mode without write bits does
// not stop root); skipped with the reason where the machine allows no mount namespace.
std::string readOnlyFile_;
void makeReadOnly(const char* file) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  const std::string path = fs::absolute(file).string();
  ASSERT_EQ(mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr), 0)
      << std::strerror(errno);
  readOnlyFile_ = path;
  ASSERT_EQ(mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  FILE* probe = std::fopen(path.c_str(), "r+b");
  EXPECT_EQ(probe, nullptr) << "the file is still writable";
  if (probe) std::fclose(probe);
}

class DamagedDatabase : public Faults, public ::testing::WithParamInterface<DatabaseCase> {};

TEST_P(DamagedDatabase, TheGameStartsAndComesBackToTheTitle) {
  const DatabaseCase& c = GetParam();
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  c.damage(c.file);
  if (IsSkipped()) return;
  StderrCapture err;
  EXPECT_TRUE(playUsaRoute()) << "scene " << currentScene();
  EXPECT_GT(messageFontPlain(), 0) << "no font, no text";
  holder_.reset();
  if (!readOnlyFile_.empty()) umount2(readOnlyFile_.c_str(), MNT_DETACH);
  readOnlyFile_.clear();
}

const DatabaseCase kDatabases[] = {
    {"DescriptionMissing", "Description", [](const char* p) { fs::remove(p); }},
    {"DescriptionEmpty", "Description", [](const char* p) { replaceFile(p, ""); }},
    {"DescriptionCutShort", "Description", [](const char* p) { damage(p, Damage::CutShort); }},
    {"DescriptionRandom", "Description", [](const char* p) { damage(p, Damage::RandomBytes); }},
    {"DescriptionLocked", "Description", [](const char* p) { lock(p); }},
    {"DescriptionReadOnly", "Description", [](const char* p) { makeReadOnly(p); }},
    {"DescriptionWithoutSettings", "Description",
     [](const char* p) { dropTable(p, "t_parameter"); }},
    {"DescriptionWithoutSaves", "Description", [](const char* p) { dropTable(p, "t_save"); }},
    {"DescriptionWithoutProgress", "Description",
     [](const char* p) { dropTable(p, "t_scenario"); }},
    {"DescriptionWithoutGallery", "Description", [](const char* p) { dropTable(p, "t_cg"); }},
    {"VectorMissing", "vector", [](const char* p) { fs::remove(p); }},
    {"VectorEmpty", "vector", [](const char* p) { replaceFile(p, ""); }},
    {"VectorCutShort", "vector", [](const char* p) { damage(p, Damage::CutShort); }},
    {"VectorRandom", "vector", [](const char* p) { damage(p, Damage::RandomBytes); }},
    {"VectorLocked", "vector", [](const char* p) { lock(p); }},
    {"VectorReadOnly", "vector", [](const char* p) { makeReadOnly(p); }},
    {"VectorWithoutItsTable", "vector", [](const char* p) { dropTable(p, "m_pass"); }},
};
INSTANTIATE_TEST_SUITE_P(Files, DamagedDatabase, ::testing::ValuesIn(kDatabases),
                         [](const ::testing::TestParamInfo<DatabaseCase>& i) {
                           return std::string(i.param.name);
                         });

// The machine: no sound device, a face that is not installed.
TEST_F(Faults, NoSoundDeviceStillPlaysTheRoute) {
  setenv("SDL_AUDIODRIVER", "nosuchdevice", 1);
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  EXPECT_TRUE(playUsaRoute());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(Faults, AFaceThatIsNotInstalledStillDrawsText) {
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1, font = 'No Such Face 9';"), kDbOk);
  StdoutCapture out;
  EXPECT_TRUE(playUsaRoute());
  // The face the settings name falls back to the installed Japanese one: its width is measured.
  EXPECT_NE(out.text().find("font width is 28"), std::string::npos);
  EXPECT_GT(messageFontPlain(), 0);
}

// A mount namespace of this test's own process (each test runs in a process of its own): false
// with the reason where the machine does not allow one.
bool privateMounts(std::string& why) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
    why = std::string("no mount namespace here: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// The game folder mounted read-only: nothing can be written (saves, progress, unlocks,
// screenshots), everything else works and the route plays to its end.
TEST_F(Faults, AReadOnlyGameFolderStillPlaysTheRoute) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  const std::string here = fs::current_path().string();
  ASSERT_EQ(mount(here.c_str(), here.c_str(), nullptr, MS_BIND, nullptr), 0);
  ASSERT_EQ(mount(nullptr, here.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  ASSERT_EQ(chdir(here.c_str()), 0);  // the read-only view
  ASSERT_FALSE(writeFile("probe", "x")) << "the folder is still writable";
  EXPECT_TRUE(playUsaRoute());
  EXPECT_EQ(takeScreenshot(), -1);
  EXPECT_FALSE(fs::exists("saved_screen/SS_01.png"));
  ASSERT_EQ(chdir("/"), 0);
  umount2(here.c_str(), MNT_DETACH);
}

// A copy of the game folder on a disk of its own with `spare` bytes more than the folder needs,
// entered with chdir: the test's writes land there. The returned path is the disk's mount point.
fs::path enterSmallDisk(uintmax_t spare) {
  const fs::path here = fs::current_path();
  const fs::path disk = here.parent_path() / (here.filename().string() + "-disk");
  fs::create_directories(disk);
  uintmax_t size = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(here))
    if (e.is_regular_file()) size += e.file_size();
  const std::string options = "size=" + std::to_string(size + spare);
  EXPECT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()), 0) << std::strerror(errno);
  fs::copy(here, disk, fs::copy_options::recursive);
  EXPECT_EQ(chdir(disk.c_str()), 0);
  return disk;
}

// The rest of the current disk filled with one file.
void fillTheDisk() {
  FILE* fill = std::fopen("filler", "wb");
  ASSERT_NE(fill, nullptr);
  std::string block(1 << 16, 'f');
  while (std::fwrite(block.data(), 1, block.size(), fill) == block.size()) {
  }
  std::fclose(fill);
}

// The game folder on a disk with no room left: every write fails part way; no partial
// screenshot is left and the route plays to its end.
TEST_F(Faults, AFullDiskStillPlaysTheRouteAndLeavesNoPartialFile) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 1;"), kDbOk);
  const fs::path here = fs::current_path();
  const fs::path disk = enterSmallDisk(4u << 20);
  ASSERT_FALSE(HasFailure());
  fs::create_directories("saved_screen");
  fillTheDisk();
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(playUsaRoute());
  EXPECT_EQ(takeScreenshot(), -1);
  EXPECT_FALSE(fs::exists("saved_screen/SS_01.png")) << "a partial screenshot was left";
  ASSERT_EQ(chdir(here.c_str()), 0);
  umount2(disk.c_str(), MNT_DETACH);
}

// Saves made, then the disk fills: the save screen's picture cannot be written, and every save
// tried then fails with a notice. The slots keep their rows and their pictures, however many
// times the player clicks.
TEST_F(Faults, AFullDiskKeepsTheSavesAlreadyMade) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  const fs::path here = fs::current_path();
  const fs::path disk = enterSmallDisk(8u << 20);
  ASSERT_FALSE(HasFailure());

  bootGame(kAnswerNo);
  ASSERT_EQ(loadScript("./script/usa.rvk5"), 0);
  changeScene(Scene::Script);
  ASSERT_TRUE(runUntil([&] { return runFlags().AwaitClick == 1; }));
  runFrames(60);
  for (int id : {1, 2}) {  // two visits of the save screen
    takeSaveScreenPicture();
    ASSERT_EQ(writeSave(id), 0);
    dropSaveScreenPicture();
  }
  const std::string pictures[2] = {readFile("save/save1.png"), readFile("save/save2.png")};
  ASSERT_FALSE(pictures[0].empty());
  auto digest = [](int id) {
    DbConnection* db = dbOpen(kDescriptionFile);
    const uint64_t d = dbSlotDigest(db, id);
    dbClose(db);
    return d;
  };
  const uint64_t rows[2] = {digest(1), digest(2)};
  fillTheDisk();
  ASSERT_FALSE(HasFailure());
  for (int attempt = 0; attempt < 3; ++attempt) {
    takeSaveScreenPicture();
    for (int id : {1, 2}) {
      EXPECT_EQ(writeSave(id), -1);
      EXPECT_EQ(std::string(noticeText()), "Not saved: the screen picture could not be written.");
    }
    dropSaveScreenPicture();
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(readFile("save/save" + std::to_string(i + 1) + ".png"), pictures[i]);
    EXPECT_EQ(digest(i + 1), rows[i]);
  }
  ASSERT_EQ(chdir(here.c_str()), 0);
  umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
