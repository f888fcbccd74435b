// The text commands: @@message shows a message (with the centred-text mode), @@name sets the
// speaker, @@ruby sets reading aids for the next message, @@mescat continues the message.
#include "script/text_commands.h"

#include <cstring>

#include "core/run_flags.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/script_internal.h"
#include "stage/backlog.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "text/sjis.h"

namespace {

constexpr int kMescatRubyBytes = 54;  // a continuation's ruby line: 53 bytes and the NUL
constexpr int kBackgroundId = 1;      // registry entry and slot of the background

void showBackground(const char* path) {
  // The entry is registered before it is shown, as the show call names the picture by its entry
  // only.
  stageRegisterImage(kBackgroundId, path);
  stageShowImage(kBackgroundId, kBackgroundId, 0, 0, 1);
}

// Field 2 of @@message: the centred-text mode.
void applyMessageMode(const char* mode, const char* background) {
  // A mode other than "center" or "normal", including an empty one, changes neither the window nor
  // the background.
  if (std::strcmp(mode, "center") == 0) {
    messageSetCentered(true);
    stageClearAllSlots();
    debugPrint("センターだよ、せんたー！\n");
    // With a background of its own, the centred message keeps the text colour and remembers
    // nothing to return to.
    if (background[0] != '\0') {
      debugPrint("%s\n", background);
      stageRegisterImage(kBackgroundId, background);
    } else {
      // Remembered once: a second centred message in a row would remember its own white page.
      if (scriptState().SavedBackground[0] == '\0') {
        // Must run before entry 1 is registered as the white page, or the path of that page would
        // be remembered.
        sjisCopyBounded(scriptState().SavedBackground, sizeof scriptState().SavedBackground,
                        stageImagePath(kBackgroundId));
      }
      stageRegisterImage(kBackgroundId, "./back/white.jpg");
      messageSetBlackText(true);
    }
    stageShowImage(kBackgroundId, kBackgroundId, 0, 0, 1);
  } else if (std::strcmp(mode, "normal") == 0) {
    messageSetCentered(false);
    messageSetBlackText(false);
    // Three cases: no background clears the slots, "black" brings back the remembered background
    // if there is one, and any other text is the path to show.
    if (background[0] == '\0') {
      stageClearAllSlots();
    } else if (std::strcmp(background, "black") != 0) {
      showBackground(background);
    } else if (scriptState().SavedBackground[0] != '\0') {
      showBackground(scriptState().SavedBackground);
    }
    // Emptied in every case, so that the next centred message can remember the background of its
    // own time.
    scriptState().SavedBackground[0] = '\0';
  }
}

}  // namespace

int cmdMessage(ScriptCursor&) {
  if (runFlags().SkipMode) messageDropRuby();

  scriptSplitParts(scriptField(1));
  char lines[3][kMessageLineBytes];
  int lastLine = 0;
  for (int i = 0; i < 3; ++i) {
    const char* part = scriptPart(i);
    if (std::strcmp(part, "emp") == 0) {
      lines[i][0] = '\0';
    } else {
      sjisCopyBounded(lines[i], sizeof lines[i], part);
      lastLine = i;
    }
  }
  messageSetLastLine(lastLine, static_cast<int>(std::strlen(lines[lastLine])));

  applyMessageMode(scriptField(2), scriptField(3));

  // Reads the last line and its length back from the message state, so messageSetLastLine has to
  // run earlier. The index from 0 becomes a number of lines by adding 1.
  backlogAdd(scriptState().CurrentName, lines[0], lines[1], lines[2], messageView().LastLineLen,
             messageView().LastLine + 1);
  messageSetText(scriptState().CurrentName, lines[0], lines[1], lines[2]);

  messageClearComplete();
  // While skipping, no click is awaited.
  if (!runFlags().SkipMode) setAwaitClick(1);
  return 0;
}

void setCurrentName(const char* name) {
  ScriptState& s = scriptState();
  // A null name is stored as an empty string, not as "mess", the value that stands for no speaker.
  sjisCopyBounded(s.CurrentName, sizeof s.CurrentName, name != nullptr ? name : "");
}

int cmdName(ScriptCursor&) {
  setCurrentName(scriptField(1));
  return 0;
}

int cmdRuby(ScriptCursor&) {
  scriptSplitParts(scriptField(1));
  const char* lines[3];
  for (int i = 0; i < 3; ++i) {
    const char* part = scriptPart(i);
    // These pointers lead into the shared parts buffers and hold only until the next
    // scriptSplitParts.
    lines[i] = std::strcmp(part, "emp") == 0 ? "" : part;
  }
  messageSetRuby(lines);
  return 0;
}

int cmdMescat(ScriptCursor&) {
  const char* sound = scriptField(3);
  // After the words "SE" and "BGM" the file is in field 4; any other text in field 3 is itself the
  // file of a sound effect.
  if (std::strcmp(sound, "SE") == 0) {
    sePlayNew(scriptField(4));
  } else if (std::strcmp(sound, "BGM") == 0) {
    bgmPlay(scriptField(4), "");
  } else if (sound[0] != '\0') {
    sePlayNew(sound);
  }

  // Lines to append; a missing part ends the continuation like "emp".
  scriptSplitParts(scriptField(1));
  char lineText[3][kMessageLineBytes];
  const char* lines[3];
  for (int i = 0; i < 3; ++i) {
    const char* part = scriptPart(i);
    sjisCopyBounded(lineText[i], sizeof lineText[i], part[0] != '\0' ? part : "emp");
    lines[i] = lineText[i];
  }

  const char* ruby = scriptField(2);
  if (ruby[0] != '\0' && std::strcmp(ruby, "null") != 0) {
    scriptSplitSecondParts(ruby, kScriptFieldMax);
    if (std::strcmp(scriptSecondPart(0), "null") == 0) return 0;
    char rubyText[3][kMescatRubyBytes];
    const char* rubyLines[3];
    for (int i = 0; i < 3; ++i) {
      const char* part = scriptSecondPart(i);
      // Here "emp" becomes an empty reading, whereas in the message lines above the word is passed
      // on as it stands.
      if (std::strcmp(part, "emp") == 0) part = "";
      sjisCopyBounded(rubyText[i], sizeof rubyText[i], part);
      rubyLines[i] = rubyText[i];
    }
    messageAppendLines(lines, rubyLines, true);
  } else {
    const char* noRuby[3] = {"", "", ""};
    messageAppendLines(lines, noRuby, false);
  }
  return 0;
}
