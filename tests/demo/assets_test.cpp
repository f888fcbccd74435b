// The demo's game folder: every file of demo/assets.tsv is there, loose or in the archive of its
// folder, and loads through the platform (pictures at their listed size); the overlay folder
// ships only as its archive; every script source has its scrambled script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/database.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/unlocks.h"

namespace fs = std::filesystem;

namespace {

struct Asset {
  std::string path;  // as the game names it, UTF-8
  std::string kind;  // column 2 of the list
  int width = 0;     // pictures and movies: pixels
  int height = 0;
  int line = 0;  // line in assets.tsv
};

std::vector<Asset> readAssetList() {
  std::vector<Asset> assets;
  std::ifstream in(LANTERNFALL_SOURCE_DIR "/demo/assets.tsv");
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream row(text);
    std::string field;
    while (std::getline(row, field, '\t')) fields.push_back(field);
    Asset a;
    a.line = line;
    if (fields.size() >= 4) {
      a.path = fields[0];
      a.kind = fields[1];
      a.width = std::atoi(fields[2].c_str());
      a.height = std::atoi(fields[3].c_str());
    }
    assets.push_back(a);
  }
  return assets;
}

bool isSound(const Asset& a) { return a.kind == "music" || a.kind == "se"; }
bool isMovie(const Asset& a) { return a.kind == "movie"; }
bool isPicture(const Asset& a) { return !isSound(a) && !isMovie(a); }
bool inOverlayFolder(const Asset& a) {
  return a.path.rfind("./06/", 0) == 0 || a.path.rfind("06/", 0) == 0;
}

// What the label step of the checking build (make game LABELS=1) writes into each picture.
constexpr const char* kLabelMark = "lanternfall-labels";

std::string where(const Asset& a) {
  return u8"assets.tsv:" + std::to_string(a.line) + " " + a.path;
}

// The platform started on the game folder as the game starts it: a window, archives on with the
// key of the folder's Description. The folder is only read.
class DemoAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = readAssetList();
    ASSERT_FALSE(assets.empty()) << "demo/assets.tsv lists no asset";
    previousDir = fs::current_path();
    ASSERT_EQ(0, chdir(LANTERNFALL_GAME_DIR)) << LANTERNFALL_GAME_DIR;
    gfxSetScreenMode(1280, 720, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(0, sysInit());
    archEnable(1);
    archSetExtension("rvk5");
    archSetKey(dbReadArchiveKey().c_str());
  }
  void TearDown() override {
    sysEnd();
    fs::current_path(previousDir);
  }

  std::vector<Asset> assets;
  fs::path previousDir;
};

TEST_F(DemoAssets, EveryListedFileIsInTheGameFolder) {
  for (const Asset& a : assets) {
    EXPECT_EQ(1, fileExists(utf8ToSjis(a.path).c_str())) << where(a);
  }
}

TEST_F(DemoAssets, EveryPictureLoadsAtItsListedSize) {
  for (const Asset& a : assets) {
    if (!isPicture(a)) continue;
    ImageHandle image = gfxLoadImage(utf8ToSjis(a.path).c_str(), 0);
    ASSERT_GT(image, 0) << where(a);
    int w = 0, h = 0;
    EXPECT_EQ(0, gfxImageSize(image, &w, &h)) << where(a);
    EXPECT_EQ(a.width, w) << where(a);
    EXPECT_EQ(a.height, h) << where(a);
    EXPECT_EQ(0, gfxDeleteImage(image)) << where(a);
  }
}

TEST_F(DemoAssets, EverySoundLoads) {
  for (const Asset& a : assets) {
    if (!isSound(a)) continue;
    SoundHandle sound = sndLoad(utf8ToSjis(a.path).c_str(), 3, -1);
    EXPECT_GT(sound, 0) << where(a);
    if (sound > 0) {
      EXPECT_EQ(0, gfxDeleteImage(sound)) << where(a);
    }
  }
}

TEST_F(DemoAssets, EveryMovieOpensAsAnImage) {
  for (const Asset& a : assets) {
    if (!isMovie(a)) continue;
    MovieHandle movie = gfxLoadImage(utf8ToSjis(a.path).c_str(), 0);
    EXPECT_GT(movie, 0) << where(a);
    if (movie > 0) {
      EXPECT_EQ(0, gfxDeleteImage(movie)) << where(a);
    }
  }
}

// Every picture is in the format its name says: a ".jpg" holds JPEG bytes, a ".png" PNG bytes.
TEST_F(DemoAssets, EveryPictureIsInTheFormatItsNameSays) {
  for (const Asset& a : assets) {
    if (!isPicture(a)) continue;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(0, fileReadAll(utf8ToSjis(a.path).c_str(), bytes)) << where(a);
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 8));
    const std::string ext = fs::path(a.path).extension().string();
    if (ext == ".png") {
      EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8)) << where(a);
    } else {
      EXPECT_EQ(head.substr(0, 3), std::string("\xff\xd8\xff", 3)) << where(a);
    }
  }
}

// The checking build's label step marks each picture it writes on (demo/gen/label.sh); no picture
// of the game folder carries that mark, loose or in its archive.
TEST_F(DemoAssets, NoPictureCarriesTheCheckingLabels) {
  for (const Asset& a : assets) {
    if (!isPicture(a)) continue;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(0, fileReadAll(utf8ToSjis(a.path).c_str(), bytes)) << where(a);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find(kLabelMark), std::string::npos) << where(a) << " carries the labels";
  }
}

// The demo ships ./06 only as ./06.rvk5, so the game reads its overlay through the archive.
TEST_F(DemoAssets, OverlayPicturesShipOnlyInTheirArchive) {
  EXPECT_FALSE(fs::exists("06")) << "the overlay pictures lie loose in the game folder";
  EXPECT_TRUE(fs::is_regular_file("06.rvk5"));
  EXPECT_FALSE(dbReadArchiveKey().empty());
  int overlay = 0;
  for (const Asset& a : assets) {
    if (!inOverlayFolder(a)) continue;
    ++overlay;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(0, fileReadAll(utf8ToSjis(a.path).c_str(), bytes)) << where(a);
    EXPECT_FALSE(bytes.empty()) << where(a);
  }
  EXPECT_GT(overlay, 0) << "the asset list names no overlay picture";
}

// Every readable script of demo/scripts is in the game folder as script/NAME.rvk5, and so is
// every script the route question names.
TEST_F(DemoAssets, EveryScriptSourceHasItsScrambledScript) {
  std::vector<std::string> names = {"usa", "wav", "maf", "bst", "gpv"};
  const fs::path sources = fs::path(LANTERNFALL_SOURCE_DIR) / "demo" / "scripts";
  if (fs::is_directory(sources)) {
    for (const fs::directory_entry& e : fs::directory_iterator(sources)) {
      if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    }
  }
  for (const std::string& name : names) {
    const fs::path script = fs::path("script") / (name + ".rvk5");
    EXPECT_TRUE(fs::is_regular_file(script)) << script.string();
  }
  EXPECT_TRUE(fs::is_regular_file("Description"));
  EXPECT_TRUE(fs::is_regular_file("vector"));
}

// Ending the demo's routes unlocks pictures and tracks that the game folder holds: every t_cg row
// of the shipped file is a common row or lies in a route's range, each of its variants (flags
// other than 2) has its gallery picture (.jpg) and its script picture (.png), and every t_music
// track has its file.
TEST_F(DemoAssets, EveryGalleryPictureAndTrackOfTheShippedFileIsInTheGameFolder) {
  const std::string shipped = std::string(LANTERNFALL_PRISTINE_DB_DIR) + "/Description";
  DbConnection* db = dbOpen(shipped.c_str());
  ASSERT_NE(db, nullptr) << shipped;
  DbStatement* cg =
      dbPrepare(db,
                "SELECT cg_id, name, flg1, flg2, flg3, flg4, flg5, flg6, flg7, flg8, "
                "flg9, flg10, flg11, flg12, flg13, flg14, flg15, flg16, flg17, flg18, "
                "flg19, flg20 FROM t_cg ORDER BY cg_id");
  ASSERT_NE(cg, nullptr);
  int rows = 0;
  while (dbStep(cg) == kDbRow) {
    ++rows;
    const int id = dbColumnInt(cg, 0);
    const std::string name = dbColumnText(cg, 1);
    bool reached = id == 1 || id == 2;  // the common pictures open with every route
    for (const char* route : {"usa", "wav", "maf", "bst"}) {
      int first = 0, last = 0;
      ASSERT_TRUE(routeCgRange(route, &first, &last)) << route;
      reached = reached || (id >= first && id <= last);
    }
    EXPECT_TRUE(reached) << "no route end unlocks t_cg row " << id << " " << name;
    for (int v = 1; v <= 20; ++v) {
      if (dbColumnInt(cg, 1 + v) == 2) continue;
      for (const char* ext : {".jpg", ".png"}) {
        const std::string file = "./08/" + name + std::to_string(v) + ext;
        EXPECT_EQ(1, fileExists(file.c_str())) << "t_cg row " << id << ": " << file;
      }
    }
  }
  dbFinalize(cg);
  EXPECT_GT(rows, 12) << "the gallery's second page shows nothing";
  DbStatement* music = dbPrepare(db, "SELECT id, name FROM t_music ORDER BY id");
  ASSERT_NE(music, nullptr);
  int tracks = 0;
  while (dbStep(music) == kDbRow) {
    ++tracks;
    const std::string file = "./bgm/" + dbColumnText(music, 1) + ".mp3";
    EXPECT_EQ(1, fileExists(file.c_str()))
        << "t_music row " << dbColumnInt(music, 0) << ": " << file;
  }
  dbFinalize(music);
  dbClose(db);
  EXPECT_GT(tracks, 0);
}

// The demo's scripts together use every command of the interpreter, so that the route replays
// and the soak over them reach each one: a line of some script starts with the command's name.
TEST(DemoScripts, TogetherUseEveryCommand) {
  const fs::path sources = fs::path(LANTERNFALL_SOURCE_DIR) / "demo" / "scripts";
  std::vector<std::string> lines;
  for (const fs::directory_entry& e : fs::directory_iterator(sources)) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty()) << sources.string();
  for (int i = 0; i < commandCount(); ++i) {
    const std::string name = commandTable()[i].name;
    bool used = false;
    for (const std::string& line : lines) {
      if (line.compare(0, name.size(), name) != 0) continue;
      const char next = line.size() > name.size() ? line[name.size()] : ',';
      if (next == ',' || next == ' ' || next == '\r') used = true;
    }
    EXPECT_TRUE(used) << name << " is used by no script of demo/scripts";
  }
}

}  // namespace
