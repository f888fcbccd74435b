#!/usr/bin/env bash
# One save and one load of the real program, beside ONScripter's save, on the same machine in the
# same run, each timed from the click to its result.
#
#   bash bench/save_vs_onscripter.sh [BUILD_DIR] [RUNS]      (default: build, 9 runs)
#
# Both programs run full screen at 1920 x 1080 under one private Xvfb. A small X11 probe moves
# the pointer, sends the press itself through XTest (so no tool start-up lies between the clock
# and the click), and reports when the result shows:
#   lanternfall save: from the press on a slot of the save screen to "./save/saveN.png" renamed
#     into place, which happens only after the save's COMMIT (inotify IN_MOVED_TO);
#   lanternfall load: from the press on a slot of the load screen to the first restored frame on
#     the screen (a pixel of the restored background, after the load screen and Now Loading);
#   onscripter save: a script that waits for a click and then runs savegame 1, from the press to
#     save1.dat closed after writing (inotify IN_CLOSE_WRITE).
# The lanternfall figures contain the wait for the next frame that reads the press (the frame
# delay of the speed setting, 15 ms in the demo's settings) as a player's click does.
#
# Needs: Xvfb, xdotool, xwininfo, cc with libX11 and libXtst's library; installs onscripter and
# fonts-ipafont-gothic with apt-get when they are missing.
set -eu
build=${1:-build}
runs=${2:-9}
game_dir=$(realpath -m "$build/game")
[ -x "$game_dir/lanternfall" ] || { echo "save_vs_onscripter: no $game_dir/lanternfall (build first)"; exit 2; }
export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/onscripter.sh"
onscripter_ready save_vs_onscripter

work=$(mktemp -d /tmp/lanternfall-save-vs-ons.XXXXXX)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# clickwait X Y file DIR NAME TIMEOUT_MS   press at (X, Y) and wait for NAME written in DIR
# clickwait X Y pixel PX PY TIMEOUT_MS     press and wait until pixel (PX, PY) shows another
#                                          picture (neither what it showed before nor black)
# Prints the milliseconds from the press to the result; exit 1 on timeout.
cat > "$work/clickwait.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>
extern int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);
extern int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
static unsigned long pixel(Display* d, int x, int y) {
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long p = img ? XGetPixel(img, 0, 0) : 0;
  if (img) XDestroyImage(img);
  return p;
}
static int far(unsigned long a, unsigned long b) {
  for (int s = 0; s < 24; s += 8) {
    int d = (int)((a >> s) & 0xff) - (int)((b >> s) & 0xff);
    if (d > 40 || d < -40) return 1;
  }
  return 0;
}
int main(int argc, char** argv) {
  if (argc < 7) return 2;
  int x = atoi(argv[1]), y = atoi(argv[2]);
  int byFile = strcmp(argv[3], "file") == 0;
  double timeout = atof(argv[6]);
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  int fd = -1;
  if (byFile) {
    fd = inotify_init1(IN_NONBLOCK);
    if (fd < 0 || inotify_add_watch(fd, argv[4], IN_MOVED_TO | IN_CLOSE_WRITE) < 0) return 2;
  }
  int px = byFile ? 0 : atoi(argv[4]), py = byFile ? 0 : atoi(argv[5]);
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XFlush(d);
  usleep(400000);  // the hover settles; the press comes on its own frame
  unsigned long before = byFile ? 0 : pixel(d, px, py);
  double t0 = nowMs();
  XTestFakeButtonEvent(d, 1, True, 0);
  XFlush(d);
  int released = 0, done = 0;
  double t1 = 0;
  while (!done && nowMs() - t0 < timeout) {
    if (!released && nowMs() - t0 > 100) {
      XTestFakeButtonEvent(d, 1, False, 0);
      XFlush(d);
      released = 1;
    }
    if (byFile) {
      struct pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 1) > 0) {
        char buf[4096] __attribute__((aligned(8)));
        ssize_t n = read(fd, buf, sizeof buf);
        for (char* q = buf; n > 0 && q < buf + n;) {
          struct inotify_event* e = (struct inotify_event*)q;
          if (e->len > 0 && strcmp(e->name, argv[5]) == 0) {
            t1 = nowMs();
            done = 1;
          }
          q += sizeof *e + e->len;
        }
      }
    } else {
      unsigned long now = pixel(d, px, py);
      if (far(now, before) && far(now, 0)) {
        t1 = nowMs();
        done = 1;
      }
    }
  }
  if (!released) {
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
  }
  if (!done) return 1;
  printf("%.2f\n", t1 - t0);
  return 0;
}
EOF
libxtst=$(ls /usr/lib/*/libXtst.so.6 2>/dev/null | head -1)
[ -n "$libxtst" ] || { echo "save_vs_onscripter: needs libXtst.so.6 (libxtst6)"; exit 2; }
cc -O2 -o "$work/clickwait" "$work/clickwait.c" -lX11 "$libxtst" ||
  { echo "save_vs_onscripter: cannot build the click probe (libx11-dev)"; exit 2; }

xvfb_start save_vs_onscripter "$work"

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
click() { xdotool mousemove "$1" "$2"; sleep 0.15; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; }
waitlog() {  # waitlog TEXT COUNT: the game printed TEXT at least COUNT times
  for _ in $(seq 400); do
    [ "$(grep -a -c -F "$1" "$work/game.log" 2>/dev/null || true)" -ge "$2" ] && return 0
    sleep 0.05
  done
  echo "save_vs_onscripter: the game did not get to \"$1\" (log: $(tail -c 400 "$work/game.log"))" >&2
  exit 1
}

echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# ---------------------------------------------------------------------------------------------
# lanternfall: the usa route's first messages, then saves and loads of slots 1.. of page 1
# ---------------------------------------------------------------------------------------------
cp -a "$game_dir" "$work/game"
( cd "$work/game" && exec ./lanternfall >"$work/game.log" 2>&1 ) &
gpid=$!
for _ in $(seq 400); do
  wid=$(xwininfo -root -tree 2>/dev/null | grep -F 'ウィンドウサイズ確認' | head -1 | awk '{print $1}')
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || { echo "save_vs_onscripter: no window question"; exit 1; }
sleep 0.3
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key Return   # Yes: full screen, 1920 x 1080 (layout units are pixels)
waitlog 'ロックを解除したよ' 1
click 1498 527 && sleep 1.5   # start
click 480 380 && sleep 2.5    # the first answer: the route's first message
click 960 600 && sleep 2      # the next message

slot_x() { [ "$1" -le 5 ] && echo 504 || echo 1416; }
slot_y() { echo $((130 + 162 * (($1 - 1) % 5) + 67)); }

click 1550 864                # the toolbar's Save
waitlog 'ここからしばらくは僕はサポートから離れるよ' 1
sleep 0.5
saves=""
for k in $(seq "$runs"); do
  k10=$(( (k - 1) % 10 + 1 ))
  t=$("$work/clickwait" "$(slot_x $k10)" "$(slot_y $k10)" file "$work/game/save" "save$k10.png" 5000) ||
    { echo "save_vs_onscripter: save $k10 did not finish (log: $(tail -c 400 "$work/game.log"))"; exit 1; }
  saves="$saves $t"
  sleep 0.4
done
xdotool mousemove 960 40 click 3 && sleep 1.2   # a right click back to the story

loads=""
opened=1
for k in $(seq "$runs"); do
  k10=$(( (k - 1) % 10 + 1 ))
  click 1550 920              # the toolbar's Load
  opened=$((opened + 1))
  waitlog 'ここからしばらくは僕はサポートから離れるよ' "$opened"
  sleep 0.5
  # A pixel of the restored background, under the left column of slots on the load screen.
  t=$("$work/clickwait" "$(slot_x $k10)" "$(slot_y $k10)" pixel 60 60 5000) ||
    { echo "save_vs_onscripter: load $k10 showed no restored frame (log: $(tail -c 400 "$work/game.log"))"; exit 1; }
  loads="$loads $t"
  sleep 1.2
done
kill -KILL "$gpid" 2>/dev/null; wait "$gpid" 2>/dev/null || true; gpid=""

# ---------------------------------------------------------------------------------------------
# ONScripter: a click, then savegame 1, again and again
# ---------------------------------------------------------------------------------------------
mkdir -p "$work/ons"
cp "$(ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf | head -1)" "$work/ons/default.ttf"
printf '%s\n' ';$V2000G200S1920,1080' '*define' 'caption "save_vs_onscripter"' 'game' '*start' \
  'bg #204080,1' '*loop' 'click' 'savegame 1' 'goto *loop' |
  iconv -f UTF-8 -t CP932 > "$work/ons/0.txt"
( cd "$work/ons" && exec /usr/games/onscripter --fullscreen >"$work/ons.log" 2>&1 ) &
gpid=$!
sleep 3
ons=""
for _ in $(seq "$runs"); do
  t=$("$work/clickwait" 960 540 file "$work/ons" save1.dat 5000) ||
    { echo "save_vs_onscripter: onscripter wrote no save1.dat (log: $(tail -c 300 "$work/ons.log"))"; exit 1; }
  ons="$ons $t"
  sleep 0.4
done
kill -KILL "$gpid" 2>/dev/null; wait "$gpid" 2>/dev/null || true; gpid=""

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "lanternfall save, click to COMMIT and the thumbnail in place (ms):$saves"
echo "lanternfall load, click to the restored frame (ms):$loads"
echo "onscripter save, click to save1.dat written (ms):$ons"
ls_=$(echo "$saves" | median)
ll_=$(echo "$loads" | median)
os_=$(echo "$ons" | median)
echo "median: lanternfall save $ls_ ms, lanternfall load $ll_ ms, onscripter save $os_ ms"
awk -v a="$ls_" -v b="$os_" 'BEGIN { if (b > 0) printf "ratio lanternfall save / onscripter save: %.2f\n", a / b }'
awk -v a="$ll_" -v b="$os_" 'BEGIN { if (b > 0) printf "ratio lanternfall load / onscripter save: %.2f\n", a / b }'
