// Flow command handlers: @@label, @@goto, @@select, @@nescript, @@chaim, the movie commands
// @@op and @@ending, the route end @@end, and @@cg with its gallery unlock.
#include "script/flow_commands.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/flow.h"
#include "script/loader.h"
#include "script/script_internal.h"
#include "script/unlocks.h"
#include "stage/effects.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "stage/sound.h"
#include "text/sjis.h"
#include "usa/usa.h"

namespace {

constexpr int kMaxChoices = 3;  // rows of the choice panel
const char* const kOpeningMovie = "./09/Opening.mp4";

bool fieldGiven(int i) { return scriptField(i)[0] != '\0'; }

// Opens path as CurrentMovie at the music volume. A movie that cannot be opened, or a file that
// opens as something else (a picture, whose handle never plays), prints its line, stops the
// script and empties the stage. Returns true when the movie opened.
bool openMovie(const char* path) {
  scriptState().CurrentMovie = gfxLoadImage(path, 0);
  if (scriptState().CurrentMovie >= 1 && movIsPlaying(scriptState().CurrentMovie) < 0) {
    warnPrint("movie \"%s\" not played: the file is not a movie", sjisToUtf8(path).c_str());
    movieRelease();
  }
  if (scriptState().CurrentMovie < 1) {
    debugPrint("うーん、動画ファイルが読み込めないみたいだ\n");
    movieRelease();
    setScriptStopped(true);
    askForTitle(TitleSounds::Kept);
    return false;
  }
  debugPrint("動画ファイルは準備できたよ\n");
  movSetVolume(bgmPlayVolume(), scriptState().CurrentMovie);
  return true;
}

}  // namespace

int cmdLabel(ScriptCursor&) { return 0; }

int cmdGoto(ScriptCursor& c) {
  const int line = findLabel(scriptField(1), c);
  if (line == -1) {
    // The script goes on with the next line: going on at its top would restart the story.
    warnPrint("@@goto: no label %s; the script goes on with the next line",
              sjisToUtf8(scriptField(1)).c_str());
    debugPrint("スクリプトエラー：指定したラベル %s が見つからなかったよ(%d 行目)\n",
               scriptField(1), c.lineIndex);
    return -1;
  }
  c.lineIndex = line;  // the increment goes on with the line after the label
  return 0;
}

int cmdSelect(ScriptCursor& c) {
  ScriptState& s = scriptState();
  int given = 0;
  while (given + 1 < kScriptFieldMax && fieldGiven(given + 1)) ++given;
  if (given == 0) {
    // No row to click: a pending choice would wait for ever with no panel.
    warnPrint("@@select without choices; the line is skipped");
    debugPrint("%d行目 選択肢がひとつもないから、この選択はとばすね\n", c.lineIndex + 1);
    return -1;
  }
  int count = given;
  if (count > kMaxChoices) {
    warnPrint("@@select: %d choices; only the first %d are shown", given, kMaxChoices);
    debugPrint("%d行目 選択肢は%d個までだから、%d個目から先は使わないね\n", c.lineIndex + 1,
               kMaxChoices, kMaxChoices + 1);
    count = kMaxChoices;
  }
  for (ChoiceEntry& e : s.ChoiceTable) e = ChoiceEntry{};
  for (int k = 0; k < count; ++k) {
    splitChoice(scriptField(k + 1));
    ChoiceEntry& e = s.ChoiceTable[k];
    sjisCopyBounded(e.text, sizeof e.text, choicePart(0));
    sjisCopyBounded(e.label, sizeof e.label, choicePart(1));
    debugPrint("%s %s\n", e.text, e.label);
  }
  for (int k = 1; k <= count; ++k) {
    debugPrint("条件 %d: %sをセットするね\n", k, s.ChoiceTable[k - 1].text);
  }
  s.ChoiceCount = count;
  setChoicePending(true);
  showChoicePanel();
  return 0;
}

int cmdNescript(ScriptCursor& c) {
  // The path is copied: the load empties the cursor and the buffers it might point into.
  const std::string path = scriptField(1);
  debugPrint("シナリオファイル%s に移動するよ\n", path.c_str());
  if (attackActive()) attackReset();
  messageSetCentered(false);
  effectModeOff();
  messageSetView(0);
  usaReset();
  storeReadProgress();  // what was read of the script left counts before the next is loaded
  loadScript(path.c_str());
  c.lineIndex = -1;  // the frame loop's increment starts the new script at line 0
  return 0;
}

int cmdChaim(ScriptCursor&) {
  debugPrint("変わったチャイムっぽい！\n");
  sndSetVolume(sePlayVolume(), scriptState().ChimeSe);
  sndPlay(scriptState().ChimeSe, kPlayOnce, 1);
  if (std::strcmp(scriptField(1), "wait") == 0) {
    setStageHold(true);
    scriptState().ChimeHold = true;  // the next advance ends it (chimeHoldFrame)
    scriptState().ChimeTextComplete = false;
  }
  setAwaitClick(1);
  takeInputLock(sysNowMs() - 6000);  // the latch frees as soon as the buttons are up
  return 0;
}

int cmdOp(ScriptCursor&) {
  openMovie(kOpeningMovie);
  movPlay(scriptState().CurrentMovie, 1, 0);
  setAwaitClick(1);
  setSkipMode(false);
  changeScene(scriptState().CurrentMovie >= 1 ? Scene::OpeningMovie : Scene::Script);
  takeInputLock();  // the opening's 5000 ms skip guard counts from here
  debugPrint("START UP\n\n");
  return 0;
}

int cmdEnding(ScriptCursor&) {
  setSkipMode(false);
  const std::string path = scriptField(1);
  openMovie(path.c_str());
  movPlay(scriptState().CurrentMovie, 1, 0);
  changeScene(scriptState().CurrentMovie >= 1 ? Scene::Movie : Scene::Script);
  setInputLockTime(sysNowMs());
  return 0;
}

int cmdEnd(ScriptCursor& c) {
  // The fields are copied: the way back to the title runs no line, but the names must outlive it.
  const std::string a = scriptField(1);
  const std::string b = scriptField(2);
  debugPrint("このルートはここで終わりだよ\n");
  messageSetText("mess", "", "", "");
  bgmRelease();
  askForTitle(TitleSounds::Kept);
  c.lineIndex = -1;
  if (a.empty()) return 0;
  if (b.empty()) {
    unlockRouteCgs(a.c_str());
    openAllMusic();
    return 0;
  }
  const bool opened = openMovie(a.c_str());
  if (opened) movPlay(scriptState().CurrentMovie, 1, 0);
  unlockRouteCgs(b.c_str());
  openAllMusic();
  changeScene(opened ? Scene::EndingMovie : Scene::Title);
  return 0;
}

int cmdCg(ScriptCursor& c) {
  if (!fieldGiven(1) || !fieldGiven(2)) {
    warnPrint("@@cg needs a name and a variant: @@cg,name,variant");
    debugPrint("%d行目 CGの指定にしては指定部が少なくないかい？\n", c.lineIndex + 1);
    return -1;
  }
  const long n = std::strtol(scriptField(2), nullptr, 10);
  const int number = (n > 2147483647L || n < -2147483647L) ? 0 : static_cast<int>(n);
  const std::string name = scriptField(1);
  const std::string path = "./08/" + name + std::to_string(number) + ".png";
  // A number outside 1..20 changes nothing (kDbRange).
  const int unlocked = dbUnlockCgVariant(name.c_str(), number);
  if (unlocked != kDbDone && unlocked != kDbRange)
    noticeShowf("Unlock not stored: %s.", dbFailureForThePlayer(unlocked));
  cgShow(path.c_str());
  cgSetLayerOn(true);
  return 0;
}
