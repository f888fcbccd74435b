// pack: a folder of assets into one keyed archive; list: the files of an archive. The format is
// the platform's own (the game reads the archives through it).
#include <cinttypes>
#include <cstdio>

#include "platform/platform_internal.h"
#include "tools/tool.h"

// The archive key from --key (a text as the game holds it, Shift-JIS once converted) or from the
// m_pass row of a "Description" file given with --description.
static int archiveKeyFromArgs(const ToolArgs& args, std::string& key) {
  if (args.has("--key") == args.has("--description")) {
    return toolError(kExitUsage, "give the archive key with --key K or --description FILE");
  }
  std::string error;
  if (args.has("--description")) {
    if (!readArchiveKeyFile(args.get("--description"), key, error)) {
      return toolError(kExitFault, error);
    }
  } else {
    std::string sjis;
    if (!sourceToSjis(args.get("--key"), "--key", sjis, error) ||
        sjis.find('\n') != std::string::npos) {
      return toolError(kExitUsage, "--key: the key must be one line of text with a Shift-JIS form");
    }
    key = sjis;
  }
  if (key.empty()) {
    return toolError(kExitFault, "the archive key is empty");
  }
  return kExitOk;
}

int cmdPack(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--key", "--description"}, {}, "pack", args)) return kExitUsage;
  if (args.positional.size() != 2) {
    return toolError(kExitUsage, "usage: pack FOLDER OUT (--key K | --description FILE)");
  }
  std::string key;
  if (int rc = archiveKeyFromArgs(args, key)) return rc;
  std::string error;
  // The archive is written beside its name and then renamed over it: a device named as the
  // output would be replaced.
  if (!outputIsWritable(args.positional[1], &error)) {
    return toolError(kExitFault, "pack: cannot write " + args.positional[1] + ": " + error);
  }
  if (archiveWrite(args.positional[0], args.positional[1], key, error) != 0) {
    return toolError(kExitFault, "pack " + args.positional[0] + ": " + error);
  }
  return kExitOk;
}

int cmdList(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--key", "--description"}, {}, "list", args)) return kExitUsage;
  if (args.positional.size() != 1) {
    return toolError(kExitUsage, "usage: list ARCHIVE (--key K | --description FILE)");
  }
  std::string key;
  if (int rc = archiveKeyFromArgs(args, key)) return rc;
  std::vector<ArchiveEntry> entries;
  std::string error;
  if (archiveList(args.positional[0], key, entries, error) != 0) {
    return toolError(kExitFault, "list " + args.positional[0] + ": " + error);
  }
  for (const ArchiveEntry& e : entries) {
    std::printf("%12" PRIu64 "  %s\n", e.size, e.name.c_str());
  }
  return kExitOk;
}
