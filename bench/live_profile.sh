#!/usr/bin/env bash
# The real program under a private Xvfb at 1920 x 1080 (full-screen answer), one figure at a time,
# with an optional perf profile of the measured part; the text frame beside ONScripter.
#
#   bash bench/live_profile.sh [BUILD_DIR] typing|clicks|startup
#   environment: RUNS (runs of each figure, default 3), SECS (seconds of typing, default 8),
#                PERF_OUT (a folder: perf record -g of the game over the measured part of each
#                run, PERF_OUT/MODE-N.data; PERF_FLAGS replaces -g, e.g. "--call-graph dwarf"),
#                BENCH_DISPLAY (an X display number to take)
#
# Figures (CPU is the whole process, every live thread, from /proc; medians of RUNS):
# - typing: CPU per presented frame and presents a second while the first messages of a route
#   type (a background, the window, two lines; a click a second), and the pixels a present
#   covers; ONScripter on the same two lines at 16 ms a character.
# - clicks: the demo's usa route from the route question: the CPU of its first ten clicks (0.6 s
#   apart: messages, the choice, the next script), idle frames between them included.
# - startup: process start to the question on the screen, and the answer (Yes, full screen; No,
#   the 1280 x 720 window) to the first title frame on the screen.
#
# Needs what bench/versus_onscripter.sh needs (Xvfb, xdotool, xwininfo, cc with libX11); perf
# (linux-perf) for PERF_OUT. Run it inside unshare -n.
set -eu
build=${1:-build}
mode=${2:-typing}
runs=${RUNS:-3}
secs=${SECS:-8}
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(realpath -m "$build/game")
tool=$(realpath -m "$build/lanternfall-tool")
[ -x "$game_dir/lanternfall" ] || { echo "live: no $game_dir/lanternfall (build first)"; exit 2; }
export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

. "$here/lib/onscripter.sh"
onscripter_ready live

work=$(mktemp -d /tmp/lanternfall-live.XXXXXX)
xpid="" gpid="" ppid_=""
cleanup() {
  if [ -n "$ppid_" ]; then kill -INT "$ppid_" 2>/dev/null || true; wait "$ppid_" 2>/dev/null || true; fi
  if [ -n "$gpid" ]; then kill -KILL "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  if [ -n "${LIVE_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/count_presents.so" "$here/lib/count_presents.c" -ldl
cc -O2 -o "$work/pixwait" "$here/lib/pixwait.c" -lX11

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "?"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
# CPU time of a process's live threads in ns (the scheduler's own account, finer than the ticks
# of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
now_ns() { date +%s%N; }
click() { timeout 5 xdotool mousemove "$1" "$2"; timeout 5 xdotool mousedown 1; sleep 0.1; timeout 5 xdotool mouseup 1; }
# (a program that has ended already is only waited for)
stop() { if [ -n "$gpid" ]; then kill -KILL "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; gpid=""; fi; }
settle() { for _ in $(seq 50); do "$work/pixwait" "$1" "$2" 1 >/dev/null || return 0; sleep 0.05; done; }

# perf over the game process from now until perf_end; file PERF_OUT/$1.data.
perf_begin() {
  [ -n "${PERF_OUT:-}" ] || return 0
  mkdir -p "$PERF_OUT"
  perf record -q ${PERF_FLAGS:--g} -F 2000 -p "$gpid" -o "$PERF_OUT/$1.data" >/dev/null 2>&1 &
  ppid_=$!
  sleep 0.2
}
perf_end() {
  [ -n "$ppid_" ] || return 0
  kill -INT "$ppid_" 2>/dev/null || true
  wait "$ppid_" 2>/dev/null || true
  ppid_=""
}

# Starts lanternfall in folder $1 answering $2 (yes / no); sets gpid, t_start, t_question and
# t_answer. 1 when no question shows.
lanternfall_start() {
  local dir=$1 answer=$2 wid="" geo bx by bw bh
  rm -f "$work/presents"
  t_start=$(now_ns)
  ( cd "$dir" && exec env PRESENTS_FILE="$work/presents" LD_PRELOAD="$work/count_presents.so" \
      ./lanternfall >"$work/game.log" 2>&1 ) &
  gpid=$!
  for _ in $(seq 3000); do
    wid=$(timeout 5 xwininfo -root -tree 2>/dev/null | grep -F 'ウィンドウサイズ確認' | head -1 | awk '{print $1}')
    [ -n "$wid" ] && break
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.002
  done
  t_question=$(now_ns)
  [ -n "$wid" ] || { echo "live: no window question" >&2; stop; return 1; }
  sleep 0.3
  timeout 5 xdotool windowfocus "$wid" 2>/dev/null || true
  if [ "$answer" = yes ]; then
    t_answer=$(now_ns)
    timeout 5 xdotool key Return
  else
    geo=$(timeout 5 xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
    read -r bx by bw bh <<<"$geo"
    t_answer=$(now_ns)
    click $((bx + bw / 2)) $((by + bh - 30))
  fi
}

# Starts lanternfall full screen in folder $1 and enters the usa route (START, then the route
# question's first answer); 1 when the title does not show.
enter_route() {
  settle 1498 527
  lanternfall_start "$1" yes || return 1
  "$work/pixwait" 1498 527 20000 >/dev/null || { stop; return 1; }
  sleep 1.5; click 1497 527; sleep 1.5; click 480 380; sleep 3
}

# A copy of the game folder whose usa route is the UTF-8 script on stdin.
lanternfall_folder() {
  rm -rf "$1"; cp -a "$game_dir" "$1"; rm -f "$1/errors.txt"
  cat > "$1/bench_route.txt"
  "$tool" scramble --vector "$1/vector" "$1/bench_route.txt" "$1/script/usa.rvk5" >/dev/null
}

xvfb_start live "$work"
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; mode $mode"

line1="夜の街に、灯籠の明かりがひとつ落ちた。"
line2="誰かが止めなければならない。"

case "$mode" in
typing)
  {
    echo "@@back,./back/street_night.jpg"
    for _ in $(seq 60); do echo "@@name,mess"; echo "@@message,$line1\$$line2\$emp"; done
  } | lanternfall_folder "$work/lf-route"
  mkdir -p "$work/ons"
  cp "$(ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf | head -1)" "$work/ons/default.ttf"
  cp "$game_dir/back/street_night.jpg" "$work/ons/"
  printf '%s\n' ';$V2000G200S1920,1080' '*define' 'caption "live"' 'game' '*start' \
    'setwindow 200,860,26,3,44,44,4,16,16,0,0,#202040,0,770,1919,1079' \
    'bg "street_night.jpg",1' '*loop' "$line1" "$line2\\" 'goto *loop' | iconv -f UTF-8 -t CP932 > "$work/ons/0.txt"
  # One window of typing on the running program: "cpu_ms_per_present presents_per_s px_per_present".
  measure() {
    local c0 p0 c1 p1 o0 o1 t0 t1
    read -r c0 p0 < "$work/presents"; o0=$(cpu_ns "$gpid"); t0=$(now_ns)
    for _ in $(seq "$secs"); do click "$1" "$2"; sleep 0.9; done
    read -r c1 p1 < "$work/presents"; o1=$(cpu_ns "$gpid"); t1=$(now_ns)
    awk -v c=$((c1 - c0)) -v p=$((p1 - p0)) -v t=$((o1 - o0)) -v w=$((t1 - t0)) 'BEGIN {
      w /= 1e9; cpu = t / 1e6
      if (c > 0) printf "%.3f %.1f %.0f\n", cpu / c, c / w, p / c; else print "? 0 0" }'
  }
  lf="" ons="" lf_fps="" ons_fps="" lf_px="" ons_px=""
  for r in $(seq "$runs"); do
    enter_route "$work/lf-route" || continue
    perf_begin "typing-lanternfall-$r"
    read -r a b c <<<"$(measure 960 600)"
    perf_end; stop
    lf="$lf $a"; lf_fps="$lf_fps $b"; lf_px="$lf_px $c"
    settle 960 950
    onscripter_counted "$work/ons" "$work"
    [ -n "$gpid" ] || continue
    perf_begin "typing-onscripter-$r"
    read -r a b c <<<"$(measure 960 500)"
    perf_end; stop
    ons="$ons $a"; ons_fps="$ons_fps $b"; ons_px="$ons_px $c"
  done
  m_lf=$(echo "$lf" | median); m_ons=$(echo "$ons" | median)
  echo "text frame, CPU ms per presented frame: lanternfall $m_lf (runs$lf), ONScripter $m_ons (runs$ons), ratio $(awk -v a="$m_lf" -v b="$m_ons" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "?"}')"
  echo "  presents a second: lanternfall $(echo "$lf_fps" | median), ONScripter $(echo "$ons_fps" | median)"
  echo "  pixels a present: lanternfall $(echo "$lf_px" | median), ONScripter $(echo "$ons_px" | median)"
  ;;
clicks)
  cp -a "$game_dir" "$work/lf-game"; rm -f "$work/lf-game/errors.txt"
  per=""
  for r in $(seq "$runs"); do
    enter_route "$work/lf-game" || continue
    perf_begin "clicks-$r"
    o0=$(cpu_ns "$gpid")
    for _ in $(seq 10); do click 960 250; sleep 0.5; done
    sleep 0.5
    o1=$(cpu_ns "$gpid")
    perf_end; stop
    per="$per $(( (o1 - o0) / 1000000 ))"
  done
  m=$(echo "$per" | median)
  echo "first ten clicks of the usa route: CPU $m ms (runs$per), $(awk -v m="$m" 'BEGIN {printf "%.1f", m / 10}') ms a click"
  ;;
startup)
  cp -a "$game_dir" "$work/lf-game"; rm -f "$work/lf-game/errors.txt"
  q="" full="" win=""
  for r in $(seq "$runs"); do
    for answer in yes no; do
      px=1498 py=527
      [ "$answer" = no ] && { px=$((320 + 1498 * 1280 / 1920)); py=$((180 + 527 * 720 / 1080)); }
      settle "$px" "$py"
      lanternfall_start "$work/lf-game" "$answer" || continue
      t3=$("$work/pixwait" "$px" "$py" 20000) || { stop; continue; }
      stop
      q="$q $(( (t_question - t_start) / 1000000 ))"
      if [ "$answer" = yes ]; then full="$full $(( (t3 - t_answer) / 1000000 ))"; else win="$win $(( (t3 - t_answer) / 1000000 ))"; fi
    done
  done
  echo "process start to the question on the screen: $(echo "$q" | median) ms (runs$q)"
  echo "answer to the first title frame, full screen: $(echo "$full" | median) ms (runs$full)"
  echo "answer to the first title frame, window: $(echo "$win" | median) ms (runs$win)"
  ;;
*)
  echo "live: unknown mode $mode (typing, clicks, startup)"; exit 2 ;;
esac
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
