// The shipped rows of "Description" (read progress, gallery entries, tracks): read from a
// shipped file and merged into a played one, which keeps every row it has.
#include "persist/shipped_rows.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kGalleryFlags = 20;

// A value bound to a statement: an integer or a UTF-8 text.
struct Value {
  bool isText;
  long i;
  std::string s;
  Value(long x) : isText(false), i(x), s() {}
  Value(int x) : isText(false), i(x), s() {}
  Value(const std::string& x) : isText(true), i(0), s(x) {}
};

// One prepared statement, its values bound in order.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return st_ != nullptr; }
  // Resets the statement and binds the values from parameter 1.
  bool bind(const std::vector<Value>& values) {
    if (!st_) return false;
    sqlite3_reset(st_);
    int index = 1;
    for (const Value& v : values) {
      const int rc = v.isText ? sqlite3_bind_text(st_, index, v.s.c_str(), -1, SQLITE_TRANSIENT)
                              : sqlite3_bind_int64(st_, index, v.i);
      if (rc != SQLITE_OK) return false;
      ++index;
    }
    return true;
  }
  int step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
  // Binds and steps a statement without rows; true when it ran.
  bool run(const std::vector<Value>& values) { return bind(values) && step() == SQLITE_DONE; }
  long integer(int col) { return static_cast<long>(sqlite3_column_int64(st_, col)); }
  std::string text(int col) {
    const unsigned char* t = sqlite3_column_text(st_, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

bool exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// The name of the row id of table (t_cg or t_music, its id column idColumn); false when the file
// has no such row.
bool storedName(sqlite3* db, const char* table, const char* idColumn, long id, std::string* name) {
  Statement st(db, std::string("SELECT name FROM ") + table + " WHERE " + idColumn + " = ?");
  if (!st.bind({id}) || st.step() != SQLITE_ROW) return false;
  *name = st.text(0);
  return true;
}

bool hasScript(sqlite3* db, const std::string& path) {
  Statement st(db, "SELECT 1 FROM t_scenario WHERE scriptName = ?");
  return st.bind({path}) && st.step() == SQLITE_ROW;
}

// The gallery flags 1..variants of an entry that still stand for no picture (2).
std::vector<int> missingPictures(sqlite3* db, const ShippedRows::Cg& cg) {
  std::vector<int> flags;
  std::string columns;
  for (long f = 1; f <= cg.variants && f <= kGalleryFlags; ++f) {
    columns += (f > 1 ? ", flg" : "flg") + std::to_string(f);
  }
  if (columns.empty()) return flags;
  Statement st(db, "SELECT " + columns + " FROM t_cg WHERE cg_id = ?");
  if (!st.bind({cg.id}) || st.step() != SQLITE_ROW) return flags;
  for (int f = 1; f <= cg.variants && f <= kGalleryFlags; ++f) {
    if (st.integer(f - 1) == 2) flags.push_back(f);
  }
  return flags;
}

// What the file lacks of the shipped rows; the renamed rows go to merged.
struct Pending {
  std::vector<const std::string*> scripts;
  std::vector<const ShippedRows::Cg*> gallery;
  std::vector<std::pair<long, std::vector<int>>> pictures;  // cg_id, flags that gain a picture
  std::vector<const ShippedRows::Track*> music;
  bool empty() const {
    return scripts.empty() && gallery.empty() && pictures.empty() && music.empty();
  }
};

Pending pendingRows(sqlite3* db, const ShippedRows& rows, MergedRows* merged) {
  Pending p;
  for (const std::string& path : rows.scripts) {
    if (!hasScript(db, path)) p.scripts.push_back(&path);
  }
  for (const ShippedRows::Cg& cg : rows.gallery) {
    std::string stored;
    if (!storedName(db, "t_cg", "cg_id", cg.id, &stored)) {
      p.gallery.push_back(&cg);
    } else if (stored != cg.name) {
      merged->renamed.push_back({"t_cg", cg.id, stored, cg.name});
    } else {
      std::vector<int> flags = missingPictures(db, cg);
      if (!flags.empty()) p.pictures.emplace_back(cg.id, flags);
    }
  }
  for (const ShippedRows::Track& t : rows.music) {
    std::string stored;
    if (!storedName(db, "t_music", "id", t.id, &stored)) {
      p.music.push_back(&t);
    } else if (stored != t.name) {
      merged->renamed.push_back({"t_music", t.id, stored, t.name});
    }
  }
  return p;
}

// Adds what p names; false at the first statement that fails.
bool addPending(sqlite3* db, const Pending& p, MergedRows* merged) {
  Statement script(db, "INSERT OR IGNORE INTO t_scenario (scriptName, currentLine) VALUES (?, 0)");
  for (const std::string* path : p.scripts) {
    if (!script.run({*path})) return false;
    merged->scenarios += sqlite3_changes(db);
  }
  std::string insertCg = "INSERT OR IGNORE INTO t_cg VALUES (?";
  for (int i = 0; i < kGalleryFlags + 1; ++i) insertCg += ", ?";
  Statement cg(db, insertCg + ")");
  for (const ShippedRows::Cg* entry : p.gallery) {
    std::vector<Value> values{entry->id};
    for (int f = 1; f <= kGalleryFlags; ++f) values.emplace_back(f <= entry->variants ? 0 : 2);
    values.emplace_back(entry->name);
    if (!cg.run(values)) return false;
    merged->gallery += sqlite3_changes(db);
  }
  for (const auto& [id, flags] : p.pictures) {
    for (int f : flags) {
      const std::string column = "flg" + std::to_string(f);
      Statement grow(db,
                     "UPDATE t_cg SET " + column + " = 0 WHERE cg_id = ? AND " + column + " = 2");
      if (!grow.run({id})) return false;
      merged->pictures += sqlite3_changes(db);
    }
  }
  Statement track(db, "INSERT OR IGNORE INTO t_music VALUES (?, ?, ?, ?, ?, ?)");
  for (const ShippedRows::Track* t : p.music) {
    if (!track.run({t->id, t->name, t->dispName, t->loopMs, t->loopSp, t->opened})) return false;
    merged->music += sqlite3_changes(db);
  }
  return true;
}

}  // namespace

int dbReadShippedRows(const std::string& path, ShippedRows* rows, std::string* error) {
  *rows = ShippedRows();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return -1;
  }
  bool ok = true;
  {
    Statement st(db, "SELECT scriptName FROM t_scenario ORDER BY rowid");
    ok = st.ok();
    int rc = SQLITE_ROW;
    while (ok && (rc = st.step()) == SQLITE_ROW) rows->scripts.push_back(st.text(0));
    ok = ok && rc == SQLITE_DONE;
  }
  if (ok) {
    std::string sql = "SELECT cg_id";
    for (int f = 1; f <= kGalleryFlags; ++f) sql += ", flg" + std::to_string(f);
    Statement st(db, sql + ", name FROM t_cg ORDER BY cg_id");
    ok = st.ok();
    int rc = SQLITE_ROW;
    while (ok && (rc = st.step()) == SQLITE_ROW) {
      // The entry's pictures are the flags up to the last one that is not 2.
      long variants = 0;
      for (int f = 1; f <= kGalleryFlags; ++f) {
        if (st.integer(f) != 2) variants = f;
      }
      rows->gallery.push_back({st.integer(0), variants, st.text(kGalleryFlags + 1)});
    }
    ok = ok && rc == SQLITE_DONE;
  }
  if (ok) {
    Statement st(db, "SELECT id, name, dispName, loopMs, loopSp, opened FROM t_music ORDER BY id");
    ok = st.ok();
    int rc = SQLITE_ROW;
    while (ok && (rc = st.step()) == SQLITE_ROW) {
      rows->music.push_back(
          {st.integer(0), st.integer(3), st.integer(4), st.integer(5), st.text(1), st.text(2)});
    }
    ok = ok && rc == SQLITE_DONE;
  }
  if (!ok) *error = path + ": " + sqlite3_errmsg(db);
  sqlite3_close(db);
  return ok ? 0 : -1;
}

int dbMergeShippedRows(const std::string& path, const ShippedRows& rows, MergedRows* merged,
                       std::string* error, int busyMs) {
  *merged = MergedRows();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return -1;
  }
  if (busyMs > 0) sqlite3_busy_timeout(db, busyMs);
  // The reads first, so that a file that lacks nothing is never locked for writing.
  bool ok = exec(db, "BEGIN", error);
  if (ok) {
    const Pending pending = pendingRows(db, rows, merged);
    if (!pending.empty()) {
      ok = addPending(db, pending, merged);
      if (!ok) *error = sqlite3_errmsg(db);
    }
    std::string ignored;
    ok = ok ? exec(db, "COMMIT", error) : (exec(db, "ROLLBACK", &ignored), false);
  }
  if (!ok) {
    const std::vector<RenamedRow> renamed = merged->renamed;
    *merged = MergedRows();
    merged->renamed = renamed;
  }
  sqlite3_close(db);
  return ok ? 0 : -1;
}
