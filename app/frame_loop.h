// One frame of the game: the platform pumped, the current scene's work, the stage drawn, the
// present and the jobs after it.
#pragma once

// Runs one frame. Returns false when the loop is to end: the window was closed, Escape was down
// at the frame head, the scene is Quit, the platform has ended, or a script line failed (its text
// then waits in AppState for the handler, see runFrameLoop).
bool runOneFrame();
