#!/usr/bin/env bash
# Builds the game folder from demo/: asset folders, scripts, database files.
set -eu
while [ $# -gt 0 ]; do
  case "$1" in
    --tool) tool=$2; shift 2 ;;
    --src) src=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "build-game: unknown argument $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
for d in 01 02 03 04 05 06 08 09 back bgm se script save saved_screen; do mkdir -p "$out/$d"; done
