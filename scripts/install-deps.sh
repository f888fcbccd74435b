#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; only the missing ones.
# "install-deps.sh fuzz" installs what the fuzzing targets need instead (clang and its runtime
# libraries with libFuzzer), only when fuzzing is asked for; "install-deps.sh ship" what make deb
# needs beside the build's packages (dpkg-shlibdeps and lintian).
set -eu
packages="make cmake g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libavformat-dev
libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libsqlite3-dev libfontconfig-dev
libpixman-1-dev fonts-noto-cjk ffmpeg xvfb xauth xdotool x11-utils imagemagick xfonts-base libgtest-dev
libbenchmark-dev clang-format libespeak-ng-dev libmecab-dev mecab-ipadic-utf8"
if [ "${1:-}" = "fuzz" ]; then
  packages="clang libclang-rt-dev python3"
elif [ "${1:-}" = "ship" ]; then
  packages="dpkg-dev lintian"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
  echo "install-deps: all Debian packages are present"
  exit 0
fi
echo "install-deps: installing$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends $missing
