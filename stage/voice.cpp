// The voice for the text: what the script scene shows, handed to the platform's voice when it
// first shows. The record holds only what was last handed over.
#include "stage/voice.h"

#include <cstring>
#include <string>

#include "core/run_flags.h"
#include "db/additions.h"
#include "db/settings.h"
#include "platform/platform.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "stage/notice.h"
#include "stage/sound.h"

namespace {

struct VoiceState {
  std::string name;      // the speaker of the message last said ("" none)
  std::string body;      // its three lines joined, as they were said
  bool choices = false;  // the answers of the choice shown were said
};

VoiceState gVoice;

std::string messageBody() {
  const MessageState& m = messageView();
  std::string body;
  for (const auto& line : m.MessageLines) body += line;
  return body;
}

int say(const std::string& text, int queue) {
  ttsSetVolume(sePlayVolume());
  return ttsSpeak(text.c_str(), queue);
}

}  // namespace

void voiceStep() {
  VoiceState& v = gVoice;
  if (!settingsRow().voice || runFlags().SkipMode) return;
  const MessageState& m = messageView();
  const std::string name = std::strcmp(m.SpeakerName, "mess") == 0 || m.CenterText
                               ? std::string()
                               : std::string(m.SpeakerName);
  const std::string body = messageBody();
  if (name != v.name || body != v.body) {
    const bool more = name == v.name && !v.body.empty() && body.size() > v.body.size() &&
                      body.compare(0, v.body.size(), v.body) == 0;
    if (more) {
      say(body.substr(v.body.size()), 1);
    } else if (!body.empty()) {
      say(name.empty() ? body : name + "、" + body, 0);
    }
    v.name = name;
    v.body = body;
  }
  const ChoiceState& c = choiceView();
  if (!c.ChoicePanelActive) {
    v.choices = false;
  } else if (!v.choices) {
    std::string answers;
    for (int r = 0; r < c.ChoiceRowCount; ++r) answers += std::string(c.ChoiceTexts[r]) + "。";
    say(answers, 1);
    v.choices = true;
  }
}

void voiceSetOn(bool on) {
  settingsSetVoice(on);
  gVoice = VoiceState{};  // on: what shows is said anew; off: nothing is left to say
  if (!on) ttsStop();
}

bool voiceToggle() {
  const bool on = !settingsRow().voice;
  voiceSetOn(on);
  const bool stored = dbStoreVoice(on) == 0;
  if (stored) {
    noticeShow(on ? "Voice on: the text is read aloud (V again stops it)." : "Voice off.");
  } else {
    noticeShow(on ? "Voice on for now: the setting could not be stored."
                  : "Voice off for now: the setting could not be stored.");
  }
  return on;
}

void voiceReset() { gVoice = VoiceState{}; }
