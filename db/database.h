// The database layer: the two files, the game's statements (each a function or a named text for
// what it does), and the thin access layer the subsystems share. No other folder talks to SQLite.
//
// Conventions: one connection per operation (dbOpen ... dbClose), nothing cached between
// operations. Texts are Shift-JIS on this side and UTF-8 in the file: every text bound goes
// through the 932 -> 65001 conversion and every text read through 65001 -> 932. Every text value
// is a bound parameter; the only integers formatted into statement text are range-checked
// (slot, gallery and music page bounds, the gallery flag column 1-20). A NULL column, a missing
// row or a failed open reads as "" or 0, never as a null pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern const char* const kDescriptionFile;  // "Description": settings, saves, progress, unlocks
extern const char* const kVectorFile;       // "vector": the script unscrambling pair

// The quick slot: a save of its own beside slots 1..100 (F6 saves there, F9 loads it), with rows
// in every slot table under this id (t_gnode and t_gvnode rows 2001..2020) and the picture
// "./save/save101.png". No slot page shows it.
constexpr int kDbQuickSlot = 101;

// Result codes the callers test (the values are SQLite's).
constexpr int kDbOk = 0;
constexpr int kDbError = 1;
constexpr int kDbBusy = 5;       // another connection holds the lock the statement needs
constexpr int kDbLocked = 6;     // a table is locked by this connection's other statement
constexpr int kDbFull = 13;      // the disk is full
constexpr int kDbMisuse = 21;    // a statement or connection that does not exist
constexpr int kDbNotFound = 12;  // an update that had to change one row changed none (or several)
constexpr int kDbRange = 25;     // an integer outside the range its statement allows
constexpr int kDbRow = 100;
constexpr int kDbDone = 101;

// ---------------------------------------------------------------------------------------------
// Statement texts, byte for byte as the game sends them ("%d" where an integer is formatted in).
// ---------------------------------------------------------------------------------------------

// Settings (t_parameter, one row, no WHERE clause).
extern const char* const kSqlSelectSettings;
extern const char* const kSqlUpdateSettings;    // 12 parameters in column order
extern const char* const kSqlStoreWindowSize1;  // "UPDATE  t_parameter SET window_size = 1 ;"
extern const char* const kSqlStoreWindowSize2;
extern const char* const kSqlStoreWindowSize3;
// Keys.
extern const char* const kSqlSelectArchiveKey;  // Description m_pass
extern const char* const kSqlSelectScriptKeys;  // vector m_pass
// Read progress (t_scenario).
extern const char* const kSqlSelectReadProgress;  // bind 1: script path
extern const char* const kSqlUpdateReadProgress;  // bind 1: line index, 2: script path
// Save slots.
extern const char* const kSqlSelectSlotPage;     // "%d" x 2: first and last id of the page
extern const char* const kSqlUpdateSlot;         // name, message, month, day, line,
                                                 // scriptName, Screen, savedYmd, id
extern const char* const kSqlUpdateSlotDetail;   // 17 parameters
extern const char* const kSqlUpdateSlotUsa;      // 24 parameters
extern const char* const kSqlUpdateGraphNode;    // graphName, nodeId, id, saveNo
extern const char* const kSqlUpdateGraphView;    // graphId, nodeId, bright, x, y, orgx, orgy,
                                                 // mode, id, saveNo
extern const char* const kSqlUpdateSlotEffects;  // dash, past, blue, svId
extern const char* const kSqlSelectSlot;         // bind 1: slot id; 45 result columns
extern const char* const kSqlSelectGraphNode;    // bind 1: row id
extern const char* const kSqlSelectGraphView;    // bind 1: row id
extern const char* const kSqlSelectSlotEffects;  // bind 1: slot id
extern const char* const kSqlSelectSlotRow;      // bind 1: slot id; the page read's columns
// Unlocks and extras.
extern const char* const kSqlUnlockCgVariant;  // "%d" twice: flag column 1-20; bind 1: name
extern const char* const kSqlSelectCgFlags;    // bind 1: cg_id; columns 0-19
extern const char* const kSqlUpdateCgFlags;    // 20 flags, then cg_id
extern const char* const kSqlOpenAllMusic;
extern const char* const kSqlCountCg;
extern const char* const kSqlSelectCgPage;  // "%d" x 2: first and last cg_id
extern const char* const kSqlCountMusic;
extern const char* const kSqlSelectMusicPage;  // "%d" x 2: first and last id

// Every statement the game runs, ready to prepare (formatted statements with sample integers),
// with the file it runs on. Used by the tests to check a database file against the game.
struct DbCatalogueEntry {
  const char* file;  // kDescriptionFile or kVectorFile
  std::string sql;
};
std::vector<DbCatalogueEntry> dbStatementCatalogue();

// ---------------------------------------------------------------------------------------------
// Access layer
// ---------------------------------------------------------------------------------------------

struct DbConnection;  // one open database file; lives for one operation
struct DbStatement;   // one prepared statement of that connection

// Opens an existing database file for reading and writing by its path (Shift-JIS, relative to
// the working directory); a missing file is not created. nullptr when the open fails; every call
// below accepts nullptr and then fails with kDbMisuse (reads give "" and 0). *result, when given,
// receives the open's result code.
DbConnection* dbOpen(const char* sjisPath, int* result = nullptr);
// Makes the connection's statements wait up to ms for a lock another program holds (a reader or
// a writer of the same file), then fail with kDbBusy. 0 ok.
int dbSetBusyTimeout(DbConnection* db, int ms);
// Closes the connection (finalize its statements first). Returns the close result (0 ok; closing
// nullptr is 0).
int dbClose(DbConnection* db);

// Runs a statement without rows ("BEGIN", a fixed update). Returns the result code.
int dbExec(DbConnection* db, const char* sql);
int dbBegin(DbConnection* db);     // "BEGIN"
int dbCommit(DbConnection* db);    // "COMMIT"
int dbRollback(DbConnection* db);  // "ROLLBACK"
// Rows changed by the last update of the connection.
int dbChanges(DbConnection* db);

// One row of a row-callback read: every column as UTF-8 text as the file holds it ("" for NULL).
struct DbRow {
  int count;                  // number of columns
  const char* const* values;  // values[i], never null
};
// Column i as an integer (decimal text read with atol); 0 for NULL or a column beyond the row.
long dbRowInt(const DbRow& row, int i);
// Column i converted to Shift-JIS; "" for NULL or a column beyond the row.
std::string dbRowText(const DbRow& row, int i);
// Column i converted to Shift-JIS into dest (at most destSize bytes with the NUL, cut on a
// character boundary). Returns the length written.
int dbRowTextTo(const DbRow& row, int i, char* dest, int destSize);
// Called once per row; return 0 to go on, non-zero to stop the read.
using DbRowCallback = int (*)(void* user, const DbRow& row);
// Runs a read with a row callback. Returns the result code (0 when every row was delivered).
int dbExecRows(DbConnection* db, const char* sql, DbRowCallback callback, void* user);

// Prepares a statement (the whole text). nullptr on failure; *result receives the code.
DbStatement* dbPrepare(DbConnection* db, const char* sql, int* result = nullptr);
int dbReset(DbStatement* st);
int dbFinalize(DbStatement* st);  // finalizing nullptr is 0
// Binds (parameter numbers from 1). Text is Shift-JIS, converted to UTF-8 and copied by SQLite,
// so two texts of one statement never share a buffer. A text that cannot be converted is bound
// as "" and the bind returns kDbError.
int dbBindInt(DbStatement* st, int index, int value);
int dbBindText(DbStatement* st, int index, const char* sjis);
int dbBindNull(DbStatement* st, int index);
int dbBindBlob(DbStatement* st, int index, const std::string& bytes);  // copied by SQLite
// Steps the statement: kDbRow, kDbDone or an error code (kDbMisuse for nullptr).
int dbStep(DbStatement* st);
// Steps an update that must change exactly one row: kDbDone when it did, kDbNotFound when it
// changed no row or several, else the step's error code.
int dbStepUpdateOne(DbStatement* st);
// Columns of the current row (numbers from 0); 0 and "" when there is no row or the value is NULL.
int dbColumnInt(DbStatement* st, int col);
std::string dbColumnText(DbStatement* st, int col);                      // Shift-JIS
int dbColumnTextTo(DbStatement* st, int col, char* dest, int destSize);  // Shift-JIS, bounded
std::string dbColumnBlob(DbStatement* st, int col);  // the bytes as stored ("" for NULL)
bool dbColumnIsNull(DbStatement* st, int col);
int dbColumnCount(DbStatement* st);

// ---------------------------------------------------------------------------------------------
// The game's operations
// ---------------------------------------------------------------------------------------------

// Start-up: stores the window size (1, 2 or 3) with the game's own statement text on its own
// connection. 0 ok, -1 failure (another size, the open failed, or the row is missing).
int dbStoreWindowSize(int windowSize);
// Start-up: the archive key (Shift-JIS) from m_pass; "" when there is no row or no file.
std::string dbReadArchiveKey(const char* sjisPath = kDescriptionFile);

// Script loader: the two unscrambling values of "vector" (first m_pass row; only their low
// 8 bits are meant). 0 when a row was read; -1 otherwise, with both values 0.
int dbReadScriptKeys(int* elem, int* key, const char* sjisPath = kVectorFile);
// Script loader: the read progress of a script (path Shift-JIS, as the game passes it). *value
// is currentLine or 0 when there is no row; *stepResult the step result (kDbRow or kDbDone count
// as success; the open's code when the open failed). Returns 0, or -1 when "Description" could
// not be opened.
int dbReadReadProgress(const char* sjisPath, int* value, int* stepResult);

// Settings read: runs kSqlSelectSettings with a row callback (columns 0-11 in column order).
int dbReadSettingsRow(DbConnection* db, DbRowCallback callback, void* user);
// Settings save: the values of the one t_parameter row (Shift-JIS face names).
struct DbSettingsRow {
  int dgm_vol, se_vol, main_vol, window_size, window_pct, mouse_design, mouse_auto, speed;
  std::string font;  // face name, Shift-JIS
  int skip, check_flg;
  std::string right_flg;  // stored as text
  int voice = -1;         // the voice setting beside the row (t_voice.speak, 0/1); -1 leaves it
};
// Runs kSqlUpdateSettings on db (the caller holds the transaction). kDbDone when the row was
// written, kDbNotFound when there is no row, else the error code.
int dbWriteSettingsRow(DbConnection* db, const DbSettingsRow& row);
// The configuration screen's save, on its own connection to "Description": BEGIN, the UPDATE
// (every value a bound parameter) and the voice setting's (when row.voice is 0 or 1), then COMMIT
// only when the UPDATE wrote the row; otherwise, and when the COMMIT fails, ROLLBACK. A voice
// setting without its row does not keep the settings from being stored. Each step's result is
// given back for the caller's lines.
struct DbSettingsStore {
  int step =
      kDbMisuse;      // kDbDone: the row was written; kDbNotFound: no row changed; else the error
  int commit = -1;    // COMMIT's result, -1 when it did not run
  int rollback = -1;  // ROLLBACK's result, -1 when it did not run
  int voice = -1;     // the voice setting's step (kDbDone written), -1 when it did not run
};
DbSettingsStore dbStoreSettings(const DbSettingsRow& row);

// Read progress of a save: currentLine = line for the script path (the caller holds the
// transaction). kDbDone when the script's row was written, kDbNotFound when it has none.
int dbWriteReadProgress(DbConnection* db, const char* sjisPath, int line);

// Slot page read: the t_save rows of page index page (0-9, ids 10 x page + 1 .. 10 x page + 10)
// in ascending id, columns id, name, message, month, day, line, scriptName, Screen, savedYmd.
// kDbRange for another page index.
int dbReadSlotPage(DbConnection* db, int page, DbRowCallback callback, void* user);
// The slot row of a save (slot id 1-100, or kDbQuickSlot). Texts Shift-JIS. kDbDone when the row
// was written, kDbNotFound when the slot has no row, kDbRange for another id.
struct DbSlotRow {
  std::string name, message;
  int month, day, line;
  std::string scriptName, Screen, savedYmd;
};
int dbWriteSlotRow(DbConnection* db, int id, const DbSlotRow& row);

// The other rows of a save slot (texts Shift-JIS), as the save writes and the load reads them.
struct DbSlotDetail {
  std::string message[3];  // the three message lines
  std::string ruby[3];     // their ruby lines; "null" when the message has none
  int rubyFlg = 0;
  std::string EffectImage;  // attack picture name
  int Effect = 0;           // EffectMode
  std::string BGM;          // music file name
  int attack = 1;           // BackTransition
  int zoom = 1;             // ZoomDivisor
  int centerFlg = 0;
  bool centerWhiteNull = true;  // centerWhiteFlg is NULL (written so when centerFlg is 0)
  int centerWhiteFlg = 0;
  int cvd = 0;              // ViewIndex
  std::string cg = "null";  // CG layer picture, "null" for none
};
struct DbSlotUsa {
  // The ten switches in column order: sp, sb, hf, ecm, arm, zw, cw, rad, eum, alart.
  int flags[10] = {};
  int enm_rot = 0;
  int tag[5] = {};
  std::string com_char, zoomTag;
  int enmNum = 0;
  int zx = 0, zy = 0, zw = 0, zh = 0;
};
enum DbUsaFlag {
  kUsaSp,
  kUsaSb,
  kUsaHf,
  kUsaEcm,
  kUsaArm,
  kUsaZw,
  kUsaCw,
  kUsaRad,
  kUsaEum,
  kUsaAlart
};
struct DbGraphNodeRow {  // t_gnode row n of a slot: registry entry n
  bool present = false;  // the row exists (reads only)
  int nodeId = 0;        // 0 = entry free
  std::string graphName;
};
struct DbGraphViewRow {  // t_gvnode row n of a slot: stage slot n
  bool present = false;  // the row exists (reads only)
  int graphId = 0;       // the slot's own number; 0 = free
  int nodeId = 0, bright = 0, x = 0, y = 0, orgx = 0, orgy = 0, mode = 0;
};
struct DbSlotEffects {
  int dash = 0, past = 0, blue = 0;
};
// Everything one slot holds.
struct DbSave {
  DbSlotRow slot;
  DbSlotDetail detail;
  DbSlotUsa usa;
  DbGraphNodeRow nodes[20];  // row n + 1 at index n
  DbGraphViewRow views[20];
  DbSlotEffects effects;
};

// The rows of a slot (id 1-100, or kDbQuickSlot) for a save; the caller holds the transaction. Each
// returns kDbDone when the slot's rows were written, kDbNotFound when one of them is missing,
// kDbRange for another id, else the failing step's code.
int dbWriteSlotDetail(DbConnection* db, int id, const DbSlotDetail& detail);
int dbWriteSlotUsa(DbConnection* db, int id, const DbSlotUsa& usa);
int dbWriteGraphNodes(DbConnection* db, int id, const DbGraphNodeRow nodes[20]);
int dbWriteGraphViews(DbConnection* db, int id, const DbGraphViewRow views[20]);
int dbWriteSlotEffects(DbConnection* db, int id, const DbSlotEffects& effects);
// The stored read progress of a script on db: currentLine, or -1 when the script has no row.
int dbReadStoredProgress(DbConnection* db, const char* sjisPath);

// Reads every row of slot id (1-100, or kDbQuickSlot) into *save. Returns kDbRow when the slot row
// (t_save joined with t_save_detail and t_usa) was found, else the step's result (kDbDone: no row;
// kDbRange for another id). Registry and stage rows carry their own present flag; a missing
// t_effect row reads as all 0.
int dbReadSave(DbConnection* db, int id, DbSave* save);
// Whether slot id (1-100, or kDbQuickSlot) holds a save (its t_save line is not 0), read on its
// own connection.
bool dbSlotHoldsSave(int id);
// A digest of everything stored for slot id: every column of its t_save, t_save_detail, t_usa,
// t_gnode, t_gvnode and t_effect rows, as the file holds them. Two digests are equal when the
// rows are. 0 when the slot cannot be read.
uint64_t dbSlotDigest(DbConnection* db, int id);

// @@cg: sets flag column flgN (1-20) to 1 in the t_cg rows named sjisName where it does not hold
// 2 (no such variant), on its own connection.
// Returns the step result (kDbDone also when no row has the name), kDbRange for another N.
int dbUnlockCgVariant(const char* sjisName, int n);
// Route end: the twenty flags of row cgId through a statement prepared from kSqlSelectCgFlags
// (flags 0 when there is no row). Returns the step result.
int dbReadCgFlags(DbStatement* select, int cgId, int flags[20]);
// Route end: writes twenty flags of row cgId through a statement prepared from
// kSqlUpdateCgFlags. Returns the step result (kDbDone also when the row is missing).
int dbWriteCgFlags(DbStatement* update, int cgId, const int flags[20]);
// Route end: opens every music track, on its own connection. Returns the execution result.
int dbOpenAllMusic();

// The gallery and the music room each have three pages (page 0..2).
constexpr int kDbCgPages = 3;
constexpr int kDbMusicPages = 3;
// Gallery: number of t_cg rows (0 when the read fails).
int dbCountCg();
// Gallery page (page 0..2: cg_id 12 x page + 1 .. 12 x page + 12), on its own connection.
// Columns cg_id, flg1..flg20, name. Returns the result code; kDbRange for another page.
int dbReadCgPage(int page, DbRowCallback callback, void* user);
// Music room: number of t_music rows (0 when the read fails).
int dbCountMusic();
// Music page (page 0..2: id 20 x page + 1 .. 20 x page + 20), on its own connection.
// Columns id, name, dispName, loopMs, loopSp, opened. kDbRange for another page.
int dbReadMusicPage(int page, DbRowCallback callback, void* user);

// Formatted statement texts (the integers checked; "" when out of range).
std::string dbSqlSlotPage(int page);
std::string dbSqlCgPage(int page);
std::string dbSqlMusicPage(int page);
std::string dbSqlUnlockCgVariant(int n);
