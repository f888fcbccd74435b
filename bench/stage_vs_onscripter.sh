#!/usr/bin/env bash
# CPU time of one script-scene frame with a full stage at 1280 x 720, beside ONScripter showing a
# background and typing text at 1280 x 720, on the same machine in the same run.
#
#   bash bench/stage_vs_onscripter.sh [BUILD_DIR] [SECONDS] [WINDOWS]
#        (default: build, 8-second windows, 3 windows)
#
# lanternfall: the Google Benchmark BM_StageFrame of bench/stage_bench.cpp (background, five
# characters fading in, past filter, speed lines, CG layer off, message window typing), built
# into BUILD_DIR/bench/lanternfall_bench (configure with -DLANTERNFALL_BENCH=ON). Its CPU column
# is the process CPU time per frame, every thread of the process included; the figure printed is
# the median of three repetitions. The benchmark runs headless (SDL's offscreen video driver). On
# a machine without a GPU, SDL's OpenGL renderer runs on Mesa's llvmpipe, whose rasteriser threads
# do most of the work; the script also prints the same frame with LP_NUM_THREADS=0 (llvmpipe
# rasterising on the calling thread), which shows the work without the threads' overhead.
#
# ONScripter (Debian's package): a small game folder in a temp dir whose Shift-JIS 0.txt sets a
# 1280 x 720 screen (";$V2000G200S1280,720"), shows a 1280 x 720 background, opens a translucent
# text window and types three lines of 26 characters at 16 ms per character (lanternfall's
# typewriter shows one character per frame), clears them and types them again, for ever. It runs
# under a private Xvfb. ONScripter has no fixed frame loop: it redraws only what changed and
# presents it with SDL_UpdateRect (one call per typed character, one for the cleared window). A
# small LD_PRELOAD shim counts those calls and the pixels they cover, so a frame of ONScripter is
# one presented update. After a 3-second warm-up, each window of SECONDS reads the process CPU
# time of ONScripter (utime + stime of /proc/PID/stat, all threads, clock ticks) and the update
# count at its start and end; CPU per frame = CPU time / updates, the median over the windows.
# The X server's CPU time over the same windows is printed beside it (the work of showing the
# updates, which the headless lanternfall figure does not contain).
#
# The two frames are not the same work: lanternfall composes the whole 1280 x 720 stage every
# frame, ONScripter copies a dirty rectangle; the script prints ONScripter's average updated area.
#
# Needs: Xvfb, xdotool, xwininfo and cc; installs onscripter and fonts-ipafont-gothic with
# apt-get when they are missing.
set -eu
build=${1:-build}
secs=${2:-8}
windows=${3:-3}
bench=$(realpath -m "$build/bench/lanternfall_bench")
[ -x "$bench" ] || { echo "stage_vs_onscripter: no $bench (configure with -DLANTERNFALL_BENCH=ON and build)"; exit 2; }
export LC_ALL=C.UTF-8

. "$(dirname "$0")/lib/onscripter.sh"
onscripter_ready stage_vs_onscripter

work=$(mktemp -d /tmp/lanternfall-stage-vs-ons.XXXXXX)
xpid="" opid=""
cleanup() {
  [ -n "$opid" ] && kill -KILL "$opid" 2>/dev/null && wait "$opid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# ---------------------------------------------------------------------------------------------
# lanternfall: BM_StageFrame, full stage
# ---------------------------------------------------------------------------------------------

# Runs the benchmark with the given filter and environment; writes JSON to $1. The single-instance
# guard is machine-wide: when another program holds it the stage does not start, so retry.
run_bench() {
  local out=$1 filter=$2; shift 2
  for attempt in 1 2 3 4 5 6; do
    if (cd "$work" && env "$@" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=3 \
          --benchmark_report_aggregates_only=true --benchmark_out="$out" \
          --benchmark_out_format=json >"$work/bench.log" 2>&1) &&
       ! grep -q '"error_occurred": true' "$out" && grep -q '"aggregate_name": "median"' "$out"; then
      return 0
    fi
    echo "stage_vs_onscripter: the benchmark did not run (attempt $attempt; the guard may be held); retrying in 10 s" >&2
    sleep 10
  done
  echo "stage_vs_onscripter: the benchmark failed: $(grep -h -o '"error_message": "[^"]*"' "$out" 2>/dev/null | head -1) $(tail -c 300 "$work/bench.log")" >&2
  return 1
}

# Prints "cpu_ms real_ms" of the median aggregate whose run name is $2 in the JSON file $1.
bench_figure() {
  awk -v want="$2" '
    /"run_name":/ { name = $0; sub(/.*"run_name": "/, "", name); sub(/".*/, "", name) }
    /"aggregate_name":/ { agg = $0; sub(/.*"aggregate_name": "/, "", agg); sub(/".*/, "", agg) }
    /"real_time":/ { r = $2; sub(/,/, "", r) }
    /"cpu_time":/ { c = $2; sub(/,/, "", c); if (name == want && agg == "median") printf "%.2f %.2f\n", c, r }
  ' "$1"
}

run_bench "$work/lf.json" 'BM_StageFrame/w:[0-9]+/h:[0-9]+/full:1'
read -r lf_cpu lf_real < <(bench_figure "$work/lf.json" "BM_StageFrame/w:1280/h:720/full:1/process_time/real_time")
read -r lf_cpu_fhd lf_real_fhd < <(bench_figure "$work/lf.json" "BM_StageFrame/w:1920/h:1080/full:1/process_time/real_time")
run_bench "$work/lf1.json" 'BM_StageFrame/w:1280/h:720/full:1' LP_NUM_THREADS=0
read -r lf1_cpu lf1_real < <(bench_figure "$work/lf1.json" "BM_StageFrame/w:1280/h:720/full:1/process_time/real_time")

# ---------------------------------------------------------------------------------------------
# ONScripter: background and typing text at 1280 x 720 under a private Xvfb
# ---------------------------------------------------------------------------------------------

# The update counter: wraps SDL_UpdateRect, keeps the number of calls and the pixels they cover
# (w = h = 0 means the whole screen surface) in a small text file rewritten at each call.
cat > "$work/count_updates.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
typedef void (*UpdateRectFn)(void*, int32_t, int32_t, uint32_t, uint32_t);
static long long calls, pixels;
static int fd = -2;
void SDL_UpdateRect(void* screen, int32_t x, int32_t y, uint32_t w, uint32_t h) {
  static UpdateRectFn next;
  if (!next) next = (UpdateRectFn)dlsym(RTLD_NEXT, "SDL_UpdateRect");
  next(screen, x, y, w, h);
  if (w == 0 && h == 0 && screen) { /* SDL 1.2 SDL_Surface: flags, format, w, h */
    w = (uint32_t)((int*)screen)[4];
    h = (uint32_t)((int*)screen)[5];
  }
  calls += 1;
  pixels += (long long)w * h;
  if (fd == -2) {
    const char* p = getenv("ONS_UPDATES_FILE");
    fd = p ? open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  }
  if (fd >= 0) {
    char b[48];
    int n = snprintf(b, sizeof b, "%20lld %20lld\n", calls, pixels);
    if (pwrite(fd, b, (size_t)n, 0) < 0) fd = -1;
  }
}
EOF
cc -O2 -shared -fPIC -o "$work/count_updates.so" "$work/count_updates.c" -ldl ||
  { echo "stage_vs_onscripter: cannot build the update counter"; exit 2; }

# A 1280 x 720 24-bit BMP with a vertical gradient, the background.
cat > "$work/make_bmp.c" <<'EOF'
#include <stdio.h>
#include <stdint.h>
static void le(FILE* f, uint32_t v, int n) { for (int i = 0; i < n; ++i) fputc((v >> (8 * i)) & 0xff, f); }
int main(int argc, char** argv) {
  const int w = 1280, h = 720, row = w * 3;
  FILE* f = argc > 1 ? fopen(argv[1], "wb") : NULL;
  if (!f) return 1;
  fputc('B', f); fputc('M', f); le(f, 54 + row * h, 4); le(f, 0, 4); le(f, 54, 4);
  le(f, 40, 4); le(f, w, 4); le(f, h, 4); le(f, 1, 2); le(f, 24, 2); le(f, 0, 4); le(f, row * h, 4);
  le(f, 2835, 4); le(f, 2835, 4); le(f, 0, 4); le(f, 0, 4);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      fputc(0x80 + (0x40 - 0x80) * y / h, f);             /* blue */
      fputc(0x50 + (0x60 - 0x50) * y / h + x % 16, f);    /* green */
      fputc(0x30 + (0xa0 - 0x30) * y / h, f);             /* red */
    }
  return fclose(f) == 0 ? 0 : 1;
}
EOF
cc -O2 -o "$work/make_bmp" "$work/make_bmp.c" || { echo "stage_vs_onscripter: cannot build the BMP writer"; exit 2; }
mkdir -p "$work/ons"
"$work/make_bmp" "$work/ons/bg.bmp"
cp "$(ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf | head -1)" "$work/ons/default.ttf"
line="あいうえおかきくけこさしすせそたちつてとなにぬねのは"
printf '%s\n' ';$V2000G200S1280,720' '*define' 'caption "stage_vs_onscripter"' 'game' '*start' \
  'setwindow 60,520,34,4,30,30,2,6,16,0,0,#888888,0,500,1279,719' 'bg "bg.bmp",1' \
  '*loop' "$line" "$line" "$line" 'textclear' 'goto *loop' |
  iconv -f UTF-8 -t CP932 > "$work/ons/0.txt"

xvfb_start stage_vs_onscripter "$work"

( cd "$work/ons" && ONS_UPDATES_FILE="$work/updates" LD_PRELOAD="$work/count_updates.so" \
    SDL_AUDIODRIVER=dummy exec /usr/games/onscripter >"$work/ons.log" 2>&1 ) &
opid=$!
for _ in $(seq 200); do [ -s "$work/updates" ] && break; sleep 0.05; done
[ -s "$work/updates" ] || { echo "stage_vs_onscripter: onscripter drew nothing (log: $(grep -v "can't find" "$work/ons.log" | head -c 400))"; exit 1; }
# The size of ONScripter's window as the X server has it (its own log is buffered until it ends).
ons_size=$(xwininfo -root -tree | grep -F '"stage_vs_onscripter"' | grep -o ' [0-9]*x[0-9]*+' | head -1 | tr -d ' +')
sleep 3

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
per_frame="" per_sec="" rate="" area="" xper=""
for _ in $(seq "$windows"); do
  kill -0 "$opid" 2>/dev/null || { echo "stage_vs_onscripter: onscripter ended (log: $(tail -c 300 "$work/ons.log"))"; exit 1; }
  read -r c0 p0 < "$work/updates"; o0=$(ticks "$opid"); x0=$(ticks "$xpid"); t0=$(date +%s%N)
  sleep "$secs"
  read -r c1 p1 < "$work/updates"; o1=$(ticks "$opid"); x1=$(ticks "$xpid"); t1=$(date +%s%N)
  n=$((c1 - c0))
  [ "$n" -gt 0 ] || { echo "stage_vs_onscripter: onscripter presented nothing in $secs s"; exit 1; }
  w=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (b - a) / 1e9 }')
  per_frame="$per_frame $(awk -v t=$((o1 - o0)) -v hz="$hz" -v n="$n" 'BEGIN { printf "%.4f", t * 1000 / hz / n }')"
  per_sec="$per_sec $(awk -v t=$((o1 - o0)) -v hz="$hz" -v w="$w" 'BEGIN { printf "%.2f", t * 1000 / hz / w }')"
  rate="$rate $(awk -v n="$n" -v w="$w" 'BEGIN { printf "%.1f", n / w }')"
  area="$area $(awk -v p=$((p1 - p0)) -v n="$n" 'BEGIN { printf "%.0f", p / n }')"
  xper="$xper $(awk -v t=$((x1 - x0)) -v hz="$hz" -v n="$n" 'BEGIN { printf "%.4f", t * 1000 / hz / n }')"
done
kill -KILL "$opid" 2>/dev/null; wait "$opid" 2>/dev/null || true; opid=""

on_frame=$(echo "$per_frame" | median)
on_sec=$(echo "$per_sec" | median)
on_rate=$(echo "$rate" | median)
on_area=$(echo "$area" | median)
on_x=$(echo "$xper" | median)

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
echo "lanternfall BM_StageFrame, full stage, 1280 x 720: CPU $lf_cpu ms per frame (wall $lf_real ms), median of 3"
echo "lanternfall BM_StageFrame, full stage, 1920 x 1080: CPU $lf_cpu_fhd ms per frame (wall $lf_real_fhd ms), median of 3"
echo "lanternfall, 1280 x 720, LP_NUM_THREADS=0 (llvmpipe on the calling thread): CPU $lf1_cpu ms per frame (wall $lf1_real ms)"
echo "onscripter ${ons_size:-?}, background and typing text: CPU $on_frame ms per presented update," \
  "$on_sec ms CPU per second at $on_rate updates per second (windows of $secs s:$per_frame ms)"
awk -v a="$on_area" 'BEGIN { printf "onscripter average updated area: %d pixels per update (%.2f%% of 1280 x 720)\n", a, a * 100 / (1280 * 720) }'
echo "Xvfb CPU on onscripter's behalf: $on_x ms per update (not in either figure)"
awk -v a="$lf_cpu" -v b="$on_frame" 'BEGIN { if (b > 0) printf "ratio lanternfall / onscripter, CPU per frame at 1280 x 720: %.0f\n", a / b }'
awk -v a="$lf1_cpu" -v b="$on_frame" 'BEGIN { if (b > 0) printf "ratio with llvmpipe on one thread: %.0f\n", a / b }'
