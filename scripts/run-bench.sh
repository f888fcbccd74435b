#!/usr/bin/env bash
# Runs the benchmarks and prints their figures.
set -eu
build=${1:-build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -x "$build/bench/lanternfall_bench" ]; then
  # The full-stage and everything-moves frames are printed by bench/versus_onscripter.sh.
  "$build/bench/lanternfall_bench" --benchmark_filter='-FullStageTextFrame|Moves'
fi
for s in bench/*.sh; do
  [ -e "$s" ] || continue
  echo "== $s"
  bash "$s" "$build"
done
