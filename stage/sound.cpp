// Placeholder bodies until music and sound effects land.
#include "stage/sound.h"

void bgmFadeFrame() {}
void seReleaseAll() {}
int bgmVolume() { return 255; }
