#!/usr/bin/env bash
# Start-up time: from process start to the first presented title frame, median of several runs,
# beside ONScripter's time from process start to its first menu frame, on the same machine in the
# same run. Both run under one private Xvfb; a small X11 probe polls one screen pixel every
# millisecond and reports when it turns from the black root to the drawn picture.
#
#   bash bench/startup.sh [BUILD_DIR] [RUNS]      (default: build, 5 runs)
#
# lanternfall asks the window question before it opens its window; the time the question waits
# for its answer is the player's, not the program's, so lanternfall's figure is
# (process start -> question shown) + (answer sent -> first title frame).
# Needs: Xvfb, xdotool, xwininfo, cc with libX11; installs onscripter and fonts-ipafont-gothic with
# apt-get when they are missing.
set -eu
build=${1:-build}
runs=${2:-5}
game_dir=$(realpath -m "$build/game")
[ -x "$game_dir/lanternfall" ] || { echo "startup: no $game_dir/lanternfall (build first)"; exit 2; }
export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/onscripter.sh"
onscripter_ready startup

work=$(mktemp -d /tmp/lanternfall-startup.XXXXXX)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The pixel probe: waits until the pixel at (x, y) of the root window is not black, then prints
# the wall-clock time in nanoseconds. Exit 1 after the timeout (ms).
cat > "$work/pixwait.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
static long long nowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
int main(int argc, char** argv) {
  if (argc < 4) return 2;
  int x = atoi(argv[1]), y = atoi(argv[2]);
  long long deadline = nowNs() + atoll(argv[3]) * 1000000LL;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  Window root = DefaultRootWindow(d);
  while (nowNs() < deadline) {
    XImage* img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (img) {
      unsigned long p = XGetPixel(img, 0, 0);
      XDestroyImage(img);
      if (((p >> 16) & 0xff) > 16 || ((p >> 8) & 0xff) > 16 || (p & 0xff) > 16) {
        printf("%lld\n", nowNs());
        return 0;
      }
    }
    usleep(1000);
  }
  return 1;
}
EOF
cc -O2 -o "$work/pixwait" "$work/pixwait.c" -lX11 || { echo "startup: cannot build the X11 probe (libx11-dev)"; exit 2; }

d=91
while [ -e /tmp/.X$d-lock ] || [ -e /tmp/.X11-unix/X$d ]; do d=$((d + 1)); done
export DISPLAY=:$d
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

ms() { echo $(( ($1) / 1000000 )); }
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print int((a[NR/2]+a[NR/2+1])/2)}'; }

# Waits until the screen is black again where the probes look (the previous program's windows gone).
settle() { for _ in $(seq 50); do "$work/pixwait" "$1" "$2" 1 >/dev/null || return 0; sleep 0.05; done; }

# SIGKILL: SDL turns SIGTERM into a quit request, which the window question does not take.
stopgame() {
  if [ -n "$gpid" ]; then kill -KILL "$gpid" 2>/dev/null; wait "$gpid" 2>/dev/null || true; gpid=""; fi
}

# One lanternfall run: prints the start-up time in ms, or "fail".
lanternfall_run() {
  local copy="$work/game" t0 t1 t2 t3 wid=""
  rm -rf "$copy"; cp -a "$game_dir" "$copy"
  settle 1498 527
  t0=$(date +%s%N)
  ( cd "$copy" && exec ./lanternfall >"$work/game.log" 2>&1 ) &
  gpid=$!
  for _ in $(seq 2000); do
    wid=$(xwininfo -root -tree 2>/dev/null | grep -F 'ウィンドウサイズ確認' | head -1 | awk '{print $1}')
    [ -n "$wid" ] && break
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.002
  done
  t1=$(date +%s%N)
  if [ -z "$wid" ]; then
    echo "startup: no window question (log: $(tail -c 300 "$work/game.log"))" >&2
    stopgame; echo fail; return
  fi
  sleep 0.3   # the box maps before it takes the focus
  xdotool windowfocus "$wid" 2>/dev/null || true
  t2=$(date +%s%N)
  xdotool key Return   # Yes: full screen 1920 x 1080
  if ! t3=$("$work/pixwait" 1498 527 20000); then
    echo "startup: no title frame (log: $(tail -c 300 "$work/game.log"))" >&2
    stopgame; echo fail; return
  fi
  stopgame
  echo "$(ms "t1 - t0") $(ms "t3 - t2")" >> "$work/phases"
  echo $(ms "(t1 - t0) + (t3 - t2)")
}

# One ONScripter run: a Shift-JIS 0.txt whose first screen is a coloured menu; prints ms.
onscripter_run() {
  local t0 t3
  settle 10 10
  t0=$(date +%s%N)
  ( cd "$work/ons" && exec /usr/games/onscripter >"$work/ons.log" 2>&1 ) &
  gpid=$!
  if ! t3=$("$work/pixwait" 10 10 20000); then stopgame; echo fail; return; fi
  stopgame
  echo $(ms "t3 - t0")
}

mkdir -p "$work/ons"
cp "$(ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf | head -1)" "$work/ons/default.ttf"
printf '%s\n' '*define' 'caption "startup"' 'game' '*start' 'bg #204080,1' \
  'select "はじめる",*go,"つづきから",*go,"おわる",*go' '*go' 'end' |
  iconv -f UTF-8 -t CP932 > "$work/ons/0.txt"

# One warm-up run of each (file cache, shader cache), then alternate the two programs.
lanternfall_run >/dev/null
onscripter_run >/dev/null
rm -f "$work/phases"
lf="" on=""
for _ in $(seq "$runs"); do
  lf="$lf $(lanternfall_run)"
  on="$on $(onscripter_run)"
done
echo "lanternfall runs (ms):$lf"
echo "onscripter runs (ms):$on"
case "$lf $on" in *fail*) echo "startup: a run failed (see the logs above)"; exit 1 ;; esac
lfm=$(echo "$lf" | median)
echo "lanternfall phases: process start -> question shown median $(awk '{print $1}' "$work/phases" | median) ms," \
  "answer -> first title frame median $(awk '{print $2}' "$work/phases" | median) ms"
onm=$(echo "$on" | median)
echo "lanternfall start-up to the first title frame (1920 x 1080 full screen): median $lfm ms"
echo "onscripter start-up to the first menu frame (640 x 480 window): median $onm ms"
awk -v a="$lfm" -v b="$onm" 'BEGIN { if (b > 0) printf "ratio lanternfall / onscripter: %.2f\n", a / b }'
