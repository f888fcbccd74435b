# Shared by the demo's generators: fonts, the palette, colour arithmetic, parameter lookup, text
# layers, and the few finishing steps every picture of the look goes through (glow, haze, grain).
# Sourced, not run.

FONT_REGULAR=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
FONT_BOLD=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
FONT_SERIF=/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc
[ -f "$FONT_BOLD" ] || FONT_BOLD=$FONT_REGULAR
[ -f "$FONT_SERIF" ] || FONT_SERIF=$FONT_BOLD

GEN_DIR=${GEN_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}
SHAPES="$GEN_DIR/shapes.awk"

# The palette of the look: a night of indigo and plum lit by paper lanterns.
INK='#0b0c1e'      # the darkest ground, outlines of the interface
NIGHT='#161a3a'    # night sky, panels
DUSK='#2d2856'     # the sky above the lanterns' haze
PLUM='#4b2d5c'     # second panels, the extras
LANTERN='#ffb54a'  # lantern light, lit controls
GLOW='#ffd98c'     # the bright core of a light
EMBER='#e0582e'    # lantern paper, warnings
JADE='#2a8a73'     # choices
CREAM='#f6ecd6'    # captions
MIST='#a8bde2'     # cool light, outlines at rest
LINE='#261c2c'     # the outline of figures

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
  PLACE=(-gravity northwest -geometry "+$1+$2" -compose over -composite)
}

# Appends a text layer of W x H at X, Y to the array ARGS.
add_text() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 text=$6 font=${7:-$FONT_BOLD} gravity=${8:-center}
  [ -n "$text" ] || return 0
  text_layer "$w" "$h" "$colour" "$text" "$font" "$gravity"
  place "$x" "$y"
  ARGS+=("${LAYER[@]}" "${PLACE[@]}")
}

# add_caption X Y W H COLOUR TEXT [FONT] [GRAVITY] [SHADOW]: a text layer with a soft dark shadow
# under it, so that a caption reads on any ground.
add_caption() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 text=$6 font=${7:-$FONT_BOLD} gravity=${8:-center}
  local shadow=${9:-'#000000'}
  [ -n "$text" ] || return 0
  text_layer "$w" "$h" "$colour" "$text" "$font" "$gravity"
  ARGS+=('(' "${LAYER[@]}" '(' +clone -background "$shadow" -shadow 70x2+0+1 ')' +swap
    -background none -layers merge ')')
  ARGS+=(-gravity northwest -geometry "+$((x - 3))+$((y - 3))" -compose over -composite)
}

min() { if [ "$1" -lt "$2" ]; then echo "$1"; else echo "$2"; fi; }
max() { if [ "$1" -gt "$2" ]; then echo "$1"; else echo "$2"; fi; }

# shapes MODE [VAR=VALUE ...]: the MVG primitives of the shape library's MODE (shapes.awk), for one
# -draw argument. W and H default to the picture's size ($w, $h); SEED to the asset's seed.
shapes() {
  local mode=$1
  shift
  local vars=(-v "mode=$mode" -v "W=${w:-0}" -v "H=${h:-0}" -v "seed=$(param seed 1)")
  local a
  for a in "$@"; do vars+=(-v "$a"); done
  awk "${vars[@]}" -f "$GEN_DIR/figure.awk" -f "$SHAPES"
}

# add_shapes MODE [VAR=VALUE ...]: draws the shapes of MODE onto the picture in ARGS.
add_shapes() {
  local mvg
  mvg=$(shapes "$@") || exit 1
  [ -n "$mvg" ] && ARGS+=(-draw "$mvg")
  return 0
}

# add_glow STRENGTH MODE [VAR=VALUE ...]: a soft light: a layer drawn by the shapes of MODE on
# black, blurred at an eighth of the size (cheap at any radius), scaled by STRENGTH (a factor such
# as 0.8) and added to the picture with the screen operator.
add_glow() {
  local strength=$1 mode=$2
  shift 2
  local sw=$(((w + 7) / 8)) sh=$(((h + 7) / 8)) mvg
  mvg=$(shapes "$mode" "$@") || exit 1
  [ -n "$mvg" ] || return 0
  ARGS+=('(' -size "${w}x${h}" xc:black -draw "$mvg" -resize "${sw}x${sh}!" -blur 0x3
    -resize "${w}x${h}!" -evaluate multiply "$strength" ')' -compose screen -composite -compose over)
}

# glow_of_layer STRENGTH SIGMA: the picture held in mpr:layer (a transparent layer) turned into its
# own light: flattened on black, blurred at an eighth of the size, screened onto the picture, and the
# layer itself composited over that. Appended to ARGS.
glow_of_layer() {
  local strength=$1 sigma=${2:-3} sw=$(((w + 7) / 8)) sh=$(((h + 7) / 8))
  ARGS+=('(' mpr:layer -background black -alpha remove -resize "${sw}x${sh}!" -blur "0x$sigma"
    -resize "${w}x${h}!" -evaluate multiply "$strength" ')' -compose screen -composite
    mpr:layer -compose over -composite)
}

# reflect_layer STRENGTH TOP SQUASH: the picture in mpr:layer mirrored onto a wet ground from TOP
# (a fraction of the height) downwards, squashed to SQUASH percent of its height and blurred.
reflect_layer() {
  local strength=$1 top=$2 squash=$3 sw=$(((w + 3) / 4)) sh=$(((h + 3) / 4))
  ARGS+=('(' mpr:layer -background black -alpha remove -flip -resize "${sw}x${sh}!" -resize "100%x$squash%!"
    -blur 0x2 -resize "${w}x!" -evaluate multiply "$strength" -background black -gravity north
    -extent "${w}x$((h - h * top / 100))" -gravity northwest ')'
    -geometry "+0+$((h * top / 100))" -compose screen -composite -compose over -geometry +0+0)
}

# add_haze TOP-COLOUR BOTTOM-COLOUR: a vertical wash over the whole picture (#rrggbbaa colours).
add_haze() {
  ARGS+=('(' -size "${w}x${h}" "gradient:$1-$2" ')' -compose over -composite)
}

# add_vignette PERCENT: the corners darkened, the middle untouched.
add_vignette() {
  local p=$1
  ARGS+=('(' -size "$((w / 4))x$((h / 4))" radial-gradient:'#ffffff'-'#000000' -resize "${w}x${h}!"
    -level "0,$((100 - p))%" -evaluate add "$((100 - p))%" ')' -compose multiply -composite -compose over)
}

# add_grain AMOUNT: film grain (overlay of grey noise made at half size), AMOUNT 0.1 .. 1.
add_grain() {
  [ "${OUT_FORMAT:-JPEG}" = PNG ] && return 0
  local amount=$1
  ARGS+=('(' -size "$(((w + 1) / 2))x$(((h + 1) / 2))" xc:gray50 -attenuate "$amount" +noise Gaussian
    -colorspace gray -resize "${w}x${h}!" ')' -compose overlay -composite -compose over)
}
