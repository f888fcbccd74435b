// Screenshots: Shift + S writes the presented frame to "./saved_screen/SS_0<n>.png", n the
// first free number of 1..100.
#pragma once

#include <string>
#include <vector>

// The key rule, once per frame where keys are handled: Shift (either) and S down with no
// screenshot pending and more than 350 ms since the last one set ScreenshotPending; otherwise
// ScreenshotPending is cleared.
void screenshotKeyRule();
// After a frame's present: takes the armed screenshot and disarms it.
void screenshotAfterPresent();
// Takes the screenshot of the frame just presented. 0 saved, -1 nothing saved (all 100 numbers
// taken, or the save failed).
int takeScreenshot();
// The first number of 1..100 not taken by a file "SS_0<n>.png" (exact, case-sensitive) among
// names; 0 when all are taken.
int screenshotFreeNumber(const std::vector<std::string>& names);
