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
#   onscripter save: a script that waits for a click and then runs savegame 1, from the release
#     (where its click command returns) to save1.dat closed after writing (IN_CLOSE_WRITE).
# The lanternfall figures contain the wait for the next frame that reads the press, as a player's
# click does: the screens sleep the frame delay of the text speed before each present (15 ms at
# the demo's speed 3, 5 ms at speed 1), so the script runs both speeds.
#
# Needs: Xvfb, xdotool, xwininfo, sqlite3, cc with libX11 and libXtst's library; installs
# onscripter and fonts-ipafont-gothic with apt-get when they are missing.
set -eu
build=${1:-build}
runs=${2:-9}
game_dir=$(realpath -m "$build/game")
[ -x "$game_dir/lanternfall" ] || { echo "save_vs_onscripter: no $game_dir/lanternfall (build first)"; exit 2; }
export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/onscripter.sh"
onscripter_ready save_vs_onscripter
command -v sqlite3 >/dev/null || { echo "save_vs_onscripter: needs sqlite3 (apt-get install sqlite3)"; exit 2; }

work=$(mktemp -d /tmp/lanternfall-save-vs-ons.XXXXXX)
xpid="" gpid=""
cleanup() {  # every step runs, whatever the one before returned
  if [ -n "$gpid" ]; then kill -KILL "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  if [ -n "${LANTERNFALL_KEEP_BENCH:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# clickwait X Y file DIR NAME TIMEOUT_MS FROM   a click at (X, Y) (press, 100 ms, release) and
#                                                wait for NAME written in DIR
# clickwait X Y pixel PX PY TIMEOUT_MS FROM      the same, waiting until pixel (PX, PY) shows
#                                                another picture (neither before's nor black)
# FROM is press or release: the event the program acts on (the game saves and loads on the
# press, ONScripter's click command returns on the release). Prints the milliseconds from that
# event to the result; exit 1 on timeout.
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
  if (argc < 8) return 2;
  int fromRelease = strcmp(argv[7], "release") == 0;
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
  double t1 = 0, tr = t0;
  while (!done && nowMs() - t0 < timeout) {
    if (!released && nowMs() - t0 > 100) {
      XTestFakeButtonEvent(d, 1, False, 0);
      XFlush(d);
      tr = nowMs();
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
  if (!done || (fromRelease && !released)) return 1;
  printf("%.2f\n", t1 - (fromRelease ? tr : t0));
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
waitlog() {  # waitlog TEXT COUNT [TRIES]: the game printed TEXT at least COUNT times; with TRIES
             # (of 50 ms) it returns 1 when it did not, without it the script ends
  for _ in $(seq "${3:-400}"); do
    [ "$(grep -a -c -F "$1" "$work/game.log" 2>/dev/null || true)" -ge "$2" ] && return 0
    sleep 0.05
  done
  [ -n "${3:-}" ] && return 1
  echo "save_vs_onscripter: the game did not get to \"$1\" (log: $(tail -c 400 "$work/game.log"))" >&2
  exit 1
}

echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# ---------------------------------------------------------------------------------------------
# lanternfall: the usa route's first messages, then saves and loads of slots 1.. of page 1
# ---------------------------------------------------------------------------------------------
slot_x() { [ "$1" -le 5 ] && echo 504 || echo 1416; }
slot_y() { echo $((130 + 162 * (($1 - 1) % 5) + 67)); }

# lanternfall_run SPEED: the figures at that text speed (its frame delay paces the screens) in
# $saves and $loads.
lanternfall_run() {
  rm -rf "$work/game"
  cp -a "$game_dir" "$work/game"
  sqlite3 "$work/game/Description" "UPDATE t_parameter SET speed = $1"
  ( cd "$work/game" && exec ./lanternfall >"$work/game.log" 2>&1 ) &
  gpid=$!
  local wid=""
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

  click 1550 864                # the toolbar's Save
  waitlog 'セーブファイルへのアクセスはは成功だね' 1
  sleep 0.5
  saves=""
  local k k10 t opened=1
  for k in $(seq "$runs"); do
    k10=$(( (k - 1) % 10 + 1 ))
    t=$("$work/clickwait" "$(slot_x $k10)" "$(slot_y $k10)" file "$work/game/save" "save$k10.png" 5000 press) ||
      { echo "save_vs_onscripter: save $k10 did not finish (log: $(tail -c 400 "$work/game.log"))"; exit 1; }
    saves="$saves $t"
    sleep 0.4
  done
  xdotool mousemove 960 40 mousedown 3 && sleep 0.3 && xdotool mouseup 3 && sleep 1.2  # back

  loads=""
  for k in $(seq "$runs"); do
    k10=$(( (k - 1) % 10 + 1 ))
    opened=$((opened + 1))
    for _ in 1 2 3; do           # the toolbar's Load (again when a busy X server lost the click)
      click 1550 920
      waitlog 'セーブファイルへのアクセスはは成功だね' "$opened" 60 && break
    done
    waitlog 'セーブファイルへのアクセスはは成功だね' "$opened"
    sleep 0.5
    # A pixel of the restored background that stands out from the load screen and from black:
    # the moon of the route's first scene, over the empty picture of slot 6 on the load screen.
    t=$("$work/clickwait" "$(slot_x $k10)" "$(slot_y $k10)" pixel 1340 140 5000 press) ||
      { echo "save_vs_onscripter: load $k10 showed no restored frame (log: $(tail -c 400 "$work/game.log"))"; exit 1; }
    loads="$loads $t"
    sleep 1.2
  done
  kill -KILL "$gpid" 2>/dev/null; wait "$gpid" 2>/dev/null || true; gpid=""
}

lanternfall_run 3   # the demo's setting: 15 ms frames
saves3=$saves loads3=$loads
lanternfall_run 1   # 5 ms frames
saves1=$saves loads1=$loads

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
for _ in $(seq 400); do
  xwininfo -root -tree 2>/dev/null | grep -q -F '"save_vs_onscripter"' && break
  sleep 0.05
done
sleep 1
"$work/clickwait" 960 540 file "$work/ons" save1.dat 5000 release >/dev/null || true  # warm-up
sleep 0.4
ons=""
for _ in $(seq "$runs"); do
  t=$("$work/clickwait" 960 540 file "$work/ons" save1.dat 5000 release) ||
    { echo "save_vs_onscripter: onscripter wrote no save1.dat (log: $(tail -c 300 "$work/ons.log"))"; exit 1; }
  ons="$ons $t"
  sleep 0.4
done
kill -KILL "$gpid" 2>/dev/null; wait "$gpid" 2>/dev/null || true; gpid=""

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "lanternfall save, click to COMMIT and the thumbnail in place, speed 3 (15 ms frames) (ms):$saves3"
echo "lanternfall save, the same at speed 1 (5 ms frames) (ms):$saves1"
echo "lanternfall load, click to the restored frame, speed 3 (ms):$loads3"
echo "lanternfall load, the same at speed 1 (ms):$loads1"
echo "onscripter save, click (its release) to save1.dat written (ms):$ons"
s3=$(echo "$saves3" | median); s1=$(echo "$saves1" | median)
l3=$(echo "$loads3" | median); l1=$(echo "$loads1" | median)
os_=$(echo "$ons" | median)
echo "median: lanternfall save $s3 ms (speed 1: $s1 ms), lanternfall load $l3 ms (speed 1: $l1 ms)," \
  "onscripter save $os_ ms"
awk -v a="$s3" -v b="$os_" 'BEGIN { if (b > 0) printf "ratio lanternfall save / onscripter save: %.2f\n", a / b }'
awk -v a="$s1" -v b="$os_" 'BEGIN { if (b > 0) printf "ratio at speed 1: %.2f\n", a / b }'
awk -v a="$l3" -v b="$os_" 'BEGIN { if (b > 0) printf "ratio lanternfall load / onscripter save: %.2f\n", a / b }'
