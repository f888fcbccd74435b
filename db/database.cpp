// The database layer: statement texts, the access layer over SQLite and the game's operations.
// Every connection lives for one operation; texts cross the boundary as Shift-JIS <-> UTF-8.
#include "db/database.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/additions.h"
#include "platform/platform.h"

const char* const kDescriptionFile = "Description";
const char* const kVectorFile = "vector";

// [SECTION] Statement texts

const char* const kSqlSelectSettings =
    "SELECT  dgm_vol, se_vol, main_vol, window_size, window_pct, mouse_design, mouse_auto, speed, "
    "font, skip, check_flg, right_flg  FROM t_parameter ";
const char* const kSqlUpdateSettings =
    "UPDATE t_parameter SET  dgm_vol = ?, se_vol = ?, main_vol = ?, window_size = ?, "
    "window_pct = ?, mouse_design = ?, mouse_auto = ?, speed = ?, font = ?, skip = ?, "
    "check_flg = ?, right_flg = ?  ";
const char* const kSqlStoreWindowSize1 = "UPDATE  t_parameter SET window_size = 1 ;";
const char* const kSqlStoreWindowSize2 = "UPDATE t_parameter SET window_size = 2 ;";
const char* const kSqlStoreWindowSize3 = "UPDATE t_parameter SET window_size = 3 ;";
const char* const kSqlSelectArchiveKey = "SELECT arcive FROM m_pass";
const char* const kSqlSelectScriptKeys = "SELECT elem, key FROM m_pass";
const char* const kSqlSelectReadProgress =
    "SELECT currentLine FROM t_scenario WHERE scriptName =  ?";
const char* const kSqlUpdateReadProgress =
    "UPDATE t_scenario SET currentLine = ? where scriptName = ?;";
const char* const kSqlSelectSlotPage =
    "SELECT  id, name, message, month, day, line, scriptName, Screen, savedYmd FROM t_save where "
    "id between %d and %d ORDER BY id ASC";
const char* const kSqlUpdateSlot =
    "UPDATE t_save SET name = ?, message = ?, month = ?, day = ?, line = ?, scriptName = ?, "
    "Screen = ?, savedYmd = ? WHERE id = ?;";
const char* const kSqlUpdateSlotDetail =
    "update t_save_detail set message = ?, message2 = ?, message3 = ?, ruby = ?, ruby2 = ?, "
    "ruby3 = ?, rubyFlg = ?,  EffectImage = ?, Effect = ?, BGM = ?, attack = ?, zoom = ?,  "
    "centerFlg = ?, centerWhiteFlg = ?,cvd = ?, cg = ? where id = ?";
const char* const kSqlUpdateSlotUsa =
    "update t_usa set  sp_flg = ?, sb_flg = ?, hf_flg = ?, ecm_flg = ?, arm_flg = ?, zw_flg = ?, "
    "cw_flg = ?, rad_flg = ?,eum_flg = ?,alartFlg = ?, enm_rot = ?, tag1 = ?, tag2 = ?,tag3 = ?, "
    "tag4 = ?, tag5 = ?,com_char = ?, zoomTag = ?, enmNum = ?, zx = ?, zy = ?, zw = ?, zh = ? "
    "where sv_id = ?;";
const char* const kSqlUpdateGraphNode =
    "update t_gnode set  graphName = ?, nodeId = ? where id = ? and saveNo = ?";
const char* const kSqlUpdateGraphView =
    "update t_gvnode set graphId = ?, nodeId = ?, bright = ?, x = ?, y = ?,orgx = ?, orgy = ?, "
    "mode = ? where id = ? and saveNo = ?";
const char* const kSqlUpdateSlotEffects =
    "UPDATE t_effect SET (dash, past, blue) =  ( ?, ?, ?) WHERE svId = ? ;";
const char* const kSqlSelectSlot =
    "select sv.name, sv.line, sv.scriptName, sd.message, sd.message2, sd.message3, sd.rubyFlg, "
    "sd.ruby, sd.ruby2, sd.ruby3, sv.month, sv.day, sd.BGM, sd.Effect, sd.EffectImage, sd.attack, "
    "sd.zoom, sd.centerFlg, sv.id,  sp_flg, sb_flg, hf_flg, ecm_flg, arm_flg, zw_flg, cw_flg, "
    "rad_flg, eum_flg, enm_rot, tag1, tag2,tag3, tag4, tag5, com_char, zoomTag ,enmNum, zx, zy, "
    "zw, zh, centerWhiteFlg, cvd, alartFlg, cg from t_save as sv inner join t_save_detail as sd "
    "on sv.id = sd.id INNER JOIN t_usa as usa ON usa.sv_id = sv.id where sv.id = ?";
const char* const kSqlSelectGraphNode = "select nodeId, graphName, id from t_gnode  where id = ? ";
const char* const kSqlSelectGraphView =
    "select nodeId,  graphId, bright, x,  y,orgx, orgy,  mode, id from t_gvnode where id = ?";
const char* const kSqlSelectSlotEffects = "SELECT dash, past, blue FROM t_effect WHERE svId = ? ;";
const char* const kSqlSelectSlotRow =
    "SELECT  id, name, message, month, day, line, scriptName, Screen, savedYmd FROM t_save WHERE "
    "id = ?";
// A flag holding 2 marks a variant that does not exist and is never overwritten.
const char* const kSqlUnlockCgVariant =
    "UPDATE t_cg SET flg%d = 1 WHERE name = ? AND flg%d IS NOT 2;";
const char* const kSqlSelectCgFlags =
    "SELECT flg1, flg2,flg3, flg4, flg5, flg6, flg7, flg8, flg9, flg10, flg11, flg12, flg13, "
    "flg14, flg15, flg16, flg17, flg18, flg19, flg20  FROM t_cg WHERE cg_id =?;";
const char* const kSqlUpdateCgFlags =
    "UPDATE t_cg SET flg1 = ?, flg2 = ?, flg3 = ?, flg4 = ?, flg5 = ?, flg6 = ?, flg7 = ?, "
    "flg8 = ?, flg9 = ?, flg10 = ?, flg11 = ?, flg12 = ?, flg13 = ?, flg14 = ?, flg15 = ?, "
    "flg16 = ?, flg17 = ?, flg18 = ?, flg19 = ?, flg20 = ? WHERE cg_id = ?; ";
const char* const kSqlOpenAllMusic = "UPDATE t_music SET opened = 1;";
const char* const kSqlCountCg = "SELECT  count(*) FROM t_cg;";
const char* const kSqlSelectCgPage =
    "SELECT cg_id, flg1, flg2, flg3, flg4, flg5, flg6, flg7, flg8, flg9, flg10, flg11, flg12, "
    "flg13, flg14, flg15, flg16, flg17, flg18, flg19, flg20, name FROM t_cg WHERE cg_id between "
    "%d AND %d ORDER BY cg_id;";
const char* const kSqlCountMusic = "SELECT  count(*) FROM t_music;";
const char* const kSqlSelectMusicPage =
    "SELECT id, name, dispName, loopMs, loopSp, opened FROM t_music WHERE id BETWEEN %d AND %d "
    "ORDER BY id ;";

// [SECTION] Formatted statements

// The two page bounds first = perPage x page + 1, last = perPage x page + perPage; "" when the
// page is negative or its bounds would not fit an int.
static std::string formatPage(const char* format, int page, int perPage) {
  if (page < 0 || page > (INT_MAX - perPage) / perPage) return "";
  char buf[512];
  std::snprintf(buf, sizeof buf, format, perPage * page + 1, perPage * page + perPage);
  return buf;
}

std::string dbSqlSlotPage(int page) {
  if (page > 9) return "";
  return formatPage(kSqlSelectSlotPage, page, 10);
}
std::string dbSqlCgPage(int page) {
  if (page >= kDbCgPages) return "";
  return formatPage(kSqlSelectCgPage, page, 12);
}
std::string dbSqlMusicPage(int page) {
  if (page >= kDbMusicPages) return "";
  return formatPage(kSqlSelectMusicPage, page, 20);
}

std::string dbSqlUnlockCgVariant(int n) {
  if (n < 1 || n > 20) return "";
  char buf[128];
  std::snprintf(buf, sizeof buf, kSqlUnlockCgVariant, n, n);
  return buf;
}

std::vector<DbCatalogueEntry> dbStatementCatalogue() {
  const char* d = kDescriptionFile;
  return {
      {d, kSqlSelectSettings},
      {d, kSqlUpdateSettings},
      {d, kSqlStoreWindowSize3},
      {d, kSqlStoreWindowSize1},
      {d, kSqlStoreWindowSize2},
      {d, kSqlSelectArchiveKey},
      {kVectorFile, kSqlSelectScriptKeys},
      {d, kSqlSelectReadProgress},
      {d, kSqlUpdateReadProgress},
      {d, dbSqlSlotPage(0)},
      {d, kSqlUpdateSlot},
      {d, kSqlUpdateSlotDetail},
      {d, kSqlUpdateSlotUsa},
      {d, kSqlUpdateGraphNode},
      {d, kSqlUpdateGraphView},
      {d, kSqlUpdateSlotEffects},
      {d, kSqlSelectSlot},
      {d, kSqlSelectGraphNode},
      {d, kSqlSelectGraphView},
      {d, kSqlSelectSlotEffects},
      {d, kSqlSelectSlotRow},
      {d, dbSqlUnlockCgVariant(20)},
      {d, kSqlSelectCgFlags},
      {d, kSqlUpdateCgFlags},
      {d, kSqlOpenAllMusic},
      {d, kSqlCountCg},
      {d, dbSqlCgPage(0)},
      {d, kSqlCountMusic},
      {d, dbSqlMusicPage(0)},
  };
}

// [SECTION] Access layer

struct DbConnection {
  sqlite3* handle;
};
struct DbStatement {
  sqlite3_stmt* handle;
  bool hasRow;  // the last step delivered a row
};

// UTF-8 (from the file) to Shift-JIS into dest, bounded; "" for nullptr or a failed conversion.
static int utf8ToSjisInto(const char* utf8, char* dest, int destSize) {
  if (dest == nullptr || destSize <= 0) return 0;
  dest[0] = '\0';
  if (utf8 == nullptr || utf8[0] == '\0') return 0;
  int n = convertCodePage(65001, utf8, 932, dest, destSize);
  if (n < 0) {
    dest[0] = '\0';
    return 0;
  }
  return n;
}

static std::string utf8ToSjisString(const char* utf8) {
  if (utf8 == nullptr || utf8[0] == '\0') return "";
  // A Shift-JIS text is never longer than its UTF-8 form.
  std::vector<char> buf(std::strlen(utf8) + 1);
  int n = utf8ToSjisInto(utf8, buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data(), n);
}

// The warning channel's line for a failed step: the statement and SQLite's message (or why there
// was nothing to run it on).
static void warnStep(const char* sql, const char* message) {
  warnPrint("database step failed: %s: %s", sql != nullptr ? sql : "(no statement)", message);
}

static const char* const kNoDatabase = "no database is open";

DbConnection* dbOpen(const char* sjisPath, int* result) {
  std::string native = filePathToNative(sjisPath ? sjisPath : "");
  sqlite3* handle = nullptr;
  // Read-write, never created: the game's files ship with it, and an empty file made here would
  // pass for a database that the build's "only when missing" never builds again.
  int rc = sqlite3_open_v2(native.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
  if (result) *result = rc;
  if (rc != SQLITE_OK) {
    warnPrint("database \"%s\" not opened: %s", native.c_str(),
              handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    sqlite3_close(handle);
    return nullptr;
  }
  return new DbConnection{handle};
}

int dbSetBusyTimeout(DbConnection* db, int ms) {
  if (db == nullptr) return kDbMisuse;
  return sqlite3_busy_timeout(db->handle, ms);
}

int dbClose(DbConnection* db) {
  if (db == nullptr) return SQLITE_OK;
  int rc = sqlite3_close(db->handle);
  if (rc != SQLITE_OK) {
    // A statement is still open: close once it is finalized, and free the wrapper now.
    sqlite3_close_v2(db->handle);
  }
  delete db;
  return rc;
}

int dbExec(DbConnection* db, const char* sql) {
  if (sql == nullptr) return kDbMisuse;
  if (db == nullptr) {
    warnStep(sql, kNoDatabase);
    return kDbMisuse;
  }
  int rc = sqlite3_exec(db->handle, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) warnStep(sql, sqlite3_errmsg(db->handle));
  return rc;
}

int dbBegin(DbConnection* db) { return dbExec(db, "BEGIN"); }
int dbCommit(DbConnection* db) { return dbExec(db, "COMMIT"); }
int dbRollback(DbConnection* db) { return dbExec(db, "ROLLBACK"); }

int dbChanges(DbConnection* db) { return db ? sqlite3_changes(db->handle) : 0; }

long dbRowInt(const DbRow& row, int i) {
  if (i < 0 || i >= row.count) return 0;
  return std::atol(row.values[i]);
}

std::string dbRowText(const DbRow& row, int i) {
  if (i < 0 || i >= row.count) return "";
  return utf8ToSjisString(row.values[i]);
}

int dbRowTextTo(const DbRow& row, int i, char* dest, int destSize) {
  if (i < 0 || i >= row.count) {
    if (dest && destSize > 0) dest[0] = '\0';
    return 0;
  }
  return utf8ToSjisInto(row.values[i], dest, destSize);
}

struct RowCallbackContext {
  DbRowCallback callback;
  void* user;
};

static int execRowThunk(void* context, int count, char** values, char**) {
  RowCallbackContext* ctx = static_cast<RowCallbackContext*>(context);
  std::vector<const char*> safe(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) safe[i] = values[i] ? values[i] : "";
  DbRow row{count, safe.data()};
  return ctx->callback ? ctx->callback(ctx->user, row) : 0;
}

int dbExecRows(DbConnection* db, const char* sql, DbRowCallback callback, void* user) {
  if (sql == nullptr || sql[0] == '\0') return kDbMisuse;
  if (db == nullptr) {
    warnStep(sql, kNoDatabase);
    return kDbMisuse;
  }
  RowCallbackContext ctx{callback, user};
  int rc = sqlite3_exec(db->handle, sql, execRowThunk, &ctx, nullptr);
  // A callback that stops the read on purpose makes SQLITE_ABORT: no failure.
  if (rc != SQLITE_OK && rc != SQLITE_ABORT) warnStep(sql, sqlite3_errmsg(db->handle));
  return rc;
}

DbStatement* dbPrepare(DbConnection* db, const char* sql, int* result) {
  if (db == nullptr || sql == nullptr) {
    if (sql != nullptr) warnStep(sql, kNoDatabase);
    if (result) *result = kDbMisuse;
    return nullptr;
  }
  sqlite3_stmt* handle = nullptr;
  int rc = sqlite3_prepare_v2(db->handle, sql, -1, &handle, nullptr);
  if (result) *result = rc;
  if (rc != SQLITE_OK || handle == nullptr) {
    warnStep(sql, rc != SQLITE_OK ? sqlite3_errmsg(db->handle) : "the text holds no statement");
    sqlite3_finalize(handle);
    if (result && rc == SQLITE_OK) *result = kDbError;  // an empty text prepares to nothing
    return nullptr;
  }
  return new DbStatement{handle, false};
}

int dbReset(DbStatement* st) {
  if (st == nullptr) return kDbMisuse;
  st->hasRow = false;
  return sqlite3_reset(st->handle);
}

int dbFinalize(DbStatement* st) {
  if (st == nullptr) return SQLITE_OK;
  int rc = sqlite3_finalize(st->handle);
  delete st;
  return rc;
}

// A bind that failed: the statement, the parameter and SQLite's message.
static int checkedBind(DbStatement* st, int index, int rc) {
  if (rc != SQLITE_OK) {
    warnPrint("database step failed: %s: parameter %d: %s", sqlite3_sql(st->handle), index,
              sqlite3_errmsg(sqlite3_db_handle(st->handle)));
  }
  return rc;
}

int dbBindInt(DbStatement* st, int index, int value) {
  if (st == nullptr) return kDbMisuse;
  return checkedBind(st, index, sqlite3_bind_int(st->handle, index, value));
}

int dbBindText(DbStatement* st, int index, const char* sjis) {
  if (st == nullptr) return kDbMisuse;
  std::string text = sjis ? sjis : "";
  std::string utf8;
  int rc = SQLITE_OK;
  if (!text.empty()) {
    // A UTF-8 text is at most 3/2 of its Shift-JIS form (2 bytes -> 3, 1 byte -> at most 3).
    std::vector<char> buf(text.size() * 3 + 1);
    int n = convertCodePage(932, text.c_str(), 65001, buf.data(), static_cast<int>(buf.size()));
    if (n < 0) {
      rc = kDbError;
      warnPrint("database step failed: %s: parameter %d: the text is not Shift-JIS",
                sqlite3_sql(st->handle), index);
    } else {
      utf8.assign(buf.data(), n);
    }
  }
  int bound = checkedBind(st, index,
                          sqlite3_bind_text(st->handle, index, utf8.c_str(),
                                            static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
  return bound != SQLITE_OK ? bound : rc;
}

int dbBindNull(DbStatement* st, int index) {
  if (st == nullptr) return kDbMisuse;
  return checkedBind(st, index, sqlite3_bind_null(st->handle, index));
}

int dbBindBlob(DbStatement* st, int index, const std::string& bytes) {
  if (st == nullptr) return kDbMisuse;
  return checkedBind(st, index,
                     sqlite3_bind_blob(st->handle, index, bytes.data(),
                                       static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}

int dbStep(DbStatement* st) {
  if (st == nullptr) return kDbMisuse;
  int rc = sqlite3_step(st->handle);
  st->hasRow = (rc == SQLITE_ROW);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    warnStep(sqlite3_sql(st->handle), sqlite3_errmsg(sqlite3_db_handle(st->handle)));
  }
  return rc;
}

int dbStepUpdateOne(DbStatement* st) {
  if (st == nullptr) return kDbMisuse;
  int rc = dbStep(st);
  if (rc != SQLITE_DONE) return rc;
  return sqlite3_changes(sqlite3_db_handle(st->handle)) == 1 ? kDbDone : kDbNotFound;
}

static bool hasColumn(DbStatement* st, int col) {
  return st != nullptr && st->hasRow && col >= 0 && col < sqlite3_column_count(st->handle);
}

int dbColumnInt(DbStatement* st, int col) {
  if (!hasColumn(st, col)) return 0;
  return sqlite3_column_int(st->handle, col);
}

std::string dbColumnText(DbStatement* st, int col) {
  if (!hasColumn(st, col)) return "";
  return utf8ToSjisString(reinterpret_cast<const char*>(sqlite3_column_text(st->handle, col)));
}

int dbColumnTextTo(DbStatement* st, int col, char* dest, int destSize) {
  if (!hasColumn(st, col)) {
    if (dest && destSize > 0) dest[0] = '\0';
    return 0;
  }
  return utf8ToSjisInto(reinterpret_cast<const char*>(sqlite3_column_text(st->handle, col)), dest,
                        destSize);
}

std::string dbColumnBlob(DbStatement* st, int col) {
  if (!hasColumn(st, col)) return "";
  const void* bytes = sqlite3_column_blob(st->handle, col);
  const int size = sqlite3_column_bytes(st->handle, col);
  if (bytes == nullptr || size <= 0) return "";
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

bool dbColumnIsNull(DbStatement* st, int col) {
  if (!hasColumn(st, col)) return true;
  return sqlite3_column_type(st->handle, col) == SQLITE_NULL;
}

int dbColumnCount(DbStatement* st) { return st ? sqlite3_column_count(st->handle) : 0; }

// [SECTION] Start-up

int dbStoreWindowSize(int windowSize) {
  const char* sql = nullptr;
  switch (windowSize) {
    case 1:
      sql = kSqlStoreWindowSize1;
      break;
    case 2:
      sql = kSqlStoreWindowSize2;
      break;
    case 3:
      sql = kSqlStoreWindowSize3;
      break;
    default:
      return -1;
  }
  DbConnection* db = dbOpen(kDescriptionFile);
  int rc = dbExec(db, sql);
  bool ok = rc == SQLITE_OK && dbChanges(db) == 1;
  dbClose(db);
  return ok ? 0 : -1;
}

std::string dbReadArchiveKey(const char* sjisPath) {
  DbConnection* db = dbOpen(sjisPath);
  DbStatement* st = dbPrepare(db, kSqlSelectArchiveKey);
  std::string key;
  if (dbStep(st) == SQLITE_ROW) key = dbColumnText(st, 0);
  dbFinalize(st);
  dbClose(db);
  return key;
}

// [SECTION] Script loader

int dbReadScriptKeys(int* elem, int* key, const char* sjisPath) {
  int e = 0, k = 0, result = -1;
  DbConnection* db = dbOpen(sjisPath);
  DbStatement* st = dbPrepare(db, kSqlSelectScriptKeys);
  dbReset(st);
  if (dbStep(st) == SQLITE_ROW) {
    e = dbColumnInt(st, 0);
    k = dbColumnInt(st, 1);
    result = 0;
  }
  dbFinalize(st);
  dbClose(db);
  if (elem) *elem = e;
  if (key) *key = k;
  return result;
}

int dbReadReadProgress(const char* sjisPath, int* value, int* stepResult) {
  int openResult = SQLITE_OK;
  DbConnection* db = dbOpen(kDescriptionFile, &openResult);
  int v = 0;
  int rc = openResult;
  if (db != nullptr) {
    DbStatement* st = dbPrepare(db, kSqlSelectReadProgress, &rc);
    if (st != nullptr) {
      dbBindText(st, 1, sjisPath);
      dbReset(st);
      rc = dbStep(st);
      if (rc == SQLITE_ROW) v = dbColumnInt(st, 0);
    }
    dbFinalize(st);
  }
  dbClose(db);
  if (value) *value = v;
  if (stepResult) *stepResult = rc;
  return db != nullptr ? 0 : -1;
}

// [SECTION] Settings

int dbReadSettingsRow(DbConnection* db, DbRowCallback callback, void* user) {
  return dbExecRows(db, kSqlSelectSettings, callback, user);
}

int dbWriteSettingsRow(DbConnection* db, const DbSettingsRow& row) {
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateSettings, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  const int ints[8] = {row.dgm_vol,    row.se_vol,       row.main_vol,   row.window_size,
                       row.window_pct, row.mouse_design, row.mouse_auto, row.speed};
  for (int i = 0; i < 8; ++i) dbBindInt(st, i + 1, ints[i]);
  dbBindText(st, 9, row.font.c_str());
  dbBindInt(st, 10, row.skip);
  dbBindInt(st, 11, row.check_flg);
  dbBindText(st, 12, row.right_flg.c_str());
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

DbSettingsStore dbStoreSettings(const DbSettingsRow& row) {
  DbSettingsStore r;
  DbConnection* db = dbOpen(kDescriptionFile);
  int begun = dbBegin(db);
  r.step = begun == SQLITE_OK ? dbWriteSettingsRow(db, row) : begun;
  if (r.step == kDbDone && (row.voice == 0 || row.voice == 1)) {
    r.voice = dbWriteVoice(db, row.voice == 1);
  }
  if (r.step == kDbDone) r.commit = dbCommit(db);
  if (begun == SQLITE_OK && (r.step != kDbDone || r.commit != SQLITE_OK)) {
    r.rollback = dbRollback(db);
  }
  dbClose(db);
  return r;
}

// [SECTION] Saves

static bool validSlotId(int id) { return (id >= 1 && id <= 100) || id == kDbQuickSlot; }

int dbWriteReadProgress(DbConnection* db, const char* sjisPath, int line) {
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateReadProgress, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  dbBindInt(st, 1, line);
  dbBindText(st, 2, sjisPath);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

int dbReadSlotPage(DbConnection* db, int page, DbRowCallback callback, void* user) {
  std::string sql = dbSqlSlotPage(page);
  if (sql.empty()) return kDbRange;
  return dbExecRows(db, sql.c_str(), callback, user);
}

int dbWriteSlotRow(DbConnection* db, int id, const DbSlotRow& row) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateSlot, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  dbBindText(st, 1, row.name.c_str());
  dbBindText(st, 2, row.message.c_str());
  dbBindInt(st, 3, row.month);
  dbBindInt(st, 4, row.day);
  dbBindInt(st, 5, row.line);
  dbBindText(st, 6, row.scriptName.c_str());
  dbBindText(st, 7, row.Screen.c_str());
  dbBindText(st, 8, row.savedYmd.c_str());
  dbBindInt(st, 9, id);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

int dbWriteSlotDetail(DbConnection* db, int id, const DbSlotDetail& d) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateSlotDetail, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  for (int i = 0; i < 3; ++i) dbBindText(st, 1 + i, d.message[i].c_str());
  for (int i = 0; i < 3; ++i) dbBindText(st, 4 + i, d.ruby[i].c_str());
  dbBindInt(st, 7, d.rubyFlg);
  dbBindText(st, 8, d.EffectImage.c_str());
  dbBindInt(st, 9, d.Effect);
  dbBindText(st, 10, d.BGM.c_str());
  dbBindInt(st, 11, d.attack);
  dbBindInt(st, 12, d.zoom);
  dbBindInt(st, 13, d.centerFlg);
  if (d.centerWhiteNull) {
    dbBindNull(st, 14);
  } else {
    dbBindInt(st, 14, d.centerWhiteFlg);
  }
  dbBindInt(st, 15, d.cvd);
  dbBindText(st, 16, d.cg.c_str());
  dbBindInt(st, 17, id);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

int dbWriteSlotUsa(DbConnection* db, int id, const DbSlotUsa& u) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateSlotUsa, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  for (int i = 0; i < 10; ++i) dbBindInt(st, 1 + i, u.flags[i]);
  dbBindInt(st, 11, u.enm_rot);
  for (int i = 0; i < 5; ++i) dbBindInt(st, 12 + i, u.tag[i]);
  dbBindText(st, 17, u.com_char.c_str());
  dbBindText(st, 18, u.zoomTag.c_str());
  dbBindInt(st, 19, u.enmNum);
  dbBindInt(st, 20, u.zx);
  dbBindInt(st, 21, u.zy);
  dbBindInt(st, 22, u.zw);
  dbBindInt(st, 23, u.zh);
  dbBindInt(st, 24, id);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

// Row id of entry n (1-20) of a slot in t_gnode and t_gvnode.
static int graphRowId(int slotId, int n) { return 20 * (slotId - 1) + n; }

int dbWriteGraphNodes(DbConnection* db, int id, const DbGraphNodeRow nodes[20]) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateGraphNode, &rc);
  if (st == nullptr) return rc;
  for (int n = 1; n <= 20 && (n == 1 || rc == kDbDone); ++n) {
    const DbGraphNodeRow& row = nodes[n - 1];
    dbReset(st);
    dbBindText(st, 1, row.nodeId != 0 ? row.graphName.c_str() : "");
    dbBindInt(st, 2, row.nodeId);
    dbBindInt(st, 3, graphRowId(id, n));
    dbBindInt(st, 4, id);
    rc = dbStepUpdateOne(st);
  }
  dbFinalize(st);
  return rc;
}

int dbWriteGraphViews(DbConnection* db, int id, const DbGraphViewRow views[20]) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateGraphView, &rc);
  if (st == nullptr) return rc;
  for (int n = 1; n <= 20 && (n == 1 || rc == kDbDone); ++n) {
    const DbGraphViewRow& row = views[n - 1];
    dbReset(st);
    const int values[8] = {row.graphId, row.nodeId, row.bright, row.x,
                           row.y,       row.orgx,   row.orgy,   row.mode};
    for (int i = 0; i < 8; ++i) dbBindInt(st, 1 + i, values[i]);
    dbBindInt(st, 9, graphRowId(id, n));
    dbBindInt(st, 10, id);
    rc = dbStepUpdateOne(st);
  }
  dbFinalize(st);
  return rc;
}

int dbWriteSlotEffects(DbConnection* db, int id, const DbSlotEffects& e) {
  if (!validSlotId(id)) return kDbRange;
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlUpdateSlotEffects, &rc);
  if (st == nullptr) return rc;
  dbReset(st);
  dbBindInt(st, 1, e.dash);
  dbBindInt(st, 2, e.past);
  dbBindInt(st, 3, e.blue);
  dbBindInt(st, 4, id);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

int dbReadStoredProgress(DbConnection* db, const char* sjisPath) {
  DbStatement* st = dbPrepare(db, kSqlSelectReadProgress);
  dbReset(st);
  dbBindText(st, 1, sjisPath);
  int value = dbStep(st) == SQLITE_ROW ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  return value;
}

int dbReadSave(DbConnection* db, int id, DbSave* save) {
  if (!validSlotId(id) || save == nullptr) return kDbRange;
  *save = DbSave{};
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, kSqlSelectSlot, &rc);
  if (st != nullptr) {
    dbReset(st);
    dbBindInt(st, 1, id);
    rc = dbStep(st);
  }
  if (rc == SQLITE_ROW) {
    DbSlotRow& s = save->slot;
    DbSlotDetail& d = save->detail;
    DbSlotUsa& u = save->usa;
    s.name = dbColumnText(st, 0);
    s.line = dbColumnInt(st, 1);
    s.scriptName = dbColumnText(st, 2);
    for (int i = 0; i < 3; ++i) d.message[i] = dbColumnText(st, 3 + i);
    d.rubyFlg = dbColumnInt(st, 6);
    for (int i = 0; i < 3; ++i) d.ruby[i] = dbColumnText(st, 7 + i);
    s.month = dbColumnInt(st, 10);
    s.day = dbColumnInt(st, 11);
    d.BGM = dbColumnText(st, 12);
    d.Effect = dbColumnInt(st, 13);
    d.EffectImage = dbColumnText(st, 14);
    d.attack = dbColumnInt(st, 15);
    d.zoom = dbColumnInt(st, 16);
    d.centerFlg = dbColumnInt(st, 17);
    for (int i = 0; i < 9; ++i) u.flags[i] = dbColumnInt(st, 19 + i);
    u.enm_rot = dbColumnInt(st, 28);
    for (int i = 0; i < 5; ++i) u.tag[i] = dbColumnInt(st, 29 + i);
    u.com_char = dbColumnText(st, 34);
    u.zoomTag = dbColumnText(st, 35);
    u.enmNum = dbColumnInt(st, 36);
    u.zx = dbColumnInt(st, 37);
    u.zy = dbColumnInt(st, 38);
    u.zw = dbColumnInt(st, 39);
    u.zh = dbColumnInt(st, 40);
    d.centerWhiteNull = dbColumnIsNull(st, 41);
    d.centerWhiteFlg = dbColumnInt(st, 41);
    d.cvd = dbColumnInt(st, 42);
    u.flags[kUsaAlart] = dbColumnInt(st, 43);
    d.cg = dbColumnText(st, 44);
  }
  dbFinalize(st);
  if (rc != SQLITE_ROW) return rc;

  DbStatement* nodes = dbPrepare(db, kSqlSelectGraphNode);
  DbStatement* views = dbPrepare(db, kSqlSelectGraphView);
  for (int n = 1; n <= 20; ++n) {
    DbGraphNodeRow& node = save->nodes[n - 1];
    dbReset(nodes);
    dbBindInt(nodes, 1, graphRowId(id, n));
    if (dbStep(nodes) == SQLITE_ROW) {
      node.present = true;
      node.nodeId = dbColumnInt(nodes, 0);
      node.graphName = dbColumnText(nodes, 1);
    }
    DbGraphViewRow& view = save->views[n - 1];
    dbReset(views);
    dbBindInt(views, 1, graphRowId(id, n));
    if (dbStep(views) == SQLITE_ROW) {
      view.present = true;
      view.nodeId = dbColumnInt(views, 0);
      view.graphId = dbColumnInt(views, 1);
      view.bright = dbColumnInt(views, 2);
      view.x = dbColumnInt(views, 3);
      view.y = dbColumnInt(views, 4);
      view.orgx = dbColumnInt(views, 5);
      view.orgy = dbColumnInt(views, 6);
      view.mode = dbColumnInt(views, 7);
    }
  }
  dbFinalize(nodes);
  dbFinalize(views);

  DbStatement* effects = dbPrepare(db, kSqlSelectSlotEffects);
  dbReset(effects);
  dbBindInt(effects, 1, id);
  dbStep(effects);
  save->effects.dash = dbColumnInt(effects, 0);
  save->effects.past = dbColumnInt(effects, 1);
  save->effects.blue = dbColumnInt(effects, 2);
  dbFinalize(effects);
  return SQLITE_ROW;
}

// FNV-1a, 64 bits.
static void digestBytes(uint64_t& h, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// Adds every row the statement gives for the bound key: each column's type and text, and a
// mark for "no row".
static void digestRows(uint64_t& h, DbConnection* db, const char* sql, int key, bool* ok) {
  DbStatement* st = dbPrepare(db, sql);
  if (st == nullptr) {
    *ok = false;
    return;
  }
  dbBindInt(st, 1, key);
  int rows = 0;
  int rc;
  while ((rc = dbStep(st)) == SQLITE_ROW) {
    ++rows;
    int count = sqlite3_column_count(st->handle);
    for (int c = 0; c < count; ++c) {
      const unsigned char type = static_cast<unsigned char>(sqlite3_column_type(st->handle, c));
      digestBytes(h, &type, 1);
      const unsigned char* text = sqlite3_column_text(st->handle, c);
      int len = sqlite3_column_bytes(st->handle, c);
      if (text != nullptr) digestBytes(h, text, static_cast<size_t>(len));
      const unsigned char separator = 0x1F;
      digestBytes(h, &separator, 1);
    }
  }
  if (rc != SQLITE_DONE) *ok = false;
  const unsigned char end = static_cast<unsigned char>(0x1E + (rows == 0 ? 1 : 0));
  digestBytes(h, &end, 1);
  dbFinalize(st);
}

bool dbSlotHoldsSave(int id) {
  if (!validSlotId(id)) return false;
  DbConnection* db = dbOpen(kDescriptionFile);
  dbSetBusyTimeout(db, 1000);
  DbStatement* st = dbPrepare(db, kSqlSelectSlotRow);
  dbBindInt(st, 1, id);
  const bool held = dbStep(st) == SQLITE_ROW && dbColumnInt(st, 5) != 0;
  dbFinalize(st);
  dbClose(db);
  return held;
}

uint64_t dbSlotDigest(DbConnection* db, int id) {
  if (!validSlotId(id) || db == nullptr) return 0;
  uint64_t h = 14695981039346656037ull;
  bool ok = true;
  digestRows(h, db, kSqlSelectSlotRow, id, &ok);
  digestRows(h, db, kSqlSelectSlot, id, &ok);
  for (int n = 1; n <= 20; ++n) {
    digestRows(h, db, kSqlSelectGraphNode, graphRowId(id, n), &ok);
    digestRows(h, db, kSqlSelectGraphView, graphRowId(id, n), &ok);
  }
  digestRows(h, db, kSqlSelectSlotEffects, id, &ok);
  if (!ok) return 0;
  return h == 0 ? 1 : h;
}

// [SECTION] Unlocks and extras

int dbUnlockCgVariant(const char* sjisName, int n) {
  std::string sql = dbSqlUnlockCgVariant(n);
  if (sql.empty()) return kDbRange;
  DbConnection* db = dbOpen(kDescriptionFile);
  int rc = SQLITE_OK;
  DbStatement* st = dbPrepare(db, sql.c_str(), &rc);
  if (st != nullptr) {
    dbReset(st);
    dbBindText(st, 1, sjisName);
    rc = dbStep(st);
  }
  dbFinalize(st);
  dbClose(db);
  return rc;
}

int dbReadCgFlags(DbStatement* select, int cgId, int flags[20]) {
  dbReset(select);
  dbBindInt(select, 1, cgId);
  int rc = dbStep(select);
  for (int i = 0; i < 20; ++i) flags[i] = dbColumnInt(select, i);
  return rc;
}

int dbWriteCgFlags(DbStatement* update, int cgId, const int flags[20]) {
  dbReset(update);
  for (int i = 0; i < 20; ++i) dbBindInt(update, i + 1, flags[i]);
  dbBindInt(update, 21, cgId);
  return dbStep(update);
}

int dbOpenAllMusic() {
  DbConnection* db = dbOpen(kDescriptionFile);
  int rc = dbExec(db, kSqlOpenAllMusic);
  dbClose(db);
  return rc;
}

static int countRows(const char* sql) {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, sql);
  int count = dbStep(st) == SQLITE_ROW ? dbColumnInt(st, 0) : 0;
  dbFinalize(st);
  dbClose(db);
  return count;
}

static int readPage(const std::string& sql, DbRowCallback callback, void* user) {
  if (sql.empty()) return kDbRange;
  DbConnection* db = dbOpen(kDescriptionFile);
  int rc = dbExecRows(db, sql.c_str(), callback, user);
  dbClose(db);
  return rc;
}

int dbCountCg() { return countRows(kSqlCountCg); }
int dbReadCgPage(int page, DbRowCallback callback, void* user) {
  return readPage(dbSqlCgPage(page), callback, user);
}
int dbCountMusic() { return countRows(kSqlCountMusic); }
int dbReadMusicPage(int page, DbRowCallback callback, void* user) {
  return readPage(dbSqlMusicPage(page), callback, user);
}
