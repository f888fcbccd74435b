# The demo's characters, drawn in design coordinates (800 x 1000, the sprite's own size; the head at
# the top, the body cut at the bottom edge) as MVG primitives. Included by shapes.awk: the mode
# "figure" places one under an affine transform.
#   who: akane (red, ponytail, sailor collar), shion (violet, long straight hair, white collar),
#        rei (green, short bob, glasses, jacket), kurou (brown, spiky hair, coat and scarf)
#   expr: normal (calm), smile, angry, sad, serious, surprise

function fig_colours(who) {
  skin = "#fbe3cf"; skin2 = "#eec1a8"; line = "#261c2c"; mouthc = "#8a2a32"; white = "#ffffff"
  if (who == "akane") {
    hair = "#8e2c34"; hair2 = "#c04a4e"; eye = "#d0802e"; cloth = "#f4f0ea"; cloth2 = "#d8d4d8"; accent = "#e03a44"; accent2 = "#8a2434"
  } else if (who == "shion") {
    hair = "#2c2a56"; hair2 = "#50509a"; eye = "#8a5ec8"; cloth = "#3c3a7e"; cloth2 = "#2a285e"; accent = "#f4f0f4"; accent2 = "#b8b4d8"
  } else if (who == "rei") {
    hair = "#1d4a44"; hair2 = "#3a7a6e"; eye = "#3aa070"; cloth = "#2f5a4c"; cloth2 = "#1f4034"; accent = "#e8d070"; accent2 = "#cfd8d0"
  } else {
    hair = "#2a1e18"; hair2 = "#5a4434"; eye = "#9a6a30"; cloth = "#5a4232"; cloth2 = "#3e2c22"; accent = "#a63a2c"; accent2 = "#d8c8b0"
    skin = "#f2d4bc"; skin2 = "#dcae92"
  }
}

function stroke_on(wd) { printf "stroke %s stroke-width %.1f stroke-linejoin round stroke-linecap round\n", line, wd }
function stroke_off() { printf "stroke none\n" }

function fig_hair_back(who) {
  stroke_on(5)
  if (who == "akane") {
    # A high ponytail that falls behind the right shoulder.
    printf "fill %s path 'M 470,120 C 600,110 660,260 640,420 C 625,540 660,640 700,700 C 610,680 560,560 565,440 C 570,330 540,230 455,190 Z'\n", hair
    printf "fill %s path 'M 300,240 C 290,340 300,420 330,470 L 470,470 C 500,420 510,340 500,240 Z'\n", hair
  } else if (who == "shion") {
    printf "fill %s path 'M 285,220 C 250,420 230,700 215,930 L 585,930 C 570,700 550,420 515,220 Z'\n", hair
  } else if (who == "rei") {
    printf "fill %s path 'M 282,250 C 270,340 285,410 315,440 L 485,440 C 515,410 530,340 518,250 Z'\n", hair
  } else {
    printf "fill %s path 'M 300,230 C 296,300 305,350 320,380 L 480,380 C 495,350 504,300 500,230 Z'\n", hair
  }
  stroke_off()
}

function fig_body(who) {
  stroke_on(5)
  # Neck.
  printf "fill %s path 'M 370,370 L 370,475 L 430,475 L 430,370 Z'\n", skin
  stroke_off()
  printf "fill %s path 'M 372,410 Q 400,440 428,410 L 428,440 Q 400,460 372,440 Z'\n", skin2
  stroke_on(5)
  if (who == "kurou") {
    # A long coat with a raised collar, broad shoulders, a scarf.
    printf "fill %s path 'M 365,450 C 300,465 200,470 160,530 C 130,580 120,720 112,1005 L 688,1005 C 680,720 670,580 640,530 C 600,470 500,465 435,450 Z'\n", cloth
    printf "fill %s path 'M 400,520 L 360,1005 L 440,1005 Z'\n", cloth2
    printf "fill %s path 'M 330,455 C 320,420 330,400 350,395 L 372,470 Z'\n", cloth2
    printf "fill %s path 'M 470,455 C 480,420 470,400 450,395 L 428,470 Z'\n", cloth2
    printf "fill %s path 'M 345,440 C 370,480 430,480 455,440 C 470,470 460,505 400,515 C 340,505 330,470 345,440 Z'\n", accent
    printf "fill %s path 'M 430,490 L 470,640 L 430,650 L 410,505 Z'\n", accent
    printf "fill %s circle 400,700 400,708 circle 400,800 400,808 circle 400,900 400,908\n", accent2
  } else if (who == "rei") {
    # A fitted operator's jacket with a high collar and a light stripe.
    printf "fill %s path 'M 368,455 C 320,470 235,480 205,530 C 180,570 170,700 165,1005 L 635,1005 C 630,700 620,570 595,530 C 565,480 480,470 432,455 Z'\n", cloth
    printf "fill %s path 'M 350,430 L 365,500 L 400,520 L 435,500 L 450,430 L 432,455 Q 400,470 368,455 Z'\n", cloth2
    stroke_off()
    printf "fill %s rectangle 230,600 570,616\n", accent2
    printf "fill %s rectangle 396,520 404,1005\n", cloth2
    printf "fill %s roundrectangle 470,640 540,690 8,8\n", accent
  } else if (who == "shion") {
    # A dark dress with a round white collar and a ribbon.
    printf "fill %s path 'M 370,455 C 325,470 240,480 212,530 C 188,570 180,700 175,1005 L 625,1005 C 620,700 612,570 588,530 C 560,480 475,470 430,455 Z'\n", cloth
    printf "fill %s path 'M 330,468 C 300,500 320,560 400,565 C 480,560 500,500 470,468 C 440,490 360,490 330,468 Z'\n", accent
    printf "fill %s path 'M 385,555 L 350,610 L 395,585 Z M 415,555 L 450,610 L 405,585 Z'\n", "#6a4aa8"
    printf "fill %s circle 400,560 400,572\n", "#6a4aa8"
  } else {
    # A sailor uniform: white top, a dark collar, a red ribbon.
    printf "fill %s path 'M 370,455 C 325,470 240,480 212,530 C 188,570 180,700 175,1005 L 625,1005 C 620,700 612,570 588,530 C 560,480 475,470 430,455 Z'\n", cloth
    printf "fill %s path 'M 345,458 L 220,540 C 260,600 330,610 360,600 L 400,640 L 440,600 C 470,610 540,600 580,540 L 455,458 L 400,580 Z'\n", accent2
    stroke_off()
    printf "fill none stroke %s stroke-width 4 path 'M 240,548 C 280,590 330,596 360,588' path 'M 560,548 C 520,590 470,596 440,588' stroke none\n", cloth
    stroke_on(5)
    printf "fill %s path 'M 400,615 L 330,585 L 340,655 Z M 400,615 L 470,585 L 460,655 Z'\n", accent
    printf "fill %s path 'M 392,622 L 360,720 L 395,700 Z M 408,622 L 440,720 L 405,700 Z'\n", accent
    printf "fill %s circle 400,615 400,630\n", accent
  }
  stroke_off()
  # Light from the upper left on the shoulders.
  printf "fill #ffffff fill-opacity 0.12 path 'M 230,520 C 260,490 320,480 360,475 L 330,520 C 290,530 250,540 230,560 Z' fill-opacity 1\n"
}

function fig_face(who) {
  stroke_on(5)
  if (who == "kurou") {
    printf "fill %s path 'M 296,225 C 294,300 318,360 368,392 L 400,402 L 432,392 C 482,360 506,300 504,225 C 504,150 458,108 400,108 C 342,108 296,150 296,225 Z'\n", skin
  } else {
    printf "fill %s path 'M 298,228 C 296,300 328,368 400,402 C 472,368 504,300 502,228 C 502,150 456,108 400,108 C 344,108 298,150 298,228 Z'\n", skin
  }
  stroke_off()
  # The shadow the bangs cast.
  printf "fill %s fill-opacity 0.35 path 'M 300,226 C 340,246 460,246 500,226 L 502,238 C 460,258 340,258 298,238 Z' fill-opacity 1\n", skin2
}

# One eye centred at ex, ey; dir -1 for the left eye, 1 for the right (outer corner side).
function fig_eye(ex, ey, dir, rx, ry, lid, small,   ir) {
  printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", white, ex, ey, rx, ry
  ir = small ? 0.55 : 0.68
  printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", eye, ex - dir * 2, ey + 3, rx * ir, ry * (small ? 0.62 : 0.9)
  printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", line, ex - dir * 2, ey + 5, rx * ir * 0.5, ry * (small ? 0.38 : 0.5)
  printf "fill %s fill-opacity 0.45 ellipse %.1f,%.1f %.1f,%.1f 0,360 fill-opacity 1\n", white, ex - dir * 2, ey + ry * 0.45, rx * ir * 0.6, ry * 0.25
  printf "fill %s circle %.1f,%.1f %.1f,%.1f\n", white, ex - dir * 8, ey - ry * 0.3, ex - dir * 8 + rx * 0.2, ey - ry * 0.3
  # The upper lid: lowered to lid (0 open .. 1 closed) by skin over the eye, then the lash line.
  if (lid > 0) {
    printf "fill %s path 'M %.1f,%.1f L %.1f,%.1f L %.1f,%.1f Q %.1f,%.1f %.1f,%.1f Z'\n", skin, ex - rx - 4, ey - ry - 6, ex + rx + 4, ey - ry - 6,
      ex + rx + 4, ey - ry + 2 * ry * lid, ex, ey - ry + 2 * ry * lid + 4, ex - rx - 4, ey - ry + 2 * ry * lid
  }
  printf "fill none stroke %s stroke-width 7 stroke-linecap round path 'M %.1f,%.1f Q %.1f,%.1f %.1f,%.1f'\n", line, ex - rx - 2, ey - ry + 2 * ry * lid + 6,
    ex, ey - ry + 2 * ry * lid - 8 + lid * 10, ex + rx + 2, ey - ry + 2 * ry * lid + 6
  printf "path 'M %.1f,%.1f l %.1f,%.1f'\n", ex + dir * (rx + 2), ey - ry + 2 * ry * lid + 6, dir * 10, -6
  printf "stroke-width 3 path 'M %.1f,%.1f Q %.1f,%.1f %.1f,%.1f' stroke none\n", ex - rx * 0.6, ey + ry + 2, ex, ey + ry + 6, ex + rx * 0.6, ey + ry + 2
}

function fig_eyes(who, expr,   rx, ry, ly, lx, rxx) {
  lx = 352; rxx = 448; ly = 290
  rx = 30; ry = who == "kurou" ? 19 : 26
  if (expr == "smile") {
    printf "fill none stroke %s stroke-width 7 stroke-linecap round\n", line
    printf "path 'M %d,%d Q %d,%d %d,%d' path 'M %d,%d Q %d,%d %d,%d' stroke none\n", lx - 30, ly + 6, lx, ly - 22, lx + 30, ly + 6, rxx - 30, ly + 6, rxx, ly - 22, rxx + 30, ly + 6
  } else if (expr == "angry") {
    fig_eye(lx, ly, -1, rx, ry, 0.28, 1)
    fig_eye(rxx, ly, 1, rx, ry, 0.28, 1)
  } else if (expr == "sad") {
    fig_eye(lx, ly, -1, rx, ry, 0.38, 0)
    fig_eye(rxx, ly, 1, rx, ry, 0.38, 0)
    printf "fill #a8d8ff fill-opacity 0.9 path 'M %d,%d q -8,18 0,24 q 8,-6 0,-24 Z' fill-opacity 1\n", lx - 26, ly + 30
  } else if (expr == "serious") {
    fig_eye(lx, ly, -1, rx, ry, 0.3, 0)
    fig_eye(rxx, ly, 1, rx, ry, 0.3, 0)
  } else if (expr == "surprise") {
    fig_eye(lx, ly - 4, -1, rx + 3, ry + 5, 0, 1)
    fig_eye(rxx, ly - 4, 1, rx + 3, ry + 5, 0, 1)
  } else {
    fig_eye(lx, ly, -1, rx, ry, who == "kurou" ? 0.12 : 0.06, 0)
    fig_eye(rxx, ly, 1, rx, ry, who == "kurou" ? 0.12 : 0.06, 0)
  }
  if (who == "rei") {
    # Thin glasses.
    printf "fill none stroke %s stroke-width 4 roundrectangle %d,%d %d,%d 14,14 roundrectangle %d,%d %d,%d 14,14 line %d,%d %d,%d stroke none\n", "#3a3a44",
      lx - 42, ly - 30, lx + 40, ly + 34, rxx - 40, ly - 30, rxx + 42, ly + 34, lx + 40, ly - 6, rxx - 40, ly - 6
    printf "fill #ffffff fill-opacity 0.2 polygon %d,%d %d,%d %d,%d %d,%d fill-opacity 1\n", lx + 10, ly - 28, lx + 30, ly - 28, lx, ly + 30, lx - 20, ly + 30
  }
}

function fig_brows(who, expr,   y, t) {
  y = 238; t = who == "kurou" ? 11 : 7
  printf "fill none stroke %s stroke-width %d stroke-linecap round\n", who == "kurou" ? line : hair, t
  # Drawn over the bangs, as the style shows them.
  if (expr == "angry") {
    printf "path 'M 318,%d L 382,%d' path 'M 482,%d L 418,%d'\n", y - 12, y + 14, y - 12, y + 14
  } else if (expr == "sad") {
    printf "path 'M 320,%d Q 350,%d 380,%d' path 'M 480,%d Q 450,%d 420,%d'\n", y + 8, y + 4, y - 10, y + 8, y + 4, y - 10
  } else if (expr == "serious") {
    printf "path 'M 320,%d L 382,%d' path 'M 480,%d L 418,%d'\n", y + 4, y + 6, y + 4, y + 6
  } else if (expr == "surprise") {
    printf "path 'M 318,%d Q 350,%d 382,%d' path 'M 482,%d Q 450,%d 418,%d'\n", y - 10, y - 30, y - 12, y - 10, y - 30, y - 12
  } else if (expr == "smile") {
    printf "path 'M 320,%d Q 350,%d 380,%d' path 'M 480,%d Q 450,%d 420,%d'\n", y - 4, y - 16, y - 6, y - 4, y - 16, y - 6
  } else {
    printf "path 'M 320,%d Q 350,%d 380,%d' path 'M 480,%d Q 450,%d 420,%d'\n", y, y - 10, y - 2, y, y - 10, y - 2
  }
  printf "stroke none\n"
}

function fig_mouth(who, expr) {
  # The nose: a small shade.
  printf "fill none stroke %s stroke-width 3 stroke-linecap round path 'M 402,330 L 396,342' stroke none\n", skin2 == "" ? line : "#c89080"
  if (expr == "smile") {
    printf "fill %s stroke %s stroke-width 4 path 'M 370,362 Q 400,368 430,362 Q 424,398 400,400 Q 376,398 370,362 Z' stroke none\n", mouthc, line
    printf "fill #e87a84 ellipse 400,388 14,7 0,360\n"
    printf "fill #ff7a8a fill-opacity 0.35 ellipse 322,340 24,12 0,360 ellipse 478,340 24,12 0,360 fill-opacity 1\n"
  } else if (expr == "angry") {
    printf "fill %s stroke %s stroke-width 4 path 'M 372,378 Q 400,360 428,378 L 424,388 Q 400,380 376,388 Z' stroke none\n", mouthc, line
    printf "fill %s rectangle 382,373 418,378\n", white
  } else if (expr == "sad") {
    printf "fill none stroke %s stroke-width 5 stroke-linecap round path 'M 380,378 Q 390,368 400,372 Q 410,368 420,378' stroke none\n", line
  } else if (expr == "serious") {
    printf "fill none stroke %s stroke-width 5 stroke-linecap round path 'M 382,372 L 418,372' stroke none\n", line
  } else if (expr == "surprise") {
    printf "fill %s stroke %s stroke-width 4 ellipse 400,374 12,16 0,360 stroke none\n", mouthc, line
  } else {
    printf "fill none stroke %s stroke-width 5 stroke-linecap round path 'M 384,368 Q 400,376 416,368' stroke none\n", line
  }
}

function fig_hair_front(who) {
  stroke_on(5)
  if (who == "akane") {
    printf "fill %s path 'M 288,262 C 276,150 330,82 402,82 C 482,82 528,150 512,266 L 494,214 L 476,252 L 456,186 L 424,244 L 404,176 L 372,238 L 348,186 L 326,250 L 308,212 Z'\n", hair
    # Side locks.
    printf "fill %s path 'M 292,230 C 280,300 285,360 300,400 L 312,330 L 318,260 Z'\n", hair
    printf "fill %s path 'M 508,230 C 520,300 515,360 500,400 L 488,330 L 482,260 Z'\n", hair
    # The ribbon of the ponytail.
    printf "fill %s path 'M 480,120 L 540,90 L 536,150 Z M 480,120 L 520,170 L 470,160 Z'\n", accent
    printf "fill %s circle 482,124 482,138\n", accent
  } else if (who == "shion") {
    printf "fill %s path 'M 290,272 C 282,140 330,78 400,78 C 470,78 518,140 510,272 L 498,272 L 496,228 L 304,228 L 302,272 Z'\n", hair
    printf "fill %s path 'M 286,230 C 280,330 282,420 290,480 L 322,480 C 318,400 316,320 318,230 Z'\n", hair
    printf "fill %s path 'M 514,230 C 520,330 518,420 510,480 L 478,480 C 482,400 484,320 482,230 Z'\n", hair
    printf "fill %s path 'M 296,226 L 504,226' \n", hair
  } else if (who == "rei") {
    printf "fill %s path 'M 292,282 C 278,150 330,86 406,86 C 482,88 524,150 510,276 L 496,232 C 470,206 420,198 366,246 C 344,264 318,276 292,282 Z'\n", hair
    printf "fill %s path 'M 290,240 C 276,320 282,400 300,440 L 318,350 L 322,260 Z'\n", hair
    printf "fill %s path 'M 510,240 C 524,320 518,400 500,440 L 482,350 L 478,260 Z'\n", hair
    stroke_off()
    printf "fill %s roundrectangle 470,178 520,192 5,5\n", accent
    stroke_on(5)
  } else {
    printf "fill %s path 'M 292,252 L 276,200 L 298,188 L 284,140 L 322,138 L 326,92 L 364,112 L 388,64 L 414,106 L 452,76 L 460,120 L 504,106 L 496,150 L 528,168 L 506,200 L 516,252 L 494,214 L 470,236 L 454,192 L 420,226 L 400,176 L 374,228 L 346,188 L 326,242 L 310,214 Z'\n", hair
  }
  stroke_off()
  # A shine across the crown.
  printf "fill %s fill-opacity 0.55 path 'M 330,140 Q 400,110 470,140 Q 400,128 330,150 Z' fill-opacity 1\n", hair2
}

# The head is drawn a little larger than the body's scale, around the middle of the face.
function head_on() { printf "push graphic-context\naffine 1.15,0,0,1.15,-60,-45\n" }
function head_off() { printf "pop graphic-context\n" }

function figure(who, expr) {
  fig_colours(who)
  head_on()
  fig_hair_back(who)
  head_off()
  fig_body(who)
  head_on()
  fig_face(who)
  fig_eyes(who, expr)
  fig_mouth(who, expr)
  fig_hair_front(who)
  fig_brows(who, expr)
  if (who == "kurou") {
    # A scar on the cheek.
    printf "fill none stroke #c08070 stroke-width 3 line 456,318 476,336 stroke none\n"
  }
  head_off()
}
