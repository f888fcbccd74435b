// Placeholder body until the CG gallery lands: it returns to the title.
#include "extras/gallery.h"

int cgGallery() { return 0; }
