#!/usr/bin/env bash
# Runs every fuzzing target for the given seconds (at most three at a time, so the machine stays
# shared) on its corpus, seeded on the first run from the repository's minimised corpus
# (fuzz/corpus/TARGET), or without one from the demo scripts, the shipped pictures and archive
# and the hostile cases of fuzz/seeds; then prints each target's executions, coverage and what it
# found.
# Usage: run-fuzz.sh BUILD_DIR GAME_DIR SECONDS
set -eu
build=$(cd "$1" && pwd)
game=$2
seconds=$3
parallel=${FUZZ_PARALLEL:-3}
runs=${FUZZ_RUNS:--1}  # a target also stops after this many executions (-1: only the time)
# FUZZ_FORK=N runs each target as N worker processes (libFuzzer's fork mode), for the targets
# that run a few hundred inputs a second; the figures then come from its progress lines.
fork=${FUZZ_FORK:-0}
here=$(cd "$(dirname "$0")/.." && pwd)
targets="load_script execute_line restore_save pictures archive"

seed() {  # seed TARGET DIR
  local t=$1 dir=$2
  [ -n "$(ls -A "$dir" 2>/dev/null)" ] && return 0
  mkdir -p "$dir"
  # The minimised corpus kept in the repository: a new machine starts where the last stopped.
  if [ -n "$(ls -A "$here/fuzz/corpus/$t" 2>/dev/null)" ]; then
    cp "$here/fuzz/corpus/$t"/* "$dir"/
    return 0
  fi
  case $t in
    load_script)
      cp "$game"/script/*.rvk5 "$dir"/ ;;
    execute_line)
      for f in "$here"/demo/scripts/*.txt "$here"/fuzz/seeds/hostile_lines.txt; do
        # Eight lines at a time, in Shift-JIS as the game holds them, behind a byte asking for
        # two frames.
        iconv -f UTF-8 -t CP932 "$f" | split -l 8 - "$dir/$(basename "$f" .txt)-"
      done
      for f in "$dir"/*; do { printf '\002'; cat "$f"; } > "$f.seed" && rm "$f"; done ;;
    restore_save)
      head -c 4096 /dev/urandom > "$dir/random" ;;
    pictures)
      for f in $(find "$game" -name '*.png' -size -6k | head -20) $(find "$game" -name '*.jpg' -size -12k | head -10); do
        { printf '\0'; cat "$f"; } > "$dir/$(basename "$f")"
      done ;;
    archive)
      { printf '\0'; cat "$game"/*.rvk5; } > "$dir/shipped" ;;
  esac
  if [ -d "$here/fuzz/seeds/$t" ]; then cp "$here/fuzz/seeds/$t"/* "$dir"/; fi
}

# Reports keep the faulting access and its stack but not the allocation's (rerun a finding
# without these options for it): a quarter more inputs a second.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0}
mkdir -p "$build/fuzz-logs" "$build/fuzz-crashes"
running=0
for t in $targets; do
  corpus="$build/fuzz-corpus/$t"
  seed "$t" "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  # The targets that keep a running game between inputs hold its long-lived state: a leak check
  # after every input would scan it each time. Their leaks show in the soak instead.
  leaks=1
  case $t in execute_line | restore_save) leaks=0 ;; esac
  # The targets enter a copy of the game folder: every path they are given is absolute.
  forking=()
  if [ "$fork" -gt 0 ]; then forking=(-fork="$fork"); fi
  ("$build/fuzz/fuzz_$t" "$corpus" "${forking[@]}" -max_total_time="$seconds" -runs="$runs" -timeout=30 -rss_limit_mb=6144 \
      -close_fd_mask=3 -detect_leaks=$leaks \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$t-" \
      > "$build/fuzz-logs/$t.log" 2>&1 || true) &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

echo "== fuzzing figures (executions, coverage: edges and features, corpus, findings)"
for t in $targets; do
  log="$build/fuzz-logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1)
  if [ "$fork" -gt 0 ]; then
    # Fork mode: the executions from the parent's last progress line "#N: cov: ...", the
    # coverage from one pass over the corpus, counted as a single process counts it.
    runs=$(grep -Eo '^#[0-9]+: cov' "$log" | tail -1 | tr -dc 0-9)
    cov=$("$build/fuzz/fuzz_$t" "$build/fuzz-corpus/$t" -runs=0 -close_fd_mask=3 -detect_leaks=0 \
        -max_len=16384 2>&1 | grep -Eo 'INITED cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' | tail -1 |
        sed 's/^INITED //')
  fi
  found=$(ls "$build/fuzz-crashes" 2>/dev/null | grep -c "^$t-" || true)
  printf '%-14s %12s executions  %s  findings: %s\n' "$t" "${runs:-?}" "${cov:-?}" "$found"
done
