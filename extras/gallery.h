// The CG gallery.
#pragma once

// Runs the CG gallery; returns the next SceneId.
int cgGallery();
