// The voice for the text: Japanese text read aloud by espeak-ng into the mixer's speech voice.
// espeak-ng's Japanese voice reads kana only (it names every kanji "Chinese letter" in English),
// so each word is first turned into its pronunciation by MeCab with the IPA dictionary.
// Both libraries are opened at run time, at the voice's first use, rather than linked: few players
// turn the voice on, and linked they would load some thirty more libraries (sound servers, codecs)
// at every start, about 6 ms and 5 MB. One that does not open leaves the voice silent, with a
// warning.
//
// Threads: a synthesis thread, started by the first ttsSpeak after sysInit and ended by sysEnd,
// is the only user of espeak-ng (which may not be called from two threads); the tagger has a
// lock of its own. The game's thread only queues text and cuts the speech voice; a cut raises the
// voice's generation, and the synthesis thread's samples of an older generation are refused by the
// mixer, so a stop is final at once.
#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <mecab.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// --- The libraries ---

// The entry points taken, typed as their headers declare them.
#define LANTERNFALL_ESPEAK_ENTRIES(X) \
  X(espeak_ng_InitializePath)         \
  X(espeak_ng_Initialize)             \
  X(espeak_ng_ClearErrorContext)      \
  X(espeak_ng_InitializeOutput)       \
  X(espeak_ng_SetVoiceByName)         \
  X(espeak_ng_GetSampleRate)          \
  X(espeak_ng_GetStatusCodeMessage)   \
  X(espeak_ng_Synthesize)             \
  X(espeak_SetSynthCallback)
#define LANTERNFALL_MECAB_ENTRIES(X) \
  X(mecab_new2)                      \
  X(mecab_destroy)                   \
  X(mecab_strerror)                  \
  X(mecab_dictionary_info)           \
  X(mecab_sparse_tonode2)

struct Api {
#define LANTERNFALL_SPEECH_ENTRY(name) decltype(&::name) name = nullptr;
  LANTERNFALL_ESPEAK_ENTRIES(LANTERNFALL_SPEECH_ENTRY)
  LANTERNFALL_MECAB_ENTRIES(LANTERNFALL_SPEECH_ENTRY)
#undef LANTERNFALL_SPEECH_ENTRY
  std::once_flag espeakTried, mecabTried;
  std::string espeakProblem, mecabProblem;  // why a library is not there, "" when it is
};
Api& api() {
  static Api a;
  return a;
}

// Opens a library (Debian's soname) and takes every entry point; "" when all are there, else
// the reason. The library stays open for the process.
template <typename Take>
std::string openLibrary(const char* soname, Take take) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    return std::string(soname) + " not opened: " + (why ? why : "unknown reason");
  }
  std::string missing;
  take(library, missing);
  return missing.empty() ? "" : std::string(soname) + " lacks " + missing;
}

#define LANTERNFALL_SPEECH_TAKE(name)                                 \
  a.name = reinterpret_cast<decltype(a.name)>(dlsym(library, #name)); \
  if (!a.name && missing.empty()) missing = #name;

// espeak-ng's and MeCab's entry points, opened once. False when the library is not there.
bool espeakOpened() {
  Api& a = api();
  std::call_once(a.espeakTried, [&] {
    a.espeakProblem = openLibrary("libespeak-ng.so.1", [&](void* library, std::string& missing) {
      LANTERNFALL_ESPEAK_ENTRIES(LANTERNFALL_SPEECH_TAKE)
    });
  });
  return a.espeakProblem.empty();
}

bool mecabOpened() {
  Api& a = api();
  std::call_once(a.mecabTried, [&] {
    a.mecabProblem = openLibrary("libmecab.so.2", [&](void* library, std::string& missing) {
      LANTERNFALL_MECAB_ENTRIES(LANTERNFALL_SPEECH_TAKE)
    });
  });
  return a.mecabProblem.empty();
}
#undef LANTERNFALL_SPEECH_TAKE

// Where the UTF-8 IPA dictionary of Debian's mecab-ipadic-utf8 lives; without it the system's
// default dictionary is tried, and taken only when it is UTF-8 too.
constexpr const char* kDictionaryArgs = "-d /var/lib/mecab/dic/ipadic-utf8";
// Synthesis runs far ahead of playback; it waits while this much speech is queued.
constexpr size_t kMaxQueuedSamples = static_cast<size_t>(kAudioRate) * 20;

struct Job {
  std::string utf8;     // the text as the game gave it, converted
  uint64_t generation;  // of the speech voice when the text was taken
};

struct Speech {
  std::mutex lock;  // guards everything below but the atomics
  std::condition_variable wake;
  std::thread worker;
  std::atomic<bool> quit{false};     // the worker ends (read by the synthesis callback too)
  bool failed = false;               // the synthesiser could not start: ttsSpeak refuses
  bool busy = false;                 // the worker is synthesising a job
  uint64_t busyGeneration = 0;       // that job's generation (older ones are being abandoned)
  std::deque<Job> jobs;              // waiting
  uint64_t generation = 0;           // the speech voice's generation (audioSpeechCut)
  std::atomic<uint64_t> current{0};  // the same, read by the synthesis callback without the lock
};
Speech& speech() {
  static Speech s;
  return s;
}

// --- Reading (the tagger) ---

struct Tagger {
  std::mutex lock;
  mecab_t* mecab = nullptr;
  bool tried = false;  // an open was attempted since the last close
};
Tagger& tagger() {
  static Tagger t;
  return t;
}

bool isUtf8Charset(const char* charset) {
  if (!charset) return false;
  std::string c;
  for (const char* p = charset; *p; ++p)
    c += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
  return c == "utf-8" || c == "utf8";
}

// The tagger, opened on first use (tagger().lock held). nullptr when no UTF-8 dictionary opens.
mecab_t* openTagger() {
  Tagger& t = tagger();
  if (t.mecab || t.tried) return t.mecab;
  t.tried = true;
  if (!mecabOpened()) {
    warnPrint("voice: %s; words in kanji are left unsaid", api().mecabProblem.c_str());
    return nullptr;
  }
  const Api& a = api();
  mecab_t* m = a.mecab_new2(kDictionaryArgs);
  if (!m) m = a.mecab_new2("");
  if (m) {
    const mecab_dictionary_info_t* info = a.mecab_dictionary_info(m);
    if (!info || !isUtf8Charset(info->charset)) {
      a.mecab_destroy(m);
      m = nullptr;
      warnPrint("voice: the reading dictionary is not UTF-8; words in kanji are left unsaid");
    }
  } else {
    const char* why = a.mecab_strerror(nullptr);
    warnPrint("voice: no reading dictionary (%s); words in kanji are left unsaid",
              why && *why ? why : "MeCab did not start");
  }
  t.mecab = m;
  return m;
}

void closeTagger() {
  Tagger& t = tagger();
  std::lock_guard<std::mutex> hold(t.lock);
  if (t.mecab) api().mecab_destroy(t.mecab);
  t.mecab = nullptr;
  t.tried = false;
}

// The n-th comma-separated field of a MeCab feature, "" when it has fewer.
std::string featureField(const char* feature, int n) {
  const char* p = feature;
  for (int i = 0; i < n && p; ++i) {
    p = std::strchr(p, ',');
    if (p) ++p;
  }
  if (!p) return "";
  const char* end = std::strchr(p, ',');
  return end ? std::string(p, end) : std::string(p);
}

// Ideographs: the CJK blocks the Japanese voice cannot read (UTF-8 decoded by hand).
bool isIdeograph(uint32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005;  // 々
}

std::string withoutIdeographs(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > utf8.size()) n = utf8.size() - i;
    uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (!isIdeograph(c)) out.append(utf8, i, n);
    i += n;
  }
  return out;
}

}  // namespace

std::string speechReading(const std::string& utf8) {
  std::string read;
  {
    Tagger& t = tagger();
    std::lock_guard<std::mutex> hold(t.lock);
    mecab_t* m = openTagger();
    const mecab_node_t* node =
        m ? api().mecab_sparse_tonode2(m, utf8.data(), utf8.size()) : nullptr;
    if (!node) read = utf8;
    for (; node; node = node->next) {
      if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
      if (node->rlength > node->length) read += ' ';  // the blank MeCab skipped before the word
      // IPA dictionary features: part of speech (0-5), base form (6), reading (7),
      // pronunciation (8); a word it does not know has fewer and keeps its spelling.
      std::string said = featureField(node->feature, 8);
      if (said.empty() || said == "*") said = featureField(node->feature, 7);
      if (said.empty() || said == "*") said.assign(node->surface, node->length);
      read += said;
    }
  }
  return withoutIdeographs(read);
}

namespace {

// --- Synthesis (the worker thread) ---

// Linear interpolation from the synthesiser's rate to the mixer's, across chunks.
struct Resampler {
  double step = 1.0;  // source samples per mixer sample
  double pos = 0.0;   // next output position, in source samples after `last`
  float last = 0.0f;  // the previous chunk's final sample
  void run(const short* in, int n, std::vector<float>& out) {
    out.clear();
    while (pos < n) {
      const int i = static_cast<int>(pos);
      const float a = i == 0 ? last : in[i - 1] / 32768.0f;
      const float b = in[i] / 32768.0f;
      const float f = static_cast<float>(pos - i);
      out.push_back(a + (b - a) * f);
      pos += step;
    }
    pos -= n;
    if (n > 0) last = in[n - 1] / 32768.0f;
  }
};

// What the synthesis callback works on (the worker's job in progress).
struct Running {
  uint64_t generation = 0;
  Resampler resampler;
  std::vector<float> out;
};
Running gRunning;  // used by the worker thread only

bool stale(uint64_t generation) {
  Speech& s = speech();
  return s.current.load() != generation || s.quit.load();
}

// espeak-ng's synchronous callback: the samples of one chunk. 1 stops the synthesis.
int onSamples(short* wav, int count, espeak_EVENT*) {
  Running& r = gRunning;
  if (stale(r.generation)) return 1;
  if (!wav || count <= 0) return 0;
  while (audioSpeechQueued() > kMaxQueuedSamples) {
    if (stale(r.generation)) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.resampler.run(wav, count, r.out);
  return audioSpeechAppend(r.generation, r.out.data(), r.out.size()) ? 0 : 1;
}

std::string statusText(espeak_ng_STATUS status) {
  char text[256] = {};
  api().espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

// espeak-ng, started once for the process by the first synthesis thread and kept: its
// espeak_ng_Terminate can hang for good (its internal threads miss the wake-up), and a started
// synthesiser only waits. Used by one synthesis thread at a time.
struct Synthesiser {
  bool tried = false;
  std::string problem;  // why it did not start, "" when it is up
  int rate = 0;         // samples a second it makes
};
Synthesiser gSynthesiser;

// The synthesiser with the Japanese voice, started on first use. False when it cannot start.
bool synthesiserUp() {
  Synthesiser& e = gSynthesiser;
  if (e.tried) return e.problem.empty();
  e.tried = true;
  const Api& a = api();
  espeak_ng_STATUS status = ENS_OK;
  if (!espeakOpened()) {
    e.problem = a.espeakProblem;
  } else {
    a.espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    status = a.espeak_ng_Initialize(&context);
    if (context) a.espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
      status = a.espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) status = a.espeak_ng_SetVoiceByName("ja");
    if (status != ENS_OK) {
      e.problem = statusText(status);
    } else if ((e.rate = a.espeak_ng_GetSampleRate()) <= 0) {
      e.problem = "no sample rate";
    }
  }
  if (e.problem.empty()) {
    a.espeak_SetSynthCallback(onSamples);
    return true;
  }
  warnPrint("voice: espeak-ng's Japanese voice did not start: %s", e.problem.c_str());
  return false;
}

void synthesise(const Job& job, int rate) {
  const std::string text = speechReading(job.utf8);
  if (text.empty() || stale(job.generation)) return;
  Running& r = gRunning;
  r.generation = job.generation;
  r.resampler = Resampler();
  r.resampler.step = static_cast<double>(rate) / kAudioRate;
  api().espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                             nullptr, nullptr);
}

void workerMain() {
  Speech& s = speech();
  if (!synthesiserUp()) {
    std::lock_guard<std::mutex> hold(s.lock);
    s.failed = true;
    s.jobs.clear();
    return;
  }
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(s.lock);
      s.busy = false;
      s.wake.wait(hold, [&] { return s.quit || !s.jobs.empty(); });
      if (s.quit) break;
      job = std::move(s.jobs.front());
      s.jobs.pop_front();
      s.busy = true;
      s.busyGeneration = job.generation;
    }
    synthesise(job, gSynthesiser.rate);
  }
}

}  // namespace

void speechShutdown() {
  Speech& s = speech();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.quit = true;
    s.jobs.clear();
  }
  s.wake.notify_all();
  if (s.worker.joinable()) s.worker.join();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.quit = false;
    s.failed = s.busy = false;
  }
  closeTagger();
}

int ttsSpeak(const char* text, int queue) {
  if (!text || !audioIsUp()) return -1;
  Speech& s = speech();
  const std::string utf8 = sjisToUtf8(text);
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.failed) return -1;
    if (!queue) {
      s.jobs.clear();
      s.generation = audioSpeechCut();
      s.current.store(s.generation);
    }
    s.jobs.push_back(Job{utf8, s.generation});
    if (!s.worker.joinable()) s.worker = std::thread(workerMain);
  }
  s.wake.notify_one();
  return 0;
}

int ttsStop() {
  Speech& s = speech();
  std::lock_guard<std::mutex> hold(s.lock);
  s.jobs.clear();
  s.generation = audioSpeechCut();
  s.current.store(s.generation);
  return 0;
}

int ttsIsSpeaking() {
  Speech& s = speech();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.jobs.empty() || (s.busy && s.busyGeneration == s.generation)) return 1;
  }
  return audioIsUp() && audioSpeechQueued() > 0 ? 1 : 0;
}

int ttsSetVolume(int volume) {
  audioSpeechSetVolume(volume);
  return 0;
}
