// readSlotPage and restoreSave on a database whose columns hold arbitrary values: the input
// chooses, column by column, every value of save slot 1 (its slot, details, overlay, effect and
// twenty registry and stage rows) as NULL, an integer, text or a name the game knows; then the
// first slot page is read, the save restored and two frames run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/database.h"
#include "fuzz/fuzz_game.h"
#include "saves/save_load.h"
#include "saves/slot_page.h"

namespace {

struct TableRows {
  const char* table;
  const char* where;  // the rows of slot 1
  std::vector<std::string> columns;
  std::vector<DbStatement*> updates;  // one per row written, prepared once
};

std::vector<TableRows> gTables = {
    {"t_save", "id = 1", {}, {}},      {"t_save_detail", "id = 1", {}, {}},
    {"t_usa", "sv_id = 1", {}, {}},    {"t_effect", "svId = 1", {}, {}},
    {"t_gnode", "saveNo = 1", {}, {}}, {"t_gvnode", "saveNo = 1", {}, {}},
};

// Names the game reads back: scripts, pictures, music, words its columns hold.
const char* const kKnown[] = {"./script/usa.rvk5",
                              "./script/wav.rvk5",
                              "./back/room.jpg",
                              "./07/akane_normal.png",
                              "./bgm/Daily.mp3",
                              "null",
                              "NULL",
                              "",
                              "./08/com_a1.png",
                              "./script/none.rvk5",
                              "/dev/zero",
                              "black"};

// The harness's own connection, open for the whole run beside the game's: the UPDATE statements
// that write slot 1 are parsed once instead of once per input.
DbConnection* gDb = nullptr;

void prepareUpdates() {
  gDb = dbOpen(kDescriptionFile);
  dbExec(gDb, "PRAGMA journal_mode = MEMORY");
  dbExec(gDb, "PRAGMA synchronous = OFF");
  for (TableRows& t : gTables) {
    DbStatement* st = dbPrepare(gDb, ("PRAGMA table_info(" + std::string(t.table) + ")").c_str());
    while (dbStep(st) == kDbRow) {
      const std::string name = dbColumnText(st, 1);
      const bool key = name == "id" || name == "sv_id" || name == "svId" || name == "saveNo";
      if (!key) t.columns.push_back(name);
    }
    dbFinalize(st);
    const int rows =
        std::string(t.table) == "t_gnode" || std::string(t.table) == "t_gvnode" ? 20 : 1;
    for (int row = 1; row <= rows; ++row) {
      std::string sql = "UPDATE " + std::string(t.table) + " SET ";
      for (size_t c = 0; c < t.columns.size(); ++c) sql += (c ? ", " : "") + t.columns[c] + " = ?";
      sql +=
          " WHERE " + std::string(t.where) + (rows > 1 ? " AND id = " + std::to_string(row) : "");
      t.updates.push_back(dbPrepare(gDb, sql.c_str()));
    }
  }
}

// One column's value chosen by the input.
void bindValue(FuzzedDataProvider& in, DbStatement* st, int index) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      dbBindNull(st, index);
      break;
    case 1:
      dbBindInt(st, index, in.ConsumeIntegral<int32_t>());
      break;
    case 2:
      dbBindInt(st, index, in.ConsumeIntegralInRange<int32_t>(-3, 25));
      break;
    case 3:
      dbBindText(st, index, in.ConsumeRandomLengthString(400).c_str());
      break;
    default:
      dbBindText(st, index, kKnown[in.ConsumeIntegralInRange<size_t>(0, std::size(kKnown) - 1)]);
      break;
  }
}

void finishUpdates() {
  for (TableRows& t : gTables) {
    for (DbStatement* st : t.updates) dbFinalize(st);
    t.updates.clear();
  }
  dbClose(gDb);
  gDb = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterGameCopy(true);
  prepareUpdates();
  std::atexit(finishUpdates);
  fuzzBootGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  dbExec(gDb, "BEGIN");
  for (const TableRows& t : gTables) {
    for (DbStatement* st : t.updates) {
      dbReset(st);
      for (size_t c = 0; c < t.columns.size(); ++c) bindValue(in, st, static_cast<int>(c) + 1);
      dbStep(st);
    }
  }
  dbExec(gDb, "COMMIT");
  fuzzResetStage();
  readSlotPage(0);
  releaseSlotPageImages();
  restoreSave(1);
  fuzzFrames(2);
  return 0;
}
