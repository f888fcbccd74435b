#!/usr/bin/env bash
# Makes one movie of the demo with ImageMagick and ffmpeg: a slow pan across a place of the look
# (with its characters), sky lanterns rising through it, a title card that fades in and out, over
# a tune of the sound generator (H.264 and AAC in MP4).
#   movie.sh OUT NAME WIDTH HEIGHT PARAM LABEL
# PARAM: scene= and cast= as in an event picture (light= its hour), lanterns=1 for the rising
# lanterns, title= and sub= the card's words ("-" for none; title=logo shows the game's logo),
# tune= the music, seconds= the length.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
GEN_DIR=$here
. "$here/common.sh"
. "$here/ui.sh"
. "$here/scene.sh"

out=$1 name=$2 W=$3 H=$4 PARAM=$5
seconds=$(param seconds 6)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The place, a fifth wider and taller than the picture so that it can pan.
pw=$((W * 6 / 5 / 2 * 2)) ph=$((H * 6 / 5 / 2 * 2))
DEMO_LABELS=0 bash "$here/picture.sh" "JPEG:$work/place.jpg" "$name" cg "$pw" "$ph" \
  "scene=$(param scene street_night),cast=$(param cast akane:smile),shot=far,light=$(param light base)" ""

# Lanterns rising: a strip three pictures tall, drawn with their halo, that scrolls upwards.
w=$W h=$((H * 3))
if [ "$(param lanterns 0)" = 1 ]; then
  convert -size "${w}x${h}" xc:none -draw "$(shapes skylanterns n=60 ymin=0 ymax=1 smin=0.004 smax=0.014 \
    colour='#f0963a' core='#ffd07a' seed=7)" '(' +clone -resize 12.5% -blur 0x2 -resize "${w}x${h}!" ')' +swap \
    -compose over -composite "PNG32:$work/lanterns.png"
else
  convert -size "${w}x${h}" xc:none "PNG32:$work/lanterns.png"
fi

# The title card, in the sky above the characters: the logo or a caption in the look's serif,
# its second line below it (under the logo: along the bottom).
w=$W h=$H
ARGS=(-size "${W}x${H}" xc:none)
if [ "$(param title)" = logo ]; then
  DEMO_LABELS=0 bash "$here/picture.sh" "PNG32:$work/logo.png" logo effect $((W * 45 / 100)) $((W * 45 / 100 * 350 / 714)) "style=logo" ""
  ARGS+=("$work/logo.png" -gravity north -geometry "+0+$((H * 4 / 100))" -compose over -composite -gravity northwest -geometry +0+0)
  [ "$(param sub -)" != - ] && add_caption $((W / 10)) $((H * 86 / 100)) $((W * 8 / 10)) $((H * 8 / 100)) "$CREAM" "$(param sub)" "$FONT_SERIF"
elif [ "$(param title -)" != - ]; then
  ARGS+=(-fill '#0b0c1e80' -draw "rectangle 0,$((H * 10 / 100)) $W,$((H * 38 / 100))")
  add_caption $((W / 10)) $((H * 12 / 100)) $((W * 8 / 10)) $((H * 14 / 100)) "$GLOW" "$(param title)" "$FONT_SERIF"
  [ "$(param sub -)" != - ] && add_caption $((W / 10)) $((H * 27 / 100)) $((W * 8 / 10)) $((H * 8 / 100)) "$CREAM" "$(param sub)" "$FONT_SERIF"
fi
convert "${ARGS[@]}" "PNG32:$work/card.png"

# The music.
bash "$here/sound.sh" "$work/music.wav" wav music "$seconds" "tune=$(param tune ending)"

d=$seconds
fade_out=$(awk -v d="$d" 'BEGIN { printf "%.2f", d - 0.8 }')
card_out=$(awk -v d="$d" 'BEGIN { printf "%.2f", d - 2.2 }')
video="[0:v]crop=$W:$H:x='($pw-$W)*t/$d':y='($ph-$H)/2',setsar=1[bg];"
video+="[1:v]format=rgba[lan];[bg][lan]overlay=x=0:y='-t*$((H * 2))/$d':shortest=1[bl];"
video+="[2:v]format=rgba,fade=t=in:st=1:d=1:alpha=1,fade=t=out:st=$card_out:d=1:alpha=1[card];"
video+="[bl][card]overlay=0:0:shortest=1,fade=t=in:st=0:d=0.8,fade=t=out:st=$fade_out:d=0.8,format=yuv420p[v];"
video+="[3:a]afade=t=in:st=0:d=0.5,afade=t=out:st=$fade_out:d=0.8,atrim=0:$d[a]"
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -loop 1 -framerate 30 -t "$d" -i "$work/place.jpg" \
  -loop 1 -framerate 30 -t "$d" -i "$work/lanterns.png" \
  -loop 1 -framerate 30 -t "$d" -i "$work/card.png" \
  -i "$work/music.wav" \
  -filter_complex "$video" -map '[v]' -map '[a]' -t "$d" \
  -c:v libx264 -preset veryfast -crf 26 -c:a aac -b:a 96k -ac 2 -movflags +faststart -f mp4 "$out"
