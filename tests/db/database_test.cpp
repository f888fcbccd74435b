// The database files as mkdb builds them, the game's statements against them, and the access
// layer's guarantees: Shift-JIS texts round trip, NULL and missing rows read as "" and 0, an
// update that must change one row reports when it changed none, integers are range-checked.
#include "db/database.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "tests/support/db_test.h"

namespace {

// Every value of a prepared read: the first column of each row as Shift-JIS text.
std::vector<std::string> readColumn(const char* file, const char* sql, const char* bind = nullptr) {
  std::vector<std::string> out;
  DbConnection* db = dbOpen(file);
  DbStatement* st = dbPrepare(db, sql);
  EXPECT_NE(st, nullptr) << sql;
  // Parameters are numbered from 1, columns from 0.
  if (bind) dbBindText(st, 1, bind);
  while (dbStep(st) == kDbRow) out.push_back(dbColumnText(st, 0));
  dbFinalize(st);
  dbClose(db);
  return out;
}

// Gives the first column of the first row, or -1 when there is no row, so a missing row is not
// taken for a count of 0.
int readInt(const char* file, const std::string& sql) {
  DbConnection* db = dbOpen(file);
  DbStatement* st = dbPrepare(db, sql.c_str());
  EXPECT_NE(st, nullptr) << sql;
  int v = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  dbClose(db);
  return v;
}

// Runs a statement on a connection of its own and returns the result code, which the callers
// compare with 0.
int exec(const char* file, const char* sql) {
  DbConnection* db = dbOpen(file);
  int rc = dbExec(db, sql);
  dbClose(db);
  return rc;
}

// The value of "name = value" in a demo data file.
std::string demoValue(const std::string& file, const std::string& name) {
  std::istringstream in(readFile(demoDir() + "/db/" + file));
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    // Blank lines, comment lines starting with # and lines without an equals sign carry no value.
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    // The key ends at the first space or equals sign, so "name = value" and "name=value" both give
    // "name". The value starts at the first character after the sign that is not a space.
    std::string key = line.substr(0, line.find_first_of(" =", 0));
    if (key != name) continue;
    std::string v = line.substr(eq + 1);
    return v.substr(v.find_first_not_of(' '));
  }
  // An unknown name gives an empty text, as an empty key read from a database would.
  return "";
}

// What one table must look like. The columns are listed in the order of the table's definition,
// because the test compares them as a sequence.
struct TableShape {
  const char* table;
  std::vector<std::string> columns;
  int rows;                      // -1: checked elsewhere
  std::vector<std::string> key;  // the key columns (none for the one-row tables)
};

// The tables of the description file. The slot tables have 100 rows, one per slot, and the two
// stage tables have 2000, which is 20 for each of the 100 slots. Scripts, gallery and music have
// -1 here, and their tests count them.
const std::vector<TableShape>& descriptionShape() {
  static const std::vector<TableShape> shape = {
      {"t_parameter",
       {"dgm_vol", "se_vol", "main_vol", "window_size", "window_pct", "mouse_design", "mouse_auto",
        "speed", "font", "skip", "check_flg", "right_flg"},
       1,
       {}},
      {"m_pass", {"arcive"}, 1, {}},
      {"t_scenario", {"scriptName", "currentLine"}, -1, {"scriptName"}},
      {"t_save",
       {"id", "name", "message", "month", "day", "line", "scriptName", "Screen", "savedYmd"},
       100,
       {"id"}},
      {"t_save_detail",
       {"id", "message", "message2", "message3", "ruby", "ruby2", "ruby3", "rubyFlg", "EffectImage",
        "Effect", "BGM", "attack", "zoom", "centerFlg", "centerWhiteFlg", "cvd", "cg"},
       100,
       {"id"}},
      {"t_usa",
       {"sv_id",   "arm_flg",  "sp_flg",   "sb_flg",  "hf_flg", "ecm_flg", "zw_flg", "cw_flg",
        "rad_flg", "eum_flg",  "alartFlg", "enm_rot", "tag1",   "tag2",    "tag3",   "tag4",
        "tag5",    "com_char", "zoomTag",  "enmNum",  "zx",     "zy",      "zw",     "zh"},
       100,
       {"sv_id"}},
      {"t_gnode", {"id", "saveNo", "nodeId", "graphName"}, 2000, {"id"}},
      {"t_gvnode",
       {"id", "saveNo", "nodeId", "graphId", "bright", "x", "y", "orgx", "orgy", "mode"},
       2000,
       {"id"}},
      {"t_effect", {"svId", "dash", "past", "blue"}, 100, {"svId"}},
      {"t_cg",
       {"cg_id", "flg1",  "flg2",  "flg3",  "flg4",  "flg5",  "flg6",  "flg7",
        "flg8",  "flg9",  "flg10", "flg11", "flg12", "flg13", "flg14", "flg15",
        "flg16", "flg17", "flg18", "flg19", "flg20", "name"},
       -1,
       {"cg_id"}},
      {"t_music", {"id", "name", "dispName", "loopMs", "loopSp", "opened"}, -1, {"id"}},
  };
  return shape;
}

// Asks SQLite's own schema table, where the type condition leaves out indexes. The set makes the
// comparison independent of order and shows a table too many as well as one missing.
std::set<std::string> tablesOf(const char* file) {
  std::vector<std::string> t =
      readColumn(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  return std::set<std::string>(t.begin(), t.end());
}

class DatabaseFiles : public TempDirTest {
 protected:
  // Runs before each test, so a test may delete or change rows without touching the next one. The
  // base class goes first, and a failed build stops the test before its body.
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_TRUE(buildDemoDatabases());
  }
};

// [SECTION] The shipped files

TEST_F(DatabaseFiles, HoldExactlyTheTablesColumnsAndRowsTheGameUses) {
  std::set<std::string> expected;
  for (const TableShape& t : descriptionShape()) expected.insert(t.table);
  EXPECT_EQ(tablesOf(kDescriptionFile), expected);
  EXPECT_EQ(tablesOf(kVectorFile), std::set<std::string>{"m_pass"});
  // Both files have a table named m_pass. The one here holds the two script keys, the one in the
  // description file the archive key.
  EXPECT_EQ(readColumn(kVectorFile, "SELECT name FROM pragma_table_info('m_pass')"),
            (std::vector<std::string>{"elem", "key"}));
  EXPECT_EQ(readInt(kVectorFile, "SELECT count(*) FROM m_pass"), 1);

  for (const TableShape& t : descriptionShape()) {
    SCOPED_TRACE(t.table);
    EXPECT_EQ(readColumn(kDescriptionFile, "SELECT name FROM pragma_table_info(?)", t.table),
              t.columns);
    EXPECT_EQ(readColumn(kDescriptionFile,
                         "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", t.table),
              t.key);
    if (t.rows >= 0) {
      EXPECT_EQ(readInt(kDescriptionFile, std::string("SELECT count(*) FROM ") + t.table), t.rows);
    }
  }
  // One progress row per demo script, named as the game passes the path.
  std::vector<std::string> scripts =
      readColumn(kDescriptionFile, "SELECT scriptName FROM t_scenario ORDER BY scriptName");
  std::vector<std::string> expectedScripts;
  // A source such as usa.txt gives "./script/usa.rvk5". The folder is listed in no fixed order,
  // hence the sort before the comparison with the ordered query.
  for (const auto& e : std::filesystem::directory_iterator(demoDir() + "/scripts")) {
    expectedScripts.push_back("./script/" + e.path().stem().string() + ".rvk5");
  }
  std::sort(expectedScripts.begin(), expectedScripts.end());
  EXPECT_EQ(scripts, expectedScripts);
  // The progress tests below write to this row, so it must be among the demo scripts.
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), "./script/usa.rvk5"), scripts.end());
}

TEST_F(DatabaseFiles, SlotRowsAreNumberedAsTheSaveAndLoadAddressThem) {
  // Twenty stage rows per slot: ids 20 x (s - 1) + 1 .. 20 x s, all with saveNo s.
  for (const char* table : {"t_gnode", "t_gvnode"}) {
    SCOPED_TRACE(table);
    std::string t = table;
    // The division is a whole-number one: id 20 gives 19 / 20 + 1 = 1 and id 21 gives 20 / 20 + 1
    // = 2. The query counts the rows that break the rule.
    EXPECT_EQ(readInt(kDescriptionFile,
                      "SELECT count(*) FROM " + t + " WHERE saveNo <> (id - 1) / 20 + 1"),
              0);
    // With the 2000 rows counted in the test above and id as the key, a lowest id of 1 and a
    // highest of 2000 leave no gap.
    EXPECT_EQ(readInt(kDescriptionFile, "SELECT min(id) FROM " + t), 1);
    EXPECT_EQ(readInt(kDescriptionFile, "SELECT max(id) FROM " + t), 2000);
  }
  for (const char* sql : {"SELECT max(id) FROM t_save", "SELECT max(id) FROM t_save_detail",
                          "SELECT max(sv_id) FROM t_usa", "SELECT max(svId) FROM t_effect"}) {
    EXPECT_EQ(readInt(kDescriptionFile, sql), 100) << sql;
  }
}

// Each query counts the rows that differ from an empty slot, so 0 means that all of them agree.
TEST_F(DatabaseFiles, EmptySlotsHoldWhatTheReadersExpect) {
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_save WHERE line <> 0"), 0);
  // The stored value is the word null as a text, not SQL's NULL. The same holds for the ruby and
  // cg columns below.
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_save WHERE savedYmd <> 'null'"), 0);
  EXPECT_EQ(readInt(kDescriptionFile,
                    "SELECT count(*) FROM t_save_detail WHERE ruby <> 'null' OR ruby2 <> 'null' "
                    "OR ruby3 <> 'null' OR cg <> 'null'"),
            0);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_save_detail WHERE attack <> 1"), 0);
  // What else the slot page and the load test for: no thumbnail, no music, no attack picture,
  // every registry entry and stage slot free, no overlay and no standing effect.
  for (const char* sql : {
           "SELECT count(*) FROM t_save WHERE Screen <> ''",
           "SELECT count(*) FROM t_save_detail WHERE BGM <> '' OR EffectImage <> '' OR "
           "rubyFlg <> 0 OR Effect <> 0 OR centerFlg <> 0",
           "SELECT count(*) FROM t_gnode WHERE nodeId <> 0 OR graphName <> ''",
           "SELECT count(*) FROM t_gvnode WHERE graphId <> 0 OR nodeId <> 0",
           "SELECT count(*) FROM t_usa WHERE arm_flg <> 0 OR zw_flg <> 0 OR cw_flg <> 0 OR "
           "eum_flg <> 0 OR alartFlg <> 0",
           "SELECT count(*) FROM t_effect WHERE dash <> 0 OR past <> 0 OR blue <> 0",
       }) {
    EXPECT_EQ(readInt(kDescriptionFile, sql), 0) << sql;
  }
  // No column of a shipped row is NULL: every reader gets text or a number.
  for (const TableShape& t : descriptionShape()) {
    // The counts above cannot see a NULL, because in SQL a comparison with NULL is not true and
    // the row is left out. This loop closes that gap column by column.
    for (const std::string& c : t.columns) {
      EXPECT_EQ(readInt(kDescriptionFile, std::string("SELECT count(*) FROM ") + t.table +
                                              " WHERE " + c + " IS NULL"),
                0)
          << t.table << "." << c;
    }
  }
}

// A fresh gallery has 0 in the variants that can still be unlocked. The 2 in flg4 and flg20 is a
// separate value, which the unlock test below keeps as it is.
TEST_F(DatabaseFiles, GalleryRowsCoverTheRouteTableAndStartLocked) {
  EXPECT_EQ(dbCountCg(), 26);  // common 1-2, usa 3-15, wav 16-19, maf 20-23, bst 24-26
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_cg WHERE flg1 <> 0 OR flg3 <> 0"), 0);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_cg WHERE flg4 <> 2 OR flg20 <> 2"),
            0);
  // The ids are the first of each route's range, so a shift in the numbering shows as a wrong
  // name.
  EXPECT_EQ(readColumn(kDescriptionFile, "SELECT name FROM t_cg WHERE cg_id IN (1, 3, 16, 20, 24)"),
            (std::vector<std::string>{"com_a", "usa_a", "wav_a", "maf_a", "bst_a"}));
  EXPECT_EQ(dbCountMusic(), 10);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_music WHERE opened <> 0"), 0);
  EXPECT_EQ(readColumn(kDescriptionFile, "SELECT name FROM t_music WHERE id = 1"),
            std::vector<std::string>{"Menu"});
}

// Preparing makes SQLite check the table and column names against the real file. A statement that
// no longer fits the schema fails here without being run.
TEST_F(DatabaseFiles, EveryStatementOfTheGamePrepares) {
  std::vector<DbCatalogueEntry> catalogue = dbStatementCatalogue();
  EXPECT_GE(catalogue.size(), 28u);
  for (const DbCatalogueEntry& e : catalogue) {
    SCOPED_TRACE(e.sql);
    ASSERT_FALSE(e.sql.empty());
    DbConnection* db = dbOpen(e.file);
    ASSERT_NE(db, nullptr);
    // Starts at a value that is not kDbOk, so the check below also fails if the call leaves it
    // alone.
    int rc = -1;
    DbStatement* st = dbPrepare(db, e.sql.c_str(), &rc);
    EXPECT_EQ(rc, kDbOk);
    EXPECT_NE(st, nullptr);
    dbFinalize(st);
    dbClose(db);
  }
}

TEST_F(DatabaseFiles, StatementTextsAreTheGamesOwn) {
  // Texts whose exact bytes matter: double spaces included.
  EXPECT_STREQ(kSqlStoreWindowSize1, "UPDATE  t_parameter SET window_size = 1 ;");
  EXPECT_STREQ(kSqlSelectReadProgress, "SELECT currentLine FROM t_scenario WHERE scriptName =  ?");
  EXPECT_STREQ(kSqlSelectScriptKeys, "SELECT elem, key FROM m_pass");
  // Pages count from 0 and hold ten slots, so page 2 covers ids 2 x 10 + 1 = 21 to 30.
  EXPECT_EQ(dbSqlSlotPage(2),
            "SELECT  id, name, message, month, day, line, scriptName, Screen, savedYmd FROM t_save "
            "where id between 21 and 30 ORDER BY id ASC");
  // The music room has 20 rows to a page: page 1 starts at 21 and ends at 40.
  EXPECT_EQ(
      dbSqlMusicPage(1),
      "SELECT id, name, dispName, loopMs, loopSp, opened FROM t_music WHERE id BETWEEN 21 AND "
      "40 ORDER BY id ;");
  // The gallery has 12 rows to a page, so page 1 runs from 13 to 24.
  EXPECT_NE(dbSqlCgPage(1).find("between 13 AND 24"), std::string::npos);

  // Every statement the game runs, as it sends it.
  struct Text {
    const char* sql;
    const char* expected;
  };
  // The gallery page is a format with %d for its two bounds, while the other values that change
  // are bound through question marks. A change to a statement must be made here too, down to the
  // spaces.
  const Text texts[] = {
      {kSqlSelectSettings,
       "SELECT  dgm_vol, se_vol, main_vol, window_size, window_pct, mouse_design, mouse_auto, "
       "speed, font, skip, check_flg, right_flg  FROM t_parameter "},
      {kSqlUpdateSettings,
       "UPDATE t_parameter SET  dgm_vol = ?, se_vol = ?, main_vol = ?, window_size = ?, "
       "window_pct = ?, mouse_design = ?, mouse_auto = ?, speed = ?, font = ?, skip = ?, "
       "check_flg = ?, right_flg = ?  "},
      {kSqlStoreWindowSize2, "UPDATE t_parameter SET window_size = 2 ;"},
      {kSqlStoreWindowSize3, "UPDATE t_parameter SET window_size = 3 ;"},
      {kSqlSelectArchiveKey, "SELECT arcive FROM m_pass"},
      {kSqlUpdateReadProgress, "UPDATE t_scenario SET currentLine = ? where scriptName = ?;"},
      {kSqlUpdateSlotDetail,
       "update t_save_detail set message = ?, message2 = ?, message3 = ?, ruby = ?, ruby2 = ?, "
       "ruby3 = ?, rubyFlg = ?,  EffectImage = ?, Effect = ?, BGM = ?, attack = ?, zoom = ?,  "
       "centerFlg = ?, centerWhiteFlg = ?,cvd = ?, cg = ? where id = ?"},
      {kSqlUpdateSlotUsa,
       "update t_usa set  sp_flg = ?, sb_flg = ?, hf_flg = ?, ecm_flg = ?, arm_flg = ?, "
       "zw_flg = ?, cw_flg = ?, rad_flg = ?,eum_flg = ?,alartFlg = ?, enm_rot = ?, tag1 = ?, "
       "tag2 = ?,tag3 = ?, tag4 = ?, tag5 = ?,com_char = ?, zoomTag = ?, enmNum = ?, zx = ?, "
       "zy = ?, zw = ?, zh = ? where sv_id = ?;"},
      {kSqlUpdateGraphNode,
       "update t_gnode set  graphName = ?, nodeId = ? where id = ? and saveNo = ?"},
      {kSqlUpdateGraphView,
       "update t_gvnode set graphId = ?, nodeId = ?, bright = ?, x = ?, y = ?,orgx = ?, "
       "orgy = ?, mode = ? where id = ? and saveNo = ?"},
      {kSqlUpdateSlotEffects,
       "UPDATE t_effect SET (dash, past, blue) =  ( ?, ?, ?) WHERE svId = ? ;"},
      {kSqlSelectSlot,
       "select sv.name, sv.line, sv.scriptName, sd.message, sd.message2, sd.message3, "
       "sd.rubyFlg, sd.ruby, sd.ruby2, sd.ruby3, sv.month, sv.day, sd.BGM, sd.Effect, "
       "sd.EffectImage, sd.attack, sd.zoom, sd.centerFlg, sv.id,  sp_flg, sb_flg, hf_flg, "
       "ecm_flg, arm_flg, zw_flg, cw_flg, rad_flg, eum_flg, enm_rot, tag1, tag2,tag3, tag4, "
       "tag5, com_char, zoomTag ,enmNum, zx, zy, zw, zh, centerWhiteFlg, cvd, alartFlg, cg from "
       "t_save as sv inner join t_save_detail as sd on sv.id = sd.id INNER JOIN t_usa as usa ON "
       "usa.sv_id = sv.id where sv.id = ?"},
      {kSqlSelectGraphNode, "select nodeId, graphName, id from t_gnode  where id = ? "},
      {kSqlSelectGraphView,
       "select nodeId,  graphId, bright, x,  y,orgx, orgy,  mode, id from t_gvnode where id = ?"},
      {kSqlSelectSlotEffects, "SELECT dash, past, blue FROM t_effect WHERE svId = ? ;"},
      {kSqlSelectCgFlags,
       "SELECT flg1, flg2,flg3, flg4, flg5, flg6, flg7, flg8, flg9, flg10, flg11, flg12, flg13, "
       "flg14, flg15, flg16, flg17, flg18, flg19, flg20  FROM t_cg WHERE cg_id =?;"},
      {kSqlUpdateCgFlags,
       "UPDATE t_cg SET flg1 = ?, flg2 = ?, flg3 = ?, flg4 = ?, flg5 = ?, flg6 = ?, flg7 = ?, "
       "flg8 = ?, flg9 = ?, flg10 = ?, flg11 = ?, flg12 = ?, flg13 = ?, flg14 = ?, flg15 = ?, "
       "flg16 = ?, flg17 = ?, flg18 = ?, flg19 = ?, flg20 = ? WHERE cg_id = ?; "},
      {kSqlOpenAllMusic, "UPDATE t_music SET opened = 1;"},
      {kSqlCountCg, "SELECT  count(*) FROM t_cg;"},
      {kSqlSelectCgPage,
       "SELECT cg_id, flg1, flg2, flg3, flg4, flg5, flg6, flg7, flg8, flg9, flg10, flg11, flg12, "
       "flg13, flg14, flg15, flg16, flg17, flg18, flg19, flg20, name FROM t_cg WHERE cg_id "
       "between %d AND %d ORDER BY cg_id;"},
      {kSqlCountMusic, "SELECT  count(*) FROM t_music;"},
  };
  for (const Text& t : texts) EXPECT_STREQ(t.sql, t.expected);
}

TEST_F(DatabaseFiles, KeysComeFromTheFiles) {
  EXPECT_EQ(dbReadArchiveKey(), demoValue("archive_key.txt", "arcive"));
  // Both start at -1, so a call that reports success without filling them fails the comparison.
  int elem = -1, key = -1;
  EXPECT_EQ(dbReadScriptKeys(&elem, &key), 0);
  // The numbers are compared as texts, so the data file must write them plainly, without leading
  // zeros or trailing spaces.
  EXPECT_EQ(std::to_string(elem), demoValue("script_keys.txt", "elem"));
  EXPECT_EQ(std::to_string(key), demoValue("script_keys.txt", "key"));
}

// [SECTION] Texts

struct TextCase {
  const char* label;
  // The plain literal holds Shift-JIS bytes, the form in which the game handles its texts. The u8
  // literal below is UTF-8 whatever the compiler's character set for plain literals.
  const char* sjis;
  const char* utf8;  // as stored in the file
};

// The third text uses characters of Microsoft's code page 932 that stricter Shift-JIS tables lack
// or map differently. The fourth would do damage if it were pasted into a statement instead of
// bound to it.
const TextCase kTexts[] = {
    {"ascii", "mess", u8"mess"},
    {"double-byte", "貴方にとって自殺は、", u8"貴方にとって自殺は、"},
    {"cp932-only", "①髙～", u8"①髙～"},
    {"sql characters", "it's \"x\"; DROP TABLE t_save;--", u8"it's \"x\"; DROP TABLE t_save;--"},
    {"empty", "", u8""},
};

// One page of slots kept in both forms, so a test can tell a wrong conversion from wrong stored
// bytes.
struct PageRows {
  std::map<long, std::vector<std::string>> sjis;  // id -> columns converted
  std::map<long, std::vector<std::string>> raw;   // id -> columns as stored
};

// Called once for each row. Returning 0 asks for the next one. The values go straight into
// strings, so a NULL column has to arrive as an empty text and not as a null pointer, which the
// NULL test below exercises.
int collectPage(void* user, const DbRow& row) {
  PageRows* p = static_cast<PageRows*>(user);
  long id = dbRowInt(row, 0);
  for (int i = 0; i < row.count; ++i) {
    p->sjis[id].push_back(dbRowText(row, i));
    p->raw[id].push_back(row.values[i]);
  }
  return 0;
}

TEST_F(DatabaseFiles, ShiftJisTextsRoundTripAndAreStoredAsUtf8) {
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_NE(db, nullptr);
  // The texts take slots 1 to 5, all of them on page 0, which covers ids 1 to 10.
  int id = 1;
  for (const TextCase& t : kTexts) {
    // Every text of the statement differs, so a shared bind buffer would show.
    DbSlotRow row{t.sjis,
                  std::string(t.sjis) + "2",
                  0,
                  0,
                  id,
                  std::string("./script/") + t.sjis,
                  "./save/save" + std::to_string(id) + ".png",
                  "2019/1/9  (WED)"};
    EXPECT_EQ(dbWriteSlotRow(db, id, row), kDbDone) << t.label;
    ++id;
  }
  PageRows page;
  EXPECT_EQ(dbReadSlotPage(db, 0, collectPage, &page), kDbOk);
  dbClose(db);

  id = 1;
  for (const TextCase& t : kTexts) {
    SCOPED_TRACE(t.label);
    // The nine columns of the page query: 1 is the name, 2 the message, 5 the line, 6 the script
    // and 7 the picture.
    ASSERT_EQ(page.sjis[id].size(), 9u);
    EXPECT_EQ(page.sjis[id][1], t.sjis);
    EXPECT_EQ(page.sjis[id][2], std::string(t.sjis) + "2");
    EXPECT_EQ(page.sjis[id][5], std::to_string(id));
    EXPECT_EQ(page.sjis[id][6], std::string("./script/") + t.sjis);
    EXPECT_EQ(page.sjis[id][7], "./save/save" + std::to_string(id) + ".png");
    EXPECT_EQ(page.raw[id][1], t.utf8);
    ++id;
  }
  // The prepared read of the load gives the same texts.
  db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, kSqlSelectSlot);
  // Slot 3 holds the third text, the one with the code page's own characters.
  dbBindInt(st, 1, 3);
  ASSERT_EQ(dbStep(st), kDbRow);
  // The load reads its columns by position, so a column added to or taken from the query moves
  // those after it. The count catches that.
  EXPECT_EQ(dbColumnCount(st), 45);
  EXPECT_EQ(dbColumnText(st, 0), "①髙～");
  EXPECT_EQ(dbColumnText(st, 2), "./script/①髙～");
  // The text takes six bytes in Shift-JIS. Five leave room for two characters of two bytes each
  // and the closing zero, and the returned length leaves that zero out.
  char small[5];
  EXPECT_EQ(dbColumnTextTo(st, 0, small, sizeof small), 4);  // cut on a character boundary
  EXPECT_STREQ(small, "①髙");
  dbFinalize(st);
  dbClose(db);
  // The text with DROP TABLE was stored as data: the table is still there with all its rows.
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_save"), 100);
}

TEST_F(DatabaseFiles, ReadProgressIsKeyedByThePathAsPassed) {
  DbConnection* db = dbOpen(kDescriptionFile);
  EXPECT_EQ(dbBegin(db), kDbOk);
  // The update must find its row to give kDbDone, and the commit makes it visible to the
  // connection that the read below opens.
  EXPECT_EQ(dbWriteReadProgress(db, "./script/usa.rvk5", 42), kDbDone);
  EXPECT_EQ(dbCommit(db), kDbOk);
  dbClose(db);
  int value = -1, step = -1;
  EXPECT_EQ(dbReadReadProgress("./script/usa.rvk5", &value, &step), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(step, kDbRow);
  // The bare file name is another key and finds nothing. The call still succeeds with 0, and only
  // the step tells a missing row (kDbDone) from a stored 0 (kDbRow).
  EXPECT_EQ(dbReadReadProgress("usa.rvk5", &value, &step), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(step, kDbDone);
}

// [SECTION] Missing rows, NULL columns, failed opens

TEST_F(DatabaseFiles, NullColumnsAndMissingRowsReadAsEmpty) {
  // The name is a text column and the line a number, so both kinds of reader meet a NULL in the
  // same row.
  ASSERT_EQ(exec(kDescriptionFile, "UPDATE t_save SET name = NULL, line = NULL WHERE id = 4"), 0);
  PageRows page;
  DbConnection* db = dbOpen(kDescriptionFile);
  EXPECT_EQ(dbReadSlotPage(db, 0, collectPage, &page), kDbOk);
  ASSERT_EQ(page.raw[4].size(), 9u);
  EXPECT_EQ(page.raw[4][1], "");
  EXPECT_EQ(page.sjis[4][5], "");

  DbStatement* st = dbPrepare(db, kSqlSelectSlot);
  // There is no slot 500. The step ends at once, and the column readers must still give empty
  // values when there is no current row.
  dbBindInt(st, 1, 500);
  EXPECT_EQ(dbStep(st), kDbDone);
  EXPECT_EQ(dbColumnText(st, 0), "");
  EXPECT_EQ(dbColumnInt(st, 1), 0);
  // Starts with a character in it, to show that the call writes the closing zero even when there
  // is nothing to copy.
  char buf[8] = "x";
  EXPECT_EQ(dbColumnTextTo(st, 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  dbFinalize(st);

  // Left unset on purpose of the check: the 20 zeros have to come from the call, though it finds
  // no row.
  int flags[20];
  DbStatement* sel = dbPrepare(db, kSqlSelectCgFlags);
  EXPECT_EQ(dbReadCgFlags(sel, 999, flags), kDbDone);
  for (int f : flags) EXPECT_EQ(f, 0);
  dbFinalize(sel);
  dbClose(db);

  ASSERT_EQ(exec(kVectorFile, "DELETE FROM m_pass"), 0);
  // Starting from 7 shows that a failed read also sets both keys to 0 and does not leave old
  // values behind.
  int elem = 7, key = 7;
  EXPECT_EQ(dbReadScriptKeys(&elem, &key), -1);
  EXPECT_EQ(elem, 0);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(exec(kDescriptionFile, "DELETE FROM m_pass"), 0);
  EXPECT_EQ(dbReadArchiveKey(), "");
}

// SQLite finishes an UPDATE that matches no row as a success. Only the number of changed rows
// reveals it, and the write functions report that as kDbNotFound.
TEST_F(DatabaseFiles, AnUpdateOfAMissingRowReportsFailure) {
  ASSERT_EQ(exec(kDescriptionFile, "DELETE FROM t_save WHERE id = 7"), 0);
  DbConnection* db = dbOpen(kDescriptionFile);
  DbSlotRow row{"a", "b", 0, 0, 3, "c", "d", "e"};
  EXPECT_EQ(dbWriteSlotRow(db, 7, row), kDbNotFound);
  // The same values go into a row that exists, so the failure above is due to the missing row and
  // not to the data.
  EXPECT_EQ(dbWriteSlotRow(db, 8, row), kDbDone);
  EXPECT_EQ(dbWriteReadProgress(db, "./script/none.rvk5", 5), kDbNotFound);

  DbSettingsRow settings{5, 5, 10, 1, 10, 1, 0, 3, "Noto Sans CJK JP", 0, 0, ""};
  EXPECT_EQ(dbWriteSettingsRow(db, settings), kDbDone);
  dbClose(db);
  EXPECT_EQ(dbStoreWindowSize(2), 0);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT window_size FROM t_parameter"), 2);
  // Only the sizes 1, 2 and 3 have a statement.
  EXPECT_EQ(dbStoreWindowSize(4), -1);

  ASSERT_EQ(exec(kDescriptionFile, "DELETE FROM t_parameter"), 0);
  // Size 3 is valid, but the table's single row is gone, so nothing could be stored.
  EXPECT_EQ(dbStoreWindowSize(3), -1);
  db = dbOpen(kDescriptionFile);
  EXPECT_EQ(dbWriteSettingsRow(db, settings), kDbNotFound);
  dbClose(db);
}

TEST_F(DatabaseFiles, ATransactionRollsBackAsAWhole) {
  DbConnection* db = dbOpen(kDescriptionFile);
  // The line is 9 in this row, while every shipped slot has 0. A write that survived the rollback
  // would therefore show in the count at the end.
  DbSlotRow row{"x", "y", 0, 0, 9, "s", "", "null"};
  EXPECT_EQ(dbBegin(db), kDbOk);
  EXPECT_EQ(dbWriteSlotRow(db, 1, row), kDbDone);
  EXPECT_EQ(dbWriteSlotRow(db, 2, row), kDbDone);
  EXPECT_EQ(dbRollback(db), kDbOk);
  dbClose(db);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_save WHERE line <> 0"), 0);
}

// The settings save: COMMIT only after the UPDATE wrote the row, ROLLBACK in every other case,
// and the stored row is the old one or the new one, never a mixture.
enum SettingsBlocker { kNoBlocker, kNoRow, kAnotherWriter, kAnotherReader };
// The result of the update and that of the commit are separate fields, because a save can write
// its row and still fail to commit.
struct SettingsStoreCase {
  const char* name;
  SettingsBlocker blocker;
  int step;      // the UPDATE's result
  bool commits;  // COMMIT ran and succeeded
  bool stored;   // the new values are in the file afterwards
};
class SettingsStore : public DatabaseFiles,
                      public ::testing::WithParamInterface<SettingsStoreCase> {};

// The blocker is put in place first, on a second connection where one is needed. The save then
// runs once, the blocker is lifted, and the file is read to see which values it holds.
TEST_P(SettingsStore, CommitsOnlyAWrittenRowAndRollsBackOtherwise) {
  const SettingsStoreCase& c = GetParam();
  if (c.blocker == kNoRow) {
    ASSERT_EQ(exec(kDescriptionFile, "DELETE FROM t_parameter"), 0);
  }
  DbConnection* other = nullptr;
  if (c.blocker == kAnotherWriter || c.blocker == kAnotherReader) {
    other = dbOpen(kDescriptionFile);
    // BEGIN EXCLUSIVE locks the file at once. A plain BEGIN takes no lock until its first
    // statement, so the reader's case needs the query below.
    ASSERT_EQ(dbExec(other, c.blocker == kAnotherWriter ? "BEGIN EXCLUSIVE" : "BEGIN"), kDbOk);
    if (c.blocker == kAnotherReader) {
      // With SQLite's rollback journal a reader lets another connection run its UPDATE, but the
      // COMMIT has to wait until no reader is left. That is why this case has a good step and a
      // failed commit.
      ASSERT_EQ(dbExec(other, "SELECT count(*) FROM t_parameter"), kDbOk);  // holds a read lock
    }
  }
  // A face whose UTF-8 form (96 bytes) is half again as long as its Shift-JIS form.
  std::string longFace;
  // Each character takes two bytes in Shift-JIS and three in UTF-8, so 62 bytes grow to 93. A
  // buffer sized by the Shift-JIS length would cut the name.
  for (int i = 0; i < 31; ++i) longFace += "\x88\x9f";  // 31 x "亜"
  DbSettingsRow row{7, 2, 9, 2, 4, 0, 1, 4, longFace, 1, 0, longFace};
  const DbSettingsStore r = dbStoreSettings(row);
  // The other connection lets go of its lock before the checks, which open the file again and
  // could not read it under an exclusive lock.
  if (other) {
    dbExec(other, "ROLLBACK");
    dbClose(other);
  }
  EXPECT_EQ(r.step, c.step);
  // Exactly one of the two must have succeeded. After a busy COMMIT the transaction is still open,
  // so the save has to roll it back.
  EXPECT_EQ(r.commit == kDbOk, c.commits);
  EXPECT_EQ(r.rollback == kDbOk, !c.commits) << "a save that did not commit was not rolled back";
  // Without a row there are no values to compare: readInt would give -1.
  if (c.blocker != kNoRow) {
    // The shipped row has speed 3 and dgm_vol 5, the new one 4 and 7. Two columns are read so that
    // a half-written row would show.
    EXPECT_EQ(readInt(kDescriptionFile, "SELECT speed FROM t_parameter"), c.stored ? 4 : 3);
    EXPECT_EQ(readInt(kDescriptionFile, "SELECT dgm_vol FROM t_parameter"), c.stored ? 7 : 5);
  }
  if (c.stored) {
    DbConnection* db = dbOpen(kDescriptionFile);
    std::string font;
    // Column 8, counted from 0, is the font in the settings query.
    dbReadSettingsRow(
        db,
        [](void* user, const DbRow& r) {
          *static_cast<std::string*>(user) = dbRowText(r, 8);
          return 0;
        },
        &font);
    dbClose(db);
    EXPECT_EQ(font, longFace) << "the face name did not survive its UTF-8 form";
  }
}

// A writer stops the save at its UPDATE and a reader only at its COMMIT. Both must leave the old
// row in place.
const SettingsStoreCase kSettingsStoreCases[] = {
    {"Written", kNoBlocker, kDbDone, true, true},
    {"NoRow", kNoRow, kDbNotFound, false, false},
    {"AnotherWriterHoldsTheFile", kAnotherWriter, 5 /* SQLITE_BUSY */, false, false},
    {"AReaderBlocksTheCommit", kAnotherReader, kDbDone, false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStore, ::testing::ValuesIn(kSettingsStoreCases),
                         [](const ::testing::TestParamInfo<SettingsStoreCase>& i) {
                           return std::string(i.param.name);
                         });

// Without the game's database files every operation fails as a failed open does, and leaves no
// file behind: an empty file would pass for a database that the build never builds again.
TEST_F(TempDirTest, MissingDatabaseFilesAreNeverCreated) {
  struct Case {
    const char* label;
    // True when the operation failed in its own way: a null handle, an error code, or an empty or
    // zero result.
    std::function<bool()> failed;
  };
  const Case cases[] = {
      {"open Description",
       [] {
         // Starts as kDbOk, so the case passes only if the failed open writes an error there.
         int rc = kDbOk;
         DbConnection* db = dbOpen(kDescriptionFile, &rc);
         dbClose(db);
         return db == nullptr && rc != kDbOk;
       }},
      {"open vector", [] { return dbOpen(kVectorFile) == nullptr; }},
      {"store the window size", [] { return dbStoreWindowSize(1) == -1; }},
      {"read the archive key", [] { return dbReadArchiveKey().empty(); }},
      {"read the script keys",
       [] {
         int elem = -1, key = -1;
         // A failed read still sets both outputs, so a caller that ignores the result gets 0 and
         // not an old value.
         return dbReadScriptKeys(&elem, &key) != 0 && elem == 0 && key == 0;
       }},
      {"read progress",
       [] {
         int value = -1, step = 0;
         dbReadReadProgress("./script/usa.rvk5", &value, &step);
         // The step holds an error code here. That sets a missing file apart from a missing row,
         // which gives kDbDone.
         return value == 0 && step != kDbRow && step != kDbDone;
       }},
      {"unlock a CG", [] { return dbUnlockCgVariant("usa_a", 3) != kDbDone; }},
      {"open all music", [] { return dbOpenAllMusic() != kDbOk; }},
      {"count the gallery", [] { return dbCountCg() <= 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(c.failed());
    // Checked after each operation, because SQLite's plain open creates a file that is missing,
    // and the label then names the call that did it.
    EXPECT_FALSE(std::filesystem::exists(kDescriptionFile));
    EXPECT_FALSE(std::filesystem::exists(kVectorFile));
  }
}

TEST_F(TempDirTest, AFailedOpenIsNeverUsed) {
  std::filesystem::create_directory(kDescriptionFile);  // a folder cannot be opened as a database
  int rc = 0;
  EXPECT_EQ(dbOpen(kDescriptionFile, &rc), nullptr);
  EXPECT_NE(rc, kDbOk);
  // The layer accepts a null handle and answers with kDbMisuse or an empty value, so callers can
  // carry on after a failed open without crashing.
  EXPECT_EQ(dbPrepare(nullptr, kSqlCountCg, &rc), nullptr);
  EXPECT_EQ(rc, kDbMisuse);
  EXPECT_EQ(dbExec(nullptr, "BEGIN"), kDbMisuse);
  EXPECT_EQ(dbStep(nullptr), kDbMisuse);
  EXPECT_EQ(dbColumnText(nullptr, 0), "");
  // Closing nothing counts as success, which lets a caller close on every path.
  EXPECT_EQ(dbClose(nullptr), kDbOk);
  EXPECT_EQ(dbReadArchiveKey(), "");
  EXPECT_EQ(dbStoreWindowSize(1), -1);
  EXPECT_EQ(dbCountCg(), 0);
  int value = 9, step = 0;
  // With no database the call returns -1, whereas a missing row in an open one returns 0.
  EXPECT_EQ(dbReadReadProgress("./script/usa.rvk5", &value, &step), -1);
  EXPECT_EQ(value, 0);
  EXPECT_NE(step, kDbRow);
  EXPECT_NE(step, kDbDone);
}

// A failed step names the statement and SQLite's message on standard error; the diagnostic
// lines on standard output stay as they are.
TEST_F(DatabaseFiles, AFailedStepNamesTheStatementAndSqlitesMessage) {
  // One connection serves all three cases, so each also shows that the failure before it left the
  // connection usable.
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_NE(db, nullptr);
  struct Case {
    const char* sql;
    std::function<void()> run;
    const char* message;  // SQLite's words
  };
  const char* badColumn = "SELECT nope FROM t_parameter";
  const char* badTable = "UPDATE t_nothing SET a = 1;";
  // Slot 1 is already in the table, so this one prepares well and fails only when it is stepped.
  const char* twice = "INSERT INTO t_save (id) VALUES (1)";
  // The three fail at different stages: while being prepared, in a direct run, and at the step.
  // All must be reported in the same form.
  const Case cases[] = {
      {badColumn, [&] { EXPECT_EQ(dbPrepare(db, badColumn), nullptr); }, "no such column: nope"},
      {badTable, [&] { EXPECT_NE(dbExec(db, badTable), kDbOk); }, "no such table: t_nothing"},
      {twice,
       [&] {
         DbStatement* st = dbPrepare(db, twice);
         EXPECT_NE(dbStep(st), kDbDone);
         dbFinalize(st);
       },
       "UNIQUE constraint failed"},
  };
  for (const Case& c : cases) {
    // Captured anew for each case, so the text can hold only that statement's message.
    StderrCapture err;
    StdoutCapture out;
    c.run();
    const std::string line = err.text();
    EXPECT_NE(line.find(std::string("lanternfall: database step failed: ") + c.sql + ": "),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_EQ(out.text(), "");
  }
  dbClose(db);
  StderrCapture err;
  EXPECT_EQ(dbOpen("missing"), nullptr);
  EXPECT_NE(err.text().find("lanternfall: database \"missing\" not opened: "), std::string::npos);
}

// [SECTION] Integers in statement texts

TEST_F(DatabaseFiles, IntegersOutsideTheirRangeRunNoStatement) {
  // An empty text stands for a refused page. The 100 slots fill pages 0 to 9, so 10 is the first
  // one too far.
  EXPECT_EQ(dbSqlSlotPage(-1), "");
  EXPECT_EQ(dbSqlSlotPage(10), "");
  EXPECT_EQ(dbSqlCgPage(-1), "");
  // INT_MAX / 12 is 178956970. The last id of that page would be 178956970 x 12 + 12 = 2147483652,
  // just above the largest int, so the page has to be checked before the bounds are worked out.
  EXPECT_EQ(dbSqlCgPage(INT_MAX / 12), "");
  EXPECT_EQ(dbSqlMusicPage(-3), "");
  EXPECT_EQ(dbSqlCgPage(3), "");     // the gallery has pages 0..2
  EXPECT_EQ(dbSqlMusicPage(3), "");  // so has the music room
  // The variants are the columns flg1 to flg20, so 0 and 21 lie just outside on either side.
  EXPECT_EQ(dbSqlUnlockCgVariant(0), "");
  EXPECT_EQ(dbSqlUnlockCgVariant(21), "");
  DbConnection* db = dbOpen(kDescriptionFile);
  // The refusal comes before any row is read. With a row, collectPage would write through the null
  // pointer passed here.
  EXPECT_EQ(dbReadSlotPage(db, 10, collectPage, nullptr), kDbRange);
  DbSlotRow row{"a", "b", 0, 0, 1, "c", "d", "e"};
  // Slots start at 1, and kDbQuickSlot is the highest number that may be written.
  EXPECT_EQ(dbWriteSlotRow(db, 0, row), kDbRange);
  EXPECT_EQ(dbWriteSlotRow(db, kDbQuickSlot + 1, row), kDbRange);
  dbClose(db);
  EXPECT_EQ(dbUnlockCgVariant("usa_a", 21), kDbRange);
  EXPECT_EQ(dbReadCgPage(-1, nullptr, nullptr), kDbRange);
  EXPECT_EQ(dbReadMusicPage(-1, nullptr, nullptr), kDbRange);
  EXPECT_EQ(dbReadCgPage(3, nullptr, nullptr), kDbRange);
  EXPECT_EQ(dbReadMusicPage(3, nullptr, nullptr), kDbRange);
}

// [SECTION] Unlocks and extras

int countRows(void* user, const DbRow&) {
  // Counts the rows of a page and returns 0 so that the read goes on to the end.
  ++*static_cast<int*>(user);
  return 0;
}

TEST_F(DatabaseFiles, UnlocksReachTheirRowsAndPagesReadTheirRange) {
  EXPECT_EQ(dbUnlockCgVariant("usa_a", 3), kDbDone);
  // The name usa_a belongs to id 3, and variant 3 is the column flg3. The next check makes sure
  // that its neighbour stayed locked.
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT flg3 FROM t_cg WHERE cg_id = 3"), 1);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT flg2 FROM t_cg WHERE cg_id = 3"), 0);
  // Unlike the slot writes, an unlock that matches no row is no failure.
  EXPECT_EQ(dbUnlockCgVariant("nobody's", 1), kDbDone);  // no row: nothing changes

  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* sel = dbPrepare(db, kSqlSelectCgFlags);
  // The statements are prepared once and handed to the read and write functions, which leave them
  // open. The caller finalizes them before closing the connection.
  DbStatement* upd = dbPrepare(db, kSqlUpdateCgFlags);
  int flags[20];
  EXPECT_EQ(dbReadCgFlags(sel, 3, flags), kDbRow);
  // The array counts from 0: flags[2] is flg3, unlocked above, and flags[3] is flg4 with its 2.
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[3], 2);
  // Opens every variant but leaves a 2 alone. The first four then add up to 1 + 1 + 1 + 2 = 5,
  // which the query below confirms.
  for (int& f : flags) f = f == 2 ? 2 : 1;
  EXPECT_EQ(dbWriteCgFlags(upd, 3, flags), kDbDone);
  dbFinalize(sel);
  dbFinalize(upd);
  dbClose(db);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT flg1 + flg2 + flg3 + flg4 FROM t_cg WHERE cg_id = 3"),
            5);

  EXPECT_EQ(dbOpenAllMusic(), kDbOk);
  EXPECT_EQ(readInt(kDescriptionFile, "SELECT count(*) FROM t_music WHERE opened = 1"), 10);

  // The 26 gallery rows fill two pages of 12 and leave 2 for the last one. The 10 music rows all
  // fit on the first page of 20.
  int rows = 0;
  EXPECT_EQ(dbReadCgPage(0, countRows, &rows), kDbOk);
  EXPECT_EQ(rows, 12);
  rows = 0;
  EXPECT_EQ(dbReadCgPage(2, countRows, &rows), kDbOk);
  EXPECT_EQ(rows, 2);
  rows = 0;
  EXPECT_EQ(dbReadMusicPage(0, countRows, &rows), kDbOk);
  EXPECT_EQ(rows, 10);
}

}  // namespace
