// Script loading speed: loadScript on a 30000-line scrambled script, in MB/s of file read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/database.h"
#include "script/loader.h"
#include "script/script_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kElem = 37;
constexpr int kKey = 91;

// A folder with "vector", "Description" (the tables the loader reads) and a 30000-line script of
// lines lineBytes long.
struct BenchFolder {
  fs::path old, dir;
  size_t fileBytes = 0;

  explicit BenchFolder(int lineBytes) {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("lanternfall-script-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "script");
    fs::current_path(dir);
    // The game opens only database files that exist: an empty file is an empty database.
    std::ofstream(kVectorFile, std::ios::binary);
    std::ofstream(kDescriptionFile, std::ios::binary);
    DbConnection* db = dbOpen(kVectorFile);
    dbExec(db, "CREATE TABLE m_pass (elem INTEGER, key INTEGER, arcive TEXT)");
    dbExec(db, ("INSERT INTO m_pass VALUES (" + std::to_string(kElem) + ", " +
                std::to_string(kKey) + ", 'k')")
                   .c_str());
    dbClose(db);
    db = dbOpen(kDescriptionFile);
    dbExec(db, "CREATE TABLE t_scenario (scriptName TEXT, currentLine INTEGER)");
    dbExec(db, "INSERT INTO t_scenario VALUES ('./script/bench.rvk5', 100)");
    // The read marks' table, as the game's start adds it to every "Description".
    dbExec(db, "CREATE TABLE t_readmark (scriptName TEXT PRIMARY KEY, marks BLOB, hashes BLOB)");
    dbClose(db);

    // "@@message," and then printable text; scrambled bytes that would read as line ends
    // are avoided by choosing the text bytes.
    std::string file;
    for (int i = 0; i < kScriptMaxLines; ++i) {
      std::string line = "@@message,";
      while (static_cast<int>(line.size()) < lineBytes)
        line += static_cast<char>('A' + (line.size() * 7 + i) % 26);
      for (size_t p = 0; p < line.size(); ++p) {
        unsigned char c = static_cast<unsigned char>(line[p]);
        unsigned char s = static_cast<unsigned char>(p % 2 == 0 ? c + kKey : c - kElem);
        if (s == '\n' || s == '\r' || s == 0x1A)
          s = static_cast<unsigned char>(p % 2 == 0 ? 'a' + kKey : 'a' - kElem);
        file += static_cast<char>(s);
      }
      file += '\n';
    }
    std::ofstream("script/bench.rvk5", std::ios::binary) << file;
    fileBytes = file.size();
  }
  ~BenchFolder() {
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

void BM_LoadScript(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int rc = loadScript("./script/bench.rvk5");
    benchmark::DoNotOptimize(rc);
  }
  if (scriptView().cursor.lineCount != kScriptMaxLines)
    state.SkipWithError("the script did not load whole");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(folder.fileBytes));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(folder.fileBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(folder.fileBytes) / 1e6;
}
BENCHMARK(BM_LoadScript)->ArgName("line_bytes")->Arg(80)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
