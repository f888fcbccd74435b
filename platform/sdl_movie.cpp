// Movies: an .mp4 (read through platformReadFile, so archives serve it) decoded with FFmpeg. The
// picture is an RGBA frame that follows platform time from movPlay: each request decodes only up
// to the current time, so nothing is decoded ahead except one waiting frame. The sound track is
// one more mixer voice (sdl_audio.cpp) at the movie's volume.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "platform/ffmpeg_memory.h"
#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int64_t kUnknown = std::numeric_limits<int64_t>::max();

uint64_t nextVersion() {
  static uint64_t version = 0;
  return ++version;
}

// The video side of one movie: a demuxer over the bytes, the decoder, the frame shown and the
// next frame waiting for its time.
class VideoDecoder {
 public:
  VideoDecoder() = default;
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;
  ~VideoDecoder() { close(); }

  bool open(const std::shared_ptr<const std::vector<uint8_t>>& bytes) {
    close();
    if (!demuxer_.open(bytes)) return false;
    // As many decoding threads as the machine has.
    if (!demuxer_.openDecoder(AVMEDIA_TYPE_VIDEO, 0, &stream_, &codec_)) return false;
    AVFormatContext* fmt = demuxer_.format();
    AVStream* st = fmt->streams[stream_];
    packet_ = av_packet_alloc();
    shown_ = av_frame_alloc();
    waiting_ = av_frame_alloc();
    if (!packet_ || !shown_ || !waiting_) return false;
    timeBase_ = av_q2d(st->time_base);
    startPts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    frameMs_ = rate.num > 0 && rate.den > 0 ? 1000.0 / av_q2d(rate) : 1000.0 / 30.0;
    durationMs_ = fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0
                      ? fmt->duration / (AV_TIME_BASE / 1000)
                      : kUnknown;
    // The first picture, so the movie has a size and something to show before it plays.
    if (!advanceTo(0) || !hasPicture()) return demuxer_.fail("no first picture decoded");
    return true;
  }
  // Why the last open failed (FFmpeg's reason).
  const std::string& reason() const { return demuxer_.reason(); }

  // Shows the last frame whose time is at most tMs (from the movie start). True when the
  // picture changed.
  bool advanceTo(double tMs) {
    bool changed = false;
    while (true) {
      if (!waitingValid_) {
        if (!decodeFrame(waiting_)) break;
        waitingValid_ = true;
      }
      if ((hasPicture() || changed) && frameTimeMs(waiting_) > tMs) break;
      av_frame_unref(shown_);
      av_frame_move_ref(shown_, waiting_);
      waitingValid_ = false;
      changed = true;
      lastFrameMs_ = frameTimeMs(shown_);
    }
    if (changed && !convert()) return false;
    return true;
  }

  // Where the picture ends: the container's duration, else the end of the last frame once the
  // stream is decoded to its end, else unknown.
  int64_t endMs() const {
    if (durationMs_ != kUnknown) return durationMs_;
    if (ended_) return static_cast<int64_t>(lastFrameMs_ + frameMs_);
    return kUnknown;
  }

  bool hasPicture() const { return !rgba_.empty(); }
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t version() const { return version_; }

 private:
  void close() {
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
    if (shown_) av_frame_free(&shown_);
    if (waiting_) av_frame_free(&waiting_);
    if (packet_) av_packet_free(&packet_);
    if (codec_) avcodec_free_context(&codec_);
    demuxer_.close();
    waitingValid_ = inputDone_ = ended_ = false;
  }

  double frameTimeMs(const AVFrame* f) const {
    int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = f->pts;
    if (pts == AV_NOPTS_VALUE) return lastFrameMs_ + frameMs_;
    return static_cast<double>(pts - startPts_) * timeBase_ * 1000.0;
  }

  bool decodeFrame(AVFrame* into) {
    if (ended_) return false;
    while (true) {
      const int r = avcodec_receive_frame(codec_, into);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN) || inputDone_) {
        ended_ = true;
        return false;
      }
      if (!demuxer_.sendNextPacket(codec_, packet_, stream_)) inputDone_ = true;
    }
  }

  bool convert() {
    const int w = shown_->width, h = shown_->height;
    if (w <= 0 || h <= 0) return false;
    sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(shown_->format), w, h,
                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* dst[4] = {rgba_.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {w * 4, 0, 0, 0};
    sws_scale(sws_, shown_->data, shown_->linesize, 0, h, dst, dstStride);
    width_ = w;
    height_ = h;
    version_ = nextVersion();
    return true;
  }

  MemoryDemuxer demuxer_;
  AVCodecContext* codec_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* shown_ = nullptr;    // the frame on screen
  AVFrame* waiting_ = nullptr;  // decoded, its time not yet reached
  bool waitingValid_ = false;
  bool inputDone_ = false;  // the demuxer is at its end and the decoder was told
  bool ended_ = false;      // no more frames
  int stream_ = -1;
  double timeBase_ = 0.0;  // seconds per pts unit
  int64_t startPts_ = 0;
  double frameMs_ = 0.0;  // one frame's duration
  double lastFrameMs_ = 0.0;
  int64_t durationMs_ = kUnknown;
  std::vector<uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  uint64_t version_ = 0;
};

struct Movie {
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // the file
  std::unique_ptr<VideoDecoder> video;
  int32_t voice = -1;    // the sound track's mixer voice, -1 without sound
  int volume = 255;      // movSetVolume
  bool playing = false;  // between movPlay and the end
  bool played = false;   // movPlay was called (a new movPlay restarts from the top)
  int64_t startMs = 0;   // platform time of movPlay
};

std::map<int32_t, std::unique_ptr<Movie>>& movies() {
  static std::map<int32_t, std::unique_ptr<Movie>> m;
  return m;
}

Movie* findMovie(int32_t handle) {
  auto it = movies().find(handle);
  return it == movies().end() ? nullptr : it->second.get();
}

// Brings the picture up to the current time and ends the play when its time is over.
void update(Movie& m, bool decode) {
  if (!m.playing) return;
  const int64_t t = platformNowMs64() - m.startMs;
  int64_t end = m.video->endMs();
  if (decode || end == kUnknown) {
    m.video->advanceTo(static_cast<double>(t));
    end = m.video->endMs();
  }
  if (end != kUnknown && t >= end) {
    m.video->advanceTo(static_cast<double>(end));
    m.playing = false;
    if (m.voice > 0) audioStreamVoiceStop(m.voice);
  }
}

void release(Movie& m) {
  if (m.voice > 0) audioStreamVoiceRelease(m.voice);
  m.voice = -1;
}

}  // namespace

int32_t movieOpen(const char* path) {
  if (!path) return -1;
  if (!sysIsUp()) return -1;  // before sysInit every load fails by design, without a warning
  auto m = std::make_unique<Movie>();
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  std::string reason;
  if (platformReadFile(path, *bytes, kFileReadLimit, &reason) != 0) {
    warnNotLoaded("movie", path, reason.empty() ? kNoSuchFile : reason.c_str());
    return -1;
  }
  m->bytes = bytes;
  m->video = std::make_unique<VideoDecoder>();
  if (!m->video->open(m->bytes)) {
    warnNotLoaded("movie", path, m->video->reason().c_str());
    return -1;
  }
  m->voice = audioStreamVoiceOpen(m->bytes);  // -1: a movie without sound plays silent
  if (m->voice > 0) audioStreamVoiceSetVolume(m->voice, m->volume);
  const int32_t handle = platformNewHandle();
  movies()[handle] = std::move(m);
  return handle;
}

bool movieIsMovie(int32_t handle) { return findMovie(handle) != nullptr; }

bool movieCurrentFrame(int32_t handle, const uint8_t** rgba, int* width, int* height,
                       uint64_t* version) {
  Movie* m = findMovie(handle);
  if (!m) return false;
  update(*m, true);
  const VideoDecoder& v = *m->video;
  if (!v.hasPicture()) return false;
  if (rgba) *rgba = v.rgba().data();
  if (width) *width = v.width();
  if (height) *height = v.height();
  if (version) *version = v.version();
  return true;
}

bool movieReleaseHandle(int32_t handle) {
  auto it = movies().find(handle);
  if (it == movies().end()) return false;
  release(*it->second);
  movies().erase(it);
  return true;
}

void movieReleaseAll() {
  for (auto& [handle, m] : movies()) release(*m);
  movies().clear();
}

int movieLiveHandleCount() { return static_cast<int>(movies().size()); }

int movPlay(MovieHandle movie, int, int) {
  Movie* m = findMovie(movie);
  if (!m) return -1;
  update(*m, false);
  if (m->playing) return 0;
  if (m->played) {
    // Played before: start again from the first frame.
    auto video = std::make_unique<VideoDecoder>();
    if (!video->open(m->bytes)) return -1;
    m->video = std::move(video);
  }
  m->played = true;
  m->playing = true;
  m->startMs = platformNowMs64();
  if (m->voice > 0) audioStreamVoicePlay(m->voice);
  return 0;
}

int movIsPlaying(MovieHandle movie) {
  Movie* m = findMovie(movie);
  if (!m) return -1;
  update(*m, false);
  return m->playing ? 1 : 0;
}

int movSetVolume(int volume, MovieHandle movie) {
  Movie* m = findMovie(movie);
  if (!m) return -1;
  m->volume = volume;
  if (m->voice > 0) audioStreamVoiceSetVolume(m->voice, volume);
  return 0;
}
