// Releasing platform handles.
#include "core/handles.h"

// Only a positive handle is deleted, and the -1 stored afterwards makes a second call do nothing.
void releaseImage(ImageHandle& h) {
  if (h > 0) gfxDeleteImage(h);
  h = -1;
}

void releaseSound(SoundHandle& h) {
  if (h > 0) {
    sndStop(h);
    sndDelete(h);
  }
  h = -1;
}
