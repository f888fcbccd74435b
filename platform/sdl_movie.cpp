// Movies: FFmpeg decoding of an .mp4 into RGBA frames that follow platform time.
#include "platform/platform.h"
#include "platform/platform_internal.h"

int32_t movieOpen(const char*) { return -1; }
bool movieIsMovie(int32_t) { return false; }
bool movieCurrentFrame(int32_t, const uint8_t**, int*, int*, uint64_t*) { return false; }
bool movieReleaseHandle(int32_t) { return false; }
void movieReleaseAll() {}
int movieLiveHandleCount() { return 0; }
int movPlay(MovieHandle, int, int) { return -1; }
int movIsPlaying(MovieHandle) { return -1; }
int movSetVolume(int, MovieHandle) { return -1; }
