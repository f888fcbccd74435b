// FFmpeg input from bytes held in memory (a sound or movie file read through platformReadFile,
// so archives serve media too), and the decoder set-up and packet feeding the sound and movie
// decoders share. Used by sdl_audio.cpp and sdl_movie.cpp.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// FFmpeg's text for an error code.
inline std::string ffmpegReason(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, text, sizeof text);
  return text;
}

// A demuxer reading a shared, immutable byte buffer. open() fails cleanly on bytes that are not
// a media file, with FFmpeg's reason in reason(); the destructor frees everything.
class MemoryDemuxer {
 public:
  MemoryDemuxer() = default;
  MemoryDemuxer(const MemoryDemuxer&) = delete;
  MemoryDemuxer& operator=(const MemoryDemuxer&) = delete;
  ~MemoryDemuxer() { close(); }

  bool open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    close();
    bytes_ = std::move(bytes);
    pos_ = 0;
    reason_.clear();
    if (!bytes_ || bytes_->empty()) return fail("the file is empty");
    constexpr int kBufferSize = 32 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return fail("out of memory");
    io_ = avio_alloc_context(buffer, kBufferSize, 0, this, &MemoryDemuxer::readPacket, nullptr,
                             &MemoryDemuxer::seek);
    if (!io_) {
      av_free(buffer);
      return fail("out of memory");
    }
    format_ = avformat_alloc_context();
    if (!format_) return fail("out of memory");
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    int rc = avformat_open_input(&format_, nullptr, nullptr, nullptr);
    if (rc < 0) {
      format_ = nullptr;  // freed by avformat_open_input on failure
      return fail(ffmpegReason(rc));
    }
    rc = avformat_find_stream_info(format_, nullptr);
    if (rc < 0) return fail(ffmpegReason(rc));
    return true;
  }

  void close() {
    if (format_) avformat_close_input(&format_);
    format_ = nullptr;
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
    io_ = nullptr;
  }

  AVFormatContext* format() const { return format_; }
  // Why the last open or openDecoder failed ("" when it did not).
  const std::string& reason() const { return reason_; }
  // Records why a step failed; returns false for the caller to return.
  bool fail(const std::string& why) {
    reason_ = why;
    return false;
  }

  // Opens a decoder for the best stream of `type` with threadCount decoding threads (0: as many
  // as the machine has) and drops the other streams' packets. *stream is the stream's index once
  // one is found; *codec holds the decoder context whenever one was made (the caller frees it
  // with avcodec_free_context, on failure too). False when there is no such stream or the
  // decoder cannot be opened.
  bool openDecoder(AVMediaType type, int threadCount, int* stream, AVCodecContext** codec) {
    if (!format_) return fail("no media file open");
    const AVCodec* decoder = nullptr;
    *stream = av_find_best_stream(format_, type, -1, -1, &decoder, 0);
    if (*stream < 0 || !decoder) {
      return fail(*stream < 0 ? ffmpegReason(*stream) : std::string("no decoder for its stream"));
    }
    for (int i = 0; i < static_cast<int>(format_->nb_streams); ++i)
      if (i != *stream) format_->streams[i]->discard = AVDISCARD_ALL;
    *codec = avcodec_alloc_context3(decoder);
    if (!*codec) return fail("out of memory");
    int rc = avcodec_parameters_to_context(*codec, format_->streams[*stream]->codecpar);
    if (rc < 0) return fail(ffmpegReason(rc));
    (*codec)->thread_count = threadCount;
    rc = avcodec_open2(*codec, decoder, nullptr);
    if (rc < 0) return fail(ffmpegReason(rc));
    return true;
  }

  // Sends the decoder the next packet if it belongs to `stream` (a packet the decoder refuses is
  // skipped). At the end of the input the decoder is told to drain and the result is false.
  bool sendNextPacket(AVCodecContext* codec, AVPacket* packet, int stream) {
    if (av_read_frame(format_, packet) < 0) {
      avcodec_send_packet(codec, nullptr);
      return false;
    }
    if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    return true;
  }

 private:
  static int readPacket(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<MemoryDemuxer*>(opaque);
    const int64_t total = static_cast<int64_t>(self->bytes_->size());
    if (self->pos_ >= total) return AVERROR_EOF;
    const int64_t n = std::min<int64_t>(size, total - self->pos_);
    std::memcpy(buf, self->bytes_->data() + self->pos_, static_cast<size_t>(n));
    self->pos_ += n;
    return static_cast<int>(n);
  }

  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryDemuxer*>(opaque);
    const int64_t total = static_cast<int64_t>(self->bytes_->size());
    if (whence & AVSEEK_SIZE) return total;
    int64_t to;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        to = offset;
        break;
      case SEEK_CUR:
        to = self->pos_ + offset;
        break;
      case SEEK_END:
        to = total + offset;
        break;
      default:
        return -1;
    }
    if (to < 0 || to > total) return -1;
    self->pos_ = to;
    return to;
  }

  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::string reason_;
  int64_t pos_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};
