#!/usr/bin/env bash
# Draws one labelled placeholder picture of the demo with ImageMagick 6.
#   picture.sh OUTSPEC NAME KIND WIDTH HEIGHT PARAM LABEL
# OUTSPEC is ImageMagick's "FORMAT:file"; NAME the file name written on the picture; KIND and
# PARAM as in demo/assets.tsv ("k=v,k=v"; "\n" in LABEL breaks the line).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

out=$1 name=$2 kind=$3 w=$4 h=$5 PARAM=$6 label=$7
ARGS=()

# A button in one of its looks: off (resting), over (hovered: lighter, gold border), on
# (pressed: pale, orange border, dark text; onlook=dark keeps it dark), out (disabled: grey).
# place=tag puts the label small in the top right corner, for buttons whose text the game draws
# itself.
button() {
  local look=$1 colour fill border bw fg r o
  colour=$(param colour '#2b4c7e')
  case "$look" in
    off) fill=$colour; border=$(mix "$colour" '#ffffff' 45); bw=2; fg='#ffffff' ;;
    over) fill=$(mix "$colour" '#ffffff' 30); border='#ffd200'; bw=5; fg='#ffffff' ;;
    on) fill='#fff1c1'; border='#ff8a00'; bw=5; fg='#1a1a1a'
      # onlook=dark: the game writes white text over this button, so its pressed look stays dark.
      [ "$(param onlook)" = dark ] && { fill=$(mix "$colour" '#000000' 25); fg='#ffffff'; } ;;
    out) fill='#474747'; border='#6a6a6a'; bw=2; fg='#9c9c9c' ;;
  esac
  # Thick borders only where they leave room for the label.
  [ "$bw" -gt 2 ] && bw=$(max 3 $(min 5 $(($(min "$w" "$h") / 12))))
  r=$(($(min "$w" "$h") / 5))
  o=$(((bw + 1) / 2))
  ARGS=(-size "${w}x${h}" xc:none -fill "$fill" -stroke "$border" -strokewidth "$bw"
    -draw "roundrectangle $o,$o $((w - 1 - o)),$((h - 1 - o)) $r,$r" -stroke none)
  local tag=${look^^}
  if [ "$(param place)" = tag ]; then
    if [ "$h" -lt 80 ]; then
      add_text $((w * 74 / 100)) $((h * 10 / 100)) $((w * 23 / 100)) $((h * 48 / 100)) "$fg" "$label"
      add_text $((w * 74 / 100)) $((h * 58 / 100)) $((w * 23 / 100)) $((h * 32 / 100)) "$fg" "$tag" \
        "$FONT_REGULAR"
    else
      add_text $((w * 80 / 100)) $((h * 8 / 100)) $((w * 17 / 100)) $((h * 30 / 100)) "$fg" "$label"
      add_text $((w * 80 / 100)) $((h * 40 / 100)) $((w * 17 / 100)) $((h * 20 / 100)) "$fg" "$tag" \
        "$FONT_REGULAR"
    fi
  elif [ "$w" -ge 150 ] && [ "$h" -ge 50 ]; then
    add_text $((bw + 4)) $((h * 14 / 100)) $((w * 74 / 100 - bw - 4)) $((h * 72 / 100)) "$fg" "$label"
    add_text $((w * 76 / 100)) $((h * 55 / 100)) $((w * 21 / 100)) $((h * 32 / 100)) "$fg" "$tag" \
      "$FONT_REGULAR"
  else
    add_text $((bw + 2)) $((bw + 2)) $((w - 2 * bw - 4)) $((h - 2 * bw - 4)) "$fg" "$label"
  fi
}

# The name of the file written at the top left (clear of the title logo and of the message
# window), the label below it, over a dark band. Small pictures get the band across their width.
name_band() {
  local top=$1 nh=$2 lh=$3 left=$((w * 3 / 100)) bw=$((w * 42 / 100))
  [ "$w" -lt 1000 ] && { left=$((w / 10)); bw=$((w * 8 / 10)); }
  ARGS+=(-fill '#00000080' -draw "rectangle $((left - 10)),$top $((left + bw + 10)),$((top + nh + lh + 10))")
  add_text "$left" $((top + 4)) "$bw" "$nh" '#ffffff' "$name"
  add_text "$left" $((top + nh + 4)) "$bw" "$lh" '#ffffff' "$label" "$FONT_REGULAR"
}

# A background: a gradient between two colours, a few translucent shapes, the file name.
background() {
  local c1 c2
  c1=$(param from '#406080')
  c2=$(param to '#101820')
  ARGS=(-size "${w}x${h}" "gradient:$c1-$c2"
    -fill '#ffffff18' -draw "polygon 0,$((h * 7 / 10)) $((w * 4 / 10)),$((h * 4 / 10)) $((w * 7 / 10)),$h 0,$h"
    -fill '#00000020' -draw "polygon $w,0 $((w * 55 / 100)),0 $((w * 8 / 10)),$((h * 6 / 10)) $w,$((h * 45 / 100))"
    -stroke '#ffffff20' -strokewidth 2)
  local i
  for i in 1 2 3 4 5 6 7; do
    ARGS+=(-draw "line $((w * i / 8)),0 $((w * i / 8)),$h")
  done
  ARGS+=(-stroke none)
  case "$(param layout)" in
    config-general | config-text) config_page "$(param layout)"; return 0 ;;
  esac
  # band=top: a slim band along the top edge, for screens whose top left holds buttons.
  if [ "$(param band)" = top ]; then
    name_band $((h * 1 / 100)) $((h * 6 / 100)) $((h * 4 / 100))
  elif [ "$h" -lt 300 ]; then
    name_band $((h * 18 / 100)) $((h * 22 / 100)) $((h * 30 / 100))
  else
    name_band $((h * 8 / 100)) $((h * 9 / 100)) $((h * 6 / 100))
  fi
}

# caption X Y W TEXT: a row caption on a dark strip, left aligned (layout pixels of 1920 x 1080).
caption() {
  ARGS+=(-fill '#00000070' -draw "rectangle $(($1 - 8)),$2 $(($1 + $3)),$(($2 + 42))")
  add_text "$1" $(($2 + 3)) "$3" 36 '#ffffff' "$4" "$FONT_BOLD" west
}

# The pages of the configuration screen: a caption above every row of controls (the buttons
# themselves are drawn by the game over this picture), the file name at the bottom left, clear of
# the controls and of the bottom bar.
config_page() {
  if [ "$1" = config-general ]; then
    caption 113 128 781 '画面サイズ  WINDOW SIZE'
    caption 113 293 512 'ゲームのカーソル  GAME CURSOR'
    caption 113 455 512 'カーソルを自動で隠す  AUTO HIDE'
    caption 986 244 817 'BGM  音楽の音量'
    caption 986 406 817 'SE  効果音の音量'
    caption 986 568 817 'MAIN  全体の音量'
  else
    caption 113 178 512 '既読だけスキップ  SKIP READ ONLY'
    caption 113 371 782 '文字の速さ  TEXT SPEED'
    caption 117 569 774 'ウィンドウの濃さ  WINDOW OPACITY'
    caption 1008 238 816 'プレビュー  PREVIEW'
    caption 113 753 534 'フォント  FONT'
  fi
  # The name: bottom left on the general page; under the preview on the text page, where the open
  # font list does not reach.
  local nx=30 ny=950
  [ "$1" = config-text ] && { nx=1100; ny=815; }
  ARGS+=(-fill '#00000080' -draw "rectangle $nx,$ny $((nx + 660)),$((ny + 110))")
  add_text $((nx + 10)) $((ny + 4)) 640 56 '#ffffff' "$name"
  add_text $((nx + 10)) $((ny + 60)) 640 44 '#ffffff' "$label" "$FONT_REGULAR"
}

# An event CG: a diagonal gradient, circles that differ per variant, a large caption.
event_cg() {
  local c1 c2 seed
  c1=$(param from '#604080')
  c2=$(param to '#102030')
  seed=$(param seed 1)
  ARGS=(-size "${h}x${w}" "gradient:$c1-$c2" -rotate -90)
  local circles
  circles=$(awk -v s="$seed" -v w="$w" -v h="$h" 'BEGIN { srand(s * 7 + 3);
    for (i = 0; i < 9; i++) { x = int(rand() * w); y = int(rand() * h); r = int(60 + rand() * h / 4);
      printf "circle %d,%d %d,%d\n", x, y, x + r, y } }')
  local c
  while IFS= read -r c; do ARGS+=(-fill '#ffffff22' -stroke '#ffffff55' -strokewidth 3 -draw "$c"); done <<<"$circles"
  ARGS+=(-stroke none -fill '#00000070' -draw "rectangle 0,$((h * 36 / 100)) $w,$((h * 64 / 100))")
  add_text $((w / 10)) $((h * 37 / 100)) $((w * 8 / 10)) $((h * 15 / 100)) '#ffffff' "$name"
  add_text $((w / 10)) $((h * 52 / 100)) $((w * 8 / 10)) $((h * 11 / 100)) '#ffe9a0' "$label" "$FONT_REGULAR"
}

# A character: a silhouette with a face whose mouth and brows follow the expression, the name on
# the body, transparent around it.
character() {
  local colour expr skin hair
  colour=$(param colour '#c04060')
  expr=$(param expr normal)
  skin=$(mix "$colour" '#ffe0c8' 75)
  hair=$(mix "$colour" '#000000' 45)
  local sx=$((w * 1000 / 800)) sy=$((h * 1000 / 1000))
  s() { echo $(($1 * sx / 1000)); }  # x scale
  t() { echo $(($1 * sy / 1000)); }  # y scale
  ARGS=(-size "${w}x${h}" xc:none -stroke '#ffffff' -strokewidth 6
    -fill "$colour" -draw "roundrectangle $(s 170),$(t 430) $(s 630),$(t 995) $(s 140),$(t 140)"
    -fill "$skin" -draw "rectangle $(s 360),$(t 380) $(s 440),$(t 460)"
    -fill "$skin" -draw "circle $(s 400),$(t 250) $(s 400),$(t 80)"
    -fill "$hair" -draw "ellipse $(s 400),$(t 200) $(s 180),$(t 130) 180,360"
    -stroke none -fill '#202020'
    -draw "circle $(s 340),$(t 265) $(s 340),$(t 283)" -draw "circle $(s 460),$(t 265) $(s 460),$(t 283)"
    -fill none -stroke '#402020' -strokewidth 7)
  case "$expr" in
    smile) ARGS+=(-draw "arc $(s 345),$(t 290) $(s 455),$(t 360) 20,160") ;;
    angry) ARGS+=(-draw "line $(s 305),$(t 220) $(s 370),$(t 245)" -draw "line $(s 495),$(t 220) $(s 430),$(t 245)"
      -draw "line $(s 360),$(t 345) $(s 440),$(t 345)") ;;
    sad) ARGS+=(-draw "arc $(s 350),$(t 330) $(s 450),$(t 390) 200,340"
      -draw "line $(s 305),$(t 240) $(s 370),$(t 222)" -draw "line $(s 495),$(t 240) $(s 430),$(t 222)") ;;
    serious) ARGS+=(-draw "line $(s 310),$(t 232) $(s 372),$(t 232)" -draw "line $(s 490),$(t 232) $(s 428),$(t 232)"
      -draw "line $(s 365),$(t 340) $(s 435),$(t 340)") ;;
    *) ARGS+=(-draw "line $(s 360),$(t 340) $(s 440),$(t 340)") ;;
  esac
  # The name sits high on the body, above the part the message window covers.
  ARGS+=(-stroke none -fill '#00000060' -draw "roundrectangle $(s 205),$(t 470) $(s 595),$(t 710) 20,20")
  add_text "$(s 215)" "$(t 480)" "$(s 370)" "$(t 150)" '#ffffff' "$label"
  add_text "$(s 215)" "$(t 630)" "$(s 370)" "$(t 70)" '#ffe9a0' "$expr" "$FONT_REGULAR"
  add_text "$(s 215)" "$(t 720)" "$(s 370)" "$(t 50)" '#ffffff' "$name" "$FONT_REGULAR"
}

# A communication portrait: head and shoulders on a plain backdrop.
portrait() {
  local colour skin
  colour=$(param colour '#c04060')
  skin=$(mix "$colour" '#ffe0c8' 75)
  ARGS=(-size "${w}x${h}" "gradient:$(mix "$colour" '#000000' 60)-#101010"
    -stroke '#ffffff' -strokewidth 3 -fill "$colour"
    -draw "ellipse $((w / 2)),$h $((w * 4 / 10)),$((h * 35 / 100)) 180,360"
    -fill "$skin" -draw "circle $((w / 2)),$((h * 42 / 100)) $((w / 2)),$((h * 18 / 100))"
    -stroke none)
  add_text $((w / 10)) $((h * 72 / 100)) $((w * 8 / 10)) $((h * 16 / 100)) '#ffffff' "$label"
  add_text $((w / 10)) $((h * 3 / 100)) $((w * 8 / 10)) $((h * 10 / 100)) '#ffffff' "$name" "$FONT_REGULAR"
}

# A rounded panel. fill and border are #rrggbb or #rrggbbaa; place=corner writes the label small in
# the top right corner (the game draws its own text over the middle).
panel() {
  local fill border fg r
  fill=$(param fill '#203040')
  border=$(param border '#a0c0e0')
  fg=$(param text '#ffffff')
  r=$(min 24 $(($(min "$w" "$h") / 8)))
  ARGS=(-size "${w}x${h}" xc:none -fill "$fill" -stroke "$border" -strokewidth 3
    -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" -stroke none)
  if [ "$(param place)" = corner ]; then
    add_text $((w * 70 / 100)) $((h / 20 + 4)) $((w * 28 / 100)) $(max 12 $((h / 9))) "$fg" "$name  $label" \
      "$FONT_REGULAR" east
  elif [ "$h" -lt 40 ]; then
    # A lamp: one line of text as tall as the panel allows.
    add_text $((w / 10)) $((h * 14 / 100)) $((w * 8 / 10)) $((h * 72 / 100)) "$fg" "$label"
  else
    add_text $((w / 10)) $((h * 15 / 100)) $((w * 8 / 10)) $((h * 50 / 100)) "$fg" "$label"
    [ "$h" -ge 40 ] && add_text $((w / 10)) $((h * 68 / 100)) $((w * 8 / 10)) $((h * 22 / 100)) "$fg" "$name" \
      "$FONT_REGULAR"
  fi
  return 0
}

# A frame with a transparent inside and a title bar (communication and zoom windows).
frame() {
  local colour bar=$((h / 9))
  colour=$(param colour '#40e0c0')
  ARGS=(-size "${w}x${h}" xc:none -fill none -stroke "$colour" -strokewidth 8
    -draw "rectangle 4,4 $((w - 5)),$((h - 5))" -stroke none -fill "${colour}c0"
    -draw "rectangle 0,0 $((w - 1)),$bar")
  add_text 8 2 $((w - 16)) $((bar - 4)) '#000000' "$label"
  add_text 8 $((h - h / 12 - 8)) $((w - 16)) $((h / 12)) "$colour" "$name" "$FONT_REGULAR"
}

# Full-screen and small effect pictures, each drawn by its own style.
effect() {
  local style
  style=$(param style)
  case "$style" in
    cursor)
      ARGS=(-size "${w}x${h}" xc:none -fill '#ffffff' -stroke '#000000' -strokewidth 2
        -draw "polygon 2,2 2,$((h * 85 / 100)) $((w * 28 / 100)),$((h * 64 / 100)) $((w * 45 / 100)),$((h - 3)) $((w * 58 / 100)),$((h * 92 / 100)) $((w * 42 / 100)),$((h * 58 / 100)) $((w * 75 / 100)),$((h * 58 / 100))")
      ;;
    clickwait)
      ARGS=(-size "${w}x${h}" xc:none -fill '#ffd200' -stroke '#ffffff' -strokewidth 3
        -draw "polygon 4,$((h / 5)) $((w - 5)),$((h / 5)) $((w / 2)),$((h - 5))")
      ;;
    lines)
      # Speed lines: white wedges from the edge towards the centre, an empty middle.
      local seed lines line
      seed=$(param seed 1)
      lines=$(awk -v s="$seed" -v w="$w" -v h="$h" 'BEGIN { srand(s); cx = w / 2; cy = h / 2;
        for (i = 0; i < 90; i++) { a = (i + rand() * 0.8) * 6.283185 / 90; r1 = 0.32 + rand() * 0.18;
          r2 = 1.2; d = 0.004 + rand() * 0.006;
          printf "polygon %d,%d %d,%d %d,%d\n", cx + cos(a) * w * r1, cy + sin(a) * h * r1,
            cx + cos(a - d) * w * r2, cy + sin(a - d) * h * r2, cx + cos(a + d) * w * r2, cy + sin(a + d) * h * r2 } }')
      ARGS=(-size "${w}x${h}" xc:none -fill '#ffffffb0')
      while IFS= read -r line; do ARGS+=(-draw "$line"); done <<<"$lines"
      add_text 20 $((h - 60)) 400 44 '#ffffff' "$name" "$FONT_REGULAR" west
      ;;
    blood)
      local drops line
      drops=$(awk -v w="$w" -v h="$h" 'BEGIN { srand(11);
        for (i = 0; i < 60; i++) { x = int(rand() * w); y = int(rand() * h); r = int(8 + rand() * rand() * h / 5);
          printf "circle %d,%d %d,%d\n", x, y, x + r, y } }')
      ARGS=(-size "${w}x${h}" xc:none -fill '#8a0000d0')
      while IFS= read -r line; do ARGS+=(-draw "$line"); done <<<"$drops"
      add_text 20 $((h - 60)) 400 44 '#ffffff' "$name" "$FONT_REGULAR" west
      ;;
    rulecircle)
      # The mask of the boot cut-in: a white disc with a soft edge on black. The cut-in stretches
      # it up to 21 times the screen, so a disc of h / 17 closes over the corners only near the
      # end of the circle's growth.
      ARGS=(-size "${w}x${h}" xc:black -fill white
        -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),$((h / 2 - h / 17))" -blur 0x6)
      ;;
    dark)
      ARGS=(-size "${w}x${h}" xc:'#000000e0' -stroke '#00ff8030' -strokewidth 1)
      local i
      for ((i = 0; i < w; i += 80)); do ARGS+=(-draw "line $i,0 $i,$h"); done
      for ((i = 0; i < h; i += 80)); do ARGS+=(-draw "line 0,$i $w,$i"); done
      ARGS+=(-stroke none)
      add_text 20 $((h - 60)) 500 44 '#00ff80' "$name" "$FONT_REGULAR" west
      ;;
    ring)
      # The load graph: a ring of segments, one of them bright, so its turning shows.
      local cx=$((w / 2)) cy=$((h / 2)) r=$((w * 45 / 100)) a
      ARGS=(-size "${w}x${h}" xc:none -fill none -strokewidth $((w / 14)))
      for a in 0 30 60 90 120 150 180 210 240 270 300 330; do
        if [ "$a" -eq 0 ]; then ARGS+=(-stroke '#ffffff'); else ARGS+=(-stroke '#00e0ff90'); fi
        ARGS+=(-draw "arc $((cx - r)),$((cy - r)) $((cx + r)),$((cy + r)) $a,$((a + 24))")
      done
      ARGS+=(-stroke none)
      add_text $((w / 4)) $((h * 40 / 100)) $((w / 2)) $((h / 10)) '#00e0ff' "$label"
      add_text $((w / 4)) $((h * 52 / 100)) $((w / 2)) $((h / 14)) '#ffffff' "$name" "$FONT_REGULAR"
      ;;
    hud)
      # The monitor panel: corner brackets, a scale along the edges, a clear middle.
      local c='#00ff90'
      ARGS=(-size "${w}x${h}" xc:none -fill none -stroke "$c" -strokewidth 6
        -draw "polyline 40,200 40,40 200,40" -draw "polyline $((w - 200)),40 $((w - 40)),40 $((w - 40)),200"
        -draw "polyline 40,$((h - 200)) 40,$((h - 40)) 200,$((h - 40))"
        -draw "polyline $((w - 200)),$((h - 40)) $((w - 40)),$((h - 40)) $((w - 40)),$((h - 200))"
        -strokewidth 2 -stroke "${c}80")
      local i
      for ((i = 240; i < w - 240; i += 60)); do ARGS+=(-draw "line $i,40 $i,60" -draw "line $i,$((h - 60)) $i,$((h - 40))"); done
      ARGS+=(-draw "circle $((w / 2)),$((h / 2)) $((w / 2 + 40)),$((h / 2))"
        -draw "line $((w / 2 - 70)),$((h / 2)) $((w / 2 + 70)),$((h / 2))"
        -draw "line $((w / 2)),$((h / 2 - 70)) $((w / 2)),$((h / 2 + 70))" -stroke none)
      # The title below the mode lamps (layout y 59..87), which the overlay draws over the panel.
      add_text $((w / 2 - 400)) 104 800 46 "$c" "$label"
      add_text $((w / 2 - 300)) 154 600 30 "$c" "$name" "$FONT_REGULAR"
      ;;
    alert)
      ARGS=(-size "${w}x${h}" xc:none -fill none -stroke '#ff2020c0' -strokewidth 60
        -draw "rectangle 30,30 $((w - 31)),$((h - 31))" -stroke none -fill '#ff000040'
        -draw "rectangle 0,$((h * 40 / 100)) $w,$((h * 60 / 100))")
      add_text $((w / 5)) $((h * 41 / 100)) $((w * 3 / 5)) $((h * 13 / 100)) '#ffffff' "$label"
      add_text $((w / 5)) $((h * 54 / 100)) $((w * 3 / 5)) $((h * 5 / 100)) '#ffffff' "$name" "$FONT_REGULAR"
      ;;
    centermess)
      ARGS=(-size "${w}x${h}" xc:none -fill '#000000a0' -draw "rectangle 0,$((h * 42 / 100)) $w,$((h * 58 / 100))"
        -fill '#00ff90' -draw "rectangle 0,$((h * 42 / 100)) $w,$((h * 42 / 100 + 4))"
        -draw "rectangle 0,$((h * 58 / 100 - 4)) $w,$((h * 58 / 100))")
      add_text $((w / 10)) $((h * 44 / 100)) $((w * 8 / 10)) $((h * 9 / 100)) '#00ff90' "$label"
      add_text $((w / 10)) $((h * 53 / 100)) $((w * 8 / 10)) $((h * 4 / 100)) '#ffffff' "$name" "$FONT_REGULAR"
      ;;
    cutin)
      local c1 c2
      c1=$(param from '#e0f0ff')
      c2=$(param to '#4080c0')
      ARGS=(-size "${h}x${w}" "gradient:$c1-$c2" -rotate -90 -fill '#ffffff60'
        -draw "polygon 0,$((h * 30 / 100)) $w,$((h * 10 / 100)) $w,$((h * 45 / 100)) 0,$((h * 65 / 100))")
      add_text $((w / 10)) $((h * 28 / 100)) $((w * 8 / 10)) $((h * 20 / 100)) '#102040' "$label"
      add_text $((w / 10)) $((h * 50 / 100)) $((w * 8 / 10)) $((h * 6 / 100)) '#102040' "$name" "$FONT_REGULAR"
      ;;
    radar)
      local lit fg bg cx=$((w / 2)) cy=$((h / 2)) r
      lit=$(param lit 0)
      if [ "$lit" = 1 ]; then fg='#40ff80'; bg='#002010e0'; else fg='#407050'; bg='#101810e0'; fi
      r=$((h * 45 / 100))
      ARGS=(-size "${w}x${h}" xc:none -fill "$bg" -stroke "$fg" -strokewidth 3
        -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) 16,16" -fill none
        -draw "circle $cx,$cy $((cx + r)),$cy" -draw "circle $cx,$cy $((cx + r * 2 / 3)),$cy"
        -draw "circle $cx,$cy $((cx + r / 3)),$cy"
        -draw "line $((cx - r)),$cy $((cx + r)),$cy" -draw "line $cx,$((cy - r)) $cx,$((cy + r))")
      [ "$lit" = 1 ] && ARGS+=(-fill '#40ff8060' -stroke none -draw "path 'M $cx,$cy L $((cx + r)),$cy A $r,$r 0 0,0 $((cx + r * 7 / 10)),$((cy - r * 7 / 10)) Z'")
      ARGS+=(-stroke none)
      add_text 10 6 $((w - 20)) $((h / 8)) "$fg" "$label" "$FONT_BOLD" west
      add_text 10 $((h - h / 9 - 6)) $((w - 20)) $((h / 9)) "$fg" "$name" "$FONT_REGULAR" east
      ;;
    enemy)
      ARGS=(-size "${w}x${h}" xc:none -fill '#ff3030' -stroke '#ffffff' -strokewidth 2
        -draw "polygon $((w / 2)),2 $((w - 3)),$((h - 3)) 2,$((h - 3))")
      ;;
    logo)
      ARGS=(-size "${w}x${h}" xc:none -fill '#00000070' -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 30,30")
      add_text 20 $((h / 12)) $((w - 40)) $((h * 45 / 100)) '#ffffff' "Vessaline"
      add_text 20 $((h * 55 / 100)) $((w - 40)) $((h * 22 / 100)) '#ffe9a0' "$label" "$FONT_REGULAR"
      add_text 20 $((h * 80 / 100)) $((w - 40)) $((h * 12 / 100)) '#c0c0c0' "$name" "$FONT_REGULAR"
      ;;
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
  panel) panel ;;
  frame) frame ;;
  effect) effect ;;
  *)
    echo "picture.sh: unknown picture kind '$kind' for $name" >&2
    exit 1
    ;;
esac

quality=()
case "$out" in JPEG:*) quality=(-quality 85) ;; esac
convert "${ARGS[@]}" "${quality[@]}" "$out"
