// Route selection: the route question and its answers; loads the chosen script.
#pragma once

// Runs the route selection; sets SceneId itself.
void routeSelect();
