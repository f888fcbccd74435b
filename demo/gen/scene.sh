# The places of the demo: every background, the backdrop of every menu screen and the ground of the
# event pictures, drawn with the shape library at any size. Sourced by picture.sh and movie.sh.
# place_NAME fills ARGS with the arguments of one convert that draws the place at $w x $h; the
# caller appends its output. light= (day, dusk, night) changes the hour where a place has hours.

# The sky: a vertical gradient between two colours, with a third at the horizon when given.
sky() {
  local top=$1 horizon=$2 low=${3:-}
  if [ -n "$low" ]; then
    ARGS=(-size "${w}x$((h * 6 / 10))" "gradient:$top-$horizon" '(' -size "${w}x$((h - h * 6 / 10))"
      "gradient:$horizon-$low" ')' -append +repage)
  else
    ARGS=(-size "${w}x${h}" "gradient:$top-$horizon")
  fi
}

# A layer of shapes that gives its own light: drawn on a transparent layer, its blur screened
# under it. STRENGTH a factor, SIGMA the blur at an eighth of the size.
lit_layer() {
  local strength=$1 sigma=$2 mode=$3
  shift 3
  local mvg
  mvg=$(shapes "$mode" "$@") || exit 1
  ARGS+=('(' -size "${w}x${h}" xc:none -draw "$mvg" -write mpr:layer +delete ')')
  glow_of_layer "$strength" "$sigma"
}

# The usa route's night: a city of lanterns under the moon, the street framed by two houses.
place_street_night() {
  sky '#05071a' '#2a2150' '#4a2a4e'
  add_glow 1.0 mooncircle x=0.7 y=0.13 r=0.09 colour='#8a7a6a'
  add_shapes stars n=260 ymax=0.5
  add_shapes mooncircle x=0.7 y=0.13 r=0.045 colour='#fff0d0'
  add_shapes mooncircle x=0.688 y=0.12 r=0.012 colour='#efdcb8'
  add_shapes skyline base=0.66 hmin=0.08 hmax=0.24 wmin=0.035 wmax=0.08 colour='#2a2048' pagoda=0.2 seed=5
  add_haze '#00000000' '#5a2e5a60'
  lit_layer 0.8 2 skyline base=0.74 hmin=0.1 hmax=0.3 wmin=0.045 wmax=0.1 colour='#140f28' win=0.24 \
    wincol='#ffb04c' pagoda=0.12
  # The street: wet stone that mirrors the light above it.
  ARGS+=('(' -size "${w}x$((h * 26 / 100))" gradient:'#1c1430'-'#07050d' ')' -gravity south -compose over
    -composite -gravity northwest)
  lit_layer 0.9 2 streethouses colour='#07050e' trim='#2e1620' sign='#6a2420' shop='#ff9a40'
  lit_layer 1.3 3 lanterncords size=0.06 body='#f06a38' body2='#ff9a3c' far='#c0583a' dark='#2a0d12' \
    cord='#07050e'
  reflect_layer 0.55 76 45
  add_vignette 35
  add_grain 0.35
}

# The battlefield of the usa route: a burnt plain under a sky of smoke, a city burning behind it.
place_battlefield() {
  sky '#1a0e14' '#6a2418' '#c0582a'
  add_glow 0.9 embers n=30 ymin=0.55 ymax=0.7 c1='#ff8030' c2='#ff5020'
  add_shapes ruins base=0.7 hmin=0.08 hmax=0.22 colour='#2a1410' seed=3
  ARGS+=('(' -size "${w}x${h}" xc:none -draw "$(shapes smoke n=7 colour='#1a1010' op=0.7)" -resize 12.5% -blur 0x2
    -resize "${w}x${h}!" ')' -compose over -composite)
  lit_layer 0.6 3 ruins base=0.76 hmin=0.12 hmax=0.3 colour='#120a0a' holes='#ff7a2a' seed=8
  add_shapes ground y=0.8 colour='#24160f' rim='#4a2c1c' pit='#0e0807' debris='#0e0807' n=9
  lit_layer 1.2 2 embers n=160 ymin=0.1 ymax=0.95
  add_vignette 40
  add_grain 0.4
}

# Ruins at dusk: broken walls under a grey-violet sky, light falling through the gaps.
place_ruins() {
  sky '#3a3450' '#8a7a80' '#c0a088'
  add_shapes clouds n=6 ymin=0.1 ymax=0.35 smin=0.2 smax=0.4 colour='#5a5068' op=0.5
  add_shapes ruins base=0.72 hmin=0.1 hmax=0.25 colour='#5a4a4e' seed=2
  add_haze '#00000000' '#c0a08850'
  add_shapes rays x=0.6 n=5 op=0.08 colour='#fff0d0'
  add_shapes ruins base=0.84 hmin=0.2 hmax=0.55 colour='#2e2428' holes='#8a7a80' seed=9
  add_shapes ground y=0.86 colour='#3a2e2a' rim='#5a4a40' pit='#201816' debris='#1a1412' n=5
  add_vignette 35
  add_grain 0.35
}

# The hangar: steel under hanging lamps, the old armoured suit kneeling in its bay.
place_hangar() {
  sky '#101418' '#2a3038' '#1a1e22'
  # Wall panels and ceiling trusses.
  local mvg="fill none stroke #3a424c stroke-width 3" i x
  for ((i = 0; i <= 12; i++)); do
    x=$((w * i / 12))
    mvg+=" line $x,$((h * 12 / 100)) $x,$((h * 78 / 100))"
  done
  mvg+=" stroke #222830 stroke-width 10 line 0,$((h * 12 / 100)) $w,$((h * 12 / 100))"
  for ((i = 0; i < 12; i++)); do
    x=$((w * i / 12))
    mvg+=" stroke-width 5 line $x,$((h * 12 / 100)) $((x + w / 24)),$((h * 2 / 100))"
    mvg+=" line $((x + w / 24)),$((h * 2 / 100)) $((x + w / 12)),$((h * 12 / 100))"
  done
  mvg+=" stroke-width 8 line 0,$((h * 2 / 100)) $w,$((h * 2 / 100)) stroke none"
  ARGS+=(-draw "$mvg")
  # The floor with its warning stripes.
  ARGS+=(-fill '#15181c' -draw "rectangle 0,$((h * 78 / 100)) $w,$h")
  mvg="fill #c8a020"
  for ((x = -60; x < w; x += 80)); do
    mvg+=" polygon $x,$((h * 80 / 100)) $((x + 40)),$((h * 80 / 100)) $((x + 70)),$((h * 83 / 100)) $((x + 30)),$((h * 83 / 100))"
  done
  ARGS+=(-draw "$mvg")
  # Light cones from the lamps.
  mvg="fill #fff4d8 fill-opacity 0.18"
  for x in 20 50 80; do
    mvg+=" polygon $((w * x / 100 - 20)),$((h * 14 / 100)) $((w * x / 100 + 20)),$((h * 14 / 100)) $((w * x / 100 + w / 7)),$((h * 80 / 100)) $((w * x / 100 - w / 7)),$((h * 80 / 100))"
  done
  ARGS+=('(' -size "${w}x${h}" xc:none -draw "$mvg" -resize 25% -blur 0x3 -resize "${w}x${h}!" ')'
    -compose screen -composite -compose over)
  lit_layer 1.2 2 mech x=0.6 y=0.8 size=0.62 colour='#1e232a' edge='#59636e' eye='#50ffb0' kneel=1
  mvg="fill #fff2c8"
  for x in 20 50 80; do
    mvg+=" roundrectangle $((w * x / 100 - 30)),$((h * 12 / 100)) $((w * x / 100 + 30)),$((h * 15 / 100)) 6,6"
  done
  ARGS+=('(' -size "${w}x${h}" xc:none -draw "$mvg" -write mpr:layer +delete ')')
  glow_of_layer 1.4 3
  add_vignette 40
  add_grain 0.35
}

# The same city by day: a street under a clear sky, its lanterns unlit on their cords.
place_street() {
  sky '#5f9ad8' '#cfe4f6' '#e8eef0'
  add_shapes clouds n=5 ymin=0.12 ymax=0.32 smin=0.15 smax=0.3 colour='#ffffff' op=0.85
  add_shapes skyline base=0.66 hmin=0.08 hmax=0.24 wmin=0.035 wmax=0.08 colour='#a8b8cc' pagoda=0.2 seed=5
  add_shapes skyline base=0.74 hmin=0.1 hmax=0.3 wmin=0.045 wmax=0.1 colour='#7a8aa0' win=0.3 \
    wincol='#c8daf0' pagoda=0.12
  ARGS+=('(' -size "${w}x$((h * 26 / 100))" gradient:'#a09a94'-'#6a625c' ')' -gravity south -compose over
    -composite -gravity northwest)
  add_shapes streethouses colour='#4a3a3a' trim='#7a5a4a' sign='#8a3a30' shop='#d8c8a8'
  add_shapes lanterncords size=0.06 body='#d0503a' body2='#e0703a' far='#c06050' dark='#3a1a1a' cord='#3a2a2a'
  add_shapes rays x=0.2 n=4 op=0.07 colour='#fffbe8'
  add_vignette 20
  add_grain 0.3
}

# A park by day: trees, a path, a bench and a lamp under a summer sky.
place_park() {
  sky '#4f8fd8' '#bfe0f8' '#e8f4e0'
  add_glow 0.6 mooncircle x=0.82 y=0.1 r=0.2 colour='#fff8e0'
  add_shapes clouds n=4 ymin=0.1 ymax=0.3 smin=0.15 smax=0.28 colour='#ffffff' op=0.9 seed=4
  add_shapes hills base=0.66 amp=0.1 colour='#8ab8a0' waves=2
  add_shapes treeline y=0.66 size=0.1 colour='#4f8a5a' seed=3
  ARGS+=('(' -size "${w}x$((h * 36 / 100))" gradient:'#7cb860'-'#4c8a3c' ')' -gravity south -compose over
    -composite -gravity northwest)
  add_shapes grass y=0.66 n=500 colour='#3f7a36'
  add_shapes parktrees leaf='#2f6b3f' light='#7cb85a' trunk='#4a3426' path='#d8c8a0' bench='#6a4a30' \
    post='#2a2a30' lamp='#f4ecd0'
  add_shapes rays x=0.85 n=5 op=0.08 colour='#fffbe0'
  add_vignette 20
  add_grain 0.3
}

# The open sky: a deep blue overhead, clouds heaped in the light, birds far off.
place_sky() {
  sky '#2f6fd0' '#8fc4f0' '#e4f2fc'
  add_glow 0.8 mooncircle x=0.25 y=0.7 r=0.3 colour='#fff6e0'
  add_shapes clouds n=4 ymin=0.2 ymax=0.35 smin=0.2 smax=0.35 colour='#eef4fc' op=0.7 seed=2
  add_shapes clouds n=5 ymin=0.55 ymax=0.9 smin=0.3 smax=0.5 colour='#ffffff' op=0.95 seed=7
  add_shapes birds n=7 x0=0.55 x1=0.8 y0=0.15 y1=0.3 colour='#34405a'
  add_grain 0.3
}

# Sunset over the harbour: the sun low over the water, the city dark against it.
place_sunset() {
  sky '#2a2050' '#d85a4a' '#ffb060'
  add_glow 1.0 mooncircle x=0.62 y=0.6 r=0.22 colour='#ffb050'
  add_shapes clouds n=5 ymin=0.15 ymax=0.4 smin=0.2 smax=0.4 colour='#7a3a5a' op=0.6 seed=3
  add_shapes mooncircle x=0.62 y=0.61 r=0.07 colour='#ffe0a0'
  ARGS+=('(' -size "${w}x$((h * 34 / 100))" gradient:'#a04a48'-'#2a1a30' ')' -gravity south -compose over
    -composite -gravity northwest)
  lit_layer 0.6 2 skyline base=0.67 hmin=0.04 hmax=0.16 wmin=0.03 wmax=0.07 colour='#241430' win=0.08 \
    wincol='#ffb04c' pagoda=0.2 seed=4 foot=0.675
  lit_layer 1.0 2 water y=0.675 x=0.62 n=260 colour='#ffd090'
  add_shapes birds n=5 x0=0.2 x1=0.45 y0=0.2 y1=0.35 colour='#2a1a30'
  add_vignette 30
  add_grain 0.35
}

# The school roof: a fence against the sky, the city far below.
place_rooftop() {
  sky '#5a9ae0' '#d4e8f8'
  add_shapes clouds n=5 ymin=0.1 ymax=0.4 smin=0.15 smax=0.3 colour='#ffffff' op=0.85 seed=9
  add_shapes skyline base=0.7 hmin=0.03 hmax=0.12 wmin=0.02 wmax=0.05 colour='#9ab0c8' pagoda=0.1 seed=3
  ARGS+=(-fill '#b8b4ac' -draw "rectangle 0,$((h * 80 / 100)) $w,$h"
    -fill '#9a968e' -draw "rectangle 0,$((h * 80 / 100)) $w,$((h * 82 / 100))")
  add_shapes fence y0=0.45 y1=0.8 colour='#3a4a58' op=0.75
  add_vignette 20
  add_grain 0.3
}

# A room in the evening: lamplight, a window onto the dusk, books.
place_room() {
  sky '#d8c0a0' '#b8987a'
  add_shapes room
  lit_layer 1.2 4 roomlamp
  add_glow 0.5 mooncircle x=0.5 y=0.14 r=0.35 colour='#8a5a20'
  add_vignette 45
  add_grain 0.35
}

# A classroom in the morning: the board, the desks, sunlight from the windows.
place_classroom() {
  sky '#ece8dc' '#d8d4c4'
  add_shapes classroom
  add_shapes rays x=0.05 n=4 op=0.06 colour='#fffbe8'
  add_vignette 25
  add_grain 0.3
}

# A school corridor in the afternoon.
place_corridor() {
  sky '#e0dcd0' '#c0b8a8'
  add_shapes corridor
  add_vignette 35
  add_grain 0.3
}

# The attack pictures: a slash of white-hot light, a beam; both slide across the stage.
place_attack_slash() {
  ARGS=(-size "$((w / 4))x$((h / 4))" radial-gradient:'#c02018'-'#1a0204' -resize "${w}x${h}!")
  add_shapes streaks n=80 colour='#ff8060'
  lit_layer 1.4 3 slash colour='#fff4e8'
  add_grain 0.3
}

place_attack_beam() {
  sky '#020818' '#0a2a6a' '#020818'
  add_shapes streaks n=90 colour='#80c0ff'
  lit_layer 1.5 4 beam y=0.5
  add_glow 0.8 embers n=80 ymin=0.3 ymax=0.7 c1='#a0e0ff' c2='#ffffff'
  add_grain 0.3
}

# The recollection filter: old paper in sepia, darker at the edges.
place_past() {
  ARGS=(-size "$((w / 4))x$((h / 4))" radial-gradient:'#c09a60'-'#5a3a1c' -resize "${w}x${h}!")
  add_grain 0.5
}

# The blue filter: deep blue, darker at the edges.
place_blue() {
  ARGS=(-size "$((w / 4))x$((h / 4))" radial-gradient:'#5a86e8'-'#1a2a78' -resize "${w}x${h}!")
}

# Plain grounds for fades and centred text.
place_black() { ARGS=(-size "${w}x${h}" xc:'#000000'); }
place_white() { ARGS=(-size "${w}x${h}" xc:'#ffffff'); }

# What an empty save slot shows: an unlit lantern on a dark ground.
place_nodata() {
  sky "$NIGHT" "$INK"
  local mvg="fill none stroke #ffffff stroke-opacity 0.05 stroke-width 2" x
  for ((x = -h; x < w; x += 14)); do mvg+=" line $x,$h $((x + h)),0"; done
  ARGS+=(-draw "$mvg stroke-opacity 1 stroke none")
  add_shapes lanternicon x=0.5 y=0.5 size=0.5 body='#3a3450' dark='#22203a' rib='#16142a'
}

# The views of the overlay's zoom window: the foe on the battlefield, the watchtower behind it.
place_zoom_target() {
  sky '#3a1a16' '#8a3a22' '#c0602a'
  add_shapes ruins base=0.75 hmin=0.1 hmax=0.3 colour='#2a1410' seed=4
  lit_layer 1.3 2 mech x=0.5 y=0.92 size=0.7 colour='#15100e' edge='#5a3a2a' eye='#ff3020'
  add_glow 0.8 embers n=40 ymin=0.2 ymax=0.9
  add_grain 0.4
}

place_zoom_tower() {
  sky '#1a1020' '#5a2a30' '#a04a2a'
  ARGS+=('(' -size "${w}x${h}" xc:none -fill '#fff0c0' -draw "polygon $((w / 2)),$((h * 31 / 100)) $w,$((h * 5 / 100)) $w,$((h * 30 / 100))" -resize 25% -blur 0x3 -resize "${w}x${h}!" -channel A -evaluate multiply 0.5 +channel ')' -compose screen -composite -compose over)
  lit_layer 1.2 2 tower colour='#120c0c' lit='#ffcf70'
  add_grain 0.4
}

# ---------------------------------------------------------------------------------------------
# The menu screens: the title, the route question, and the backdrops of the screens whose
# controls the game draws over them (configuration, save and load, gallery, music room).
# ---------------------------------------------------------------------------------------------

# The title: sky lanterns rising over the city at night, clear of the logo and the buttons.
place_title() {
  sky '#04061a' '#1c1a46' '#4a2a50'
  add_glow 1.0 mooncircle x=0.17 y=0.2 r=0.1 colour='#6a6070'
  add_shapes stars n=300 ymax=0.45
  add_shapes mooncircle x=0.17 y=0.2 r=0.05 colour='#fff2d8'
  add_shapes skyline base=0.8 hmin=0.05 hmax=0.16 wmin=0.03 wmax=0.07 colour='#241c44' pagoda=0.25 seed=11
  add_haze '#00000000' '#4a2a5040'
  lit_layer 1.1 3 skylanterns n=70 ymin=0.04 ymax=0.42 smin=0.008 smax=0.045 x0=0.52 y0=0 x1=0.95 y1=0.45 \
    colour='#f0963a' core='#ffd07a' seed=4
  lit_layer 0.7 2 skylanterns n=16 ymin=0.44 ymax=0.66 smin=0.008 smax=0.02 x0=0.1 y0=0.44 x1=1 y1=0.7 \
    colour='#c8783a' core='#e8b070' seed=6
  lit_layer 0.6 2 skyline base=0.9 hmin=0.06 hmax=0.18 wmin=0.04 wmax=0.09 colour='#0e0b20' win=0.2 \
    wincol='#d08a40' pagoda=0.1 seed=12
  add_vignette 40
  add_grain 0.35
}

# The route question: a single great lantern falling over a river at dusk, a bridge across it.
place_route() {
  sky '#0c0818' '#3a1430' '#7a2a38'
  add_glow 1.0 mooncircle x=0.5 y=0.14 r=0.16 colour='#a04a2a'
  add_shapes stars n=120 ymax=0.3
  lit_layer 1.2 4 lanternicon x=0.5 y=0.14 size=0.2 body='#ffae50' dark='#2a0a10' rib='#8a3018'
  add_shapes skyline base=0.64 hmin=0.04 hmax=0.14 wmin=0.03 wmax=0.07 colour='#1a0c1e' pagoda=0.3 seed=21 foot=0.645
  ARGS+=('(' -size "${w}x$((h * 36 / 100))" gradient:'#3a1430'-'#0a0610' ')' -gravity south -compose over
    -composite -gravity northwest)
  lit_layer 0.9 2 water y=0.645 x=0.5 n=160 colour='#ff9a50' seed=3
  # The bridge: an arch with its rail.
  ARGS+=(-fill '#0a0610' -draw "path 'M -10,$((h * 70 / 100)) Q $((w / 2)),$((h * 52 / 100)) $((w + 10)),$((h * 70 / 100)) L $((w + 10)),$((h * 74 / 100)) Q $((w / 2)),$((h * 57 / 100)) -10,$((h * 74 / 100)) Z'")
  local mvg="fill none stroke #0a0610 stroke-width 5" x y
  for ((x = 0; x <= w; x += w / 24)); do
    y=$(awk -v x="$x" -v w="$w" -v h="$h" 'BEGIN { t = x / w; printf "%d", (1-t)*(1-t)*h*0.7 + 2*(1-t)*t*h*0.52 + t*t*h*0.7 }')
    mvg+=" line $x,$y $x,$((y - h * 4 / 100))"
  done
  ARGS+=(-draw "$mvg")
  add_vignette 45
  add_grain 0.35
}

# backdrop TOP BOTTOM C1 C2 C3: the ground of a menu screen: a gradient with soft lights out of
# focus, thickest along the bottom.
backdrop() {
  sky "$1" "$2"
  ARGS+=('(' -size "${w}x${h}" xc:none -draw "$(shapes bokeh n=70 ymin=0 ymax=1 rmin=0.01 rmax=0.06 c1="$3" c2="$4" c3="$5")"
    -resize 12.5% -blur 0x2 -resize "${w}x${h}!" -channel A -evaluate multiply 0.5 +channel ')'
    -compose screen -composite -compose over)
  add_vignette 40
}

# card X1 Y1 X2 Y2: a panel of dark glass with a lantern-gold rim, behind a group of controls.
card() {
  ARGS+=(-fill "#0b0c1ea0" -draw "roundrectangle $1,$2 $3,$4 22,22"
    -fill none -stroke "#ffb54a70" -strokewidth 2 -draw "roundrectangle $1,$2 $3,$4 22,22" -stroke none)
}

# heading X Y W JAPANESE ENGLISH: a row caption with its diamond, a line under it.
heading() {
  local x=$1 y=$2 wd=$3
  diamond_at $((x + 8)) $((y + 22)) 7 "$LANTERN"
  add_caption $((x + 26)) "$y" $((wd * 60 / 100)) 44 "$CREAM" "$4" "$FONT_BOLD" west
  add_text $((x + 26 + wd * 45 / 100)) $((y + 10)) $((wd * 55 / 100 - 30)) 30 "${MIST}" "$5" "$FONT_REGULAR" east
  ARGS+=(-fill none -stroke "${LANTERN}50" -strokewidth 1 -draw "line $x,$((y + 48)) $((x + wd)),$((y + 48))" -stroke none)
}
diamond_at() {
  ARGS+=(-fill "$4" -draw "polygon $1,$(($2 - $3)) $(($1 + $3)),$2 $1,$(($2 + $3)) $(($1 - $3)),$2")
}

# title_block X Y W ENGLISH JAPANESE: a screen's name in serif capitals with its reading.
title_block() {
  local x=$1 y=$2 wd=$3
  add_caption "$x" "$y" "$wd" 70 "$GLOW" "$4" "$FONT_SERIF" west
  add_caption "$x" $((y + 68)) "$wd" 30 "$CREAM" "$5" "$FONT_REGULAR" west
}

# The configuration's pages: a card behind each group of controls, a caption above each row
# (the game draws the controls over them), the bar of page buttons at the bottom.
place_config() {
  local page=$1
  backdrop '#141836' '#06070f' '#ffb54a' '#e0582e' '#a8bde2'
  title_block 1500 20 380 'CONFIG' "$([ "$page" = general ] && echo '設定 ・ 一般' || echo '設定 ・ テキスト')"
  if [ "$page" = general ]; then
    card 80 110 930 610
    heading 113 124 781 '画面サイズ' 'WINDOW'
    heading 113 289 512 'ゲームのカーソル' 'GAME CURSOR'
    heading 113 451 512 'カーソルを自動で隠す' 'AUTO HIDE'
    card 955 220 1845 690
    heading 986 240 817 'BGM' 'MUSIC'
    heading 986 402 817 'SE' 'SOUND EFFECTS'
    heading 986 564 817 'MAIN' 'ALL SOUND'
  else
    card 80 160 930 700
    heading 113 174 512 '既読だけスキップ' 'SKIP READ ONLY'
    heading 113 367 782 '文字の速さ' 'TEXT SPEED'
    heading 117 565 774 'ウィンドウの濃さ' 'WINDOW OPACITY'
    card 980 220 1852 790
    heading 1008 234 816 'プレビュー' 'PREVIEW'
    card 80 735 680 1030
    heading 113 749 534 'フォント' 'FONT'
  fi
  # The bar of the page buttons.
  ARGS+=(-fill '#0b0c1ec0' -draw "roundrectangle 700,935 1710,1045 26,26"
    -fill none -stroke '#ffb54a60' -strokewidth 2 -draw "roundrectangle 700,935 1710,1045 26,26" -stroke none)
  add_grain 0.25
}

# The save and load screens: the screen's name at the top, the page buttons on an arc of light.
place_slots() {
  local which=$1
  if [ "$which" = save ]; then
    backdrop '#2a1418' '#0a0608' '#ffb54a' '#e0582e' '#ffd98c'
    title_block 96 18 600 'SAVE' 'セーブ ・ 記録する場所を選んでください'
  else
    backdrop '#0e2228' '#04080a' '#7ad0b8' '#ffb54a' '#a8bde2'
    title_block 96 18 600 'LOAD' 'ロード ・ 続きから始める記録を選んでください'
  fi
  # The arc through the page buttons (their middles, from page 1 to page 10).
  ARGS+=(-fill none -stroke '#ffb54a60' -strokewidth 3
    -draw "path 'M 140,1024 Q 960,930 1780,1024'" -stroke none)
  add_grain 0.25
}

# The gallery: a gilt frame around each of the twelve places of a page.
place_gallery() {
  backdrop '#241432' '#08040c' '#ffb54a' '#c06ad0' '#a8bde2'
  title_block 98 20 700 'GALLERY' 'ギャラリー ・ 思い出の一枚'
  local r c x y
  for r in 0 1 2; do
    for c in 0 1 2 3; do
      x=$((98 + c * 428)); y=$((134 + r * 247))
      ARGS+=(-fill '#00000080' -draw "roundrectangle $((x - 10)),$((y - 6)) $((x + 404)),$((y + 233)) 8,8"
        -fill none -stroke '#d8a84e' -strokewidth 3 -draw "rectangle $((x - 6)),$((y - 6)) $((x + 395)),$((y + 224))"
        -stroke '#d8a84e60' -strokewidth 1 -draw "rectangle $((x - 12)),$((y - 12)) $((x + 401)),$((y + 230))" -stroke none)
    done
  done
  ARGS+=(-fill '#0b0c1ec0' -draw "roundrectangle 640,938 1280,1040 26,26")
  add_grain 0.25
}

# The music room: the tracks' first column on a card, a record and the player's controls beside it.
place_music() {
  backdrop '#10242a' '#04080a' '#7ad0b8' '#ffb54a' '#a8bde2'
  title_block 96 20 700 'MUSIC ROOM' '音楽鑑賞 ・ 聴きたい曲を選んでください'
  card 80 174 690 910
  # The record.
  local cx=964 cy=330 k
  ARGS+=(-fill '#101014' -draw "circle $cx,$cy $((cx + 130)),$cy" -fill none -stroke '#2a2a34' -strokewidth 2)
  for k in 120 108 96 84 72 60; do ARGS+=(-draw "circle $cx,$cy $((cx + k)),$cy"); done
  ARGS+=(-stroke none -fill "$EMBER" -draw "circle $cx,$cy $((cx + 40)),$cy" -fill "$GLOW" -draw "circle $cx,$cy $((cx + 8)),$cy"
    -fill '#ffffff20' -draw "path 'M $((cx - 90)),$((cy - 90)) A 127,127 0 0,1 $((cx + 60)),$((cy - 115)) L $cx,$cy Z'")
  ARGS+=(-fill '#0b0c1ec0' -draw "roundrectangle 810,460 1118,580 20,20"
    -fill none -stroke '#ffb54a70' -strokewidth 2 -draw "roundrectangle 810,460 1118,580 20,20" -stroke none)
  ARGS+=(-fill '#0b0c1ec0' -draw "roundrectangle 640,938 1280,1040 26,26")
  add_grain 0.25
}

# ---------------------------------------------------------------------------------------------
# Event pictures: a place, its hour, and the characters in it, framed as a shot of their own.
# ---------------------------------------------------------------------------------------------

# tint LIGHT: the hour laid over a place drawn by day or by night.
tint() {
  case "$1" in
    dusk)
      ARGS+=('(' -size "${w}x${h}" gradient:'#ffc890'-'#9a5a8a' ')' -compose multiply -composite -compose over)
      add_glow 0.5 mooncircle x=0.8 y=0.7 r=0.4 colour='#a04a20'
      ;;
    night)
      ARGS+=('(' -size "${w}x${h}" gradient:'#5a62b0'-'#2a2a5a' ')' -compose multiply -composite -compose over)
      add_glow 0.6 mooncircle x=0.5 y=0.1 r=0.3 colour='#a06a30'
      ;;
    ember)
      ARGS+=('(' -size "${w}x${h}" gradient:'#ff9a60'-'#7a2a3a' ')' -compose multiply -composite -compose over)
      lit_layer 1.2 2 embers n=120 ymin=0.05 ymax=0.95
      ;;
    *) ;;
  esac
}

# The event picture of this row: scene= the place, light= its hour, cast= "who:expr+who:expr",
# shot= wide (the figures at full height), close (the upper bodies, near), far (small, in the
# middle of the place).
event_cg() {
  local place cast shot light n i who expr sc x y
  place=$(param scene park)
  cast=$(param cast akane:normal)
  shot=$(param shot wide)
  light=$(param light day)
  "place_$place"
  tint "$light"
  IFS=+ read -r -a members <<<"$cast"
  n=${#members[@]}
  for ((i = 0; i < n; i++)); do
    who=${members[$i]%%:*}
    expr=${members[$i]#*:}
    case "$shot" in
      close) sc=$(awk -v h="$h" 'BEGIN { printf "%.4f", h * 1.7 / 1000 }'); y=$((h * 4 / 100)) ;;
      far) sc=$(awk -v h="$h" 'BEGIN { printf "%.4f", h * 0.55 / 1000 }'); y=$((h * 48 / 100)) ;;
      *) sc=$(awk -v h="$h" 'BEGIN { printf "%.4f", h * 0.95 / 1000 }'); y=$((h * 10 / 100)) ;;
    esac
    # Figures side by side, each centred on its share of the width.
    x=$(awk -v w="$w" -v n="$n" -v i="$i" -v sc="$sc" -v shot="$shot" 'BEGIN {
      c = n == 1 ? 0.5 : (shot == "close" ? 0.26 + 0.48 * i : (shot == "far" ? 0.42 + 0.16 * i : 0.3 + 0.4 * i));
      printf "%d", w * c - 400 * sc }')
    ARGS+=(-draw "$(shapes figure who="$who" expr="$expr" scale="$sc" x="$x" y="$y" flip=$((i == 1 && n == 2)))")
  done
  add_vignette 35
  add_grain 0.3
}
