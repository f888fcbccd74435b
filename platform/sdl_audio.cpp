// Sound: the mixer in the SDL audio callback and FFmpeg decoding.
#include "platform/platform.h"
#include "platform/platform_internal.h"

void audioInit() {}
void audioShutdown() {}
bool audioReleaseHandle(int32_t) { return false; }
int audioLiveHandleCount() { return 0; }
SoundHandle sndLoad(const char*, int, int) { return -1; }
int sndSetLoadMode(int) { return 0; }
int sndPlay(SoundHandle, int, int) { return -1; }
int sndStop(SoundHandle) { return -1; }
int sndIsPlaying(SoundHandle) { return -1; }
int sndSetVolume(int, SoundHandle) { return -1; }
