// keys: the keys and mouse actions of the game, from the game's own help table, as the README's
// Playing list (the lines between its "keys" markers are this output).
#include <cstdio>
#include <string>
#include <vector>

#include "stage/help.h"
#include "tools/tool.h"

int cmdKeys(const std::vector<std::string>& args) {
  if (!args.empty()) return toolError(kExitUsage, "keys takes no arguments");
  std::fputs(helpMarkdown().c_str(), stdout);
  return kExitOk;
}
