#!/usr/bin/env bash
# lanternfall beside ONScripter on the same machine in one run, both under a private Xvfb at
# 1920 x 1080 (no window manager): every figure of the performance table, with medians of
# several runs and the ratios.
#
#   bash bench/versus_onscripter.sh [BUILD_DIR]
#   environment: RUNS (start-up runs, default 5), WINDOWS (measured windows per program, default 3),
#                SECS (seconds per window, default 8), ROUTE_LAPS (default 2), BENCH_DISPLAY (an X
#                display number to take instead of a free one)
#
# lanternfall runs on the backend it chooses (the software one on a machine without a GPU) and,
# for the same figures, on the OpenGL backend (SDL_RENDER_DRIVER=opengl, Mesa's llvmpipe here),
# also with llvmpipe rasterising on the calling thread (LP_NUM_THREADS=0). ONScripter (Debian's
# package) runs a Shift-JIS 0.txt made here, at 1920 x 1080 in a window of that size.
#
# Figures:
# - Text frame: the process CPU time per presented frame while text types with a click every
#   second, after a warm-up; the percentage of a core and the presented frames per second. A
#   small LD_PRELOAD shim counts presents: SDL_RenderPresent and SDL_UpdateWindowSurface(Rects)
#   for lanternfall (SDL 2), SDL_UpdateRect(s) and SDL_Flip for ONScripter (SDL 1.2), with the
#   pixels they cover. Two scenes: the first messages of a route (a background, the window, two
#   lines), and the full stage (a background, five 800 x 1000 characters, the window, three lines).
#   lanternfall plays them as its usa route (the route script replaced in a private copy of the
#   game folder); ONScripter shows the same pictures with the same text at 16 ms a character.
# - Start-up: from process start to the first title frame, the question's waiting time left
#   out: (process start -> question on the screen) + (answer -> first title frame), found by an
#   X11 probe that polls one screen pixel; the window answer (No: 1280 x 720) and the full-screen
#   answer (Yes). ONScripter: process start -> first frame of its menu.
# - Peak RSS (VmHWM) and threads at the title two seconds after its first frame, and the idle CPU
#   at the title over the next SECS seconds (nothing moves).
# - RSS across a whole route: lanternfall plays the usa route into the stage showcase (every
#   effect, CGs, music) to its end and back to the title, ROUTE_LAPS times, clicking every 0.4 s;
#   the peak of each lap and the RSS sampled every half second.
#
# - The full-stage text frame and the everything-moves frame (quake, five characters fading, the
#   clock wipe, a CG cross-fade; and the same without the CG layer) at 1920 x 1080 on both
#   backends, headless: bench/moving_stage_bench.cpp (BUILD_DIR/bench/lanternfall_bench), the
#   process CPU time per frame, median of three repetitions.
#
# Needs: Xvfb, xdotool, xwininfo, cc with libX11 (libx11-dev); installs onscripter and
# fonts-ipafont-gothic with apt-get when they are missing. Run it in a network namespace of its
# own (unshare -n) beside other programs: the game's single-instance guard is machine-wide.
set -eu
build=${1:-build}
runs=${RUNS:-5}
windows=${WINDOWS:-3}
secs=${SECS:-8}
laps=${ROUTE_LAPS:-2}
game_dir=$(realpath -m "$build/game")
tool=$(realpath -m "$build/lanternfall-tool")
[ -x "$game_dir/lanternfall" ] || { echo "versus: no $game_dir/lanternfall (build first)"; exit 2; }
[ -x "$tool" ] || { echo "versus: no $tool (build first)"; exit 2; }
export LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/onscripter.sh"
onscripter_ready versus

work=$(mktemp -d /tmp/lanternfall-versus.XXXXXX)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "?"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "?" || b == "?" || b == 0) print "?"; else printf "%.2f", a / b }'; }
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
now_ns() { date +%s%N; }

# ---------------------------------------------------------------------------------------------
# Helpers: the present counter and the pixel probe (bench/lib, shared with live_profile.sh)
# ---------------------------------------------------------------------------------------------

here=$(dirname "$0")
cc -O2 -shared -fPIC -o "$work/count_presents.so" "$here/lib/count_presents.c" -ldl ||
  { echo "versus: cannot build the present counter"; exit 2; }
# pixwait X Y TIMEOUT_MS: waits until the pixel at (x, y) of the root window is not black;
# prints the time (ns).
cc -O2 -o "$work/pixwait" "$here/lib/pixwait.c" -lX11 || { echo "versus: cannot build the X11 probe (libx11-dev)"; exit 2; }

# ---------------------------------------------------------------------------------------------
# The scenes: lanternfall's usa route replaced in private copies, ONScripter's game folders
# ---------------------------------------------------------------------------------------------

# Copies the game folder to $1 with ./script/usa.rvk5 made from the UTF-8 script text on stdin.
lanternfall_folder() {
  rm -rf "$1"; cp -a "$game_dir" "$1"; rm -f "$1/errors.txt"
  cat > "$1/bench_route.txt"
  "$tool" scramble --vector "$1/vector" "$1/bench_route.txt" "$1/script/usa.rvk5" >/dev/null
}
line1="夜の街に、灯籠の明かりがひとつ落ちた。"
line2="誰かが止めなければならない。"
full="あいうえおかきくけこさしすせそたちつてとなにぬねのは"
{
  echo "@@back,./back/street_night.jpg"
  for _ in $(seq 60); do echo "@@name,mess"; echo "@@message,$line1\$$line2\$emp"; done
} | lanternfall_folder "$work/lf-route"
{
  echo "@@back,./back/room.jpg"
  x=0; n=3
  for c in akane_normal shion_normal rei_normal kurou_normal akane_smile; do
    echo "@@chara,$x,80,$n,$n,./07/$c.png"; x=$((x + 280)); n=$((n + 1))
  done
  for _ in $(seq 60); do echo "@@name,茜"; echo "@@message,$full\$$full\$$full"; done
} | lanternfall_folder "$work/lf-stage"
cp -a "$game_dir" "$work/lf-title"

# ONScripter folders: the same pictures and text; a page of text waits for a click ("\").
ons_folder() {
  local dir=$1; shift
  mkdir -p "$dir"
  cp "$(ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf | head -1)" "$dir/default.ttf"
  printf '%s\n' "$@" | iconv -f UTF-8 -t CP932 > "$dir/0.txt"
}
cp "$game_dir/back/street_night.jpg" "$game_dir/back/room.jpg" "$work/"
window='setwindow 200,860,26,3,44,44,4,16,16,0,0,#202040,0,770,1919,1079'
ons_folder "$work/ons-route" ';$V2000G200S1920,1080' '*define' 'caption "versus"' 'game' '*start' \
  "$window" 'bg "street_night.jpg",1' '*loop' "$line1" "$line2\\" 'goto *loop'
cp "$work/street_night.jpg" "$work/ons-route/"
sprites=()
x=0; n=1
for c in akane_normal shion_normal rei_normal kurou_normal akane_smile; do
  cp "$game_dir/07/$c.png" "$work/"; sprites+=("lsp $n,\"$c.png\",$x,80"); x=$((x + 280)); n=$((n + 1))
done
ons_folder "$work/ons-stage" ';$V2000G200S1920,1080' '*define' 'caption "versus"' 'game' '*start' \
  "$window" 'bg "room.jpg",1' "${sprites[@]}" 'print 1' '*loop' "$full" "$full" "$full\\" 'goto *loop'
for c in room.jpg akane_normal.png shion_normal.png rei_normal.png kurou_normal.png akane_smile.png; do
  cp "$work/$c" "$work/ons-stage/"
done
ons_folder "$work/ons-menu" ';$V2000G200S1920,1080' '*define' 'caption "versus"' 'game' '*start' \
  'bg #204080,1' 'select "はじめる",*go,"つづきから",*go,"おわる",*go' '*go' 'end'
# The same menu at ONScripter's own 640 x 480.
ons_folder "$work/ons-menu-small" '*define' 'caption "versus"' 'game' '*start' \
  'bg #204080,1' 'select "はじめる",*go,"つづきから",*go,"おわる",*go' '*go' 'end'

# ---------------------------------------------------------------------------------------------
# The X server and the programs
# ---------------------------------------------------------------------------------------------

xvfb_start versus "$work"

# SIGKILL: SDL turns SIGTERM into a quit request, which the window question does not take.
# (a program that has ended already is only waited for)
stop() { if [ -n "$gpid" ]; then kill -KILL "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; gpid=""; fi; }
# Waits until the screen is black where the probe looks (the last program's windows gone).
settle() { for _ in $(seq 50); do "$work/pixwait" "$1" "$2" 1 >/dev/null || return 0; sleep 0.05; done; }
click() { timeout 5 xdotool mousemove "$1" "$2"; timeout 5 xdotool mousedown 1; sleep 0.1; timeout 5 xdotool mouseup 1; }

# Starts lanternfall in folder $1 answering $2 (yes / no) with the environment in the rest;
# sets gpid and the times t_start, t_question (box on the screen) and t_answer. 1 on failure.
lanternfall_start() {
  local dir=$1 answer=$2 wid="" geo; shift 2
  rm -f "$work/presents"
  t_start=$(now_ns)
  ( cd "$dir" && exec env PRESENTS_FILE="$work/presents" LD_PRELOAD="$work/count_presents.so" \
      "$@" ./lanternfall >"$work/game.log" 2>&1 ) &
  gpid=$!
  for _ in $(seq 3000); do
    wid=$(timeout 5 xwininfo -root -tree 2>/dev/null | grep -F 'ウィンドウサイズ確認' | head -1 | awk '{print $1}')
    [ -n "$wid" ] && break
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.002
  done
  t_question=$(now_ns)
  [ -n "$wid" ] || { echo "versus: no window question (log: $(tail -c 300 "$work/game.log"))" >&2; stop; return 1; }
  sleep 0.3   # the box maps before it takes the focus
  timeout 5 xdotool windowfocus "$wid" 2>/dev/null || true
  t_answer=$(now_ns)
  if [ "$answer" = yes ]; then
    timeout 5 xdotool key Return
  else
    # The box's keys answer only Yes and Cancel: No is its middle button.
    geo=$(timeout 5 xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
    read -r bx by bw bh <<<"$geo"
    t_answer=$(now_ns)
    click $((bx + bw / 2)) $((by + bh - 30))
  fi
}

# Starts ONScripter in folder $1; sets gpid and t_start.
onscripter_start() {
  rm -f "$work/presents"
  t_start=$(now_ns)
  ( cd "$1" && exec env PRESENTS_FILE="$work/presents" LD_PRELOAD="$work/count_presents.so" \
      /usr/games/onscripter >"$work/ons.log" 2>&1 ) &
  gpid=$!
}

# One measured window of $1 seconds on the running program: a click every second at ($2, $3).
# Prints "cpu_ms_per_present cpu_percent presents_per_second pixels_per_present".
measure_typing() {
  local s=$1 x=$2 y=$3 c0 p0 c1 p1 o0 o1 t0 t1
  read -r c0 p0 < "$work/presents"; o0=$(ticks "$gpid"); t0=$(now_ns)
  for _ in $(seq "$s"); do click "$x" "$y"; sleep 0.9; done
  read -r c1 p1 < "$work/presents"; o1=$(ticks "$gpid"); t1=$(now_ns)
  awk -v c=$((c1 - c0)) -v p=$((p1 - p0)) -v t=$((o1 - o0)) -v hz="$hz" -v w=$((t1 - t0)) 'BEGIN {
    w /= 1e9; cpu = t * 1000 / hz
    if (c > 0) printf "%.3f %.2f %.1f %.0f\n", cpu / c, cpu / w / 10, c / w, p / c; else print "? ? 0 0" }'
}

# The text frame of one program in one scene: windows of measurement, one fresh start each.
# $1 label, $2 scene (route / stage), $3 program (lanternfall / onscripter), rest: environment.
typing_figures() {
  local label=$1 scene=$2 program=$3 per="" pct="" fps="" area="" out; shift 3
  for _ in $(seq "$windows"); do
    if [ "$program" = lanternfall ]; then
      settle 1498 527
      lanternfall_start "$work/lf-$scene" yes "$@" || continue
      "$work/pixwait" 1498 527 20000 >/dev/null || { stop; continue; }
      sleep 1.5; click 1497 527    # START
      sleep 1.5; click 480 380     # the route question's first answer: the usa route
      sleep 3
      out=$(measure_typing "$secs" 960 600)
    else
      settle 960 950
      onscripter_counted "$work/ons-$scene" "$work"
      [ -n "$gpid" ] || continue
      out=$(measure_typing "$secs" 960 500)
    fi
    stop
    read -r a b c d <<<"$out"
    per="$per $a"; pct="$pct $b"; fps="$fps $c"; area="$area $d"
  done
  eval "${label}_frame=\$(echo \"\$per\" | median) ${label}_pct=\$(echo \"\$pct\" | median)"
  eval "${label}_fps=\$(echo \"\$fps\" | median) ${label}_area=\$(echo \"\$area\" | median)"
  eval "${label}_runs=\"\$per\""
}

echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# ---------------------------------------------------------------------------------------------
# Headless frames on both backends
# ---------------------------------------------------------------------------------------------

bench_bin=$(realpath -m "$build/bench/lanternfall_bench")
frame_figures() {
  [ -x "$bench_bin" ] || return 0
  (cd "$work" && SDL_VIDEODRIVER=offscreen "$bench_bin" --benchmark_filter='FullStageTextFrame|Moves' \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      --benchmark_out="$work/frames.json" --benchmark_out_format=json >"$work/frames.log" 2>&1) || true
}
# "cpu_ms" of the median aggregate of the benchmark named $1.
frame_cpu() {
  awk -v want="$1/process_time/real_time" '
    /"run_name":/ { name = $0; sub(/.*"run_name": "/, "", name); sub(/".*/, "", name) }
    /"aggregate_name":/ { agg = $0; sub(/.*"aggregate_name": "/, "", agg); sub(/".*/, "", agg) }
    /"cpu_time":/ { c = $2; sub(/,/, "", c); if (name == want && agg == "median") printf "%.2f\n", c }
  ' "$work/frames.json" 2>/dev/null | head -1
}
frame_figures

# ---------------------------------------------------------------------------------------------
# Start-up, peak RSS and threads at the title, idle CPU at the title
# ---------------------------------------------------------------------------------------------

# One start of lanternfall answering $1 with the environment in the rest: appends the start-up
# time (ms) to $work/start-$tag, and at the title the peak RSS (MiB), threads and idle CPU (%).
lanternfall_title_run() {
  local tag=$1 answer=$2 t3 probe_x=1498 probe_y=527 c0 c1 w0 w1; shift 2
  [ "$answer" = no ] && { probe_x=$((320 + 1498 * 1280 / 1920)); probe_y=$((180 + 527 * 720 / 1080)); }
  settle "$probe_x" "$probe_y"
  lanternfall_start "$work/lf-title" "$answer" "$@" || { echo fail >> "$work/start-$tag"; return; }
  if ! t3=$("$work/pixwait" "$probe_x" "$probe_y" 20000); then
    echo "versus: no title frame (log: $(tail -c 300 "$work/game.log"))" >&2
    stop; echo fail >> "$work/start-$tag"; return
  fi
  echo $(( (t_question - t_start + t3 - t_answer) / 1000000 )) >> "$work/start-$tag"
  sleep 2
  echo "$(( $(status "$gpid" VmHWM) / 1024 )) $(status "$gpid" Threads)" >> "$work/rss-$tag"
  c0=$(ticks "$gpid"); w0=$(now_ns); sleep "$secs"; c1=$(ticks "$gpid"); w1=$(now_ns)
  awk -v t=$((c1 - c0)) -v hz="$hz" -v w=$((w1 - w0)) 'BEGIN { printf "%.2f\n", t * 1000 / hz / (w / 1e9) / 10 }' >> "$work/idle-$tag"
  stop
}

# One start of ONScripter's menu in folder $2 (tag $1): start-up (ms), peak RSS, threads, idle.
onscripter_title_run() {
  local tag=$1 t3="" c0 c1 w0 w1
  for _ in 1 2 3; do  # started again when it died at its start (see typing_figures)
    settle 10 10
    onscripter_start "$2"
    t3=$("$work/pixwait" 10 10 20000) && kill -0 "$gpid" 2>/dev/null && break
    t3=""
    stop
  done
  if [ -z "$t3" ]; then echo fail >> "$work/start-$tag"; return; fi
  echo $(( (t3 - t_start) / 1000000 )) >> "$work/start-$tag"
  sleep 2
  echo "$(( $(status "$gpid" VmHWM) / 1024 )) $(status "$gpid" Threads)" >> "$work/rss-$tag"
  c0=$(ticks "$gpid"); w0=$(now_ns); sleep "$secs"; c1=$(ticks "$gpid"); w1=$(now_ns)
  awk -v t=$((c1 - c0)) -v hz="$hz" -v w=$((w1 - w0)) 'BEGIN { printf "%.2f\n", t * 1000 / hz / (w / 1e9) / 10 }' >> "$work/idle-$tag"
  stop
}

# A warm-up of each (file cache), then the programs in turn.
lanternfall_title_run warm yes
onscripter_title_run warm "$work/ons-menu"
rm -f "$work"/start-* "$work"/rss-* "$work"/idle-*
for _ in $(seq "$runs"); do
  lanternfall_title_run full yes
  onscripter_title_run ons "$work/ons-menu"
  lanternfall_title_run window no
  onscripter_title_run ons-small "$work/ons-menu-small"
  lanternfall_title_run gl yes SDL_RENDER_DRIVER=opengl
done
col() { awk -v k="$2" '{print $k}' "$work/$1" 2>/dev/null | grep -v fail | median; }
st_full=$(col start-full 1); st_window=$(col start-window 1); st_gl=$(col start-gl 1); st_ons=$(col start-ons 1)
st_ons_small=$(col start-ons-small 1); rss_ons_small=$(col rss-ons-small 1)
rss_full=$(col rss-full 1); thr_full=$(col rss-full 2); rss_gl=$(col rss-gl 1); thr_gl=$(col rss-gl 2)
rss_ons=$(col rss-ons 1); thr_ons=$(col rss-ons 2)
idle_full=$(col idle-full 1); idle_gl=$(col idle-gl 1); idle_ons=$(col idle-ons 1)

# ---------------------------------------------------------------------------------------------
# Text frames
# ---------------------------------------------------------------------------------------------

typing_figures route_lf route lanternfall
typing_figures route_ons route onscripter
typing_figures route_gl route lanternfall SDL_RENDER_DRIVER=opengl
typing_figures route_gl1 route lanternfall SDL_RENDER_DRIVER=opengl LP_NUM_THREADS=0
typing_figures stage_lf stage lanternfall
typing_figures stage_ons stage onscripter
typing_figures stage_gl stage lanternfall SDL_RENDER_DRIVER=opengl

# ---------------------------------------------------------------------------------------------
# RSS across a whole route: usa into the stage showcase, to its end and back to the title
# ---------------------------------------------------------------------------------------------

route_rss() {
  local samples="$work/route-rss" lap peak t_end
  : > "$samples"
  settle 1498 527
  lanternfall_start "$work/lf-title" yes || return
  "$work/pixwait" 1498 527 20000 >/dev/null || { stop; return; }
  ( while kill -0 "$gpid" 2>/dev/null; do
      echo "$(cat "$work/lap" 2>/dev/null || echo 0) $(( $(status "$gpid" VmRSS 2>/dev/null || echo 0) / 1024 ))"
      sleep 0.5
    done ) >> "$samples" &
  local sampler=$!
  for lap in $(seq "$laps"); do
    echo "$lap" > "$work/lap"
    sleep 1.5; click 1497 527; sleep 1.5; click 480 380; sleep 2
    # Clicks in the first choice row: they advance the text, and at usa's choice they open the
    # stage showcase, which ends back at the title; the title prints the desktop size and the
    # frame delay when it is entered.
    local entries
    entries=$(grep -cE '^[0-9]+ [0-9]+ [0-9]+ [0-9.]+$' "$work/game.log" || true)
    t_end=$(( $(now_ns) + 400000000000 ))
    while [ "$(now_ns)" -lt "$t_end" ]; do
      click 960 250; sleep 0.3
      [ "$(grep -cE '^[0-9]+ [0-9]+ [0-9]+ [0-9.]+$' "$work/game.log" || true)" -gt "$entries" ] && break
    done
  done
  echo 0 > "$work/lap"
  stop
  wait "$sampler" 2>/dev/null || true
  for lap in $(seq "$laps"); do
    peak=$(awk -v l="$lap" '$1 == l {print $2}' "$samples" | sort -n | tail -1)
    eval "route_peak_$lap=\${peak:-?}"
  done
  route_samples=$(awk '$1 > 0 {printf " %s", $2}' "$samples")
}
route_rss

# ---------------------------------------------------------------------------------------------
# The table
# ---------------------------------------------------------------------------------------------

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
printf '%-74s %14s %14s %7s\n' "figure (medians)" lanternfall ONScripter ratio
row() { printf '%-74s %14s %14s %7s\n' "$1" "$2" "$3" "$(ratio "$4" "$5")"; }
row "text frame, route's first messages: CPU ms per presented frame" "$route_lf_frame" "$route_ons_frame" "$route_lf_frame" "$route_ons_frame"
row "  the same: % of a core while text types (click a second)" "$route_lf_pct" "$route_ons_pct" "$route_lf_pct" "$route_ons_pct"
row "  the same: presented frames per second" "$route_lf_fps" "$route_ons_fps" "" ""
row "  the same: pixels per presented frame" "$route_lf_area" "$route_ons_area" "" ""
row "  OpenGL backend (llvmpipe): CPU ms per presented frame" "$route_gl_frame" "$route_ons_frame" "$route_gl_frame" "$route_ons_frame"
row "  OpenGL backend: % of a core / frames per second" "$route_gl_pct / $route_gl_fps" "" "" ""
row "  OpenGL, llvmpipe on one thread: CPU ms per presented frame" "$route_gl1_frame" "$route_ons_frame" "$route_gl1_frame" "$route_ons_frame"
row "  OpenGL, llvmpipe on one thread: % of a core / frames per second" "$route_gl1_pct / $route_gl1_fps" "" "" ""
row "text frame, full stage (bg, 5 characters, window, 3 lines): CPU ms/frame" "$stage_lf_frame" "$stage_ons_frame" "$stage_lf_frame" "$stage_ons_frame"
row "  the same: % of a core while text types (click a second)" "$stage_lf_pct" "$stage_ons_pct" "$stage_lf_pct" "$stage_ons_pct"
row "  the same: presented frames per second" "$stage_lf_fps" "$stage_ons_fps" "" ""
row "  OpenGL backend: CPU ms per presented frame" "$stage_gl_frame" "$stage_ons_frame" "$stage_gl_frame" "$stage_ons_frame"
row "  OpenGL backend: % of a core / frames per second" "$stage_gl_pct / $stage_gl_fps" "" "" ""
row "peak RSS at the title, MiB (full screen)" "$rss_full" "$rss_ons" "$rss_full" "$rss_ons"
row "  threads at the title" "$thr_full" "$thr_ons" "$thr_full" "$thr_ons"
row "  beside ONScripter at its own 640 x 480: peak RSS MiB" "$rss_full" "$rss_ons_small" "$rss_full" "$rss_ons_small"
row "  OpenGL backend: peak RSS MiB / threads" "$rss_gl / $thr_gl" "" "$rss_gl" "$rss_ons"
row "start-up to the first title frame, ms (window answer, 1280 x 720)" "$st_window" "$st_ons" "$st_window" "$st_ons"
row "  full-screen answer (1920 x 1080; SDL waits 100 ms for a window manager)" "$st_full" "$st_ons" "$st_full" "$st_ons"
row "  full-screen answer, OpenGL backend" "$st_gl" "$st_ons" "$st_gl" "$st_ons"
row "  window answer beside ONScripter at its own 640 x 480" "$st_window" "$st_ons_small" "$st_window" "$st_ons_small"
row "idle CPU at the title, % of a core" "$idle_full" "$idle_ons" "$idle_full" "$idle_ons"
row "  OpenGL backend" "$idle_gl" "$idle_ons" "$idle_gl" "$idle_ons"
for lap in $(seq "$laps"); do
  eval "p=\$route_peak_$lap"
  row "RSS across the usa route and the stage showcase, lap $lap: peak MiB" "$p" "" "" ""
done
for b in FullStageTextFrame EverythingMovesFrame EverythingButTheCgMovesFrame; do
  row "headless 1920 x 1080 $b: CPU ms per frame, software / OpenGL" \
    "$(frame_cpu "BM_${b}1080Software") / $(frame_cpu "BM_${b}1080OpenGL")" "" "" ""
done
echo
echo "runs: text frame CPU ms per frame, lanternfall route:$route_lf_runs; ONScripter route:$route_ons_runs"
echo "      lanternfall stage:$stage_lf_runs; ONScripter stage:$stage_ons_runs"
echo "      start-up ms, lanternfall window: $(tr '\n' ' ' < "$work/start-window"); full screen: $(tr '\n' ' ' < "$work/start-full"); ONScripter: $(tr '\n' ' ' < "$work/start-ons"); at 640 x 480: $(tr '\n' ' ' < "$work/start-ons-small")"
echo "      RSS MiB every half second over the route laps:$route_samples"
