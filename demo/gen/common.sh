# Shared by the demo's generators: fonts, colour arithmetic, parameter lookup and text layers.
# Sourced, not run.

FONT_REGULAR=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
FONT_BOLD=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
[ -f "$FONT_BOLD" ] || FONT_BOLD=$FONT_REGULAR

# param KEY [DEFAULT]: the value of KEY in the asset's parameter list "k=v,k=v" ($PARAM).
param() {
  local item
  local IFS=,
  for item in $PARAM; do
    case "$item" in "$1="*) printf '%s' "${item#*=}"; return 0 ;; esac
  done
  printf '%s' "${2-}"
}

# mix A B PERCENT: the colour PERCENT % of the way from #rrggbb A to #rrggbb B.
mix() {
  local a=${1#\#} b=${2#\#} p=$3
  local r1=$((16#${a:0:2})) g1=$((16#${a:2:2})) b1=$((16#${a:4:2}))
  local r2=$((16#${b:0:2})) g2=$((16#${b:2:2})) b2=$((16#${b:4:2}))
  printf '#%02x%02x%02x' $((r1 + (r2 - r1) * p / 100)) $((g1 + (g2 - g1) * p / 100)) \
    $((b1 + (b2 - b1) * p / 100))
}

# Text for ImageMagick's label: coder: "%" is an escape there, "\n" (two characters) a line break.
im_text() {
  printf '%s' "${1//%/%%}"
}

# text_layer W H COLOUR TEXT [FONT] [GRAVITY]: appends to the array LAYER the arguments of a
# transparent W x H layer holding TEXT, its point size chosen so that it fits.
text_layer() {
  local w=$1 h=$2 colour=$3 text=$4 font=${5:-$FONT_BOLD} gravity=${6:-center}
  [ "$w" -lt 4 ] && w=4
  [ "$h" -lt 4 ] && h=4
  LAYER=('(' -size "${w}x${h}" -background none -fill "$colour" -font "$font" -gravity "$gravity"
    "label:$(im_text "$text")" ')')
}

# place X Y: the arguments that composite the previous layer at X, Y.
place() {
  PLACE=(-gravity northwest -geometry "+$1+$2" -composite)
}

# Appends a text layer of W x H at X, Y to the array ARGS.
add_text() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 text=$6 font=${7:-$FONT_BOLD} gravity=${8:-center}
  [ -n "$text" ] || return 0
  text_layer "$w" "$h" "$colour" "$text" "$font" "$gravity"
  place "$x" "$y"
  ARGS+=("${LAYER[@]}" "${PLACE[@]}")
}

min() { if [ "$1" -lt "$2" ]; then echo "$1"; else echo "$2"; fi; }
max() { if [ "$1" -gt "$2" ]; then echo "$1"; else echo "$2"; fi; }
