#!/usr/bin/env bash
# Draws one picture of the demo with ImageMagick 6.
#   picture.sh OUTSPEC NAME KIND WIDTH HEIGHT PARAM LABEL
# OUTSPEC is ImageMagick's "FORMAT:file"; KIND and PARAM as in demo/assets.tsv ("k=v,k=v").
# With DEMO_LABELS=1 in the environment the label step (label.sh) writes the file name, the row's
# label and a button's state over the picture, for checking the assets; the default build never
# runs it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
GEN_DIR=$here
. "$here/common.sh"
. "$here/ui.sh"
. "$here/scene.sh"
. "$here/hud.sh"

out=$1 name=$2 kind=$3 w=$4 h=$5 PARAM=$6 label=$7
ARGS=()
case "$out" in JPEG:*) OUT_FORMAT=JPEG ;; *) OUT_FORMAT=PNG ;; esac

# A background: the place named by place= (scene.sh), or one of the menu screens.
background() {
  local p
  p=$(param place)
  case "$p" in
    config-general) place_config general ;;
    config-text) place_config text ;;
    save | load) place_slots "$p" ;;
    "") echo "picture.sh: no place for $name" >&2; exit 1 ;;
    *)
      if ! declare -F "place_$p" >/dev/null; then
        echo "picture.sh: unknown place '$p' for $name" >&2
        exit 1
      fi
      "place_$p"
      ;;
  esac
}

# A character sprite: the figure of who= with the face of expr=, on a clear ground whose hidden
# colour is the figure's outline, so that scaled and faded edges never darken or lighten.
character() {
  ARGS=(-size "${w}x${h}" xc:none -draw "$(shapes figure who="$(param who akane)" expr="$(param expr normal)" \
    scale="$(awk -v w="$w" 'BEGIN { printf "%.4f", w / 800 }')")" -background "$LINE" -alpha background)
}

# A communication portrait: the head and shoulders of who= on the display's green ground, its
# scan lines over it.
portrait() {
  local sc y
  sc=$(awk -v w="$w" 'BEGIN { printf "%.4f", w / 400 }')
  ARGS=(-size "${w}x${h}" gradient:'#0e4a3a'-'#02140e')
  ARGS+=(-draw "$(shapes figure who="$(param who akane)" expr="$(param expr normal)" scale="$sc" \
    x="$(awk -v sc="$sc" 'BEGIN { printf "%d", -200 * sc }')" y="$(awk -v sc="$sc" 'BEGIN { printf "%d", -40 * sc }')")")
  local mvg="fill none stroke #38ff9c stroke-opacity 0.12 stroke-width 1"
  for ((y = 2; y < h; y += 4)); do mvg+=" line 0,$y $w,$y"; done
  ARGS+=(-draw "$mvg stroke-opacity 1 stroke none")
  ARGS+=('(' -size "${w}x${h}" xc:'#38ff9c' ')' -define compose:args=14 -compose blend -composite -compose over)
}

# A panel of the display (lamps, batteries, the ECM) or of the interface (panel() in ui.sh).
panel_picture() {
  case "$(param style)" in
    lamp) hud_lamp ;;
    battery) hud_battery ;;
    ecm) hud_ecm ;;
    *) panel ;;
  esac
}

effect() {
  local style
  style=$(param style)
  case "$style" in
    cursor) cursor_picture ;;
    clickwait) clickwait_picture ;;
    logo) logo_picture ;;
    lines) effect_lines ;;
    blood) effect_blood ;;
    rulecircle) effect_rulecircle ;;
    dark) hud_dark ;;
    ring) hud_ring ;;
    hud) hud_panel ;;
    alert) hud_alert ;;
    centermess) hud_centermess ;;
    cutin) hud_cutin ;;
    radar) hud_radar ;;
    enemy) hud_enemy ;;
    *)
      echo "picture.sh: unknown effect style '$style' for $name" >&2
      exit 1
      ;;
  esac
}

case "$kind" in
  btn-off) button off ;;
  btn-on) button on ;;
  btn-over) button over ;;
  btn-out) button out ;;
  background) background ;;
  cg) event_cg ;;
  chara) character ;;
  portrait) portrait ;;
  panel) panel_picture ;;
  frame) frame ;;
  effect) effect ;;
  *)
    echo "picture.sh: unknown picture kind '$kind' for $name" >&2
    exit 1
    ;;
esac

if [ "${DEMO_LABELS:-0}" = 1 ]; then
  . "$here/label.sh"
  label_step
fi

finish=(+repage -depth 8 -define png:exclude-chunk=date,time)
case "$out" in
  JPEG:*) finish+=(-quality 88 -sampling-factor 2x2) ;;
  PNG32:*)
    # Pictures that cover the screen have no clear part: they are written without alpha.
    case "$kind" in background | cg) out="PNG24:${out#PNG32:}" ;; esac
    ;;
esac
convert "${ARGS[@]}" "${finish[@]}" "$out"
