#!/usr/bin/env bash
# The README's screenshots, taken from the real game under a private Xvfb: the title, a choice, a
# message with two characters, the overlay in battle, the save screen's slot page, the
# configuration screen and the gallery. Each run of the game starts from a copy of the game folder
# with the shipped database files, so nothing of a played game shows.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]     (make screenshots)
# Run it inside a network namespace of its own (unshare -n), as the other programs that start the
# game are: its single-instance guard is machine-wide. SHOT_PACE=N waits N times longer on a
# slow machine.
set -eu
export LC_ALL=C.UTF-8 # xwininfo prints the question box's UTF-8 name only in a UTF-8 locale
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
pace=${SHOT_PACE:-1}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for t in Xvfb xdotool xwininfo import convert; do
  command -v "$t" >/dev/null || { echo "screenshots: needs $t (scripts/install-deps.sh)" >&2; exit 2; }
done
[ -x "$build/game/lanternfall" ] || { echo "screenshots: no $build/game/lanternfall (make build)" >&2; exit 2; }
[ -f "$build/demo-work/pristine/Description" ] || { echo "screenshots: no shipped database files in $build/demo-work/pristine" >&2; exit 2; }

work=$(mktemp -d)
xpid="" gpid=""
stop() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  gpid="" xpid=""
  return 0
}
trap 'stop; rm -rf "$work"' EXIT

pause() { sleep "$(awk -v s="$1" -v p="$pace" 'BEGIN { print s * p }')"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; }
hold() { xdotool keydown "$1"; pause "$2"; xdotool keyup "$1"; }
# advance [N]: N clicks on the stage, each given time to show its line whole.
advance() {
  local i
  for ((i = 0; i < ${1:-1}; i++)); do click 960 600; pause 2; done
}
# shot NAME: the screen, the pointer parked in the corner first, as a JPEG of half the size.
shot() {
  xdotool mousemove 1915 1075
  pause 0.8
  import -window root "$work/$1.png"
  convert "$work/$1.png" -resize 960x540 -strip -quality 78 -sampling-factor 2x2 "$out/$1.jpg"
  echo "screenshots: $out/$1.jpg"
}

# start: a fresh copy of the game folder, a private X server of 1920 x 1080, the game answered
# Yes (full screen) at its question, the title up.
start() {
  rm -rf "$work/game"
  cp -r "$build/game" "$work/game"
  cp "$build/demo-work/pristine/Description" "$build/demo-work/pristine/vector" "$work/game/"
  rm -rf "$work/game/save"/* "$work/game/saved_screen"/*
  local d=90
  while [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ]; do d=$((d + 1)); done
  export DISPLAY=:$d
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  (cd "$work/game" && SDL_AUDIODRIVER=dummy exec ./lanternfall >"$work/game.log" 2>&1) &
  gpid=$!
  local wid=""
  for _ in $(seq 150); do
    wid=$(xwininfo -root -tree 2>/dev/null | grep -F 'ウィンドウサイズ確認' | head -1 | awk '{print $1}')
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "screenshots: the game asked nothing (see $work/game.log)" >&2; exit 1; }
  sleep 0.3
  xdotool windowfocus "$wid" 2>/dev/null || true
  sleep 0.1
  xdotool key Return
  pause 4
}

# The route question's first answer, then the usa route's lines up to its choice.
to_the_choice() {
  click 1498 527
  pause 2.5
  click 480 380
  pause 2.5
  advance 8
  pause 1
}

# First run: the title, the choice, two characters on the stage (the staging showcase).
start
shot title
to_the_choice
shot choice
click 960 250
pause 2.5
advance 1
pause 1
shot characters
stop

# Second run: on into the battle, the overlay with the communication and zoom windows; the save
# screen and the configuration from the toolbar; then the route skipped to its end, which opens
# the gallery's pictures.
start
to_the_choice
click 960 450
pause 2
advance 3
pause 6
advance 7
shot battle
click 1553 864
pause 2.5
click 504 197
pause 2.5
shot slots
click 959 1061
pause 2.5
click 1784 920
pause 3
shot config
click 959 1061
pause 3
hold ctrl 30
click 960 350
pause 1
hold ctrl 20
pause 10
click 1498 872
pause 1.5
click 758 527
pause 3
shot gallery
stop
