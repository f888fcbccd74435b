#!/usr/bin/env bash
# Runs the benchmarks and prints their figures.
set -eu
build=${1:-build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -x "$build/bench/lanternfall_bench" ]; then
  "$build/bench/lanternfall_bench"
fi
for s in bench/*.sh; do
  [ -e "$s" ] || continue
  echo "== $s"
  bash "$s" "$build"
done
