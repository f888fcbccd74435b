// Placeholder body until the CG gallery lands: it returns to the title.
#include "extras/gallery.h"

Scene cgGallery() { return Scene::Title; }
