// Screenshots: Shift + S writes the presented frame to "./saved_screen/SS_0<n>.png".
#pragma once

// Takes the screenshot of the frame just presented. 0 ok, -1 failure.
int screenshotTake();
