// The script loader: reads a scrambled script file byte by byte with text-mode line ends,
// unscrambles it, splits it into the script buffer and fetches the script's read progress.
#include "script/loader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_state.h"
#include "persist/database.h"
#include "platform/platform.h"
#include "script/sjis.h"

namespace {

// Splits the unscrambled text into lines of the script buffer. Fed one byte at a time as the
// C runtime's text mode delivers them (CR LF already turned into LF).
struct LineSplitter {
  char (*buffer)[kScriptLineBytes];
  uint8_t elem;
  uint8_t key;
  int lines = 0;          // complete non-empty lines stored
  size_t position = 0;    // position of the next byte in the line as written in the file
  size_t stored = 0;      // bytes of the line kept in the buffer
  bool trailNext = false; // the last kept byte opened a double-byte character
  bool skipping = false;  // the line was cut at the limit; its rest is dropped
  bool full = false;      // the buffer holds the most lines it can; reading stops

  void endLine() {
    if (stored > 0) {
      buffer[lines][stored] = '\0';
      ++lines;
    }
    position = 0;
    stored = 0;
    trailNext = false;
    skipping = false;
  }

  void take(uint8_t raw) {
    if (raw == '\n') {  // the line separator is stored plain
      endLine();
      return;
    }
    uint8_t b = (position % 2 == 0) ? static_cast<uint8_t>(raw - key) : static_cast<uint8_t>(raw + elem);
    ++position;
    if (b == '\n') {
      endLine();
      return;
    }
    if (skipping) return;
    if (lines >= kScriptMaxLines) {
      full = true;
      debugPrint("スクリプトが%d行を超えていたから、そこから先は読まなかったよ\n", kScriptMaxLines);
      return;
    }
    if (stored == kScriptLineBytes - 1) {
      // Cut the line at the limit, never inside a double-byte character, and drop the rest.
      if (trailNext) --stored;
      buffer[lines][stored] = '\0';
      skipping = true;
      debugPrint("%d行目が長すぎたから%dバイトで切ったよ\n", lines + 1, static_cast<int>(stored));
      return;
    }
    buffer[lines][stored++] = static_cast<char>(b);
    trailNext = trailNext ? false : sjisIsLead(b);
  }
};

}  // namespace

int loadScript(const char* path, ScriptCursor& cursor) {
  GameState& g = game();
  // The path may live in the cursor that the load clears (a reload of the current script).
  const std::string pathText = path != nullptr ? path : "";
  const std::string nameText = pathText.size() > 9 ? pathText.substr(9) : std::string();

  int elem = 0;
  int key = 0;
  dbReadScriptKeys(&elem, &key);  // both 0 when "vector" has no row
  g.script.ScriptKeyElem = static_cast<uint8_t>(elem & 0xFF);
  g.script.ScriptKeyKey = static_cast<uint8_t>(key & 0xFF);

  cursor = ScriptCursor{};
  std::memset(g.script.ScriptBuffer, 0, sizeof g.script.ScriptBuffer);
  g.script.ReadProgress = 0;

  FILE* file = std::fopen(filePathToNative(pathText.c_str()).c_str(), "rb");
  if (file == nullptr) {
    debugPrint("あれ？スクリプト%sを読み込めなかったよ\n", pathText.c_str());
    g.shared.SceneId = 0;
    return -1;
  }

  LineSplitter split{g.script.ScriptBuffer, g.script.ScriptKeyElem, g.script.ScriptKeyKey};
  // Text-mode reading: CR LF reads as LF, a lone CR stays, a 0x1A byte ends the file.
  unsigned char chunk[1 << 16];
  bool pendingCr = false;
  bool endOfText = false;
  while (!endOfText && !split.full) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n == 0) break;
    for (size_t i = 0; i < n && !split.full; ++i) {
      unsigned char c = chunk[i];
      if (c == 0x1A) {
        endOfText = true;
        break;
      }
      if (pendingCr) {
        pendingCr = false;
        if (c == '\n') {
          split.take('\n');
          continue;
        }
        split.take('\r');
        if (split.full) break;
      }
      if (c == '\r') {
        pendingCr = true;
        continue;
      }
      split.take(c);
    }
  }
  if (pendingCr && !split.full) split.take('\r');
  // An unfinished last line keeps its bytes behind the counted lines (the clear terminated it).

  cursor.lineCount = split.lines;
  cursor.lineIndex = 0;
  sjisCopyBounded(cursor.path, sizeof cursor.path, pathText.c_str());
  sjisCopyBounded(cursor.name, sizeof cursor.name, nameText.c_str());

  // Read progress of this script: the key of t_scenario is the path as passed.
  int progress = 0;
  int step = 0;
  if (dbReadReadProgress(pathText.c_str(), &progress, &step) != 0) debugPrint("error\n\n");
  g.script.ReadProgress = progress;
  if (step == kDbRow || step == kDbDone) {
    debugPrint("読み込んだ既読行数は%d、\n", progress);
    debugPrint("%sの既読行数は%dだね\n", cursor.name, g.script.ReadProgress);
  } else {
    debugPrint("%d?シナリオ%sの既読行数が取得できないね......\n", step, cursor.name);
  }
  std::fclose(file);
  return 0;
}
