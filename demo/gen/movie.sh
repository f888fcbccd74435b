#!/usr/bin/env bash
# Makes one generated movie of the demo with ffmpeg: a test picture with the file name, the label
# and a running clock written on it, over a tone (H.264 and AAC in MP4).
#   movie.sh OUT NAME WIDTH HEIGHT PARAM LABEL
# PARAM: src= lavfi picture source (testsrc2, testsrc, smptebars, rgbtestsrc), seconds=,
# freq= Hz of the tone, hue= degrees the picture is turned by.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

out=$1 name=$2 w=$3 h=$4 PARAM=$5 label=$6
src=$(param src testsrc2)
seconds=$(param seconds 5)
freq=$(param freq 440)
hue=$(param hue 0)

# drawtext reads its texts from files, so no character of a label needs escaping.
texts=$(mktemp -d)
trap 'rm -rf "$texts"' EXIT
printf '%s' "$name" >"$texts/name"
printf '%b' "$label" >"$texts/label"

size=$((h / 12))
video="$src=size=${w}x${h}:rate=30:duration=$seconds,hue=h=$hue"
video+=",drawtext=fontfile=$FONT_BOLD:textfile=$texts/name:expansion=none:fontsize=$size"
video+=":fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=12:x=(w-tw)/2:y=h/8"
video+=",drawtext=fontfile=$FONT_REGULAR:textfile=$texts/label:expansion=none:fontsize=$((size * 2 / 3))"
video+=":fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=10:x=(w-tw)/2:y=h/8+$((size * 3 / 2))"
video+=",drawtext=fontfile=$FONT_REGULAR:text='%{pts\\:hms}':fontsize=$((size * 2 / 3))"
video+=":fontcolor=yellow:box=1:boxcolor=black@0.6:boxborderw=8:x=(w-tw)/2:y=h*3/4"
audio="aevalsrc=exprs=0.3*sin(2*PI*$freq*t)*(0.6+0.4*sin(2*PI*t)):s=44100:d=$seconds"

ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$video" -f lavfi -i "$audio" \
  -c:v libx264 -preset veryfast -crf 30 -pix_fmt yuv420p -c:a aac -b:a 64k -ac 2 -shortest \
  -movflags +faststart -f mp4 "$out"
