// mkdb: builds the two database files of a game folder, "Description" and "vector", with every
// table the game reads or writes and every row it expects, from the readable data files of a
// data folder. An existing file is kept (it holds a player's saves and settings) unless --force;
// an existing "Description" only gains the shipped rows it lacks (new scripts' read progress, new
// gallery entries and pictures, new tracks), every row already there kept as it is: the merge an
// installed game makes into each player's file (db/shipped_rows.h).
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "db/database.h"
#include "db/shipped_rows.h"
#include "tools/tool.h"

namespace fs = std::filesystem;

namespace {

// [SECTION] Schema

const char* const kDescriptionSchema = R"SQL(
CREATE TABLE t_parameter (dgm_vol INTEGER, se_vol INTEGER, main_vol INTEGER,
  window_size INTEGER, window_pct INTEGER, mouse_design INTEGER, mouse_auto INTEGER,
  speed INTEGER, font TEXT, skip INTEGER, check_flg INTEGER, right_flg);
CREATE TABLE m_pass (arcive TEXT);
CREATE TABLE t_scenario (scriptName TEXT PRIMARY KEY, currentLine INTEGER);
CREATE TABLE t_save (id INTEGER PRIMARY KEY, name TEXT, message TEXT, month INTEGER,
  day INTEGER, line INTEGER, scriptName TEXT, Screen TEXT, savedYmd TEXT);
CREATE TABLE t_save_detail (id INTEGER PRIMARY KEY, message TEXT, message2 TEXT,
  message3 TEXT, ruby TEXT, ruby2 TEXT, ruby3 TEXT, rubyFlg INTEGER, EffectImage TEXT,
  Effect INTEGER, BGM TEXT, attack INTEGER, zoom INTEGER, centerFlg INTEGER,
  centerWhiteFlg INTEGER, cvd INTEGER, cg TEXT);
CREATE TABLE t_usa (sv_id INTEGER PRIMARY KEY, arm_flg INTEGER, sp_flg INTEGER, sb_flg INTEGER,
  hf_flg INTEGER, ecm_flg INTEGER, zw_flg INTEGER, cw_flg INTEGER, rad_flg INTEGER,
  eum_flg INTEGER, alartFlg INTEGER, enm_rot INTEGER, tag1 INTEGER, tag2 INTEGER, tag3 INTEGER,
  tag4 INTEGER, tag5 INTEGER, com_char TEXT, zoomTag TEXT, enmNum INTEGER, zx INTEGER,
  zy INTEGER, zw INTEGER, zh INTEGER);
CREATE TABLE t_gnode (id INTEGER PRIMARY KEY, saveNo INTEGER, nodeId INTEGER, graphName TEXT);
CREATE TABLE t_gvnode (id INTEGER PRIMARY KEY, saveNo INTEGER, nodeId INTEGER, graphId INTEGER,
  bright INTEGER, x INTEGER, y INTEGER, orgx INTEGER, orgy INTEGER, mode INTEGER);
CREATE TABLE t_effect (svId INTEGER PRIMARY KEY, dash INTEGER, past INTEGER, blue INTEGER);
CREATE TABLE t_cg (cg_id INTEGER PRIMARY KEY, flg1 INTEGER, flg2 INTEGER, flg3 INTEGER,
  flg4 INTEGER, flg5 INTEGER, flg6 INTEGER, flg7 INTEGER, flg8 INTEGER, flg9 INTEGER,
  flg10 INTEGER, flg11 INTEGER, flg12 INTEGER, flg13 INTEGER, flg14 INTEGER, flg15 INTEGER,
  flg16 INTEGER, flg17 INTEGER, flg18 INTEGER, flg19 INTEGER, flg20 INTEGER, name TEXT);
CREATE TABLE t_music (id INTEGER PRIMARY KEY, name TEXT, dispName TEXT, loopMs INTEGER,
  loopSp INTEGER, opened INTEGER);
)SQL";

const char* const kVectorSchema = "CREATE TABLE m_pass (elem INTEGER, key INTEGER);";

// Save slots are numbered 1 to 100. Every per-slot table gets its rows for all of them when the
// file is built.
constexpr int kSlots = 100;
// Rows per slot in t_gnode and again in t_gvnode: 100 slots of 20 make 2000 rows in each table.
constexpr int kNodesPerSlot = 20;

// [SECTION] Data files

// One data value with where it came from, for messages.
struct DataValue {
  std::string text;   // UTF-8
  std::string where;  // "file:line"
};

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  // A text of nothing but blanks has no first character to keep and is answered here, so both
  // positions used below exist. " a b \r" becomes "a b"; blanks inside stay.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Lines of a data file without comments ("#" at the start) and blank lines: (line number, text).
bool dataLines(const fs::path& path, std::vector<std::pair<int, std::string>>& lines,
               std::string& error) {
  std::string bytes;
  if (!readWholeFile(path.string(), bytes)) {
    error = "cannot read " + path.string();
    return false;
  }
  // A byte order mark would otherwise stick to the first line, hiding a "#" there or becoming part
  // of the first name or column. A file shorter than three bytes simply compares unequal.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::istringstream in(bytes);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before any line is skipped, so the number in a message is the one an editor shows.
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The trimmed copy only decides whether the line counts. The line itself is stored with its
    // outer blanks, because in a table a tab at the end stands for an empty last cell: "3", tab,
    // "Sea", tab has three cells, and trimming would leave two.
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    lines.emplace_back(n, line);
  }
  return true;
}

// A file of "name = value" lines.
bool readKeyValues(const fs::path& path, std::map<std::string, DataValue>& values,
                   std::string& error) {
  std::vector<std::pair<int, std::string>> lines;
  if (!dataLines(path, lines, error)) return false;
  for (auto& [n, line] : lines) {
    std::string where = path.string() + ":" + std::to_string(n);
    // The first "=" divides the line, so a value may hold more of them: "x = a=b" gives the name
    // "x" and the value "a=b".
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = where + ": expected name = value";
      return false;
    }
    std::string name = trim(line.substr(0, eq));
    // A second line for the same name is an error rather than an override, so the order of the
    // lines does not matter.
    if (values.count(name)) {
      error = where + ": " + name + " is given twice";
      return false;
    }
    values[name] = {trim(line.substr(eq + 1)), where};
  }
  return true;
}

// A tab-separated table whose first line names the columns; rows as name -> value.
bool readTable(const fs::path& path, const std::vector<std::string>& required,
               std::vector<std::map<std::string, DataValue>>& rows, std::string& error) {
  std::vector<std::pair<int, std::string>> lines;
  if (!dataLines(path, lines, error)) return false;
  if (lines.empty()) {
    error = path.string() + ": no header line";
    return false;
  }
  // Cuts at every tab and trims each cell. Two tabs in a row give an empty cell, and a line
  // without tabs gives one cell, so the result has at least one entry.
  auto split = [](const std::string& s) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
      size_t tab = s.find('\t', start);
      cells.push_back(
          trim(s.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    return cells;
  };
  std::vector<std::string> header = split(lines[0].second);
  // Columns are found by name, so they may stand in any order and further ones are allowed.
  // Because the required names are checked here, the readers' lookups with [] find a real cell
  // instead of creating an empty one.
  for (const std::string& r : required) {
    if (std::find(header.begin(), header.end(), r) == header.end()) {
      error =
          path.string() + ":" + std::to_string(lines[0].first) + ": the header has no column " + r;
      return false;
    }
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = split(lines[i].second);
    std::string where = path.string() + ":" + std::to_string(lines[i].first);
    // Cells are matched to the header by position, so a missing or extra tab would shift values
    // into the wrong columns. The counts have to be equal, also for extra columns.
    if (cells.size() != header.size()) {
      error = where + ": " + std::to_string(cells.size()) +
              " tab-separated cells, the header has " + std::to_string(header.size());
      return false;
    }
    std::map<std::string, DataValue> row;
    for (size_t c = 0; c < header.size(); ++c) row[header[c]] = {cells[c], where};
    rows.push_back(row);
  }
  return true;
}

bool toInt(const DataValue& v, const std::string& name, long lo, long hi, long& out,
           std::string& error) {
  char* end = nullptr;
  // Base 10 only: "0x10" stops at the "x" and "12px" at the "p", and the check of the stop
  // position refuses both. An empty text is tested separately, since strtol would give 0 for it
  // with nothing left over.
  long x = std::strtol(v.text.c_str(), &end, 10);
  if (v.text.empty() || end == nullptr || *end != '\0' || x < lo || x > hi) {
    error = v.where + ": " + name + " must be a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi) + " (found \"" + v.text + "\")";
    return false;
  }
  // Written only on success; after a failure the caller's variable keeps its old value.
  out = x;
  return true;
}

// A text the game converts to Shift-JIS must have a Shift-JIS form.
bool checkText(const DataValue& v, const std::string& name, std::string& error) {
  std::string sjis, e;
  // Only the success of the conversion matters; the converted bytes are dropped and the UTF-8 text
  // is what gets stored. Lines of a data file cannot contain a line feed, but the name of a script
  // file can. In that case the converter is not called, e stays empty, and the message becomes
  // "one line expected".
  if (v.text.find('\n') != std::string::npos || !sourceToSjis(v.text, v.where, sjis, e)) {
    error = v.where + ": " + name + ": " + (e.empty() ? "one line expected" : e);
    return false;
  }
  return true;
}

// Everything the data folder gives.
struct ShippedData {
  // fillDescription picks these by position: 0 to 7 are the columns before font, 8 and 9 the two
  // after it.
  std::vector<long> settingsInts;  // dgm_vol .. speed (8), then skip, check_flg
  // rightFlg stays empty when settings.txt does not give it; the other two come from required
  // lines.
  std::string font, rightFlg, archiveKey;
  long elem = 0, key = 0;
  using Cg = ShippedRows::Cg;
  std::vector<Cg> gallery;
  using Track = ShippedRows::Track;
  std::vector<Track> music;
  // Without duplicates and in order of first mention: the lines of scenarios.txt, then the files
  // of the scripts folder sorted by name.
  std::vector<std::string> scripts;  // paths as the game passes them, UTF-8
};

// The result points into the map, so it is valid only while the map lives and the entry stays in
// it. Null means the error text has been set.
const DataValue* need(const std::map<std::string, DataValue>& values, const std::string& file,
                      const std::string& name, std::string& error) {
  auto it = values.find(name);
  if (it == values.end()) {
    error = file + ": " + name + " is missing";
    return nullptr;
  }
  return &it->second;
}

bool readSettings(const fs::path& dir, ShippedData& d, std::string& error) {
  fs::path file = dir / "settings.txt";
  std::map<std::string, DataValue> v;
  if (!readKeyValues(file, v, error)) return false;
  struct Range {
    const char* name;
    long lo, hi;
  };
  // The order matters as well as the bounds: the values are appended in this order, and
  // fillDescription reads them back by index. Moving an entry here would put a value into another
  // column without any error.
  const Range ranges[] = {{"dgm_vol", 0, 10},    {"se_vol", 0, 10},
                          {"main_vol", 0, 10},   {"window_size", 1, 3},
                          {"window_pct", 0, 10}, {"mouse_design", 0, 1},
                          {"mouse_auto", 0, 1},  {"speed", 1, 4},
                          {"skip", 0, 1},        {"check_flg", 0, 0x7FFFFFFF}};
  for (const Range& r : ranges) {
    const DataValue* x = need(v, file.string(), r.name, error);
    long out = 0;
    if (x == nullptr || !toInt(*x, r.name, r.lo, r.hi, out, error)) return false;
    d.settingsInts.push_back(out);
  }
  const DataValue* font = need(v, file.string(), "font", error);
  if (font == nullptr || !checkText(*font, "font", error)) return false;
  d.font = font->text;
  // Counts the bytes of the UTF-8 text, so a name of three-byte characters can have at most 21 of
  // them.
  if (d.font.empty() || d.font.size() > 63) {
    error = font->where + ": font must name a face of 1 to 63 bytes";
    return false;
  }
  auto right = v.find("right_flg");
  if (right != v.end()) {
    if (!checkText(right->second, "right_flg", error)) return false;
    d.rightFlg = right->second.text;
  }
  // Looks for names nobody asked for. A misspelt required name has already failed as missing, but
  // "right_flag" in place of the optional right_flg would otherwise go unnoticed.
  for (auto& [name, value] : v) {
    bool known = name == "font" || name == "right_flg";
    for (const Range& r : ranges) known = known || name == r.name;
    if (!known) {
      error = value.where + ": t_parameter has no column " + name;
      return false;
    }
  }
  return true;
}

bool readKeys(const fs::path& dir, ShippedData& d, std::string& error) {
  std::map<std::string, DataValue> a, s;
  fs::path archiveFile = dir / "archive_key.txt";
  fs::path scriptFile = dir / "script_keys.txt";
  // Both files are read before a value is taken from either, so an unreadable script_keys.txt is
  // reported ahead of a missing archive key.
  if (!readKeyValues(archiveFile, a, error) || !readKeyValues(scriptFile, s, error)) return false;
  const DataValue* arcive = need(a, archiveFile.string(), "arcive", error);
  if (arcive == nullptr || !checkText(*arcive, "arcive", error)) return false;
  d.archiveKey = arcive->text;
  const DataValue* elem = need(s, scriptFile.string(), "elem", error);
  // The bounds are those of one byte. The value is parsed by toInt, so it has to be decimal here,
  // while the options of the scramble command also take the 0x form.
  if (elem == nullptr || !toInt(*elem, "elem", 0, 255, d.elem, error)) return false;
  const DataValue* key = need(s, scriptFile.string(), "key", error);
  if (key == nullptr || !toInt(*key, "key", 0, 255, d.key, error)) return false;
  return true;
}

// Row ids must run 1, 2, 3, ...: the gallery and the music room count the rows and page by id.
bool checkIds(const std::vector<long>& ids, const fs::path& file,
              const std::vector<std::string>& where, std::string& error) {
  // The two lists run in parallel, so where[i] names the line that gave ids[i]. With the ids 1, 2,
  // 4 the loop stops at i = 2 and reports id 4 where 3 was expected. Repeated and unsorted ids
  // fail the same way; an empty list passes.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != static_cast<long>(i) + 1) {
      error = where[i] + ": id " + std::to_string(ids[i]) + " where " + std::to_string(i + 1) +
              " was expected (" + file.filename().string() + " ids run from 1 without gaps)";
      return false;
    }
  }
  return true;
}

bool readGallery(const fs::path& dir, ShippedData& d, std::string& error) {
  fs::path file = dir / "gallery.tsv";
  std::vector<std::map<std::string, DataValue>> rows;
  if (!readTable(file, {"cg_id", "name", "variants"}, rows, error)) return false;
  std::vector<long> ids;
  std::vector<std::string> where;
  for (auto& r : rows) {
    ShippedData::Cg cg;
    if (!toInt(r["cg_id"], "cg_id", 1, 100000, cg.id, error)) return false;
    // The upper bound is the number of flag columns in t_cg, flg1 to flg20; galleryRow writes one
    // value for each.
    if (!toInt(r["variants"], "variants", 1, 20, cg.variants, error)) return false;
    if (!checkText(r["name"], "name", error)) return false;
    cg.name = r["name"].text;
    if (cg.name.empty()) {
      error = r["name"].where + ": name is empty";
      return false;
    }
    ids.push_back(cg.id);
    where.push_back(r["cg_id"].where);
    d.gallery.push_back(cg);
  }
  // The sequence is checked only after every row has been read, so a fault within a row is
  // reported before a gap in the ids.
  return checkIds(ids, file, where, error);
}

bool readMusic(const fs::path& dir, ShippedData& d, std::string& error) {
  fs::path file = dir / "music.tsv";
  std::vector<std::map<std::string, DataValue>> rows;
  if (!readTable(file, {"id", "name", "dispName", "loopMs", "loopSp", "opened"}, rows, error)) {
    return false;
  }
  std::vector<long> ids;
  std::vector<std::string> where;
  for (auto& r : rows) {
    ShippedData::Track t;
    // The chain stops at the first bad cell, whose message is the one in error. The lower bound of
    // 1 for ids and the check of the sequence after the loop work together as in the gallery.
    if (!toInt(r["id"], "id", 1, 100000, t.id, error) ||
        !toInt(r["loopMs"], "loopMs", 0, 0x7FFFFFFF, t.loopMs, error) ||
        !toInt(r["loopSp"], "loopSp", 0, 0x7FFFFFFF, t.loopSp, error) ||
        !toInt(r["opened"], "opened", 0, 1, t.opened, error) ||
        !checkText(r["name"], "name", error) || !checkText(r["dispName"], "dispName", error)) {
      return false;
    }
    t.name = r["name"].text;
    t.dispName = r["dispName"].text;
    // The music room keeps 100 bytes of each, Shift-JIS.
    if (t.name.empty() || t.name.size() > 99 || t.dispName.size() > 99) {
      // The length is taken from the UTF-8 text: 33 three-byte characters fill the 99 bytes. An
      // empty dispName is accepted, an empty name is not.
      error = r["name"].where + ": name must be 1 to 99 bytes and dispName at most 99";
      return false;
    }
    ids.push_back(t.id);
    where.push_back(r["id"].where);
    d.music.push_back(t);
  }
  return checkIds(ids, file, where, error);
}

void addScript(ShippedData& d, const std::string& path) {
  // Keeps the first mention. A script that is both listed in scenarios.txt and found in the folder
  // counts once, which also keeps the script count in the closing message equal to the rows
  // written.
  if (std::find(d.scripts.begin(), d.scripts.end(), path) == d.scripts.end()) {
    d.scripts.push_back(path);
  }
}

bool readScripts(const fs::path& dataDir, const std::string& scriptsDir, ShippedData& d,
                 std::string& error) {
  fs::path listFile = dataDir / "scenarios.txt";
  // A missing list is no fault; one that exists but cannot be read is.
  if (fs::exists(listFile)) {
    std::vector<std::pair<int, std::string>> lines;
    if (!dataLines(listFile, lines, error)) return false;
    for (auto& [n, line] : lines) {
      DataValue v{trim(line), listFile.string() + ":" + std::to_string(n)};
      if (!checkText(v, "script path", error)) return false;
      addScript(d, v.text);
    }
  }
  if (!scriptsDir.empty()) {
    std::error_code ec;
    std::vector<std::string> names;
    // If the folder cannot be opened, ec is set and the iterator equals the end, so the loop runs
    // zero times and the test after it reports the error.
    for (const fs::directory_entry& e : fs::directory_iterator(scriptsDir, ec)) {
      std::string name = e.path().filename().string();
      // Leaves out subfolders, hidden files and the "~" backup copies of editors, which would
      // otherwise become scripts of their own.
      if (!e.is_regular_file() || name.empty() || name[0] == '.' || name.back() == '~') continue;
      // The stem loses only the last extension: "a01.txt" gives "a01" and "a.b.txt" gives "a.b".
      // Two files such as "a01.txt" and "a01.rvk5" give the same stem, which addScript merges.
      names.push_back(e.path().stem().string());
    }
    if (ec) {
      error = "cannot list " + scriptsDir + ": " + ec.message();
      return false;
    }
    // A directory is listed in no particular order; sorting makes the same folder give the same
    // order of rows on each build.
    std::sort(names.begin(), names.end());
    for (const std::string& stem : names) {
      DataValue v{"./script/" + stem + ".rvk5", scriptsDir};
      if (!checkText(v, "script file name", error)) return false;
      addScript(d, v.text);
    }
  }
  return true;
}

// [SECTION] Writing

// Runs SQL; false with SQLite's message.
bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  // Runs all statements of the string in turn and stops at the first that fails, which lets the
  // schema be passed as one text.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before it is freed: SQLite allocated it, so it has to go back through
    // sqlite3_free, which accepts null.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// A prepared insert whose values are bound in order: integers and texts.
struct Insert {
  sqlite3* db;
  sqlite3_stmt* st = nullptr;
  bool ok = true;
  std::string* error;
  Insert(sqlite3* d, const char* sql, std::string* e) : db(d), error(e) {
    // A statement that does not compile leaves ok false, and row() then does nothing, so callers
    // need to test ok only once, after their last row.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) fail();
  }
  // Has to happen before the connection is closed: sqlite3_close refuses while a statement is
  // still open. The fill functions keep their Inserts local for this reason, so all are gone when
  // buildFile closes the file.
  ~Insert() { sqlite3_finalize(st); }
  void fail() {
    // Only the first failure of this Insert is recorded; what follows from it does not replace the
    // message.
    if (ok) *error = sqlite3_errmsg(db);
    ok = false;
  }
  // Values: a long for an integer column, a string for a text column (never NULL).
  struct V {
    bool isText;
    long i;
    std::string s;
    // The constructors are left implicit so that a call can mix numbers and texts in one braced
    // list, as in row({t.id, t.name, t.opened}).
    V(long x) : isText(false), i(x) {}
    V(int x) : isText(false), i(x) {}
    V(const std::string& x) : isText(true), i(0), s(x) {}
    V(const char* x) : isText(true), i(0), s(x) {}
  };
  void row(const std::vector<V>& values) {
    if (!ok) return;
    // A statement that has been stepped refuses new bindings until it is reset. Resetting does not
    // clear the old values, so each call has to supply a value for every placeholder; a shorter
    // list would repeat the previous row's value.
    sqlite3_reset(st);
    for (size_t k = 0; k < values.size(); ++k) {
      // SQLite numbers its placeholders from 1, the vector from 0.
      int index = static_cast<int>(k) + 1;
      // The length of -1 means up to the terminating zero. SQLITE_TRANSIENT makes SQLite take its
      // own copy, so the binding does not depend on the caller's temporary list, which is gone
      // after the call while the statement still holds its values.
      int rc = values[k].isText
                   ? sqlite3_bind_text(st, index, values[k].s.c_str(), -1, SQLITE_TRANSIENT)
                   : sqlite3_bind_int64(st, index, values[k].i);
      if (rc != SQLITE_OK) return fail();
    }
    // An insert gives back no rows, so success is SQLITE_DONE at once. Anything else, such as a
    // repeated primary key, is a failure.
    if (sqlite3_step(st) != SQLITE_DONE) fail();
  }
};

bool insertScenarios(sqlite3* db, const ShippedData& d, int& added, std::string& error) {
  // scriptName is the primary key, so a path already in the table is skipped and keeps its
  // currentLine; a new one starts at 0.
  Insert ins(db, "INSERT OR IGNORE INTO t_scenario (scriptName, currentLine) VALUES (?, 0)",
             &error);
  added = 0;
  for (const std::string& path : d.scripts) {
    ins.row({path});
    // sqlite3_changes gives 1 for a row that was inserted and 0 for one that was ignored, so the
    // sum counts new rows only.
    if (ins.ok) added += sqlite3_changes(db);
  }
  return ins.ok;
}

// The values of a t_cg row as shipped: the entry's pictures locked (0), the flags beyond them 2.
std::vector<Insert::V> galleryRow(const ShippedData::Cg& cg) {
  std::vector<Insert::V> values{cg.id};
  // An entry with 3 variants gets 0 in flg1 to flg3 and 2 in flg4 to flg20. With the id in front
  // and the name behind, the row has 22 values, in the column order of t_cg.
  for (int f = 1; f <= 20; ++f) values.emplace_back(f <= cg.variants ? 0 : 2);
  values.emplace_back(cg.name);
  return values;
}

std::string galleryInsertSql(const char* verb) {
  std::string sql = std::string(verb) + " INTO t_cg VALUES (?";
  // One placeholder is already in the text and 21 follow, which makes the 22 that galleryRow
  // supplies. A change to the columns of t_cg has to be made in the schema, here and in galleryRow
  // together.
  for (int i = 0; i < 21; ++i) sql += ", ?";
  return sql + ")";
}

bool fillDescription(sqlite3* db, const ShippedData& d, std::string& error) {
  // The tables and all rows go into one transaction, which also spares a separate commit for each
  // of the several thousand inserts. The early returns do not roll back: buildFile closes the
  // connection and deletes the temporary file.
  if (!exec(db, "BEGIN", error) || !exec(db, kDescriptionSchema, error)) return false;
  const std::vector<long>& s = d.settingsInts;
  {
    Insert ins(db, "INSERT INTO t_parameter VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", &error);
    // Matched to the columns by position alone. The font stands between speed and skip in the
    // table, which is why the numbers are split into s[0] to s[7] and s[8], s[9].
    ins.row({s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], d.font, s[8], s[9], d.rightFlg});
    if (!ins.ok) return false;
  }
  {
    Insert ins(db, "INSERT INTO m_pass (arcive) VALUES (?)", &error);
    ins.row({d.archiveKey});
    if (!ins.ok) return false;
  }
  int added = 0;
  if (!insertScenarios(db, d, added, error)) return false;
  {
    // Empty slots: line 0 marks them empty; "null" stands where the readers test for it.
    Insert save(db, "INSERT INTO t_save VALUES (?, '', '', 0, 0, 0, '', '', 'null')", &error);
    // The quoted 'null' is a text of four letters, not an SQL NULL. The single 1 among the numbers
    // belongs to the column attack.
    Insert detail(db,
                  "INSERT INTO t_save_detail VALUES (?, '', '', '', 'null', 'null', 'null', 0, '', "
                  "0, '', 1, 0, 0, 0, 0, 'null')",
                  &error);
    Insert usa(
        db,
        "INSERT INTO t_usa VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', "
        "0, 0, 0, 0, 0)",
        &error);
    Insert effect(db, "INSERT INTO t_effect VALUES (?, 0, 0, 0)", &error);
    Insert gnode(db, "INSERT INTO t_gnode VALUES (?, ?, 0, '')", &error);
    Insert gvnode(db, "INSERT INTO t_gvnode VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)", &error);
    for (int slot = 1; slot <= kSlots; ++slot) {
      save.row({slot});
      detail.row({slot});
      usa.row({slot});
      effect.row({slot});
      for (int n = 1; n <= kNodesPerSlot; ++n) {
        // Gives each slot its own block of ids: slot 1 has 1 to 20, slot 2 has 21 to 40, slot 100
        // has 1981 to 2000. The ids are primary keys, so the blocks must not overlap, and a change
        // of kNodesPerSlot moves all of them.
        int id = kNodesPerSlot * (slot - 1) + n;
        gnode.row({id, slot});
        gvnode.row({id, slot});
      }
    }
    // Tested once after the loop, since an Insert that has failed ignores its further rows. All
    // six write to the same error text.
    if (!save.ok || !detail.ok || !usa.ok || !effect.ok || !gnode.ok || !gvnode.ok) return false;
  }
  {
    Insert ins(db, galleryInsertSql("INSERT").c_str(), &error);
    for (const ShippedData::Cg& cg : d.gallery) ins.row(galleryRow(cg));
    if (!ins.ok) return false;
  }
  {
    Insert ins(db, "INSERT INTO t_music VALUES (?, ?, ?, ?, ?, ?)", &error);
    for (const ShippedData::Track& t : d.music) {
      ins.row({t.id, t.name, t.dispName, t.loopMs, t.loopSp, t.opened});
    }
    if (!ins.ok) return false;
  }
  return exec(db, "COMMIT", error);
}

bool fillVector(sqlite3* db, const ShippedData& d, std::string& error) {
  if (!exec(db, "BEGIN", error) || !exec(db, kVectorSchema, error)) return false;
  Insert ins(db, "INSERT INTO m_pass (elem, key) VALUES (?, ?)", &error);
  ins.row({d.elem, d.key});
  if (!ins.ok) return false;
  // The Insert is still alive here, but its statement has run to the end, so it does not hold up
  // the commit. It is finalized on return, before buildFile closes the connection.
  return exec(db, "COMMIT", error);
}

// Builds a database file next to its final name and moves it in place when complete, so a
// failure never leaves a half-built file under the game's name.
bool buildFile(const fs::path& target, bool (*fill)(sqlite3*, const ShippedData&, std::string&),
               const ShippedData& d, std::string& error) {
  fs::path temp = target;
  // Appends to the file name instead of adding a folder level: "vector" becomes "vector.mkdb-tmp".
  // Staying in the target's folder keeps the final rename within one file system.
  temp += ".mkdb-tmp";
  std::error_code ec;
  // A leftover of an interrupted run would be opened as an existing database, and creating the
  // tables in it would fail.
  fs::remove(temp, ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK;
  // After a failed open there is usually still a handle that holds the message; it is null only
  // when SQLite could not allocate one.
  if (!ok) error = db ? sqlite3_errmsg(db) : "out of memory";
  if (ok) ok = fill(db, d, error);
  // Runs after a failed open or fill too, because the handle has to be released either way, and a
  // null handle is accepted. It comes before the rename so that the file is complete and no longer
  // in use when it is moved. Testing ok keeps an earlier error from being replaced.
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    error = "cannot close " + temp.string();
    ok = false;
  }
  if (ok) {
    // The old target is replaced only at this point; any failure before it leaves an existing file
    // as it was.
    fs::rename(temp, target, ec);
    if (ec) {
      error = "cannot move " + temp.string() + " to " + target.string() + ": " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    fs::remove(temp, ec);
    error = target.string() + ": " + error;
  }
  return ok;
}

// An existing file counts as present unless it is empty (as a failed open can leave it).
bool present(const fs::path& p) {
  std::error_code ec;
  // With the error_code overloads a missing file gives false instead of an exception. The size is
  // asked only of a regular file, and an empty one is built anew even without --force.
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
}

}  // namespace

int cmdMkdb(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--data", "--out", "--scripts"}, {"--force"}, "mkdb", args)) {
    return kExitUsage;
  }
  if (!args.has("--data") || !args.has("--out") || !args.positional.empty()) {
    return toolError(kExitUsage, "usage: mkdb --data DIR --out DIR [--scripts DIR] [--force]");
  }
  fs::path dataDir = args.get("--data");
  fs::path outDir = args.get("--out");
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec))
    return toolError(kExitFault, "no data folder " + dataDir.string());
  if (!args.get("--scripts").empty() && !fs::is_directory(args.get("--scripts"), ec)) {
    return toolError(kExitFault, "no scripts folder " + args.get("--scripts"));
  }

  ShippedData d;
  std::string error;
  // The whole data folder is read and checked before the output folder is touched, so a fault in
  // any data file changes nothing there. The readers run in this order and the first error ends
  // the chain.
  if (!readSettings(dataDir, d, error) || !readKeys(dataDir, d, error) ||
      !readGallery(dataDir, d, error) || !readMusic(dataDir, d, error) ||
      !readScripts(dataDir, args.get("--scripts"), d, error)) {
    return toolError(kExitFault, error);
  }
  // Only a warning: both files are still built or merged, and rows for scripts can be added by a
  // later run.
  if (d.scripts.empty()) {
    toolWarning("no scripts named (scenarios.txt or --scripts): t_scenario stays empty");
  }

  // The error code is not looked at; the test after it decides, and it passes just as well for a
  // folder that was there before.
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir, ec))
    return toolError(kExitFault, "cannot create " + outDir.string());
  bool force = args.flags.count("--force") > 0;

  fs::path description = outDir / kDescriptionFile;
  if (present(description) && !force) {
    // Keep the player's file; it only gains the shipped rows it does not hold yet.
    MergedRows merged;
    const int rc =
        dbMergeShippedRows(description.string(), {d.scripts, d.gallery, d.music}, &merged, &error);
    // Reported before the result code is tested, so renamed rows that were noted are shown even
    // when the merge returns a failure.
    for (const RenamedRow& r : merged.renamed) {
      toolWarning(r.table + " row " + std::to_string(r.id) + " is named " + r.stored +
                  " in the existing Description, " + r.shipped + " in " +
                  (r.table == "t_cg" ? "gallery.tsv" : "music.tsv") +
                  "; the row is kept as it is (make reset-game takes the new name)");
    }
    if (rc != 0) {
      return toolError(kExitFault, description.string() + ": " + error +
                                       " (not a game database? --force builds it anew)");
    }
    std::printf("mkdb: kept %s (%d new t_scenario rows, %d new t_cg rows, %d new t_music rows",
                description.string().c_str(), merged.scenarios, merged.gallery, merged.music);
    if (merged.pictures > 0) std::printf(", %d new gallery pictures", merged.pictures);
    std::printf(")\n");
  } else {
    // Reached for a missing or empty file and with --force. In the last case the saves and
    // settings of the old file are replaced by the empty slots and shipped settings.
    if (!buildFile(description, fillDescription, d, error)) return toolError(kExitFault, error);
    std::printf("mkdb: wrote %s (%zu scripts, %zu gallery entries, %zu tracks, %d slots)\n",
                description.string().c_str(), d.scripts.size(), d.gallery.size(), d.music.size(),
                kSlots);
  }

  fs::path vector = outDir / kVectorFile;
  // This file is kept or built, with no merge in between. Changed values in script_keys.txt
  // therefore reach an existing file only with --force, which rebuilds Description in the same
  // run.
  if (present(vector) && !force) {
    std::printf("mkdb: kept %s\n", vector.string().c_str());
  } else {
    if (!buildFile(vector, fillVector, d, error)) return toolError(kExitFault, error);
    std::printf("mkdb: wrote %s\n", vector.string().c_str());
  }
  return kExitOk;
}
