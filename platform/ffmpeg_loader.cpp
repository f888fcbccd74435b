// FFmpeg, loaded when the program starts rather than linked: its libraries (and the hundred they
// need) would make every start wait some 50 ms before main. ffmpegLoadInBackground opens them
// on a thread of its own while the start-up goes on (the window question waits for the player
// meanwhile), and then has fontconfig read its configuration there too. The functions the
// platform calls are defined here under their own names and wait for that thread the first
// time. A library that cannot be opened makes every call fail the way FFmpeg reports failures
// (a null pointer or an error code), so sounds and movies fail to load and the game goes on
// without them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform_internal.h"

namespace {

// The entry points taken from the libraries, typed as their headers declare them.
struct Api {
// Expands to a null pointer member carrying the exact type of the function FFmpeg's header
// declares. The :: makes decltype look at that global function, not at the member of the same name
// being declared. A slot that is still null after loading means the function is unavailable.
#define LANTERNFALL_FFMPEG_ENTRY(name) decltype(&::name) name = nullptr;
  // This list goes with two others: the takes in load() and the functions defined at the end. An
  // entry left out of load() would still compile, but its slot would stay null and its function
  // would fail on every call.
  LANTERNFALL_FFMPEG_ENTRY(av_frame_alloc)
  LANTERNFALL_FFMPEG_ENTRY(av_frame_free)
  LANTERNFALL_FFMPEG_ENTRY(av_frame_unref)
  LANTERNFALL_FFMPEG_ENTRY(av_frame_move_ref)
  LANTERNFALL_FFMPEG_ENTRY(av_packet_alloc)
  LANTERNFALL_FFMPEG_ENTRY(av_packet_free)
  LANTERNFALL_FFMPEG_ENTRY(av_packet_unref)
  LANTERNFALL_FFMPEG_ENTRY(av_malloc)
  LANTERNFALL_FFMPEG_ENTRY(av_free)
  LANTERNFALL_FFMPEG_ENTRY(av_freep)
  LANTERNFALL_FFMPEG_ENTRY(av_log_set_level)
  LANTERNFALL_FFMPEG_ENTRY(av_strerror)
  LANTERNFALL_FFMPEG_ENTRY(av_channel_layout_default)
  LANTERNFALL_FFMPEG_ENTRY(av_channel_layout_copy)
  LANTERNFALL_FFMPEG_ENTRY(av_channel_layout_uninit)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_alloc_context3)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_free_context)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_parameters_to_context)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_open2)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_send_packet)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_receive_frame)
  LANTERNFALL_FFMPEG_ENTRY(avcodec_flush_buffers)
  LANTERNFALL_FFMPEG_ENTRY(avformat_alloc_context)
  LANTERNFALL_FFMPEG_ENTRY(avformat_open_input)
  LANTERNFALL_FFMPEG_ENTRY(avformat_find_stream_info)
  LANTERNFALL_FFMPEG_ENTRY(avformat_close_input)
  LANTERNFALL_FFMPEG_ENTRY(avformat_seek_file)
  LANTERNFALL_FFMPEG_ENTRY(av_find_best_stream)
  LANTERNFALL_FFMPEG_ENTRY(av_read_frame)
  LANTERNFALL_FFMPEG_ENTRY(av_seek_frame)
  LANTERNFALL_FFMPEG_ENTRY(avio_alloc_context)
  LANTERNFALL_FFMPEG_ENTRY(avio_context_free)
  LANTERNFALL_FFMPEG_ENTRY(swr_alloc_set_opts2)
  LANTERNFALL_FFMPEG_ENTRY(swr_set_matrix)
  LANTERNFALL_FFMPEG_ENTRY(swr_init)
  LANTERNFALL_FFMPEG_ENTRY(swr_get_out_samples)
  LANTERNFALL_FFMPEG_ENTRY(swr_convert)
  LANTERNFALL_FFMPEG_ENTRY(swr_close)
  LANTERNFALL_FFMPEG_ENTRY(swr_free)
  LANTERNFALL_FFMPEG_ENTRY(sws_getCachedContext)
  LANTERNFALL_FFMPEG_ENTRY(sws_scale)
  LANTERNFALL_FFMPEG_ENTRY(sws_freeContext)
#undef LANTERNFALL_FFMPEG_ENTRY
};

// The state shared by the loading thread and its callers. The thread writes api without a lock,
// which holds because callers read it only after the join, and a finished join makes those writes
// visible to them.
struct Loader {
  // Two flags, because starting must return at once while joining blocks. With a single flag the
  // start-up could not begin the loading without also waiting for it.
  std::once_flag started, joined;
  std::thread thread;
  Api api;
  // Covers a run that ends without an FFmpeg call: destroying a std::thread that is still joinable
  // ends the program through std::terminate, and the thread may still be writing to api.
  ~Loader() {
    if (thread.joinable()) thread.join();
  }
};

// A local static is built on the first call, even if that comes from another file's static
// initialiser, and the language makes concurrent first calls wait for one construction.
Loader& loader() {
  static Loader s;
  return s;
}

// The library of a name at the major version the program was built with ("libavutil.so.57").
void* openLibrary(const char* name, int major) {
  // The major number comes from the headers because struct layouts and signatures are kept only
  // within one major version. The wrappers and the decoders touch FFmpeg's structs directly, so a
  // library of another major must not be opened instead.
  std::string file = std::string("lib") + name + ".so." + std::to_string(major);
  // RTLD_NOW resolves the library's functions here, so an unmet dependency gives a null handle now
  // instead of stopping the program at a later call. RTLD_LOCAL keeps its symbols out of the
  // global lookup. The handle is not closed anywhere here, so the pointers taken from it stay
  // valid.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Fn is deduced from the slot, so the untyped address from dlsym is cast to the type that Api took
// from the header.
template <typename Fn>
void take(void* library, const char* symbol, Fn& slot) {
  // The null test matters: on Linux a null handle is RTLD_DEFAULT, which searches the program's
  // global symbols and could find the function of the same name defined below, which would then
  // call itself without end. With a real handle dlsym searches that library and its dependencies.
  // A missing symbol gives null too.
  slot = library ? reinterpret_cast<Fn>(dlsym(library, symbol)) : nullptr;
}

// Body of the background thread. Nothing called from here, fontLoadConfiguration included, may use
// the FFmpeg functions defined below: they go through api(), which waits for this very thread to
// finish.
void load() {
  // The Loader already exists at this point, since ffmpegLoadInBackground obtained it before
  // starting the thread.
  Api& a = loader().api;
  // Each library after the ones it needs.
  void* util = openLibrary("avutil", LIBAVUTIL_VERSION_MAJOR);
  // Each handle may be null independently of the others. If swscale alone is missing, for
  // instance, the three sws_ slots stay null while the entries of the other libraries are still
  // filled.
  void* resample = openLibrary("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
  void* scale = openLibrary("swscale", LIBSWSCALE_VERSION_MAJOR);
  void* codec = openLibrary("avcodec", LIBAVCODEC_VERSION_MAJOR);
  void* format = openLibrary("avformat", LIBAVFORMAT_VERSION_MAJOR);
// One token supplies both the symbol's text and the slot, so the two cannot drift apart: (util,
// av_malloc) becomes take(util, "av_malloc", a.av_malloc).
#define LANTERNFALL_FFMPEG_TAKE(library, name) take(library, #name, a.name);
  // The prefix does not tell the library: the av_packet_ functions come from avcodec, and
  // av_read_frame, av_seek_frame and av_find_best_stream from avformat. Naming a library that
  // neither holds the symbol nor depends on one that does leaves the slot null without any
  // message.
  LANTERNFALL_FFMPEG_TAKE(util, av_frame_alloc)
  LANTERNFALL_FFMPEG_TAKE(util, av_frame_free)
  LANTERNFALL_FFMPEG_TAKE(util, av_frame_unref)
  LANTERNFALL_FFMPEG_TAKE(util, av_frame_move_ref)
  LANTERNFALL_FFMPEG_TAKE(codec, av_packet_alloc)
  LANTERNFALL_FFMPEG_TAKE(codec, av_packet_free)
  LANTERNFALL_FFMPEG_TAKE(codec, av_packet_unref)
  LANTERNFALL_FFMPEG_TAKE(util, av_malloc)
  LANTERNFALL_FFMPEG_TAKE(util, av_free)
  LANTERNFALL_FFMPEG_TAKE(util, av_freep)
  LANTERNFALL_FFMPEG_TAKE(util, av_log_set_level)
  LANTERNFALL_FFMPEG_TAKE(util, av_strerror)
  LANTERNFALL_FFMPEG_TAKE(util, av_channel_layout_default)
  LANTERNFALL_FFMPEG_TAKE(util, av_channel_layout_copy)
  LANTERNFALL_FFMPEG_TAKE(util, av_channel_layout_uninit)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_alloc_context3)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_free_context)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_parameters_to_context)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_open2)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_send_packet)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_receive_frame)
  LANTERNFALL_FFMPEG_TAKE(codec, avcodec_flush_buffers)
  LANTERNFALL_FFMPEG_TAKE(format, avformat_alloc_context)
  LANTERNFALL_FFMPEG_TAKE(format, avformat_open_input)
  LANTERNFALL_FFMPEG_TAKE(format, avformat_find_stream_info)
  LANTERNFALL_FFMPEG_TAKE(format, avformat_close_input)
  LANTERNFALL_FFMPEG_TAKE(format, avformat_seek_file)
  LANTERNFALL_FFMPEG_TAKE(format, av_find_best_stream)
  LANTERNFALL_FFMPEG_TAKE(format, av_read_frame)
  LANTERNFALL_FFMPEG_TAKE(format, av_seek_frame)
  LANTERNFALL_FFMPEG_TAKE(format, avio_alloc_context)
  LANTERNFALL_FFMPEG_TAKE(format, avio_context_free)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_alloc_set_opts2)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_set_matrix)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_init)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_get_out_samples)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_convert)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_close)
  LANTERNFALL_FFMPEG_TAKE(resample, swr_free)
  LANTERNFALL_FFMPEG_TAKE(scale, sws_getCachedContext)
  LANTERNFALL_FFMPEG_TAKE(scale, sws_scale)
  LANTERNFALL_FFMPEG_TAKE(scale, sws_freeContext)
#undef LANTERNFALL_FFMPEG_TAKE
  // fontconfig's configuration and font cache, which the first font needs once the window is
  // open, are read on the same thread while the question waits.
  fontLoadConfiguration();
}

// The entry points, the loading finished.
const Api& api() {
  // Runs on every FFmpeg call. The first one may block until the libraries and the font
  // configuration are read; later ones merely find both once flags already set.
  ffmpegWaitLoaded();
  return loader().api;
}

// AVERROR negates the errno value, so on Linux, where ENOSYS is 38, this is -38. Being negative,
// it is caught by the usual rc < 0 tests, such as those in MemoryDemuxer.
const int kUnavailable = AVERROR(ENOSYS);

}  // namespace

// Returns without waiting for the libraries. Repeated or concurrent calls start one thread between
// them.
void ffmpegLoadInBackground() {
  Loader& s = loader();
  // If the thread cannot be created, std::thread throws; call_once passes the exception on and
  // leaves the flag unset, so a later call tries again.
  std::call_once(s.started, [&s] { s.thread = std::thread(load); });
}

void ffmpegWaitLoaded() {
  // Starts the loading if nobody has yet, so an FFmpeg call works without any earlier set-up. It
  // also guarantees that s.thread has been assigned before it is read below.
  ffmpegLoadInBackground();
  Loader& s = loader();
  // A thread may be joined once only. If two threads make their first FFmpeg call together, one
  // joins and the other is held in call_once until that join returns, so both go on with api
  // filled.
  std::call_once(s.joined, [&s] {
    if (s.thread.joinable()) s.thread.join();
  });
}

// --- The functions the platform calls, under FFmpeg's own names ---

extern "C" {

// The pattern of the functions below: test the slot, then call through it, or give the failure
// value. api().av_frame_alloc is the member, not this function, so there is no recursion. Slots do
// not change after loading, so the test and the call see the same pointer.
AVFrame* av_frame_alloc(void) { return api().av_frame_alloc ? api().av_frame_alloc() : nullptr; }
// Without the library this does nothing and leaves *frame as it is; av_frame_alloc, from the same
// library, has then handed out no frame to free.
void av_frame_free(AVFrame** frame) {
  if (api().av_frame_free) api().av_frame_free(frame);
}
void av_frame_unref(AVFrame* frame) {
  if (api().av_frame_unref) api().av_frame_unref(frame);
}
void av_frame_move_ref(AVFrame* dst, AVFrame* src) {
  if (api().av_frame_move_ref) api().av_frame_move_ref(dst, src);
}
AVPacket* av_packet_alloc(void) {
  return api().av_packet_alloc ? api().av_packet_alloc() : nullptr;
}
void av_packet_free(AVPacket** pkt) {
  if (api().av_packet_free) api().av_packet_free(pkt);
}
void av_packet_unref(AVPacket* pkt) {
  if (api().av_packet_unref) api().av_packet_unref(pkt);
}
// The first FFmpeg call in MemoryDemuxer::open, so without avutil opening stops here and the
// reason given is "out of memory".
void* av_malloc(size_t size) { return api().av_malloc ? api().av_malloc(size) : nullptr; }
void av_free(void* ptr) {
  if (api().av_free) api().av_free(ptr);
}
// ptr is really the address of a pointer, which FFmpeg frees and sets to null;
// MemoryDemuxer::close passes &io_->buffer.
void av_freep(void* ptr) {
  if (api().av_freep) api().av_freep(ptr);
}
// Even this waits for the loading, so calling it early in the start-up gives up the time the
// background thread saves.
void av_log_set_level(int level) {
  if (api().av_log_set_level) api().av_log_set_level(level);
}
// Has a fallback text of its own because ffmpegReason ignores the result and shows whatever is in
// the buffer.
int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
  if (api().av_strerror) return api().av_strerror(errnum, errbuf, errbuf_size);
  if (errbuf && errbuf_size > 0) {
    // snprintf cuts the text to the buffer and terminates it. Its 38 characters fit the
    // AV_ERROR_MAX_STRING_SIZE buffer that ffmpegReason passes.
    std::snprintf(errbuf, errbuf_size, "FFmpeg's libraries could not be opened");
  }
  return kUnavailable;
}
// Returns nothing, so a caller cannot see a failure here: without the library ch_layout keeps what
// it held before.
void av_channel_layout_default(AVChannelLayout* ch_layout, int nb_channels) {
  if (api().av_channel_layout_default) api().av_channel_layout_default(ch_layout, nb_channels);
}
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src) {
  return api().av_channel_layout_copy ? api().av_channel_layout_copy(dst, src) : kUnavailable;
}
void av_channel_layout_uninit(AVChannelLayout* channel_layout) {
  if (api().av_channel_layout_uninit) api().av_channel_layout_uninit(channel_layout);
}
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) {
  return api().avcodec_alloc_context3 ? api().avcodec_alloc_context3(codec) : nullptr;
}
void avcodec_free_context(AVCodecContext** avctx) {
  if (api().avcodec_free_context) api().avcodec_free_context(avctx);
}
int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
  return api().avcodec_parameters_to_context ? api().avcodec_parameters_to_context(codec, par)
                                             : kUnavailable;
}
int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
  return api().avcodec_open2 ? api().avcodec_open2(avctx, codec, options) : kUnavailable;
}
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt) {
  return api().avcodec_send_packet ? api().avcodec_send_packet(avctx, avpkt) : kUnavailable;
}
// The fallback differs from AVERROR(EAGAIN) and AVERROR_EOF, so a decoding loop sees a real error,
// not a request for more input or a normal end.
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame) {
  return api().avcodec_receive_frame ? api().avcodec_receive_frame(avctx, frame) : kUnavailable;
}
void avcodec_flush_buffers(AVCodecContext* avctx) {
  if (api().avcodec_flush_buffers) api().avcodec_flush_buffers(avctx);
}
AVFormatContext* avformat_alloc_context(void) {
  return api().avformat_alloc_context ? api().avformat_alloc_context() : nullptr;
}
// FFmpeg frees a context passed in when opening fails, but the fallback leaves *ps alone.
// MemoryDemuxer does not reach it that way, as avformat_alloc_context comes from the same library
// and returns null first.
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt,
                        AVDictionary** options) {
  return api().avformat_open_input ? api().avformat_open_input(ps, url, fmt, options)
                                   : kUnavailable;
}
int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options) {
  return api().avformat_find_stream_info ? api().avformat_find_stream_info(ic, options)
                                         : kUnavailable;
}
void avformat_close_input(AVFormatContext** s) {
  if (api().avformat_close_input) api().avformat_close_input(s);
}
int avformat_seek_file(AVFormatContext* s, int stream_index, int64_t min_ts, int64_t ts,
                       int64_t max_ts, int flags) {
  return api().avformat_seek_file
             ? api().avformat_seek_file(s, stream_index, min_ts, ts, max_ts, flags)
             : kUnavailable;
}
// The fallback does not write *decoder_ret, so callers should set it to null beforehand, as
// openDecoder does. The negative result stands in place of a stream index.
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb,
                        int related_stream, const AVCodec** decoder_ret, int flags) {
  return api().av_find_best_stream ? api().av_find_best_stream(ic, type, wanted_stream_nb,
                                                               related_stream, decoder_ret, flags)
                                   : kUnavailable;
}
// sendNextPacket takes any negative result as the end of the input, so the fallback makes it drain
// the decoder and return false, and a loop over it stops.
int av_read_frame(AVFormatContext* s, AVPacket* pkt) {
  return api().av_read_frame ? api().av_read_frame(s, pkt) : kUnavailable;
}
int av_seek_frame(AVFormatContext* s, int stream_index, int64_t timestamp, int flags) {
  return api().av_seek_frame ? api().av_seek_frame(s, stream_index, timestamp, flags)
                             : kUnavailable;
}
// On null the buffer still belongs to the caller, which is why MemoryDemuxer::open frees it itself
// in that case.
AVIOContext* avio_alloc_context(unsigned char* buffer, int buffer_size, int write_flag,
                                void* opaque,
                                int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int64_t (*seek)(void* opaque, int64_t offset, int whence)) {
  return api().avio_alloc_context
             ? api().avio_alloc_context(buffer, buffer_size, write_flag, opaque, read_packet,
                                        write_packet, seek)
             : nullptr;
}
void avio_context_free(AVIOContext** s) {
  if (api().avio_context_free) api().avio_context_free(s);
}
int swr_alloc_set_opts2(struct SwrContext** ps, AVChannelLayout* out_ch_layout,
                        enum AVSampleFormat out_sample_fmt, int out_sample_rate,
                        AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,
                        int in_sample_rate, int log_offset, void* log_ctx) {
  return api().swr_alloc_set_opts2
             ? api().swr_alloc_set_opts2(ps, out_ch_layout, out_sample_fmt, out_sample_rate,
                                         in_ch_layout, in_sample_fmt, in_sample_rate, log_offset,
                                         log_ctx)
             : kUnavailable;
}
int swr_set_matrix(struct SwrContext* s, const double* matrix, int stride) {
  return api().swr_set_matrix ? api().swr_set_matrix(s, matrix, stride) : kUnavailable;
}
int swr_init(struct SwrContext* s) { return api().swr_init ? api().swr_init(s) : kUnavailable; }
// The result is normally a sample count, so check for a negative value before sizing a buffer with
// it.
int swr_get_out_samples(struct SwrContext* s, int in_samples) {
  return api().swr_get_out_samples ? api().swr_get_out_samples(s, in_samples) : kUnavailable;
}
int swr_convert(struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in,
                int in_count) {
  return api().swr_convert ? api().swr_convert(s, out, out_count, in, in_count) : kUnavailable;
}
void swr_close(struct SwrContext* s) {
  if (api().swr_close) api().swr_close(s);
}
void swr_free(struct SwrContext** s) {
  if (api().swr_free) api().swr_free(s);
}
// FFmpeg may reuse or free the context passed in and return another, so the caller must keep the
// result. The fallback frees nothing, as no context can have been made without the library.
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH,
                                        enum AVPixelFormat srcFormat, int dstW, int dstH,
                                        enum AVPixelFormat dstFormat, int flags,
                                        SwsFilter* srcFilter, SwsFilter* dstFilter,
                                        const double* param) {
  return api().sws_getCachedContext
             ? api().sws_getCachedContext(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat,
                                          flags, srcFilter, dstFilter, param)
             : nullptr;
}
// Gives the height of the output slice on success, so a negative result, not zero, marks the
// missing library.
int sws_scale(struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[],
              int srcSliceY, int srcSliceH, uint8_t* const dst[], const int dstStride[]) {
  return api().sws_scale
             ? api().sws_scale(c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride)
             : kUnavailable;
}
void sws_freeContext(struct SwsContext* swsContext) {
  if (api().sws_freeContext) api().sws_freeContext(swsContext);
}

}  // extern "C"
