// Route selection: the route question in the message window and its answers as choice buttons;
// loads the chosen script.
#pragma once

// Runs the route selection while SceneId is 3. Sets SceneId itself: 1 with the chosen route's
// script loaded (its first line runs next), 0 back to the title (the message window emptied).
// On window close or Escape the program ends (instance guard released, platform ended).
void routeSelectScene();

// The route button under a back-buffer pixel position at the given scale factors: 0 usa,
// 1 wav, 2 maf, 3 bst (left column layout x 155..805, right 960..1610; row 0 y 330..430, row 1
// y 460..560) or 5, the return button (right column, y 590..690). 9 when nothing is there.
int routeButtonAt(int x, int y, double scaleX, double scaleY);
// The script path of a route button (0..3), nullptr for any other number.
const char* routeScriptPath(int button);
