#!/usr/bin/env bash
# Makes one asset file of the demo from its row of demo/assets.tsv.
#   asset.sh DEST KIND WIDTH HEIGHT PARAM LABEL
# The file is written next to DEST and renamed into place only when complete, so an interrupted
# build never leaves a partial file that the next run would take as made.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# The build runs one generator per core; ImageMagick's own threads would only compete with them.
export MAGICK_THREAD_LIMIT=1

dest=$1 kind=$2 w=$3 h=$4 param=$5 label=$6
name=${dest##*/}
ext=${name##*.}
ext=${ext,,}
part="$dest.part"
mkdir -p "$(dirname "$dest")"

make() {
  case "$kind" in
    music | se) bash "$here/sound.sh" "$part" "$ext" "$kind" "$w" "$param" ;;
    movie) bash "$here/movie.sh" "$part" "$name" "$w" "$h" "$param" "$label" ;;
    copy)
      # PARAM is the source file (the build passes its path in the game folder).
      case "$ext" in
        png) convert "$param" "PNG32:$part" ;;
        jpg | jpeg) convert "$param" -quality 85 "JPEG:$part" ;;
        *) echo "asset.sh: no picture format for .$ext" >&2; return 1 ;;
      esac
      ;;
    *)
      case "$ext" in
        png) bash "$here/picture.sh" "PNG32:$part" "$name" "$kind" "$w" "$h" "$param" "$label" ;;
        jpg | jpeg) bash "$here/picture.sh" "JPEG:$part" "$name" "$kind" "$w" "$h" "$param" "$label" ;;
        *) echo "asset.sh: no picture format for .$ext" >&2; return 1 ;;
      esac
      ;;
  esac
}

if make && [ -s "$part" ]; then
  mv -f "$part" "$dest"
else
  rm -f "$part"
  echo "build-game: could not make $dest" >&2
  exit 1
fi
