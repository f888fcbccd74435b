# The armoured suit's display (the overlay of battle scenes) and the screen effects: drawn in the
# suit's green light, with the amber of the look for warnings. Sourced by picture.sh; each
# function fills ARGS for one convert at $w x $h. The words on these pictures are the display's
# own readouts (the system's name, the lamps' names), never the state of a control.

HUD='#38ff9c'
HUD_DIM='#1f7a52'

# The boot cut-in: the system's emblem on a field of light, cut away by the white circle.
hud_cutin() {
  local c1 c2
  c1=$(param from '#e8fbff')
  c2=$(param to '#3a8ac0')
  ARGS=(-size "${h}x${w}" "gradient:$c1-$c2" -rotate -90 +repage)
  local mvg="fill none stroke #ffffff stroke-opacity 0.25 stroke-width 2" x y
  for ((y = 0; y < h + 80; y += 70)); do
    for ((x = ((y / 70) % 2) * 60; x < w + 120; x += 120)); do
      mvg+=" polygon $x,$((y - 35)) $((x + 30)),$((y - 17)) $((x + 30)),$((y + 17)) $x,$((y + 35)) $((x - 30)),$((y + 17)) $((x - 30)),$((y - 17))"
    done
  done
  ARGS+=(-draw "$mvg stroke-opacity 1 stroke none")
  ARGS+=(-fill '#ffffff70' -draw "polygon 0,$((h * 34 / 100)) $w,$((h * 18 / 100)) $w,$((h * 46 / 100)) 0,$((h * 62 / 100))")
  add_caption $((w / 10)) $((h * 30 / 100)) $((w * 8 / 10)) $((h * 22 / 100)) "$(param ink '#0a2a44')" 'U.S.A.' "$FONT_SERIF" center '#ffffff'
  add_text $((w / 10)) $((h * 53 / 100)) $((w * 8 / 10)) $((h * 5 / 100)) "$(param ink '#0a2a44')" 'UNITERAL SAPRESSION ARMER' "$FONT_BOLD"
}

# The centre message of the boot, revealed from the left.
hud_centermess() {
  ARGS=(-size "${w}x${h}" xc:none -fill '#000000b0' -draw "rectangle 0,$((h * 43 / 100)) $w,$((h * 57 / 100))"
    -fill "$HUD" -draw "rectangle 0,$((h * 43 / 100)) $w,$((h * 43 / 100 + 3))"
    -draw "rectangle 0,$((h * 57 / 100 - 3)) $w,$((h * 57 / 100))")
  local x
  for ((x = 40; x < w; x += 80)); do ARGS+=(-draw "rectangle $x,$((h * 43 / 100 + 8)) $((x + 30)),$((h * 43 / 100 + 11))"); done
  add_caption $((w / 10)) $((h * 45 / 100)) $((w * 8 / 10)) $((h * 7 / 100)) "$HUD" 'Uniteral Sapression Armer Operation System' "$FONT_BOLD" center '#003018'
  add_text $((w / 10)) $((h * 52 / 100)) $((w * 8 / 10)) $((h * 3 / 100)) "${HUD}b0" 'SYSTEM BOOT  ////  ARMOUR LINK  ////  ALL SECTIONS' "$FONT_REGULAR"
}

# The load graph: a ring of segments, one bright, turned by the game while the system loads.
hud_ring() {
  local cx=$((w / 2)) cy=$((h / 2)) r=$((w * 44 / 100)) a
  ARGS=(-size "${w}x${h}" xc:none -fill none -strokewidth $((w / 16)))
  for a in 0 30 60 90 120 150 180 210 240 270 300 330; do
    if [ "$a" -eq 0 ]; then ARGS+=(-stroke '#eafff4'); elif [ "$a" -lt 90 ]; then ARGS+=(-stroke "${HUD}c0"); else ARGS+=(-stroke "${HUD}50"); fi
    ARGS+=(-draw "arc $((cx - r)),$((cy - r)) $((cx + r)),$((cy + r)) $a,$((a + 24))")
  done
  ARGS+=(-strokewidth 2 -stroke "${HUD}90" -draw "circle $cx,$cy $((cx + r * 7 / 10)),$cy" -draw "circle $cx,$cy $((cx + r * 4 / 10)),$cy" -stroke none)
  for a in 0 45 90 135 180 225 270 315; do
    ARGS+=(-fill "$HUD" -draw "translate $cx,$cy rotate $a rectangle -3,$((-r * 7 / 10 - 12)) 3,$((-r * 7 / 10 + 12))")
  done
}

# The monitor panel of the normal mode: brackets at the corners, scales along the edges, the
# reticle in the middle; the rest is clear.
hud_panel() {
  local c="$HUD"
  ARGS=(-size "${w}x${h}" xc:none -fill none -stroke "$c" -strokewidth 5
    -draw "polyline 30,200 30,30 200,30" -draw "polyline $((w - 200)),30 $((w - 31)),30 $((w - 31)),200"
    -draw "polyline 30,$((h - 200)) 30,$((h - 31)) 200,$((h - 31))"
    -draw "polyline $((w - 200)),$((h - 31)) $((w - 31)),$((h - 31)) $((w - 31)),$((h - 200))"
    -strokewidth 2 -stroke "${c}70")
  local i
  for ((i = 240; i < w - 240; i += 40)); do
    if [ $((i % 200)) -eq 40 ]; then ARGS+=(-draw "line $i,30 $i,54"); else ARGS+=(-draw "line $i,30 $i,42"); fi
  done
  for ((i = 240; i < h - 240; i += 40)); do ARGS+=(-draw "line $((w - 31)),$i $((w - 43)),$i"); done
  ARGS+=(-draw "circle $((w / 2)),$((h / 2)) $((w / 2 + 46)),$((h / 2))"
    -draw "line $((w / 2 - 110)),$((h / 2)) $((w / 2 - 56)),$((h / 2))" -draw "line $((w / 2 + 56)),$((h / 2)) $((w / 2 + 110)),$((h / 2))"
    -draw "line $((w / 2)),$((h / 2 - 110)) $((w / 2)),$((h / 2 - 56))" -draw "line $((w / 2)),$((h / 2 + 56)) $((w / 2)),$((h / 2 + 110))"
    -stroke "${c}40" -draw "line 0,$((h / 2)) $((w / 2 - 200)),$((h / 2))" -draw "line $((w / 2 + 200)),$((h / 2)) $w,$((h / 2))" -stroke none)
  add_text $((w / 2 - 200)) 96 400 28 "${c}c0" 'U.S.A.  OPERATION SYSTEM' "$FONT_BOLD"
}

# A lamp of the display (122 x 28): its name, lit in its colour when on.
hud_lamp() {
  local look c caption
  look=$(param look off)
  c=$(param colour "$HUD")
  caption=$(param caption)
  ARGS=(-size "${w}x${h}" xc:none)
  if [ "$look" = on ]; then
    box 0 0 $((w - 1)) $((h - 1)) 5 "$(mix "$c" '#ffffff' 30)" "$c"
    rim 0 0 $((w - 1)) $((h - 1)) 5 '#ffffff' 2
    add_text 6 3 $((w - 12)) $((h - 6)) "$INK" "$caption"
  else
    box 0 0 $((w - 1)) $((h - 1)) 5 '#101812e0' '#080c0ae0'
    rim 0 0 $((w - 1)) $((h - 1)) 5 "$(mix "$c" '#000000' 55)" 2
    add_text 6 3 $((w - 12)) $((h - 6)) "$(mix "$c" '#000000' 50)" "$caption"
  fi
}

# A battery gauge (330 x 56): its name and ten full segments.
hud_battery() {
  local c caption k x
  c=$(param colour "$HUD")
  caption=$(param caption)
  ARGS=(-size "${w}x${h}" xc:none)
  box 0 0 $((w - 1)) $((h - 1)) 6 '#06140ee0' '#020a06e0'
  rim 0 0 $((w - 1)) $((h - 1)) 6 "$c" 2
  add_text 8 4 96 $((h - 8)) "$c" "$caption" "$FONT_BOLD" west
  for ((k = 0; k < 10; k++)); do
    x=$((110 + k * 21))
    ARGS+=(-fill "$(mix "$c" '#ffffff' $((k * 3)))" -draw "polygon $x,12 $((x + 16)),12 $((x + 12)),$((h - 12)) $((x - 4)),$((h - 12))")
  done
}

# The ECM panel (168 x 157): the emblem of a jamming wave, lit when on.
hud_ecm() {
  local look c fg bg
  look=$(param look off)
  c=$(param colour '#60c0ff')
  if [ "$look" = on ]; then fg="$c"; bg='#06203ae8'; else fg="$(mix "$c" '#000000' 60)"; bg='#0a1014e0'; fi
  ARGS=(-size "${w}x${h}" xc:none)
  box 0 0 $((w - 1)) $((h - 1)) 10 "$bg" "$bg"
  rim 0 0 $((w - 1)) $((h - 1)) 10 "$fg" 3
  local cx=$((w / 2)) cy=$((h * 46 / 100)) k
  ARGS+=(-fill none -stroke "$fg" -strokewidth 5)
  for k in 18 34 50; do ARGS+=(-draw "arc $((cx - k)),$((cy - k)) $((cx + k)),$((cy + k)) 200,340"); done
  ARGS+=(-stroke none -fill "$fg" -draw "circle $cx,$cy $((cx + 8)),$cy")
  [ "$look" = on ] && ARGS+=(-fill none -stroke "${c}60" -strokewidth 10 -draw "arc $((cx - 62)),$((cy - 62)) $((cx + 62)),$((cy + 62)) 200,340" -stroke none)
  add_text 10 $((h * 70 / 100)) $((w - 20)) $((h * 22 / 100)) "$fg" 'ECM'
}

# The radar (402 x 282): a scope with rings; on, a sweep of light and its trail.
hud_radar() {
  local lit fg bg cx=$((w / 2)) cy=$((h / 2 + 8)) r
  lit=$(param lit 0)
  if [ "$lit" = 1 ]; then fg="$HUD"; bg='#021a0ee8'; else fg="$HUD_DIM"; bg='#0a100ce0'; fi
  r=$((h * 42 / 100))
  ARGS=(-size "${w}x${h}" xc:none)
  box 0 0 $((w - 1)) $((h - 1)) 14 "$bg" "$bg"
  rim 0 0 $((w - 1)) $((h - 1)) 14 "$fg" 3
  if [ "$lit" = 1 ]; then
    ARGS+=('(' -size "${w}x${h}" xc:none -fill "${HUD}70" -draw "path 'M $cx,$cy L $((cx + r)),$cy A $r,$r 0 0,0 $((cx + r * 5 / 10)),$((cy - r * 87 / 100)) Z'"
      -blur 0x6 ')' -compose over -composite)
  fi
  ARGS+=(-fill none -stroke "$fg" -strokewidth 2 -draw "circle $cx,$cy $((cx + r)),$cy" -draw "circle $cx,$cy $((cx + r * 2 / 3)),$cy"
    -draw "circle $cx,$cy $((cx + r / 3)),$cy" -stroke "${fg}80"
    -draw "line $((cx - r)),$cy $((cx + r)),$cy" -draw "line $cx,$((cy - r)) $cx,$((cy + r))" -stroke none)
  [ "$lit" = 1 ] && ARGS+=(-fill none -stroke '#eafff4' -strokewidth 3 -draw "line $cx,$cy $((cx + r)),$cy" -stroke none)
  add_text 14 8 120 24 "$fg" 'RADAR' "$FONT_BOLD" west
}

# The marker of a foe on the radar: a red arrowhead with a glow.
hud_enemy() {
  ARGS=(-size "${w}x${h}" xc:none '(' -size "${w}x${h}" xc:none -fill '#ff3a2a' -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),$((h / 8))" -blur 0x4 ')'
    -compose over -composite -fill '#ff4a30' -stroke '#ffe0d0' -strokewidth 2
    -draw "polygon $((w / 2)),4 $((w - 6)),$((h - 7)) $((w / 2)),$((h * 7 / 10)) 5,$((h - 7))" -stroke none)
}

# The danger alert: the screen's edge burning red, hazard stripes, a warning sign at the top.
hud_alert() {
  ARGS=(-size "${w}x${h}" xc:none)
  ARGS+=('(' -size "${w}x${h}" xc:none -fill none -stroke '#ff2010' -strokewidth 80 -draw "rectangle 0,0 $((w - 1)),$((h - 1))"
    -resize 12.5% -blur 0x3 -resize "${w}x${h}!" ')' -compose over -composite)
  local mvg="fill #ff2a18e0" x
  for ((x = -40; x < w + 40; x += 60)); do
    mvg+=" polygon $x,0 $((x + 30)),0 $((x + 10)),26 $((x - 20)),26"
    mvg+=" polygon $x,$((h - 26)) $((x + 30)),$((h - 26)) $((x + 10)),$h $((x - 20)),$h"
  done
  ARGS+=(-draw "$mvg")
  ARGS+=(-fill '#200000c0' -draw "roundrectangle $((w / 2 - 220)),116 $((w / 2 + 220)),196 12,12"
    -fill none -stroke '#ff3a20' -strokewidth 3 -draw "roundrectangle $((w / 2 - 220)),116 $((w / 2 + 220)),196 12,12" -stroke none
    -fill '#ff3a20' -draw "polygon $((w / 2 - 190)),186 $((w / 2 - 160)),128 $((w / 2 - 130)),186")
  add_text $((w / 2 - 120)) 122 320 68 '#ffe0d8' 'DANGER' "$FONT_BOLD"
}

# The backdrop of the boot: the stage darkened behind a faint grid.
hud_dark() {
  ARGS=(-size "${w}x${h}" xc:'#000000e0' -stroke '#38ff9c28' -strokewidth 1)
  local i
  for ((i = 0; i < w; i += 80)); do ARGS+=(-draw "line $i,0 $i,$h"); done
  for ((i = 0; i < h; i += 80)); do ARGS+=(-draw "line 0,$i $w,$i"); done
  ARGS+=(-stroke none)
}

# Speed lines: white wedges from the edge towards the centre, the middle left clear.
effect_lines() {
  local seed lines line
  seed=$(param seed 1)
  lines=$(awk -v s="$seed" -v w="$w" -v h="$h" 'BEGIN { srand(s); cx = w / 2; cy = h / 2;
    for (i = 0; i < 110; i++) { a = (i + rand() * 0.8) * 6.283185 / 110; r1 = 0.3 + rand() * 0.2;
      r2 = 1.2; d = 0.003 + rand() * 0.006;
      printf "polygon %d,%d %d,%d %d,%d\n", cx + cos(a) * w * r1, cy + sin(a) * h * r1,
        cx + cos(a - d) * w * r2, cy + sin(a - d) * h * r2, cx + cos(a + d) * w * r2, cy + sin(a + d) * h * r2 } }')
  ARGS=(-size "${w}x${h}" xc:none -fill '#ffffffc0' -draw "$lines")
}

# Blood: splashes with drops and runs, on a clear ground.
effect_blood() {
  local drops
  drops=$(awk -v w="$w" -v h="$h" 'BEGIN { srand(11);
    for (i = 0; i < 9; i++) { x = rand() * w; y = rand() * h * 0.8; r = h * (0.03 + rand() * 0.06);
      printf "circle %d,%d %d,%d\n", x, y, x + r, y;
      for (k = 0; k < 10; k++) { a = rand() * 6.283; d = r * (1 + rand() * 1.4); q = r * (0.06 + rand() * 0.18);
        printf "circle %d,%d %d,%d\n", x + cos(a) * d, y + sin(a) * d, x + cos(a) * d + q, y + sin(a) * d }
      for (k = 0; k < 3; k++) { dx = x + (rand() - 0.5) * r; l = h * (0.05 + rand() * 0.15);
        printf "roundrectangle %d,%d %d,%d %d,%d\n", dx - r * 0.08, y, dx + r * 0.08, y + l, r * 0.08, r * 0.08 } } }')
  ARGS=(-size "${w}x${h}" xc:none -fill '#7a0008d8' -draw "$drops")
}

# The white circle (the rule picture of the boot cut-in): a soft white disc on black. The cut-in
# stretches it up to 21 times the screen, so a disc of h / 17 closes over the corners only near
# the end of the circle's growth.
effect_rulecircle() {
  ARGS=(-size "${w}x${h}" xc:black -fill white
    -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),$((h / 2 - h / 17))" -blur 0x6)
}
