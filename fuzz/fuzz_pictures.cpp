// The platform's picture readers on arbitrary bytes: the input is stored as a .png, a .jpg or a
// rule picture (its first byte chooses), loaded, drawn (which decodes it) and presented. A picture
// whose header claims more than a million pixels is checked but not decoded, and the input is
// kept out of the corpus: its decode runs the same code as a smaller one's and costs tens of
// milliseconds of memory filling.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_game.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {
constexpr int64_t kDecodedPixelsMax = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterGameCopy();
  testResetPlatform();
  gfxSetScreenMode(64, 64, 32, 60);
  if (sysInit() != 0) return 1;
  std::atexit([] { sysEnd(); });
  gfxSetDrawTarget(kBackBuffer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 3;
  const std::string file = kind == 1 ? "fuzz.jpg" : "fuzz.png";
  if (!fuzzWrite(file, data + 1, size - 1)) return 0;
  const ImageHandle image =
      kind == 2 ? gfxLoadBlendImage(file.c_str()) : gfxLoadImage(file.c_str(), 0);
  if (image > 0) {
    int w = 0, h = 0;
    gfxImageSize(image, &w, &h);
    if (w < 1 || h < 1 || w > 8192 || h > 8192) __builtin_trap();  // the side limit holds
    if (static_cast<int64_t>(w) * h > kDecodedPixelsMax) {
      gfxDeleteImage(image);
      return -1;
    }
    gfxClearScreen();
    gfxDrawImageStretched(0, 0, 64, 64, image, 1);
    gfxPresent();
    gfxDeleteImage(image);
  }
  return 0;
}
