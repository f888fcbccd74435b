// The one way back to the title from a running game.
#pragma once

#include "core/scene.h"

// Leaves the running game for the title: the read progress of the script stored, the latch flips,
// the title scene opens (PrevSceneId the scene left), every effect and the CG layer off, the twenty
// slots freed, skip, auto and the stage hold off, the message window emptied and shown in view 0
// without its display modes, the backlog emptied, the music stopped, AwaitClick released unless the
// mouse is in the top-left zone, the overlay reset, a pending choice dropped, blend and brightness
// back to normal. With TitleSounds::Released the ten sound effects are released too. Subsystems
// below the app reach it through askForTitle (core/scene.h).
void returnToTitle(TitleSounds sounds);
