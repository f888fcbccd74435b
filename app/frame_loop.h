// One frame of the game: the platform pumped, the current scene's work, the stage drawn, the
// present and the jobs after it.
#pragma once

// Runs one frame. Returns false when the loop is to end: the window was closed, Escape was down
// at the frame head, the scene is Quit, the platform has ended, or a script line failed (its text
// then waits in AppState for the handler, see runFrameLoop).
bool runOneFrame();

// The stage's part of a frame's steps: one step of the twenty slots' animations, the attack's
// cover, the timed effects, the overlay and the CG fades (their ends release the holds), each
// recording what the frame draws. It runs once per frame.
void stepStageLayers();
// The stage's part of a frame's picture as the last stepStageLayers left it: the twenty stage
// slots, the attack picture, the effects with the overlay over them, the CG layer, into the
// current draw target. Changes nothing.
void drawStageLayers();
// The frame's picture as its steps left it (the stage and its layers, the choice panel, the
// message window, the game cursor, the notices), into the current draw target. Changes nothing:
// drawn twice it draws the same picture.
void drawFrame();
