// The unlocks of a finished route: its CG rows and the common rows in one transaction, then
// every music track. Database work goes through the persistence layer's access functions.
#include "script/unlocks.h"

#include <cstring>

#include "db/database.h"
#include "platform/platform.h"
#include "stage/notice.h"

namespace {

struct RouteRange {
  const char* name;
  int first, last;  // cg_id range, both ends included
};

const RouteRange kRoutes[] = {
    {"usa", 3, 15},
    {"wav", 16, 19},
    {"maf", 20, 23},
    {"bst", 24, 26},
};

constexpr int kFlagCount = 20;
constexpr int kKeptFlag = 2;  // a flag value the unlock never overwrites

// Reads the twenty flags of cgId and writes them back unlocked (2 kept, everything else 1).
// Prints each flag when common is false, only the kept ones when it is true. Returns the step
// result of the update.
int unlockRow(DbStatement* select, DbStatement* update, int cgId, bool common) {
  int flags[kFlagCount] = {};
  // Flags that were not read are not written: a 2 (no such variant) would become 1.
  const int read = dbReadCgFlags(select, cgId, flags);
  if (read != kDbRow) return read == kDbDone ? kDbDone : read;
  debugPrint(common ? "UNI ID is %d " : "ID is %d ", cgId);
  for (int i = 0; i < kFlagCount; ++i) {
    const bool kept = flags[i] == kKeptFlag;
    flags[i] = kept ? kKeptFlag : 1;
    if (kept) {
      debugPrint("FLG%d is 2 ", i + 1);
    } else if (!common) {
      debugPrint("FLG%d is 1 ", i + 1);
    }
    if (!common && i == 9) debugPrint("\n");
  }
  return dbWriteCgFlags(update, cgId, flags);
}

}  // namespace

bool routeCgRange(const char* route, int* first, int* last) {
  if (route == nullptr) return false;
  for (const RouteRange& r : kRoutes) {
    if (std::strcmp(r.name, route) == 0) {
      *first = r.first;
      *last = r.last;
      return true;
    }
  }
  return false;
}

int unlockRouteCgs(const char* route) {
  int first = 0, last = 0;
  if (!routeCgRange(route, &first, &last)) {
    debugPrint("知らないルートだね\n");
    return 0;
  }
  DbConnection* db = dbOpen(kDescriptionFile);
  // The route's last line runs this inside a frame: a shorter wait for another program's lock.
  dbSetBusyTimeout(db, kDbFrameWaitMs);
  int failed = dbBegin(db);
  DbStatement* select = dbPrepare(db, kSqlSelectCgFlags);
  DbStatement* update = dbPrepare(db, kSqlUpdateCgFlags);
  for (int id = first; id <= last; ++id) {
    int rc = unlockRow(select, update, id, false);
    if (rc == kDbDone) {
      debugPrint("\nCGの開放に成功したね\n");
    } else {
      debugPrint("\n%d?……どうやら僕はCGの開放に失敗したみたいだ\n", rc);
      if (failed == kDbOk) failed = rc;
    }
  }
  for (int id = 1; id <= 2; ++id) {
    int rc = unlockRow(select, update, id, true);
    if (rc == kDbDone) {
      debugPrint("\n共通CGの開放に成功したね\n");
    } else {
      debugPrint("\n%d?……どうやら僕は共通CGの開放に失敗したみたいだ\n", rc);
      if (failed == kDbOk) failed = rc;
    }
  }
  dbFinalize(select);
  dbFinalize(update);
  const int commit = dbCommit(db);
  if (failed == kDbOk) failed = commit;
  if (commit != kDbOk) dbRollback(db);
  dbClose(db);
  if (failed != kDbOk) {
    warnPrint("the gallery pictures of route %s were not all unlocked", route);
    noticeShowf("Unlocks not stored: %s.", dbFailureForThePlayer(failed));
  }
  return 0;
}

void openAllMusic() {
  int rc = dbOpenAllMusic();
  debugPrint("updated result is %d\n", rc);
  if (rc != kDbOk) noticeShowf("Unlocks not stored: %s.", dbFailureForThePlayer(rc));
}
