# The shape library of the demo's pictures: each mode prints the MVG primitives of one layer of a
# picture (buildings, lanterns, trees, clouds, furniture...) for ImageMagick's -draw.
#   awk -v mode=MODE -v W=WIDTH -v H=HEIGHT -v seed=N [-v VAR=VALUE ...] -f shapes.awk
# Every layer is laid out in fractions of W and H, so a place drawn small keeps its look, and its
# randomness comes from seed alone, so a picture is the same on every build.

function rnd(a, b) { return a + rand() * (b - a) }
function num(v, d) { return v == "" ? d : v + 0 }
function str(v, d) { return v == "" ? d : v }

# ---------------------------------------------------------------------------------------------
# Buildings
# ---------------------------------------------------------------------------------------------

# A row of buildings standing on base, drawn as one polygon; with win > 0 a share win of the window
# places is lit (colour wincol). pagoda is the share of towers with curved double roofs.
function skyline(x0, x1, base, hmin, hmax, wmin, wmax, colour, win, wincol, pagoda, foot,
                 x, bw, bh, top, pts, nwin, i, wx, wy, cols, rows, r, c, e) {
  pts = sprintf("%d,%d", x0, foot)
  x = x0
  nwin = 0
  while (x < x1) {
    bw = rnd(wmin, wmax)
    bh = rnd(hmin, hmax)
    top = base - bh
    if (pagoda > 0 && rand() < pagoda) {
      e = bw * 0.16
      pts = pts sprintf(" %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d",
        x, base, x, top + bh * 0.42, x - e, top + bh * 0.36, x + bw * 0.1, top + bh * 0.3,
        x + bw * 0.14, top + bh * 0.18, x + bw * 0.02, top + bh * 0.14, x + bw * 0.3, top + bh * 0.04,
        x + bw * 0.5, top, x + bw * 0.7, top + bh * 0.04, x + bw * 0.98, top + bh * 0.14,
        x + bw * 0.86, top + bh * 0.18, x + bw * 0.9, top + bh * 0.3)
      pts = pts sprintf(" %d,%d %d,%d %d,%d", x + bw + e, top + bh * 0.36, x + bw, top + bh * 0.42, x + bw, base)
    } else if (rand() < 0.3) {
      pts = pts sprintf(" %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d", x, base, x, top + bh * 0.15,
        x + bw * 0.35, top + bh * 0.15, x + bw * 0.35, top, x + bw, top, x + bw, base)
    } else if (rand() < 0.25) {
      # A gabled roof.
      pts = pts sprintf(" %d,%d %d,%d %d,%d %d,%d %d,%d", x, base, x - 6, top + bw * 0.22, x + bw / 2, top,
        x + bw + 6, top + bw * 0.22, x + bw, base)
      top += bw * 0.22
    } else {
      pts = pts sprintf(" %d,%d %d,%d %d,%d %d,%d", x, base, x, top, x + bw, top, x + bw, base)
    }
    if (win > 0) {
      cols = int((bw - 12) / (H * 0.024))
      rows = int((bh * 0.8 - H * 0.03) / (H * 0.032))
      for (r = 0; r < rows; r++) for (c = 0; c < cols; c++) if (rand() < win) {
        wx = x + 10 + c * H * 0.024
        wy = top + H * 0.03 + r * H * 0.032
        wins[++nwin] = sprintf("rectangle %d,%d %d,%d", wx, wy, wx + H * 0.011, wy + H * 0.015)
      }
    }
    x += bw + rnd(0, wmin * 0.25)
  }
  pts = pts sprintf(" %d,%d %d,%d", x1, base, x1, foot)
  printf "fill %s polygon %s\n", colour, pts
  for (i = 1; i <= nwin; i++) printf "fill %s fill-opacity %.2f %s\n", wincol, rnd(0.3, 0.95), wins[i]
  printf "fill-opacity 1\n"
}

# A tall house at the edge of a street, x0..x1, its eave at eave: a curved roof that overhangs
# towards the street (side -1: the house stands on the left), a sign board and a lit shop front.
function street_house(x0, x1, eave, colour, trim, sign, shop, side,   w1, inner, tip, t, mid, k, nx) {
  w1 = x1 - x0
  inner = side < 0 ? x1 : x0
  tip = inner - side * W * 0.07
  printf "fill %s rectangle %d,%d %d,%d\n", colour, x0, eave, x1, H + 10
  # The upper floor and its roof, upturned at the tip.
  printf "fill %s rectangle %d,%d %d,%d\n", colour, x0, eave - H * 0.2, x1, eave
  t = eave - H * 0.2
  printf "fill %s path 'M %d,%d L %d,%d Q %d,%d %d,%d L %d,%d Q %d,%d %d,%d Z'\n", colour,
    side < 0 ? x0 - 10 : x1 + 10, t - H * 0.03, inner, t - H * 0.03, tip + side * W * 0.02, t - H * 0.025, tip, t - H * 0.07,
    tip + side * W * 0.01, t + H * 0.01, inner, t + H * 0.01, side < 0 ? x0 - 10 : x1 + 10, t + H * 0.01
  printf "fill %s path 'M %d,%d L %d,%d Q %d,%d %d,%d L %d,%d Q %d,%d %d,%d Z'\n", colour,
    side < 0 ? x0 - 10 : x1 + 10, eave - H * 0.02, inner, eave - H * 0.02, tip + side * W * 0.02, eave - H * 0.015, tip, eave - H * 0.06,
    tip + side * W * 0.01, eave + H * 0.02, inner, eave + H * 0.02, side < 0 ? x0 - 10 : x1 + 10, eave + H * 0.02
  printf "fill %s rectangle %d,%d %d,%d\n", trim, x0, eave + H * 0.02, x1, eave + H * 0.027
  # Windows of the upper floor, lit behind paper screens.
  for (k = 0; k < 3; k++) {
    nx = x0 + w1 * (0.12 + k * 0.28)
    printf "fill %s fill-opacity 0.55 rectangle %d,%d %d,%d fill-opacity 1\n", shop, nx, eave - H * 0.15, nx + w1 * 0.18, eave - H * 0.07
    printf "stroke %s stroke-width 3 line %d,%d %d,%d line %d,%d %d,%d stroke none\n", colour, nx + w1 * 0.09, eave - H * 0.15,
      nx + w1 * 0.09, eave - H * 0.07, nx, eave - H * 0.11, nx + w1 * 0.18, eave - H * 0.11
  }
  # A vertical sign board beside the street.
  mid = inner - side * W * 0.02
  if (sign != "") {
    printf "fill %s roundrectangle %d,%d %d,%d 4,4\n", sign, mid - W * 0.011, eave + H * 0.06, mid + W * 0.011, eave + H * 0.34
    printf "fill %s fill-opacity 0.5 roundrectangle %d,%d %d,%d 3,3 fill-opacity 1\n", shop, mid - W * 0.006, eave + H * 0.08, mid + W * 0.006, eave + H * 0.32
  }
  # The shop front: a lit opening behind a short curtain.
  printf "fill %s fill-opacity 0.45 rectangle %d,%d %d,%d fill-opacity 1\n", shop, x0 + w1 * 0.08, H * 0.7, x1 - w1 * 0.08, H * 0.95
  for (k = 0; k < 5; k++) {
    nx = x0 + w1 * 0.08 + k * (w1 * 0.84) / 5
    printf "fill %s rectangle %d,%d %d,%d\n", trim, nx + 3, H * 0.7, nx + (w1 * 0.84) / 5 - 3, H * 0.77
  }
}

# ---------------------------------------------------------------------------------------------
# Lanterns
# ---------------------------------------------------------------------------------------------

# A paper lantern (chochin) hanging from x, y (the top of its cap), s wide.
function lantern(x, y, s, body, dark, rib,   h, cy, ry, k, dy, hw) {
  h = s * 1.15
  cy = y + s * 0.12 + h / 2
  ry = h / 2
  printf "fill %s roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", dark, x - s * 0.26, y, x + s * 0.26, y + s * 0.15, s * 0.04, s * 0.04
  printf "fill %s roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", dark, x - s * 0.24, y + h + s * 0.05, x + s * 0.24, y + h + s * 0.2, s * 0.04, s * 0.04
  printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", body, x, cy, s * 0.5, ry
  if (rib != "") {
    for (k = -3; k <= 3; k++) {
      dy = k * ry * 0.26
      hw = s * 0.5 * sqrt(1 - (dy / ry) ^ 2) * 0.96
      printf "stroke %s stroke-opacity 0.28 stroke-width %.1f line %.1f,%.1f %.1f,%.1f stroke-opacity 1 stroke none\n", rib, s * 0.025 + 0.6, x - hw, cy + dy, x + hw, cy + dy
    }
    printf "fill #fff6d8 fill-opacity 0.35 ellipse %.1f,%.1f %.1f,%.1f 0,360 fill-opacity 1\n", x - s * 0.13, cy - ry * 0.15, s * 0.14, ry * 0.45
  }
  printf "stroke %s stroke-width %.1f line %.1f,%.1f %.1f,%.1f stroke none\n", dark, s * 0.05 + 0.5, x, y + h + s * 0.2, x, y + h + s * 0.45
}

# Lanterns along a sagging cord from (xa, ya) to (xb, yb): n - 1 lanterns of width s. lit: the
# lantern paper's colour (its light comes from the glow of the layer).
function lantern_cord(xa, ya, xb, yb, sag, n, s, body, dark, cord,   i, t, x, y, qy) {
  qy = (ya + yb) / 2 + 2 * sag
  if (cord != "") printf "fill none stroke %s stroke-width %.1f path 'M %d,%d Q %d,%d %d,%d' stroke none\n", cord, H * 0.003 + 1, xa, ya, (xa + xb) / 2, qy, xb, yb
  for (i = 1; i < n; i++) {
    t = i / n
    x = xa + (xb - xa) * t
    y = (1 - t) * (1 - t) * ya + 2 * (1 - t) * t * qy + t * t * yb
    lantern(x, y, s * rnd(0.88, 1.08), i % 3 == 0 ? body2 : body, dark, dark)
  }
}

# A sky lantern floating at x, y, s high: a paper bag wider at the top, lit from the opening below.
function sky_lantern(x, y, s, colour, core) {
  printf "fill %s path 'M %.1f,%.1f L %.1f,%.1f Q %.1f,%.1f %.1f,%.1f L %.1f,%.1f Q %.1f,%.1f %.1f,%.1f Z'\n", colour,
    x - s * 0.36, y - s * 0.5, x + s * 0.36, y - s * 0.5, x + s * 0.4, y + s * 0.1, x + s * 0.24, y + s * 0.5,
    x - s * 0.24, y + s * 0.5, x - s * 0.4, y + s * 0.1, x - s * 0.36, y - s * 0.5
  printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", core, x, y + s * 0.42, s * 0.2, s * 0.1
}

# ---------------------------------------------------------------------------------------------
# Sky and land
# ---------------------------------------------------------------------------------------------

function stars(n, ymax, colour,   i, x, y, r) {
  for (i = 0; i < n; i++) {
    x = rnd(0, W)
    y = rnd(0, 1)
    y = y * y * ymax
    r = rand() < 0.08 ? H * 0.0018 : H * 0.0009
    printf "fill %s fill-opacity %.2f circle %.1f,%.1f %.1f,%.1f\n", colour, rnd(0.25, 1), x, y, x + r, y
  }
  printf "fill-opacity 1\n"
}

# A heaped cloud centred at x, y, s wide: overlapping discs over a flat base.
function cloud(x, y, s, colour, op,   i, n, cx, cr) {
  n = 7
  printf "fill %s fill-opacity %.2f\n", colour, op
  printf "roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", x - s * 0.5, y - s * 0.06, x + s * 0.5, y + s * 0.08, s * 0.07, s * 0.07
  for (i = 0; i < n; i++) {
    cx = x - s * 0.42 + i * s * 0.14 + rnd(-s * 0.03, s * 0.03)
    cr = s * (0.08 + 0.12 * sin(3.14159 * (i + 0.5) / n)) * rnd(0.85, 1.2)
    printf "circle %.1f,%.1f %.1f,%.1f\n", cx, y - cr * 0.3, cx + cr, y - cr * 0.3
  }
  printf "fill-opacity 1\n"
}

# A line of hills: a smooth ridge at height base (fraction of H) with amplitude amp.
function hills(base, amp, colour, waves,   x, step, y, p, ph) {
  ph = rnd(0, 6.28)
  p = sprintf("M %d,%d", -10, H + 10)
  step = W / 24
  for (x = -10; x <= W + step; x += step) {
    y = H * (base - amp * (0.5 + 0.5 * sin(x / W * waves * 3.14159 + ph)) * (0.7 + 0.3 * sin(x / W * 11 + ph * 2)))
    p = p sprintf(" L %d,%d", x, y)
  }
  p = p sprintf(" L %d,%d Z", W + step, H + 10)
  printf "fill %s path '%s'\n", colour, p
}

# n discs of radius r0 .. r1 (times s) scattered around cx, cy by up to dx0 .. dx1, dy0 .. dy1.
function discs(n, cx, cy, dx0, dx1, dy0, dy1, r0, r1, s,   i, x, y, r) {
  for (i = 0; i < n; i++) {
    x = cx + rnd(dx0, dx1) * s
    y = cy + rnd(dy0, dy1) * s
    r = s * rnd(r0, r1)
    printf "circle %.1f,%.1f %.1f,%.1f\n", x, y, x + r, y
  }
}

# A round-crowned tree standing at x, ground y, crown s wide; light is its sunlit side.
function tree(x, y, s, trunk, leaf, light) {
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", trunk, x - s * 0.05, y, x + s * 0.05, y,
    x + s * 0.03, y - s * 0.8, x - s * 0.03, y - s * 0.8
  printf "fill %s\n", leaf
  discs(9, x, y - s * 0.95, -0.35, 0.35, -0.3, 0.25, 0.2, 0.32, s)
  if (light != "") {
    printf "fill %s fill-opacity 0.45\n", light
    discs(4, x, y - s * 1.1, -0.3, 0.05, -0.15, 0.1, 0.1, 0.18, s)
    printf "fill-opacity 1\n"
  }
}

# Grass blades along the ground line y.
function grass(y, n, colour,   i, x, hh) {
  printf "stroke %s stroke-width %.1f fill none\n", colour, H * 0.002 + 0.5
  for (i = 0; i < n; i++) {
    x = rnd(0, W)
    hh = H * rnd(0.008, 0.02)
    printf "path 'M %.1f,%.1f q %.1f,%.1f %.1f,%.1f'\n", x, y + rnd(0, H * 0.15), rnd(-3, 3), -hh / 2, rnd(-5, 5), -hh
  }
  printf "stroke none\n"
}


# ---------------------------------------------------------------------------------------------
# Machines and ruins
# ---------------------------------------------------------------------------------------------

# The armoured suit: a broad-shouldered walker seen from the front, kneeling when kneel is set,
# centred at x with its feet on y, s tall. eye: the colour of its visor.
function mech(x, y, s, colour, edge, eye, kneel,   u, hy, ty) {
  u = s / 10
  hy = kneel ? y - u * 7.2 : y - u * 9.6
  ty = hy + u * 1.1
  # Legs.
  if (kneel) {
    printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 2.6, ty + u * 3.6, x - u * 0.6, ty + u * 3.6, x - u * 0.8, y - u * 2.2, x - u * 3.4, y - u * 0.2, x - u * 3.8, y - u * 1.2
    printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x + u * 0.6, ty + u * 3.6, x + u * 2.6, ty + u * 3.6, x + u * 3.2, y - u * 1.2, x + u * 3.6, y, x + u * 1.6, y
  } else {
    printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 2.4, ty + u * 3.8, x - u * 0.5, ty + u * 3.8, x - u * 0.9, y, x - u * 2.9, y
    printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x + u * 0.5, ty + u * 3.8, x + u * 2.4, ty + u * 3.8, x + u * 2.9, y, x + u * 0.9, y
  }
  # Body, shoulders, arms.
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 2.2, ty, x + u * 2.2, ty, x + u * 2.6, ty + u * 2.2, x + u * 1.6, ty + u * 4, x - u * 1.6, ty + u * 4, x - u * 2.6, ty + u * 2.2
  printf "fill %s roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 4, ty - u * 0.4, x - u * 2, ty + u * 1.4, u * 0.4, u * 0.4, x + u * 2, ty - u * 0.4, x + u * 4, ty + u * 1.4, u * 0.4, u * 0.4
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 3.8, ty + u * 1.2, x - u * 2.6, ty + u * 1.2, x - u * 2.8, ty + u * 4.6, x - u * 3.9, ty + u * 4.6
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x + u * 2.6, ty + u * 1.2, x + u * 3.8, ty + u * 1.2, x + u * 3.9, ty + u * 4.6, x + u * 2.8, ty + u * 4.6
  # Head and visor.
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", colour, x - u * 0.9, hy, x + u * 0.9, hy, x + u * 1.1, hy + u * 1.2, x, hy + u * 1.5, x - u * 1.1, hy + u * 1.2
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", eye, x - u * 0.8, hy + u * 0.5, x + u * 0.8, hy + u * 0.5, x + u * 0.6, hy + u * 0.75, x - u * 0.6, hy + u * 0.75
  if (edge != "") {
    printf "fill none stroke %s stroke-width %.1f\n", edge, u * 0.08 + 0.5
    printf "polyline %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", x - u * 2.2, ty, x + u * 2.2, ty, x + u * 2.6, ty + u * 2.2
    printf "line %.1f,%.1f %.1f,%.1f\n", x - u * 4, ty - u * 0.4, x - u * 2, ty - u * 0.4
    printf "line %.1f,%.1f %.1f,%.1f\n", x + u * 2, ty - u * 0.4, x + u * 4, ty - u * 0.4
    printf "stroke none\n"
  }
}

# A broken skyline: walls with jagged tops and empty windows.
function ruins_row(base, hmin, hmax, colour, holes,   x, bw, bh, top, p, k, j, wx, wy) {
  x = -20
  while (x < W + 20) {
    bw = W * rnd(0.05, 0.12)
    bh = H * rnd(hmin, hmax)
    top = base - bh
    p = sprintf("M %d,%d L %d,%d", x, H + 10, x, top + rnd(0, bh * 0.3))
    for (k = 1; k <= 5; k++) p = p sprintf(" L %d,%d", x + bw * k / 5, top + rnd(0, bh * 0.35))
    p = p sprintf(" L %d,%d Z", x + bw, H + 10)
    printf "fill %s path '%s'\n", colour, p
    if (holes != "") {
      for (j = 0; j < 4; j++) if (rand() < 0.55) {
        wx = x + bw * (0.12 + 0.2 * j)
        wy = top + bh * rnd(0.4, 0.6)
        printf "fill %s polygon %d,%d %d,%d %d,%d %d,%d\n", holes, wx, wy + bh * rnd(0, 0.04), wx + bw * 0.11, wy,
          wx + bw * 0.12, wy + bh * 0.16, wx + bw * rnd(0, 0.03), wy + bh * rnd(0.13, 0.19)
      }
    }
    x += bw + W * rnd(0, 0.03)
  }
}

# Smoke: soft heaps rising from the ground line, as discs (blurred by the caller).
function smoke(n, colour, op,   i, x, y, r, k) {
  printf "fill %s fill-opacity %.2f\n", colour, op
  for (i = 0; i < n; i++) {
    x = rnd(0, W)
    y = H * rnd(0.45, 0.75)
    for (k = 0; k < 6; k++) {
      r = H * rnd(0.04, 0.09) * (1 + k * 0.25)
      printf "circle %.1f,%.1f %.1f,%.1f\n", x + rnd(-1, 1) * r * 0.6 + k * H * 0.02, y - k * H * 0.07, x + k * H * 0.02 + r, y - k * H * 0.07
    }
  }
  printf "fill-opacity 1\n"
}


# ---------------------------------------------------------------------------------------------
# Rooms
# ---------------------------------------------------------------------------------------------

# Screen point of a corridor: u across (-1 left wall .. 1 right wall), v up (-1 floor .. 1
# ceiling), d deep (0 at the picture's edge .. 1 at the far wall).
function cor_s(d) { return 1 / (1 + d * (1 / 0.18 - 1)) }
function cor_x(u, d) { return W * 0.5 + u * W * 0.5 * cor_s(d) }
function cor_y(v, d) { return H * 0.44 - v * H * 0.56 * cor_s(d) }
function quad(col, u1, v1, d1, u2, v2, d2, u3, v3, d3, u4, v4, d4) {
  printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", col, cor_x(u1, d1), cor_y(v1, d1), cor_x(u2, d2), cor_y(v2, d2),
    cor_x(u3, d3), cor_y(v3, d3), cor_x(u4, d4), cor_y(v4, d4)
}

# Books on a shelf from x0 to x1 standing on y, up to hh tall.
function books(x0, x1, y, hh,   x, bw, bh, c) {
  x = x0
  while (x < x1 - 8) {
    bw = rnd(hh * 0.12, hh * 0.22)
    if (x + bw > x1) bw = x1 - x
    bh = hh * rnd(0.7, 0.98)
    c = int(rnd(0, 6))
    printf "fill %s rectangle %.1f,%.1f %.1f,%.1f\n", c == 0 ? "#8a3a30" : c == 1 ? "#2f4a6a" : c == 2 ? "#c8a050" : c == 3 ? "#3a6a4a" : c == 4 ? "#6a4a6a" : "#d8c8a8", x, y - bh, x + bw - 2, y
    x += bw
  }
}

# ---------------------------------------------------------------------------------------------
# The modes: one layer each.
# ---------------------------------------------------------------------------------------------

BEGIN {
  srand(seed + 0)
  W += 0
  H += 0
  body2 = str(body2, str(body, "#e0603a"))

  if (mode == "stars") {
    stars(num(n, 200), H * num(ymax, 0.55), str(colour, "#ffffff"))

  } else if (mode == "skyline") {
    # One row of buildings; base and heights are fractions of H.
    skyline(W * num(xa, 0) - 20, W * num(xb, 1) + 20, H * num(base, 0.7), H * num(hmin, 0.08), H * num(hmax, 0.25),
      W * num(wmin, 0.04), W * num(wmax, 0.09), str(colour, "#151230"), num(win, 0),
      str(wincol, "#ffb45a"), num(pagoda, 0), foot == "" ? H + 10 : H * foot)

  } else if (mode == "streethouses") {
    # The two houses that frame a street, dark against the sky.
    street_house(-20, W * 0.16, H * num(eave, 0.5), str(colour, "#0a0815"), str(trim, "#2a1626"), str(sign, "#5a1c24"), str(shop, "#ff9a40"), -1)
    street_house(W * 0.86, W + 20, H * num(eave2, 0.46), str(colour, "#0a0815"), str(trim, "#2a1626"), str(sign, "#5a1c24"), str(shop, "#ff9a40"), 1)

  } else if (mode == "lanterncords") {
    # Cords of lanterns across a street, from house to house; the far cord smaller and fainter.
    s = H * num(size, 0.045)
    if (num(rows, 3) > 2) lantern_cord(W * 0.3, H * 0.5, W * 0.72, H * 0.48, H * 0.02, 9, s * 0.45, str(far, "#b8503a"), str(dark, "#2a0d12"), str(cord, "#0a0816"))
    lantern_cord(W * 0.15, H * 0.24, W * 0.86, H * 0.2, H * 0.07, 9, s, str(body, "#e0603a"), str(dark, "#2a0d12"), str(cord, "#0a0816"))
    if (num(rows, 3) > 1) lantern_cord(W * 0.15, H * 0.38, W * 0.86, H * 0.35, H * 0.04, 12, s * 0.7, str(body, "#e0603a"), str(dark, "#2a0d12"), str(cord, "#0a0816"))

  } else if (mode == "skylanterns") {
    # Floating lanterns between ymin and ymax (fractions), sizes smin .. smax (fractions of H),
    # kept out of the box x0,y0 - x1,y1 (fractions) when given.
    k = 0
    for (i = 0; i < num(n, 30) * 4 && k < num(n, 30); i++) {
      x = rnd(0, W)
      y = H * rnd(num(ymin, 0.05), num(ymax, 0.7))
      if (x0 != "" && x > W * x0 && x < W * x1 && y > H * y0 && y < H * y1) continue
      t = rand()
      t = t * t
      s = H * (num(smin, 0.01) + t * (num(smax, 0.04) - num(smin, 0.01)))
      sky_lantern(x, y, s, str(colour, "#f09a3e"), str(core, "#ffe2a0"))
      k++
    }

  } else if (mode == "clouds") {
    for (i = 0; i < num(n, 5); i++) {
      cloud(rnd(-0.05, 1.05) * W, H * rnd(num(ymin, 0.1), num(ymax, 0.4)), W * rnd(num(smin, 0.12), num(smax, 0.3)),
        str(colour, "#ffffff"), num(op, 0.8))
    }

  } else if (mode == "hills") {
    hills(num(base, 0.7), num(amp, 0.1), str(colour, "#406040"), num(waves, 3))

  } else if (mode == "treeline") {
    # A band of round crowns along the ground line y (fraction), crowns s (fraction of H) wide.
    y = H * num(y, 0.65)
    s = H * num(size, 0.12)
    for (x = -s; x < W + s; x += s * rnd(0.35, 0.6)) {
      printf "fill %s circle %.1f,%.1f %.1f,%.1f\n", str(colour, "#2e5a3a"), x, y - rnd(0, s * 0.35), x + s * rnd(0.28, 0.45), y
    }
    printf "fill %s rectangle %d,%d %d,%d\n", str(colour, "#2e5a3a"), -10, y, W + 10, y + s * 0.4

  } else if (mode == "parktrees") {
    # Two great trees framing a park, a bench, a lamp post and a path.
    leaf = str(leaf, "#2f6b3f")
    light = str(light, "#8cc46a")
    trunk = str(trunk, "#3a2a20")
    tree(W * 0.08, H * 0.86, H * 0.62, trunk, leaf, light)
    tree(W * 0.93, H * 0.9, H * 0.7, trunk, leaf, light)
    # The path: a band that winds from the bottom towards the trees.
    printf "fill %s path 'M %d,%d C %d,%d %d,%d %d,%d L %d,%d C %d,%d %d,%d %d,%d Z'\n", str(path, "#cdbb93"),
      W * 0.3, H + 5, W * 0.42, H * 0.85, W * 0.62, H * 0.76, W * 0.56, H * 0.68,
      W * 0.59, H * 0.68, W * 0.7, H * 0.77, W * 0.6, H * 0.88, W * 0.62, H + 5
    # A bench.
    bx = W * 0.7
    by = H * 0.78
    printf "fill %s rectangle %d,%d %d,%d\n", str(bench, "#5a3a26"), bx, by - H * 0.05, bx + W * 0.11, by - H * 0.04
    printf "fill %s rectangle %d,%d %d,%d\n", str(bench, "#5a3a26"), bx, by - H * 0.025, bx + W * 0.11, by - H * 0.012
    printf "fill %s rectangle %d,%d %d,%d rectangle %d,%d %d,%d\n", str(bench, "#5a3a26"), bx + W * 0.008, by - H * 0.012,
      bx + W * 0.014, by + H * 0.02, bx + W * 0.096, by - H * 0.012, bx + W * 0.102, by + H * 0.02
    # A lamp post with its lantern.
    lx = W * 0.24
    printf "fill %s rectangle %d,%d %d,%d\n", str(post, "#2a2a30"), lx - H * 0.004, H * 0.42, lx + H * 0.004, H * 0.8
    lantern(lx, H * 0.38, H * 0.05, str(lamp, "#f4e4b8"), str(post, "#2a2a30"), "")

  } else if (mode == "grass") {
    grass(H * num(y, 0.72), num(n, 300), str(colour, "#4f8a45"))

  } else if (mode == "mooncircle") {
    printf "fill %s circle %.1f,%.1f %.1f,%.1f\n", str(colour, "#ffeccc"), W * x, H * y, W * x + H * r, H * y

  } else if (mode == "rays") {
    # Soft light falling from a point above the picture at x (fraction).
    printf "fill %s fill-opacity %.2f\n", str(colour, "#ffffff"), num(op, 0.12)
    for (i = 0; i < num(n, 5); i++) {
      a = rnd(-0.9, 0.9)
      b = a + rnd(0.04, 0.1)
      printf "polygon %d,%d %d,%d %d,%d\n", W * x, -H * 0.2, W * x + sin(a) * H * 2, H * 1.5, W * x + sin(b) * H * 2, H * 1.5
    }
    printf "fill-opacity 1\n"


  } else if (mode == "mech") {
    mech(W * num(x, 0.5), H * num(y, 0.9), H * num(size, 0.7), str(colour, "#1a1c24"), str(edge, ""), str(eye, "#40ffa0"), num(kneel, 0))

  } else if (mode == "ruins") {
    ruins_row(H * num(base, 0.8), num(hmin, 0.15), num(hmax, 0.4), str(colour, "#201818"), str(holes, ""))

  } else if (mode == "smoke") {
    smoke(num(n, 6), str(colour, "#2a2020"), num(op, 0.6))

  } else if (mode == "embers") {
    for (i = 0; i < num(n, 120); i++) {
      x = rnd(0, W); y = H * rnd(num(ymin, 0.2), num(ymax, 0.95)); r = H * rnd(0.0012, 0.004)
      printf "fill %s fill-opacity %.2f circle %.1f,%.1f %.1f,%.1f\n", rand() < 0.6 ? str(c1, "#ffb040") : str(c2, "#ff6a20"), rnd(0.4, 1), x, y, x + r, y
    }
    printf "fill-opacity 1\n"

  } else if (mode == "ground") {
    # A rough field from gy (fraction of H) down: craters (dark ellipses with lit rims), debris.
    gy = num(y, 0.78)
    printf "fill %s path 'M -10,%d Q %d,%d %d,%d T %d,%d L %d,%d L -10,%d Z'\n", str(colour, "#2a1c16"), H * gy, W * 0.25, H * (gy - 0.03), W * 0.5, H * gy, W + 10, H * gy, W + 10, H + 10, H + 10
    for (i = 0; i < num(n, 8); i++) {
      x = rnd(0, W); y = H * rnd(gy + 0.04, 0.98); r = W * rnd(0.03, 0.08) * (0.5 + (y / H - gy) * 2.5)
      printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", str(rim, "#5a3a26"), x, y, r, r * 0.22
      printf "fill %s ellipse %.1f,%.1f %.1f,%.1f 0,360\n", str(pit, "#140c0a"), x, y + r * 0.03, r * 0.8, r * 0.16
    }
    for (i = 0; i < num(n, 8) * 3; i++) {
      x = rnd(0, W); y = H * rnd(gy, 0.99); r = H * rnd(0.005, 0.02)
      printf "fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", str(debris, "#1a100c"), x, y, x + r * rnd(1, 3), y - r, x + r * rnd(2, 4), y + r * 0.3
    }


  } else if (mode == "fence") {
    # A rooftop fence: posts, rails and a diamond mesh, from y0 to y1 (fractions of H).
    y0 = H * num(y0, 0.5); y1 = H * num(y1, 0.85)
    printf "fill none stroke %s stroke-width %.1f stroke-opacity %.2f\n", str(colour, "#4a5a6a"), H * 0.0018 + 0.5, num(op, 0.7)
    d = H * 0.04
    for (x = -(y1 - y0); x < W; x += d) printf "line %d,%d %d,%d line %d,%d %d,%d\n", x, y1, x + (y1 - y0), y0, x + (y1 - y0), y1, x, y0
    printf "stroke-opacity 1 stroke-width %.1f line 0,%d %d,%d line 0,%d %d,%d\n", H * 0.008, y0, W, y0, y1, W, y1
    for (x = 0; x < W + 1; x += W / 8) printf "line %d,%d %d,%d\n", x, y0 - H * 0.01, x, y1 + H * 0.05
    printf "stroke none\n"

  } else if (mode == "birds") {
    printf "fill none stroke %s stroke-width %.1f\n", str(colour, "#303848"), H * 0.002 + 0.5
    for (i = 0; i < num(n, 6); i++) {
      x = W * rnd(num(x0, 0.1), num(x1, 0.6)); y = H * rnd(num(y0, 0.1), num(y1, 0.35)); r = H * rnd(0.006, 0.014)
      printf "path 'M %.1f,%.1f q %.1f,%.1f %.1f,%.1f q %.1f,%.1f %.1f,%.1f'\n", x - r, y, r * 0.5, -r * 0.6, r, 0, r * 0.5, -r * 0.6, r, 0
    }
    printf "stroke none\n"

  } else if (mode == "water") {
    # Glints on water below y (fraction of H): short horizontal strokes, denser near the light at x.
    wy = num(y, 0.7); wx = num(x, 0.5)
    printf "fill %s\n", str(colour, "#ffd090")
    for (i = 0; i < num(n, 200); i++) {
      yy = rnd(0, 1); yy = yy * yy
      gy = H * (wy + yy * (1 - wy))
      gx = W * wx + rnd(-1, 1) * W * (0.03 + yy * 0.3)
      r = W * rnd(0.004, 0.015) * (1 + yy * 2)
      printf "fill-opacity %.2f rectangle %.1f,%.1f %.1f,%.1f\n", rnd(0.3, 0.9), gx - r, gy, gx + r, gy + H * 0.002 + yy * H * 0.004
    }
    printf "fill-opacity 1\n"

  } else if (mode == "room") {
    # A room in the evening: window with curtains at the left, a bookshelf at the right, a rug.
    # Wainscot and skirting.
    printf "fill %s rectangle 0,%d %d,%d\n", str(panel, "#a88a6a"), H * 0.55, W, H * 0.72
    printf "fill %s rectangle 0,%d %d,%d\n", str(trim, "#6a4a32"), H * 0.545, W, H * 0.56
    printf "fill %s rectangle 0,%d %d,%d\n", str(trim, "#6a4a32"), H * 0.7, W, H * 0.725
    # The floor: planks towards a vanishing point above the middle.
    printf "fill %s rectangle 0,%d %d,%d\n", str(floor, "#7a5436"), H * 0.72, W, H + 5
    printf "fill none stroke %s stroke-width 2\n", str(plank, "#5a3a24")
    for (i = -12; i <= 12; i++) printf "line %d,%d %d,%d\n", W * 0.5 + i * W * 0.03, H * 0.72, W * 0.5 + i * W * 0.16, H + 5
    printf "stroke none\n"
    printf "fill %s fill-opacity 0.85 ellipse %d,%d %d,%d 0,360 fill-opacity 1\n", str(rug, "#7a2e34"), W * 0.5, H * 0.88, W * 0.3, H * 0.09
    printf "fill none stroke %s stroke-width 4 ellipse %d,%d %d,%d 0,360 stroke none\n", str(rugline, "#c89a5a"), W * 0.5, H * 0.88, W * 0.27, H * 0.075
    # The window: the evening outside, in bands.
    wx0 = W * 0.07; wx1 = W * 0.31; wy0 = H * 0.12; wy1 = H * 0.5
    printf "fill %s rectangle %d,%d %d,%d\n", str(out1, "#2a2a5a"), wx0, wy0, wx1, wy1
    printf "fill %s rectangle %d,%d %d,%d\n", str(out2, "#6a4a7a"), wx0, wy0 + (wy1 - wy0) * 0.45, wx1, wy1
    printf "fill %s rectangle %d,%d %d,%d\n", str(out3, "#d0806a"), wx0, wy0 + (wy1 - wy0) * 0.72, wx1, wy1
    for (i = 0; i < 7; i++) {
      bx = wx0 + (wx1 - wx0) * i / 7
      printf "fill %s rectangle %d,%d %d,%d\n", str(city, "#221a34"), bx, wy1 - (wy1 - wy0) * rnd(0.12, 0.32), bx + (wx1 - wx0) / 7 - 4, wy1
    }
    printf "fill none stroke %s stroke-width %d rectangle %d,%d %d,%d line %d,%d %d,%d line %d,%d %d,%d stroke none\n", str(frame, "#f0e6d6"), H * 0.012, wx0, wy0, wx1, wy1,
      (wx0 + wx1) / 2, wy0, (wx0 + wx1) / 2, wy1, wx0, (wy0 + wy1) / 2, wx1, (wy0 + wy1) / 2
    printf "fill %s rectangle %d,%d %d,%d\n", str(frame, "#f0e6d6"), wx0 - H * 0.02, wy1, wx1 + H * 0.02, wy1 + H * 0.02
    # Curtains in folds.
    for (k = 0; k < 2; k++) {
      c0 = k == 0 ? wx0 - W * 0.05 : wx1 - W * 0.01
      for (i = 0; i < 5; i++) printf "fill %s rectangle %d,%d %d,%d\n", i % 2 ? str(curtain, "#8a3a40") : str(curtain2, "#a04a4a"), c0 + i * W * 0.012, H * 0.08, c0 + (i + 1) * W * 0.012, H * 0.6
    }
    printf "fill %s rectangle %d,%d %d,%d\n", str(trim, "#6a4a32"), wx0 - W * 0.06, H * 0.07, wx1 + W * 0.06, H * 0.085
    # The bookshelf.
    sx0 = W * 0.7; sx1 = W * 0.93; sy0 = H * 0.16; sy1 = H * 0.74
    printf "fill %s rectangle %d,%d %d,%d\n", str(wood, "#5a3a26"), sx0, sy0, sx1, sy1
    printf "fill %s rectangle %d,%d %d,%d\n", str(woodin, "#3a2418"), sx0 + 12, sy0 + 12, sx1 - 12, sy1 - 12
    for (i = 1; i <= 4; i++) {
      yy = sy0 + (sy1 - sy0) * i / 4.6
      books(sx0 + 14, sx1 - 14, yy, (sy1 - sy0) / 5.2)
      printf "fill %s rectangle %d,%d %d,%d\n", str(wood, "#5a3a26"), sx0, yy, sx1, yy + 10
    }
    # A small framed picture.
    printf "fill %s rectangle %d,%d %d,%d fill %s rectangle %d,%d %d,%d\n", str(wood, "#5a3a26"), W * 0.58, H * 0.17, W * 0.66, H * 0.3,
      str(art, "#d8b070"), W * 0.585, H * 0.18, W * 0.655, H * 0.29
    printf "fill %s circle %d,%d %d,%d\n", str(art2, "#c0583a"), W * 0.62, H * 0.225, W * 0.63, H * 0.225

  } else if (mode == "roomlamp") {
    # The paper lamp that hangs in the middle of the room.
    printf "stroke %s stroke-width 3 line %d,0 %d,%d stroke none\n", str(dark, "#3a2418"), W * 0.5, W * 0.5, H * 0.08
    lantern(W * 0.5, H * 0.08, H * 0.09, str(paper, "#ffe0a0"), str(dark, "#3a2418"), str(dark, "#3a2418"))

  } else if (mode == "classroom") {
    printf "fill %s rectangle 0,%d %d,%d\n", str(panel, "#a8b4a4"), H * 0.58, W, H * 0.74
    printf "fill %s rectangle 0,%d %d,%d\n", str(floor, "#9a7450"), H * 0.74, W, H + 5
    printf "fill none stroke %s stroke-width 2\n", str(plank, "#7a5638")
    for (i = 1; i < 12; i++) printf "line 0,%d %d,%d\n", H * (0.74 + i * i * 0.0022), W, H * (0.74 + i * i * 0.0022)
    printf "stroke none\n"
    # The blackboard with a few chalk lines.
    printf "fill %s roundrectangle %d,%d %d,%d 6,6\n", str(frame, "#6a4a30"), W * 0.3, H * 0.16, W * 0.86, H * 0.52
    printf "fill %s rectangle %d,%d %d,%d\n", str(board, "#2e4a3c"), W * 0.31, H * 0.18, W * 0.85, H * 0.5
    printf "fill none stroke %s stroke-opacity 0.7 stroke-width 3\n", str(chalk, "#e8eee0")
    for (i = 0; i < 5; i++) {
      y = H * (0.24 + i * 0.05); x = W * (0.35 + rnd(0, 0.05))
      printf "path 'M %d,%d q %d,%d %d,%d t %d,%d t %d,%d'\n", x, y, W * 0.02, -H * 0.01, W * 0.04, 0, W * 0.04, 0, W * rnd(0.03, 0.2), 0
    }
    printf "circle %d,%d %d,%d stroke-opacity 1 stroke none\n", W * 0.74, H * 0.32, W * 0.78, H * 0.32
    printf "fill %s rectangle %d,%d %d,%d\n", str(frame, "#6a4a30"), W * 0.3, H * 0.5, W * 0.86, H * 0.52
    # The clock.
    printf "fill %s circle %d,%d %d,%d\n", str(clock, "#f4f0e4"), W * 0.58, H * 0.09, W * 0.58 + H * 0.04, H * 0.09
    printf "fill none stroke %s stroke-width 4 circle %d,%d %d,%d line %d,%d %d,%d line %d,%d %d,%d stroke none\n", str(frame, "#6a4a30"), W * 0.58, H * 0.09,
      W * 0.58 + H * 0.04, H * 0.09, W * 0.58, H * 0.09, W * 0.58, H * 0.06, W * 0.58, H * 0.09, W * 0.58 + H * 0.02, H * 0.095
    # Windows on the left wall, their light on the floor.
    for (i = 0; i < 2; i++) {
      x0 = W * (0.02 + i * 0.13); x1 = x0 + W * 0.11
      printf "fill %s rectangle %d,%d %d,%d\n", str(sky, "#9fd0f4"), x0, H * 0.1, x1, H * 0.55
      printf "fill %s fill-opacity 0.8 rectangle %d,%d %d,%d fill-opacity 1\n", str(cloudc, "#ffffff"), x0, H * 0.4, x1, H * 0.45
      printf "fill none stroke %s stroke-width 8 rectangle %d,%d %d,%d line %d,%d %d,%d stroke none\n", str(frame2, "#d8d4c8"), x0, H * 0.1, x1, H * 0.55, x0, H * 0.32, x1, H * 0.32
      printf "fill %s fill-opacity 0.22 polygon %d,%d %d,%d %d,%d %d,%d fill-opacity 1\n", str(sun, "#fff6d8"), x0 + W * 0.12, H * 0.8, x1 + W * 0.16, H * 0.8, x1 + W * 0.3, H, x0 + W * 0.22, H
    }
    # The teacher's desk and the first row of desks.
    printf "fill %s rectangle %d,%d %d,%d\n", str(desk, "#7a5436"), W * 0.45, H * 0.6, W * 0.72, H * 0.76
    printf "fill %s rectangle %d,%d %d,%d\n", str(desktop, "#9a7048"), W * 0.44, H * 0.58, W * 0.73, H * 0.61
    for (i = 0; i < 5; i++) {
      x = W * (0.04 + i * 0.2)
      printf "fill %s roundrectangle %d,%d %d,%d 6,6\n", str(desktop, "#b08860"), x, H * 0.86, x + W * 0.14, H * 0.9
      printf "fill %s rectangle %d,%d %d,%d rectangle %d,%d %d,%d\n", str(leg, "#4a4a50"), x + W * 0.01, H * 0.9, x + W * 0.016, H + 5, x + W * 0.124, H * 0.9, x + W * 0.13, H + 5
    }

  } else if (mode == "corridor") {
    # A school corridor in one-point perspective: windows along the left, doors along the right.
    quad(str(floor, "#b8a890"), -1, -1, 0, 1, -1, 0, 1, -1, 1, -1, -1, 1)
    quad(str(ceiling, "#e8e4da"), -1, 1, 0, 1, 1, 0, 1, 1, 1, -1, 1, 1)
    quad(str(left, "#d8d0c0"), -1, -1, 0, -1, 1, 0, -1, 1, 1, -1, -1, 1)
    quad(str(right, "#c8bca8"), 1, -1, 0, 1, 1, 0, 1, 1, 1, 1, -1, 1)
    quad(str(far, "#b0a48e"), -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1)
    for (i = 0; i < 5; i++) {
      d0 = i * 0.2 + 0.03; d1 = d0 + 0.12
      quad(str(win, "#a8d4f4"), -1, -0.05, d0, -1, 0.75, d0, -1, 0.75, d1, -1, -0.05, d1)
      quad(str(shine, "#efe6d0"), -0.5, -1, d0 + 0.04, 0.1, -1, d0 + 0.1, 0, -1, d1 + 0.06, -0.6, -1, d1)
      quad(str(door, "#8a6a4a"), 1, -1, d0 + 0.02, 1, 0.5, d0 + 0.02, 1, 0.5, d0 + 0.09, 1, -1, d0 + 0.09)
      quad(str(lamp, "#fffaf0"), -0.25, 1, d0 + 0.05, 0.25, 1, d0 + 0.05, 0.25, 1, d0 + 0.08, -0.25, 1, d0 + 0.08)
    }
    quad(str(skirt, "#6a5a48"), -1, -1, 0, -1, -0.9, 0, -1, -0.9, 1, -1, -1, 1)
    quad(str(skirt, "#6a5a48"), 1, -1, 0, 1, -0.9, 0, 1, -0.9, 1, 1, -1, 1)

  } else if (mode == "slash") {
    # Crescent cuts across the picture and the sparks they throw.
    for (i = 0; i < 3; i++) {
      a = H * (0.2 + i * 0.28); t = H * (0.03 + (i == 1) * 0.03)
      printf "fill %s fill-opacity %.2f path 'M %d,%d Q %d,%d %d,%d Q %d,%d %d,%d Z'\n", str(colour, "#fff4e8"), i == 1 ? 1 : 0.6,
        -W * 0.05, a + H * 0.5, W * 0.45, a - H * 0.1 - t, W * 1.05, a - H * 0.45, W * 0.45, a - H * 0.1 + t, -W * 0.05, a + H * 0.5
    }
    printf "fill-opacity 1\n"
    for (i = 0; i < 90; i++) {
      x = rnd(0, W); y = H * 0.5 - (x - W * 0.5) * 0.8 + rnd(-H * 0.15, H * 0.15); r = H * rnd(0.002, 0.006)
      printf "fill %s circle %.1f,%.1f %.1f,%.1f\n", rand() < 0.5 ? "#ffe0a0" : "#ffffff", x, y, x + r, y
    }

  } else if (mode == "streaks") {
    # Horizontal speed streaks.
    for (i = 0; i < num(n, 60); i++) {
      y = H * rnd(0, 1); x = rnd(-W * 0.2, W); l = W * rnd(0.1, 0.5)
      printf "fill %s fill-opacity %.2f rectangle %.1f,%.1f %.1f,%.1f\n", str(colour, "#ffffff"), rnd(0.1, 0.5), x, y, x + l, y + H * rnd(0.001, 0.004)
    }
    printf "fill-opacity 1\n"

  } else if (mode == "beam") {
    # A beam of light along the middle: a white core inside layers of colour.
    cyy = H * num(y, 0.5)
    printf "fill %s roundrectangle %d,%.1f %d,%.1f %.1f,%.1f\n", str(outer, "#2060ff"), -W * 0.1, cyy - H * 0.12, W * 1.1, cyy + H * 0.12, H * 0.1, H * 0.1
    printf "fill %s roundrectangle %d,%.1f %d,%.1f %.1f,%.1f\n", str(mid, "#60d0ff"), -W * 0.1, cyy - H * 0.06, W * 1.1, cyy + H * 0.06, H * 0.05, H * 0.05
    printf "fill %s roundrectangle %d,%.1f %d,%.1f %.1f,%.1f\n", str(core, "#ffffff"), -W * 0.1, cyy - H * 0.025, W * 1.1, cyy + H * 0.025, H * 0.02, H * 0.02

  } else if (mode == "tower") {
    # A watchtower on a ridge: legs, a cabin, a searchlight.
    x = W * 0.5; gy = H * 0.82
    printf "fill %s path 'M -10,%d Q %d,%d %d,%d T %d,%d L %d,%d L -10,%d Z'\n", str(colour, "#1a1210"), gy, W * 0.3, gy - H * 0.08, W * 0.55, gy - H * 0.02, W + 10, gy + H * 0.04, W + 10, H + 10, H + 10
    printf "fill none stroke %s stroke-width %.1f\n", str(colour, "#1a1210"), W * 0.012
    printf "line %d,%d %d,%d line %d,%d %d,%d\n", x - W * 0.1, gy - H * 0.02, x - W * 0.05, H * 0.36, x + W * 0.1, gy - H * 0.02, x + W * 0.05, H * 0.36
    printf "stroke-width %.1f line %d,%d %d,%d line %d,%d %d,%d line %d,%d %d,%d\n", W * 0.006, x - W * 0.09, gy - H * 0.1, x + W * 0.07, H * 0.5, x + W * 0.09, gy - H * 0.1, x - W * 0.07, H * 0.5, x - W * 0.08, H * 0.6, x + W * 0.08, H * 0.6
    printf "stroke none fill %s rectangle %d,%d %d,%d\n", str(colour, "#1a1210"), x - W * 0.09, H * 0.26, x + W * 0.09, H * 0.37
    printf "fill %s polygon %d,%d %d,%d %d,%d\n", str(colour, "#1a1210"), x - W * 0.12, H * 0.27, x + W * 0.12, H * 0.27, x, H * 0.18
    printf "fill %s rectangle %d,%d %d,%d\n", str(lit, "#ffcf70"), x - W * 0.06, H * 0.29, x + W * 0.06, H * 0.33

  } else if (mode == "lanternicon") {
    # One lantern standing for the game: centred at x, y (fractions), size (fraction of H) tall.
    s = H * num(size, 0.5) / 1.6
    lantern(W * num(x, 0.5), H * num(y, 0.5) - s * 0.75, s, str(body, "#ffb54a"), str(dark, "#2a0d12"), str(rib, "#7a3018"))

  } else if (mode == "figure") {
    # A character (figure.awk) scaled by scale (1 = its sprite size) with the top left of its design
    # box at x, y (pixels), mirrored when flip is set.
    sc = num(scale, 1)
    printf "push graphic-context\naffine %.4f,0,0,%.4f,%.1f,%.1f\n", num(flip, 0) ? -sc : sc, sc, num(x, 0) + (num(flip, 0) ? 800 * sc : 0), num(y, 0)
    figure(str(who, "akane"), str(expr, "normal"))
    printf "pop graphic-context\n"

  } else if (mode == "bokeh") {
    # Out-of-focus lights: discs of lantern colours, brighter towards the bottom.
    for (i = 0; i < num(n, 60); i++) {
      x = rnd(0, W)
      y = H * rnd(num(ymin, 0), num(ymax, 1))
      r = H * rnd(num(rmin, 0.01), num(rmax, 0.05))
      c = rand()
      col = c < 0.5 ? str(c1, "#ffb54a") : (c < 0.8 ? str(c2, "#e0582e") : str(c3, "#a8bde2"))
      printf "fill %s fill-opacity %.2f circle %.1f,%.1f %.1f,%.1f\n", col, rnd(0.25, 0.9), x, y, x + r, y
    }
    printf "fill-opacity 1\n"
  }
}
