#!/usr/bin/env bash
# The program's icon for the desktop's menu: a paper lantern glowing on the night of the demo's
# look, with a light falling from it. Writes OUT/<size>/NAME.png for every size asked (square,
# transparent corners); with --from, the sizes are scaled from a writer's own picture instead.
#   icon.sh --out DIR --name NAME [--from PICTURE] SIZE...
set -eu

out="" name="" from=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    --*) echo "icon.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ -z "$out" ] || [ -z "$name" ] || [ $# -eq 0 ]; then
  echo "usage: icon.sh --out DIR --name NAME [--from PICTURE] SIZE..." >&2
  exit 2
fi

# The look's colours: the night, the lantern's paper and light, the outline of figures.
NIGHT='#161a3a'
DUSK='#2d2856'
LANTERN='#ffb54a'
GLOW='#ffd98c'
EMBER='#e0582e'
INK='#0b0c1e'
LINE='#261c2c'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
master="$work/master.png"

if [ -n "$from" ]; then
  # A writer's picture, cut to a square around its middle.
  convert "$from" -background none -gravity center -resize 512x512^ -extent 512x512 "$master"
else
  # Drawn at 512 x 512 and scaled down, so that the small sizes stay smooth.
  mask=(\( -size 512x512 xc:none -fill white -draw "roundrectangle 16,16 495,495 96,96" \))
  convert -size 512x512 xc:none -gravity northwest \
    \( -size 512x512 "gradient:$DUSK-$NIGHT" "${mask[@]}" -compose DstIn -composite \) \
    -compose Over -composite \
    \( -size 512x512 xc:none \( -size 420x420 radial-gradient:"${LANTERN}70"-"${NIGHT}00" \) \
       -geometry +46+66 -compose Over -composite +geometry "${mask[@]}" -compose DstIn -composite \) \
    -compose Over -composite \
    -stroke "$LINE" -strokewidth 6 -draw "line 256,24 256,104" -stroke none \
    \( -size 240x300 radial-gradient:"$GLOW-$EMBER" \
       -fill "${EMBER}b0" -draw "rectangle 0,48 240,54" -draw "rectangle 0,106 240,112" \
       -draw "rectangle 0,164 240,170" -draw "rectangle 0,222 240,228" \
       \( -size 240x300 xc:none -fill white -draw "ellipse 120,150 118,148 0,360" \) \
       -compose DstIn -composite \) -geometry +136+118 -compose Over -composite +geometry \
    -fill "$INK" -stroke "$LINE" -strokewidth 4 \
    -draw "roundrectangle 190,96 322,134 12,12" -draw "roundrectangle 190,402 322,440 12,12" \
    -stroke none -fill "${GLOW}60" -draw "circle 256,472 256,452" \
    -fill "$LANTERN" -draw "circle 256,472 256,462" \
    -fill "${LANTERN}c0" -draw "circle 304,490 304,484" \
    "$master"
fi

for size in "$@"; do
  mkdir -p "$out/$size"
  convert "$master" -resize "${size}x${size}" -strip "PNG32:$out/$size/$name.png.part"
  mv -f "$out/$size/$name.png.part" "$out/$size/$name.png"
done
