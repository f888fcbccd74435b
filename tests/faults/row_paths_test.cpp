// Paths from rows that lead out of their folder: a gallery picture named in t_cg and a music
// track named in t_music open only inside ./08/ and ./bgm/ of the game folder. A name with ".."
// (even one that comes back into the folder), an absolute name or one with backslashes is
// refused with a warning line naming the path; a plain name opens, also in a folder that is a
// link to another place (an installed game's read-only folders).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "extras/extras_internal.h"
#include "extras/gallery.h"
#include "extras/music_room.h"
#include "tests/extras/extras_scene.h"
#include "tests/support/db_test.h"
#include "tests/support/media_test.h"

namespace fs = std::filesystem;
using namespace extrastest;

namespace {

struct RowPathCase {
  const char* name;
  const char* rowName;  // the name column of the row (t_cg: without variant and extension)
  bool linkedFolder;    // the folder is a link to a copy of itself elsewhere
  bool opens;
};

void PrintTo(const RowPathCase& c, std::ostream* os) { *os << c.name; }

const RowPathCase kCases[] = {
    {"PlainName", "row_path", false, true},
    {"PlainNameInALinkedFolder", "row_path", true, true},
    {"DotDotOutOfTheGameFolder", "../../../../etc/passwd", false, false},
    {"DotDotBackIntoTheFolder", "../FOLDER/row_path", false, false},
    {"DotInTheMiddle", "./row_path", false, false},
    {"AbsoluteName", "/etc/passwd", false, false},
    {"Backslashes", "..\\..\\..\\..\\etc\\passwd", false, false},
};

std::string nameFor(const RowPathCase& c, const char* folder) {
  std::string n = c.rowName;
  const size_t at = n.find("FOLDER");
  if (at != std::string::npos) n.replace(at, 6, folder);
  return n;
}

// Where a folder of this test's game folder copy is moved to: beside the copy, named after it
// (tests running side by side share the copies' parent folder).
fs::path elsewhereOf(const char* folder) {
  const fs::path copy = fs::current_path();
  return copy.parent_path() / (copy.filename().string() + "_linked_" + folder);
}

// Replaces the folder of the game folder copy by a link to a copy of it beside the game folder.
void linkFolder(const char* folder) {
  const fs::path elsewhere = elsewhereOf(folder);
  fs::remove_all(elsewhere);
  fs::create_directories(elsewhere);
  fs::copy(folder, elsewhere, fs::copy_options::recursive);
  fs::remove_all(folder);
  fs::create_directory_symlink(elsewhere, folder);
}

class RowPaths : public ExtrasScene, public ::testing::WithParamInterface<RowPathCase> {
 protected:
  void TearDown() override {
    for (const char* f : {"08", "bgm"}) {
      std::error_code ec;
      fs::remove_all(elsewhereOf(f), ec);
    }
    ExtrasScene::TearDown();
  }
};

// The gallery's thumbnail of a row whose first variant is unlocked: opened, or refused with its
// line (a thumbnail of nothing).
TEST_P(RowPaths, AGalleryPictureOpensOnlyInsideItsFolder) {
  const RowPathCase& c = GetParam();
  ASSERT_TRUE(writeFile("08/row_path1.jpg", solidPng(32, 18, 0xFF00FF00u)));
  if (c.linkedFolder) linkFolder("08");
  const std::string name = nameFor(c, "08");
  ASSERT_EQ(execSqlWithText("UPDATE t_cg SET name = ?1, flg1 = 1 WHERE cg_id = 3;", name), kDbDone);
  auto warnings = std::make_unique<StderrCapture>();
  ImageHandle thumb = 0;
  menutest::runScene(cgGalleryRun, [&](int f) {
    if (f == 3) {
      thumb = extrasState().gallery.CgThumbs[2];
      testRequestClose();
    }
  });
  const std::string warned = warnings->text();
  warnings.reset();
  const std::string path = "./08/" + name + "1.jpg";
  const std::string line = "gallery picture \"" + path + "\" not opened";
  if (c.opens) {
    EXPECT_GT(thumb, 0) << warned;
    EXPECT_EQ(warned.find(line), std::string::npos) << warned;
  } else {
    EXPECT_LT(thumb, 1) << "the picture was opened";
    EXPECT_NE(warned.find(line), std::string::npos) << warned;
  }
}

// The music room's choice of an opened track: its path becomes the one Play plays, or the track
// is refused with its line and nothing is chosen.
TEST_P(RowPaths, AMusicTrackOpensOnlyInsideItsFolder) {
  const RowPathCase& c = GetParam();
  ASSERT_TRUE(fs::copy_file("bgm/Daily.mp3", "bgm/row_path.mp3"));
  if (c.linkedFolder) linkFolder("bgm");
  const std::string name = nameFor(c, "bgm");
  ASSERT_EQ(execSqlWithText("UPDATE t_music SET name = ?1, opened = 1 WHERE id = 1;", name),
            kDbDone);
  int l, t, r, b;
  musicSlotRect(0, &l, &t, &r, &b);
  const Rect slot = layoutRect(l, t, r, b);
  auto warnings = std::make_unique<StderrCapture>();
  std::string chosen = "?";
  menutest::runScene(musicRoomRun, [&](int f) {
    pressAt(f, 2, slot);
    if (f == 5) {
      chosen = extrasState().music.MusicPath;
      testRequestClose();
    }
  });
  const std::string warned = warnings->text();
  warnings.reset();
  const std::string path = "./bgm/" + name + ".mp3";
  const std::string line = "track \"" + path + "\" not opened";
  if (c.opens) {
    EXPECT_EQ(chosen, path) << warned;
    EXPECT_EQ(warned.find(line), std::string::npos) << warned;
  } else {
    EXPECT_EQ(chosen, "") << "the track was chosen";
    EXPECT_NE(warned.find(line), std::string::npos) << warned;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowPaths, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RowPathCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
