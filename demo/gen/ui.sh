# The interface of the demo: buttons, panels, frames, icons, the cursor and the logo. Sourced by
# picture.sh. Each function fills ARGS with the arguments of one convert drawing the picture at
# $w x $h on a transparent ground. A control shows its state by light, colour and outline only: at
# rest it is dark glass with a faint rim, hovered it brightens and its rim turns to lantern light,
# pressed or chosen it is lit through (or, where the game writes white text over it, keeps a dark
# face inside a lit rim), disabled it is grey.

# box X1 Y1 X2 Y2 R TOP BOTTOM: a rounded box filled with a vertical gradient, composited onto ARGS.
box() {
  local x1=$1 y1=$2 x2=$3 y2=$4 r=$5 top=$6 bottom=$7 bw=$(($3 - $1 + 1)) bh=$(($4 - $2 + 1))
  ARGS+=('(' -size "${bw}x${bh}" "gradient:$top-$bottom" -alpha set '(' -size "${bw}x${bh}" xc:none -fill white
    -draw "roundrectangle 0,0 $((bw - 1)),$((bh - 1)) $r,$r" ')' -compose dstin -composite ')'
    -geometry "+$x1+$y1" -compose over -composite -geometry +0+0)
}

# rim X1 Y1 X2 Y2 R COLOUR WIDTH: the outline of a rounded box.
rim() {
  local o=$(($7 / 2))
  ARGS+=(-fill none -stroke "$6" -strokewidth "$7"
    -draw "roundrectangle $(($1 + o)),$(($2 + o)) $(($3 - o)),$(($4 - o)) $5,$5" -stroke none)
}

# The look of a control: fills TOP BOTTOM RIM RIMW TEXT for the state LOOK of a control of colour C.
control_look() {
  local look=$1 c=$2 onlook=${3:-pale}
  case "$look" in
    off) TOP=$(mix "$c" '#ffffff' 8)e6; BOTTOM=$(mix "$c" "$INK" 55)e6; RIM="${MIST}70"; RIMW=2; TEXT="$CREAM" ;;
    over) TOP=$(mix "$c" '#ffffff' 34)f4; BOTTOM=$(mix "$c" "$INK" 12)f4; RIM="$GLOW"; RIMW=3; TEXT='#ffffff' ;;
    on)
      if [ "$onlook" = dark ]; then
        TOP=$(mix "$c" "$INK" 30)f4; BOTTOM=$(mix "$c" "$INK" 65)f4; RIM="$LANTERN"; RIMW=4; TEXT="$GLOW"
      else
        TOP='#fffcf4'; BOTTOM='#ffe0a4'; RIM='#ffffff'; RIMW=3; TEXT='#8a5a22'
      fi
      ;;
    out) TOP='#3a3a46c0'; BOTTOM='#24242ec0'; RIM='#5a5a6a'; RIMW=2; TEXT='#7c7c8c' ;;
  esac
}

# diamond CX CY R COLOUR: a small rotated square, the ornament of the look.
diamond() {
  ARGS+=(-fill "$4" -draw "polygon $1,$(($2 - $3)) $(($1 + $3)),$2 $1,$(($2 + $3)) $(($1 - $3)),$2")
}

# icon NAME X Y S COLOUR: a drawn symbol S pixels across, its top left at X, Y.
icon() {
  local name=$1 x=$2 y=$3 s=$4 c=$5 m
  case "$name" in
    play) ARGS+=(-fill "$c" -draw "polygon $((x + s / 5)),$y $((x + s)),$((y + s / 2)) $((x + s / 5)),$((y + s))") ;;
    stop) ARGS+=(-fill "$c" -draw "roundrectangle $((x + s / 10)),$((y + s / 10)) $((x + s * 9 / 10)),$((y + s * 9 / 10)) $((s / 10)),$((s / 10))") ;;
    loop)
      m=$((s / 2))
      ARGS+=(-fill none -stroke "$c" -strokewidth "$((s / 9 + 1))"
        -draw "arc $((x + s / 10)),$((y + s / 10)) $((x + s * 9 / 10)),$((y + s * 9 / 10)) 200,520" -stroke none
        -fill "$c" -draw "polygon $((x + s * 9 / 10 - s / 5)),$((y + m - s / 10)) $((x + s * 9 / 10 + s / 6)),$((y + m - s / 10)) $((x + s * 9 / 10)),$((y + m + s / 6))")
      ;;
    up) ARGS+=(-fill "$c" -draw "polygon $((x + s / 2)),$((y + s / 5)) $((x + s)),$((y + s * 4 / 5)) $x,$((y + s * 4 / 5))") ;;
    down) ARGS+=(-fill "$c" -draw "polygon $x,$((y + s / 5)) $((x + s)),$((y + s / 5)) $((x + s / 2)),$((y + s * 4 / 5))") ;;
    grip)
      ARGS+=(-fill none -stroke "$c" -strokewidth 2)
      for m in 35 50 65; do ARGS+=(-draw "line $((x + s / 4)),$((y + s * m / 100)) $((x + s * 3 / 4)),$((y + s * m / 100))"); done
      ARGS+=(-stroke none)
      ;;
    speaker)
      ARGS+=(-fill "$c" -draw "polygon $((x + s / 8)),$((y + s * 3 / 8)) $((x + s * 3 / 8)),$((y + s * 3 / 8)) $((x + s * 5 / 8)),$((y + s / 8)) $((x + s * 5 / 8)),$((y + s * 7 / 8)) $((x + s * 3 / 8)),$((y + s * 5 / 8)) $((x + s / 8)),$((y + s * 5 / 8))"
        -fill none -stroke "$c" -strokewidth "$((s / 12 + 1))" -draw "arc $((x + s / 2)),$((y + s / 4)) $((x + s * 7 / 8)),$((y + s * 3 / 4)) -60,60" -stroke none)
      ;;
    mute)
      ARGS+=(-fill "$c" -draw "polygon $((x + s / 8)),$((y + s * 3 / 8)) $((x + s * 3 / 8)),$((y + s * 3 / 8)) $((x + s * 5 / 8)),$((y + s / 8)) $((x + s * 5 / 8)),$((y + s * 7 / 8)) $((x + s * 3 / 8)),$((y + s * 5 / 8)) $((x + s / 8)),$((y + s * 5 / 8))"
        -fill none -stroke "$c" -strokewidth "$((s / 10 + 1))" -draw "line $((x + s * 11 / 16)),$((y + s * 5 / 16)) $((x + s * 15 / 16)),$((y + s * 11 / 16))"
        -draw "line $((x + s * 15 / 16)),$((y + s * 5 / 16)) $((x + s * 11 / 16)),$((y + s * 11 / 16))" -stroke none)
      ;;
    toggle-on | toggle-off)
      # A switch: its track and knob, the knob at the right and the track lit when on.
      local th=$((s * 45 / 100)) ty=$((y + (s - s * 45 / 100) / 2)) kx
      if [ "$name" = toggle-on ]; then
        ARGS+=(-fill "$c" -draw "roundrectangle $x,$ty $((x + s)),$((ty + th)) $((th / 2)),$((th / 2))")
        kx=$((x + s - th / 2))
        ARGS+=(-fill '#ffffff' -stroke "$INK" -strokewidth 2 -draw "circle $kx,$((ty + th / 2)) $((kx + th / 2 - 2)),$((ty + th / 2))" -stroke none)
      else
        ARGS+=(-fill none -stroke "$c" -strokewidth 3 -draw "roundrectangle $x,$ty $((x + s)),$((ty + th)) $((th / 2)),$((th / 2))" -stroke none)
        kx=$((x + th / 2))
        ARGS+=(-fill "$c" -draw "circle $kx,$((ty + th / 2)) $((kx + th / 2 - 4)),$((ty + th / 2))")
      fi
      ;;
    screen)
      ARGS+=(-fill none -stroke "$c" -strokewidth 3 -draw "roundrectangle $x,$((y + s / 8)) $((x + s)),$((y + s * 5 / 8)) 3,3"
        -draw "line $((x + s / 2)),$((y + s * 5 / 8)) $((x + s / 2)),$((y + s * 3 / 4))"
        -draw "line $((x + s / 4)),$((y + s * 3 / 4)) $((x + s * 3 / 4)),$((y + s * 3 / 4))" -stroke none)
      ;;
    chevron) ARGS+=(-fill none -stroke "$c" -strokewidth "$((s / 6 + 1))" -draw "polyline $x,$((y + s / 3)) $((x + s / 2)),$((y + s * 2 / 3)) $((x + s)),$((y + s / 3))" -stroke none) ;;
    lock)
      ARGS+=(-fill none -stroke "$c" -strokewidth "$((s / 9 + 1))" -draw "arc $((x + s / 4)),$((y)) $((x + s * 3 / 4)),$((y + s / 2 + s / 8)) 180,360"
        -draw "line $((x + s / 4)),$((y + s / 4)) $((x + s / 4)),$((y + s / 2))" -draw "line $((x + s * 3 / 4)),$((y + s / 4)) $((x + s * 3 / 4)),$((y + s / 2))"
        -stroke none -fill "$c" -draw "roundrectangle $((x + s / 8)),$((y + s / 2)) $((x + s * 7 / 8)),$((y + s)) $((s / 10)),$((s / 10))")
      ;;
    note)
      ARGS+=(-fill "$c" -draw "ellipse $((x + s / 3)),$((y + s * 4 / 5)) $((s / 5)),$((s / 7)) 0,360"
        -draw "rectangle $((x + s / 2 - 2)),$((y + s / 8)) $((x + s / 2 + 2)),$((y + s * 4 / 5))"
        -draw "polygon $((x + s / 2)),$((y + s / 8)) $((x + s * 5 / 6)),$((y + s / 3)) $((x + s * 5 / 6)),$((y + s / 2)) $((x + s / 2)),$((y + s * 3 / 10))")
      ;;
  esac
}

# A button in one of its looks. Parameters: colour (the control's hue), caption and sub (its own
# words, where its meaning is only its label), icon (a symbol instead of or beside the caption),
# onlook=dark (the game writes white text over it: the pressed look keeps a dark face), style
# (bar: a plain rounded bar; title: a bar with ornaments; round: a medallion; tab; field: a text
# field with a list chevron; slot: a save slot; track: a music-room row; mark: a level mark).
button() {
  local look=$1 c style caption sub ic r onlook
  c=$(param colour "$NIGHT")
  style=$(param style bar)
  caption=$(param caption)
  sub=$(param sub)
  ic=$(param icon)
  onlook=$(param onlook pale)
  [ "$look" = on ] && [ -n "$(param onicon)" ] && ic=$(param onicon)
  control_look "$look" "$c" "$onlook"
  r=$(min 18 $((h * 2 / 5)))
  [ "$style" = round ] && r=$((h / 2 - 1))
  [ "$style" = mark ] && r=$((h / 4))
  ARGS=(-size "${w}x${h}" xc:none)
  if [ "$style" = tab ]; then
    box 0 0 $((w - 1)) $((h - 1)) "$r" "$TOP" "$BOTTOM"
    rim 0 0 $((w - 1)) $((h - 1)) "$r" "$RIM" "$RIMW"
  else
    box 0 0 $((w - 1)) $((h - 1)) "$r" "$TOP" "$BOTTOM"
    rim 0 0 $((w - 1)) $((h - 1)) "$r" "$RIM" "$RIMW"
  fi
  # The sheen of glass on the upper half (not on the lit look, which is light itself).
  if [ "$look" != on ] || [ "$onlook" = dark ]; then
    ARGS+=(-fill '#ffffff14' -draw "roundrectangle $((RIMW + 2)),$((RIMW + 2)) $((w - RIMW - 3)),$((h / 2)) $((r * 2 / 3)),$((r * 2 / 3))")
  fi
  [ "$look" = over ] && ARGS+=(-fill none -stroke "${LANTERN}60" -strokewidth 2
    -draw "roundrectangle 5,5 $((w - 6)),$((h - 6)) $((r * 2 / 3)),$((r * 2 / 3))" -stroke none)
  [ "$look" = on ] && [ "$onlook" = dark ] && ARGS+=(-fill none -stroke "${LANTERN}80" -strokewidth 2
    -draw "roundrectangle 7,7 $((w - 8)),$((h - 8)) $((r * 2 / 3)),$((r * 2 / 3))" -stroke none)
  case "$style" in
    title)
      # Ornaments at both ends: a diamond and a short rule.
      local dc="$LANTERN"
      [ "$look" = off ] && dc="${LANTERN}a0"
      [ "$look" = on ] && dc="$INK"
      diamond 28 $((h / 2)) 7 "$dc"
      diamond $((w - 29)) $((h / 2)) 7 "$dc"
      ARGS+=(-fill none -stroke "$dc" -strokewidth 2 -draw "line 44,$((h / 2)) 110,$((h / 2))"
        -draw "line $((w - 45)),$((h / 2)) $((w - 111)),$((h / 2))" -stroke none)
      if [ -n "$sub" ]; then
        add_text 120 $((h * 10 / 100)) $((w / 2 - 130)) $((h * 80 / 100)) "$TEXT" "$caption" "$FONT_SERIF" east
        add_text $((w / 2 + 10)) $((h * 24 / 100)) $((w / 2 - 130)) $((h * 56 / 100)) "$TEXT" "$sub" "$FONT_REGULAR" west
      else
        add_text 120 $((h * 12 / 100)) $((w - 240)) $((h * 76 / 100)) "$TEXT" "$caption" "$FONT_SERIF"
      fi
      ;;
    slot)
      # A save slot: a badge for the number the game writes at the left, a frame for the
      # thumbnail, faint rules under the date, name and message lines.
      ARGS+=(-fill "${INK}90" -draw "roundrectangle 16,46 124,$((h - 9)) 12,12"
        -fill none -stroke "${RIM}" -strokewidth 1 -draw "roundrectangle 16,46 124,$((h - 9)) 12,12"
        -stroke "${RIM}" -strokewidth 2 -draw "rectangle 136,0 378,$((h - 1))"
        -stroke "${CREAM}30" -strokewidth 1 -draw "line 392,58 $((w - 24)),58" -draw "line 392,98 $((w - 24)),98" -stroke none)
      ;;
    choice)
      # A lantern-gold diamond before the answer the game writes from x 50.
      local dc="$LANTERN"
      [ "$look" = off ] && dc="${LANTERN}90"
      diamond 26 $((h / 2)) 9 "$dc"
      ;;
    track)
      ARGS+=(-fill "$RIM" -draw "roundrectangle 8,10 13,$((h - 11)) 2,2")
      icon note $((w - 50)) $((h / 2 - 16)) 32 "$TEXT"
      ;;
    field)
      ARGS+=(-fill "${INK}a0" -draw "roundrectangle 10,10 $((w - 72)),$((h - 11)) 8,8")
      icon chevron $((w - 54)) $((h / 2 - 16)) 32 "$TEXT"
      ;;
    mark) ;;
    *)
      if [ -n "$ic" ] && [ -n "$caption" ]; then
        icon "$ic" $((w * 10 / 100)) $((h / 2 - h * 22 / 100)) $((h * 44 / 100)) "$TEXT"
        add_text $((w * 10 / 100 + h * 50 / 100)) $((h * 14 / 100)) $((w * 80 / 100 - h * 50 / 100)) $((h * 72 / 100)) "$TEXT" "$caption"
      elif [ -n "$ic" ]; then
        local s
        s=$(min $((w * 56 / 100)) $((h * 56 / 100)))
        case "$ic" in toggle-*) s=$(min $((w * 45 / 100)) $((h * 120 / 100))) ;; esac
        icon "$ic" $(((w - s) / 2)) $(((h - s) / 2)) "$s" "$TEXT"
      elif [ -n "$caption" ]; then
        local pad=$((RIMW + h / 6))
        add_text "$pad" $((h * 16 / 100)) $((w - 2 * pad)) $((h * 68 / 100)) "$TEXT" "$caption"
      fi
      ;;
  esac
  # A level mark: unlit it is an empty slot; lit, a bar of lantern light.
  if [ "$style" = mark ]; then
    if [ "$look" = on ]; then
      ARGS=(-size "${w}x${h}" xc:none)
      box 0 0 $((w - 1)) $((h - 1)) "$r" "$GLOW" "$LANTERN"
      rim 0 0 $((w - 1)) $((h - 1)) "$r" '#fff4d0' 2
    else
      ARGS=(-size "${w}x${h}" xc:none)
      box 0 0 $((w - 1)) $((h - 1)) "$r" "${INK}c0" "${NIGHT}c0"
      rim 0 0 $((w - 1)) $((h - 1)) "$r" "${MIST}60" 2
    fi
  fi
}

# A panel: the message windows, the backlog, the placeholder of a locked picture, the sample of
# the toolbar for the configuration's preview. style selects which.
panel() {
  local style
  style=$(param style plain)
  ARGS=(-size "${w}x${h}" xc:none)
  case "$style" in
    message)
      # The message window: dark glass over the lower stage, a lantern-gold rule along its top, a
      # name plate at the top left where the game writes the speaker.
      local c top bottom
      c=$(param colour "$NIGHT")
      top="$(mix "$c" '#000000' 10)e8"
      bottom="$(mix "$c" '#000000' 60)f4"
      box 0 6 $((w - 1)) $((h - 1)) 26 "$top" "$bottom"
      ARGS+=(-fill none -stroke "$(param rule "$LANTERN")" -strokewidth 3 -draw "line 40,8 $((w - 40)),8"
        -stroke "${CREAM}40" -strokewidth 1 -draw "line 40,16 $((w - 40)),16" -stroke none)
      diamond 40 8 8 "$(param rule "$LANTERN")"
      diamond $((w - 41)) 8 8 "$(param rule "$LANTERN")"
      # The name plate: the name is written from x 116 (layout), 30 below the window's top.
      box 84 22 470 80 14 "$(mix "$c" '#ffffff' 18)f0" "$(mix "$c" "$INK" 40)f0"
      ARGS+=(-fill none -stroke "$(param rule "$LANTERN")" -strokewidth 2 -draw "roundrectangle 85,23 469,79 14,14" -stroke none)
      diamond 100 51 6 "$(param rule "$LANTERN")"
      # The toolbar's tray at the right.
      ARGS+=(-fill '#00000040' -draw "roundrectangle 1444,64 1893,236 14,14")
      ;;
    monitor)
      # The overlay's message monitor: green glass, scan lines, brackets at the corners.
      local g='#38ff9c' y
      box 0 0 $((w - 1)) $((h - 1)) 8 '#04221ae0' '#021410f0'
      local mvg="fill none stroke #38ff9c stroke-opacity 0.07 stroke-width 1"
      for ((y = 4; y < h; y += 6)); do mvg+=" line 0,$y $w,$y"; done
      ARGS+=(-draw "$mvg stroke-opacity 1 stroke none")
      ARGS+=(-fill none -stroke "$g" -strokewidth 4
        -draw "polyline 14,60 14,14 90,14" -draw "polyline $((w - 90)),14 $((w - 15)),14 $((w - 15)),60"
        -draw "polyline 14,$((h - 60)) 14,$((h - 15)) 90,$((h - 15))"
        -draw "polyline $((w - 90)),$((h - 15)) $((w - 15)),$((h - 15)) $((w - 15)),$((h - 60))"
        -strokewidth 2 -stroke "${g}80" -draw "line 100,14 $((w - 100)),14" -stroke none)
      box 84 22 470 80 6 '#0a4a34e0' '#06301ee0'
      ARGS+=(-fill none -stroke "$g" -strokewidth 2 -draw "rectangle 85,23 469,79" -stroke none)
      ARGS+=(-fill '#00000040' -draw "roundrectangle 1444,64 1893,236 6,6")
      ;;
    backlog)
      box 0 0 $((w - 1)) $((h - 1)) 0 "${INK}f0" "${NIGHT}f0"
      ARGS+=(-fill none -stroke "${LANTERN}90" -strokewidth 3 -draw "roundrectangle 60,50 $((w - 61)),$((h - 51)) 24,24"
        -stroke "${CREAM}20" -strokewidth 1 -draw "roundrectangle 72,62 $((w - 73)),$((h - 63)) 18,18" -stroke none)
      diamond $((w / 2)) 50 10 "$LANTERN"
      diamond $((w / 2)) $((h - 51)) 10 "$LANTERN"
      # The slider's groove.
      ARGS+=(-fill "#00000060" -draw "roundrectangle 1364,84 1412,994 20,20")
      ;;
    locked)
      box 0 0 $((w - 1)) $((h - 1)) 10 '#3a3a4a' '#22222c'
      local mvg="fill none stroke #ffffff stroke-opacity 0.05 stroke-width 2" x
      for ((x = -h; x < w; x += 16)); do mvg+=" line $x,$h $((x + h)),0"; done
      ARGS+=(-draw "$mvg stroke-opacity 1 stroke none")
      rim 0 0 $((w - 1)) $((h - 1)) 10 '#6a6a7a' 2
      icon lock $((w / 2 - 28)) $((h / 2 - 32)) 56 '#8a8a9c'
      ;;
    functions)
      # The toolbar as the message window shows it, drawn small for the configuration's preview:
      # seven buttons in the tray at the right of an 816 x 132 window.
      local sx sy bx by bw2
      for sx in 0 1; do
        for sy in 0 1 2; do
          bx=$((620 + sx * 98)); by=$((34 + sy * 24)); bw2=79
          [ "$sx" = 1 ] && [ "$sy" = 2 ] && bw2=37
          box "$bx" "$by" $((bx + bw2)) $((by + 17)) 6 "$(mix "$NIGHT" '#ffffff' 8)e6" "$(mix "$NIGHT" "$INK" 55)e6"
          rim "$bx" "$by" $((bx + bw2)) $((by + 17)) 6 "${MIST}70" 1
        done
      done
      box 760 82 797 99 6 "$(mix "$NIGHT" '#ffffff' 8)e6" "$(mix "$NIGHT" "$INK" 55)e6"
      rim 760 82 797 99 6 "${MIST}70" 1
      ;;
  esac
}

# A frame with a clear inside and a title bar: the overlay's communication and zoom windows.
frame() {
  local c bar=$((h / 10)) style
  c=$(param colour '#40e0c0')
  style=$(param style com)
  ARGS=(-size "${w}x${h}" xc:none -fill none -stroke "$c" -strokewidth 4 -draw "rectangle 3,3 $((w - 4)),$((h - 4))"
    -strokewidth 2 -stroke "${c}70" -draw "rectangle 10,$((bar + 6)) $((w - 11)),$((h - 11))" -stroke none
    -fill "${c}d0" -draw "polygon 0,0 $((w * 62 / 100)),0 $((w * 62 / 100 - bar)),$bar 0,$bar")
  add_text 12 2 $((w * 45 / 100)) $((bar - 4)) '#04140e' "$(param caption)" "$FONT_BOLD" west
  if [ "$style" = zoom ]; then
    local cx=$((w / 2)) cy=$((h / 2 + bar / 2))
    ARGS+=(-fill none -stroke "$c" -strokewidth 2 -draw "line $((cx - 60)),$cy $((cx - 18)),$cy" -draw "line $((cx + 18)),$cy $((cx + 60)),$cy"
      -draw "line $cx,$((cy - 60)) $cx,$((cy - 18))" -draw "line $cx,$((cy + 18)) $cx,$((cy + 60))"
      -draw "circle $cx,$cy $((cx + 34)),$cy" -stroke none)
    local k
    for k in 1 2 3 4 5; do ARGS+=(-fill "$c" -draw "rectangle $((w - 30)),$((bar + 20 + k * 24)) $((w - 18)),$((bar + 28 + k * 24))"); done
  else
    # The signal bars of the line.
    local k
    for k in 1 2 3 4; do ARGS+=(-fill "$c" -draw "rectangle $((w - 20 - (5 - k) * 12)),$((bar - 4 - k * 5)) $((w - 12 - (5 - k) * 12)),$((bar - 4))"); done
  fi
}

# The game's own pointer: a cream arrow with an ink outline and a lantern-gold edge.
cursor_picture() {
  ARGS=(-size "${w}x${h}" xc:none -fill "$CREAM" -stroke "$INK" -strokewidth 3
    -draw "polygon 4,3 4,$((h * 80 / 100)) $((w * 26 / 100)),$((h * 62 / 100)) $((w * 42 / 100)),$((h - 5)) $((w * 56 / 100)),$((h * 92 / 100)) $((w * 41 / 100)),$((h * 57 / 100)) $((w * 70 / 100)),$((h * 55 / 100))"
    -stroke none -fill "$LANTERN" -draw "polygon 9,14 9,$((h * 58 / 100)) $((w * 22 / 100)),$((h * 48 / 100))")
}

# The click-wait sign: a small lantern that glows.
clickwait_picture() {
  ARGS=(-size "${w}x${h}" xc:none)
  ARGS+=('(' -size "${w}x${h}" xc:none -fill "$LANTERN" -draw "ellipse $((w / 2)),$((h / 2 + 2)) $((w / 3)),$((h / 3)) 0,360"
    -blur 0x5 ')' -compose over -composite)
  ARGS+=(-draw "$(shapes lanternicon x=0.5 y=0.52 size=0.8 body="$GLOW" dark="$INK" rib="$EMBER")")
}

# The title's logo: the game's name in serif capitals lit like a lantern, the reading in kana
# below it between two rules, and the trial edition's mark.
logo_picture() {
  local name sub mark
  name=$(param name Vessaline)
  sub=$(param sub 'ヴェサリン')
  mark=$(param mark '体験版')
  ARGS=(-size "${w}x${h}" xc:none)
  # The glow behind the name.
  ARGS+=('(' -size "${w}x${h}" xc:none -fill "${LANTERN}90" -draw "ellipse $((w / 2)),$((h * 36 / 100)) $((w * 42 / 100)),$((h * 20 / 100)) 0,360"
    -resize 12.5% -blur 0x4 -resize "${w}x${h}!" ')' -compose over -composite)
  # The name: a gold gradient through the letters, a dark edge.
  text_layer $((w * 92 / 100)) $((h * 52 / 100)) white "$name" "$FONT_SERIF"
  ARGS+=('(' '(' -size "$((w * 92 / 100))x$((h * 52 / 100))" gradient:"#fff4d4"-"#e89a3a" -alpha set ')'
    '(' "${LAYER[@]:1:${#LAYER[@]}-2}" ')' -compose dstin -composite -compose over
    '(' +clone -background "$INK" -shadow 90x3+0+3 ')' +swap -background none -layers merge ')'
    -gravity north -geometry "+0+$((h * 4 / 100))" -compose over -composite -gravity northwest -geometry +0+0)
  # The lantern that hangs in the name's last letters' place above the line.
  ARGS+=(-fill none -stroke "$GLOW" -strokewidth 2 -draw "line $((w * 16 / 100)),$((h * 67 / 100)) $((w * 38 / 100)),$((h * 67 / 100))"
    -draw "line $((w * 62 / 100)),$((h * 67 / 100)) $((w * 84 / 100)),$((h * 67 / 100))" -stroke none)
  diamond $((w * 16 / 100)) $((h * 67 / 100)) 6 "$GLOW"
  diamond $((w * 84 / 100)) $((h * 67 / 100)) 6 "$GLOW"
  add_caption $((w * 38 / 100)) $((h * 58 / 100)) $((w * 24 / 100)) $((h * 18 / 100)) "$CREAM" "$sub" "$FONT_SERIF"
  add_caption $((w * 36 / 100)) $((h * 80 / 100)) $((w * 28 / 100)) $((h * 14 / 100)) "$LANTERN" "― $mark ―" "$FONT_SERIF"
}
