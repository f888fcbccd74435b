// The demo's picture generator (demo/gen): the label step that writes file names, labels and
// states over the pictures runs only in the checking build, and marks what it wrote on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_kit.h"

namespace {

// Makes one small button as the build makes it (demo/gen/asset.sh), with the label step asked
// for or not; returns the file's bytes ("" when it was not made).
std::string makeButton(const std::string& dir, const std::string& file, bool labels) {
  const std::string dest = dir + "/" + file;
  const std::string command = std::string("DEMO_LABELS=") + (labels ? "1" : "0") + " bash '" +
                              LANTERNFALL_SOURCE_DIR + "/demo/gen/asset.sh' '" + dest +
                              "' btn-over 96 40 'colour=#1f3a52,caption=SAVE' 'SAVE' 2>&1";
  EXPECT_EQ(0, std::system(command.c_str())) << command;
  return readFile(dest);
}

TEST(DemoGenerator, TheLabelStepRunsOnlyWhenAskedAndMarksItsPicture) {
  TempDir dir("demo-gen");
  const std::string plain = makeButton(dir.path(), "Save_Over.png", false);
  const std::string labelled = makeButton(dir.path(), "Save_Over_labelled.png", true);
  ASSERT_GT(plain.size(), 8u);
  ASSERT_GT(labelled.size(), 8u);
  EXPECT_EQ(plain.compare(0, 4, "\x89PNG"), 0);
  EXPECT_EQ(labelled.compare(0, 4, "\x89PNG"), 0);
  EXPECT_EQ(plain.find("lanternfall-labels"), std::string::npos);
  EXPECT_NE(labelled.find("lanternfall-labels"), std::string::npos);
  EXPECT_NE(plain, labelled);
}

}  // namespace
