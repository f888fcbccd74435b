// Where the program runs: installed, in the player's own game folder; otherwise where it was
// started. Only the executable's place decides, never the command line or the working directory.
#include "app/installed_game.h"

#include <string>

#include "platform/platform.h"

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
  return 0;
}
