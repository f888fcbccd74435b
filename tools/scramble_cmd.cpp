// scramble: a UTF-8 script source to the scrambled Shift-JIS file the game loads.
// unscramble: a scrambled script back to text, read as the game reads it.
#include <string>

#include "script/scramble.h"
#include "script/script_state.h"
#include "tools/tool.h"

// Converts a script between UTF-8 source and its stored, scrambled form, one command for each
// direction. Scrambling turns the source into Shift-JIS, checks which stored bytes would not
// survive the game's read, and writes OUT only when there is no such fault; an over-long line or a
// missing last LF only warns. Unscrambling cuts the stored bytes as the text-mode read does,
// undoes the scrambling and converts to UTF-8 unless --sjis is given.
static const char* faultText(int kind) {
  switch (kind) {
    case kScrambleStoresLf:
      return "would be stored as LF (byte 0x0A) and split the line when the game reads it";
    case kScrambleStoresEof:
      return "would be stored as byte 0x1A, which ends the file for the game's text-mode read";
    case kScrambleStoresCrAtEnd:
      return "would be stored as CR just before the line end, which the game's text-mode read "
             "drops";
    default:
      return "is fine";
  }
}

// The line (without LF) number lineNo (1-based) of text.
static std::string lineOf(const std::string& text, int lineNo) {
  size_t start = 0;
  for (int i = 1; i < lineNo; ++i) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) return "";
    start = lf + 1;
  }
  size_t lf = text.find('\n', start);
  return text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
}

int cmdScramble(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--elem", "--key", "--vector"}, {}, "scramble", args)) return kExitUsage;
  if (args.positional.size() != 2) {
    return toolError(kExitUsage, "usage: scramble (--elem E --key K | --vector FILE) IN OUT");
  }
  int elem = 0, key = 0;
  // kExitOk is 0, so a non-zero rc is an exit code whose message has already been printed.
  if (int rc = scriptKeysFromArgs(args, elem, key)) return rc;
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];

  std::string source, why;
  if (!readWholeFile(in, source, &why))
    return toolError(kExitFault, "cannot read " + in + ": " + why);
  std::string plain, error;
  if (!sourceToSjis(source, in, plain, error, SourceKind::kScript)) {
    return toolError(kExitFault, error);
  }

  ScrambleFault fault = scrambleCheck(plain, elem, key);
  if (fault.kind != kScrambleIntact) {
    // Emptied comment lines keep their LF, so a line number of plain is also that of the source.
    // The offset counts bytes; sjisColumn and sjisCharAt turn it into a whole character.
    std::string line = lineOf(plain, fault.line);
    return toolError(kExitFault, in + ":" + std::to_string(fault.line) + ":" +
                                     std::to_string(sjisColumn(line, fault.offset)) +
                                     ": the character " + sjisCharAt(line, fault.offset) + " " +
                                     faultText(fault.kind) +
                                     "; change the text there or choose other scrambling values");
  }

  if (!plain.empty() && plain.back() != '\n') {
    toolWarning(in + ": the last line has no LF; the game does not count it");
  }
  int lineNo = 1;
  size_t start = 0;
  // Lengths are Shift-JIS bytes without the LF, so ten kanji count 20. After a final LF start
  // equals the size, and no extra empty line is looked at.
  while (start < plain.size()) {
    size_t lf = plain.find('\n', start);
    size_t len = (lf == std::string::npos ? plain.size() : lf) - start;
    if (len > kScriptLineBytes - 1) {
      toolWarning(in + ":" + std::to_string(lineNo) + ": the line holds " + std::to_string(len) +
                  " bytes; the game keeps at most " + std::to_string(kScriptLineBytes - 1));
    }
    if (lf == std::string::npos) break;
    start = lf + 1;
    ++lineNo;
  }

  if (!writeWholeFile(out, scrambleText(plain, elem, key), &why)) {
    return toolError(kExitFault, "cannot write " + out + ": " + why);
  }
  return kExitOk;
}

int cmdUnscramble(const std::vector<std::string>& argv) {
  ToolArgs args;
  if (!parseArgs(argv, {"--elem", "--key", "--vector"}, {"--sjis"}, "unscramble", args)) {
    return kExitUsage;
  }
  if (args.positional.size() != 2) {
    return toolError(kExitUsage,
                     "usage: unscramble (--elem E --key K | --vector FILE) [--sjis] IN OUT");
  }
  int elem = 0, key = 0;
  if (int rc = scriptKeysFromArgs(args, elem, key)) return rc;
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];

  std::string stored, why;
  if (!readWholeFile(in, stored, &why))
    return toolError(kExitFault, "cannot read " + in + ": " + why);
  // This must come before unscrambling: line ends and 0x1A act on the stored bytes, not on the
  // characters they stand for.
  const std::string read = textModeRead(stored);
  const size_t eof = stored.find('\x1A');
  if (!stored.empty() && eof == 0) {
    toolWarning(in + ": the file is empty for the game: its first byte, 0x1A, ends it");
  } else if (eof != std::string::npos && eof + 1 < stored.size()) {
    toolWarning(in + ": byte " + std::to_string(eof) +
                " is 0x1A, which ends the file for the game; the rest is not read");
  }
  std::string plain = unscrambleText(read, elem, key);
  // A separate copy, because sjisToUtf8Text clears its output before it reads its input.
  std::string result = plain;
  if (!args.flags.count("--sjis")) {
    std::string error;
    if (!sjisToUtf8Text(plain, in, result, error)) {
      return toolError(kExitFault, error + "; --sjis writes the raw bytes");
    }
  }
  if (!writeWholeFile(out, result, &why))
    return toolError(kExitFault, "cannot write " + out + ": " + why);
  return kExitOk;
}
