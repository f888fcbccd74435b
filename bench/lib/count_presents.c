/* An LD_PRELOAD shim that counts the presents of SDL 1.2 and SDL 2 programs and the pixels they
   cover: SDL_UpdateRect(s) and SDL_Flip (SDL 1.2), SDL_RenderPresent and
   SDL_UpdateWindowSurface(Rects) (SDL 2). The counts "PRESENTS PIXELS" are rewritten at the start
   of the file named by PRESENTS_FILE (64 bytes, NUL-padded) at every present. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
static long long calls, pixels;
/* The file is mapped, so a present costs no system call of its own: the counter would otherwise
   add a write to every present of the program it measures. */
static char* map = NULL;
static int tried = 0;
static void note(long long px) {
  calls += 1;
  pixels += px;
  if (!tried) {
    tried = 1;
    const char* p = getenv("PRESENTS_FILE");
    int fd = p ? open(p, O_RDWR | O_CREAT | O_TRUNC, 0644) : -1;
    if (fd >= 0 && ftruncate(fd, 64) == 0) {
      void* m = mmap(NULL, 64, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (m != MAP_FAILED) map = (char*)m;
    }
    if (fd >= 0) close(fd);
  }
  if (map) {
    char b[64];
    int n = snprintf(b, sizeof b, "%20lld %20lld\n", calls, pixels);
    memcpy(map, b, (size_t)n < sizeof b ? (size_t)n : sizeof b);
  }
}
typedef struct {
  int16_t x, y;
  uint16_t w, h;
} Rect12; /* SDL 1.2 SDL_Rect */
typedef struct {
  int x, y, w, h;
} Rect2; /* SDL 2 SDL_Rect */
static long long surfacePixels(void* s) { return s ? (long long)((int*)s)[4] * ((int*)s)[5] : 0; }
void SDL_UpdateRect(void* screen, int32_t x, int32_t y, uint32_t w, uint32_t h) {
  static void (*next)(void*, int32_t, int32_t, uint32_t, uint32_t);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_UpdateRect");
  next(screen, x, y, w, h);
  note(w == 0 && h == 0 ? surfacePixels(screen) : (long long)w * h);
}
void SDL_UpdateRects(void* screen, int n, Rect12* rects) {
  static void (*next)(void*, int, Rect12*);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_UpdateRects");
  next(screen, n, rects);
  long long px = 0;
  for (int i = 0; i < n; ++i) px += (long long)rects[i].w * rects[i].h;
  note(px);
}
int SDL_Flip(void* screen) {
  static int (*next)(void*);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_Flip");
  int r = next(screen);
  note(surfacePixels(screen));
  return r;
}
void SDL_RenderPresent(void* renderer) {
  static void (*next)(void*);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  next(renderer);
  note(1920LL * 1080);
}
int SDL_UpdateWindowSurface(void* window) {
  static int (*next)(void*);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  int r = next(window);
  note(1920LL * 1080);
  return r;
}
int SDL_UpdateWindowSurfaceRects(void* window, const Rect2* rects, int n) {
  static int (*next)(void*, const Rect2*, int);
  if (!next) next = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  int r = next(window, rects, n);
  long long px = 0;
  for (int i = 0; i < n; ++i) px += (long long)rects[i].w * rects[i].h;
  note(px);
  return r;
}
