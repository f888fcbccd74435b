// Where the program runs: an installed game runs in the player's own game folder, made and brought
// up to date from the installed one at each start; any other program runs where it was started.
#pragma once

// Where the build put the program and the game's files, relative to the install prefix.
struct InstalledLayout {
  const char* game;     // the game's name: PREFIX/<datadir>/lanternfall/<game>
  const char* bindir;   // the program's folder ("bin")
  const char* datadir;  // the read-only data ("share")
};

// Installed (the program stands in PREFIX/<bindir> beside PREFIX/<datadir>/lanternfall/<game>
// with its "Description" and "vector"): makes or brings up to date the player's game folder
// <user data folder>/lanternfall/<game> (sysEnterPlayerFolder), adds the shipped rows the
// player's "Description" lacks, and makes that folder the working directory. Otherwise nothing
// changes. 0 to go on; -1 when the player's folder cannot be made (the reason on standard error).
int enterInstalledGame(const InstalledLayout& layout);
