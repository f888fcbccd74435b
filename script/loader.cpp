// The script loader: reads a scrambled script file byte by byte with text-mode line ends,
// unscrambles it, splits it into the script buffer and fetches the script's read progress.
#include "script/loader.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "persist/database.h"
#include "platform/platform.h"
#include "text/sjis.h"

namespace {

// Reads the file as the C runtime's text mode delivers it (CR LF reads as LF, a lone CR stays,
// a 0x1A byte ends the file), unscrambles each byte by its position in the line and stores the
// non-empty lines in out, each at its real length. A line that does not fit is cut at the limit,
// never inside a double-byte character, and its rest is dropped; past the last line the read
// stops. Returns the number of complete non-empty lines stored; an unfinished last line is stored
// behind them.
int splitFile(FILE* file, ScriptLines& out, uint8_t elem, uint8_t key) {
  // The state lives in locals so that it stays in registers while bytes are stored.
  int lines = 0;                // complete non-empty lines stored
  char line[kScriptLineBytes];  // the line being filled
  auto store = [&out, &line](size_t length) {
    out.starts.push_back(static_cast<uint32_t>(out.text.size()));
    out.text.insert(out.text.end(), line, line + length);
    out.text.push_back('\0');
  };
  size_t position = 0;     // position of the next byte in the line as written in the file
  size_t stored = 0;       // bytes of the line kept in the buffer
  bool trailNext = false;  // the last kept byte opened a double-byte character
  bool skipping = false;   // the line was cut at the limit; its rest is dropped
  bool full = false;       // every line of the buffer is used; the read stops
  bool pendingCr = false;  // a CR waits for the next byte (CR LF reads as LF)

  unsigned char chunk[1 << 16];
  size_t count = 0;  // bytes in chunk
  size_t next = 0;   // next byte of chunk
  while (!full) {
    int c = -1;  // the next file byte; -1 at the end of the text
    if (next == count) {
      count = std::fread(chunk, 1, sizeof chunk, file);
      next = 0;
    }
    if (next < count) c = chunk[next++];
    if (c == 0x1A) c = -1;

    // The bytes text mode delivers for c: a held CR goes out unless an LF follows it.
    uint8_t delivered[2];
    int deliveredCount = 0;
    if (pendingCr) {
      pendingCr = false;
      if (c == '\n') {
        delivered[deliveredCount++] = '\n';
        c = -2;  // taken by the CR LF pair
      } else {
        delivered[deliveredCount++] = '\r';
      }
    }
    if (c >= 0) {
      if (c == '\r') {
        pendingCr = true;
      } else {
        delivered[deliveredCount++] = static_cast<uint8_t>(c);
      }
    }

    for (int k = 0; k < deliveredCount && !full; ++k) {
      uint8_t raw = delivered[k];
      uint8_t b = '\n';
      if (raw != '\n') {  // the line separator is stored plain
        b = (position & 1) == 0 ? static_cast<uint8_t>(raw - key)
                                : static_cast<uint8_t>(raw + elem);
        ++position;
      }
      if (b == '\n') {
        if (stored > 0) {
          store(stored);
          ++lines;
        }
        position = 0;
        stored = 0;
        trailNext = false;
        skipping = false;
      } else if (skipping) {
        // the rest of a cut line
      } else if (lines >= kScriptMaxLines) {
        full = true;
        debugPrint("スクリプトが%d行を超えていたから、そこから先は読まなかったよ\n",
                   kScriptMaxLines);
      } else if (stored == kScriptLineBytes - 1) {
        if (trailNext) --stored;
        line[stored] = '\0';
        skipping = true;
        debugPrint("%d行目が長すぎたから%dバイトで切ったよ\n", lines + 1, static_cast<int>(stored));
      } else {
        line[stored++] = static_cast<char>(b);
        trailNext = trailNext ? false : sjisIsLead(b);
      }
    }
    if (c == -1) break;
  }
  // An unfinished last line keeps its bytes behind the counted lines.
  if (!full && stored > 0 && lines < kScriptMaxLines) store(stored);
  return lines;
}

}  // namespace

void setReadProgress(int line) { game().script.ReadProgress = line; }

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
  g.script.ScriptBuffer = ScriptLines{};
  g.script.ReadProgress = 0;  // a load that fails leaves no script, so no read progress either

  FILE* file = std::fopen(filePathToNative(pathText.c_str()).c_str(), "rb");
  if (file == nullptr) {
    debugPrint("あれ？スクリプト%sを読み込めなかったよ\n", pathText.c_str());
    changeScene(Scene::Title);
    return -1;
  }

  // The lines take about the file's size; reserved once, so the text is never copied as it grows.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0) g.script.ScriptBuffer.text.reserve(static_cast<size_t>(size) + 1);
    std::fseek(file, 0, SEEK_SET);
  }
  const int lineCount =
      splitFile(file, g.script.ScriptBuffer, g.script.ScriptKeyElem, g.script.ScriptKeyKey);
  std::fclose(file);

  cursor.lineCount = lineCount;
  cursor.lineIndex = 0;
  if (sjisCopyBounded(cursor.path, sizeof cursor.path, pathText.c_str()) < pathText.size()) {
    debugPrint("スクリプトのパスが長すぎるから、%dバイトまでしか覚えておけないよ\n",
               static_cast<int>(sizeof cursor.path - 1));
  }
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
  return 0;
}
