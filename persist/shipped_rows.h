// The rows of "Description" that a game adds as it grows: the read progress of each script, the
// gallery entries and the tracks. A played file gains the shipped rows it lacks and keeps every
// row it has: the build merges them into its game folder (lanternfall-tool mkdb), an installed
// game into the player's own folder at each start (app/installed_game.cpp). Paths here are
// native (UTF-8), texts UTF-8 as the file holds them.
#pragma once

#include <string>
#include <vector>

struct ShippedRows {
  std::vector<std::string> scripts;  // t_scenario scriptName ("./script/usa.rvk5")
  struct Cg {
    long id;        // cg_id, from 1
    long variants;  // pictures of the entry (1-20): flags 1..variants 0, the others 2
    std::string name;
  };
  std::vector<Cg> gallery;  // t_cg
  struct Track {
    long id, loopMs, loopSp, opened;
    std::string name, dispName;
  };
  std::vector<Track> music;  // t_music
};

// A gallery entry or track the file holds under the shipped id but another name: kept as it is.
struct RenamedRow {
  std::string table;    // "t_cg" or "t_music"
  long id;              // its id
  std::string stored;   // the name in the file
  std::string shipped;  // the name shipped
};

// What a merge added.
struct MergedRows {
  int scenarios = 0;  // new t_scenario rows
  int gallery = 0;    // new t_cg rows
  int pictures = 0;   // flags of existing t_cg rows that now stand for a picture (2 -> 0)
  int music = 0;      // new t_music rows
  std::vector<RenamedRow> renamed;
};

// Reads the shipped rows of a "Description" file as a game ships it, opened read-only. 0 ok; -1
// with the reason in *error.
int dbReadShippedRows(const std::string& path, ShippedRows* rows, std::string* error);

// Adds to the existing "Description" at path every shipped row it lacks: the read progress of
// new scripts (0), new gallery entries (locked) and new tracks (as shipped). The rows already
// there keep every value (saves, settings, read progress, unlocks, opened tracks); of a gallery
// entry that has gained pictures, only the flags that stood for no picture (2) become locked
// pictures (0). A row whose name differs from the shipped one is kept and listed in
// merged->renamed. When nothing is to be added the file is only read. Waits up to busyMs for a
// lock another program holds. 0 ok; -1 with the reason in *error, the file unchanged.
int dbMergeShippedRows(const std::string& path, const ShippedRows& rows, MergedRows* merged,
                       std::string* error, int busyMs = 0);
