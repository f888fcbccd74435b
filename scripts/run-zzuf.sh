#!/usr/bin/env bash
# Runs the real program RUNS times over one kind of its files mutated by zzuf (Debian's zzuf, as a
# filter: each file of the kind is written again with a few of its bits changed, its seed from the
# run's), each run in a fresh copy of the game folder, starting at the title or warped into a
# script, ending itself after FRAMES frames (--frames: the developer build). The files are changed
# on disk rather than as the program reads them: zzuf's preloaded library and a sanitizer's
# runtime both replace malloc and spin against each other. Prints a line per run that did not end
# as the program ends (a signal, a hang, a sanitizer report, another exit code) and a summary:
# normal ends, refused starts (a warp whose script cannot be read), findings.
# Usage: [ZZUF_RATIO=LOW:HIGH] [ZZUF_START=title] run-zzuf.sh GAME_DIR KIND RUNS [JOBS] [FRAMES]
#   ZZUF_RATIO  the share of bits changed (default 0.0001:0.01; a database of 100 KB wants less)
#   ZZUF_START  "title": every run starts at the title (a warp first reads the script and its keys)
#   GAME_DIR  a game folder of the developer build (a sanitizer build reports what it finds)
#   KIND      pictures | sounds | scripts | databases
set -u
game=$(cd "$1" && pwd)
kind=$2
runs=$3
jobs=${4:-2}
frames=${5:-300}
case $kind in
  pictures) pattern='\.(png|jpg)$|/[0-9][0-9]\.rvk5$' ;;
  sounds) pattern='\.(mp3|ogg|wav)$' ;;
  scripts) pattern='/script/[^/]*\.rvk5$' ;;
  databases) pattern='/(Description|vector)$' ;;
  *) echo "run-zzuf.sh: KIND is pictures, sounds, scripts or databases" >&2; exit 2 ;;
esac
command -v zzuf > /dev/null || { echo "run-zzuf.sh: zzuf is missing (apt-get install zzuf)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/lanternfall-zzuf-XXXXXX")
# SDL keeps the text of an error per thread (a picture that fails to decode on a worker thread)
# and never frees it: a leak of SDL's own, as in the fuzzing targets.
printf 'leak:libSDL2\n' > "$out/leaks.supp"
base=$(dirname "$game")  # the runs' folders beside the game folder: its files are linked

one() {  # one SEED: prints "SEED RESULT START"
  # Where the run starts: the title, or a line of a script (every command of the demo's routes
  # and showcases comes up in some run).
  local starts=("" usa.rvk5:1 usa.rvk5:12 usa2.rvk5:1 usa_battle.rvk5:1 usa_battle.rvk5:30
    wav.rvk5:1 wav.rvk5:15 bst.rvk5:1 maf.rvk5:1 maf2.rvk5:1 gpv.rvk5:1 stage_showcase.rvk5:1
    stage_showcase.rvk5:40 stage_showcase.rvk5:80 text_showcase.rvk5:1 text_showcase.rvk5:25)
  local seed=$1 start=${starts[$(($1 % 17))]}
  [ "$ZZUF_START" = title ] && start=""
  local work
  work=$(mktemp -d "$base/lanternfall-zzuf-run-XXXXXX")
  # The assets linked, what the game writes copied, every file of the kind mutated in place.
  cp -al "$game/." "$work/"
  for f in Description vector; do rm -f "$work/$f"; cp "$game/$f" "$work/$f"; done
  rm -rf "$work/save" "$work/saved_screen" "$work/log.txt"
  local i=0 f
  while IFS= read -r f; do
    i=$((i + 1))
    rm -f "$work/$f"
    zzuf -s "$((seed * 1000 + i))" -r "$ZZUF_RATIO" < "$game/$f" > "$work/$f"
  done < <(cd "$game" && find . -type f | grep -E "$pattern")
  local args=(--frames "$frames")
  [ -n "$start" ] && args=(--warp "$start" "${args[@]}")
  (cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      LSAN_OPTIONS="suppressions=$out/leaks.supp" unshare -n \
      timeout 120 ./lanternfall "${args[@]}" > /dev/null 2> "$out/$seed.err")
  local rc=$? result=ok
  if grep -Eq 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$out/$seed.err"; then
    result=sanitizer
  elif [ "$rc" -eq 124 ]; then
    result=hang
  elif [ "$rc" -gt 128 ]; then
    result=signal-$((rc - 128))
  elif [ "$rc" -eq 2 ]; then
    result=refused
  elif [ "$rc" -ne 0 ]; then
    result=exit-$rc
  fi
  [ "$result" = ok ] || [ "$result" = refused ] || cp "$out/$seed.err" "$out/finding-$seed.err"
  rm -rf "$work" "$out/$seed.err"
  echo "$seed $result ${start:-title}"
}
export -f one
ZZUF_RATIO=${ZZUF_RATIO:-0.0001:0.01}
ZZUF_START=${ZZUF_START:-}
export game pattern frames out base ZZUF_RATIO ZZUF_START

seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'one {}' > "$out/results.txt"
sort -n "$out/results.txt" | awk '$2 != "ok" && $2 != "refused"'
echo "== $kind: $runs runs of $frames frames: $(grep -c ' ok ' "$out/results.txt") normal ends," \
  "$(grep -c ' refused ' "$out/results.txt") refused starts," \
  "$(grep -vc ' ok \| refused ' "$out/results.txt") findings (kept in $out)"
