// The three screen sizes the game runs in, as layout-to-pixel scale factors, for hit-area tables.
#pragma once

struct ScreenScale {
  const char* name;
  double sx, sy;
};
inline constexpr ScreenScale kScreenScales[] = {
    {"1920x1080", 1.0, 1.0},
    {"1280x720", 1280 / 1920.0, 720 / 1080.0},
    {"960x540", 960 / 1920.0, 540 / 1080.0},
};

// A layout value at a scale, truncated as the game truncates it.
inline int scaled(int layout, double s) { return static_cast<int>(layout * s); }
