// Releasing a platform handle the game holds: the one way every subsystem gives a picture or a
// sound back, leaving the field at -1 (none).
#pragma once

#include "platform/platform.h"

// Deletes the image when h holds one (h > 0); h is -1 afterwards.
void releaseImage(ImageHandle& h);
// Stops and deletes the sound when h holds one (h > 0); h is -1 afterwards.
void releaseSound(SoundHandle& h);
