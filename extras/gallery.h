// The CG gallery.
#pragma once

#include "app/scene.h"

// Runs the CG gallery; returns the next scene.
Scene cgGallery();
