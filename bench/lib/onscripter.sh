# Sourced by the benchmarks that run ONScripter beside the game: installs ONScripter and the
# IPA Gothic font when missing, checks the X tools the scripts drive them with, and starts the
# private X server they share.
#   onscripter_ready NAME    (NAME prefixes the messages)
#   xvfb_start NAME WORK     (sets xpid and DISPLAY; BENCH_DISPLAY=N takes display :N instead)
#   onscripter_counted DIR WORK   ONScripter in DIR under the present counter
#                            (WORK/count_presents.so, its counts in WORK/presents) once it has
#                            presented a frame; sets gpid ("" when it never got there)
onscripter_ready() {
  local name=$1
  if [ ! -x /usr/games/onscripter ] || ! ls /usr/share/fonts/*/ipafont-gothic/ipag.ttf >/dev/null 2>&1; then
    echo "$name: installing onscripter and fonts-ipafont-gothic"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      onscripter fonts-ipafont-gothic >/dev/null
  fi
  local t
  for t in Xvfb xdotool xwininfo cc; do
    command -v $t >/dev/null || { echo "$name: needs $t"; exit 2; }
  done
}

# A private 1920 x 1080 X server on a display number it picks itself (-displayfd), so that no
# other program's server is taken for ours, or on :BENCH_DISPLAY when that is set (a machine
# whose users share out display numbers); waits until it answers.
xvfb_start() {
  local name=$1 work=$2
  if [ -n "${BENCH_DISPLAY:-}" ]; then
    echo "$BENCH_DISPLAY" > "$work/display"
    Xvfb ":$BENCH_DISPLAY" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
  else
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  fi
  xpid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "$name: Xvfb did not start"; exit 1; }
  export DISPLAY=:$(head -1 "$work/display")
  for _ in $(seq 200); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
}

# ONScripter now and then dies at its start under Xvfb (a segmentation fault before its first
# frame): it is started again, up to three times. The caller has its X server up.
onscripter_counted() {
  local dir=$1 work=$2
  for _ in 1 2 3; do
    rm -f "$work/presents"
    ( cd "$dir" && exec env PRESENTS_FILE="$work/presents" LD_PRELOAD="$work/count_presents.so" \
        /usr/games/onscripter >"$work/ons.log" 2>&1 ) &
    gpid=$!
    for _ in $(seq 400); do
      [ -s "$work/presents" ] && break
      kill -0 "$gpid" 2>/dev/null || break
      sleep 0.05
    done
    sleep 3
    kill -0 "$gpid" 2>/dev/null && [ -s "$work/presents" ] && return 0
    kill -KILL "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    gpid=""
  done
}
