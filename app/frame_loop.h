// One frame of the game: the platform pumped, the current scene's work, the stage drawn, the
// present and the jobs after it.
#pragma once

// Runs one frame. Returns false when the loop is to end: the window was closed, Escape was down
// at the frame head, the scene is Quit, the platform has ended, or a script line failed (its text
// then waits in AppState for the handler, see runFrameLoop).
bool runOneFrame();

// Step 4 of a frame: the twenty stage slots, the attack picture, the effects with the overlay over
// them, the CG layer, into the current draw target. It also advances their animations by one
// frame (slot modes, the attack's cover, the timed effects, the CG fades), which is what moves the
// game's holds on: it runs once per frame.
void drawStageLayers();
