// The game's own tables and rows in "Description", added to a file that lacks them.
#include "db/additions.h"

#include <string>

#include "db/database.h"
#include "platform/platform.h"

namespace {

constexpr int kNodesPerSlot = 20;

// The rows of an empty slot id, as the shipped file holds slots 1..100: line 0, "null" where the
// readers test for it. INSERT OR IGNORE: a row that is there keeps what it holds.
const char* const kEmptySlotRows[] = {
    "INSERT OR IGNORE INTO t_save VALUES (?1, '', '', 0, 0, 0, '', '', 'null')",
    "INSERT OR IGNORE INTO t_save_detail VALUES (?1, '', '', '', 'null', 'null', 'null', 0, '', "
    "0, '', 1, 0, 0, 0, 0, 'null')",
    "INSERT OR IGNORE INTO t_usa VALUES (?1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', "
    "'', 0, 0, 0, 0, 0)",
    "INSERT OR IGNORE INTO t_effect VALUES (?1, 0, 0, 0)",
};
const char* const kEmptyNodeRow = "INSERT OR IGNORE INTO t_gnode VALUES (?1, ?2, 0, '')";
const char* const kEmptyViewRow =
    "INSERT OR IGNORE INTO t_gvnode VALUES (?1, ?2, 0, 0, 0, 0, 0, 0, 0, 0)";

// Runs sql with the integers bound from parameter 1. True when it ran.
bool runWith(DbConnection* db, const char* sql, int a, int b = 0, bool second = false) {
  DbStatement* st = dbPrepare(db, sql);
  dbBindInt(st, 1, a);
  if (second) dbBindInt(st, 2, b);
  const int rc = dbStep(st);
  dbFinalize(st);
  return rc == kDbDone;
}

bool slotComplete(DbConnection* db, int id) {
  DbSave save;
  if (dbReadSave(db, id, &save) != kDbRow) return false;
  for (int n = 0; n < kNodesPerSlot; ++n) {
    if (!save.nodes[n].present || !save.views[n].present) return false;
  }
  DbStatement* st = dbPrepare(db, "SELECT 1 FROM t_effect WHERE svId = ?");
  dbBindInt(st, 1, id);
  const bool effect = dbStep(st) == kDbRow;
  dbFinalize(st);
  return effect;
}

bool addEmptySlot(DbConnection* db, int id) {
  for (const char* sql : kEmptySlotRows) {
    if (!runWith(db, sql, id)) return false;
  }
  for (int n = 1; n <= kNodesPerSlot; ++n) {
    const int row = kNodesPerSlot * (id - 1) + n;
    if (!runWith(db, kEmptyNodeRow, row, id, true) || !runWith(db, kEmptyViewRow, row, id, true))
      return false;
  }
  return true;
}

}  // namespace

int dbAddGameRows(const char* sjisPath) {
  DbConnection* db = dbOpen(sjisPath);
  if (db == nullptr) {
    warnPrint("\"%s\" cannot be opened: the quick slot is not available", sjisPath);
    return -1;
  }
  dbSetBusyTimeout(db, 1000);
  if (slotComplete(db, kDbQuickSlot)) {
    dbClose(db);
    return 0;
  }
  bool ok = dbBegin(db) == kDbOk && addEmptySlot(db, kDbQuickSlot);
  ok = ok && dbCommit(db) == kDbOk;
  if (!ok) {
    dbRollback(db);
    warnPrint("\"%s\": the quick slot's rows could not be added; it stays as it was", sjisPath);
  }
  dbClose(db);
  return ok ? 0 : -1;
}
