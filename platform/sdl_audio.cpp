// Sound: the game's own mixer in the SDL audio callback, fed by FFmpeg decoders. A sound handle
// keeps its file's bytes and up to bufferCount voices (overlapping plays). In load mode 2 each
// voice decodes the compressed bytes in chunks as the mixer asks for samples; in the other modes
// the sound is decoded whole at load. Movies add one more voice each (audioStreamVoice*).
//
// Volume 0-255 maps to the gain (volume / 255)^2: 255 is full scale, 128 about -12 dB, 26 about
// -40 dB, 0 or less silent. The square is a simple loudness curve, so the game's linear volume
// fades sound even.
//
// Threads: the callback runs on SDL's audio thread; every change made by the game's thread holds
// the device lock (SDL_LockAudioDevice), which also keeps the callback out.
#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ffmpeg_memory.h"
#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kRate = kAudioRate;
constexpr int kChannels = 2;
constexpr int kMaxBuffers = 8;

// Decodes the best audio stream of a file in memory to interleaved stereo float at kRate.
class AudioDecoder {
 public:
  AudioDecoder() = default;
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;
  ~AudioDecoder() { close(); }

  bool open(const std::shared_ptr<const std::vector<uint8_t>>& bytes) {
    close();
    bytes_ = bytes;
    if (!demuxer_.open(bytes)) return false;
    // One decoding thread (the decoder's default).
    if (!demuxer_.openDecoder(AVMEDIA_TYPE_AUDIO, 1, &stream_, &codec_)) return false;
    AVChannelLayout in{};
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec_->ch_layout.nb_channels <= 0)
      av_channel_layout_default(&in, std::max(1, codec_->ch_layout.nb_channels));
    else
      av_channel_layout_copy(&in, &codec_->ch_layout);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const int rc = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, kRate, &in,
                                       codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    const bool mono = in.nb_channels == 1;
    av_channel_layout_uninit(&in);
    if (rc < 0 || !swr_) return demuxer_.fail(rc < 0 ? ffmpegReason(rc) : "no resampler");
    // A mono file plays at full level on both sides (the resampler's default is -3 dB each).
    const double monoToStereo[2] = {1.0, 1.0};
    if (mono && swr_set_matrix(swr_, monoToStereo, 1) < 0) return demuxer_.fail("no mono mix");
    const int init = swr_init(swr_);
    if (init < 0) return demuxer_.fail(ffmpegReason(init));
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return demuxer_.fail("out of memory");
    return true;
  }
  // Why the last open failed (FFmpeg's reason).
  const std::string& reason() const { return demuxer_.reason(); }

  // Writes up to `frames` stereo frames into out; fewer only at the end of the stream.
  int read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
      if (pendingAt_ < pending_.size()) {
        const size_t n = std::min<size_t>((pending_.size() - pendingAt_) / kChannels,
                                          static_cast<size_t>(frames - done));
        std::copy_n(pending_.data() + pendingAt_, n * kChannels, out + done * kChannels);
        pendingAt_ += n * kChannels;
        done += static_cast<int>(n);
        continue;
      }
      if (ended_ || !decodeMore()) {
        ended_ = true;
        break;
      }
    }
    return done;
  }

  // Back to the first sample. False when the stream cannot be restarted.
  bool rewind() {
    AVFormatContext* fmt = demuxer_.format();
    if (!fmt || !codec_) return false;
    const AVStream* st = fmt->streams[stream_];
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    if (av_seek_frame(fmt, stream_, start, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(fmt, -1, INT64_MIN, 0, 0, 0) < 0)
      return open(bytes_);
    avcodec_flush_buffers(codec_);
    swr_close(swr_);
    if (swr_init(swr_) < 0) return false;
    pending_.clear();
    pendingAt_ = 0;
    inputDone_ = swrFlushed_ = ended_ = false;
    return true;
  }

 private:
  void close() {
    if (frame_) av_frame_free(&frame_);
    if (packet_) av_packet_free(&packet_);
    if (swr_) swr_free(&swr_);
    if (codec_) avcodec_free_context(&codec_);
    demuxer_.close();
    pending_.clear();
    pendingAt_ = 0;
    stream_ = -1;
    inputDone_ = swrFlushed_ = ended_ = false;
  }

  void convert(const uint8_t** data, int samples) {
    const int room = swr_get_out_samples(swr_, samples);
    if (room <= 0) return;
    pending_.resize(static_cast<size_t>(room) * kChannels);
    auto* o = reinterpret_cast<uint8_t*>(pending_.data());
    const int got = swr_convert(swr_, &o, room, data, samples);
    pending_.resize(static_cast<size_t>(std::max(got, 0)) * kChannels);
  }

  // Fills pending_ with the next decoded samples. False at the end of the stream.
  bool decodeMore() {
    pending_.clear();
    pendingAt_ = 0;
    while (true) {
      const int r = avcodec_receive_frame(codec_, frame_);
      if (r == 0) {
        convert(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
        av_frame_unref(frame_);
        if (!pending_.empty()) return true;
        continue;
      }
      if (r == AVERROR_EOF) {
        if (swrFlushed_) return false;
        swrFlushed_ = true;
        convert(nullptr, 0);
        return !pending_.empty();
      }
      if (r != AVERROR(EAGAIN)) return false;
      if (inputDone_) return false;
      if (!demuxer_.sendNextPacket(codec_, packet_, stream_)) inputDone_ = true;
    }
  }

  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  MemoryDemuxer demuxer_;
  AVCodecContext* codec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  std::vector<float> pending_;  // decoded, not yet mixed (interleaved stereo)
  size_t pendingAt_ = 0;
  bool inputDone_ = false;   // the demuxer is at its end and the decoder was told
  bool swrFlushed_ = false;  // the resampler's tail was taken
  bool ended_ = false;       // nothing more will come
};

// One play position of a sound.
struct Voice {
  std::unique_ptr<AudioDecoder> decoder;  // load mode 2 (streamed)
  size_t pcmAt = 0;                       // decoded-whole sounds: next frame
  bool playing = false;                   // the mixer takes samples from it
  bool loop = false;                      // play type 3: back to the top at the end
  bool atTop = true;                      // the next resume starts from the first sample
  int64_t played = 0;                     // frames mixed since the top
  uint64_t startSerial = 0;               // order of starts, for choosing a voice
};

struct Sound {
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // the file, compressed (load mode 2)
  std::vector<float> pcm;                             // the file, decoded whole (other modes)
  bool streamed = false;                              // load mode 2
  std::vector<Voice> voices;                          // bufferCount plays
  int lastVoice = 0;                                  // the voice started last
  float gain = 1.0f;                                  // from the volume
};

// The voice for the text: mono samples at kRate queued by the synthesiser, played once.
struct SpeechVoice {
  std::vector<float> samples;  // queued; samples[at] is the next one played
  size_t at = 0;
  float gain = 1.0f;        // from ttsSetVolume
  uint64_t generation = 0;  // raised by every cut; appends of an older generation are dropped
};

struct AudioState {
  bool up = false;           // between audioInit and audioShutdown
  bool dummyDirect = false;  // opened with SDL_AudioInit("dummy")
  SDL_AudioDeviceID device = 0;
  int loadMode = 0;                                   // sndSetLoadMode
  uint64_t serial = 0;                                // voice start counter
  int32_t nextStreamVoice = 1;                        // ids of movie voices
  std::map<int32_t, std::unique_ptr<Sound>> sounds;   // by handle
  std::map<int32_t, std::unique_ptr<Sound>> streams;  // movie voices by voice id
  SpeechVoice speech;                                 // the voice for the text
  std::vector<float> scratch;                         // mixer work buffer (audio thread)
};
AudioState& audio() {
  static AudioState s;
  return s;
}

class DeviceLock {
 public:
  DeviceLock() : device_(audio().device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Puts a voice back at the first sample. False when it cannot play.
bool rewindVoice(Sound& s, Voice& v) {
  v.atTop = true;
  v.played = 0;
  if (!s.streamed) {
    v.pcmAt = 0;
    return true;
  }
  return v.decoder && v.decoder->rewind();
}

// Reads up to frames from a voice (no looping).
int readVoice(Sound& s, Voice& v, float* out, int frames) {
  v.atTop = false;
  int n = 0;
  if (s.streamed) {
    n = v.decoder ? v.decoder->read(out, frames) : 0;
  } else {
    const size_t total = s.pcm.size() / kChannels;
    n = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(frames), total - std::min(total, v.pcmAt)));
    std::copy_n(s.pcm.data() + v.pcmAt * kChannels, static_cast<size_t>(n) * kChannels, out);
    v.pcmAt += static_cast<size_t>(n);
  }
  v.played += n;
  return n;
}

void mixSound(Sound& s, float* out, int frames, std::vector<float>& scratch) {
  for (Voice& v : s.voices) {
    if (!v.playing) continue;
    int done = 0;
    bool rewound = false;
    while (done < frames) {
      const int n = readVoice(s, v, scratch.data() + done * kChannels, frames - done);
      done += n;
      if (done >= frames) break;
      // The end of the stream: loop from the top (unless the sound gives nothing at all).
      if (!v.loop || (rewound && n == 0) || !rewindVoice(s, v)) {
        v.playing = false;
        v.atTop = true;
        break;
      }
      rewound = true;
    }
    for (int i = 0; i < done * kChannels; ++i) out[i] += scratch[i] * s.gain;
  }
}

void mixSpeech(SpeechVoice& v, float* out, int frames) {
  const size_t n = std::min(static_cast<size_t>(frames), v.samples.size() - v.at);
  for (size_t i = 0; i < n; ++i) {
    const float x = v.samples[v.at + i] * v.gain;
    out[i * kChannels] += x;
    out[i * kChannels + 1] += x;
  }
  v.at += n;
  if (v.at == v.samples.size()) {
    v.samples.clear();
    v.at = 0;
  }
}

void SDLCALL mixCallback(void*, Uint8* stream, int length) {
  AudioState& a = audio();
  auto* out = reinterpret_cast<float*>(stream);
  const int samples = length / static_cast<int>(sizeof(float));
  const int frames = samples / kChannels;
  std::fill(out, out + samples, 0.0f);
  if (a.scratch.size() < static_cast<size_t>(samples)) a.scratch.resize(samples);
  for (auto& [handle, sound] : a.sounds) mixSound(*sound, out, frames, a.scratch);
  for (auto& [id, sound] : a.streams) mixSound(*sound, out, frames, a.scratch);
  mixSpeech(a.speech, out, frames);
  for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

SDL_AudioDeviceID openDevice() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = mixCallback;
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

Sound* findSound(SoundHandle handle) {
  auto& sounds = audio().sounds;
  auto it = sounds.find(handle);
  return it == sounds.end() ? nullptr : it->second.get();
}

// Makes sure voice i can decode (streamed sounds open their decoders on first use, outside the
// device lock). False when the decoder cannot be opened.
bool prepareVoice(Sound& s, int i) {
  if (!s.streamed) return true;
  {
    DeviceLock lock;
    if (s.voices[i].decoder) return true;
  }
  auto decoder = std::make_unique<AudioDecoder>();
  if (!decoder->open(s.bytes)) return false;
  DeviceLock lock;
  if (!s.voices[i].decoder) {
    s.voices[i].decoder = std::move(decoder);
    s.voices[i].atTop = true;
  }
  return true;
}

// Starts voice i (device lock held): from the top unless resuming a voice that stopped midway.
int startVoice(Sound& s, int i, bool loop, bool fromTop) {
  Voice& v = s.voices[i];
  if ((fromTop || v.atTop) && !rewindVoice(s, v)) return -1;
  v.loop = loop;
  v.playing = true;
  v.startSerial = ++audio().serial;
  s.lastVoice = i;
  return 0;
}

}  // namespace

float audioGainOfVolume(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 255) return 1.0f;
  const float x = static_cast<float>(volume) / 255.0f;
  return x * x;
}

void audioInit() {
  AudioState& a = audio();
  if (a.up) return;
  av_log_set_level(AV_LOG_ERROR);  // FFmpeg's notes about ordinary files stay off stderr
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    a.device = openDevice();
    if (!a.device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!a.device && SDL_AudioInit("dummy") == 0) {
    a.dummyDirect = true;
    a.device = openDevice();
    if (!a.device) {
      SDL_AudioQuit();
      a.dummyDirect = false;
    }
  }
  if (!a.device) return;
  a.up = true;
  SDL_PauseAudioDevice(a.device, 0);
}

void audioShutdown() {
  speechShutdown();  // the synthesiser feeds the device: it stops first
  AudioState& a = audio();
  if (a.device) SDL_CloseAudioDevice(a.device);  // the callback has stopped when this returns
  a.device = 0;
  a.sounds.clear();
  a.streams.clear();
  a.speech.samples.clear();
  a.speech.at = 0;
  a.speech.gain = 1.0f;
  if (a.up) {
    if (a.dummyDirect)
      SDL_AudioQuit();
    else
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.dummyDirect = false;
  a.up = false;
  a.loadMode = 0;
}

bool audioReleaseHandle(int32_t handle) {
  std::unique_ptr<Sound> gone;
  {
    DeviceLock lock;
    auto& sounds = audio().sounds;
    auto it = sounds.find(handle);
    if (it == sounds.end()) return false;
    gone = std::move(it->second);
    sounds.erase(it);
  }
  return true;
}

int audioLiveHandleCount() { return static_cast<int>(audio().sounds.size()); }

int sndDelete(SoundHandle sound) { return audioReleaseHandle(sound) ? 0 : -1; }

int sndSetLoadMode(int mode) {
  audio().loadMode = mode;
  return 0;
}

SoundHandle sndLoad(const char* path, int bufferCount, int) {
  AudioState& a = audio();
  if (!path) return -1;
  if (!a.up) {
    // Loads made before sysInit fail by design (the game's static start-up relies on it); only a
    // device that did not open after the start is worth a warning.
    if (sysIsUp()) warnNotLoaded("sound", path, "the sound device is not open");
    return -1;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  std::string reason;
  if (platformReadFile(path, *bytes, kFileReadLimit, &reason) != 0) {
    warnNotLoaded("sound", path, reason.empty() ? kNoSuchFile : reason.c_str());
    return -1;
  }
  auto s = std::make_unique<Sound>();
  s->bytes = bytes;
  s->streamed = a.loadMode == 2;
  s->voices.resize(static_cast<size_t>(std::clamp(bufferCount, 1, kMaxBuffers)));
  auto decoder = std::make_unique<AudioDecoder>();
  if (!decoder->open(s->bytes)) {
    warnNotLoaded("sound", path, decoder->reason().c_str());
    return -1;
  }
  if (s->streamed) {
    s->voices[0].decoder = std::move(decoder);
  } else {
    std::vector<float> chunk(4096 * kChannels);
    int n;
    while ((n = decoder->read(chunk.data(), 4096)) > 0)
      s->pcm.insert(s->pcm.end(), chunk.begin(), chunk.begin() + n * kChannels);
    s->bytes.reset();
  }
  const SoundHandle handle = platformNewHandle();
  DeviceLock lock;
  a.sounds[handle] = std::move(s);
  return handle;
}

// Play type 3 loops; every other type plays once in the background (the game never waits for a
// sound, and a blocking play would stop the frame loop).
int sndPlay(SoundHandle sound, int playType, int fromTop) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  const bool loop = playType == kPlayLoop;
  int chosen;
  {
    DeviceLock lock;
    const int count = static_cast<int>(s->voices.size());
    int playingLast = -1;  // the playing voice started last
    bool anyLoop = false;
    for (int i = 0; i < count; ++i) {
      const Voice& v = s->voices[i];
      if (!v.playing) continue;
      anyLoop = anyLoop || v.loop;
      if (playingLast < 0 || v.startSerial > s->voices[playingLast].startSerial) playingLast = i;
    }
    if (!fromTop) {
      // Resume: a sound already playing keeps playing (with the new play type); otherwise the
      // voice used last goes on from where it stopped.
      if (playingLast >= 0) {
        s->voices[playingLast].loop = loop;
        return 0;
      }
      chosen = s->lastVoice;
    } else if (loop || anyLoop) {
      // A looping play is the handle's only play: the last call decides how it plays.
      for (Voice& v : s->voices) v.playing = false;
      chosen = s->lastVoice;
    } else {
      // Once from the top: a free voice, else the one started longest ago.
      chosen = -1;
      for (int i = 0; i < count && chosen < 0; ++i)
        if (!s->voices[i].playing) chosen = i;
      if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < count; ++i)
          if (s->voices[i].startSerial < s->voices[chosen].startSerial) chosen = i;
        s->voices[chosen].playing = false;
      }
    }
  }
  if (!prepareVoice(*s, chosen)) return -1;
  DeviceLock lock;
  return startVoice(*s, chosen, loop, fromTop != 0);
}

int sndStop(SoundHandle sound) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  DeviceLock lock;
  for (Voice& v : s->voices) v.playing = false;
  return 0;
}

int sndIsPlaying(SoundHandle sound) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  DeviceLock lock;
  for (const Voice& v : s->voices)
    if (v.playing) return 1;
  return 0;
}

int sndSetVolume(int volume, SoundHandle sound) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  DeviceLock lock;
  s->gain = audioGainOfVolume(volume);
  return 0;
}

int audioPlayingVoiceCount(int32_t sound) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  DeviceLock lock;
  int n = 0;
  for (const Voice& v : s->voices) n += v.playing ? 1 : 0;
  return n;
}

int64_t audioPlayPosition(int32_t sound) {
  Sound* s = findSound(sound);
  if (!s) return -1;
  DeviceLock lock;
  return s->voices[s->lastVoice].played;
}

// --- Movie voices ---

int32_t audioStreamVoiceOpen(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  AudioState& a = audio();
  if (!a.up) return -1;
  auto s = std::make_unique<Sound>();
  s->bytes = std::move(bytes);
  s->streamed = true;
  s->voices.resize(1);
  s->voices[0].decoder = std::make_unique<AudioDecoder>();
  if (!s->voices[0].decoder->open(s->bytes)) return -1;
  DeviceLock lock;
  const int32_t id = a.nextStreamVoice++;
  a.streams[id] = std::move(s);
  return id;
}

static Sound* findStream(int32_t voice) {
  auto& streams = audio().streams;
  auto it = streams.find(voice);
  return it == streams.end() ? nullptr : it->second.get();
}

void audioStreamVoicePlay(int32_t voice) {
  Sound* s = findStream(voice);
  if (!s) return;
  DeviceLock lock;
  startVoice(*s, 0, false, true);
}

void audioStreamVoiceStop(int32_t voice) {
  Sound* s = findStream(voice);
  if (!s) return;
  DeviceLock lock;
  s->voices[0].playing = false;
}

void audioStreamVoiceSetVolume(int32_t voice, int volume) {
  Sound* s = findStream(voice);
  if (!s) return;
  DeviceLock lock;
  s->gain = audioGainOfVolume(volume);
}

bool audioStreamVoiceIsPlaying(int32_t voice) {
  Sound* s = findStream(voice);
  if (!s) return false;
  DeviceLock lock;
  return s->voices[0].playing;
}

void audioStreamVoiceRelease(int32_t voice) {
  std::unique_ptr<Sound> gone;
  DeviceLock lock;
  auto& streams = audio().streams;
  auto it = streams.find(voice);
  if (it == streams.end()) return;
  gone = std::move(it->second);
  streams.erase(it);
}

// --- The voice for the text ---

bool audioIsUp() { return audio().up; }

uint64_t audioSpeechCut() {
  DeviceLock lock;
  SpeechVoice& v = audio().speech;
  v.samples.clear();
  v.at = 0;
  return ++v.generation;
}

bool audioSpeechAppend(uint64_t generation, const float* samples, size_t count) {
  AudioState& a = audio();
  if (!a.up) return false;
  DeviceLock lock;
  SpeechVoice& v = a.speech;
  if (generation != v.generation) return false;
  if (v.at > 0 && v.at >= v.samples.size() / 2) {  // played samples go before the queue grows
    v.samples.erase(v.samples.begin(), v.samples.begin() + static_cast<std::ptrdiff_t>(v.at));
    v.at = 0;
  }
  v.samples.insert(v.samples.end(), samples, samples + count);
  return true;
}

size_t audioSpeechQueued() {
  DeviceLock lock;
  const SpeechVoice& v = audio().speech;
  return v.samples.size() - v.at;
}

void audioSpeechSetVolume(int volume) {
  DeviceLock lock;
  audio().speech.gain = audioGainOfVolume(volume);
}
