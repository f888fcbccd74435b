# Sourced by the benchmarks that run ONScripter beside the game: installs ONScripter and the
# IPA Gothic font when missing, and checks the X tools the scripts drive them with.
#   onscripter_ready NAME    (NAME prefixes the messages)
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
