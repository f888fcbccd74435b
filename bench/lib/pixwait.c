/* pixwait X Y TIMEOUT_MS [not]: waits until the pixel at (X, Y) of the root window is not black
   (with "not": until it is black again) and prints the time (CLOCK_REALTIME, ns). Exit 1 when
   the time runs out. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
static long long nowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
int main(int argc, char** argv) {
  if (argc < 4) return 2;
  alarm((unsigned)(atoll(argv[3]) / 1000 + 5)); /* an X server that stops answering ends it */
  int x = atoi(argv[1]), y = atoi(argv[2]);
  int wantBlack = argc > 4 && strcmp(argv[4], "not") == 0;
  long long deadline = nowNs() + atoll(argv[3]) * 1000000LL;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  Window root = DefaultRootWindow(d);
  while (nowNs() < deadline) {
    XImage* img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (img) {
      unsigned long p = XGetPixel(img, 0, 0);
      XDestroyImage(img);
      int lit = ((p >> 16) & 0xff) > 16 || ((p >> 8) & 0xff) > 16 || (p & 0xff) > 16;
      if (lit != wantBlack) {
        printf("%lld\n", nowNs());
        return 0;
      }
    }
    usleep(500);
  }
  return 1;
}
