// Where the program runs: installed, in the player's own game folder; otherwise where it was
// started. Only the executable's place decides, never the command line or the working directory.
#include "app/installed_game.h"

#include <string>

#include "persist/shipped_rows.h"
#include "platform/platform.h"

// A newer installed game may ship rows the player's "Description" lacks (new scripts, gallery
// entries, tracks): they are added, every row of the player's kept. A failure leaves the file as
// it was and the game goes on with the rows it has.
static void addShippedRows(const std::string& shipped, const std::string& player) {
  ShippedRows rows;
  MergedRows merged;
  std::string error;
  const std::string description = player + "/Description";
  if (dbReadShippedRows(shipped + "/Description", &rows, &error) != 0 ||
      dbMergeShippedRows(description, rows, &merged, &error, 2000) != 0) {
    warnPrint("the rows the game ships were not added to %s: %s; the game goes on without them",
              description.c_str(), error.c_str());
  }
  for (const RenamedRow& r : merged.renamed) {
    warnPrint("%s row %ld is named %s in %s and %s as the game ships it; the player's row is kept",
              r.table.c_str(), r.id, r.stored.c_str(), description.c_str(), r.shipped.c_str());
  }
}

int enterInstalledGame(const InstalledLayout& layout) {
  const std::string shipped =
      sysInstalledGameFolder(sysExecutablePath(), layout.bindir, layout.datadir, layout.game);
  if (shipped.empty()) return 0;
  const std::string data = sysUserDataFolder();
  if (data.empty()) {
    warnPrint(
        "the game is installed in %s but there is no home folder for the player's saves (set "
        "HOME); the game ends",
        shipped.c_str());
    return -1;
  }
  const std::string player = data + "/lanternfall/" + layout.game;
  bool copied = false;
  std::string problem;
  if (sysEnterPlayerFolder(shipped, player, &copied, &problem) != 0) {
    warnPrint("the player's game folder %s cannot be made ready: %s; the game ends", player.c_str(),
              problem.c_str());
    return -1;
  }
  if (!copied) addShippedRows(shipped, player);
  return 0;
}
