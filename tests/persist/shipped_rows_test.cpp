// The shipped rows of "Description" read from a game's shipped file and merged into a played
// copy: what a newer installed game brings into a player's file, every row of the player's kept.
#include "persist/shipped_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/database.h"
#include "tests/support/db_test.h"

namespace fs = std::filesystem;

namespace {

// Runs SQL on a database file given by its path.
void execOn(const std::string& path, const char* sql) {
  DbConnection* db = dbOpen(path.c_str());
  ASSERT_NE(db, nullptr) << path;
  EXPECT_EQ(dbExec(db, sql), kDbOk) << sql;
  dbClose(db);
}

// The first column of the first row of a query as an integer (-1 without a row).
long valueOf(const std::string& path, const char* sql) {
  DbConnection* db = dbOpen(path.c_str());
  DbStatement* st = dbPrepare(db, sql);
  const long v = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  dbClose(db);
  return v;
}

// The first column of the first row of a query as text ("" without a row).
std::string textOf(const std::string& path, const char* sql) {
  DbConnection* db = dbOpen(path.c_str());
  DbStatement* st = dbPrepare(db, sql);
  const std::string v = dbStep(st) == kDbRow ? dbColumnText(st, 0) : "";
  dbFinalize(st);
  dbClose(db);
  return v;
}

// A gallery row as a game ships it: its pictures locked (0), the flags beyond them 2.
std::string galleryRowSql(long id, int variants, const char* name) {
  std::string sql = "INSERT INTO t_cg VALUES (" + std::to_string(id);
  for (int f = 1; f <= 20; ++f) sql += f <= variants ? ", 0" : ", 2";
  return sql + ", '" + name + "')";
}

class ShippedRowsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const fs::path pristine = fs::path(LANTERNFALL_PRISTINE_DB_DIR) / kDescriptionFile;
    fs::copy_file(pristine, "shipped");
    fs::copy_file(pristine, "player");
    shippedCg = valueOf("shipped", "SELECT count(*) FROM t_cg");
    shippedMusic = valueOf("shipped", "SELECT count(*) FROM t_music");
    shippedScripts = valueOf("shipped", "SELECT count(*) FROM t_scenario");
  }
  long shippedCg = 0, shippedMusic = 0, shippedScripts = 0;
};

TEST_F(ShippedRowsTest, AShippedFileReadsBackAsItsRows) {
  ShippedRows rows;
  std::string error;
  ASSERT_EQ(dbReadShippedRows("shipped", &rows, &error), 0) << error;
  EXPECT_EQ(static_cast<long>(rows.scripts.size()), shippedScripts);
  ASSERT_EQ(static_cast<long>(rows.gallery.size()), shippedCg);
  ASSERT_EQ(static_cast<long>(rows.music.size()), shippedMusic);
  // Every entry's pictures are the flags that are not 2.
  for (const ShippedRows::Cg& cg : rows.gallery) {
    SCOPED_TRACE(cg.name);
    EXPECT_GE(cg.variants, 1);
    const std::string sql = "SELECT count(*) FROM t_cg WHERE cg_id = " + std::to_string(cg.id) +
                            " AND flg" + std::to_string(cg.variants) + " = 0 AND name = '" +
                            cg.name + "'";
    EXPECT_EQ(valueOf("shipped", sql.c_str()), 1);
  }
  EXPECT_EQ(rows.music[0].id, 1);
  EXPECT_FALSE(rows.music[0].dispName.empty());

  EXPECT_EQ(dbReadShippedRows("missing", &rows, &error), -1);
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A player's file of the older version, played (a save, read progress, an unlocked picture, an
// opened track, a setting), meets the newer version's shipped file: a new script, a new gallery
// entry, a picture more for an entry, a new track. It gains exactly those and keeps the rest.
TEST_F(ShippedRowsTest, ANewerGameAddsItsNewRowsAndKeepsThePlayersOwn) {
  execOn("player", "UPDATE t_save SET line = 12, scriptName = './script/usa.rvk5' WHERE id = 7");
  execOn("player", "UPDATE t_scenario SET currentLine = 30 WHERE scriptName = './script/usa.rvk5'");
  execOn("player", "UPDATE t_cg SET flg1 = 1 WHERE cg_id = 1");
  execOn("player", "UPDATE t_music SET opened = 1 WHERE id = 1");
  execOn("player", "UPDATE t_parameter SET speed = 4");
  // The newer version: its first entry has one picture more, and new rows.
  const long firstPictures = valueOf(
      "shipped",
      "SELECT (flg1 != 2) + (flg2 != 2) + (flg3 != 2) + (flg4 != 2) + (flg5 != 2) + (flg6 != 2) "
      "FROM t_cg WHERE cg_id = 1");
  ASSERT_LT(firstPictures, 6);
  execOn(
      "shipped",
      ("UPDATE t_cg SET flg" + std::to_string(firstPictures + 1) + " = 0 WHERE cg_id = 1").c_str());
  execOn("shipped", galleryRowSql(shippedCg + 1, 2, "new_a").c_str());
  execOn("shipped", "INSERT INTO t_scenario VALUES ('./script/new.rvk5', 0)");
  execOn("shipped", ("INSERT INTO t_music VALUES (" + std::to_string(shippedMusic + 1) +
                     ", 'Lantern', '" + u8"ランタン" + "', 1000, 2000, 0)")
                        .c_str());

  ShippedRows rows;
  MergedRows merged;
  std::string error;
  ASSERT_EQ(dbReadShippedRows("shipped", &rows, &error), 0) << error;
  ASSERT_EQ(dbMergeShippedRows("player", rows, &merged, &error), 0) << error;
  EXPECT_EQ(merged.scenarios, 1);
  EXPECT_EQ(merged.gallery, 1);
  EXPECT_EQ(merged.pictures, 1);
  EXPECT_EQ(merged.music, 1);
  EXPECT_TRUE(merged.renamed.empty());

  // The player's rows as they were.
  EXPECT_EQ(valueOf("player", "SELECT line FROM t_save WHERE id = 7"), 12);
  EXPECT_EQ(valueOf("player",
                    "SELECT currentLine FROM t_scenario WHERE scriptName = './script/usa.rvk5'"),
            30);
  EXPECT_EQ(valueOf("player", "SELECT flg1 FROM t_cg WHERE cg_id = 1"), 1);
  EXPECT_EQ(valueOf("player", "SELECT opened FROM t_music WHERE id = 1"), 1);
  EXPECT_EQ(valueOf("player", "SELECT speed FROM t_parameter"), 4);
  // And the new ones, as shipped.
  EXPECT_EQ(valueOf("player", ("SELECT flg" + std::to_string(firstPictures + 1) +
                               " FROM t_cg WHERE cg_id = 1")
                                  .c_str()),
            0);
  EXPECT_EQ(
      valueOf("player", "SELECT flg1 * 100 + flg2 * 10 + flg3 FROM t_cg WHERE name = 'new_a'"), 2);
  EXPECT_EQ(valueOf("player",
                    "SELECT currentLine FROM t_scenario WHERE scriptName = "
                    "'./script/new.rvk5'"),
            0);
  EXPECT_EQ(valueOf("player", "SELECT loopMs FROM t_music WHERE name = 'Lantern'"), 1000);
  EXPECT_EQ(textOf("player", "SELECT dispName FROM t_music WHERE name = 'Lantern'"), "ランタン");

  // Merged again: nothing more, and the file is not written.
  const std::string before = readFile("player");
  ASSERT_EQ(dbMergeShippedRows("player", rows, &merged, &error), 0) << error;
  EXPECT_EQ(merged.scenarios + merged.gallery + merged.pictures + merged.music, 0);
  EXPECT_EQ(readFile("player"), before);
}

// A row the player's file holds under another name is kept as it is and named.
TEST_F(ShippedRowsTest, ARowShippedUnderAnotherNameIsKeptAndNamed) {
  execOn("shipped", "UPDATE t_cg SET name = 'renamed' WHERE cg_id = 2");
  execOn("shipped", "UPDATE t_music SET name = 'Other' WHERE id = 1");
  ShippedRows rows;
  MergedRows merged;
  std::string error;
  ASSERT_EQ(dbReadShippedRows("shipped", &rows, &error), 0) << error;
  ASSERT_EQ(dbMergeShippedRows("player", rows, &merged, &error), 0) << error;
  ASSERT_EQ(merged.renamed.size(), 2u);
  EXPECT_EQ(merged.renamed[0].table, "t_cg");
  EXPECT_EQ(merged.renamed[0].id, 2);
  EXPECT_EQ(merged.renamed[0].shipped, "renamed");
  EXPECT_EQ(merged.renamed[1].table, "t_music");
  EXPECT_EQ(merged.renamed[1].stored, textOf("player", "SELECT name FROM t_music WHERE id = 1"));
  EXPECT_EQ(merged.renamed[1].shipped, "Other");
  EXPECT_EQ(valueOf("player", "SELECT count(*) FROM t_cg WHERE name = 'renamed'"), 0);
}

// What is not a game's file is refused and left as it is.
TEST_F(ShippedRowsTest, AFileThatIsNoGameDatabaseIsRefusedUnchanged) {
  execOn("shipped", "INSERT INTO t_scenario VALUES ('./script/new.rvk5', 0)");
  ShippedRows rows;
  MergedRows merged;
  std::string error;
  ASSERT_EQ(dbReadShippedRows("shipped", &rows, &error), 0) << error;
  writeFile("other", "");
  execOn("other", "CREATE TABLE t_other (x INTEGER)");
  const std::string before = readFile("other");
  EXPECT_EQ(dbMergeShippedRows("other", rows, &merged, &error), -1);
  EXPECT_NE(error.find("no such table"), std::string::npos) << error;
  EXPECT_EQ(readFile("other"), before);
  EXPECT_EQ(dbMergeShippedRows("nowhere", rows, &merged, &error), -1);
}

}  // namespace
